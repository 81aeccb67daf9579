# The tty device of the FT_* layer against the emulator program over a real pseudo-terminal.
kv4720_gtest(tty_backend_test e2e
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tty_backend_test.cpp
  LIBS kvplatform_core kve2esupport)
target_compile_definitions(tty_backend_test PRIVATE
  KV4720_SIM_PROGRAM="$<TARGET_FILE:r4720-sim>")
add_dependencies(tty_backend_test r4720-sim)

# The link worker over a pseudo-terminal with r4720-sim and the real tty backend.
kv4720_gtest(link_pty_test e2e TSAN
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/link/link_pty_test.cpp
  LIBS kvtest_core_main kvlink kve2esupport Qt6::Core)
target_include_directories(link_pty_test PRIVATE ${CMAKE_SOURCE_DIR}/tests/unit/link/worker)
target_compile_definitions(link_pty_test PRIVATE R4720_SIM_PROGRAM="$<TARGET_FILE:r4720-sim>")
add_dependencies(link_pty_test r4720-sim)

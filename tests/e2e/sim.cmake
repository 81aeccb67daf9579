# r4720-sim as a program: spawned, reached through its pseudo-terminal with plain termios code.
kv4720_gtest(sim_test e2e
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sim_test.cpp
  LIBS kve2esupport Threads::Threads)
target_compile_definitions(sim_test PRIVATE R4720_SIM_PROGRAM="$<TARGET_FILE:r4720-sim>")
add_dependencies(sim_test r4720-sim)

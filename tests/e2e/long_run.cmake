# The link's long run: the main window in this process with its link against r4720-sim for
# thousands of frames, one test per part. The parts are the longest tests of the suite: CTest
# starts them first, beside the others (COST), so that none is left to run alone at the end.
kv4720_gtest(link_long_run_test e2e GUI_MAIN TSAN COST 1000
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/long_run/link_long_run_test.cpp
  LIBS kvmainwindow kve2esupport Qt6::Test)
target_include_directories(link_long_run_test PRIVATE
  ${CMAKE_SOURCE_DIR}/tests/gui/mainwindow
  ${CMAKE_SOURCE_DIR}/tests/gui/mainwindow/config_commands
  ${CMAKE_CURRENT_LIST_DIR}/config_commands)
target_compile_definitions(link_long_run_test PRIVATE
  R4720_SIM_PROGRAM="$<TARGET_FILE:r4720-sim>")
add_dependencies(link_long_run_test r4720-sim)

# The fault matrix: the main window and its link against r4720-sim with every fault at every
# place. One test per place; each runs its rows at once, every row in a child of the program.
kv4720_gtest(fault_matrix_test e2e
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/faults/fault_matrix_main.cpp
          ${CMAKE_CURRENT_LIST_DIR}/faults/fault_matrix.h
          ${CMAKE_CURRENT_LIST_DIR}/faults/fault_row_test.cpp
  LIBS kvmainwindow kve2esupport Qt6::Test)
target_include_directories(fault_matrix_test PRIVATE
  ${CMAKE_SOURCE_DIR}/tests/gui/mainwindow
  ${CMAKE_SOURCE_DIR}/tests/gui/mainwindow/config_commands)
target_compile_definitions(fault_matrix_test PRIVATE
  R4720_SIM_PROGRAM="$<TARGET_FILE:r4720-sim>")
add_dependencies(fault_matrix_test r4720-sim)

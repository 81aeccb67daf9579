# Link timing against r4720-sim over a pseudo-terminal (a program run by hand; asserts nothing).
add_executable(link_bench ${CMAKE_CURRENT_LIST_DIR}/link_bench.cpp)
target_link_libraries(link_bench PRIVATE kvlink kve2esupport benchmark::benchmark Qt6::Core)
target_include_directories(link_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/unit/link/worker)
target_compile_definitions(link_bench PRIVATE R4720_SIM_PROGRAM="$<TARGET_FILE:r4720-sim>")
add_dependencies(link_bench r4720-sim)
# The fault matrix's recovery times, row by row, over the link's waits (run by hand; asserts
# nothing).
add_executable(fault_recovery_bench ${CMAKE_CURRENT_LIST_DIR}/fault_recovery_bench.cpp)
target_link_libraries(fault_recovery_bench PRIVATE kve2esupport benchmark::benchmark)
# The rows and their link states: headers only.
target_include_directories(fault_recovery_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/e2e/faults
  ${CMAKE_SOURCE_DIR}/manager)
target_compile_definitions(fault_recovery_bench PRIVATE
  FAULT_MATRIX_PROGRAM="$<TARGET_FILE:fault_matrix_test>")
add_dependencies(fault_recovery_bench fault_matrix_test)

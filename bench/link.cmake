# Link timing against r4720-sim over a pseudo-terminal (a program run by hand; asserts nothing).
add_executable(link_bench ${CMAKE_CURRENT_LIST_DIR}/link_bench.cpp)
target_link_libraries(link_bench PRIVATE kvlink kve2esupport benchmark::benchmark Qt6::Core)
target_include_directories(link_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/unit/link/worker)
target_compile_definitions(link_bench PRIVATE R4720_SIM_PROGRAM="$<TARGET_FILE:r4720-sim>")
add_dependencies(link_bench r4720-sim)

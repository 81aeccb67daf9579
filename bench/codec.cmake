# Encode and decode of one frame, worst-case stuffing and none.
add_executable(codec_bench ${CMAKE_CURRENT_LIST_DIR}/codec_bench.cpp)
target_link_libraries(codec_bench PRIVATE kvlink benchmark::benchmark benchmark::benchmark_main)

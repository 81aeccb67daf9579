# The configuration editor on an offscreen window: another record chosen in a list, another page
# picked; each from the user's event to the last cell updated, and with the repaint that follows.
add_executable(editor_bench ${CMAKE_CURRENT_LIST_DIR}/editor_bench.cpp ${KV4720_QT_BENCH_MAIN})
target_link_libraries(editor_bench PRIVATE kveditor benchmark::benchmark Qt6::Widgets Qt6::Test)

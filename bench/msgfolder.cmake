# Opening a message folder with every kind of index problem, offscreen (reports figures only).
add_executable(msgfolder_bench ${CMAKE_CURRENT_LIST_DIR}/msgfolder_bench.cpp ${KV4720_QT_BENCH_MAIN})
target_link_libraries(msgfolder_bench PRIVATE kvmsgfolder benchmark::benchmark Qt6::Widgets)

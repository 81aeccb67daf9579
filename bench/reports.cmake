# The largest report (16 desk units) from the menu click to the report window shown, against the
# lines alone, on an offscreen window.
add_executable(report_bench ${CMAKE_CURRENT_LIST_DIR}/report_bench.cpp ${KV4720_QT_BENCH_MAIN})
target_link_libraries(report_bench PRIVATE kvmainwindow kvreports benchmark::benchmark Qt6::Widgets)

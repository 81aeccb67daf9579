# The master panel refresh on an offscreen window, and the connected manager's CPU share against
# r4720-sim (a program run by hand; asserts nothing).
add_executable(master_panel_bench ${CMAKE_CURRENT_LIST_DIR}/master_panel_bench.cpp ${KV4720_QT_BENCH_MAIN})
target_link_libraries(master_panel_bench PRIVATE kvmainwindow benchmark::benchmark Qt6::Widgets)
target_compile_definitions(master_panel_bench PRIVATE
  R4720_SIM_PROGRAM="$<TARGET_FILE:r4720-sim>"
  KV4720_PROGRAM="$<TARGET_FILE:kv4720>")
add_dependencies(master_panel_bench r4720-sim kv4720)
# The main window's layout switches on an offscreen window.
add_executable(layout_switch_bench ${CMAKE_CURRENT_LIST_DIR}/layout_switch_bench.cpp ${KV4720_QT_BENCH_MAIN})
target_link_libraries(layout_switch_bench PRIVATE kvmainwindow benchmark::benchmark Qt6::Widgets)

# The Report menu: pre-check, the reports in the report window, offscreen.
kv4720_gtest(gui_report_menu gui
  SOURCES ${KV4720_GUI_MAIN}
          ${CMAKE_CURRENT_LIST_DIR}/main_window_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/config_commands/config_commands_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/reports/report_menu_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/reports/report_menu_test.cpp
  LIBS kvmainwindow Qt6::Test)
target_include_directories(gui_report_menu PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(gui_report_menu PRIVATE
  KV4720_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")

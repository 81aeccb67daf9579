# The Config menu's commands: files, transfers and defaults, offscreen.
kv4720_gtest(gui_config_commands gui
  SOURCES ${KV4720_GUI_MAIN}
          ${CMAKE_CURRENT_LIST_DIR}/main_window_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/config_commands/config_commands_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/config_commands/config_files_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/config_commands/transfer_and_default_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/config_commands/edit_command_test.cpp
  LIBS kvmainwindow kvemulator Qt6::Test)
target_include_directories(gui_config_commands PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(gui_config_commands PRIVATE
  KV4720_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")

# The main window in this process with its link worker against r4720-sim over a pseudo-terminal,
# offscreen: a level moved on the master panel, the player layout, the Config menu's transfers,
# the editor's edit reaching the master, and the Report menu.
kv4720_gtest(window_e2e_test e2e GUI_MAIN TSAN
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/master_panel/level_write_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/player/player_e2e_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/config_commands/config_transfer_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/config_commands/config_transfer_e2e_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/editor/editor_e2e_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/reports/reports_e2e_test.cpp
  LIBS kvmainwindow kve2esupport Qt6::Test
  # The editor's download must not share the machine with other heavy tests (see its retries).
  SERIAL_CASES ConfigTransferE2ETest.AnEditedZoneReachesTheMasterAsItsOneBit)
target_include_directories(window_e2e_test PRIVATE
  ${CMAKE_SOURCE_DIR}/tests/gui/mainwindow
  ${CMAKE_SOURCE_DIR}/tests/gui/mainwindow/config_commands
  ${CMAKE_SOURCE_DIR}/tests/gui/mainwindow/reports
  ${CMAKE_CURRENT_LIST_DIR}/config_commands)
target_compile_definitions(window_e2e_test PRIVATE
  R4720_SIM_PROGRAM="$<TARGET_FILE:r4720-sim>"
  KV4720_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
add_dependencies(window_e2e_test r4720-sim)

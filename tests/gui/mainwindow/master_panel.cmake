# The master panel: its refresh from MasterStatus and the handlers of its controls, offscreen.
kv4720_gtest(gui_master_panel gui
  SOURCES ${KV4720_GUI_MAIN}
          ${CMAKE_CURRENT_LIST_DIR}/main_window_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/master_panel/master_panel_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/master_panel/master_refresh_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/master_panel/master_edits_test.cpp
  LIBS kvmainwindow Qt6::Test)
target_include_directories(gui_master_panel PRIVATE ${CMAKE_CURRENT_LIST_DIR})

# The message player's panel and layout, and the about box.
kv4720_gtest(gui_player_panel gui
  SOURCES ${KV4720_GUI_MAIN}
          ${CMAKE_CURRENT_LIST_DIR}/player/player_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/player/player_panel_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/player/about_box_test.cpp
  LIBS kvmainwindow Qt6::Test)
# The about box's test builds small executables with the ELF test helper.
target_include_directories(gui_player_panel PRIVATE ${CMAKE_SOURCE_DIR}/tests/unit/platform)
target_compile_definitions(gui_player_panel PRIVATE
  KV4720_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots"
  KV4720_PROGRAM="$<TARGET_FILE:kv4720>")
add_dependencies(gui_player_panel kv4720)

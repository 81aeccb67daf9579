# The message player's layout, panel refresh and handlers, and the about box.
target_sources(kvmainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/player_panel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player_panel_texts.h
  ${CMAKE_CURRENT_LIST_DIR}/player_handlers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/about_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/about_box.h
  ${CMAKE_SOURCE_DIR}/forms/about_box.qrc
)

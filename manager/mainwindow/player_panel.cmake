target_sources(kvmainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/player_panel.cpp
)

target_sources(kvmainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/config_commands.cpp
)

target_sources(kvmainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/master_refresh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/master_edits.cpp
)

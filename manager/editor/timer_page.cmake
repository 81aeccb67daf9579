# The "Timer events" page of the editor.
target_sources(kveditor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/timer_page.cpp
)

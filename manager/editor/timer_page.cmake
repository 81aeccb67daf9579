# The "Timer events" page of the editor and its rules that need no window.
target_sources(kveditor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/timer_date_time.cpp
  ${CMAKE_CURRENT_LIST_DIR}/timer_date_time.h
  ${CMAKE_CURRENT_LIST_DIR}/timer_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/timer_rules.h
  ${CMAKE_CURRENT_LIST_DIR}/timer_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/timer_page.h
  ${CMAKE_CURRENT_LIST_DIR}/timer_page_edits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/timer_page_show.cpp
)

# The Report menu: the pre-check, the four report bodies and their writing into the report
# window.
target_sources(kvmainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/report_bodies.h
  ${CMAKE_CURRENT_LIST_DIR}/report_tables.h
  ${CMAKE_CURRENT_LIST_DIR}/report_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/status_report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desk_unit_report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/io_card_report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/timer_report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report_menu.cpp
)

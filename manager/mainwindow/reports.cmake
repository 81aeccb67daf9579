# The Report menu: the pre-check and the writing of the report bodies (manager/reports) into the
# report window.
target_sources(kvmainwindow PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/report_menu.cpp
)

# The help layer: help file and context, opened with the desktop's viewer.
target_sources(kvplatform_gui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/help_viewer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_button.h ${CMAKE_CURRENT_LIST_DIR}/help_button.cpp)

# Widgets that keep the class library's behaviour: speed buttons, radio buttons, static texts,
# panels, bevels, track bars, date and time pickers; the class library's faces and its
# application object; outside text shown as plain text; a rich text printed in faces that print.
target_sources(kvplatform_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/application.h ${CMAKE_CURRENT_LIST_DIR}/application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fonts.h ${CMAKE_CURRENT_LIST_DIR}/fonts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rich_text_print.h ${CMAKE_CURRENT_LIST_DIR}/rich_text_print.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vcl_colors.h ${CMAKE_CURRENT_LIST_DIR}/vcl_colors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vcl_edges.h ${CMAKE_CURRENT_LIST_DIR}/vcl_edges.cpp
  ${CMAKE_CURRENT_LIST_DIR}/speed_button.h ${CMAKE_CURRENT_LIST_DIR}/speed_button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/static_text.h ${CMAKE_CURRENT_LIST_DIR}/static_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vcl_panel.h ${CMAKE_CURRENT_LIST_DIR}/vcl_panel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wrap_button.h ${CMAKE_CURRENT_LIST_DIR}/wrap_button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/track_bar.h ${CMAKE_CURRENT_LIST_DIR}/track_bar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/radio_button.h ${CMAKE_CURRENT_LIST_DIR}/radio_button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/date_time_picker.h ${CMAKE_CURRENT_LIST_DIR}/date_time_picker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plain_text.h ${CMAKE_CURRENT_LIST_DIR}/plain_text.cpp)

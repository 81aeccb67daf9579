# Modal dialogs behind one seam (a scripted responder in tests), and ShowLastError.
target_sources(kvplatform_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dialog_seam.h ${CMAKE_CURRENT_LIST_DIR}/dialog_seam.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_box.h ${CMAKE_CURRENT_LIST_DIR}/message_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/input_box.h ${CMAKE_CURRENT_LIST_DIR}/input_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_dialogs.h ${CMAKE_CURRENT_LIST_DIR}/file_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/print_dialog.h ${CMAKE_CURRENT_LIST_DIR}/print_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/show_last_error.h ${CMAKE_CURRENT_LIST_DIR}/show_last_error.cpp)

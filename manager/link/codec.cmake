# The frame codec and the device access of the link.
target_sources(kvlink PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/usb_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/usb_io.cpp
)

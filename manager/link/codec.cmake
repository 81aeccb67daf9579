target_sources(kvlink PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/usb_io.cpp
)

# The frame codec, the device access of the link and the FT_* device layer.
kv4720_gtest(link_codec_test unit
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/usb_frame_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/usb_io_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ftd2xx_test.cpp
  LIBS kvlink)
target_include_directories(link_codec_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})

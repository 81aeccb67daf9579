# Where a window's frame goes to lie on the desktop; needs no window.
kv4720_gtest(moved_inside_test unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/moved_inside_test.cpp
  LIBS kvplatform_gui)

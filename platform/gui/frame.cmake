# Forms placed and sized by their frame (title bar and borders), as the class library places
# them; captions shown whole. On X11 the window manager is asked for a frame Qt does not know yet.
target_sources(kvplatform_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/window_frame.h ${CMAKE_CURRENT_LIST_DIR}/window_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/moved_inside.h ${CMAKE_CURRENT_LIST_DIR}/moved_inside.cpp
  ${CMAKE_CURRENT_LIST_DIR}/x11_window.h ${CMAKE_CURRENT_LIST_DIR}/x11_window.cpp)
target_link_libraries(kvplatform_gui PRIVATE PkgConfig::XCB)

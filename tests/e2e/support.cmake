# What the end-to-end tests share: child processes (r4720-sim above all), its request trace, and
# an X server of their own with xdotool.
add_library(kve2esupport STATIC
  ${CMAKE_CURRENT_LIST_DIR}/support/poll_for.h
  ${CMAKE_CURRENT_LIST_DIR}/support/sim_process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/sim_process.h
  ${CMAKE_CURRENT_LIST_DIR}/support/sim_trace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/sim_trace.h
  ${CMAKE_CURRENT_LIST_DIR}/support/x_display.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/x_display.h)
target_include_directories(kve2esupport PUBLIC ${CMAKE_CURRENT_LIST_DIR}/support)
kv4720_test_target(kve2esupport)

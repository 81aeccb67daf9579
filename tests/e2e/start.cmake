# The two programs started from outside on an X server of the test's own (Xvfb, xdotool): with
# standard descriptors closed, and the installer as root with another user's home.
kv4720_gtest(start_e2e_test e2e
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/start_on_x_test.cpp
  LIBS kve2esupport Threads::Threads)
target_compile_definitions(start_e2e_test PRIVATE
  KV4720_PROGRAM="$<TARGET_FILE:kv4720>"
  KV4720_DIST_DIR="${KV4720_DIST_DIR}"
  XVFB_PROGRAM="$<$<BOOL:${KV4720_XVFB}>:${KV4720_XVFB}>"
  XDOTOOL_PROGRAM="$<$<BOOL:${KV4720_XDOTOOL}>:${KV4720_XDOTOOL}>")
add_dependencies(start_e2e_test kv4720 dist)

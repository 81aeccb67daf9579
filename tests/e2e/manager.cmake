# The kv4720 program against r4720-sim over a pseudo-terminal, offscreen; and on an X server of
# its own (Xvfb, typed into with xdotool) for the ending with a modal window open or during a
# download.
find_program(KV4720_XVFB Xvfb)
find_program(KV4720_XDOTOOL xdotool)
kv4720_gtest(manager_e2e_test e2e TSAN
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/manager_e2e_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/manager_on_x.h
          ${CMAKE_CURRENT_LIST_DIR}/manager_modal_end_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/manager_signal_download_test.cpp
  LIBS kve2esupport Threads::Threads)
target_compile_definitions(manager_e2e_test PRIVATE
  R4720_SIM_PROGRAM="$<TARGET_FILE:r4720-sim>"
  KV4720_PROGRAM="$<TARGET_FILE:kv4720>"
  XVFB_PROGRAM="$<$<BOOL:${KV4720_XVFB}>:${KV4720_XVFB}>"
  XDOTOOL_PROGRAM="$<$<BOOL:${KV4720_XDOTOOL}>:${KV4720_XDOTOOL}>")
add_dependencies(manager_e2e_test r4720-sim kv4720)

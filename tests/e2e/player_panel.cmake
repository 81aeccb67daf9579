# The main window's player layout with its link against r4720-sim --player, offscreen.
if(TARGET r4720-sim)
  kv4720_gtest(player_e2e_test e2e
    SOURCES ${CMAKE_SOURCE_DIR}/tests/gui/gui_main.cpp
            ${CMAKE_CURRENT_LIST_DIR}/player/player_e2e_test.cpp
    LIBS kvmainwindow kve2esupport Qt6::Test)
  target_compile_definitions(player_e2e_test PRIVATE
    R4720_SIM_PROGRAM="$<TARGET_FILE:r4720-sim>"
    KV4720_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
  add_dependencies(player_e2e_test r4720-sim)
endif()

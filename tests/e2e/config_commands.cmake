# The Config menu's transfers: the whole window and its link against r4720-sim, offscreen.
if(TARGET r4720-sim)
  kv4720_gtest(config_commands_e2e_test e2e
    SOURCES ${CMAKE_SOURCE_DIR}/tests/gui/gui_main.cpp
            ${CMAKE_CURRENT_LIST_DIR}/config_commands/config_transfer_e2e_test.cpp
    LIBS kvmainwindow kve2esupport Qt6::Test)
  target_include_directories(config_commands_e2e_test PRIVATE
    ${CMAKE_SOURCE_DIR}/tests/gui/mainwindow
    ${CMAKE_SOURCE_DIR}/tests/gui/mainwindow/config_commands)
  target_compile_definitions(config_commands_e2e_test PRIVATE
    R4720_SIM_PROGRAM="$<TARGET_FILE:r4720-sim>")
  add_dependencies(config_commands_e2e_test r4720-sim)
endif()

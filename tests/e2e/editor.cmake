# The editor with the whole window and its link against r4720-sim, offscreen. Run alone: its
# download must not share the machine with other heavy tests (see the test's retries).
if(TARGET r4720-sim)
  kv4720_gtest(editor_e2e_test e2e SERIAL
    SOURCES ${CMAKE_SOURCE_DIR}/tests/gui/gui_main.cpp
            ${CMAKE_CURRENT_LIST_DIR}/editor/editor_e2e_test.cpp
    LIBS kvmainwindow kve2esupport Qt6::Test)
  target_include_directories(editor_e2e_test PRIVATE
    ${CMAKE_SOURCE_DIR}/tests/gui/mainwindow
    ${CMAKE_SOURCE_DIR}/tests/gui/mainwindow/config_commands
    ${CMAKE_CURRENT_LIST_DIR}/config_commands)
  target_compile_definitions(editor_e2e_test PRIVATE
    R4720_SIM_PROGRAM="$<TARGET_FILE:r4720-sim>")
  add_dependencies(editor_e2e_test r4720-sim)
endif()

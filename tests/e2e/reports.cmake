# The Report menu with the whole window and its link against r4720-sim, offscreen.
if(TARGET r4720-sim)
  kv4720_gtest(reports_e2e_test e2e
    SOURCES ${CMAKE_SOURCE_DIR}/tests/gui/gui_main.cpp
            ${CMAKE_CURRENT_LIST_DIR}/reports/reports_e2e_test.cpp
    LIBS kvmainwindow kve2esupport Qt6::Test)
  target_include_directories(reports_e2e_test PRIVATE
    ${CMAKE_SOURCE_DIR}/tests/gui/mainwindow
    ${CMAKE_SOURCE_DIR}/tests/gui/mainwindow/config_commands
    ${CMAKE_SOURCE_DIR}/tests/gui/mainwindow/reports)
  target_compile_definitions(reports_e2e_test PRIVATE
    R4720_SIM_PROGRAM="$<TARGET_FILE:r4720-sim>")
  add_dependencies(reports_e2e_test r4720-sim)
endif()

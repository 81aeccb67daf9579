# The main window in this process with its link worker, against r4720-sim over a pseudo-terminal.
if(TARGET r4720-sim AND TARGET kvmainwindow)
  kv4720_gtest(master_panel_e2e_test e2e
    SOURCES ${CMAKE_SOURCE_DIR}/tests/gui/gui_main.cpp
            ${CMAKE_CURRENT_LIST_DIR}/master_panel/level_write_test.cpp
    LIBS kvmainwindow kve2esupport Qt6::Widgets)
  target_compile_definitions(master_panel_e2e_test PRIVATE
    R4720_SIM_PROGRAM="$<TARGET_FILE:r4720-sim>")
  add_dependencies(master_panel_e2e_test r4720-sim)
endif()

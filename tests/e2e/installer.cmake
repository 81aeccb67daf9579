# The distributable folder (target dist) installed by the wizard into a temporary root, its real
# driver package included; the installed manager then started from its launcher against r4720-sim.
kv4720_gtest(installer_e2e_test e2e GUI_MAIN
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/installer/dist_install_e2e_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/installer/install_signal_e2e_test.cpp
  LIBS kvinstaller kve2esupport Qt6::Test)
target_compile_definitions(installer_e2e_test PRIVATE
  R4720_SIM_PROGRAM="$<TARGET_FILE:r4720-sim>"
  KV4720_DIST_DIR="${KV4720_DIST_DIR}")
add_dependencies(installer_e2e_test r4720-sim dist)

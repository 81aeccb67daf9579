# The kv4720 program against r4720-sim over a pseudo-terminal, offscreen.
if(TARGET r4720-sim AND TARGET kv4720)
  kv4720_gtest(manager_e2e_test e2e
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/manager_e2e_test.cpp
    LIBS kve2esupport Threads::Threads)
  target_compile_definitions(manager_e2e_test PRIVATE
    R4720_SIM_PROGRAM="$<TARGET_FILE:r4720-sim>"
    KV4720_PROGRAM="$<TARGET_FILE:kv4720>")
  add_dependencies(manager_e2e_test r4720-sim kv4720)
endif()

# The manager's long run against r4720-sim (make soak). Built with the tests so that it keeps
# building; not a test: it runs for minutes and reports figures.
# A sanitizer tree builds only what its tests run.
if(KV4720_SANITIZE OR KV4720_TSAN)
  set(soak_exclude EXCLUDE_FROM_ALL)
endif()
add_executable(kv4720_soak ${soak_exclude} ${CMAKE_CURRENT_LIST_DIR}/soak/soak.cpp)
target_link_libraries(kv4720_soak PRIVATE kvmainwindow kve2esupport Qt6::Test)
target_compile_definitions(kv4720_soak PRIVATE R4720_SIM_PROGRAM="$<TARGET_FILE:r4720-sim>")
add_dependencies(kv4720_soak r4720-sim)

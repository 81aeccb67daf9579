# The link worker against the in-process emulator, driven by a Qt event loop.
if(TARGET kvemulator)
  kv4720_gtest(link_worker_test unit
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/worker/link_test_main.cpp
      ${CMAKE_CURRENT_LIST_DIR}/worker/link_fixture.cpp
      ${CMAKE_CURRENT_LIST_DIR}/worker/status_loop_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/worker/config_transfer_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/worker/player_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/worker/request_service_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/worker/lifecycle_test.cpp
    LIBS kvlink kvemulator Qt6::Core)
  target_include_directories(link_worker_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/worker)
endif()

# The link worker through the libftdi backend, built over the stand-in for libftdi1.
if(TARGET kvftdi_seam)
  kv4720_gtest(link_libftdi_test unit
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/libftdi/libftdi_link_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/worker/link_test_main.cpp
      ${CMAKE_CURRENT_LIST_DIR}/worker/link_fixture.cpp
    LIBS kvlink kvemulator kvfakeftdi Qt6::Core)
  set_target_properties(link_libftdi_test PROPERTIES KV4720_FAKE_LIBFTDI ON)
  target_include_directories(link_libftdi_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/worker)
endif()

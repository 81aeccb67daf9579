# Read by CTest, not by the configure: after the cases of one test program are discovered, with
# kv4720_tests their names and kv4720_label the program's label (kv4720_gtest).
if(NOT kv4720_tests)
  return()
endif()
# The end-to-end tests note what they forgave the machine; the fixture's last test sums it up
# (tests/e2e/support.cmake).
if(kv4720_label STREQUAL "e2e")
  set_tests_properties(${kv4720_tests} PROPERTIES FIXTURES_REQUIRED kv4720_reruns)
endif()

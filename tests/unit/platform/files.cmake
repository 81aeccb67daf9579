# Text files, whole-file writes, programs started, signals taken, dates and the version block.
# A program that carries the manager's version block, read back by the test.
add_executable(version_block_carrier ${CMAKE_CURRENT_LIST_DIR}/version_carrier_main.cpp)
target_link_libraries(version_block_carrier PRIVATE kv4720_version_resource)
set_target_properties(version_block_carrier PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                      ${CMAKE_CURRENT_BINARY_DIR})

kv4720_gtest(platform_test unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_file_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/atomic_file_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/regular_file_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/process_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/signal_socket_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/date_format_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/picker_format_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/version_block_test.cpp
  LIBS kvplatform_core)
add_dependencies(platform_test version_block_carrier)
target_compile_definitions(platform_test PRIVATE
  KV_VERSION_CARRIER="$<TARGET_FILE:version_block_carrier>")

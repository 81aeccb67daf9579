# Files, text, dates (the pickers' pictures too) and the version block.
target_sources(kvplatform_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/atomic_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/regular_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/standard_descriptors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/date_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picker_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/elf_section.cpp
  ${CMAKE_CURRENT_LIST_DIR}/version_block.cpp
)

# The manager's version values. The kv4720 program links this object library so that its
# executable carries them: target_link_libraries(kv4720 PRIVATE kv4720_version_resource).
add_library(kv4720_version_resource OBJECT ${CMAKE_CURRENT_LIST_DIR}/version_resource_kv4720.cpp)
target_include_directories(kv4720_version_resource PRIVATE ${PROJECT_SOURCE_DIR})

# The FT_* driver calls and their backends (serial tty, libftdi1).
target_sources(kvplatform_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/device_watch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ftd2xx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ftd2xx_tty.cpp
)

# The libftdi backend is a library of its own, linked with the real libftdi1. A test program
# whose property KV4720_FAKE_LIBFTDI is on gets kvftdi_seam in its place: the same backend built
# over a stand-in for libftdi1 (tests/libftdi_seam).
add_library(kvftdi STATIC ${CMAKE_CURRENT_LIST_DIR}/ftd2xx_libftdi.cpp)
target_include_directories(kvftdi PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(kvftdi PRIVATE PkgConfig::LIBFTDI1)
target_link_libraries(kvplatform_core
  PUBLIC "$<IF:$<BOOL:$<TARGET_PROPERTY:KV4720_FAKE_LIBFTDI>>,kvftdi_seam,kvftdi>")

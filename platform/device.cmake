# The FT_* driver calls and their backends (serial tty, libftdi1).
target_sources(kvplatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ftd2xx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ftd2xx_tty.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ftd2xx_libftdi.cpp
)

# Configuration image, device status images, data module and summer-time table.
target_sources(kvdata PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dati.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_reset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bounds_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bcd_date_time.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_origin_display.cpp
  ${CMAKE_CURRENT_LIST_DIR}/datamodule.cpp
)

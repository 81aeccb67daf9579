target_sources(kvdata PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dati.cpp
)

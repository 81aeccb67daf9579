# Starting a program and waiting for it.
target_sources(kvplatform_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/process.h ${CMAKE_CURRENT_LIST_DIR}/process.cpp)

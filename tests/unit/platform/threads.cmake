# Waking the main thread from another thread; the program has its own entry point with a Qt
# event loop.
kv4720_gtest(main_thread_waker_test unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/main_thread_waker_test.cpp
  LIBS kvplatform_core)

# Waking the main thread from another thread.
target_sources(kvplatform_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/main_thread_waker.h
                                  ${CMAKE_CURRENT_LIST_DIR}/main_thread_waker.cpp)
# Signals handed to the main thread as bytes on a socket.
target_sources(kvplatform_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/signal_socket.h
                                  ${CMAKE_CURRENT_LIST_DIR}/signal_socket.cpp)

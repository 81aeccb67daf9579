# The link worker, its detection timer, the recovery, the main-thread calls and the program's end;
# the record of the link's waits and device calls that a test may ask the program for.
target_sources(kvlink PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/usb_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/thread_usb.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_end.cpp
  ${CMAKE_CURRENT_LIST_DIR}/link_waits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/link_record_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/timer_usb.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_thread_calls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recovery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/master_steps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_steps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/identify_step.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player_steps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transfer_stop.cpp
)

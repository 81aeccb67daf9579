kv4720_gtest(userfiles_test unit
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/userfiles/settings_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/userfiles/name_lists_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/userfiles/user_files_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/userfiles/special_files_test.cpp
  LIBS kvdata kvmainwindow
)

# What the end-to-end tests share: child processes (r4720-sim above all), its request trace, and
# an X server of their own with xdotool.
add_library(kve2esupport STATIC
  ${CMAKE_CURRENT_LIST_DIR}/support/accept_recoveries.h
  ${CMAKE_CURRENT_LIST_DIR}/support/cut_judge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/cut_judge.h
  ${CMAKE_CURRENT_LIST_DIR}/support/poll_for.h
  ${CMAKE_CURRENT_LIST_DIR}/support/program_link_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/program_link_record.h
  ${CMAKE_CURRENT_LIST_DIR}/support/recovery_judge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/recovery_judge.h
  ${CMAKE_CURRENT_LIST_DIR}/support/recovery_watch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/recovery_watch.h
  ${CMAKE_CURRENT_LIST_DIR}/support/sim_process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/sim_process.h
  ${CMAKE_CURRENT_LIST_DIR}/support/sim_trace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/sim_trace.h
  ${CMAKE_CURRENT_LIST_DIR}/support/x_display.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/x_display.h)
# The judge of a recovery reads the link's states and its records of waits and writes (headers
# of the link, platform/core/ and tests/support).
target_include_directories(kve2esupport PUBLIC ${CMAKE_CURRENT_LIST_DIR}/support
  ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/manager ${CMAKE_SOURCE_DIR}/tests)
kv4720_test_target(kve2esupport)

# The judge of a recovery on made-up runs, the watch that judges each identification once, and
# the log of what a run forgave the machine; the judge of a transfer cut by a recovery as the
# program ended, and the program's record of its link read back.
kv4720_gtest(recovery_judge_test unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/recovery_judge_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/rerun_log_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/cut_judge_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/program_link_record_test.cpp
  LIBS kve2esupport kvlink)

# Every end-to-end test belongs to the fixture kv4720_reruns (tests/test_rules.cmake): CTest runs
# the first test below before them and the second after them all. The end-to-end tests add a line
# to the log for every fault row run again and every recovery accepted as the machine's; the
# second test sums the run's lines up and fails with more than KV4720_RERUN_LIMIT (a recovery that
# followed from the one before it counts with the rest: each is a recovery the run forgave).
#
# Five: on a quiet machine a tree's run has none; the busiest runs seen had three (the ASan tree
# on two cores beside other builds) and two (8 cores, 24 sanitized tests at once). A tree's run
# sends the emulator some ten thousand requests: a cause of the program's own that makes even one
# reply in a few hundred late shows as dozens, which running rows again would otherwise hide.
set(KV4720_RERUN_LIMIT 5)
set(rerun_log ${CMAKE_CURRENT_BINARY_DIR}/reruns.log)
set(rerun_summary ${CMAKE_CURRENT_BINARY_DIR}/reruns_summary.txt)
target_sources(kve2esupport PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/support/rerun_log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/rerun_log.h)
target_compile_definitions(kve2esupport PRIVATE KV4720_RERUN_LOG="${rerun_log}")
# A note that cannot be written fails the running test.
target_link_libraries(kve2esupport PUBLIC GTest::gtest)
foreach(mode begin end)
  add_test(NAME e2e_reruns_${mode}
           COMMAND ${CMAKE_COMMAND} -DLOG=${rerun_log} -DSUMMARY=${rerun_summary}
                   -DLIMIT=${KV4720_RERUN_LIMIT} -DMODE=${mode}
                   -P ${CMAKE_CURRENT_LIST_DIR}/support/rerun_summary.cmake)
endforeach()
set_tests_properties(e2e_reruns_begin PROPERTIES FIXTURES_SETUP kv4720_reruns LABELS e2e)
set_tests_properties(e2e_reruns_end PROPERTIES FIXTURES_CLEANUP kv4720_reruns LABELS e2e)
add_test(NAME RerunSummary
         COMMAND ${CMAKE_COMMAND} -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/support/rerun_summary.cmake
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/rerun_summary_test
                 -P ${CMAKE_CURRENT_LIST_DIR}/support/rerun_summary_test.cmake)
set_tests_properties(RerunSummary PROPERTIES LABELS unit)

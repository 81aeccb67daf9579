# cmake -DSCRIPT=rerun_summary.cmake -DWORK=FOLDER -P rerun_summary_test.cmake
# The summary of what the end-to-end tests forgave the machine, on made-up logs: only the lines
# since the last mark of a run count, a recovery that followed from the one before counts with
# the rest, and more than the limit fails.
set(failures 0)
set(mark "=== run begins 2026-01-01 00:00:00")
set(row "2026-01-01 00:00:01 rerun FaultMatrix/UploadAtBlock64/refuse-1 attempt 1: late")
set(accepted "2026-01-01 00:00:02 accepted LinkLongRun: the unit took it late")
set(following "2026-01-01 00:00:03 following LinkLongRun: the reply before came after the purge")

# summary(NAME EXPECTED_RESULT PATTERN LINES...): the summary of a log of LINES, limit 3.
function(summary name expected pattern)
  set(log ${WORK}/${name}.log)
  string(REPLACE ";" "\n" text "${ARGN}")
  file(WRITE ${log} "${text}\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DLOG=${log} -DSUMMARY=${WORK}/${name}.txt -DLIMIT=3 -DMODE=end
            -P ${SCRIPT}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  file(READ ${WORK}/${name}.txt written)
  if(NOT (result EQUAL 0) EQUAL (expected EQUAL 0) OR NOT out MATCHES "${pattern}"
     OR NOT written MATCHES "${pattern}")
    message("FAILED ${name}: result ${result}, output:\n${out}\nsummary file:\n${written}")
    math(EXPR f "${failures} + 1")
    set(failures ${f} PARENT_SCOPE)
  else()
    message("ok ${name}")
  endif()
endfunction()

summary(nothing 0 "0 fault rows run again, 0 recoveries accepted and 0 that followed" "${mark}")
summary(three 0 "1 fault rows run again, 2 recoveries accepted.*passed: at most 3.*refuse-1"
        "${mark}" "${row}" "${accepted}" "${accepted}")
summary(four 1 "2 fault rows run again, 2 recoveries accepted.*FAILED: more than 3"
        "${mark}" "${row}" "${row}" "${accepted}" "${accepted}")
summary(following_counted 1
        "1 recoveries accepted.*3 that followed.*FAILED: more than 3.*the purge"
        "${mark}" "${accepted}" "${following}" "${following}" "${following}")
summary(following_within 0 "1 recoveries accepted and 2 that followed.*passed: at most 3"
        "${mark}" "${accepted}" "${following}" "${following}")
summary(earlier_runs_not_counted 0 "0 fault rows run again, 1 recoveries accepted"
        "${mark}" "${row}" "${row}" "${row}" "${row}" "${mark}" "${accepted}")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} summaries wrong")
endif()

#!/usr/bin/env bash
# skip_rule_test.sh FOLDER CTEST: runs the skip probe of FOLDER (a build tree's tests/unit/ci)
# through CTEST as CI and as a developer. A case that skips fails the run in CI, with its reason
# shown; a developer's run counts it as skipped; a case that does not skip passes in both.
set -u
folder=$1
ctest=$2
failures=0

# run NAME EXPECTED_STATUS PATTERN ENV...: CTest on the probe with ENV; its status and output.
run() {
  local name=$1 expected=$2 pattern=$3
  shift 3
  local output status
  output=$(cd "$folder" && env "$@" "$ctest" --output-on-failure -R '^CiSkipProbe\.' 2>&1)
  status=$?
  if { [ "$expected" = 0 ] && [ "$status" != 0 ]; } ||
     { [ "$expected" != 0 ] && [ "$status" = 0 ]; } ||
     ! grep -q -- "$pattern" <<<"$output"; then
    echo "FAILED: $name: CTest ended with $status, its output does not show '$pattern' as it should:"
    echo "$output"
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}

run "a skip in CI fails, with its reason" 1 "asked to skip" CI=true KV4720_SKIP_PROBE=1
run "a skip in CI fails the run" 1 "(Failed)" CI=true KV4720_SKIP_PROBE=1
run "a developer's skip is a skip" 0 "(Skipped)" -u CI KV4720_SKIP_PROBE=1
run "CI=false is a developer's run" 0 "(Skipped)" CI=false KV4720_SKIP_PROBE=1
run "a case that does not skip passes in CI" 0 "100% tests passed" -u KV4720_SKIP_PROBE CI=true
exit $((failures > 0))

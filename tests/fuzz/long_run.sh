#!/usr/bin/env bash
# Runs every fuzz target of the build for a given number of executions, a few at a time and at a
# low priority, and sums up executions, time and crashes per target.
# Usage: long_run.sh TARGETS_FILE [RUNS] [PARALLEL]
#   TARGETS_FILE  fuzz_targets.txt of the build (name, binary, corpus, ASan options, flags)
#   RUNS          executions per target (10000000)
#   PARALLEL      targets at a time (4)
# FUZZ_MAX_SECONDS, when set, also ends each target after that many seconds.
# Everything goes to long/ beside TARGETS_FILE: NAME.log, NAME_corpus/ (the inputs found),
# NAME-crash-* and the like (inputs that failed), NAME-slow-unit-*, summary.txt.
set -euo pipefail
list=$1
[ -f "$list" ] || {
    echo "no $list: this build has no fuzz targets (clang++ with libFuzzer)" >&2
    exit 1
}
runs=${2:-10000000}
parallel=${3:-4}
out=$(cd "$(dirname "$list")" && pwd)/long
mkdir -p "$out"

run_one() {
    local name=$1 binary=$2 corpus=$3 asan=$4 flags=$5
    local work=$out/${name}_corpus
    mkdir -p "$work"
    rm -f "$out/$name"-crash-* "$out/$name"-leak-* "$out/$name"-timeout-* "$out/$name"-oom-* \
        "$out/$name"-slow-unit-*
    local limit=()
    [ -z "${FUZZ_MAX_SECONDS:-}" ] || limit=(-max_total_time="$FUZZ_MAX_SECONDS")
    local start=$SECONDS status=0
    # shellcheck disable=SC2086 # flags are separate words
    ASAN_OPTIONS=$asan nice -n 10 "$binary" -runs="$runs" "${limit[@]}" $flags \
        -print_final_stats=1 -artifact_prefix="$out/$name-" "$work" "$corpus" \
        >"$out/$name.log" 2>&1 || status=$?
    local seconds=$((SECONDS - start))
    local done_runs
    done_runs=$(grep -oE '^stat::number_of_executed_units: [0-9]+' "$out/$name.log" | tail -1 |
        grep -oE '[0-9]+$' || true)
    [ -n "$done_runs" ] || done_runs=$(grep -oE '^#[0-9]+' "$out/$name.log" | tail -1 | tr -d '#')
    # Slow units are kept for a look, but are no failure: a loaded machine makes them too.
    local failing slow
    failing=$(find "$out" -maxdepth 1 -type f \( -name "$name-crash-*" -o -name "$name-leak-*" \
        -o -name "$name-timeout-*" -o -name "$name-oom-*" \) | wc -l)
    slow=$(find "$out" -maxdepth 1 -type f -name "$name-slow-unit-*" | wc -l)
    printf '%-14s %10s runs %7s s  exit %3s  failing inputs %s  slow %s\n' \
        "$name" "${done_runs:-0}" "$seconds" "$status" "$failing" "$slow" >"$out/$name.summary"
    cat "$out/$name.summary"
}
echo "fuzz: $runs runs per target, $parallel at a time, results in $out"
while IFS=$'\t' read -r name binary corpus asan flags; do
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
    run_one "$name" "$binary" "$corpus" "$asan" "$flags" &
done <"$list"
wait
cut -f1 "$list" | while read -r name; do cat "$out/$name.summary"; done >"$out/summary.txt"
echo "summary:"
cat "$out/summary.txt"
! grep -qvE 'exit +0  failing inputs 0  ' "$out/summary.txt"

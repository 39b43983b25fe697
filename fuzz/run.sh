#!/usr/bin/env bash
# Runs every fuzzer built by the fuzz preset for SECONDS each (default 20), side by side,
# starting from its committed seeds in fuzz/corpus/<name> and from what earlier runs of this
# build found (build/fuzz/corpus/<name>). Fails when any of them finds a crash, a sanitizer
# report, a broken property, a leak or a hang; the input that did it is left in
# build/fuzz/artifacts/. Prints the executions of each and the time taken.
#   fuzz/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "usage: fuzz/run.sh [SECONDS]" >&2; exit 2; }
build=build/fuzz
mkdir -p "$build/artifacts" "$build/logs"

start=$SECONDS
names=()
pids=()
for seeds in fuzz/corpus/*/; do
    name=$(basename "$seeds")
    [[ -x "$build/fuzz/$name" ]] || { echo "fuzz $name: not built (./build.sh fuzz)" >&2; exit 1; }
    mkdir -p "$build/corpus/$name" "$build/tmp/$name"
    # Scratch files go below build/, where a run cut short by a finding leaves them. The
    # timeout is a hang guard far above any single input's time.
    TMPDIR="$PWD/$build/tmp/$name" "$build/fuzz/$name" -max_total_time="$seconds" \
        -timeout=10 -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" \
        "$build/corpus/$name" "$seeds" >"$build/logs/$name.log" 2>&1 &
    names+=("$name")
    pids+=($!)
done

failed=0
for i in "${!names[@]}"; do
    name=${names[$i]}
    log="$build/logs/$name.log"
    if wait "${pids[$i]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
        echo "fuzz $name: ${runs:-?} executions in ${time:-?} s, no finding"
    else
        failed=1
        echo "fuzz $name: FINDING (log $log)"
        tail -n 40 "$log"
    fi
done
echo "fuzzing took $((SECONDS - start)) s"
exit "$failed"

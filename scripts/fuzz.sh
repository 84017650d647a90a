#!/usr/bin/env bash
# Builds the fuzz targets (CMake preset "fuzz": clang, libFuzzer, ASan and
# UBSan) and runs each for a bounded time on a copy of its seed corpus and
# crash fixtures. Fails on any crash, leak, timeout or out-of-memory; prints
# the executions of each target.
#   PIXARO_FUZZ_SECONDS  time per target, default 30
#   PIXARO_FUZZ_ONLY     run only the target of that name (e.g. nativefontloader)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${PIXARO_PACKAGES[@]}" "${PIXARO_FUZZ_PACKAGES[@]}"
build_preset fuzz

seconds=${PIXARO_FUZZ_SECONDS:-30}
build="$PIXARO_ROOT/build-fuzz"
export QT_QPA_PLATFORM=offscreen
passed=0
failed=0

# Runs one target; its report goes to $work/report.
fuzz_one() {
    local name=$1 fuzzer="$build/fuzz/fuzz_$1" work="$build/fuzz-runs/$1"
    # libFuzzer adds what it finds to its first corpus directory: never the repository's.
    rm -rf "$work"
    mkdir -p "$work/corpus" "$work/artifacts"
    cp "$PIXARO_ROOT/fuzz/corpus/$name/"* "$work/corpus/"
    local fixtures="$PIXARO_ROOT/tests/data/fuzz/$name" fixture
    if [ -d "$fixtures" ]; then
        for fixture in "$fixtures"/*; do
            cp "$fixture" "$work/corpus/fixture-$(basename "$fixture")"
        done
    fi
    local seeds status=0
    seeds=$(find "$work/corpus" -type f | wc -l)
    "$fuzzer" "$work/corpus" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
        -print_final_stats=1 -artifact_prefix="$work/artifacts/" >"$work/fuzz.log" 2>&1 || status=$?

    local runs coverage corpus
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/fuzz.log")
    coverage=$(grep -o 'cov: [0-9]*' "$work/fuzz.log" | tail -n 1)
    corpus=$(find "$work/corpus" -type f | wc -l)
    if [ "$status" -eq 0 ]; then
        echo "fuzz_$name: ${runs:-?} executions, ${coverage:-cov: ?} edges, corpus $seeds -> $corpus inputs: passed" >"$work/report"
    else
        {
            echo "fuzz_$name: ${runs:-?} executions: FAILED (exit $status)"
            tail -n 60 "$work/fuzz.log"
            echo "Inputs that failed (reproduce with: $fuzzer <input>):"
            ls -l "$work/artifacts"
        } >"$work/report"
        return 1
    fi
}

# One target per core at a time: each is single-threaded.
names=()
while read -r name; do
    [ -n "$name" ] || continue
    [ -z "${PIXARO_FUZZ_ONLY:-}" ] || [ "$name" = "$PIXARO_FUZZ_ONLY" ] || continue
    names+=("$name")
done <"$build/fuzz/fuzzers.txt"
jobs=$(nproc)
for ((first = 0; first < ${#names[@]}; first += jobs)); do
    batch=("${names[@]:first:jobs}")
    echo "Fuzzing ${batch[*]} for ${seconds} s each"
    pids=()
    for name in "${batch[@]}"; do
        fuzz_one "$name" &
        pids+=($!)
    done
    for i in "${!batch[@]}"; do
        if wait "${pids[$i]}"; then
            passed=$((passed + 1))
        else
            failed=$((failed + 1))
        fi
        cat "$build/fuzz-runs/${batch[$i]}/report"
    done
done

echo "fuzz targets: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]

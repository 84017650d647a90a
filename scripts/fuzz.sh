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

while read -r name; do
    [ -n "$name" ] || continue
    [ -z "${PIXARO_FUZZ_ONLY:-}" ] || [ "$name" = "$PIXARO_FUZZ_ONLY" ] || continue
    fuzzer="$build/fuzz/fuzz_$name"
    work="$build/fuzz-runs/$name"
    # libFuzzer adds what it finds to its first corpus directory: never the repository's.
    rm -rf "$work"
    mkdir -p "$work/corpus" "$work/artifacts"
    cp "$PIXARO_ROOT/fuzz/corpus/$name/"* "$work/corpus/"
    fixtures="$PIXARO_ROOT/tests/data/fuzz/$name"
    if [ -d "$fixtures" ]; then
        for fixture in "$fixtures"/*; do
            cp "$fixture" "$work/corpus/fixture-$(basename "$fixture")"
        done
    fi
    seeds=$(find "$work/corpus" -type f | wc -l)

    echo "Fuzzing $name for ${seconds} s"
    status=0
    "$fuzzer" "$work/corpus" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
        -print_final_stats=1 -artifact_prefix="$work/artifacts/" >"$work/fuzz.log" 2>&1 || status=$?

    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/fuzz.log")
    coverage=$(grep -o 'cov: [0-9]*' "$work/fuzz.log" | tail -n 1)
    corpus=$(find "$work/corpus" -type f | wc -l)
    if [ "$status" -eq 0 ]; then
        echo "fuzz_$name: ${runs:-?} executions, ${coverage:-cov: ?} edges, corpus $seeds -> $corpus inputs: passed"
        passed=$((passed + 1))
    else
        echo "fuzz_$name: ${runs:-?} executions: FAILED (exit $status)"
        tail -n 60 "$work/fuzz.log"
        echo "Inputs that failed (reproduce with: $fuzzer <input>):"
        ls -l "$work/artifacts"
        failed=$((failed + 1))
    fi
done <"$build/fuzz/fuzzers.txt"

echo "fuzz targets: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]

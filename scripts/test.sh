#!/usr/bin/env bash
# Sets up and runs the whole test suite: the normal build, the same tests
# built with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer,
# then every fuzz target for a bounded time (scripts/fuzz.sh).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${PIXARO_PACKAGES[@]}" "${PIXARO_FUZZ_PACKAGES[@]}"
build_preset default
cd "$PIXARO_ROOT"
ctest --preset default

# Any sanitizer report aborts the test process, so the test fails.
build_preset sanitize
ctest --preset sanitize

# PIXARO_FUZZ_SECONDS sets the time per fuzz target (default 30).
bash "$PIXARO_ROOT/scripts/fuzz.sh"

# Every stage stops the script on a failure, so reaching here means all passed.
count_tests() { ctest --preset "$1" -N | sed -n 's/^Total Tests: *//p'; }
fuzzers=$(grep -c . "$PIXARO_ROOT/build-fuzz/fuzz/fuzzers.txt")
total=$(($(count_tests default) + $(count_tests sanitize) + fuzzers))
echo "all stages: $(count_tests default) tests, $(count_tests sanitize) tests under sanitizers, $fuzzers fuzz targets"
echo "total: $total passed, 0 failed"

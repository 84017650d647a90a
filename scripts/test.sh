#!/usr/bin/env bash
# Sets up and runs the whole test suite: the normal build and its tests, the
# Debian package (scripts/package-test.sh), the same tests built with
# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer, then every
# fuzz target for a bounded time (scripts/fuzz.sh).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

section "Set-up"
install_packages "${PIXARO_PACKAGES[@]}" "${PIXARO_FUZZ_PACKAGES[@]}"

section "Default build and tests"
build_preset default
cd "$PIXARO_ROOT"
ctest --preset default

# The package build reuses the default build's objects through ccache.
bash "$PIXARO_ROOT/scripts/package-test.sh"

# Any sanitizer report aborts the test process, so the test fails.
section "Sanitizer build and tests"
build_preset sanitize
ctest --preset sanitize

# PIXARO_FUZZ_SECONDS sets the time per fuzz target (default 30).
section "Fuzz targets"
bash "$PIXARO_ROOT/scripts/fuzz.sh"

# Every stage stops the script on a failure, so reaching here means all passed.
section "Summary"
count_tests() { ctest --preset "$1" -N | sed -n 's/^Total Tests: *//p'; }
fuzzers=$(grep -c . "$PIXARO_ROOT/build-fuzz/fuzz/fuzzers.txt")
total=$(($(count_tests default) + $(count_tests sanitize) + fuzzers + 1))
echo "all stages: $(count_tests default) tests, the package test, $(count_tests sanitize) tests under sanitizers, $fuzzers fuzz targets"
echo "total: $total passed, 0 failed"

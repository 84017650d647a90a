#!/usr/bin/env bash
# Sets up and runs the whole test suite: the normal build, the same tests
# built with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${PIXARO_PACKAGES[@]}"
build_preset default
cd "$PIXARO_ROOT"
ctest --preset default

# Any sanitizer report aborts the test process, so the test fails.
build_preset sanitize
ctest --preset sanitize

#!/usr/bin/env bash
# Sets up and runs the whole test suite.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${PIXARO_PACKAGES[@]}"
build_preset default
cd "$PIXARO_ROOT"
ctest --preset default

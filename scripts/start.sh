#!/usr/bin/env bash
# Sets up, builds and starts the editor. Arguments go to the Qt application
# (for example -platform offscreen).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${PIXARO_PACKAGES[@]}"
# Only what the editor needs: the program, its plug-in, the converter and the
# default font. The tests, fuzz targets and benchmarks are built by
# scripts/test.sh and scripts/bench.sh, in the same build folder.
build_preset default pixaro Chipsmith pixaro-convert default_font
exec "$PIXARO_ROOT/build/src/app/pixaro" "$@"

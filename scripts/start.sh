#!/usr/bin/env bash
# Sets up, builds and starts the editor. Arguments go to the Qt application
# (for example -platform offscreen).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${PIXARO_PACKAGES[@]}"
build_preset default
exec "$PIXARO_ROOT/build/src/app/pixaro" "$@"

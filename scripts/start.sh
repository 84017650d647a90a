#!/usr/bin/env bash
# Sets up, builds and starts the editor.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${PIXARO_PACKAGES[@]}"
build_preset default

editor="$PIXARO_ROOT/build/src/app/pixaro"
if [ ! -x "$editor" ]; then
    echo "Built the font model and file formats; the editor window is not part of this build yet."
    exit 0
fi
exec "$editor" "$@"

#!/usr/bin/env bash
# Builds the editor, starts it in a virtual X display (Xvfb) and saves a
# screenshot of the whole screen to build/screenshot.png (or the path given).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${PIXARO_PACKAGES[@]}" xvfb xauth imagemagick
build_preset default

output=${1:-$PIXARO_ROOT/build/screenshot.png}
display=:${PIXARO_SCREENSHOT_DISPLAY:-97}
runtime=$(mktemp -d)

Xvfb "$display" -screen 0 1024x700x24 -nolisten tcp &
xvfb=$!
editor=
cleanup() {
    [ -n "$editor" ] && kill "$editor" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT

sleep 2
DISPLAY=$display XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb "$PIXARO_ROOT/build/src/app/pixaro" &
editor=$!
sleep 4
DISPLAY=$display import -window root "$output"
echo "Screenshot saved to $output"

#!/usr/bin/env bash
# Builds the editor, starts it in a virtual X display (Xvfb) and saves a
# screenshot of the whole screen.
#   bash scripts/screenshot.sh [OUTPUT [FONT]]
# OUTPUT defaults to build/screenshot.png; FONT is a font file the editor
# opens at start-up. PIXARO_SCREENSHOT_TEXT and PIXARO_SCREENSHOT_PANEL set
# the preview's text (\n between lines) and panel ("Yellow and Blue on
# Black", ...), PIXARO_SCREENSHOT_SPACING its letter spacing and
# PIXARO_SCREENSHOT_POSITIONS where its lines stand ("x,y;x,y", the cursor of
# each line). The editor runs with settings of its own, so yours are neither
# used nor changed.
# PIXARO_SCREENSHOT_GLYPH names a character to pick in the glyph list first;
# PIXARO_SCREENSHOT_SELECTION ("x0 y0 x1 y1 dx dy") shows a selection of the
# canvas being moved.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${PIXARO_PACKAGES[@]}" xvfb xauth imagemagick xdotool
build_preset default

output=${1:-$PIXARO_ROOT/build/screenshot.png}
font=${2:-}
display=:${PIXARO_SCREENSHOT_DISPLAY:-97}
runtime=$(mktemp -d)
mkdir -p "$runtime/config/Pixaro"
{
    echo "[preview]"
    [ -z "${PIXARO_SCREENSHOT_TEXT:-}" ] || echo "text=${PIXARO_SCREENSHOT_TEXT}"
    [ -z "${PIXARO_SCREENSHOT_PANEL:-}" ] || echo "panel=${PIXARO_SCREENSHOT_PANEL}"
    [ -z "${PIXARO_SCREENSHOT_SPACING:-}" ] || echo "letterSpacing=${PIXARO_SCREENSHOT_SPACING}"
    if [ -n "${PIXARO_SCREENSHOT_POSITIONS:-}" ]; then
        # A list of quoted "x,y" entries, as QSettings writes one.
        positions=\"${PIXARO_SCREENSHOT_POSITIONS//;/\", \"}\"
        echo "linePositions=${positions}"
    fi
} >"$runtime/config/Pixaro/Pixaro.conf"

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
# The window as large as the screen, as a user would have it for work.
arguments=(-geometry 1024x700+0+0)
[ -z "$font" ] || arguments+=(-- "$font")
DISPLAY=$display XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$runtime/config QT_QPA_PLATFORM=xcb \
    "$PIXARO_ROOT/build/src/app/pixaro" "${arguments[@]}" &
editor=$!
sleep 4
if [ -n "${PIXARO_SCREENSHOT_GLYPH:-}" ]; then
    # Into the glyph list, then the character, as a user picks a glyph.
    DISPLAY=$display xdotool mousemove 900 300 click 1 sleep 0.5 type "$PIXARO_SCREENSHOT_GLYPH"
    sleep 1
fi
if [ -n "${PIXARO_SCREENSHOT_SELECTION:-}" ]; then
    # "x0 y0 x1 y1 dx dy", screen pixels over the canvas: the select tool
    # (S, once a middle click gave the canvas the focus), a selection dragged
    # from (x0, y0) to (x1, y1), then grabbed at its middle and moved by
    # (dx, dy), the button still held when the picture is taken.
    read -r x0 y0 x1 y1 dx dy <<<"$PIXARO_SCREENSHOT_SELECTION"
    mx=$(((x0 + x1) / 2))
    my=$(((y0 + y1) / 2))
    DISPLAY=$display xdotool mousemove "$x0" "$y0" click 2 sleep 0.3 key s sleep 0.3 \
        mousedown 1 sleep 0.2 mousemove "$x1" "$y1" sleep 0.2 mouseup 1 sleep 0.3 \
        mousemove "$mx" "$my" sleep 0.2 mousedown 1 sleep 0.2 \
        mousemove $((mx + dx / 2)) $((my + dy / 2)) sleep 0.2 \
        mousemove $((mx + dx)) $((my + dy))
    sleep 1
fi
DISPLAY=$display import -window root "$output"
echo "Screenshot saved to $output"

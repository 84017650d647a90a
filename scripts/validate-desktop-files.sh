#!/usr/bin/env bash
# Validates desktop integration files with the freedesktop.org tools, shows
# what each tool says, and fails on any error or warning:
#   *.desktop       desktop-file-validate; its hints are shown but pass
#   *.metainfo.xml  appstreamcli validate --no-net --strict --pedantic; infos
#                   fail too, pedantic notes are shown but pass
# Usage: scripts/validate-desktop-files.sh FILE...
set -euo pipefail

status=0
need() {
    if ! command -v "$1" >/dev/null 2>&1; then
        echo "$1 is missing: install the Debian package $2" >&2
        exit 1
    fi
}

for file in "$@"; do
    case "$file" in
    *.desktop)
        need desktop-file-validate desktop-file-utils
        result=0
        output=$(desktop-file-validate "$file" 2>&1) || result=$?
        echo "desktop-file-validate $(basename "$file"): exit $result"
        [ -z "$output" ] || printf '%s\n' "$output"
        if [ "$result" -ne 0 ] || grep -qE ': (error|warning): ' <<<"$output"; then
            echo "FAILED: $file"
            status=1
        fi
        ;;
    *.metainfo.xml)
        need appstreamcli appstream
        result=0
        output=$(appstreamcli validate --no-net --strict --pedantic "$file" 2>&1) || result=$?
        echo "appstreamcli validate $(basename "$file"): exit $result"
        printf '%s\n' "$output"
        if [ "$result" -ne 0 ] || grep -qE '^[EWI]: ' <<<"$output"; then
            echo "FAILED: $file"
            status=1
        fi
        ;;
    *)
        echo "No validator for $file" >&2
        status=1
        ;;
    esac
done
exit "$status"

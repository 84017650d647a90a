#!/bin/sh
# Runs a test program from inside a folder that only its owner may enter, as
# a checkout under /root or in a `mktemp -d` folder lies: a child process the
# test starts must reach the program there. Arguments after the program go
# to it.
set -eu
program=$1
shift
private=$(mktemp -d)
trap 'rm -rf "$private"' EXIT
chmod 700 "$private"
cp "$program" "$private/"
"$private/$(basename "$program")" "$@"

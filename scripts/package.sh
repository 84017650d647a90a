#!/usr/bin/env bash
# Sets up and builds the Debian package build-package/pixaro_<version>_amd64.deb
# (CMake preset "package": the programs read their font and plug-ins from
# /usr; no tests or benchmarks are built). Prints the package's path last.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${PIXARO_PACKAGES[@]}"
build_preset package
cd "$PIXARO_ROOT"
rm -f build-package/pixaro_*.deb
cpack --preset package
ls "$PIXARO_ROOT"/build-package/pixaro_*.deb

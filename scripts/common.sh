# Shared by scripts/start.sh and scripts/test.sh: install what the build
# needs, then configure and build one CMake preset. Safe to run again.
set -euo pipefail

PIXARO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

PIXARO_PACKAGES=(
    cmake make g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    libboost-dev libfreetype-dev zlib1g-dev
    fonts-dejavu-core
    # the GFX tests convert a proportional and an italic face
    fonts-freefont-ttf
    xfonts-utils
    libbenchmark-dev
    # The export tests: headers built for an AVR and run on its simulator,
    # BDF files through the X font compiler.
    gcc-avr avr-libc simavr libsimavr-dev xfonts-utils
    # The bitmap-font readers' tests: the distribution's X11, console and
    # Unifont fonts and its converters (pcf2bdf, bdf2psf, kbd's psfgettable
    # and psfxtable); FreeFont for the height of digits and capitals.
    xfonts-base console-setup-linux unifont pcf2bdf bdf2psf kbd fonts-freefont-ttf
    # Exported headers next to the Arduino core's Arduino.h.
    arduino-core-avr
    ccache
    # the icon, rendered at build time
    librsvg2-bin
    # desktop files: validators and the MIME database the tests build
    desktop-file-utils appstream shared-mime-info
    # the Debian package: library dependencies (dpkg-shlibdeps needs file)
    dpkg-dev file
)

# The fuzz targets need clang's libFuzzer and sanitizer runtimes.
PIXARO_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "Installing packages needs root (or sudo): $*" >&2
        return 1
    fi
}

# Installs the Debian packages given that are not installed yet.
install_packages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing Debian packages: ${missing[*]}"
        as_root apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
    fi
}

# Prints a header that stands out in a long log, with the seconds since the
# script started.
section() {
    printf '\n==== %s (at %d s) ====\n' "$*" "$SECONDS"
}

# build_preset PRESET [TARGET...]: configures the preset and builds the
# targets given, or everything.
build_preset() {
    local preset=$1
    shift
    # Builds of the same sources in different folders (the default build and
    # the package build) share their compiled objects through ccache. A build
    # folder keeps the launcher it was first configured with.
    if [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && command -v ccache >/dev/null 2>&1; then
        export CMAKE_CXX_COMPILER_LAUNCHER=ccache
        export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PIXARO_ROOT}
        export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
    fi
    local targets=()
    [ $# -eq 0 ] || targets=(--target "$@")
    (cd "$PIXARO_ROOT" && cmake --preset "$preset" >/dev/null &&
        cmake --build --preset "$preset" -j"$(nproc)" "${targets[@]}")
}

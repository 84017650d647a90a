# Shared by scripts/start.sh and scripts/test.sh: install what the build
# needs, then configure and build one CMake preset. Safe to run again.
set -euo pipefail

PIXARO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

PIXARO_PACKAGES=(
    cmake make g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    libboost-dev libfreetype-dev
    fonts-dejavu-core
    xfonts-utils
    libbenchmark-dev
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

build_preset() {
    local preset=$1
    (cd "$PIXARO_ROOT" && cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" -j"$(nproc)")
}

#!/usr/bin/env bash
# Installs the Debian packages Quelm needs to build, test and run, and only those
# that are missing. Safe to run again and again.
# Usage: scripts/ensure-deps.sh               what the Linux build and its tests need
#        scripts/ensure-deps.sh package       also what scripts/package.sh uses
#        scripts/ensure-deps.sh fuzz          also clang and its libFuzzer runtime
#        scripts/ensure-deps.sh screenshots   also what docs/screenshots.sh uses
#        scripts/ensure-deps.sh windows-core  what the Windows build of the core and
#                                             its tests needs (scripts/windows-core.sh)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

# Installs those of the given packages that are not installed yet.
install_missing() {
    local missing=() p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing missing packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

linux_packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-serialport-dev qt6-svg-dev libgl-dev libx11-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    fonts-liberation2 xvfb xauth clang-format
    poppler-utils
    desktop-file-utils appstream man-db shared-mime-info libglib2.0-bin
)

package_packages=(dpkg-dev lintian)

fuzz_packages=(clang libclang-rt-dev)

# xdotool finds the windows, xwd saves them, netpbm turns that into PNG.
screenshots_packages=(xdotool x11-apps netpbm)

# The MinGW-w64 cross compiler (POSIX threads), Wine to run its programs (with its
# preloader: without it, Wine's loader now and then fails to reserve its memory
# and the program ends at once with status 1), and GoogleTest's sources, built
# once for Windows into /usr/local's cross prefix.
windows_core_packages=(
    cmake ninja-build g++-mingw-w64-x86-64-posix wine64 wine64-preloader googletest
)
windows_gtest_prefix=/usr/local/x86_64-w64-mingw32

ensure_windows_gtest() {
    if [ -f "$windows_gtest_prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
        return 0
    fi
    echo "Building GoogleTest for Windows into $windows_gtest_prefix"
    local build
    build="$(mktemp -d)"
    cmake -S /usr/src/googletest -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
        -DCMAKE_INSTALL_PREFIX="$windows_gtest_prefix" >/dev/null
    cmake --build "$build" --parallel "$(nproc)"
    "${sudo_cmd[@]}" cmake --install "$build" >/dev/null
    rm -rf "$build"
}

case "${1:-linux}" in
linux)
    install_missing "${linux_packages[@]}"
    ;;
package)
    install_missing "${linux_packages[@]}" "${package_packages[@]}"
    ;;
fuzz)
    install_missing "${linux_packages[@]}" "${fuzz_packages[@]}"
    ;;
screenshots)
    install_missing "${linux_packages[@]}" "${screenshots_packages[@]}"
    ;;
windows-core)
    install_missing "${windows_core_packages[@]}"
    ensure_windows_gtest
    ;;
*)
    echo "usage: $0 [linux|package|fuzz|screenshots|windows-core]" >&2
    exit 2
    ;;
esac

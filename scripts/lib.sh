# SPDX-License-Identifier: MIT
# Shared by the project's scripts: say what happens, install what is missing.

THARN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

say() { printf '==> %s\n' "$*"; }

# The Debian 12 packages of each kind of build: the programs (the core and
# make-samples, with libspng, nlohmann-json and CLI11; libzip, zstd and
# Nettle for mod packages; pybind11 and Python's headers for the module
# tharnwick), the viewer (Qt Widgets; Qt Gui also decodes BMP files in the
# tests), the tests (GoogleTest, Qt Test comes with qt6-base-dev, Xvfb for
# the viewer's start, with xdotool and ImageMagick for its clicks and
# screenshots and AT-SPI over a D-Bus session for its screen-reader test, dpkg-dev for the package test, GNU time for the
# hostile-file sweep, headless Chromium with a font and Python for the
# atlas's browser test, NumPy and pytest for the module's tests), the benchmarks and the fuzzers.
THARN_BUILD_PACKAGES="cmake ninja-build g++ pkg-config libspng-dev nlohmann-json3-dev libcli11-dev libzip-dev libzstd-dev nettle-dev libgettextpo-dev pybind11-dev python3-dev"
THARN_VIEWER_PACKAGES="qt6-base-dev libgl-dev"
THARN_TEST_PACKAGES="libgtest-dev libgmock-dev dpkg-dev xvfb xauth libx11-dev xdotool imagemagick at-spi2-core gir1.2-atspi-2.0 python3-gi dbus-x11 clang libclang-rt-14-dev time lintian chromium fonts-dejavu-core python3 python3-polib gettext libreoffice-calc-nogui python3-numpy python3-pytest"
THARN_BENCH_PACKAGES="libbenchmark-dev hyperfine imagemagick time python3 python3-numpy"
THARN_FUZZ_PACKAGES="clang libclang-rt-14-dev"
# The Windows build: mingw-w64 (POSIX threads) with its zlib, GoogleTest's
# source, dpkg-dev to unpack the source packages (libspng's, qt6-base's), Qt's
# host tools of the same version and Perl for Qt's own build, wine to run
# the tests, Xvfb and a font folder for the viewer's tests under wine;
# rsvg-convert and icoutils draw the programs' icon (and read resources back
# in the tests), NSIS makes the installer.
THARN_WINDOWS_PACKAGES="g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest dpkg-dev qt6-base-dev qt6-base-dev-tools perl wine wine64 xvfb xauth fonts-liberation librsvg2-bin icoutils nsis"

# Installs the Debian packages of the arguments that are not installed yet:
# directly as root, else through sudo; where neither works it prints the
# apt-get line to run and stops the script.
ensure_packages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        say "all needed packages are installed"
        return 0
    fi
    local line="apt-get install -y ${missing[*]}"
    say "installing missing packages: ${missing[*]}"
    local runner=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
            runner=(sudo)
        else
            printf 'Cannot install packages (not root, no sudo). Please run:\n  sudo apt-get update && sudo %s\n' "$line" >&2
            exit 1
        fi
    fi
    "${runner[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
        "${runner[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
        { printf 'Installing failed. Please run:\n  apt-get update && %s\n' "$line" >&2; exit 1; }
}

# Configures and builds one CMake preset, with THARN_JOBS parallel jobs
# (default: one per processor).
build_preset() {
    local preset=$1
    say "configuring preset '$preset'"
    cmake --preset "$preset" -S "$THARN_ROOT" >/dev/null
    say "building preset '$preset'"
    cmake --build --preset "$preset" -j "${THARN_JOBS:-$(nproc)}"
}

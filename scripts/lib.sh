# SPDX-License-Identifier: MIT
# Shared by the project's scripts: say what happens, install what is missing.

THARN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

say() { printf '==> %s\n' "$*"; }

# Packages that building and testing need on Debian 12.
THARN_BUILD_PACKAGES="cmake ninja-build g++ pkg-config dpkg-dev libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev libgl-dev libspng-dev nlohmann-json3-dev libcli11-dev"
THARN_TEST_PACKAGES="xvfb xauth libx11-dev clang libclang-rt-14-dev time"
THARN_BENCH_PACKAGES="hyperfine imagemagick time"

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

# Configures and builds one CMake preset.
build_preset() {
    local preset=$1
    say "configuring preset '$preset'"
    cmake --preset "$preset" -S "$THARN_ROOT" >/dev/null
    say "building preset '$preset'"
    cmake --build --preset "$preset" -j "$(nproc)"
}

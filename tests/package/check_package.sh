#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check_package.sh BUILD_DIR CPACK: makes the .deb, checks its dependencies,
# unpacks it and runs each program with --help or without arguments.
set -euo pipefail
build=$1
cpack=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && "$cpack" -G DEB -B "$work/out" >/dev/null)
package=$(ls "$work"/out/*.deb)
depends=$(dpkg-deb -f "$package" Depends)
echo "Depends: $depends"
for library in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6; do
    case "$depends" in
        *"$library"*) ;;
        *) echo "missing dependency on $library"; exit 1 ;;
    esac
done

dpkg-deb -x "$package" "$work/root"
bin="$work/root/usr/bin"
for file in usr/share/applications/scenepeek.desktop usr/share/icons/hicolor/scalable/apps/scenepeek.svg; do
    [ -f "$work/root/$file" ] || { echo "missing $file"; exit 1; }
done

expect() {  # expect EXPECTED-FIRST-LINE COMMAND...
    local expected=$1
    shift
    local first
    first=$("$@" 2>&1 | head -n 1)
    if [ "$first" != "$expected" ]; then
        echo "$*: expected '$expected', got '$first'"
        exit 1
    fi
    echo "ok: $*"
}
expect "Usage: tharn COMMAND [ARGUMENTS]" "$bin/tharn" --help
expect "Incorrect number of parameters." "$bin/tiledump"
expect "Incorrect number of parameters." "$bin/layerdump"
expect "Incorrect number of parameters." "$bin/spritedump"
expect "Tharnwick Source file extractor" "$bin/hagunpack"
expect "Usage: ScenePeek" "$bin/ScenePeek" --help

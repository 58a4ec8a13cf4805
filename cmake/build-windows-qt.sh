#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# build-windows-qt.sh CACHE_FOLDER JOBS: builds Qt 6 for 64-bit Windows (Core,
# Gui, Widgets, Test as DLLs) from Debian's own qt6-base source package with
# mingw-w64, once, and prints the folder it is installed in (the last line
# of its output). The installation is kept in CACHE_FOLDER under a name made
# of the source's version and a digest of the configure options and the
# toolchain, so that it is reused while both match and built afresh when
# either changes. Debian packages no Qt for mingw; its host tools (moc, rcc,
# uic of qt6-base-dev-tools) are the same version and serve this build.
set -euo pipefail
cache=$1
jobs=${2:-6}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)

# Only one build at a time fills the cache: a second configure waits here.
exec 9>"$cache/.lock"
flock 9

"$here/fetch-debian-source.sh" qt6-base "$cache/source" >&2
source_dir=$cache/source/qt6-base
version=$(sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p' "$source_dir/debian/changelog")

toolchain=$here/mingw-w64-x86_64-qt.cmake
# Widgets and what a Widgets program needs, nothing else: the libraries Qt
# would otherwise take from the system come from its own bundled copies.
# Debian's source leaves out the headers of tablet input; Direct2D stays on
# (the windows platform plugin needs it to link); OpenGL off needs its input
# set to no as well.
options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_EXAMPLES=OFF
  -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_network=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF -DFEATURE_zstd=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_tabletevent=OFF
  -DFEATURE_opengl=OFF -DINPUT_opengl=no
)
digest=$( { printf '%s\n' "${options[@]}"; cat "$toolchain" "$here/mingw-w64-x86_64.cmake"; } |
          sha256sum | cut -c1-12)
name=qt6-base-${version//[^A-Za-z0-9.+-]/_}-mingw64-$digest
prefix=$cache/$name

if [[ -f $prefix/.complete ]]; then
  echo "Qt for Windows: using $prefix" >&2
  echo "$prefix"
  exit 0
fi

build=$cache/build-$name
rm -rf "$build" "$prefix"
echo "Qt for Windows: building $version into $prefix (-j $jobs)" >&2
start=$SECONDS
cmake -G Ninja -S "$source_dir" -B "$build" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
  "${options[@]}" >"$cache/$name.configure.log" 2>&1 ||
  { tail -n 40 "$cache/$name.configure.log" >&2; exit 1; }
cmake --build "$build" -j "$jobs" >"$cache/$name.build.log" 2>&1 ||
  { tail -n 40 "$cache/$name.build.log" >&2; exit 1; }
cmake --install "$build" >"$cache/$name.install.log" 2>&1 ||
  { tail -n 40 "$cache/$name.install.log" >&2; exit 1; }
rm -rf "$build"
echo "$version built in $((SECONDS - start)) s" > "$prefix/.complete"
echo "Qt for Windows: built in $((SECONDS - start)) s" >&2
echo "$prefix"

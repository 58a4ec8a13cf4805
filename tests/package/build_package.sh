#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# build_package.sh SOURCE_DIR BUILD_DIR CMAKE CPACK GENERATOR CXX_COMPILER:
# configures and builds a release copy of the programs in BUILD_DIR (no
# tests, no sanitizers: the package as a user would build it) and makes the
# Debian package in BUILD_DIR/package.
set -euo pipefail
source_dir=$1
build=$2
cmake=$3
cpack=$4
generator=$5
compiler=$6
jobs=$(nproc)
((jobs > 6)) && jobs=6

"$cmake" -S "$source_dir" -B "$build" -G "$generator" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_COMPILER="$compiler" \
    -DTHARN_SANITIZE=OFF \
    -DTHARN_BUILD_TESTS=OFF \
    -DTHARN_BUILD_BENCH=OFF \
    -DTHARN_BUILD_FUZZ=OFF
"$cmake" --build "$build" -j "$jobs"
rm -rf "$build/package"
(cd "$build" && "$cpack" -G DEB -B "$build/package")
ls "$build"/package/*.deb

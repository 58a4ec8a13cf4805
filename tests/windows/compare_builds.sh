#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# compare_builds.sh LINUX_BIN WINDOWS_BIN SOURCE_DIR: runs each console
# program of both builds on its own copy of the sample game and of the small
# fixtures, and compares what they leave: exit status, standard output and
# error (a Windows console line ends in CR LF, read here as LF; tharn scene
# export writes its own CR LF bytes on both), and every file byte for byte.
# Exit 77 (skipped) when the Linux build is not there.
set -euo pipefail
if [[ ! -x $1/tiledump ]]; then
  echo "no Linux build in $1 (cmake --build --preset debug first)"
  exit 77
fi
linux_bin=$(cd "$1" && pwd)
windows_bin=$(cd "$2" && pwd)
source_dir=$(cd "$3" && pwd)
wine=${THARN_WINE:-wine}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
# run NAME PROGRAM ARGUMENTS...: in linux/NAME and windows/NAME.
run() {
  local name=$1 program=$2
  shift 2
  for side in linux windows; do
    mkdir -p "$work/$side/$name"
    cp "$source_dir"/samples/* "$source_dir"/tests/data/hostile/* "$work/$side/$name/"
  done
  local status_linux=0 status_windows=0
  (cd "$work/linux/$name" && "$linux_bin/$program" "$@" > ../$name.out 2> ../$name.err) || status_linux=$?
  (cd "$work/windows/$name" && "$wine" "$windows_bin/$program.exe" "$@" > ../$name.raw 2> ../$name.rawerr) || status_windows=$?
  if [[ $program == tharn && $1 == scene && $2 == export ]]; then
    cp "$work/windows/$name.raw" "$work/windows/$name.out"
  else
    sed 's/\r$//' "$work/windows/$name.raw" > "$work/windows/$name.out"
  fi
  sed 's/\r$//' "$work/windows/$name.rawerr" > "$work/windows/$name.err"
  local verdict=same
  if [[ $status_linux != "$status_windows" ]]; then verdict="exit status $status_linux / $status_windows"; fi
  cmp -s "$work/linux/$name.out" "$work/windows/$name.out" || verdict="standard output differs"
  cmp -s "$work/linux/$name.err" "$work/windows/$name.err" || verdict="standard error differs"
  diff -r "$work/linux/$name" "$work/windows/$name" > "$work/$name.diff" || verdict="files differ"
  echo "$name: $program $*: $verdict"
  if [[ $verdict != same ]]; then
    failures=$((failures + 1))
    diff "$work/linux/$name.out" "$work/windows/$name.out" | head -20 || true
    diff "$work/linux/$name.err" "$work/windows/$name.err" | head -20 || true
    head -20 "$work/$name.diff"
  fi
}

run tiles tiledump '*.tt'
run layers layerdump '*.cod'
run sprites spritedump '*.ss'
run archives hagunpack tharn.has .
run two-archives hagunpack two-archives.has .
run no-match tiledump '*.none'
run wrong-count spritedump
run check tharn scene check hall.def
run export tharn scene export hall.def
run export-fixture tharn scene export fixture.def
run render tharn scene render hall.def hall-render.bmp --rails --hotspots --facings --feet
run render-png tharn scene render hall.def hall-render.png --scale 2 --hotspots
run render-pointer tharn scene render hall.def pointer.bmp --pointer 250,80 --active-hotspots

# Equal because both wrote the same, not because neither wrote anything.
for output in tiles/hall.bmp layers/hallwalk.bmp sprites/walker#7.bmp archives/GLOBAL archives/ROOMS \
              render/hall-render.bmp render-png/hall-render.png render-pointer/pointer.bmp; do
  for side in linux windows; do
    if [[ ! -e $work/$side/$output ]]; then
      echo "$side build wrote no $output"
      failures=$((failures + 1))
    fi
  done
done

echo "$failures comparisons differ"
[[ $failures == 0 ]]

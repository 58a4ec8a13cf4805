#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check_zip_package.sh BUILD_DIR SOURCE_DIR VERSION: makes the Windows ZIP
# with cpack, unpacks it, checks what it holds, that each .exe needs no DLL
# beyond Windows' own, and runs tiledump.exe from it under wine.
set -euo pipefail
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
version=$3
wine=${THARN_WINE:-wine}
objdump=${THARN_OBJDUMP:-x86_64-w64-mingw32-objdump}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

name=tharnwick-toolkit-$version-win64
(cd "$build_dir" && cpack -G ZIP -B "$work/out" > "$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
zip=$work/out/$name.zip
[[ -f $zip ]] || { echo "no $name.zip"; ls "$work/out"; exit 1; }
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")

expected="$name/
$name/README.md
$name/copyright
$name/hagunpack.exe
$name/layerdump.exe
$name/spritedump.exe
$name/tharn.exe
$name/tiledump.exe"
found=$(cd "$work/unpacked" && find . -mindepth 1 | sed 's|^\./||; s|$||' | while read -r entry; do
  if [[ -d $entry ]]; then echo "$entry/"; else echo "$entry"; fi; done | LC_ALL=C sort)
if [[ $found != "$expected" ]]; then
  echo "the ZIP holds:"; echo "$found"; echo "expected:"; echo "$expected"; exit 1
fi
cmp "$work/unpacked/$name/README.md" "$source_dir/README.md"
cmp "$work/unpacked/$name/copyright" "$source_dir/packaging/copyright"

# Only Windows' own DLLs.
for exe in "$work/unpacked/$name"/*.exe; do
  others=$("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'a-z' 'A-Z' |
           grep -vxE 'KERNEL32\.DLL|MSVCRT\.DLL|SHELL32\.DLL|USER32\.DLL|ADVAPI32\.DLL|API-MS-WIN-.*' || true)
  if [[ -n $others ]]; then echo "$(basename "$exe") needs $others"; exit 1; fi
done

mkdir "$work/run"
cp "$source_dir/samples/hall.tt" "$work/run/"
out=$(cd "$work/run" && "$wine" "$work/unpacked/$name/tiledump.exe" '*.tt')
if [[ $out != $'Converting hall.tt (320x200) ...\r' ]]; then echo "tiledump.exe said: $out"; exit 1; fi
[[ $(head -c 2 "$work/run/hall.bmp") == BM ]] || { echo "no hall.bmp"; exit 1; }
echo "$name.zip: $(echo "$found" | wc -l) entries, tiledump.exe runs from it"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check_zip_package.sh BUILD_DIR SOURCE_DIR VERSION [WINDOW_PROBE]: makes the
# Windows ZIP with cpack, unpacks it, checks what it holds, that each console
# .exe needs no DLL beyond Windows' own and that every DLL ScenePeek.exe needs
# is Windows' own or lies beside it, runs tiledump.exe from it under wine,
# and, given the window probe, starts the unpacked ScenePeek.exe as a real
# window (tests/viewer/scenepeek_wine_xvfb_test.sh).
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
$name/Qt6Core.dll
$name/Qt6Gui.dll
$name/Qt6Widgets.dll
$name/README.md
$name/ScenePeek.exe
$name/copyright
$name/hagunpack.exe
$name/layerdump.exe
$name/libgcc_s_seh-1.dll
$name/libstdc++-6.dll
$name/libwinpthread-1.dll
$name/platforms/
$name/platforms/qwindows.dll
$name/spritedump.exe
$name/styles/
$name/styles/qwindowsvistastyle.dll
$name/tharn.exe
$name/tiledump.exe"
found=$(cd "$work/unpacked" && find . -mindepth 1 | sed 's|^\./||; s|$||' | while read -r entry; do
  if [[ -d $entry ]]; then echo "$entry/"; else echo "$entry"; fi; done | LC_ALL=C sort)
if [[ $found != "$expected" ]]; then
  echo "the ZIP holds:"; echo "$found"; echo "expected:"; echo "$expected"; exit 1
fi
cmp "$work/unpacked/$name/README.md" "$source_dir/README.md"
cmp "$work/unpacked/$name/copyright" "$source_dir/packaging/copyright"

# The console programs: only Windows' own DLLs.
windows_own='KERNEL32\.DLL|MSVCRT\.DLL|SHELL32\.DLL|USER32\.DLL|ADVAPI32\.DLL|API-MS-WIN-.*'
for exe in "$work/unpacked/$name"/*.exe; do
  [[ $(basename "$exe") == ScenePeek.exe ]] && continue
  others=$("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'a-z' 'A-Z' | grep -vxE "$windows_own" || true)
  if [[ -n $others ]]; then echo "$(basename "$exe") needs $others"; exit 1; fi
done
# ScenePeek.exe and its plugins: every DLL they need, and every DLL those
# need, is one of Windows' system DLLs or lies beside the program.
system_dlls='KERNEL32|MSVCRT|SHELL32|SHCORE|USER32|ADVAPI32|GDI32|OLE32|OLEAUT32|COMDLG32|IMM32|WINMM|WS2_32|VERSION|UXTHEME|DWMAPI|SHLWAPI|SETUPAPI|WTSAPI32|NETAPI32|USERENV|MPR|D3D9|D3D11|DXGI|D2D1|DWRITE|AUTHZ|CRYPT32|UCRTBASE|NTDLL|COMCTL32|SECUR32|BCRYPT|RPCRT4|API-MS-WIN-.*'
declare -A seen=()
pending=("$work/unpacked/$name/ScenePeek.exe" "$work/unpacked/$name/platforms/qwindows.dll"
         "$work/unpacked/$name/styles/qwindowsvistastyle.dll")
while [[ ${#pending[@]} -gt 0 ]]; do
  file=${pending[0]}
  pending=("${pending[@]:1}")
  for dll in $("$objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
    upper=$(echo "$dll" | tr 'a-z' 'A-Z')
    [[ -n ${seen[$upper]:-} ]] && continue
    seen[$upper]=1
    if echo "${upper%.DLL}" | grep -qxE "$system_dlls"; then continue; fi
    if [[ ! -f $work/unpacked/$name/$dll ]]; then echo "$(basename "$file") needs $dll, which is not beside it"; exit 1; fi
    pending+=("$work/unpacked/$name/$dll")
  done
done

mkdir "$work/run"
cp "$source_dir/samples/hall.tt" "$work/run/"
out=$(cd "$work/run" && "$wine" "$work/unpacked/$name/tiledump.exe" '*.tt')
if [[ $out != $'Converting hall.tt (320x200) ...\r' ]]; then echo "tiledump.exe said: $out"; exit 1; fi
[[ $(head -c 2 "$work/run/hall.bmp") == BM ]] || { echo "no hall.bmp"; exit 1; }
# ScenePeek.exe from the unpacked folder, as a real window: Qt's DLLs and the
# windows platform plugin are found there, nothing of the build folder.
if [[ -n ${4:-} ]]; then
  mkdir "$work/viewer"
  cp -r "$source_dir/samples" "$work/viewer/samples"
  "$source_dir/tests/viewer/scenepeek_wine_xvfb_test.sh" "$work/unpacked/$name/ScenePeek.exe" "$4" "$work/viewer/samples" ||
    { echo "ScenePeek.exe did not run from the unpacked ZIP"; exit 1; }
fi
echo "$name.zip: $(echo "$found" | wc -l) entries, tiledump.exe and ScenePeek.exe run from it"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check_zip_package.sh BUILD_DIR SOURCE_DIR VERSION [WINDOW_PROBE]: makes the
# Windows ZIP with cpack, unpacks it, checks what it holds (the programs in
# bin, the sample game, the licences and the Windows README, those texts in
# CR LF), that each console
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

# The tree: the programs in bin/, the sample game, the licences, the
# Windows README and the prompt script beside them.
licences="CLI11 GCC_runtime GPL-2 GPL-3 LGPL-3 Nettle Qt Tharnwick_toolkit libspng libzip mingw-w64_runtime nlohmann-json zlib zstd"
expected=$( {
  printf '%s\n' "$name/" "$name/README.md" "$name/README-Windows.txt" "$name/Tharnwick prompt.cmd" "$name/bin/" \
    "$name/bin/platforms/" "$name/bin/platforms/qwindows.dll" "$name/bin/styles/" "$name/bin/styles/qwindowsvistastyle.dll" \
    "$name/licences/" "$name/samples/"
  for file in Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll ScenePeek.exe hagunpack.exe layerdump.exe libgcc_s_seh-1.dll \
              libstdc++-6.dll libwinpthread-1.dll spritedump.exe tharn.exe tiledump.exe; do
    echo "$name/bin/$file"
  done
  for licence in $licences; do echo "$name/licences/${licence//_/ }.txt"; done
  (cd "$source_dir/samples" && find . -mindepth 1 -not -name '.git*' | sed "s|^\./|$name/samples/|")
} | LC_ALL=C sort)
found=$(cd "$work/unpacked" && find . -mindepth 1 | sed 's|^\./||' | while read -r entry; do
  if [[ -d $entry ]]; then echo "$entry/"; else echo "$entry"; fi; done | LC_ALL=C sort)
if [[ $found != "$expected" ]]; then
  echo "the ZIP holds, against what it should:"; diff <(echo "$expected") <(echo "$found") || true; exit 1
fi
top=$work/unpacked/$name
cmp "$top/README.md" "$source_dir/README.md"
diff -r -x '.git*' "$top/samples" "$source_dir/samples"
# The texts for Windows end every line in CR LF; the toolkit's licence is
# packaging/copyright.
for text in "$top/README-Windows.txt" "$top/Tharnwick prompt.cmd" "$top"/licences/*.txt; do
  if [[ ! -s $text ]] || LC_ALL=C grep -q $'[^\r]$\|^$' "$text"; then
    echo "$(basename "$text") has a line that does not end in CR LF"; exit 1
  fi
done
cmp <(tr -d '\r' < "$top/licences/Tharnwick toolkit.txt") "$source_dir/packaging/copyright"
# The README says where the programs are, shows cmd lines with their paths
# in double quotes, that output is UTF-8, and what differs in PowerShell.
for said in '"..\bin\tharn.exe" scene render "hall.def"' 'C:\Program Files\Tharnwick toolkit\bin' \
            'Output is UTF-8' 'PowerShell' '[Console]::OutputEncoding'; do
  grep -qF "$said" "$top/README-Windows.txt" || { echo "README-Windows.txt does not say: $said"; exit 1; }
done

# The stripped programs keep their icon, version information and manifest.
bash "$source_dir/tests/windows/check_resources.sh" "$top/bin" "$version" > "$work/resources.log" ||
  { cat "$work/resources.log"; exit 1; }

# The console programs: only Windows' own DLLs.
windows_own='KERNEL32\.DLL|MSVCRT\.DLL|SHELL32\.DLL|USER32\.DLL|ADVAPI32\.DLL|API-MS-WIN-.*'
for exe in "$top"/bin/*.exe; do
  [[ $(basename "$exe") == ScenePeek.exe ]] && continue
  others=$("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'a-z' 'A-Z' | grep -vxE "$windows_own" || true)
  if [[ -n $others ]]; then echo "$(basename "$exe") needs $others"; exit 1; fi
done
# ScenePeek.exe and its plugins: every DLL they need, and every DLL those
# need, is one of Windows' system DLLs or lies beside the program.
system_dlls='KERNEL32|MSVCRT|SHELL32|SHCORE|USER32|ADVAPI32|GDI32|OLE32|OLEAUT32|COMDLG32|IMM32|WINMM|WS2_32|VERSION|UXTHEME|DWMAPI|SHLWAPI|SETUPAPI|WTSAPI32|NETAPI32|USERENV|MPR|D3D9|D3D11|DXGI|D2D1|DWRITE|AUTHZ|CRYPT32|UCRTBASE|NTDLL|COMCTL32|SECUR32|BCRYPT|RPCRT4|API-MS-WIN-.*'
declare -A seen=()
pending=("$top/bin/ScenePeek.exe" "$top/bin/platforms/qwindows.dll" "$top/bin/styles/qwindowsvistastyle.dll")
while [[ ${#pending[@]} -gt 0 ]]; do
  file=${pending[0]}
  pending=("${pending[@]:1}")
  for dll in $("$objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
    upper=$(echo "$dll" | tr 'a-z' 'A-Z')
    [[ -n ${seen[$upper]:-} ]] && continue
    seen[$upper]=1
    if echo "${upper%.DLL}" | grep -qxE "$system_dlls"; then continue; fi
    if [[ ! -f $top/bin/$dll ]]; then echo "$(basename "$file") needs $dll, which is not beside it"; exit 1; fi
    pending+=("$top/bin/$dll")
  done
done

mkdir "$work/run"
cp "$source_dir/samples/hall.tt" "$work/run/"
out=$(cd "$work/run" && "$wine" "$top/bin/tiledump.exe" '*.tt')
if [[ $out != $'Converting hall.tt (320x200) ...\r' ]]; then echo "tiledump.exe said: $out"; exit 1; fi
[[ $(head -c 2 "$work/run/hall.bmp") == BM ]] || { echo "no hall.bmp"; exit 1; }
# The prompt script puts bin on PATH for the prompt it opens, which here
# reads its commands from a pipe.
prompt=$("$wine" winepath -w "$top/Tharnwick prompt.cmd" | tr -d '\r')
out=$(cd "$work/run" && printf 'tharn --version\r\nexit\r\n' | timeout 120 "$wine" cmd /c "$prompt" 2>/dev/null | tr -d '\r')
if [[ $out != *">tharn $version"* ]]; then echo "tharn was not found in the prompt of Tharnwick prompt.cmd:"; echo "$out"; exit 1; fi
# ScenePeek.exe from the unpacked folder, as a real window: Qt's DLLs and the
# windows platform plugin are found there, nothing of the build folder.
if [[ -n ${4:-} ]]; then
  mkdir "$work/viewer"
  cp -r "$source_dir/samples" "$work/viewer/samples"
  "$source_dir/tests/viewer/scenepeek_wine_xvfb_test.sh" "$top/bin/ScenePeek.exe" "$4" "$work/viewer/samples" ||
    { echo "ScenePeek.exe did not run from the unpacked ZIP"; exit 1; }
fi
echo "$name.zip: $(echo "$found" | wc -l) entries, tiledump.exe and ScenePeek.exe run from it"

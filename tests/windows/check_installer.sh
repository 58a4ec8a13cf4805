#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check_installer.sh BUILD_DIR VERSION: makes the Windows installer with
# cpack -G NSIS and checks it is a 64-bit program; installs it under wine
# silently ("/S /PATH=user /D=...") into a temporary folder; checks that the
# folder holds what cpack staged plus the uninstaller, that the Start menu
# has its four entries, that the registry holds the file types of .def,
# .has and .thmod (with ScenePeek's commands), the uninstall entry and bin
# on the user's PATH, and that tharn.exe runs from the installed folder;
# then uninstalls silently and checks that every file, entry and key is
# gone again. A .def opened by another program stays that program's.
set -euo pipefail
build_dir=$(cd "$1" && pwd)
version=$2
wine=${THARN_WINE:-wine}
objdump=${THARN_OBJDUMP:-x86_64-w64-mingw32-objdump}
prefix=${WINEPREFIX:-$HOME/.wine}
work=$(mktemp -d)
target="$work/installed/Tharnwick toolkit"
classes='HKLM\Software\Classes'
made_def_key=
# A failed check leaves no installation in the prefix behind it.
cleanup() {
  if [[ -f $target/Uninstall.exe ]]; then
    timeout 60 "$wine" "$target/Uninstall.exe" /S >/dev/null 2>&1
    for ((waited = 0; waited < 300; waited++)); do [[ -e $target ]] || break; sleep 0.2; done
  fi
  if [[ -n ${made_def_key:-} ]]; then "$wine" reg delete "$classes\\.def" /f >/dev/null 2>&1; fi
  rm -rf "$work"
}
trap cleanup EXIT

name=tharnwick-toolkit-$version-win64
(cd "$build_dir" && cpack -G NSIS -B "$work/out" > "$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
installer=$work/out/$name.exe
[[ -f $installer ]] || { echo "no $name.exe"; ls "$work/out"; exit 1; }
staged=$work/out/_CPack_Packages/win64/NSIS/$name
[[ -d $staged ]] || { echo "cpack left no staged tree at $staged"; exit 1; }
# A 32-bit installer would not start in a 64-bit wine prefix at all.
"$objdump" -f "$installer" | grep -q 'file format pei-x86-64' ||
  { echo "$name.exe is not a 64-bit program:"; "$objdump" -f "$installer"; exit 1; }

# reg_value KEY VALUE: the value's data as reg query prints it, or nothing.
reg_value() {
  local query
  if [[ $2 == "" ]]; then query=(/ve); else query=(/v "$2"); fi
  "$wine" reg query "$1" "${query[@]}" 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *[^ ].*  *REG_[A-Z_]*  *//p' | head -n 1
}
reg_exists() { "$wine" reg query "$1" >/dev/null 2>&1; }

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tharnwick toolkit'
# An install left behind by an earlier run would be uninstalled first,
# through an uninstaller that may be gone with its folder.
"$wine" reg delete "$uninstall_key" /f >/dev/null 2>&1 || true
# .def opened by another program already: the installer must leave it that
# program's default and only offer ScenePeek under "Open with".
if ! reg_exists "$classes\\.def"; then
  "$wine" reg add "$classes\\.def" /ve /d OtherProgram.Definition /f >/dev/null
  made_def_key=1
fi
# The extensions as they were: the uninstall must leave them so.
snapshot() {
  local ext
  for ext in .def .has .thmod; do
    echo "$ext:"
    if reg_exists "$classes\\$ext"; then "$wine" reg query "$classes\\$ext" /s | tr -d '\r'; fi
  done
}
before=$(snapshot)
path_before=$("$wine" reg query 'HKCU\Environment' /v PATH 2>/dev/null | tr -d '\r' || true)
own_default() { [[ -z $(reg_value "$classes\\$1" "") ]] && echo "$2" || reg_value "$classes\\$1" ""; }
def_default=$(own_default .def Tharnwick.Scene)
has_default=$(own_default .has Tharnwick.HashFile)
thmod_default=$(own_default .thmod Tharnwick.Mod)

mkdir -p "$work/installed"
windows_target=$("$wine" winepath -w "$work/installed" | tr -d '\r')\\Tharnwick\ toolkit
# /D= comes last and unquoted, as NSIS wants it: wine would quote an
# argument with a space, and NSIS then ignores it and installs into the
# default folder. cmd hands the line over as it is written.
windows_installer=$("$wine" winepath -w "$installer" | tr -d '\r')
timeout 300 "$wine" cmd /c "$windows_installer /S /PATH=user /D=$windows_target" ||
  { echo "the silent install ended with status $?"; exit 1; }
[[ -d $target ]] || { echo "the silent install made no $target"; exit 1; }

# The installed tree: what cpack staged, and the uninstaller.
listing() { (cd "$1" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort); }
expected=$( { listing "$staged"; echo Uninstall.exe; } | LC_ALL=C sort)
found=$(listing "$target")
if [[ $found != "$expected" ]]; then
  echo "installed, against staged:"; diff <(echo "$expected") <(echo "$found") || true; exit 1
fi
for file in bin/tharn.exe bin/ScenePeek.exe bin/platforms/qwindows.dll README-Windows.txt samples/tharn.has; do
  cmp "$staged/$file" "$target/$file"
done

failures=0
fail() { echo "$*"; failures=$((failures + 1)); }
# The Start menu folder for all users, named in the uninstall entry.
start_menu_name=$(reg_value "$uninstall_key" StartMenu)
[[ -n $start_menu_name ]] || fail "the uninstall entry names no Start menu folder"
start_menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$start_menu_name"
for link in ScenePeek "Tharnwick command prompt" "README for Windows" Uninstall; do
  [[ -f $start_menu/$link.lnk ]] || fail "no Start menu entry $link.lnk"
done
grep -qa 'ScenePeek.exe' "$start_menu/ScenePeek.lnk" 2>/dev/null || fail "ScenePeek.lnk does not start ScenePeek.exe"
grep -qa 'Tharnwick prompt.cmd' "$start_menu/Tharnwick command prompt.lnk" 2>/dev/null ||
  fail "the command prompt entry does not start Tharnwick prompt.cmd"

exe="\"$windows_target\\bin\\ScenePeek.exe\""
check_value() {
  local got
  got=$(reg_value "$1" "$2")
  [[ $got == "$3" ]] || fail "$1 ${2:-(default)}: '$got', expected '$3'"
}
# The default of an extension is ScenePeek's where no program had it; the
# class is offered under "Open with" in any case.
check_value "$classes\\.def" "" "$def_default"
check_value "$classes\\.has" "" "$has_default"
check_value "$classes\\.thmod" "" "$thmod_default"
for class in .def:Tharnwick.Scene .has:Tharnwick.HashFile .thmod:Tharnwick.Mod; do
  reg_exists "$classes\\${class%%:*}\\OpenWithProgids" && "$wine" reg query "$classes\\${class%%:*}\\OpenWithProgids" /v "${class#*:}" >/dev/null 2>&1 ||
    fail "${class%%:*} does not offer ${class#*:} under Open with"
done
check_value "$classes\\Tharnwick.Scene\\shell\\open\\command" "" "$exe \"%1\""
check_value "$classes\\Tharnwick.HashFile\\shell\\open\\command" "" "$exe \"%1\""
check_value "$classes\\Tharnwick.Mod\\shell\\open\\command" "" "$exe --mod \"%1\""
check_value "$classes\\Tharnwick.Mod\\DefaultIcon" "" "$windows_target\\bin\\ScenePeek.exe,0"
check_value "$uninstall_key" UninstallString "\"$windows_target\\Uninstall.exe\""
path=$(reg_value 'HKCU\Environment' PATH)
[[ ";$path;" == *";$windows_target\\bin;"* ]] || fail "the user's PATH lacks bin: '$path'"

# The installed tharn.exe runs, found through the PATH the installer set.
out=$(cd "$work" && timeout 120 "$wine" cmd /c "tharn --version" 2>&1 | tr -d '\r')
[[ $out == "tharn $version" ]] || fail "tharn --version through PATH said: $out"
[[ $failures -eq 0 ]] || exit 1

# The uninstaller copies itself to a temporary folder and removes the
# installation from there after this start has ended: wait for the folder,
# the Start menu entries and, last of all, the PATH entry to go.
timeout 120 "$wine" "$target/Uninstall.exe" /S || { echo "the silent uninstall ended with status $?"; exit 1; }
user_path() { "$wine" reg query 'HKCU\Environment' /v PATH 2>/dev/null | tr -d '\r' || true; }
for ((waited = 0; waited < 240; waited++)); do
  [[ ! -e $target && ! -e $start_menu && $(user_path) == "$path_before" ]] && break
  sleep 0.5
done
[[ ! -e $target ]] || { echo "the uninstall left:"; listing "$target"; exit 1; }
[[ ! -e $start_menu ]] || fail "the uninstall left the Start menu folder: $(ls "$start_menu")"
[[ $(snapshot) == "$before" ]] || { fail "the uninstall left the extensions changed:"; snapshot; }
for key in "$classes\\Tharnwick.Scene" "$classes\\Tharnwick.HashFile" "$classes\\Tharnwick.Mod" "$uninstall_key" \
           'HKLM\Software\Tharnwick toolkit developers\Tharnwick toolkit'; do
  ! reg_exists "$key" || fail "the uninstall left $key"
done
path_after=$(user_path)
[[ $path_after == "$path_before" ]] || fail "the uninstall left the user's PATH as '$path_after', not '$path_before'"
[[ $failures -eq 0 ]] || exit 1
echo "$name.exe: $(stat -c %s "$installer") bytes; installed silently, $(echo "$found" | wc -l) entries, uninstalled"

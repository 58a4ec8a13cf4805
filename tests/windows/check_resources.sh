#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check_resources.sh BIN_DIR VERSION: reads the resources of every Windows
# program with wrestool: each carries the toolkit's icon (16 to 256
# pixels), version information naming the product, its version and the
# licence, and a manifest that asks for the UTF-8 code page and long paths,
# ScenePeek's also for per-monitor DPI awareness (PerMonitorV2).
set -euo pipefail
bin=$(cd "$1" && pwd)
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

for program in tiledump layerdump spritedump hagunpack tharn ScenePeek; do
  exe=$bin/$program.exe
  [[ -f $exe ]] || { fail "no $program.exe"; continue; }
  # The group icon, written out as an .ico, holds every size.
  wrestool -x -t 14 -o "$work/$program.ico" "$exe" 2>/dev/null || true
  sizes=$(icotool -l "$work/$program.ico" 2>/dev/null | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | tr '\n' ' ')
  [[ $sizes == "16 24 32 48 64 256 " ]] || fail "$program.exe: icon sizes '$sizes'"

  # The version block is UTF-16: its strings, read as such.
  wrestool -x --raw -t 16 "$exe" > "$work/$program.version" 2>/dev/null || true
  strings -el "$work/$program.version" > "$work/$program.strings"
  for pair in "ProductName:Tharnwick toolkit" "ProductVersion:$version" "FileVersion:$version" \
              "OriginalFilename:$program.exe" "Comments:Licence: MIT"; do
    key=${pair%%:*}
    grep -qxF "$key" "$work/$program.strings" && grep -A1 -xF "$key" "$work/$program.strings" | tail -n 1 | grep -qxF "${pair#*:}" ||
      fail "$program.exe: version information lacks $key = ${pair#*:}"
  done
  grep -q "MIT licence" "$work/$program.strings" || fail "$program.exe: no licence in LegalCopyright"

  wrestool -x --raw -t 24 "$exe" > "$work/$program.manifest" 2>/dev/null || true
  manifest=$(tr -d '\n' < "$work/$program.manifest")
  for setting in '<activeCodePage [^>]*>UTF-8</activeCodePage>' '<longPathAware [^>]*>true</longPathAware>' \
                 '<requestedExecutionLevel level="asInvoker"'; do
    grep -qE "$setting" <<< "$manifest" || fail "$program.exe: the manifest lacks $setting"
  done
  if [[ $program == ScenePeek ]]; then
    grep -qE '<dpiAwareness [^>]*>PerMonitorV2' <<< "$manifest" || fail "ScenePeek.exe: not PerMonitorV2 aware"
  elif grep -q dpiAware <<< "$manifest"; then
    fail "$program.exe: a console program says it is DPI aware"
  fi
done
[[ $failures -eq 0 ]] || exit 1
echo "every program carries its icon, version information and manifest"

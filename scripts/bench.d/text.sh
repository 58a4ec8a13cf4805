#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tharn text export to PO and tharn text import of a CSV that translates
# every text, on a generated game of 200 scenes (about 10,000 texts).
# Target: each under 0.3 s.
set -euo pipefail
: "${THARN_BIN:?run through scripts/bench}" "${THARN_BENCH_WORK:?run through scripts/bench}"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../bench-lib.sh"
work="$THARN_BENCH_WORK/text"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
python3 "$here/../bench-textgame.py" game.has . 200 de.csv
export_command="exec '$THARN_BIN/tharn' text export game.has . -o game.po -q"
import_command="exec '$THARN_BIN/tharn' text import de.csv game.has . -o changed -q"
json=$(mktemp)
hyperfine --warmup 2 --runs "${THARN_BENCH_RUNS:-20}" --export-json "$json" --prepare "rm -rf changed" \
    -n export -n import "$export_command" "$import_command"
for verb in export import; do
    command_var="${verb}_command"
    rm -rf changed
    peak=$(peak_memory_kib "${!command_var}")
    median=$(python3 -c 'import json,sys; r={x["command"]:x["median"] for x in json.load(open(sys.argv[1]))["results"]}; print(f"{r[sys.argv[2]]*1000:.1f}")' "$json" "$verb")
    record_row "tharn text $verb: 200 scenes, 10,200 texts" "tharn text $verb" "0.3 s" \
        "$(python3 -c "print(f'{$median / 300:.2f}')")" "$median ms" "$(python3 -c "print(f'{$peak / 1024:.1f} MiB')")"
    echo "tharn text $verb: $median ms (target: under 300 ms)"
done
rm -f "$json"

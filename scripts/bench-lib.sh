# SPDX-License-Identifier: MIT
# Sourced by scripts/bench.d/*.sh: times a program against its peer and
# records one row of the summary table that scripts/bench prints at the end.

: "${THARN_BENCH_WORK:?run through scripts/bench}"
THARN_BENCH_RESULTS="$THARN_BENCH_WORK/results.tsv"

# Peak resident memory in KiB of the program that a shell command starts with
# "exec": GNU time is put between the shell and the program, so that only the
# program's own pages count.
peak_memory_kib() {
    local report command
    report=$(mktemp)
    command=${1/exec /exec \/usr\/bin\/time -v -o $report }
    bash -c "$command" >/dev/null 2>&1
    sed -n 's/.*Maximum resident set size (kbytes): //p' "$report"
    rm -f "$report"
}

# compare_with_peer LABEL PROGRAM-NAME PROGRAM-COMMAND PEER-NAME PEER-COMMAND [PREPARE]
# Runs both commands with hyperfine (3 warm-ups, THARN_BENCH_RUNS runs or
# 30, PREPARE before each run), measures the program's peak memory, and records medians and their
# ratio. PROGRAM-COMMAND starts the program with "exec" (for instance
# "cd out && exec hagunpack ..."), so that its peak memory can be read alone.
compare_with_peer() {
    local label=$1 program=$2 program_command=$3 peer=$4 peer_command=$5 prepare=${6:-true}
    local json
    json=$(mktemp)
    hyperfine --warmup 3 --runs "${THARN_BENCH_RUNS:-30}" --export-json "$json" --prepare "$prepare" \
        -n "$program" -n "$peer" "$program_command" "$peer_command"
    bash -c "$prepare"
    local peak
    peak=$(peak_memory_kib "$program_command")
    python3 - "$json" "$label" "$program" "$peer" "$peak" >>"$THARN_BENCH_RESULTS" <<'PYTHON'
import json, sys
path, label, program, peer, peak = sys.argv[1:]
medians = {r["command"]: r["median"] for r in json.load(open(path))["results"]}
def ratio(value):
    return f"{value:.2f}" if value >= 0.1 else f"{value:.4f}"
print("\t".join([label, program, peer, ratio(medians[program] / medians[peer]),
                 f"{medians[program] * 1000:.1f} ms", f"{int(peak) / 1024:.1f} MiB"]))
PYTHON
    rm -f "$json"
}

# record_row LABEL PROGRAM PEER RATIO PROGRAM-TIME PEAK-MEMORY: a row measured otherwise.
record_row() {
    printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$@" >>"$THARN_BENCH_RESULTS"
}

# SPDX-License-Identifier: MIT
"""Times two programs as whole processes, one run of each in turn, so that
the machine's load of the moment falls on both alike; prints one row of the
summary table with the ratio of their median wall times.

Usage: bench-alternate.py RUNS LABEL PROGRAM PEER PEAK-KIB -- PROGRAM-ARGV... -- PEER-ARGV...

Each program starts straight from here (no shell between), with standard
output and standard error on /dev/null, after 10 warm-up runs of each.
"""
import os
import statistics
import sys
import time


def spawn_and_wait(argv, devnull):
    started = time.perf_counter_ns()
    pid = os.posix_spawnp(argv[0], argv, os.environ,
                          file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1), (os.POSIX_SPAWN_DUP2, devnull, 2)])
    os.waitpid(pid, 0)
    return (time.perf_counter_ns() - started) / 1e9


def main():
    runs, label, program, peer, peak = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
    rest = sys.argv[6:]
    if rest.count("--") != 2 or rest[0] != "--":
        sys.exit("usage: bench-alternate.py RUNS LABEL PROGRAM PEER PEAK-KIB -- PROGRAM-ARGV... -- PEER-ARGV...")
    split = rest.index("--", 1)
    commands = [rest[1:split], rest[split + 1:]]
    devnull = os.open(os.devnull, os.O_WRONLY)
    for argv in commands:
        for _ in range(10):
            spawn_and_wait(argv, devnull)
    times = [[], []]
    for _ in range(runs):
        for side, argv in enumerate(commands):
            times[side].append(spawn_and_wait(argv, devnull))
    program_median, peer_median = (statistics.median(side) for side in times)
    pair_ratios = [a / b for a, b in zip(*times)]
    print(f"{program}: median {program_median * 1000:.2f} ms, {peer}: median {peer_median * 1000:.2f} ms, "
          f"median of the {runs} pairs' ratios {statistics.median(pair_ratios):.2f}", file=sys.stderr)
    print("\t".join([label, program, peer, f"{program_median / peer_median:.2f}",
                     f"{program_median * 1000:.1f} ms", f"{int(peak) / 1024:.1f} MiB"]))


main()

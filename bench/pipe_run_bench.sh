#!/usr/bin/env bash
# The whole redirected run for n = 14 (24 576 rows) against awk printing
# 24 577 cosines of the C library with "%.16g". The two are run alternately,
# many times, so that a change in the machine's load meets both alike; the
# medians and their ratio are reported.
# Usage: bench/pipe_run_bench.sh [path-to-prismola] [runs]
set -euo pipefail
prismola=${1:-build/src/prismola}
runs=${2:-40}
python3 - "$prismola" "$runs" <<'PY'
import statistics, subprocess, sys, time
prismola, runs = sys.argv[1], int(sys.argv[2])
awk = ["mawk", 'BEGIN { w = 3.14159265358979 / 3 / 16384; for (k = 0; k <= 24576; k++) printf "%.16g\\n", cos(k * w) }']
def timed(cmd, data):
    start = time.perf_counter()
    subprocess.run(cmd, input=data, stdout=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start
times = {"prismola": [], "awk": []}
for i in range(runs + 3):
    a = timed([prismola], b"14\r\x1b")
    b = timed(awk, b"")
    if i >= 3:  # the first runs warm the caches
        times["prismola"].append(a)
        times["awk"].append(b)
p, q = statistics.median(times["prismola"]), statistics.median(times["awk"])
print(f"n = 14 through pipes, median of {runs} alternating runs:")
print(f"prismola {p * 1e3:.1f} ms, awk {q * 1e3:.1f} ms, ratio prismola/awk = {p / q:.2f}")
PY

#!/usr/bin/env bash
# The Windows program under wine against the Linux program, through pipes:
# the start-up and end of a run (an empty line as input) and the whole
# redirected n = 14 run (24 576 rows), with the processor's arithmetic and
# with NO87. wine's own start-up is measured apart, as the run of a Windows
# program that does nothing (built here with mingw-w64), beside true for
# Linux; and the work of a table apart from any start-up, as a run of 21
# passes of n = 14 less the run of one, divided by 20.
# All run alternately, many times, with one wine server kept running (as it
# is while runs follow each other); medians and ratios are reported. Each
# wine run goes through scripts/wine-run, as the checks' runs do (wine now
# and then fails to start with a randomised address space), and every run's
# exit status is checked: a run that failed to start would count as a fast one.
# Usage: bench/wine_run_bench.sh LINUX-PRISMOLA PRISMOLA.EXE [runs]
#   WINEPREFIX: the wine prefix to run in (made by the first run if need be)
set -euo pipefail
wine_run=$(cd "$(dirname "$0")/.." && pwd)/scripts/wine-run
linux=$1
exe=$2
runs=${3:-40}
: "${WINEPREFIX:?the wine prefix to run in}"
export WINEPREFIX WINEDEBUG=-all
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'int main(void) { return 0; }\n' >"$work/empty.c"
x86_64-w64-mingw32-gcc -O2 -static -o "$work/empty.exe" "$work/empty.c"
python3 - "$linux" "$exe" "$work/empty.exe" "$runs" "$wine_run" <<'PY'
import os, statistics, subprocess, sys, time
linux, exe, empty, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
wine = ["sh", sys.argv[5]]
software = dict(os.environ, NO87="")
def timed(cmd, data=b"", env=None, status=0):
    start = time.perf_counter()
    done = subprocess.run(cmd, input=data, stdout=subprocess.DEVNULL, check=False, env=env)
    elapsed = time.perf_counter() - start
    if done.returncode != status:
        sys.exit(f"{' '.join(cmd)}: exit status {done.returncode}, expected {status}")
    return elapsed
# An empty line is redirected input that ends inside the line: the run ends
# with "Eingabe nach Dateiende", error 62, which is its exit status.
inputEnded = 62
passes = b"14\r " * 20 + b"14\r\x1b"
runs_of = {
    "Linux, true": lambda: timed(["true"]),
    "Linux, empty line": lambda: timed([linux], b"\n", status=inputEnded),
    "Linux, n = 14": lambda: timed([linux], b"14\r\x1b"),
    "Linux, n = 14 NO87": lambda: timed([linux], b"14\r\x1b", software),
    "Linux, 21 passes": lambda: timed([linux], passes),
    "wine, empty program": lambda: timed(wine + [empty]),
    "wine, empty line": lambda: timed(wine + [exe], b"\n", status=inputEnded),
    "wine, n = 14": lambda: timed(wine + [exe], b"14\r\x1b"),
    "wine, n = 14 NO87": lambda: timed(wine + [exe], b"14\r\x1b", software),
    "wine, 21 passes": lambda: timed(wine + [exe], passes),
}
times = {name: [] for name in runs_of}
for i in range(runs + 3):
    for name, run in runs_of.items():
        t = run()
        if i >= 3:  # the first runs start the wine server and warm the caches
            times[name].append(t)
m = {name: statistics.median(t) for name, t in times.items()}
print(f"through pipes, median of {runs} alternating runs:")
for name, t in m.items():
    print(f"  {name:22s} {t * 1e3:8.2f} ms")
def ratio(label, a, b):
    print(f"ratio {label} = {a / b:.2f}")
ratio("wine empty program / true (wine's own start-up)", m["wine, empty program"], m["Linux, true"])
ratio("wine / Linux, empty line (start-up and end)", m["wine, empty line"], m["Linux, empty line"])
# A tenth of a millisecond on Linux, within the noise: told as times, not as a ratio.
print(f"the program's start-up and end beyond the empty program's: Linux "
      f"{(m['Linux, empty line'] - m['Linux, true']) * 1e3:.2f} ms, wine "
      f"{(m['wine, empty line'] - m['wine, empty program']) * 1e3:.2f} ms")
for arithmetic in ("", " NO87"):
    n14 = "n = 14" + arithmetic
    ratio(f"wine / Linux, {n14}", m["wine, " + n14], m["Linux, " + n14])
def table(side):
    return (m[side + ", 21 passes"] - m[side + ", n = 14"]) / 20
print(f"one more pass of n = 14 within a run: Linux {table('Linux') * 1e3:.2f} ms, wine {table('wine') * 1e3:.2f} ms")
ratio("wine / Linux, one more pass of n = 14", table("wine"), table("Linux"))
PY

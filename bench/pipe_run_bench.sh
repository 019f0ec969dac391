#!/usr/bin/env bash
# The whole redirected run for n = 14 (24 576 rows) against awk, the peer
# that does the same job: awk printing each row's angle and C-library cosine
# with "%.16g", as the table shows them. A second, lighter awk prints only
# the cosine. The program also runs with NO87 (the software arithmetic). All
# are run alternately, many times, so that a change in the machine's load
# meets them alike; the medians, their ratios and the peak resident memory
# of the program's run are reported. The start-up and end of a run are
# measured apart: the program given only an empty line (it ends at the end
# of its input, after the prompt) against true, the process that does nothing.
# With a second build of the program (another commit, say), its runs
# alternate with the rest and their ratios to this build's are reported.
# Usage: bench/pipe_run_bench.sh [path-to-prismola] [runs] [path-to-other-build]
set -euo pipefail
prismola=${1:-build/src/prismola}
runs=${2:-40}
other=${3:-}
python3 - "$prismola" "$runs" "$other" <<'PY'
import os, statistics, subprocess, sys, time
prismola, runs, other = sys.argv[1], int(sys.argv[2]), sys.argv[3]
peers = {
    "awk, angle and cosine": ["mawk", 'BEGIN{p=atan2(0,-1); for(k=0;k<=24576;k++) printf " cos %.16g = %.16g\\n", k*60/16384, cos(k*60/16384*p/180)}'],
    "awk, cosine alone": ["mawk", 'BEGIN { w = 3.14159265358979 / 3 / 16384; for (k = 0; k <= 24576; k++) printf "%.16g\\n", cos(k * w) }'],
}
software_env = dict(os.environ, NO87="")
def timed(cmd, data=b"", env=None):
    start = time.perf_counter()
    subprocess.run(cmd, input=data, stdout=subprocess.DEVNULL, check=False, env=env)
    return time.perf_counter() - start
runs_of = {"prismola": lambda: timed([prismola], b"14\r\x1b"),
           "prismola NO87": lambda: timed([prismola], b"14\r\x1b", software_env),
           "prismola, empty line": lambda: timed([prismola], b"\n"),
           "true": lambda: timed(["true"])}
runs_of.update({name: (lambda cmd=cmd: timed(cmd)) for name, cmd in peers.items()})
if other:
    runs_of["other build"] = lambda: timed([other], b"14\r\x1b")
    runs_of["other build NO87"] = lambda: timed([other], b"14\r\x1b", software_env)
times = {name: [] for name in runs_of}
for i in range(runs + 3):
    for name, run in runs_of.items():
        t = run()
        if i >= 3:  # the first runs warm the caches
            times[name].append(t)
median = {name: statistics.median(t) for name, t in times.items()}
# Peak resident memory of one more run, as GNU time reports it: a child of
# this script would inherit the interpreter's own peak across its exec.
peak = None
if os.path.exists("/usr/bin/time"):
    r = subprocess.run(["/usr/bin/time", "-f", "%M", prismola], input=b"14\r\x1b",
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
    peak = int(r.stderr.split()[-1])
print(f"n = 14 through pipes, median of {runs} alternating runs:")
for name, t in median.items():
    print(f"  {name:24s} {t * 1e3:6.2f} ms")
p = median["prismola"]
for name in peers:
    print(f"ratio prismola / {name} = {p / median[name]:.2f}")
print(f"ratio prismola NO87 / prismola = {median['prismola NO87'] / p:.2f}")
if other:
    print(f"ratio prismola / other build = {p / median['other build']:.2f}")
    print(f"ratio prismola NO87 / other build NO87 = {median['prismola NO87'] / median['other build NO87']:.2f}")
print(f"ratio prismola, empty line / true = {median['prismola, empty line'] / median['true']:.2f}")
print("peak resident memory of prismola: " + (f"{peak / 1024:.2f} MiB" if peak else "not measured (no /usr/bin/time)"))
PY

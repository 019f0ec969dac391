#!/usr/bin/env python3
"""Every n from -32768 to 32767 through a pipe, with the processor's
arithmetic and with the software one (NO87): each run must end in a table or
in the fault its range of n calls for, with that fault's exit status, and
none may crash.

  python3 tests/e2e/sweep.py build/src/prismola            # all 65 536, both arithmetics
  python3 tests/e2e/sweep.py --sample build/src/prismola   # the edges of every range and a few hundred more
"""
import argparse
import os
import random
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

# Every run may take what is left of the test's time (ctest's TIMEOUT,
# handed in as PRISMOLA_TEST_TIMEOUT), but a margin to report it.
DEADLINE = time.monotonic() + int(os.environ.get("PRISMOLA_TEST_TIMEOUT", "3600")) - 20

OVERFLOW = "\x9aberlauf".encode("latin-1")
DIVISION = b"Division durch Null"

# (first n, last n, exit status, report text or None, lines starting " cos ")
RANGES = [
    (16384, 32767, 11, DIVISION, 2),
    (1081, 16383, 11, DIVISION, 2),
    (15, 1080, 6, OVERFLOW, 2),
    (0, 0, 0, None, 3),
    (-1, -1, 0, None, 2),
    (-1018, -2, 0, None, 2),
    (-16445, -1019, 6, OVERFLOW, 0),
    (-32768, -16446, 11, DIVISION, 0),
]


def expected(n):
    if 1 <= n <= 14:
        return 0, None, 3 * 2 ** (n - 1) + 1
    for first, last, status, report, rows in RANGES:
        if first <= n <= last:
            return status, report, rows
    raise ValueError(n)


def check(program, n, software):
    env = dict(os.environ)
    env.pop("NO87", None)
    if software:
        env["NO87"] = ""
    run = subprocess.run([program], input=f"{n}\r\x1b".encode(), stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, env=env,
                         timeout=max(1.0, DEADLINE - time.monotonic()))
    status, report, rows = expected(n)
    problems = []
    if run.returncode != status:
        problems.append(f"status {run.returncode}, expected {status}")
    if run.stderr:
        problems.append(f"standard error: {run.stderr[:80]!r}")
    cos_lines = sum(1 for line in run.stdout.split(b"\r\n") if line.startswith(b" cos "))
    if cos_lines != rows:
        problems.append(f"{cos_lines} table lines, expected {rows}")
    if report is not None:
        line = b"\r\n" + report + b" in Modul PRISMOLA an Adresse 0E4B:"
        if line not in run.stdout or not run.stdout.endswith(b"\r\n"):
            problems.append("no report of the expected error")
    elif not run.stdout.endswith(b" Weiter mit beliebiger Taste, Abbruch mit Esc\r\n"):
        problems.append("the table does not end with the last line")
    return [f"n = {n}{' (NO87)' if software else ''}: {p}" for p in problems]


def sample():
    ns = set(range(-3, 30))
    for first, last, *_ in RANGES:
        ns.update({first, first + 1, last - 1, last})
    ns.update({-32768, 32767, 1027, 1028, 1079, 1080, 16382, 16383, -16379, -16378})
    rng = random.Random(1)
    ns.update(rng.randint(-32768, 32767) for _ in range(200))
    return sorted(n for n in ns if -32768 <= n <= 32767)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sample", action="store_true")
    parser.add_argument("program")
    args = parser.parse_args()
    ns = sample() if args.sample else range(-32768, 32768)
    jobs = [(n, software) for n in ns for software in (False, True)]
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        results = list(pool.map(lambda job: check(args.program, *job), jobs))
    problems = [p for result in results for p in result]
    for p in problems[:40]:
        print("FAIL:", p)
    print(f"sweep: {len(jobs) - sum(1 for r in results if r)} of {len(jobs)} runs "
          f"({len(ns)} values of n, both arithmetics) ended as expected")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

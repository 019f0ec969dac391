#!/usr/bin/env bash
# The whole redirected run for n = 14 (24 576 rows) against awk printing
# 24 577 cosines of the C library with "%.16g", side by side in one run.
# Usage: bench/pipe_run_bench.sh [path-to-prismola]
set -euo pipefail
prismola=${1:-build/src/prismola}
command -v hyperfine >/dev/null || { echo "hyperfine is needed (scripts/deps installs it)" >&2; exit 1; }
input=$(mktemp)
trap 'rm -f "$input"' EXIT
printf '14\r\033' > "$input"
# Both commands go through the same shell and the same redirections.
hyperfine --warmup 3 --runs 30 --export-json /tmp/prismola-pipe-bench.json \
  -n prismola "$prismola < $input > /dev/null" \
  -n awk "mawk 'BEGIN { w = 3.14159265358979 / 3 / 16384; for (k = 0; k <= 24576; k++) printf \"%.16g\\n\", cos(k * w) }' > /dev/null"
python3 - <<'PY'
import json
r = {x["command"]: x["median"] for x in json.load(open("/tmp/prismola-pipe-bench.json"))["results"]}
print(f"median prismola {r['prismola']*1e3:.1f} ms, awk {r['awk']*1e3:.1f} ms, ratio prismola/awk = {r['prismola']/r['awk']:.2f}")
PY

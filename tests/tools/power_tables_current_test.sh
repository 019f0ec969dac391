#!/usr/bin/env bash
# The constants of the power primitives' first step are generated: the
# committed table must be exactly what tools/gen_power_tables.py writes now,
# so that a change to the generator or its shapes cannot go unnoticed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
table=$root/src/support/arithmetic/power/fast_power_tables.cpp
fresh=$(mktemp)
trap 'rm -f "$fresh"' EXIT
python3 "$root/tools/gen_power_tables.py" >"$fresh" 2>/dev/null
if ! diff -u "$table" "$fresh"; then
    echo "FAIL: $table is not what tools/gen_power_tables.py writes; regenerate it:" >&2
    echo "  python3 tools/gen_power_tables.py > src/support/arithmetic/power/fast_power_tables.cpp" >&2
    exit 1
fi
echo "ok: the power tables are current"

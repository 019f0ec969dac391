#!/usr/bin/env bash
# The wasm build for node against the native program, through real pipes:
# the table checksums of n = 0 ... 14, the sampled sweep with both
# arithmetics, and byte for byte the same output and exit status for the
# cases of the build comparison (tables, faults, bad lines, NO87).
#   tests/web/node_pipe_test.sh NATIVE_BINARY NODE_JS
set -uo pipefail
native=$1
node_js=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
e2e=$here/../e2e
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The e2e scripts take a program to run: the node build behind a wrapper.
wrapper=$work/prismola-node
printf '#!/bin/sh\nexec node %q "$@"\n' "$node_js" >"$wrapper"
chmod +x "$wrapper"

passed=0
failed=0
result() {  # name, status
  if [ "$2" -eq 0 ]; then echo "PASS: $1"; passed=$((passed + 1)); else echo "FAIL: $1"; failed=$((failed + 1)); fi
}

bash "$e2e/pipe_table_checksums_test.sh" "$wrapper"
result "node: the table checksums n = 0 ... 14" $?
python3 "$e2e/sweep.py" --sample "$wrapper"
result "node: the sampled sweep" $?

# Tables, faults, bad lines, NO87, a full disk and a reader that goes away:
# each run's output and status as the native program's.
bash "$e2e/compare_builds.sh" "$native" "$wrapper" "the node build"
result "node: every case of the build comparison byte for byte as the native program's" $?

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

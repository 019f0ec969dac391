#!/usr/bin/env bash
# The wasm build for node against the native program, through real pipes:
# the table checksums of n = 0 ... 14, the sampled sweep with both
# arithmetics, and byte for byte the same output and exit status for tables,
# faults and bad lines.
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

# Inputs as they arrive on standard input; each run's output and status
# must equal the native program's.
inputs=(
  '0\r\033' '1\r\033' '2\r\033' '3\r\033' '14\r\033' '-1\r\033' '-1018\r\033'
  '15\r' '1080\r' '1081\r' '16384\r' '-1019\r' '-16446\r' '32767\r' '-32768\r'
  '32768\r5\r\033' '99999\r2\r\033' 'abc\r2\r\033' '5.5%%\r2\r\033' '5,6\r2\r\033'
  '\r\033' '&H10\r\033' '1e1\r\033' '  7  \r\033' '2\r \r3\r\033' '12\033'
  '2\r' ''
)
differ=0
for input in "${inputs[@]}"; do
  printf -- "$input" | "$native" >"$work/native.out" 2>"$work/native.err"
  native_status=$?
  printf -- "$input" | node "$node_js" >"$work/node.out" 2>"$work/node.err"
  node_status=$?
  if ! cmp -s "$work/native.out" "$work/node.out" || [ "$native_status" != "$node_status" ] ||
     ! cmp -s "$work/native.err" "$work/node.err"; then
    echo "  input '$input': native status $native_status, node status $node_status"
    diff <(od -c "$work/native.out") <(od -c "$work/node.out") | head -5
    differ=$((differ + 1))
  fi
done
result "node: ${#inputs[@]} dialogues byte for byte as the native program's" "$differ"

# NO87 reaches the node build as it reaches the native one.
cmp -s <(printf '3\r\033' | NO87=1 "$native") <(printf '3\r\033' | NO87=1 node "$node_js")
result "node: the NO87 text" $?

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

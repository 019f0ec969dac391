#!/usr/bin/env bash
# With NO87 set the program computes with its own software arithmetic; apart
# from the NO87 text its output and exit status must not change: every table
# n = 0 ... 14, the error ends, and input that stops inside the line.
set -uo pipefail
program=$1
unset NO87 NO87X no87
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

run() {  # input-bytes output-file [environment assignments...]
  local input=$1 output=$2; shift 2
  printf '%b' "$input" | env "$@" "$program" >"$output" 2>/dev/null
  echo $? >"$output.status"
}

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

inputs=()
for n in $(seq 0 14); do inputs+=("$n\r\033"); done
inputs+=('15\r\033' '1081\r\033' '-1019\r\033' '-20000\r\033' '7' '')

for i in "${!inputs[@]}"; do
  input=${inputs[$i]}
  run "$input" "$work/plain" NO87X=x
  # value of NO87 | the text it writes first
  while IFS='|' read -r value text; do
    run "$input" "$work/software" "NO87=$value"
    if [ -n "$text" ]; then printf '%s\r\n' "$text" >"$work/expected"; else : >"$work/expected"; fi
    cat "$work/plain" >>"$work/expected"
    cmp -s "$work/expected" "$work/software" || fail "input '$input' with NO87='$value': output differs"
    cmp -s "$work/plain.status" "$work/software.status" || fail "input '$input' with NO87='$value': exit status differs"
  done <<'CASES'
|
   |
text|text
   two words |two words 
CASES
done

# The table itself must be there, not an early error: n = 14 has cos 0 and 24576 multiples of the step.
run '14\r\033' "$work/table" NO87=
rows=$(grep -c '^ cos ' "$work/table")
[ "$rows" -ge 24577 ] || fail "n = 14 with NO87 printed $rows rows"

# Only the exact name NO87 counts: a longer name or lower case writes nothing.
run '2\r\033' "$work/plain"
for assignment in NO87X=text no87=text; do
  run '2\r\033' "$work/other" "$assignment"
  cmp -s "$work/plain" "$work/other" || fail "$assignment changed the output"
done

[ "$failures" -eq 0 ] && echo "no87: all cases agree"
exit $((failures != 0))

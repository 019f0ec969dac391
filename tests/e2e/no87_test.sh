#!/usr/bin/env bash
# NO87 as the process has it in its environment: set, the program computes
# with its own software arithmetic and writes the value first; apart from
# that text its output and exit status must not change: a whole table, an
# error end and input that stops inside the line. (The software arithmetic
# itself is checked by the build that always uses it, every table included.)
set -uo pipefail
source "$(dirname "$0")/deadline.sh"
program=$1
unset NO87 NO87X no87
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

run() {  # input-bytes output-file [environment assignments...]
  local input=$1 output=$2; shift 2
  printf '%b' "$input" | bounded env "$@" "$program" >"$output" 2>/dev/null
  echo $? >"$output.status"
}

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

inputs=('14\r\033' '15\r\033' '7')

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

# Only the exact name NO87 counts: a longer name or lower case writes nothing.
run '2\r\033' "$work/plain"
for assignment in NO87X=text no87=text; do
  run '2\r\033' "$work/other" "$assignment"
  cmp -s "$work/plain" "$work/other" || fail "$assignment changed the output"
done

[ "$failures" -eq 0 ] && echo "no87: all cases agree"
exit $((failures != 0))

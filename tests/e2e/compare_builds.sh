#!/usr/bin/env bash
# Two builds of the program through real pipes, case by case: standard
# output and standard error byte for byte, and the exit status. Tables with
# and without NO87, the faults and the edges of their ranges, bad lines and
# the accepted forms of a number, a full disk, a reader that goes away, and
# a few hundred n spread over the whole range.
#   tests/e2e/compare_builds.sh REFERENCE OTHER [NAME-OF-OTHER]
# Both are programs to run (a wrapper script for one under an emulator or
# node). Ends with a line that gives the count; status 0 when all are the same.
set -euo pipefail
# Every run is bounded by the time the whole comparison may take.
: "${PRISMOLA_TEST_TIMEOUT:=1800}"
source "$(dirname "$0")/deadline.sh"
reference=$1
other=$2
label=${3:-the other build}
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each case: a name, then the keys as printf %b text, then (optional) how
# standard output is taken: "file" (default), "full" (/dev/full), or
# "closed" (a reader that stops after 100 bytes), then (optional) an
# environment assignment.
cases=$work/cases
{
  for n in $(seq 0 14); do
    printf 'table-%s\t%s\\r\\033\n' "$n" "$n"
    printf 'table-%s-NO87\t%s\\r\\033\tfile\tNO87=1\n' "$n" "$n"
  done
  # The faults and the edges of their ranges.
  for n in 15 16 25 100 1080 1081 16384 20000 32767 -1018 -1019 -1020 -16445 -16446 -20000 -32768; do
    printf 'fault-%s\t%s\\r\\033\n' "$n" "$n"
  done
  printf 'eof-in-line\t12\n'
  printf 'empty-input\t\n'
  printf 'full-disk\t14\\r\\033\tfull\n'
  printf 'closed-reader\t14\\r\\033\tclosed\n'
  # Dialogues: a negative n, a blank line and a second question, Esc inside
  # the line, the end of input at the key wait.
  i=0
  for keys in '-1\r\033' '2\r \r3\r\033' '12\033' '2\r' '\r\033'; do
    i=$((i + 1))
    printf 'dialogue-%s\t%s\n' "$i" "$keys"
  done
  # Lines that are no number, each followed by a good one; and the accepted
  # forms of a number.
  i=0
  for line in abc 5,6 1.2.3 40000 32768 99999 1E10 '&H10000' 5.5% % 5.0\& '&H' '1E' '-' '.' '' \
              +5 007 '1 2' 2.5 3.5 -2.5 2E1 1e1 25D-1 1E-400 '&H10' '&HFF' '&hff' '&O17' '&17' \
              '&HFFFF' '&H8000' '&H-1F' 5% 5\& 5.5! 5.5# '9\0339' '9\n2' '   7   '; do
    i=$((i + 1))
    printf 'line-%s\t%s\\r2\\r\\033\n' "$i" "$line"
  done
  # n over the whole range: every 257th from -32768 to 32767, and 128 more
  # from a fixed pseudo-random sequence (a linear congruential generator).
  for n in $(seq -32768 257 32767); do printf 'n%s\t%s\\r\\033\n' "$n" "$n"; done
  x=12345
  for i in $(seq 128); do
    x=$(( (x * 1103515245 + 12345) % 2147483648 ))
    n=$(( (x >> 8) % 65536 - 32768 ))
    printf 'random%s-n%s\t%s\\r\\033\n' "$i" "$n" "$n"
  done
} >"$cases"

run_case() {  # line-number
  local name input mode env_assignment side program out part
  IFS=$'\t' read -r name input mode env_assignment < <(sed -n "$1p" "$cases")
  for side in reference other; do
    if [ $side = reference ]; then program=$reference; else program=$other; fi
    out=$work/$name.$side
    set +e
    # shellcheck disable=SC2086  # the assignment is one word or none
    case ${mode:-file} in
      file) printf '%b' "$input" | bounded env $env_assignment "$program" >"$out" 2>"$out.err" ;;
      full) : >"$out"; printf '%b' "$input" | bounded env $env_assignment "$program" >/dev/full 2>"$out.err" ;;
      closed) printf '%b' "$input" | bounded env $env_assignment "$program" 2>"$out.err" | head -c 100 >"$out" ;;
    esac
    echo "${PIPESTATUS[1]}" >"$out.status"
    set -e
  done
  for part in "" .err .status; do
    if ! cmp -s "$work/$name.reference$part" "$work/$name.other$part"; then
      echo "DIFFERENT: $name, ${part:-standard output}: $(cmp "$work/$name.reference$part" "$work/$name.other$part" 2>&1 | head -1)"
      return 1
    fi
  done
  echo "same: $name status $(cat "$work/$name.reference.status")"
}

count=$(wc -l <"$cases")
for i in $(seq "$count"); do
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
  run_case "$i" >"$work/result.$i" &
done
wait
cat "$work"/result.* >"$work/results"
same=$(grep -c '^same:' "$work/results" || true)
if grep '^DIFFERENT' "$work/results"; then
  echo "comparison: $same of $count cases identical in $label; the others differ" >&2
  exit 1
fi
[ "$same" -eq "$count" ] || { echo "comparison: only $same of $count cases ran" >&2; exit 1; }
echo "comparison: all $count cases identical in $label (standard output, standard error, exit status)"

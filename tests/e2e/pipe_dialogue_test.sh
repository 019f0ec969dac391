#!/usr/bin/env bash
# The dialogue through pipes: standard input and output both redirected.
set -uo pipefail
source "$(dirname "$0")/deadline.sh"
prismola=$1
failures=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# run NAME INPUT: output in $tmp/NAME, status in $tmp/NAME.status
run() {
  printf '%b' "$2" | bounded "$prismola" > "$tmp/$1" 2>"$tmp/$1.err" </dev/stdin
  echo $? > "$tmp/$1.status"
}
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_status() { [ "$(cat "$tmp/$1.status")" = "$2" ] || fail "$1: status $(cat "$tmp/$1.status"), expected $2"; }
expect_same() { cmp -s "$tmp/$1" "$tmp/$2" || { fail "$1 differs from what was expected:"; diff <(cat -A "$tmp/$2") <(cat -A "$tmp/$1") | head -20; }; }
expect_no_stderr() { [ ! -s "$tmp/$1.err" ] || fail "$1 wrote to standard error: $(head -3 "$tmp/$1.err")"; }

heading=' ------======== Anzeige einer Cosinus-Tabelle ========------\r\n Der minimale Winkel (Schrittweite) betr\x84gt 60\xf8/2^n\r\n'
prompt=' Gib die Winkelaufl\x94sung n ein? '
last='\r\n Weiter mit beliebiger Taste, Abbruch mit Esc\r\n'
report() { printf '\r\n%s in Modul PRISMOLA an Adresse ' "$1"; }

# n = 2: the whole output, byte for byte. Every number is followed by a
# blank; the move to column 20 belongs to the screen, not to the file.
printf "$heading$prompt"'2\r\n\r\n cos 0\xf8            = 1.0000000000000000\r\n cos 15 \xf8          =  .9659258262890683 \r\n cos 30 \xf8=  .8660254037844387 \r\n cos 45 \xf8=  .7071067811865477 \r\n cos 60 \xf8=  .5000000000000003 \r\n cos 75 \xf8=  .2588190451025212 \r\n cos 90 \xf8=  5.920150437585536D-16 \r\n'"$last" > "$tmp/two.expected"
run two '2\r\033'
expect_same two two.expected
expect_status two 0
expect_no_stderr two

# Line feeds do nothing in the line; Esc erases what was typed before it.
run lf '9\0339\033\n2\n\r\033'
expect_same lf two.expected

# Two passes, then the end of the input during the poll: a normal end.
printf "$heading$prompt"'0\r\n\r\n cos 0\xf8            = 1.0000000000000000\r\n cos 60 \xf8          =  .5 \r\n cos 120 \xf8= -.5 \r\n'"$last$heading$prompt"'-1\r\n\r\n cos 0\xf8            = 1.0000000000000000\r\n cos 120 \xf8         =  .5 \r\n'"$last" > "$tmp/passes.expected"
run passes '0\rx-1\r'
expect_same passes passes.expected
expect_status passes 0

# Faults of the computation end the run with the report and its number.
check_fault() {  # name input status text lines-before-report
  run "$1" "$2"
  expect_status "$1" "$3"
  expect_no_stderr "$1"
  local body; body=$(tr -d '\r' < "$tmp/$1" | iconv -f CP437 -t UTF-8)
  grep -qE "^$4 in Modul PRISMOLA an Adresse [0-9A-F]{4}:[0-9A-F]{4}\$" <<< "$body" || fail "$1: no report line for '$4': $body"
  local before; before=$(grep -nE " in Modul PRISMOLA" <<< "$body" | cut -d: -f1)
  [ "$before" = "$5" ] || fail "$1: report on line $before, expected $5"
  [ "$(tail -c 2 "$tmp/$1" | od -An -tx1 | tr -d ' ')" = "0d0a" ] || fail "$1: report does not end with CR LF"
}
check_fault n15 '15\r\033' 6 'Überlauf' 8
check_fault n1081 '1081\r\033' 11 'Division durch Null' 8
check_fault n-1019 '-1019\r\033' 6 'Überlauf' 5
check_fault n-20000 '-20000\r\033' 11 'Division durch Null' 5
check_fault eof '12' 62 'Eingabe nach Dateiende' 4

# The row of the step angle for n = 15 and 25, and for w = 0.
run n25 '25\r'
grep -qa $' cos 1.788139343261719D-06 \xf8                   =  .9999999999999996 \r' "$tmp/n25" || fail "n25: second line"
run n20000 '20000\r'
grep -qa $' cos 0 \xf8           =  1 \r' "$tmp/n20000" || fail "n20000: second line"

# A line that is no number is reported and the question asked again.
printf "$heading$prompt"'abc\r\n\r\nKorrigieren Sie die Eingabe\r\n'"$prompt"'40000\r\n\r\n\x9aberlauf\r\nKorrigieren Sie die Eingabe\r\n'"$prompt"'-1\r\n\r\n cos 0\xf8            = 1.0000000000000000\r\n cos 120 \xf8         =  .5 \r\n'"$last" > "$tmp/retry.expected"
run retry 'abc\r40000\r-1\r\033'
expect_same retry retry.expected

# A reader that goes away early ends the run at once and quietly, as
# filters in a pipeline end (status 128 + SIGPIPE).
printf '14\r\033' | bounded "$prismola" 2>"$tmp/closed.err" | head -c 100 > /dev/null
status=${PIPESTATUS[1]}
[ "$status" = 141 ] || fail "closed reader: status $status"
expect_no_stderr closed

# A full disk: the report of error 61 on standard error, since standard
# output is what failed, and the error's number as the status.
printf '14\r\033' | bounded "$prismola" > /dev/full 2>"$tmp/full.err"
status=$?
[ "$status" = 61 ] || fail "/dev/full: status $status"
tr -d '\r' < "$tmp/full.err" | grep -qxE 'Diskette/Festplatte voll in Modul PRISMOLA an Adresse 0E4B:[0-9A-F]{4}' \
  || fail "/dev/full: no report of 61 on standard error: $(cat -A "$tmp/full.err")"

if [ "$failures" -eq 0 ]; then echo "pipe dialogue: all checks passed"; else echo "$failures failed"; fi
[ "$failures" -eq 0 ]

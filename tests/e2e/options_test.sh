#!/usr/bin/env bash
# The command line: --help and --version answer on standard output with
# status 0; any other argument is refused in one line on standard error with
# status 2. None of them touches the terminal: run on a terminal of its own
# (script(1) gives it a pseudo-terminal and copies every byte written to it),
# the program writes its text and nothing else, no escape sequence, and the
# terminal's settings are the same after it.
set -uo pipefail
# script(1) runs its command with $SHELL; fix it to sh so the commands below
# mean the same under every login shell.
export SHELL=/bin/sh
source "$(dirname "$0")/deadline.sh"
prismola=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

version=$(bounded "$prismola" --version | head -1)
[[ "$version" =~ ^prismola\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version: first line '$version'"

# name | arguments | status | stream with the text (out or err) | its first line
while IFS='|' read -r name arguments status stream first; do
  # Through pipes: the text on its stream, nothing on the other.
  # shellcheck disable=SC2086  # the arguments are words
  bounded "$prismola" $arguments >"$work/$name.out" 2>"$work/$name.err" </dev/null
  got=$?
  [ "$got" = "$status" ] || fail "$name: status $got, expected $status"
  other=out; [ "$stream" = out ] && other=err
  [ "$(head -1 "$work/$name.$stream")" = "$first" ] || fail "$name: first line on std$stream: $(head -1 "$work/$name.$stream")"
  [ ! -s "$work/$name.$other" ] || fail "$name: wrote to std$other: $(head -2 "$work/$name.$other")"
  [ "$stream" = out ] || [ "$(wc -l <"$work/$name.err")" = 1 ] || fail "$name: more than one line on stderr"

  # On a terminal: exactly the same text (with the terminal's CR LF), the
  # settings unchanged around it.
  bounded script -qec "stty -g; $prismola $arguments; echo status=\$?; stty -g" /dev/null </dev/null >"$work/$name.tty"
  { head -1 "$work/$name.tty"; cat "$work/$name.$stream" | sed 's/$/\r/'; echo $'status='"$status"$'\r'; head -1 "$work/$name.tty"; } >"$work/$name.expected"
  cmp -s "$work/$name.tty" "$work/$name.expected" || {
    fail "$name: on a terminal it wrote other bytes than its text:"
    diff <(cat -A "$work/$name.expected") <(cat -A "$work/$name.tty") | head -10
  }
  ! grep -q $'\033' "$work/$name.tty" || fail "$name: an escape byte reached the terminal"
done <<EOF_CASES
help|--help|0|out|Usage: prismola
version|--version|0|out|$version
unknown|-x|2|err|prismola: unknown option '-x'; try 'prismola --help'
number|14|2|err|prismola: unknown option '14'; try 'prismola --help'
EOF_CASES

# A control sequence as the argument reaches the terminal as text only.
bounded script -qec "$prismola \"\$(printf '\\033[?1049h')\"; echo status=\$?" /dev/null </dev/null >"$work/escape.tty"
! grep -q $'\033' "$work/escape.tty" || fail "an escape sequence in the argument reached the terminal"
grep -qF "prismola: unknown option '\\x1B[?1049h'" "$work/escape.tty" || fail "escape argument: $(cat -A "$work/escape.tty")"

if [ "$failures" -eq 0 ]; then echo "options: --help, --version, -x, 14 and an escape argument, terminal untouched"; fi
[ "$failures" -eq 0 ]

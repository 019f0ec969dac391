# An exception the program does not know, thrown inside the dialogue (from a
# preloaded read of standard input), ends the run as an internal failure:
# the report of 0x9801, status 1, the terminal given back as it was found.
# A program with the C++ runtime linked in cannot take an exception thrown
# by the shared runtime of a preloaded library, so there the test is skipped.
if ! ldd "$1" | grep -q 'libstdc++'; then
    echo "SKIP: the C++ runtime is linked into the program"
    exit 77
fi
source "$(dirname "$0")/tmux_helpers.sh"
preload="env LD_PRELOAD=$PRISMOLA_THROWING_READ ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
report="Fehler während der Laufzeitinitialisierung"

# Through pipes: the report on standard output.
status=0
printf '5\r' | bounded $preload "$prismola" > "$work/piped" || status=$?
[ "$status" = 1 ] || fail "status $status through pipes, expected 1"
printf ' Gib die Winkelaufl\x94sung n ein? \r\n%s\r\n' "$(printf '%s' "$report" | iconv -f UTF-8 -t CP437)" > "$work/tail"
tail -c "$(wc -c < "$work/tail")" "$work/piped" | cmp -s - "$work/tail" \
    || fail "through pipes the output ends in: $(tail -c 120 "$work/piped" | cat -A)"

# On the terminal: the program's screen is given back, and the report stays
# in the shell.
start_pane 80 50
run_in_pane --prefix "printf 5 | $preload"
wait_for_exit
pane_text | grep -qx "EXIT=1" || fail "exit status is not 1"
expect_terminal_restored
pane_text | grep -qx "$report" || fail "the report is not in the shell"

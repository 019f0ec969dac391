# A pane of 80 x 24 that tmux does not let the program resize: 50 rows cannot
# be shown, so the run ends with error 5. Nothing of the program's screen
# has been drawn, so the report and the key prompt stand on the shell's
# screen, once; after the key the terminal is left as it was, and a line on
# standard error says what size the terminal had and what is needed.
source "$(dirname "$0")/tmux_helpers.sh"

start_pane 80 24
run_in_pane
wait_for_text "Beliebige Taste zum Fortsetzen drücken"
[ "$(pane_flag alternate_on)" = 0 ] || fail "the alternate screen was taken for a report only"
answer_prompt
[ "$(pane_text | grep -c 'Unzulässiger Funktionsaufruf in Modul PRISMOLA an Adresse 0E4B:0033')" = 1 ] \
    || fail "the report of error 5 is not on the screen once"
pane_text | grep -qx "EXIT=5" || fail "exit status is not 5"
pane_text | grep -qxF "Das Terminal zeigt 24 Zeilen zu 80 Spalten; nötig sind 50 Zeilen zu 80 Spalten." \
    || fail "no line on standard error about the size"
expect_terminal_restored

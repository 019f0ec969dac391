# A fault during the table (n = 15 overflows) on the terminal: the terminal
# is given back first, then the report stands on the normal screen, in its
# glyphs, and the run's status is the error's number.
source "$(dirname "$0")/tmux_helpers.sh"

start_pane 80 50
run_in_pane
wait_for_text "Gib die Winkelauflösung n ein?"
t send-keys 15 Enter
wait_for_exit
pane_text | grep -qF "Überlauf in Modul PRISMOLA an Adresse 0E4B:0161" || fail "no report of error 6"
pane_text | grep -qx "EXIT=6" || fail "exit status is not 6"
expect_terminal_restored

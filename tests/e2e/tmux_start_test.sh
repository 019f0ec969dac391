# The start of a run in a real terminal: the NO87 text is written before the
# program takes the terminal over, so it stands on the shell's screen (and
# stays there), not on the program's; and a run without a controlling
# terminal still finds its keyboard on the terminal of its standard streams.
source "$(dirname "$0")/tmux_helpers.sh"

start_pane 80 50
run_in_pane --prefix "NO87='  SOFTWARE MATH'"
wait_for_text "Gib die Winkelauflösung n ein?"
[ "$(pane_text | head -1)" = " ------======== Anzeige einer Cosinus-Tabelle ========------" ] \
    || fail "row 1 of the program's screen: $(pane_text | head -1)"
t send-keys -l -- 0
t send-keys Enter
wait_for_text "Weiter mit beliebiger Taste"
t send-keys Escape
wait_for_exit
pane_text | grep -qx "EXIT=0" || fail "exit status is not 0"
pane_text | grep -qx "SOFTWARE MATH" || fail "the NO87 text is not on the shell's screen"
expect_terminal_restored

# Without a controlling terminal (setsid) the dialogue runs on the pane's
# terminal all the same.
clear_pane
run_in_pane --prefix "setsid -w"
wait_for_text "Gib die Winkelauflösung n ein?"
t send-keys -l -- 2
t send-keys Enter
wait_for_text " cos 90 °          =  5.920150437585536D-16"
t send-keys Escape
wait_for_exit
pane_text | grep -qx "EXIT=0" || fail "exit status without a controlling terminal is not 0"
expect_terminal_restored

# A pane of 80 x 24 that tmux does not let the program resize: 50 rows cannot
# be shown, so the run ends with error 5, its report stays visible, and the
# terminal is left as it was.
source "$(dirname "$0")/tmux_helpers.sh"

start_pane 80 24
run_in_pane
wait_for_exit
pane_text | grep -qF "Unzulässiger Funktionsaufruf" || fail "no report of error 5"
pane_text | grep -qx "EXIT=5" || fail "exit status is not 5"
expect_terminal_restored

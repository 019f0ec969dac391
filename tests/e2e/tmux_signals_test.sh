# A stop gives the terminal back and the continued run takes it again and
# redraws. (The signals that end a run are in tmux_ends_test.sh.)
source "$(dirname "$0")/tmux_helpers.sh"

start_pane 80 50
run_in_pane
wait_for_text "Gib die Winkelauflösung n ein?"
program=$(program_pid) || fail "no prismola process under the pane's shell"

kill -TSTP "$program"
# The shell reports the stopped job and goes on with its line.
wait_for_exit
expect_settings_restored "the stopped run"

t send-keys fg Enter
wait_until "the continued run has taken the screen again" '[ "$(pane_flag alternate_on)" = 1 ]'
wait_for_text "Gib die Winkelauflösung n ein?"
t send-keys 2 Enter
wait_for_text "Weiter mit beliebiger Taste"

t send-keys Escape
wait_until "the run has ended" '! kill -0 "$program"'
rm -f "$work/stty-after"
t send-keys "stty -a > $work/stty-after" Enter
expect_terminal_restored

# The terminal's suspend key stops the run: Ctrl-Z in the line and at the
# wait after the table gives the shell back with the terminal as it was, and
# fg takes it again and redraws the screen as it was left. Ctrl-\ and Ctrl-C
# are still keys of the program (Ctrl-C's end is in tmux_ends_test.sh).
source "$(dirname "$0")/tmux_helpers.sh"

start_pane 80 50
screen() { t capture-pane -p -e; }

# Ctrl-Z with the screen shown: the shell comes back with the terminal's
# settings and screen restored; fg brings back the same screen.
suspend_and_continue() {  # what the run is doing, for the messages
    local before; before=$(screen)
    t send-keys C-z
    wait_for_exit  # the shell reports the stopped job and goes on
    pane_text | grep -qx "EXIT=148" || fail "$1: the run was not stopped by SIGTSTP"
    [ "$(pane_flag alternate_on)" = 0 ] || fail "$1: the stopped run kept the alternate screen"
    [ "$(pane_flag cursor_flag)" = 1 ] || fail "$1: the stopped run left the cursor hidden"
    [ "$(pane_flag keypad_flag)" = 0 ] || fail "$1: the stopped run left the keypad in application mode"
    diff "$work/stty-before" "$work/stty-after" >&2 || fail "$1: the stopped run left its terminal settings"
    t send-keys fg Enter
    wait_until "$1: the continued run has taken the screen again" '[ "$(pane_flag alternate_on)" = 1 ]'
    wait_until "$1: the continued run has the keypad in application mode" '[ "$(pane_flag keypad_flag)" = 1 ]'
    wait_until "$1: the screen is redrawn as it was" '[ "$(screen)" = "$before" ]'
}

run_in_pane
wait_for_text "Gib die Winkelauflösung n ein?"
program=$(program_pid) || fail "no prismola process under the pane's shell"

# Ctrl-\ moves right: at the end of the line it appends a blank.
t send-keys -l -- 12
t send-keys 'C-\'
t send-keys -l -- 3
wait_until "Ctrl-\\ has appended a blank" '[ "$(row 3)" = " Gib die Winkelauflösung n ein? 12 3" ]'
t send-keys BSpace BSpace
wait_until "the line is 12 again" '[ "$(row 3)" = " Gib die Winkelauflösung n ein? 12" ]'
t send-keys Left Left
# (The terminal drops keys not yet read when its suspend key comes.)
wait_until "the cursor is on the 1" '[ "$(pane_flag cursor_x)" = 32 ]'
suspend_and_continue "in the line"
# The line goes on where it was: the cursor on its first character.
t send-keys -l -- 0
wait_until "the 0 overwrote the 1" '[ "$(row 3)" = " Gib die Winkelauflösung n ein? 02" ]'
# A paste is still marked as one: the Esc inside it is text and erases
# nothing (unmarked, it would be a key).
t set-buffer -- "$(printf '7\0337')"
t paste-buffer -p
wait_until "the paste is typed as text" '[ "$(row 3)" = " Gib die Winkelauflösung n ein? 077" ]'
t send-keys BSpace BSpace
t send-keys -l -- 2
wait_until "the line is 02 again" '[ "$(row 3)" = " Gib die Winkelauflösung n ein? 02" ]'
t send-keys Enter
wait_for_text "Weiter mit beliebiger Taste"
suspend_and_continue "at the wait after the table"

t send-keys Escape
wait_until "the run has ended" '! kill -0 "$program"'
rm -f "$work/stty-after"
t send-keys "stty -a > $work/stty-after" Enter
expect_terminal_restored

# The terminal's suspend key stops the run: Ctrl-Z in the line and at the
# wait after the table gives the shell back with the terminal as it was, and
# fg takes it again and redraws the screen as it was left. Ctrl-\ and Ctrl-C
# are still keys of the program (Ctrl-C's end is in tmux_ends_test.sh).
source "$(dirname "$0")/tmux_helpers.sh"

start_pane 80 50
screen() { t capture-pane -p -e; }

# The exit statuses the shell has reported so far, one a line.
statuses() { pane_text | grep -E '^EXIT=[0-9]+$' || true; }
# Each stop or end of the run adds one: the shell goes on with its line once
# the run has stopped (the status, then a fresh stty-after). Read on the
# shell's screen, where the earlier ones stay.
reported=0
wait_for_status() {  # status, what the run was doing
    reported=$((reported + 1))
    wait_until "$2: the shell has reported the stop or end (status line $reported)" '[ "$(statuses | wc -l)" -ge "$1" ]' "$reported"
    [ "$(statuses | wc -l)" = "$reported" ] || fail "$2: more statuses than runs and stops: $(statuses | tr '\n' ' ')"
    [ "$(statuses | tail -1)" = "EXIT=$1" ] || fail "$2: status $(statuses | tail -1), not $1"
}

# Ctrl-Z with the screen shown: the shell comes back with the terminal's
# settings and screen restored; fg brings back the same screen, and the line
# that continues it notes the status and the settings again at the next stop
# or end.
suspend_and_continue() {  # what the run is doing, for the messages
    local before; before=$(screen)
    t send-keys C-z
    wait_for_status 148 "$1"  # SIGTSTP
    expect_settings_restored "$1: the stopped run"
    rm -f "$work/stty-after"
    t send-keys "fg; echo EXIT=\$?; stty -a > $work/stty-after" Enter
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
wait_for_status 0 "at the end"
expect_terminal_restored

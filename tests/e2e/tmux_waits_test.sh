# The waits sleep until something happens, and what happens during them is
# acted on at once: at the key prompt a resize redraws the screen and a
# SIGINT (Ctrl-Break) answers the prompt, however the signal falls against
# the wait.
source "$(dirname "$0")/tmux_helpers.sh"

start_pane 80 50

# The key prompt discards what comes during its short pause (a SIGINT too),
# so the signal is sent once the program sleeps in its wait for the key: a
# poll of the terminal and the signals' wake pipe (the pause polls none).
start_at_key_prompt() {
    clear_pane
    run_in_pane
    wait_for_text "Gib die Winkelauflösung n ein?"
    pid=$(program_pid) || fail "no prismola process under the pane's shell"
    t send-keys C-c
    wait_for_text "Beliebige Taste zum Fortsetzen drücken"
}

# 1. A resize: shrunk to two rows, tmux keeps only the last two rows shown
# ("*Unterbrochen*" and the prompt); grown again, only a redraw puts the
# heading back on row 1 and the prompt on row 4.
start_at_key_prompt
t resize-window -x 80 -y 2
wait_until "the pane is 80x2" '[ "$(t display -p "#{pane_height}")" = 2 ]'
t resize-window -x 80 -y 50
wait_until "the screen is redrawn at the key prompt" \
    '[ "$(row 1)" = " ------======== Anzeige einer Cosinus-Tabelle ========------" ] &&
     [ "$(row 4)" = "Beliebige Taste zum Fortsetzen drücken" ]'
answer_prompt
pane_text | grep -qx "EXIT=130" || fail "exit status is not 130"
expect_terminal_restored

# 2. SIGINT at the key prompt answers it: the run ends without a key.
need_input_waits
start_at_key_prompt
wait_until "prismola waits for the key" 'waits_for_input "$1"' "$pid"
kill -INT "$pid"
wait_for_exit
pane_text | grep -qx "EXIT=130" || fail "exit status is not 130"
expect_terminal_restored

# Keypad transmit mode is on while the program has the screen and off again
# at the end, and in it the numeric keypad types what is printed on its
# keys and its Enter finishes the line.
source "$(dirname "$0")/tmux_helpers.sh"

start_pane 80 50

run_in_pane
wait_for_text "Gib die Winkelauflösung n ein?"
[ "$(pane_flag keypad_flag)" = 1 ] || fail "the keypad is not in application mode"
[ "$(pane_flag keypad_cursor_flag)" = 1 ] || fail "the cursor keys are not in application mode"

t send-keys KP1 KP. KP5 KP0 KP* KP+ KP/ KP-
wait_until "the keypad's characters are in the line" '[ "$(row 3)" = " Gib die Winkelauflösung n ein? 1.50*+/-" ]'
t send-keys C-u KP1 KP5 KPEnter
wait_for_text "Beliebige Taste zum Fortsetzen drücken"
[ "$(row 3)" = " Gib die Winkelauflösung n ein? 15" ] || fail "row 3: $(row 3)"
pane_text | grep -qF "Überlauf in Modul PRISMOLA" || fail "15 from the keypad did not overflow"
answer_prompt
pane_text | grep -qx "EXIT=6" || fail "exit status is not 6"
# The terminal given back, the keypad and the cursor keys out of
# application mode with it.
expect_terminal_restored

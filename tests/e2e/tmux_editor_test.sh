# The line editor and the key wait in a real terminal (a tmux pane of
# 80 x 50), with keys as the terminal sends them in the modes the program
# sets: editing keys, a bracketed paste, the keys that start a new pass, a
# signal at the key wait, and a whole long table through the terminal.
# (What the editor makes of each key, and the bad lines with their
# messages, are the headless console's tests.)
source "$(dirname "$0")/tmux_helpers.sh"

start_pane 80 50
run_in_pane
wait_for_text "Gib die Winkelauflösung n ein?"
prompt=" Gib die Winkelauflösung n ein? "
expect_row() {  # row text what
    wait_until "row $1 shows '$2' ($3)" '[ "$(row "$1")" = "$2" ]' "$1" "$2"
}

# Backspace, Left and overwrite, Home and Ins, a second Home, End.
t send-keys -l -- 123
t send-keys BSpace
expect_row 3 "${prompt}12" "Backspace"
t send-keys Left
t send-keys -l -- 9
expect_row 3 "${prompt}19" "Left, then 9 over the 2"
t send-keys Home IC
t send-keys -l -- 8
expect_row 3 "${prompt}819" "Home, Ins, 8 inserted"
t send-keys Home
t send-keys -l -- 0
expect_row 3 "${prompt}019" "a second Home ends insert mode"
t send-keys End BSpace
expect_row 3 "${prompt}01" "End, Backspace"

# A paste arrives marked (bracketed paste) and is typed, never taken for
# keys: the Esc inside it does not erase the line.
t set-buffer -- "$(printf '7\0337')"
t paste-buffer -p
expect_row 3 "${prompt}0177" "the pasted text"
t send-keys BSpace BSpace
expect_row 3 "${prompt}01" "Backspace twice after the paste"

t send-keys Enter
wait_for_text " cos 90 °          = -2.926532714081498D-16"

# At the key wait: F1, an arrow, Enter and Space each start a new pass;
# SIGINT (Ctrl-Break) alone does nothing there.
program=$(program_pid) || fail "no prismola process under the pane's shell"
for key in F1 Up Enter Space; do
    t send-keys "$key"
    wait_until "the pass after $key has begun" '! pane_text | grep -q Weiter'
    t send-keys -l -- 0
    t send-keys Enter
    wait_for_text "Weiter mit beliebiger Taste"
done
signal_and_settle INT "$program"
pane_text | grep -q "Weiter mit beliebiger Taste" || fail "SIGINT at the key wait changed the screen"

# The next pass (the Space after SIGINT starts it; its line holds nothing of it).
t send-keys Space
wait_until "the next pass" '! pane_text | grep -q Weiter'

# &HE is 14: the whole table, its last rows on the screen.
t send-keys -l -- '&HE'
t send-keys Enter
wait_for_text " cos 90 °          ="
pane_text | grep -qF " cos 89.99633789062= " || fail "no row of 89.996337890625°"
t send-keys Escape
wait_for_exit
pane_text | grep -qx "EXIT=0" || fail "exit status is not 0"
expect_terminal_restored

# Standard output into a file, keys from the terminal: the dialogue goes to
# the file byte for byte as through a pipe, while the screen shows the editing.
source "$(dirname "$0")/tmux_helpers.sh"

start_pane 80 50
run_in_pane "> $work/output"
wait_until "the prompt is in the file" 'grep -q "ein? " "$work/output"'
t send-keys 2
wait_until "the typed 2 is on the screen" '[ "$(pane_text | head -1)" = 2 ]'
t send-keys Enter
wait_until "the table is in the file" 'grep -q "Weiter" "$work/output"'
t send-keys Escape
wait_for_exit
pane_text | grep -qx "EXIT=0" || fail "exit status is not 0"
printf '2\r\033' | bounded "$prismola" > "$work/piped"
cmp "$work/piped" "$work/output" || fail "the file differs from the piped output"
expect_terminal_restored

# In a tmux pane of 80 x 50: the n = 2 screen on the alternate screen, its
# glyphs, its cursor and its colours as the terminal shows them, black on
# light grey, drawn again whole after a resize; Esc ends the run and gives
# the terminal back as it was. (The keys: tmux_editor_test.sh.)
source "$(dirname "$0")/tmux_helpers.sh"

start_pane 80 50
run_in_pane
wait_for_text "Gib die Winkelauflösung n ein?"
[ "$(pane_flag alternate_on)" = 1 ] || fail "not on the alternate screen"
[ "$(pane_flag cursor_flag)" = 1 ] || fail "no cursor while waiting for the line"

t send-keys 2 Enter
wait_for_text "Weiter mit beliebiger Taste, Abbruch mit Esc"
# The glyphs reach the terminal as its own characters (the cells
# themselves are the headless console's tests).
[ "$(row 2)" = " Der minimale Winkel (Schrittweite) beträgt 60°/2^n" ] || fail "row 2: $(row 2)"
pane_text | sed 's/ *$//' > "$work/drawn"
[ "$(pane_flag cursor_y),$(pane_flag cursor_x)" = "13,0" ] || fail "cursor not at row 14, column 1"
[ "$(pane_flag cursor_flag)" = 0 ] || fail "cursor shown while polling"

# Black on light grey on every row, the blank ones included; the pane names
# no COLORTERM, so the colours are the 256-colour palette's nearest ones.
colours=$(t capture-pane -p -e | head -1)
case "$colours" in
    *$'\e[38;5;16m\e[48;5;248m'*) ;;
    *) fail "row 1 is not black on light grey: $(printf %q "$colours")" ;;
esac
t capture-pane -p -e -S 49 -E 49 | grep -q '48;5;248m' || fail "row 50 is not light grey"

# A resize gets the whole frame redrawn: spoil the terminal's contents
# behind the program's back, then resize the pane.
printf '\e[2;1H\e[0mspoilt\e[40;1Hspoilt' > "$(pane_flag pane_tty)"
wait_for_text "spoilt"
t resize-window -x 80 -y 49
wait_until "the pane is smaller" '[ "$(pane_flag pane_height)" = 49 ]'
# The terminal's own size follows the pane's a moment later.
wait_until "the terminal is 80x49" '[ "$(stty -F "$(pane_flag pane_tty)" size)" = "49 80" ]'
t resize-window -x 80 -y 50
wait_until "the terminal is 80x50 again" '[ "$(stty -F "$(pane_flag pane_tty)" size)" = "50 80" ]'
wait_until "the frame is drawn again" 'pane_text | sed "s/ *$//" | diff -q "$work/drawn" -'

t send-keys Escape
wait_for_exit
pane_text | grep -qx "EXIT=0" || fail "exit status is not 0"
expect_terminal_restored

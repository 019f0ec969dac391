# Whole screens of the dialogue in a real terminal (a tmux pane of 80 x 50)
# for the inputs at the edges: n = 0 (to 120°), n = -1 and n = -1018 (the
# opening lines only), n = 5 (the heading scrolled away), and n = -20000
# (division by zero, reported below the input line, with the key prompt).
source "$(dirname "$0")/tmux_helpers.sh"

start_pane 80 50
run_in_pane
heading=$' ------======== Anzeige einer Cosinus-Tabelle ========------\n Der minimale Winkel (Schrittweite) beträgt 60°/2^n'
prompt=" Gib die Winkelauflösung n ein?"
last=" Weiter mit beliebiger Taste, Abbruch mit Esc"

# The pane's 50 rows against the given rows, the rest blank.
expect_screen() {  # name rows...
    local name=$1; shift
    { printf "%s\n" "$@"; printf "\n%.0s" $(seq 50); } > "$work/expected"
    sed -i "51,\$d" "$work/expected"
    pane_text | sed 's/ *$//' > "$work/shown"
    diff "$work/expected" "$work/shown" >&2 || fail "the screen for $name differs"
}
expect_cursor() {  # row column (1-based)
    [ "$(pane_flag cursor_y),$(pane_flag cursor_x)" = "$(($1 - 1)),$(($2 - 1))" ] \
        || fail "cursor at $(pane_flag cursor_y),$(pane_flag cursor_x), expected row $1, column $2"
}
pass() {  # n
    wait_for_text "$prompt"
    t send-keys -l -- "$1"
    t send-keys Enter
}
next_pass() {
    t send-keys Space
    wait_until "the next pass has begun" '! pane_text | grep -q Weiter'
}

pass 0
wait_for_text "$last"
expect_screen "n = 0" "$heading" "$prompt 0" "" " cos 0°            = 1.0000000000000000" \
    " cos 60 °          =  .5" " cos 120 °         = -.5" "" "$last"
expect_cursor 10 1
t capture-pane -p -e -S 5 -E 5 | grep -q '48;5;248m' || fail "row 6 is not on light grey"

next_pass
pass -1
wait_for_text "$last"
expect_screen "n = -1" "$heading" "$prompt -1" "" " cos 0°            = 1.0000000000000000" \
    " cos 120 °         =  .5" "" "$last"

next_pass
pass -1018
wait_for_text "$last"
expect_screen "n = -1018" "$heading" "$prompt -1018" "" " cos 0°            = 1.0000000000000000" \
    " cos 1.685337313933421D+308 °                  =  .5" "" "$last"

next_pass
pass 5
wait_for_text "$last"
[ "$(pane_text | head -1)" = " cos 5.625 °       =  .9951847266721973" ] || fail "n = 5: row 1 is $(pane_text | head -1)"
[ "$(pane_text | sed -n 48p)" = "$last" ] || fail "n = 5: the last line is not on row 48"
[ -z "$(pane_text | sed -n 49,50p | tr -d ' ')" ] || fail "n = 5: rows 49 and 50 are not blank"
expect_cursor 49 1

next_pass
pass -20000
wait_for_text "Beliebige Taste zum Fortsetzen drücken"
expect_screen "n = -20000" "$heading" "$prompt -20000" "" \
    "Division durch Null in Modul PRISMOLA an Adresse 0E4B:00A7" "" "Beliebige Taste zum Fortsetzen drücken"
answer_prompt
pane_text | grep -qx "EXIT=11" || fail "exit status is not 11"
expect_terminal_restored

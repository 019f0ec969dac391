# A terminal that says it cannot draw (TERM=dumb, or no TERM at all) is
# treated as one that cannot show 80 x 50: error 5, its report and the key
# prompt as plain text on the shell's screen, a line on standard error that
# says why and what works instead, and not one escape sequence.
source "$(dirname "$0")/tmux_helpers.sh"

start_pane 80 50

for setting in "env TERM=dumb" "env -u TERM"; do
    case $setting in
    *dumb) why="(TERM=dumb)" ;;
    *) why="(TERM ist nicht gesetzt)" ;;
    esac
    rm -f "$work/bytes"
    clear_pane
    # Every byte the pane is sent from here on: the shell's echo and the run's.
    t pipe-pane -o "cat > $work/bytes"
    run_in_pane --prefix "$setting" "2>$work/stderr"
    wait_for_text "Beliebige Taste zum Fortsetzen drücken"
    [ "$(pane_flag alternate_on)" = 0 ] || fail "$setting: the alternate screen was taken"
    answer_prompt
    pane_text | grep -qx "EXIT=5" || fail "$setting: exit status is not 5"
    expect_terminal_restored
    t pipe-pane
    [ "$(pane_text | grep -c 'Unzulässiger Funktionsaufruf in Modul PRISMOLA an Adresse 0E4B:0033')" = 1 ] \
        || fail "$setting: the report of error 5 is not on the screen once"
    grep -qF "Das Terminal kann keinen Bildschirm zeichnen $why; es geht in einem echten Terminal (etwa xterm) oder mit umgeleiteter Ein- und Ausgabe (prismola < Eingabe > Ausgabe)." \
        "$work/stderr" || fail "$setting: no line on standard error that says why: $(cat "$work/stderr")"
    wait_until "the pane's bytes are written" 'grep -q "^alive-" "$work/bytes"'
    grep -qF "Unzul" "$work/bytes" || fail "$setting: the run's bytes were not seen"
    ! grep -q $'\x1b' "$work/bytes" || fail "$setting: an escape sequence was sent: $(od -c "$work/bytes" | head -20)"
done

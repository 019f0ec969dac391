# The Windows program on wine's console in a real terminal (a tmux pane of
# 80 x 50, where wine's console host draws the console's cells with escape
# sequences): the n = 2 and n = 3 screens row for row as the Linux program
# draws them in the same pane; the editor's keys that wine passes on as
# Windows would (tmux sends Home and End in a form wine cannot read, so
# they go as the bytes of the other form); the report with its key prompt;
# Ctrl-C ending the line with "*Unterbrochen*" and status 130; a console
# too small, refused with error 5 and a line on why. Every run
# goes through console_probe.exe, which says whether the console's API
# reports the console as the program found it once the program has ended.
#   tests/e2e/windows/wine_console_test.sh LINUX-PRISMOLA PRISMOLA.EXE CONSOLE_PROBE.EXE
# wine runs with the prefix in WINEPREFIX (the caller's).
source "$(dirname "$0")/../tmux_helpers.sh" "$1"
exe=$(realpath "$2")
probe=$(realpath "$3")
wine_run=$(realpath "$(dirname "$0")/../../../scripts/wine-run")
: "${WINEPREFIX:?the wine prefix to run in}"
export WINEPREFIX

# wine's first start in a prefix makes it (seconds): made, and its server
# started, before anything waits for a screen.
timeout 300 sh "$wine_run" "$exe" --version >/dev/null 2>&1 </dev/null || { echo "FAIL: wine cannot run $exe" >&2; exit 1; }

# wine's console host writes the console's characters in the charset of the
# locale it runs in: without a UTF-8 one (CI may give none) the umlauts and
# the degree sign come out as '?'. The pane's shell, and wine in it, take it.
export LC_ALL=C.UTF-8
start_pane 80 50
prompt=" Gib die Winkelauflösung n ein?"

# Starts a run: the Linux program, or the Windows one under wine through the probe.
run_linux() { t send-keys "clear; $prismola; echo EXIT=\$?" Enter; }
run_windows() {
    rm -f "$work/probe"
    t send-keys "clear; sh $wine_run $probe $work/probe $exe; echo EXIT=\$?" Enter
}
expect_exit() {  # status
    wait_for_exit
    pane_text | grep -qx "EXIT=$1" || fail "exit status is not $1"
}
expect_console_as_found() {
    [ "$(cat "$work/probe")" = "as found" ] || fail "the console is not as found: $(cat "$work/probe")"
}
expect_row() {  # row text what
    wait_until "row $1 shows '$2' ($3)" '[ "$(row "$1")" = "$2" ]' "$1" "$2"
}
# The screens of n = 2 and of n = 3, each once the table is drawn, into
# files named with the prefix; Space starts the second pass, Esc ends the run.
capture_tables() {  # file-prefix
    for n in 2 3; do
        wait_for_text "$prompt"
        t send-keys -l -- "$n"
        t send-keys Enter
        wait_for_text "Weiter mit beliebiger Taste, Abbruch mit Esc"
        pane_text | sed 's/ *$//' >"$work/$1-$n"
        if [ "$n" = 2 ]; then
            t send-keys Space
            wait_until "the next pass has begun" '! pane_text | grep -q Weiter'
        fi
    done
    t send-keys Escape
}

# The tables: the Linux program's screens, then the Windows program's.
run_linux
capture_tables linux
expect_exit 0
run_windows
capture_tables windows
expect_exit 0
expect_console_as_found
for n in 2 3; do
    grep -q " cos 90 °" "$work/linux-$n" || fail "no table for n = $n on Linux"
    diff "$work/linux-$n" "$work/windows-$n" >&2 || fail "the n = $n screen differs from the Linux program's"
done

# The editor's keys, then a number too large for the table: the report and its key prompt.
run_windows
wait_for_text "$prompt"
t send-keys -l -- 123
t send-keys BSpace
expect_row 3 "$prompt 12" "Backspace"
t send-keys Left
t send-keys -l -- 9
expect_row 3 "$prompt 19" "Left, then 9 over the 2"
t send-keys -H 1b 5b 48  # Home as ESC [ H
t send-keys IC
t send-keys -l -- 1
expect_row 3 "$prompt 119" "Home, Ins, 1 inserted"
t send-keys -H 1b 5b 46  # End as ESC [ F
t send-keys -l -- ' 45'
expect_row 3 "$prompt 119 45" "End, then typed on in insert mode"
t send-keys C-Left DC
expect_row 3 "$prompt 119 5" "Ctrl-Left to the word, Del"
t send-keys Right F1
t send-keys -l -- 6
expect_row 3 "$prompt 119 56" "Right past the 5, F1 doing nothing, 6"
t send-keys Enter
wait_for_text "Beliebige Taste zum Fortsetzen drücken"
expect_row 8 "Division durch Null in Modul PRISMOLA an Adresse 0E4B:0161" "the report of n = 11956"
answer_prompt
expect_exit 11
expect_console_as_found
# The report's line stays readable once the console is given back.
pane_text | grep -qx "Division durch Null in Modul PRISMOLA an Adresse 0E4B:0161" || fail "no report line after the run"

# Ctrl-C in the line: "*Unterbrochen*", the key prompt, status 130.
run_windows
wait_for_text "$prompt"
t send-keys -l -- 12
expect_row 3 "$prompt 12" "typed before Ctrl-C"
t send-keys C-c
wait_for_text "Beliebige Taste zum Fortsetzen drücken"
expect_row 3 "$prompt 12*Unterbrochen*" "Ctrl-C"
answer_prompt
expect_exit 130
expect_console_as_found
# A console that cannot show 50 rows: error 5, and a line that says why.
t resize-window -x 80 -y 40
wait_until "the terminal is 80x40" '[ "$(stty -F "$(pane_flag pane_tty)" size)" = "40 80" ]'
run_windows
wait_for_text "Unzulässiger Funktionsaufruf in Modul PRISMOLA an Adresse 0E4B:0033"
answer_prompt
expect_exit 5
expect_console_as_found
# wine's console wraps the line at the pane's edge itself.
pane_text | tr -d '\n' | grep -qF "Das Terminal zeigt 40 Zeilen zu 80 Spalten; nötig sind 50 Zeilen zu 80 Spalten." ||
    fail "no line on the console's size"
pane_text | tr -d '\n' | grep -qF "Mit ihrer Schrift zeigt die Konsole höchstens 40 Zeilen zu 80 Spalten; eine kleinere Schrift (Eigenschaften des Fensters) hilft." ||
    fail "no sentence on why the console cannot show 50 rows"
echo "PASS: wine console"

# The Windows program in wine's own console window (wineconsole under Xvfb:
# the console host draws the cells in a window, and X key events reach the
# program as key records with the keys' real scan codes, as on Windows):
# the n = 3 screen row for row as the Linux program draws it in a tmux pane
# of 80 x 50; the editor's keys, the keypad with and without Num Lock, Alt
# with a letter (the bell, nothing typed) and Alt with the keypad's digits
# (the character of that code), the keypad's Enter, then the report and its
# key prompt; Ctrl-C ending the line with "*Unterbrochen*" and status 130.
# The cells are read back through the console's API by console_probe.exe,
# which runs the program and says afterwards whether it gave the console
# back as it found it. wine's window keeps its own colour table whatever
# the program sets, so the colours are not checked here.
#   tests/e2e/windows/wineconsole_test.sh LINUX-PRISMOLA PRISMOLA.EXE CONSOLE_PROBE.EXE
# wine runs in a prefix made from the caller's WINEPREFIX.
source "$(dirname "$0")/../tmux_helpers.sh" "$1"
exe=$(realpath "$2")
probe=$(realpath "$3")
: "${WINEPREFIX:?the wine prefix to run in}"
for tool in Xvfb xdotool wineconsole wineserver; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/windows-deps installs it)" >&2; exit 1; }
done

prefix=
xvfb=
console=
# What this test started: the wine server of its own prefix with every
# process it runs (wineserver -k ends those of this prefix alone), and the
# X server, by its id.
stop_windows() {
    if [ -n "$prefix" ]; then
        WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
        rm -rf "$prefix"
    fi
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    cleanup
}
trap stop_windows EXIT

# A prefix of the test's own, with a wine server of its own: a window can
# be made only where the server's first program had a display, and the
# checks' other runs share WINEPREFIX's server without one. Made from
# WINEPREFIX in a moment: its files linked, its registry (which wine
# rewrites under a new name) copied.
prefix=$(mktemp -d "$WINEPREFIX.window.XXXXXX")
cp -al "$WINEPREFIX/drive_c" "$prefix/"
cp -a "$WINEPREFIX"/*.reg "$WINEPREFIX/.update-timestamp" "$WINEPREFIX/dosdevices" "$prefix/"
export WINEPREFIX=$prefix WINEDEBUG=-all

# A failure shows the pane, and the console's window as the probe last read it.
fail() {
    echo "FAIL: $*" >&2
    echo "--- pane:" >&2
    t capture-pane -p >&2 || true
    echo "--- the console's window:" >&2
    sed 's/ *$//' "$work/screen" >&2 2>/dev/null || true
    exit 1
}

# What the window shows, as the probe last read it: a row (1-based) without
# its trailing blanks, and the whole screen.
screen_row() { sed -n "$1p" "$work/screen" | sed 's/ *$//'; }
screen_text() { sed 's/ *$//' "$work/screen"; }
expect_row() {  # row text what
    wait_until "row $1 shows '$2' ($3)" '[ "$(screen_row "$1")" = "$2" ]' "$1" "$2"
}
press() { xdotool key --delay 40 "$@"; }
# Alt held over keys: the release of Alt is what enters a code.
with_alt() { xdotool keydown Alt_L; press "$@"; xdotool keyup Alt_L; }
# Alt with a key, Alt let go first: wine reports the key's character again
# with Alt's release then.
alt_first_up() { xdotool keydown Alt_L keydown "$1" keyup Alt_L keyup "$1"; }

prompt=" Gib die Winkelauflösung n ein?"

# The Linux program's n = 3 screen, in a pane of the same size.
start_pane 80 50
t send-keys "clear; $prismola; echo EXIT=\$?" Enter
wait_for_text "$prompt"
t send-keys -l 3
t send-keys Enter
wait_for_text "Weiter mit beliebiger Taste, Abbruch mit Esc"
pane_text | sed 's/ *$//' >"$work/linux-3"
t send-keys Escape
wait_for_exit

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
wait_until "Xvfb has started" '[ -s "$work/display" ]'
export DISPLAY=":$(cat "$work/display")"
# The keypad types digits, as for a user with Num Lock on.
xdotool key Num_Lock

# Starts a run in a new console window, and waits for its prompt with the
# window focused and taking keys: a 1 is pressed until the line shows one,
# then Esc erases the line again.
run_windows() {
    rm -f "$work/screen" "$work/probe"
    wineconsole "$probe" --screen "$work/screen" "$work/probe" "$exe" >/dev/null 2>&1 &
    console=$!
    wait_until "the prompt is drawn" '[ "$(screen_row 3)" = "$prompt" ]'
    wait_until "the console's window" '[ -n "$(xdotool search --onlyvisible --name console_probe)" ]'
    window=$(xdotool search --onlyvisible --name console_probe | head -1)
    xdotool windowfocus "$window" mousemove --window "$window" 40 40
    wait_until "a key reaches the program" \
        '[ "$(screen_row 3)" != "$prompt" ] || { press 1; sleep 0.5; [ "$(screen_row 3)" != "$prompt" ]; }'
    press Escape
    expect_row 3 "$prompt" "the line erased by Esc"
}
# Whether the run has ended: wineconsole has (it ends with the probe, which
# ends with the program); one that has ended but is not waited for yet
# (a zombie) has.
run_ended() { ! grep -qE '^State:[[:space:]]+[^Z]' "/proc/$console/status" 2>/dev/null; }
# Once the run has ended: its status, and the console as the probe found it.
expect_end() {  # status
    wait_until "the run has ended" run_ended
    local status=0
    wait "$console" || status=$?
    console=
    [ "$status" = "$1" ] || fail "exit status $status, not $1"
    [ "$(cat "$work/probe")" = "as found" ] || fail "the console is not as found: $(cat "$work/probe")"
}
# Answers the key prompt: keys before its short pause has ended are
# discarded, so one is pressed until the run has ended.
answer_key_prompt() {
    wait_until "the key prompt is answered" 'run_ended || { press x; sleep 0.2; run_ended; }'
}

# n = 3, row for row as on Linux.
run_windows
press 3 Return
wait_until "the table is drawn" 'screen_text | grep -qx " Weiter mit beliebiger Taste, Abbruch mit Esc"'
screen_text >"$work/windows-3"
diff "$work/linux-3" "$work/windows-3" >&2 || fail "the n = 3 screen differs from the Linux program's"
press Escape
expect_end 0

# The editor's keys, the keypad and the Alt forms; each step shows in the line.
run_windows
press 1 2 3 BackSpace
expect_row 3 "$prompt 12" "Backspace"
press Left 9
expect_row 3 "$prompt 19" "Left, then 9 over the 2"
# The keypad's 7 without Num Lock (xdotool lets Num Lock go around it) is Home.
press KP_Home Insert 1
expect_row 3 "$prompt 119" "the keypad's Home, Ins, 1 inserted"
press End space
# Alt-A rings the bell and types nothing, however the keys are let go: the
# keypad's 4 comes right after the blank.
with_alt a
alt_first_up a
press KP_4
expect_row 3 "$prompt 119 4" "Alt-A typing nothing, then the keypad's 4"
# Alt with the keypad's 5 and 3 enters code 53, a 5; with 0, 5, 4 code 54, a 6.
with_alt KP_5 KP_3
expect_row 3 "$prompt 119 45" "Alt with the keypad's 5 and 3"
press ctrl+Left Delete
expect_row 3 "$prompt 119 5" "Ctrl-Left to the word, Del"
press Right F1
with_alt KP_0 KP_5 KP_4
expect_row 3 "$prompt 119 56" "Right past the 5, F1 doing nothing, Alt with the keypad's 0, 5 and 4"
press KP_Enter
wait_until "the report's key prompt" 'screen_text | grep -qx "Beliebige Taste zum Fortsetzen drücken"'
expect_row 8 "Division durch Null in Modul PRISMOLA an Adresse 0E4B:0161" "the report of n = 11956"
answer_key_prompt
expect_end 11
# The report's line stays readable once the console is given back.
screen_text | grep -qx "Division durch Null in Modul PRISMOLA an Adresse 0E4B:0161" || fail "no report line after the run"

# Ctrl-C in the line: "*Unterbrochen*", the key prompt, status 130.
run_windows
press 1 2
expect_row 3 "$prompt 12" "typed before Ctrl-C"
press ctrl+c
wait_until "the key prompt after Ctrl-C" 'screen_text | grep -qx "Beliebige Taste zum Fortsetzen drücken"'
expect_row 3 "$prompt 12*Unterbrochen*" "Ctrl-C"
answer_key_prompt
expect_end 130
echo "PASS: wine's console window"

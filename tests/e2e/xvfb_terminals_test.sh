# The line editor's keys in real terminals (st, xterm, rxvt-unicode, mlterm,
# kitty, alacritty), each under Xvfb with real key events: every key of the
# keypad types its character into the line, and every other check types a
# line whose number shows in the table that follows (its step angle), so a
# key that does the wrong thing gives another table or none. In xterm,
# rxvt-unicode, st and mlterm without COLORTERM the ground must be the PC's
# light grey and the cursor at the prompt dark; in every terminal the screen
# after the run, colours and cursor, must be the one before it, after Esc
# and after a second run ended by SIGTERM.
# Terminals that are not installed are skipped (scripts/terminal-deps).
source "$(dirname "$0")/xvfb_helpers.sh"
prismola=$(realpath "$1")

for tool in Xvfb xdotool import script; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/terminal-deps installs it)"
        exit 77
    fi
done
if ! $screen_python -c 'import pyte' 2>/dev/null; then
    echo "SKIP: python3-pyte is not installed (scripts/terminal-deps installs it)"
    exit 77
fi

work=$(mktemp -d)
read -ra terminals <<<"${XVFB_TERMINALS:-st xterm rxvt-unicode mlterm kitty alacritty}"
colour_terminals=" st xterm rxvt-unicode mlterm "
cleanup() {
    local dir
    for dir in "$work"/*/; do [ -d "$dir" ] && stop_terminal "$dir"; done
    rm -rf "$work"
}
trap cleanup EXIT

# Each check: its name, what it shows, the line typed (as keys), and the step
# angle of the table of the number the line must become (60° / 2^n). A key
# that does the wrong thing gives another step, or no table.
checks=(
    "keypad|the keypad's 4, then its Enter|KP_4 KP_Enter|3.75"
    "ins|Home, Ins, 0 before 4 gives 04|4 Home Insert 0 Return|3.75"
    "del|Del on the first character of -4 gives 4|minus 4 Home Delete Return|3.75"
    "end|End, then Backspace on 41 gives 4|4 1 Home End BackSpace Return|3.75"
    "backspace|Backspace on the first character of -3 gives 3|minus 3 Home BackSpace Return|7.5"
    "home|Home, then 0 over the 9 of 93 gives 03|9 3 Home 0 Return|7.5"
    "ctrl-left|Ctrl-Left, then 0 over the 9 of 93 gives 03|9 3 ctrl+Left 0 Return|7.5"
    "ctrl-end|Ctrl-End on the 0 of 20 gives 2|2 0 Left ctrl+End Return|15"
)

# The ground and the cursor at the first prompt.
check_colours() {  # dir
    local dir=$1 shot=$1/prompt.ppm ground cursor
    if ! wait_for "screenshot '$dir' '$shot' && $screen_tool near \"\$($screen_tool ground '$shot')\" aaaaaa 6"; then
        fail_check "$dir" ground "the ground reads $($screen_tool ground "$shot"), not within 6 of aaaaaa"
    fi
    ground=$($screen_tool ground "$shot")
    # The cursor is the only thing in its cell: wait until it shows (it may
    # blink) and is dark.
    if ! wait_for "screenshot '$dir' '$shot' && c=\$($screen_tool cursor '$shot' $ground) &&
                     [ \"\$c\" != none ] && $screen_tool near \"\$c\" 000000 96"; then
        cursor=$($screen_tool cursor "$shot" "$ground")
        fail_check "$dir" cursor "the cursor at the prompt reads $cursor on the ground $ground, not dark"
    fi
}

prompt='^ Gib die Winkelauflösung n ein\? ?$'
table_end='^ Weiter mit beliebiger Taste, Abbruch mit Esc$'

run_terminal() {  # name
    local name=$1 dir=$work/$1 entry check description keys step got
    mkdir -p "$dir"
    start_terminal "$name" "$dir" "$prismola" || return 0
    press Return
    must_show "$dir" "$prompt" || return 0
    if [[ $colour_terminals == *" $name "* ]]; then check_colours "$dir"; fi
    # Every key of the keypad types its character into the line; Esc erases it.
    # shellcheck disable=SC2046
    press $(printf 'KP_%s ' 1 2 3 4 5 6 7 8 9 0 Decimal Subtract Add Multiply Divide)
    screen_shows "$dir" '^ Gib die Winkelauflösung n ein\? 1234567890\.-\+\*/$' ||
        fail_check "$dir" keypad-digits "the keypad's keys typed '$(screen_text "$dir" | sed -n '3s/.*? //p')', not 1234567890.-+*/"
    press Escape
    must_show "$dir" "$prompt" || return 0
    local first=1
    for entry in "${checks[@]}"; do
        IFS='|' read -r check description keys step <<<"$entry"
        if ((!first)); then
            # Any key at the wait after the table starts the next question.
            press space
            must_wait "$dir" "the next question" "! screen_text '$dir' | grep -qE '$table_end'" || return 0
            must_show "$dir" "$prompt" || return 0
        fi
        first=0
        # shellcheck disable=SC2086
        press $keys
        if ! screen_shows "$dir" "$table_end"; then
            fail_check "$dir" "$check" "$description: no table after the keys $keys"
            # Return finishes the line if the keys left it unfinished.
            press Return
            must_show "$dir" "$table_end" || return 0
            continue
        fi
        got=$(table_step "$dir")
        [ "$got" = "$step" ] || fail_check "$dir" "$check" "$description: the table's step is '${got:-none}', not $step"
    done
    # Esc at the wait after the table ends the run.
    press Escape
    must_wait "$dir" "the program has ended" "[ -e '$dir/status' ]" || return 0
    [ "$(cat "$dir/status")" = 0 ] || fail_check "$dir" status "exit status $(cat "$dir/status"), not 0"
    expect_screen_restored "$dir" after Esc || return 0
    # xterm's Alt sends its Esc prefix again, as the user had it before the run.
    if [ "$name" = xterm ]; then
        press alt+x Return
        must_wait "$dir" "the line after the run" "[ -e '$dir/after-line' ]" || return 0
        [ "$(od -An -tx1 "$dir/after-line" | tr -d ' ')" = 1b78 ] ||
            fail_check "$dir" meta-restored "Alt-x after the run sends $(od -An -c "$dir/after-line"), not ESC x"
    else
        press Return
    fi

    # The second run, ended by SIGTERM in the line: the signal's handler
    # gives the terminal back as the end after Esc does, the cursor's colour
    # included. A digit typed and shown first means that the program has read
    # what the terminal sent before it, the answer to the question for the
    # cursor's colour among it.
    must_show "$dir" "$prompt" log-term || return 0
    press 1
    must_show "$dir" '^ Gib die Winkelauflösung n ein\? 1$' log-term || return 0
    local program
    program=$(program_pid "$dir") || { fail_check "$dir" run "no program in the terminal for SIGTERM"; return 0; }
    kill -TERM "$program"
    must_wait "$dir" "the program has ended by SIGTERM" "[ -e '$dir/status-term' ]" || return 0
    [ "$(cat "$dir/status-term")" = 143 ] ||
        fail_check "$dir" status-term "exit status $(cat "$dir/status-term") after SIGTERM, not 143"
    expect_screen_restored "$dir" after-term SIGTERM || return 0
    press Return
}

# The terminal's own colours and cursor are back: the wrapper's screen after
# a run is the one before it, pixel for pixel.
expect_screen_restored() {  # dir wrapper's-mark what-ended-the-run
    local dir=$1
    must_wait "$dir" "the wrapper's screen after the run ended by $3" "[ -e '$dir/$2' ]" || return 1
    if ! wait_for "screenshot '$dir' '$dir/$2.ppm' && cmp -s '$dir/before.ppm' '$dir/$2.ppm'"; then
        fail_check "$dir" "restored-$2" "the screen after the run ended by $3 differs from the one before it"
    fi
}

# The terminals run side by side, each on its own display, as many at once
# as the machine has processors (each draws its window, some in software).
at_once=$(nproc)
pids=()
ran=()
for name in "${terminals[@]}"; do
    if ! command -v "$(terminal_binary "$name")" >/dev/null; then
        echo "SKIP: $name is not installed (scripts/terminal-deps installs it)"
        continue
    fi
    ran+=("$name")
    while (($(jobs -rp | wc -l) >= at_once)); do wait -n || true; done
    (run_terminal "$name"; stop_terminal "$work/$name") &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done
((${#ran[@]})) || { echo "SKIP: none of the terminals is installed"; exit 77; }

status=0
for name in "${ran[@]}"; do
    failures=$work/$name/failures
    [ -e "$failures" ] || echo "run: the run left no record of its checks" >"$failures"
    if [ -s "$failures" ]; then
        status=1
        echo "FAIL: $name" >&2
        sed 's/^/    /' "$failures" >&2
        if [ -n "${XVFB_KEEP:-}" ]; then mkdir -p "$XVFB_KEEP" && cp -r "$work/$name" "$XVFB_KEEP/"; fi
    else
        echo "ok: $name"
    fi
done
exit $status

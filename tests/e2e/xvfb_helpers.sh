# Shared by the tests that run prismola in real terminals, each on an X
# server of its own (Xvfb), with real key events (xdotool). The terminal runs
# a wrapper that waits at a known screen before and after the program, runs
# the program under script(1) so that its output can be read from a log, and
# notes the exit status.
#
# Everything for one terminal lives in a directory of its own, so that
# several terminals can run side by side: start_terminal NAME DIR starts it,
# the other functions take the same DIR.
set -euo pipefail
helpers_dir=$(dirname "${BASH_SOURCE[0]}")
source "$helpers_dir/deadline.sh"
# Debian's python3, which has python3-pyte, also where another python3 comes first.
screen_python=/usr/bin/python3
[ -x "$screen_python" ] || screen_python=python3
screen_tool="$screen_python $helpers_dir/xvfb_screen.py"

# The binary of each terminal, and its command line for 80 x 50 cells at the
# top left running a command.
terminal_binary() {
    case $1 in
    rxvt-unicode) echo urxvt ;;
    *) echo "$1" ;;
    esac
}
terminal_command() {  # name command...
    local name=$1
    shift
    case $name in
    # xterm as a user who has Alt send an Esc prefix (metaSendsEscape), so
    # that the run must leave it on.
    xterm) echo xterm -xrm XTerm.vt100.metaSendsEscape:true -geometry 80x50+0+0 -e "$@" ;;
    rxvt-unicode) echo urxvt -geometry 80x50+0+0 -e "$@" ;;
    st) echo st -g 80x50+0+0 -e "$@" ;;
    mlterm) echo mlterm -g 80x50+0+0 -e "$@" ;;
    kitty) echo kitty --config NONE -o initial_window_width=80c -o initial_window_height=50c "$@" ;;
    alacritty) echo alacritty -o window.dimensions.columns=80 -o window.dimensions.lines=50 -e "$@" ;;
    *) return 1 ;;
    esac
}

# Polls a condition (a shell snippet) every 50 ms until it holds, with the
# patience of deadline.sh; false when it gives up.
wait_for() {  # condition
    local until
    until=$(wait_end)
    while ((SECONDS < until)); do
        if (eval "$1") >/dev/null 2>&1; then return 0; fi
        sleep 0.05
    done
    return 1
}

# The same for a moment only, to do something again after it (press a key
# once more); not a deadline of the test's.
wait_briefly() {  # seconds condition
    local i
    for ((i = 0; i < $1 * 20; i++)); do
        if (eval "$2") >/dev/null 2>&1; then return 0; fi
        sleep 0.05
    done
    return 1
}

# A failed check, under a name of its own ("ground", "keypad"), one line each.
fail_check() {  # dir name text
    echo "$2: $3" >>"$1/failures"
}

# Waits for a state the run cannot go on without: a failure when it does not come.
must_wait() {  # dir description condition
    wait_for "$3" || { fail_check "$1" run "waited $patience s in vain until $2"; return 1; }
}

# The wrapper the terminal runs: the same screen ("ready" on a cleared screen,
# the cursor after it) before and after each of two runs of the program, each
# left with Return; the second run is the one the test ends with SIGTERM.
# It shows the first screen only after a key has come, so that the window has
# the focus by then (terminals draw the cursor of a window without it
# hollow), and takes the keys that follow it within 0.3 s as part of it; its
# screens echo nothing, so a key pressed once too often leaves no trace. The
# line typed at the screen after the first run is kept in after-line.
write_wrapper() {  # dir prismola
    cat >"$1/wrapper.sh" <<EOF
#!/bin/bash
cd '$1'
touch started; IFS= read -rsn1 _; while IFS= read -rsn1 -t 0.3 _; do :; done
clear; printf ready; touch before; IFS= read -rs _
SHELL=/bin/sh script -qfe -c 'exec $2' log
echo \$? > status.part; mv status.part status
clear; printf ready; touch after; IFS= read -rs line
printf '%s' "\$line" > after-line.part; mv after-line.part after-line
SHELL=/bin/sh script -qfe -c 'exec $2' log-term
echo \$? > status-term.part; mv status-term.part status-term
clear; printf ready; touch after-term; IFS= read -rs _
EOF
    chmod +x "$1/wrapper.sh"
}

# Starts an X server and the terminal with the wrapper, and waits until the
# wrapper shows its first screen. Without a window manager the keys go to the
# window that has the focus, under the pointer.
start_terminal() {  # name dir prismola
    local name=$1 dir=$2 number
    : >"$dir/failures"
    write_wrapper "$dir" "$3"
    Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
    echo $! >"$dir/xvfb.pid"
    must_wait "$dir" "Xvfb has started" "[ -s '$dir/display' ]" || return 1
    number=$(cat "$dir/display")
    export DISPLAY=":$number"
    # The keypad types digits, as for a user with Num Lock on.
    xdotool key Num_Lock
    # setsid waits for the terminal if it has to fork to start it, so that
    # its process lives as long as the terminal does.
    # shellcheck disable=SC2046
    env -u COLORTERM LIBGL_ALWAYS_SOFTWARE=1 HOME="$dir" XDG_CONFIG_HOME="$dir/config" \
        setsid --wait $(terminal_command "$name" "$dir/wrapper.sh") >"$dir/terminal.log" 2>&1 </dev/null &
    echo $! >"$dir/terminal.pid"
    # A terminal that cannot start (a library it opens is missing, no
    # graphics) ends at once: that is its own failure, with what it said.
    must_wait "$dir" "the wrapper has started" \
        "[ -e '$dir/started' ] || ! process_alive $(cat "$dir/terminal.pid")" || return 1
    if [ ! -e "$dir/started" ]; then
        fail_check "$dir" run "the terminal ended before it ran the wrapper; the end of what it wrote:"
        tail -n 5 "$dir/terminal.log" | cut -c1-300 | sed 's/^/    | /' >>"$dir/failures"
        return 1
    fi
    focus_terminal "$dir" || return 1
    # Keys reach the terminal once it has taken the focus.
    # A key again after each second without: one that comes late is taken by
    # the wrapper as the rest of its first key, not typed into its screen.
    must_wait "$dir" "a key reaches the terminal" "[ -e '$dir/before' ] || { press x; wait_briefly 1 \"[ -e '$dir/before' ]\"; }" ||
        return 1
    # The wrapper's screen as the terminal draws it: drawn (more than one
    # colour) and the same in two screenshots in a row.
    must_wait "$dir" "the wrapper's screen is drawn" \
        "screenshot '$dir' '$dir/before.ppm' && [ \"\$($screen_tool colours '$dir/before.ppm')\" -gt 1 ] &&
         screenshot '$dir' '$dir/before-again.ppm' && cmp -s '$dir/before.ppm' '$dir/before-again.ppm'"
}

# The largest visible window below the root is the terminal's.
terminal_window() {
    local best="" best_area=0 window WIDTH HEIGHT X Y SCREEN root
    root=$(xdotool getdisplaygeometry | tr ' ' x)
    for window in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$window")"
        [ "${WIDTH}x${HEIGHT}" != "$root" ] || continue
        if ((WIDTH * HEIGHT > best_area)); then best=$window best_area=$((WIDTH * HEIGHT)); fi
    done
    echo "$best"
}

focus_terminal() {  # dir
    local window WIDTH HEIGHT X Y SCREEN
    must_wait "$1" "the terminal's window" '[ -n "$(terminal_window)" ]' || return 1
    window=$(terminal_window)
    echo "$window" >"$1/window"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool windowfocus "$window" mousemove 1599 1199 mousemove $((X + 40)) $((Y + 40))
}

# Real key events, as xdotool names them (KP_Enter, ctrl+End, minus).
press() { xdotool key --delay 40 "$@"; }

# A screenshot of the terminal's window as a binary PPM file.
screenshot() {  # dir file
    import -window "$(cat "$1/window")" -depth 8 "ppm:$2" 2>/dev/null
}

# The program's screen as its output so far draws it, as text: the first
# run's, or the one of the log named.
screen_text() {  # dir [log]
    $screen_tool text "$1/${2:-log}"
}
# Waits until a line of the screen matches an extended regular expression.
screen_shows() {  # dir pattern [log]
    wait_for "screen_text '$1' ${3:-log} | grep -qE -- '$2'"
}
must_show() {  # dir pattern [log]
    must_wait "$1" "the screen shows /$2/" "screen_text '$1' ${3:-log} | grep -qE -- '$2'"
}

# The step angle of the table on the screen: the angle of the row after
# "cos 0°".
table_step() {  # dir
    screen_text "$1" | grep -A1 '^ cos 0' | sed -n 2p | grep -oE '^ cos [0-9.]+' | awk '{print $2}'
}

# A process that runs: one that has ended but is not waited for yet
# (a zombie) does not.
process_alive() {  # pid
    grep -qE '^State:[[:space:]]+[^Z]' "/proc/$1/status" 2>/dev/null
}

# A process and all its descendants, gathered before any of them is ended
# (an orphan would leave the tree).
process_tree() {  # pid
    local child
    echo "$1"
    for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do process_tree "$child"; done
}

# The program running in the terminal.
program_pid() {  # dir
    local pid
    for pid in $(process_tree "$(cat "$1/terminal.pid")"); do
        if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = prismola ]; then
            echo "$pid"
            return 0
        fi
    done
    return 1
}

# Ends the terminal with what runs in it (the wrapper, script, the program)
# and its X server: the processes this test started, by their ids.
stop_terminal() {  # dir
    local pids=() pid
    for pid in "$(cat "$1/terminal.pid" 2>/dev/null)" "$(cat "$1/xvfb.pid" 2>/dev/null)"; do
        [ -n "$pid" ] && pids+=($(process_tree "$pid"))
    done
    ((${#pids[@]} == 0)) || kill "${pids[@]}" 2>/dev/null || true
}

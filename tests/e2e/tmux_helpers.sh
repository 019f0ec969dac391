# Shared by the tests that run prismola in a tmux pane: each test has its own
# tmux server (ctest runs tests side by side), always killed at the end.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/deadline.sh"
prismola=$(realpath "$1")
socket="prismola-$$-$(basename "$0" .sh)"
work=$(mktemp -d)
# CI has no TERM; tmux needs one to start its server.
if [ -z "${TERM:-}" ] || [ "$TERM" = dumb ]; then export TERM=xterm-256color; fi
# tmux runs a pane's command with $SHELL: fix it to sh, whatever the login
# shell, and let the pane's command exec its shell, so that the pane's
# process is the shell that starts prismola (dash keeps a parent otherwise).
export SHELL=/bin/sh

t() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
    t kill-server >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- pane:" >&2
    t capture-pane -p >&2 || true
    exit 1
}

# A pane of the given size running a plain shell without a prompt, no
# status line. (A line typed before the shell is ready for it, as on a busy
# machine, is echoed at once; a prompt printed after that would stand in
# front of what the line's commands write, such as EXIT=0.)
start_pane() {  # columns rows
    t new-session -d -x "$1" -y "$2" "exec env -u COLORTERM PS1= sh" \; set-option -g status off
    wait_until "pane is $1x$2" '[ "$(t display -p "#{pane_width}x#{pane_height}")" = "$1x$2" ]' "$1" "$2"
    # The terminal's own size follows the pane's a moment later.
    wait_until "the terminal is $1x$2" '[ "$(stty -F "$(t display -p "#{pane_tty}")" size)" = "$2 $1" ]' "$1" "$2"
}

# Polls a condition (a shell snippet) until it holds, with the patience of
# deadline.sh.
wait_until() {  # description condition [args for $1 $2 in the condition]
    local description=$1 condition=$2 until
    shift 2
    until=$(wait_end)
    while ((SECONDS < until)); do
        if (set -- "$@"; eval "$condition") >/dev/null 2>&1; then return 0; fi
        sleep 0.05
    done
    fail "waited $patience s in vain until $description"
}

pane_text() { t capture-pane -p; }
# One row of the pane (1-based), without its trailing blanks.
row() { pane_text | sed -n "$1p" | sed 's/ *$//'; }
wait_for_text() { wait_until "the pane shows '$1'" 'pane_text | grep -qF -- "$1"' "$1"; }
pane_flag() { t display -p "#{$1}"; }
# The prismola process that the pane's shell has started.
program_pid() { pgrep -P "$(pane_flag pane_pid)" -x prismola; }

# Clears the pane and waits until the shell has done so and is ready for
# the next line (the marker's line appears only once clear has run).
clear_pane() {
    cleared=$((${cleared:-0} + 1))
    t send-keys "clear; echo cleared-\$((1000 + $cleared))" Enter
    wait_until "the pane is cleared" 'pane_text | grep -qx "cleared-$((1000 + cleared))"'
}

# Starts prismola from the pane's shell, noting the terminal settings before
# and after, and its exit status. The command before the program's name goes
# in front of it on the line (env TERM=dumb, printf 5 |), the redirections
# after it.
run_in_pane() {  # [--prefix command-before] [redirections]
    local prefix=
    if [ "${1:-}" = --prefix ]; then
        prefix="$2 "
        shift 2
    fi
    rm -f "$work/stty-after"
    t send-keys "stty -a > $work/stty-before; $prefix$prismola ${1:-}; echo EXIT=\$?; stty -a > $work/stty-after" Enter
}

# The terminal as the run found it, once the run has stopped or ended: its
# settings as the shell has noted them after the run, and the modes the
# program sets while it has the screen.
expect_settings_restored() {  # [what the run was doing, for the messages]
    local context=${1:+$1: }
    wait_until "${context}the shell has noted the settings" '[ -s "$work/stty-after" ]'
    diff "$work/stty-before" "$work/stty-after" >&2 || fail "${context}terminal settings changed"
    [ "$(pane_flag alternate_on)" = 0 ] || fail "${context}still on the alternate screen"
    [ "$(pane_flag cursor_flag)" = 1 ] || fail "${context}cursor left hidden"
    [ "$(pane_flag keypad_flag)" = 0 ] || fail "${context}keypad left in application mode"
    [ "$(pane_flag keypad_cursor_flag)" = 0 ] || fail "${context}cursor keys left in application mode"
}

# The same at the end of a run, and the shell reads its keys again.
expect_terminal_restored() {
    expect_settings_restored
    t send-keys "echo alive-\$\$" Enter
    wait_until "the shell answers" 'pane_text | grep -qE "^alive-[0-9]+$"'
}

wait_for_exit() { wait_until "prismola has ended" 'pane_text | grep -qE "^EXIT=[0-9]+$"'; }

# The system calls a wait for input sleeps in, by machine: poll, and ppoll,
# which the C library's poll uses where the kernel has no poll (aarch64).
case $(uname -m) in
    x86_64) input_wait_calls="7 271" ;;
    aarch64) input_wait_calls="73" ;;
    *) input_wait_calls= ;;
esac

# What needs to see the program wait for input is skipped where those
# numbers are not known, rather than timed out waiting for it.
need_input_waits() {
    [ -z "$input_wait_calls" ] || return 0
    echo "SKIP: the system call numbers of poll and ppoll are not known for $(uname -m)"
    exit 77
}

# Whether the process is blocked waiting for input: in poll or ppoll with at
# least one descriptor. The program's pauses wait without a descriptor, and
# a process that is running or has ended is not waiting.
waits_for_input() {  # pid
    local call descriptors
    read -r call _ descriptors _ < "/proc/$1/syscall" || return 1
    [[ " $input_wait_calls " == *" $call "* ]] && [ "$((descriptors))" -gt 0 ]
}

# Whether the signal (by number) has been sent to the process and not yet
# delivered: blocked, or the process has not run since.
signal_pending() {  # pid signal-number
    local mask
    for mask in $(awk '/^(SigPnd|ShdPnd):/ { print $2 }' "/proc/$1/status"); do
        if (( (0x$mask >> ($2 - 1)) & 1 )); then return 0; fi
    done
    return 1
}

# Sends the signal and waits until the process has taken it and is waiting
# for input again, so that a key sent next comes after the signal's effect.
signal_and_settle() {  # signal pid
    local number; number=$(kill -l "$1")
    need_input_waits
    kill -"$1" "$2"
    wait_until "SIG$1 has been taken" '! signal_pending "$1" "$2"' "$2" "$number"
    wait_until "the process waits for input again" 'waits_for_input "$1"' "$2"
}

# Answers the key prompt. Keys typed before its short pause has ended are
# discarded, so the key is sent again until the run has ended: Ctrl-U, which
# a shell reading a line takes as "erase the line", so that a key sent once
# too often does no harm.
answer_prompt() {
    local until
    until=$(wait_end)
    while ((SECONDS < until)); do
        if pane_text | grep -qE "^EXIT=[0-9]+$"; then return 0; fi
        t send-keys C-u
        sleep 0.1
    done
    fail "the key prompt was not answered"
}

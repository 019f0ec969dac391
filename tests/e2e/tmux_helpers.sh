# Shared by the tests that run prismola in a tmux pane: each test has its own
# tmux server (ctest runs tests side by side), always killed at the end.
set -euo pipefail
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

# A pane of the given size running a plain shell, no status line.
start_pane() {  # columns rows
    t new-session -d -x "$1" -y "$2" "exec env -u COLORTERM PS1='$ ' sh" \; set-option -g status off
    wait_until "pane is $1x$2" '[ "$(t display -p "#{pane_width}x#{pane_height}")" = "$1x$2" ]' "$1" "$2"
    # The terminal's own size follows the pane's a moment later.
    wait_until "the terminal is $1x$2" '[ "$(stty -F "$(t display -p "#{pane_tty}")" size)" = "$2 $1" ]' "$1" "$2"
}

# Polls a condition (a shell snippet) for up to 10 s.
wait_until() {  # description condition [args for $1 $2 in the condition]
    local description=$1 condition=$2
    shift 2
    for _ in $(seq 200); do
        if (set -- "$@"; eval "$condition") >/dev/null 2>&1; then return 0; fi
        sleep 0.05
    done
    fail "timed out waiting until $description"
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
# and after, and its exit status.
run_in_pane() {  # [redirections]
    t send-keys "stty -a > $work/stty-before; $prismola ${1:-}; echo EXIT=\$?; stty -a > $work/stty-after" Enter
}

expect_terminal_restored() {
    wait_until "the shell has noted the settings" '[ -s "$work/stty-after" ]'
    diff "$work/stty-before" "$work/stty-after" >&2 || fail "terminal settings changed"
    [ "$(pane_flag alternate_on)" = 0 ] || fail "still on the alternate screen"
    [ "$(pane_flag cursor_flag)" = 1 ] || fail "cursor left hidden"
    [ "$(pane_flag keypad_flag)" = 0 ] || fail "keypad left in application mode"
    t send-keys "echo alive-\$\$" Enter
    wait_until "the shell answers" 'pane_text | grep -qE "^alive-[0-9]+$"'
}

wait_for_exit() { wait_until "prismola has ended" 'pane_text | grep -qE "^EXIT=[0-9]+$"'; }

# Whether the process is blocked waiting for input: in poll or ppoll with at
# least one descriptor. The program's pauses wait without a descriptor, and
# a process that is running or has ended is not waiting.
waits_for_input() {  # pid
    local call descriptors
    read -r call _ descriptors _ < "/proc/$1/syscall" || return 1
    case "$(uname -m):$call" in
        x86_64:7 | x86_64:271 | aarch64:73) [ "$((descriptors))" -gt 0 ] ;;
        *) return 1 ;;
    esac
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
    kill -"$1" "$2"
    wait_until "SIG$1 has been taken" '! signal_pending "$1" "$2"' "$2" "$number"
    wait_until "the process waits for input again" 'waits_for_input "$1"' "$2"
}

# Answers the key prompt. Keys typed before its short pause has ended are
# discarded, so the key is sent again until the run has ended: Ctrl-U, which
# a shell reading a line takes as "erase the line", so that a key sent once
# too often does no harm.
answer_prompt() {
    for _ in $(seq 100); do
        if pane_text | grep -qE "^EXIT=[0-9]+$"; then return 0; fi
        t send-keys C-u
        sleep 0.1
    done
    fail "the key prompt was not answered"
}

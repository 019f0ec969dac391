#!/usr/bin/env bash
# The processor time the program takes while it waits: in the line editor
# and at the key wait after the table, each over a few seconds, against its
# peer in the same run: `cat` waiting for input in an identical pane.
# Usage: bench/idle_cpu_bench.sh [path-to-prismola] [seconds]
set -euo pipefail
prismola=$(realpath "${1:-build/src/prismola}")
seconds=${2:-5}
socket="prismola-idle-$$"
if [ -z "${TERM:-}" ] || [ "$TERM" = dumb ]; then export TERM=xterm-256color; fi
export SHELL=/bin/sh  # tmux runs a pane's command with it
t() { tmux -L "$socket" -f /dev/null "$@"; }
trap 't kill-server >/dev/null 2>&1 || true' EXIT
ticks=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Percent of one core the process used over the measuring time.
measure() {  # pid
    local before after
    before=$(cpu_ticks "$1")
    sleep "$seconds"
    after=$(cpu_ticks "$1")
    awk -v d=$((after - before)) -v s="$seconds" -v k="$ticks" 'BEGIN { printf "%.2f", 100 * d / (s * k) }'
}
wait_for() {  # session text
    for _ in $(seq 500); do t capture-pane -p -t "$1" | grep -qF -- "$2" && return 0; sleep 0.02; done
    echo "timed out waiting for '$2'" >&2; exit 1
}
child_of_pane() { pgrep -P "$(t display -p -t "$1" '#{pane_pid}')" -x "$2"; }

# Started under a name of its own (argv[0]) to be found among other runs.
t new-session -d -s program -x 80 -y 50 "env -u COLORTERM bash -c 'exec -a prismola-idle-$$ $prismola'" \; set-option -g status off
t new-session -d -s peer -x 80 -y 50 "exec sh -c 'cat; sleep 100'"
wait_for program "n ein?"
program=$(pgrep -f "^prismola-idle-$$")
peer=$(child_of_pane peer cat)
editor=$(measure "$program")
catting=$(measure "$peer")
t send-keys -t program 2 Enter
wait_for program "Weiter mit beliebiger"
poll=$(measure "$program")
echo "processor time while waiting, over $seconds s each (percent of one core):"
echo "  prismola in the line editor      $editor %"
echo "  prismola at the key wait         $poll %"
echo "  peer: cat waiting for input      $catting %"

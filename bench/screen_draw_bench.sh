#!/usr/bin/env bash
# Drawing the n = 14 table (24576 rows) in a tmux pane of 80 x 50, from the
# Enter to the last line shown, against its peer: `cat` of the same text (as
# UTF-8) into an identical pane, in the same run. Reports the median times,
# their ratio, and the bytes each wrote to its terminal.
# Usage: bench/screen_draw_bench.sh [path-to-prismola] [runs]
set -euo pipefail
prismola=$(realpath "${1:-build/src/prismola}")
runs=${2:-5}
socket="prismola-bench-$$"
work=$(mktemp -d)
if [ -z "${TERM:-}" ] || [ "$TERM" = dumb ]; then export TERM=xterm-256color; fi
export SHELL=/bin/sh  # tmux runs a pane's command with it
t() { tmux -L "$socket" -f /dev/null "$@"; }
trap 't kill-server >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

printf '14\r\033' | "$prismola" | iconv -f CP437 -t UTF-8 > "$work/table.txt"
last_line="Weiter mit beliebiger Taste, Abbruch mit Esc"

now() { date +%s%N; }

# A fresh 80 x 50 pane with a shell in it.
pane=0
fresh_pane() {
    [ "$pane" -gt 0 ] && t kill-session -t "bench$pane"
    pane=$((pane + 1))
    t new-session -d -s "bench$pane" -x 80 -y 50 "exec env -u COLORTERM PS1='$ ' sh" \; set-option -g status off
    until [ "$(t display -p -t "bench$pane" '#{pane_width}x#{pane_height}')" = 80x50 ]; do sleep 0.01; done
}

wait_for_pane() {  # text
    until t capture-pane -p -t "bench$pane" | grep -qF -- "$1"; do sleep 0.002; done
}

# Times from the Enter of `keys` to the last line shown; the pane's output
# bytes are counted from just before the Enter.
time_draw() {  # setup-command keys
    fresh_pane
    t send-keys -t "bench$pane" "$1" Enter
    [ -n "$2" ] && wait_for_pane "n ein?"
    t pipe-pane -t "bench$pane" -o "cat > $work/bytes"
    sleep 0.1
    local start end
    start=$(now)
    if [ -n "$2" ]; then
        t send-keys -t "bench$pane" "$2" Enter
    else
        t send-keys -t "bench$pane" "cat $work/table.txt" Enter
    fi
    wait_for_pane "$last_line"
    end=$(now)
    sleep 0.2
    t pipe-pane -t "bench$pane"
    echo "$(( (end - start) / 1000 )) $(wc -c < "$work/bytes")"
}

# The same run with both standard streams redirected: the computation and
# the print rules alone, the floor under any drawing.
time_compute() {
    local start end
    start=$(now)
    printf '14\r\033' | "$prismola" > /dev/null
    end=$(now)
    echo "$(( (end - start) / 1000 ))"
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

t new-session -d -s keep "sleep 100000"  # keeps the server between panes
: > "$work/prismola.times"
: > "$work/cat.times"
for _ in $(seq "$runs"); do
    time_draw "$prismola" 14 >> "$work/prismola.times"
    time_draw "clear" "" >> "$work/cat.times"
    time_compute >> "$work/compute.times"
done
k=$(median < "$work/compute.times")
p=$(cut -d' ' -f1 "$work/prismola.times" | median)
c=$(cut -d' ' -f1 "$work/cat.times" | median)
pb=$(cut -d' ' -f2 "$work/prismola.times" | median)
cb=$(cut -d' ' -f2 "$work/cat.times" | median)
echo "n = 14 in tmux 80x50, median of $runs runs"
echo "prismola: ${p} us, ${pb} bytes to the terminal"
echo "cat:      ${c} us, ${cb} bytes to the terminal"
echo "prismola without a terminal (pipes): ${k} us"
awk -v p="$p" -v c="$c" -v k="$k" 'BEGIN {
    printf "ratio prismola / cat: %.2f (target <= 0.5)\n", p / c
    printf "ratio of the drawing alone (prismola - pipes) / cat: %.2f\n", (p - k) / c
}'

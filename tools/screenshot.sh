#!/usr/bin/env bash
# Makes doc/screen-n3.png: the n = 3 screen as a real terminal (xterm under
# Xvfb) shows it. Needs xvfb, xterm, x11-apps, netpbm and a monospace font
# (apt-get install xvfb xterm x11-apps netpbm fonts-dejavu-core).
# Usage: tools/screenshot.sh [path-to-prismola]
set -euo pipefail
prismola=$(realpath "${1:-build/src/prismola}")
out=$(realpath "$(dirname "$0")/..")/doc/screen-n3.png
display=:97
Xvfb "$display" -screen 0 1400x1200x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
# The keys come from a pipe that stays open, so the table waits for its key.
DISPLAY=$display LANG=C.UTF-8 xterm -xrm 'XTerm*directColor: true' -geometry 80x50+0+0 -fa 'DejaVu Sans Mono' -fs 10 \
    -bg black -fg grey -b 0 -bw 0 -name prismola -e sh -c "(printf '3\r'; sleep 6) | COLORTERM=truecolor '$prismola'" &
terminal=$!
sleep 3
window=$(DISPLAY=$display xwininfo -root -tree | awk '/"prismola"/ {print $1; exit}')
DISPLAY=$display xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pnmtopng > "$out"
kill "$terminal" 2>/dev/null || true
echo "wrote $out"

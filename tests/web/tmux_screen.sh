#!/usr/bin/env bash
# The screen the terminal build shows in an 80 x 50 tmux pane once the table
# of n is drawn and the program waits for a key: the 50 rows as text.
#   tests/web/tmux_screen.sh NATIVE_BINARY N
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
n=$2
source "$here/../e2e/tmux_helpers.sh" "$1"
start_pane 80 50
t send-keys "$prismola; echo EXIT=\$?" Enter
wait_for_text 'Gib die Winkelaufl'
t send-keys -l -- "$n"
t send-keys Enter
wait_for_text 'Weiter mit beliebiger Taste'
t capture-pane -p -J | head -50
t send-keys Escape
wait_for_exit

# Every way out of a run in a real terminal (a tmux pane of 80 x 50) gives
# the terminal back as it was found: the shell's screen, its settings, the
# cursor. Each way also ends with its own status and, where a report ends
# the run, the report and the key prompt on the program's screen first.
source "$(dirname "$0")/tmux_helpers.sh"

start_pane 80 50

# Starts a run and waits for the first question; leaves the pid in $pid.
start_run() {  # [redirections]
    clear_pane
    run_in_pane "${1:-}"
    wait_for_text "Gib die Winkelauflösung n ein?"
    pid=$(program_pid) || fail "no prismola process under the pane's shell"
}

expect_exit() {  # status
    wait_for_exit
    pane_text | grep -qx "EXIT=$1" || fail "exit status is not $1"
    expect_terminal_restored
}

# 1. A report: input 15 overflows in the row count. The report and its key
# prompt are the program's screen's (the headless console's tests check
# where they stand). A key typed ahead of the prompt is discarded from the
# terminal's input; the next one ends the run with the error's number, and
# the report stays in the shell once the terminal is given back.
# The line and an x after it are typed before the run starts, held by the
# terminal (its CR left as it is for them), so the x is certainly typed
# before the prompt.
rm -f "$work/stty-after" "$work/go"
clear_pane
held="stty -icrnl; until [ -e $work/go ]; do sleep 0.05; done"
after="status=\$?; stty icrnl; echo EXIT=\$status; stty -a > $work/stty-after"
t send-keys "stty -a > $work/stty-before; $held; $prismola; $after" Enter
tty=$(pane_flag pane_tty)
wait_until "CR is left as it is" 'stty -F "$1" -a | grep -qw -- -icrnl' "$tty"
t send-keys -l -- 15
t send-keys Enter x
wait_for_text "15^Mx"
touch "$work/go"
wait_for_text "Beliebige Taste zum Fortsetzen drücken"
pid=$(program_pid) || fail "no prismola process under the pane's shell"
# Had the x not been discarded, it would have ended the run after the pause.
need_input_waits
wait_until "the run waits for the key" 'waits_for_input "$1"' "$pid"
[ "$(pane_flag alternate_on)" = 1 ] || fail "the terminal was given back before the key"
answer_prompt
expect_exit 6
[ "$(pane_text | grep -c 'Überlauf in Modul PRISMOLA an Adresse 0E4B:0161')" = 1 ] \
    || fail "the report is not on the shell's screen once"

# 2. Esc at the key wait: the normal end, no prompt.
start_run
t send-keys -l -- 2
t send-keys Enter
wait_for_text "Weiter mit beliebiger Taste"
t send-keys Escape
expect_exit 0

# 3. The end of redirected input (the screen on the terminal): error 62,
# reported, no prompt since the input is redirected.
clear_pane
run_in_pane --prefix "printf 7 |"
expect_exit 62
pane_text | grep -qF "Eingabe nach Dateiende in Modul PRISMOLA an Adresse 0E4B:0079" \
    || fail "no report of error 62 in the shell"

# 4.-5. SIGTERM and SIGHUP while the editor waits: the terminal given back,
# then the run ends by the signal.
for signal in TERM HUP; do
    start_run
    kill -"$signal" "$pid"
    case $signal in TERM) expect_exit 143 ;; HUP) expect_exit 129 ;; esac
done

# 6. kill -SEGV while the editor waits: the terminal given back, and the
# program does not run on without it but dies of the signal.
start_run
kill -SEGV "$pid"
expect_exit 139

# 7.-8. SIGINT (Ctrl-Break) and the terminal's Ctrl-C while the editor
# waits: the interruption, with its key prompt.
for interrupt in SIGINT Ctrl-C; do
    start_run
    if [ "$interrupt" = SIGINT ]; then kill -INT "$pid"; else t send-keys C-c; fi
    wait_for_text "*Unterbrochen*"
    wait_for_text "Beliebige Taste zum Fortsetzen drücken"
    answer_prompt
    expect_exit 130
done

# 9. Standard input from a pipe that does not end: nothing reads the
# keyboard, so Ctrl-C keeps its usual meaning and ends the run.
rm -f "$work/stty-after"
clear_pane
# (In a script with a trap of its own, which goes on after the pipeline.)
t send-keys "sh -c 'trap : INT; sleep infinity | $prismola; echo EXIT=\$?; stty -a > $work/stty-after'" Enter
wait_for_text "Gib die Winkelauflösung n ein?"
t send-keys C-c
expect_exit 130

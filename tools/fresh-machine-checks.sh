#!/usr/bin/env bash
# Runs inside the clean root (tools/fresh-machine): clones the commit and
# tries the two commands of the README's first code block as a new developer
# types them. The test command must pass (its time and the test runners'
# summary lines are printed); the run command must show the prompt in a real
# terminal (tmux), and a table and Esc must end it with status 0.
#   fresh-machine-checks.sh GIT-DIR COMMIT LOG-DIR LOG-DIR-OUTSIDE test|run|both [SHELL-COMMAND]
# The logs are written to LOG-DIR, and named by the path they have outside.
# With a shell command, only that runs in the clone.
set -euo pipefail
origin=$1 commit=$2 logs=$3 shown=$4 only=$5 command=${6:-}
clone=/root/prismola
git clone -q --no-checkout "$origin" "$clone"
cd "$clone"
git checkout -q --detach "$commit"
if [ -n "$command" ]; then
    exec bash -c "$command"
fi

reported=""
fail() {
    echo "fresh-machine: FAIL: $*" >&2
    reported=1
    exit 1
}
# A step that fails without a word of its own still says where it stopped:
# the line of the command that failed, noted when it failed (in the EXIT
# trap $LINENO counts the trap's own lines). -E: also in a function.
set -E
failed_at="?"
trap 'failed_at=$LINENO' ERR
trap 'status=$?; [ "$status" -eq 0 ] || [ -n "$reported" ] ||
      echo "fresh-machine: FAIL: the checks stopped (status $status) at line $failed_at of $0" >&2' EXIT

# The commands, from the first code block: the one whose comment speaks of
# tests is the test command, the other the run command.
test_command="" run_command=""
while IFS= read -r line; do
    cmd=${line%%#*}
    cmd=${cmd%"${cmd##*[![:space:]]}"}
    [ -n "$cmd" ] || continue
    if [[ $line == *"#"*test* ]]; then test_command=$cmd; else run_command=$cmd; fi
done < <(awk '/^```/ { if (open) exit; open = 1; next } open' README.md)
if [ -z "$test_command" ] || [ -z "$run_command" ]; then
    fail "the README's first code block has no test command and run command"
fi

# The test command, with the limit a CI run has (90 minutes).
try_test() {
    local started=$SECONDS status=0 elapsed
    echo "fresh-machine: $test_command (log: $shown/test.log)" >&2
    timeout --kill-after=30 5400 bash -c "$test_command" >"$logs/test.log" 2>&1 || status=$?
    elapsed=$((SECONDS - started))
    # The suites (scripts/test's "== dir" lines), ctest's summaries and the
    # tests it skipped, the web tests' "N passed, N failed".
    awk '/^== / || /tests passed/ || /^Total Test time/ || /^[0-9]+ passed, [0-9]+ failed/ { print; next }
         /^The following tests did not run:/ { skipped = 1; print; next }
         skipped && /^[[:space:]]+[0-9]+ - / { print; next }
         { skipped = 0 }' "$logs/test.log" | grep -v '^== clang-' || true
    printf 'fresh-machine: %s took %dm%02ds, status %d\n' "$test_command" $((elapsed / 60)) $((elapsed % 60)) "$status"
    if [ "$status" -ne 0 ]; then
        tail -40 "$logs/test.log" | sed 's/^/    /' >&2
        fail "$test_command failed (status $status); the whole output is in $shown/test.log"
    fi
}

# The run command in a real terminal of 80 x 50 (tmux), kept after it ends
# so that its last screen can be read.
pane() { tmux capture-pane -p -N -t run; }
dead() { [ "$(tmux display-message -p -t run '#{pane_dead}')" = 1 ]; }
# Waits until the screen shows a text; false when it does not by the
# deadline, or the command has ended without it.
wait_screen() {  # seconds text
    local deadline=$((SECONDS + $1))
    while ((SECONDS < deadline)); do
        pane | grep -F -- "$2" >/dev/null && return 0
        dead && break
        sleep 0.1
    done
    pane | grep -F -- "$2" >/dev/null
}
show_screen() {
    pane >"$logs/run-screen.txt"
    grep -v '^[[:space:]]*$' "$logs/run-screen.txt" | tail -20 | sed 's/^/    /' >&2 || true
}
try_run() {
    local prompt=" Gib die Winkelauflösung n ein? " table_end=" Weiter mit beliebiger Taste, Abbruch mit Esc"
    local started=$SECONDS deadline status
    echo "fresh-machine: $run_command in tmux (screen: $shown/run-screen.txt)" >&2
    printf 'set -g remain-on-exit on\n' >/tmp/fresh-tmux.conf
    # The shell notes the command's status: tmux's own (pane_dead_status) was
    # seen to stay empty here after the program had ended.
    tmux -f /tmp/fresh-tmux.conf new-session -d -s run -x 80 -y 50 \
        "cd $clone && $run_command; echo \$? >/tmp/run-status.part && mv /tmp/run-status.part /tmp/run-status"
    # It installs and builds first: as long as that can take.
    wait_screen 900 "$prompt" || { show_screen; fail "$run_command did not show the prompt \"$prompt\""; }
    echo "fresh-machine: $run_command showed the prompt after $((SECONDS - started)) s"
    tmux send-keys -t run 1 Enter
    wait_screen 30 "$table_end" || { show_screen; fail "$run_command showed no table for n = 1"; }
    tmux send-keys -t run Escape
    deadline=$((SECONDS + 30))
    until [ -e /tmp/run-status ] || ((SECONDS >= deadline)); do sleep 0.1; done
    [ -e /tmp/run-status ] || { show_screen; fail "$run_command did not end after Esc"; }
    status=$(cat /tmp/run-status)
    pane >"$logs/run-screen.txt"
    [ "$status" = 0 ] || { show_screen; fail "$run_command ended with status $status after Esc, not 0"; }
    echo "fresh-machine: $run_command showed the table for n = 1 and ended with status 0 after Esc"
    tmux kill-server
}

# The run command through a pipe, as a user scripts it: the program's
# output alone on standard output, the script's words on standard error,
# which say where the program is. Where the test command has not run first,
# what it installed must be the program's packages only.
try_run_piped() {
    local status=0 before=/tmp/packages-before installed
    dpkg-query -W -f '${binary:Package}\n' | sed 's/:.*//' | sort -u >"$before"
    echo "fresh-machine: printf '2\\r\\033' | $run_command (output: $shown/run-piped.out)" >&2
    printf '2\r\033' | timeout 900 bash -c "$run_command" >"$logs/run-piped.out" 2>"$logs/run-piped.err" || status=$?
    [ "$status" = 0 ] || { tail -20 "$logs/run-piped.err" >&2; fail "the piped $run_command ended with status $status"; }
    grep -qa $' cos 90 \xf8=  5.920150437585536D-16 \r$' "$logs/run-piped.out" ||
        fail "the piped $run_command wrote no table for n = 2 to standard output"
    grep -q "the program is .*build/src/prismola" "$logs/run-piped.err" ||
        fail "$run_command did not say where the program is"
    if [ "$only" = run ]; then
        installed=$(dpkg-query -W -f '${binary:Package}\n' | sed 's/:.*//' | sort -u | comm -13 "$before" -)
        test_only=$(comm -12 <(bash scripts/deps --list-tests | sort -u) <(printf '%s\n' "$installed"))
        [ -z "$test_only" ] || fail "$run_command installed what only the tests need: $test_only"
        echo "fresh-machine: $run_command installed $(wc -w <<<"$installed") packages, none only for the tests"
    fi
    echo "fresh-machine: the piped $run_command wrote the table for n = 2 and said where the program is"
}

[ "$only" = run ] || try_test
[ "$only" = test ] || try_run_piped
[ "$only" = test ] || try_run
echo "fresh-machine: ok"

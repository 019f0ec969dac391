# The Windows program in a run with both streams redirected, interrupted:
# input from a fifo that stays open, output to a file, and Ctrl-C sent as
# wine delivers it (SIGINT to the program's process becomes the console's
# CTRL_C_EVENT). The run ends with 130, as it does on the console, not with
# the status Windows' own handler gives (0xC000013A).
#   tests/e2e/windows/wine_interrupt_test.sh PRISMOLA.EXE
# wine runs with the prefix in WINEPREFIX (the caller's).
set -euo pipefail
exe=$(realpath "$1")
wine_run=$(realpath "$(dirname "$0")/../../../scripts/wine-run")
: "${WINEPREFIX:?the wine prefix to run in}"
export WINEPREFIX
work=$(mktemp -d)
pid=
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Polls a condition (a shell snippet) every 50 ms for up to 30 s.
wait_until() {  # description condition
    for _ in $(seq 600); do
        if (eval "$2") >/dev/null 2>&1; then return 0; fi
        sleep 0.05
    done
    fail "timed out waiting until $1"
}

# Whether a thread of the process is in read(2) on the fifo: the program
# waits for its input, long after its handlers are in place.
reads_the_fifo() {  # pid
    local task call descriptor
    for task in /proc/"$1"/task/*; do
        read -r call descriptor _ <"$task/syscall" || continue
        [ "$call" = 0 ] && [ "$(readlink "/proc/$1/fd/$((descriptor))")" = "$work/keys" ] && return 0
    done
    return 1
}

mkfifo "$work/keys"
# Open for reading and writing, so that neither end waits for the other and
# the program's input never ends.
exec 3<>"$work/keys"
# wine-run execs wine, which execs its loader: the process started here is
# the program's.
sh "$wine_run" "$exe" <"$work/keys" >"$work/out" 2>"$work/err" 3>&- &
pid=$!
wait_until "the program reads its input" 'reads_the_fifo "$pid"'
kill -INT "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" = 130 ] || fail "the interrupted run ended with $status, not 130 (standard error: $(cat "$work/err"))"
echo "PASS: wine interrupt of a redirected run"

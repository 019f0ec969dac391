# How long an end-to-end test waits. The test has ctest's TIMEOUT, which
# tests/e2e/CMakeLists.txt hands in as PRISMOLA_TEST_TIMEOUT (300 s when the
# script is run by hand); it ends a little before that, so that a state that
# never comes is reported, with what the test waited for, and the test
# still cleans up after itself.
test_deadline=$((SECONDS + ${PRISMOLA_TEST_TIMEOUT:-300} - 20))

# One wait for a state (a key's effect, a redrawn screen, a terminal's
# window), which a right program reaches in well under a second here, gives
# it a minute on a machine of 8 processors or more, and longer as the
# machine has fewer processors or more work than processors when the test
# starts (4 times on 2 processors, twice again at a load of twice their
# number): a small or busy machine does not fail a right program, and a
# wrong one fails in minutes, not at ctest's limit.
processors=$(nproc)
load=$(cut -d' ' -f1 /proc/loadavg)
busy=$((1 + ${load%.*} / processors))
patience=$((60 * busy * (processors < 8 ? 8 : processors) / processors))

# The moment the wait that starts now gives up: its patience, within the
# test's time.
wait_end() {
    local end=$((SECONDS + patience))
    echo $((end < test_deadline ? end : test_deadline))
}

# Whether the test's time is not yet up.
time_left() { ((SECONDS < test_deadline)); }

# A run of the program that cannot hang the test: it is ended when the
# test's time is up.
bounded() { timeout -k 5 "$((test_deadline - SECONDS > 1 ? test_deadline - SECONDS : 1))" "$@"; }

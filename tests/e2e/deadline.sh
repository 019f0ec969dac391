# The time an end-to-end test has: ctest's TIMEOUT for it, which
# tests/e2e/CMakeLists.txt hands in as PRISMOLA_TEST_TIMEOUT (300 s when the
# script is run by hand). A wait for a state may take all that is left of
# it but a margin, so that a busy machine is given the time it needs and a
# state that never comes is reported, with what the test waited for, before
# ctest ends the test (and the test still cleans up after itself).
test_deadline=$((SECONDS + ${PRISMOLA_TEST_TIMEOUT:-300} - 20))

# Whether the test's time is not yet up.
time_left() { ((SECONDS < test_deadline)); }

# A run of the program that cannot hang the test: it is ended when the
# test's time is up.
bounded() { timeout -k 5 "$((test_deadline - SECONDS > 1 ? test_deadline - SECONDS : 1))" "$@"; }

# The sampled sweep: the edges of every range of n and a few hundred more,
# with both arithmetics (the whole sweep: tests/e2e/sweep.py by hand).
exec python3 "$(dirname "$0")/sweep.py" --sample "$1"

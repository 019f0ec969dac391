#!/usr/bin/env bash
# cmake --install puts the program in bin/ and its man page in
# share/man/man1/ of a scratch prefix; the page renders and the program runs.
set -euo pipefail
source "$(dirname "$0")/deadline.sh"
build=$(realpath "$(dirname "$1")/..")
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
[ -x "$prefix/bin/prismola" ] || { echo "FAIL: no bin/prismola"; exit 1; }
page=$(MANWIDTH=80 man -l "$prefix/share/man/man1/prismola.1" 2>&1)
for section in NAME SYNOPSIS DESCRIPTION KEYS "EXIT STATUS" ENVIRONMENT FILES; do
    grep -q "^$section" <<< "$page" || { echo "FAIL: the man page has no $section"; exit 1; }
done
out=$(printf '2\r\033' | bounded "$prefix/bin/prismola" | tr -d '\r' | sed -n 11p)
[ "$out" = " cos 90 $(printf '\xf8')=  5.920150437585536D-16 " ] || { echo "FAIL: the installed program: $out"; exit 1; }
echo "install: bin/prismola and its man page"

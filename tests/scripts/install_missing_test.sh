#!/usr/bin/env bash
# scripts/install-missing against a package database of our own (fake
# dpkg, dpkg-query and apt-get on the PATH): a package counts as installed
# only for this machine's architecture or for all, so a foreign copy
# (libmpfr-dev:arm64 on amd64) still has the native one installed; and a
# failing apt-get is shown with its output and the packages asked for.
set -uo pipefail
script=$(realpath "$(dirname "$0")/../../scripts/install-missing")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir "$work/bin"
# The database: one line per installed copy, "name architecture".
cat >"$work/bin/dpkg" <<'END'
#!/bin/sh
[ "$1" = --print-architecture ] && echo amd64
END
cat >"$work/bin/dpkg-query" <<'END'
#!/bin/sh
# dpkg-query -W -f '${db:Status-Abbrev} ${Architecture}\n' NAME
found=1
while read -r name arch; do
  [ "$name" = "$4" ] && { printf 'ii  %s\n' "$arch"; found=0; }
done < "$FAKE_DATABASE"
exit $found
END
cat >"$work/bin/apt-get" <<'END'
#!/bin/sh
echo "$*" >> "$FAKE_APT_LOG"
[ -z "$FAKE_APT_FAILS" ] || { echo "E: Unable to locate package $FAKE_APT_FAILS"; exit 100; }
END
printf '#!/bin/sh\necho 0\n' >"$work/bin/id"
chmod +x "$work/bin/"*
export PATH=$work/bin:$PATH FAKE_DATABASE=$work/database FAKE_APT_LOG=$work/apt.log FAKE_APT_FAILS=

# case: database lines, packages asked for, what apt-get must install ("" for nothing)
check() {
  local name=$1 database=$2 expected=$3
  shift 3
  printf '%b' "$database" >"$work/database"
  : >"$work/apt.log"
  bash "$script" "$@" 2>"$work/stderr" || fail "$name: status $? ($(cat "$work/stderr"))"
  local installed
  installed=$(sed -n 's/^.*install -y -qq //p' "$work/apt.log")
  [ "$installed" = "$expected" ] || fail "$name: installed '$installed', expected '$expected'"
}
check "a foreign copy only" 'libmpfr-dev arm64\n' libmpfr-dev libmpfr-dev
check "both copies" 'libmpfr-dev arm64\nlibmpfr-dev amd64\n' "" libmpfr-dev
check "the native copy" 'libmpfr-dev amd64\n' "" libmpfr-dev
check "an Architecture: all package" 'console-setup-linux all\n' "" console-setup-linux
check "the foreign copy asked for" 'libmpfr-dev arm64\n' "" libmpfr-dev:arm64
check "the foreign copy asked for, the native there" 'libmpfr-dev amd64\n' libmpfr-dev:arm64 libmpfr-dev:arm64
check "some missing" 'g++ amd64\n' "cmake libgmp-dev" g++ cmake libgmp-dev

# A failing install says so, with apt-get's own words.
printf '' >"$work/database"
status=0
FAKE_APT_FAILS=libnothing-dev bash "$script" cmake libnothing-dev 2>"$work/stderr" || status=$?
[ "$status" -ne 0 ] || fail "a failing apt-get: status 0"
grep -q "the packages asked for: cmake libnothing-dev" "$work/stderr" || fail "a failing apt-get: no list of packages: $(cat "$work/stderr")"
grep -q "E: Unable to locate package libnothing-dev" "$work/stderr" || fail "a failing apt-get: its output not shown"

[ "$failures" -eq 0 ] && echo "install-missing: all cases passed"
exit $((failures > 0))

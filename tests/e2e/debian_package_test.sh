#!/usr/bin/env bash
# The Debian package as a user meets it: cpack -G DEB makes
# prismola_<version>_<arch>.deb from this build; apt-get installs it; the
# installed /usr/bin/prismola gives the n = 2 table through pipes as the
# built program does, and `man prismola` shows the page; apt-get purge
# removes it again and no file of it remains. lintian finds no error in it.
#
# It changes the machine's installed packages for a moment, so it needs root
# and a Debian machine (else it is skipped, status 77), waits for any other
# run of it on the same machine (a lock), and leaves a machine alone where a
# prismola is installed already.
set -euo pipefail
build=$(realpath "$(dirname "$1")/..")
program=$(realpath "$1")
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

[ "$(id -u)" -eq 0 ] || skip "needs root to install the package (apt-get install, apt-get purge)"
command -v apt-get >/dev/null && command -v dpkg-shlibdeps >/dev/null \
  || skip "needs apt-get and dpkg-shlibdeps (dpkg-dev): a Debian machine"

work=$(mktemp -d)
installed=no
cleanup() {
  if [ "$installed" = yes ]; then
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 purge -y -qq prismola \
      </dev/null >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack -G DEB"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$work/prismola_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work")"

if command -v lintian >/dev/null; then
  lintian "$deb" >"$work/lintian" 2>/dev/null || true
  ! grep '^E:' "$work/lintian" || fail "lintian reports errors"
fi

# The files of the package, as paths on the machine.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./|/|; /[^/]$/p' >"$work/files"
grep -qx /usr/bin/prismola "$work/files" || fail "the package has no /usr/bin/prismola"

exec 9>/tmp/prismola-debian-package-test.lock
flock -w 900 9 || fail "another run of this test holds the lock"
if dpkg-query -W -f='${Status}' prismola 2>/dev/null | grep -q 'installed'; then
  skip "a prismola package is installed on this machine already; it is left alone"
fi
while read -r file; do
  [ ! -e "$file" ] || skip "$file exists already; the package would take its place"
done <"$work/files"

# What apt-get adds besides prismola (the libraries it depends on, on a
# machine without them) is purged again at the end.
added=$(apt-get -s install "$deb" 2>/dev/null | awk '$1 == "Inst" && $2 != "prismola" { print $2 }' | tr '\n' ' ')
installed=yes
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$deb" \
  </dev/null >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "apt-get install"; }

[ "$(/usr/bin/prismola --version | head -1)" = "prismola $version" ] || fail "--version: $(/usr/bin/prismola --version)"
printf '2\r\033' | /usr/bin/prismola >"$work/installed.out" || fail "the installed program's status $?"
printf '2\r\033' | "$program" >"$work/built.out"
cmp "$work/installed.out" "$work/built.out" || fail "the installed program's n = 2 table differs"
grep -qa '5.920150437585536D-16' "$work/installed.out" || fail "no n = 2 table"

page=$(MANPATH=/usr/share/man MANWIDTH=80 man prismola 2>&1) || fail "man prismola: $page"
grep -q "^PRISMOLA(1)" <<<"$page" || fail "man prismola shows no page: $(head -3 <<<"$page")"
grep -q "prismola $version" <<<"$page" || fail "the man page does not give version $version"

DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 purge -y -qq prismola \
  </dev/null >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; fail "apt-get purge"; }
installed=no
if [ -n "${added// /}" ]; then
  # shellcheck disable=SC2086  # one package name a word
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 purge -y -qq $added \
    </dev/null >>"$work/purge.log" 2>&1 || { cat "$work/purge.log"; fail "apt-get purge $added"; }
fi
! dpkg-query -W -f='${Status}' prismola 2>/dev/null | grep -q 'installed' || fail "still installed after purge"
while read -r file; do
  [ ! -e "$file" ] || fail "$file remains after apt-get purge"
done <"$work/files"
[ ! -e /usr/share/doc/prismola ] || fail "/usr/share/doc/prismola remains after apt-get purge"
[ -z "${added// /}" ] || echo "purged again what the install added: $added"
echo "debian package: $(basename "$deb") installed, its program and man page checked, purged without a trace"

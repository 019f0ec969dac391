#!/usr/bin/env bash
# The Debian package as a user meets it: cpack -G DEB makes
# prismola_<version>_<arch>.deb from this build, and lintian finds no error
# in it. Then, in a throw-away overlay of a clean Debian root (debootstrap's
# minbase and man-db, built once by tools/fresh-machine-root.sh and cached),
# apt-get installs it with what it depends on; the installed
# /usr/bin/prismola gives the n = 2 table through pipes as the built program
# does, and `man prismola` shows the page; apt-get purge, and autoremove of
# what came with it, leave the root's packages and files as they were.
#
# The machine's own packages are not touched. It needs root (the root's
# mounts and chroot) and a Debian machine, else it is skipped (status 77).
set -euo pipefail
source "$(dirname "$0")/deadline.sh"
here=$(realpath "$(dirname "$0")")
tools=$here/../../tools
build=$(realpath "$(dirname "$1")/..")
program=$(realpath "$1")
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

[ "$(id -u)" -eq 0 ] || skip "needs root for the throw-away root it installs into (mounts, chroot)"
command -v dpkg-shlibdeps >/dev/null && [ -f /etc/apt/sources.list.d/debian.sources ] \
  || skip "needs dpkg-shlibdeps (dpkg-dev) and the Debian archive's sources: a Debian machine"

# The scratch folder holds the overlay's upper layer, which an overlay
# cannot be: where /var/tmp is one itself (this test run inside
# tools/fresh-machine), the memory file system of /dev/shm holds it.
scratch=/var/tmp
[ "$(stat -f -c %T "$scratch")" != overlayfs ] || scratch=/dev/shm
work=$(mktemp -d "$scratch/prismola-package.XXXXXX")
trap 'rm -rf --one-file-system "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack -G DEB"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$work/prismola_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work")"

if command -v lintian >/dev/null; then
  lintian "$deb" >"$work/lintian" 2>/dev/null || true
  ! grep '^E:' "$work/lintian" || fail "lintian reports errors"
fi

# The files of the package, as paths in the root.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./|/|; /[^/]$/p' >"$work/files"
grep -qx /usr/bin/prismola "$work/files" || fail "the package has no /usr/bin/prismola"

cache=${PRISMOLA_PACKAGE_ROOT_CACHE:-$HOME/.cache/prismola-package-root}
root=$(bash "$tools/fresh-machine-root.sh" "$cache" man-db) || fail "no clean root to install into"
# What apt-get fetches for the package is kept for the next run, and handed
# to each run as a copy (two runs at once each have their own apt).
mkdir -p "$cache/archives" "$work/io"
cp "$deb" "$work/io/"
printf '2\r\033' | bounded "$program" >"$work/built.out"

cat >"$work/io/inside.sh" <<'EOF'
set -eu
cd /mnt/io
export DEBIAN_FRONTEND=noninteractive
installed() { dpkg-query -W -f '${Package} ${Status}\n' | awk '$4 == "installed" { print $1 }' | sort; }
installed >packages-before
cp /mnt/archives/*.deb /var/cache/apt/archives/ 2>/dev/null || true
apt-get install -y -qq --no-install-recommends ./prismola_*.deb </dev/null >install.log 2>&1
installed >packages-installed
prismola --version >version
printf '2\r\033' | timeout 60 prismola >installed.out
MANWIDTH=80 man prismola >man.txt 2>&1
apt-get purge -y -qq prismola </dev/null >purge.log 2>&1
apt-get autoremove --purge -y -qq </dev/null >>purge.log 2>&1
installed >packages-after
EOF
bounded bash "$tools/fresh-machine-enter.sh" --overlay "$root" --bind "$work/io" /mnt/io \
  --bind-ro "$cache/archives" /mnt/archives "$work/root" /bin/sh /mnt/io/inside.sh \
  || { cat "$work/io/install.log" "$work/io/purge.log" 2>/dev/null | tail -20; fail "installing and purging in the root"; }

io=$work/io
for fetched in "$work/root/upper/var/cache/apt/archives"/*.deb; do
  [ -e "$fetched" ] && [ ! -e "$cache/archives/${fetched##*/}" ] || continue
  cp "$fetched" "$cache/archives/.${fetched##*/}.part" && mv "$cache/archives/.${fetched##*/}.part" "$cache/archives/${fetched##*/}"
done
[ "$(head -1 "$io/version")" = "prismola $version" ] || fail "--version: $(cat "$io/version")"
cmp "$io/installed.out" "$work/built.out" || fail "the installed program's n = 2 table differs"
grep -qa '5.920150437585536D-16' "$io/installed.out" || fail "no n = 2 table"
grep -q "^PRISMOLA(1)" "$io/man.txt" || fail "man prismola shows no page: $(head -3 "$io/man.txt")"
grep -q "prismola $version" "$io/man.txt" || fail "the man page does not give version $version"
diff "$io/packages-before" "$io/packages-after" || fail "the root's packages after the purge are not the ones before"
# The files of the package are gone from the root's upper layer (what the
# run changed); the upper layer of the overlay lives on in $work/root.
while read -r file; do
  [ ! -e "$work/root/upper$file" ] || fail "$file remains after apt-get purge"
done <"$work/files"
[ ! -e "$work/root/upper/usr/share/doc/prismola" ] || fail "/usr/share/doc/prismola remains after apt-get purge"
added=$(comm -13 "$io/packages-before" "$io/packages-installed" | grep -vx prismola | tr '\n' ' ' || true)
echo "debian package: $(basename "$deb") installed in a clean root${added:+ (with ${added% })}, its program and man page checked, purged without a trace"

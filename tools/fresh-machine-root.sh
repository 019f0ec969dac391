#!/usr/bin/env bash
# Builds, once, the clean root tools/fresh-machine tries the README's
# commands in: Debian bookworm as debootstrap's minbase lays it, from the
# archive this machine uses, with what a new developer's machine of this kind
# comes with and nothing else. Kept in the cache folder under a key made of
# this file and the archive's sources, so a change to either builds a new
# one (and removes the old). Prints the root's path.
#   tools/fresh-machine-root.sh CACHE [PACKAGE...]
# With packages named, the root has those instead of the developer's
# (tests/e2e/debian_package_test.sh installs the package into such a root).
set -euo pipefail
here=$(dirname "$(realpath "$0")")
cache=$1
sources=/etc/apt/sources.list.d/debian.sources
# What a new machine ships: the toolchain with CTest, GoogleTest and
# GoogleMock, Google Benchmark, tmux, the code tools and the debuggers.
# Node.js is left out: the new machine's comes from an archive this one does
# not reach, and the project's scripts install Debian's where it is missing.
# Recommended packages are left out too, so the root has no library that
# only happens to be there.
packages=(g++ cmake make git ca-certificates libgtest-dev libgmock-dev libbenchmark-dev tmux
          clang-format clang-tidy cppcheck clangd bear gdb valgrind heaptrack python3)
if (($# > 1)); then packages=("${@:2}"); fi

if [ ! -f "$sources" ]; then
    echo "fresh-machine: no $sources: the root is made from the Debian archive this machine uses" >&2
    exit 1
fi
# The certificate authorities this machine trusts besides Debian's (those of
# a TLS-inspecting proxy, say): without them npm cannot reach its registry
# from the root as it does from here.
local_cas=(/usr/local/share/ca-certificates/*.crt)
[ -e "${local_cas[0]}" ] || local_cas=()

key=$({ cat "$0" "$sources" "${local_cas[@]}"; echo "${packages[*]}"; } | sha256sum | cut -c1-16)
root=$cache/root-$key
mkdir -p "$cache"
exec 9>"$cache/lock"
flock 9
if [ -d "$root" ]; then
    echo "$root"
    exit 0
fi

command -v debootstrap >/dev/null || bash "$here/../scripts/install-missing" debootstrap
mirror=$(awk '$1 == "URIs:" { print $2; exit }' "$sources")
suite=$(awk '$1 == "Suites:" { print $2; exit }' "$sources")
part=$root.part
rm -rf --one-file-system "$part"
echo "fresh-machine: building a clean $suite root from $mirror in $part (a few minutes, once)" >&2
started=$SECONDS
debootstrap --variant=minbase "$suite" "$part" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
    { tail -20 "$cache/debootstrap.log" >&2; exit 1; }
# The archive as this machine has it: the release, its updates and security.
rm -f "$part/etc/apt/sources.list"
cp "$sources" "$part/etc/apt/sources.list.d/debian.sources"
# ca-certificates adds them to the trusted bundle when it is installed.
mkdir -p "$part/usr/local/share/ca-certificates"
((${#local_cas[@]} == 0)) || cp "${local_cas[@]}" "$part/usr/local/share/ca-certificates/"
bash "$here/fresh-machine-enter.sh" "$part" /bin/sh -c "
    apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ${packages[*]} &&
    apt-get clean" >"$cache/install.log" 2>&1 ||
    { tail -20 "$cache/install.log" >&2; exit 1; }
rm -f "$part/etc/resolv.conf"
mv "$part" "$root"
for old in "$cache"/root-*; do
    [ "$old" = "$root" ] || rm -rf --one-file-system "$old"
done
echo "fresh-machine: root built in $((SECONDS - started)) s" >&2
echo "$root"

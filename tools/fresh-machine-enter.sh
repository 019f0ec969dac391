#!/usr/bin/env bash
# Runs a command as root inside a root folder, in a mount and PID namespace
# of its own: every mount made here and every process started in it goes
# away with it, also when the command leaves servers behind.
#   tools/fresh-machine-enter.sh [--overlay LOWER] [--bind[-ro] HOST PATH]... ROOT COMMAND...
# --overlay: ROOT is an empty scratch folder, and the command runs in an
# overlay of LOWER whose changes go to ROOT/upper, so LOWER stays as it was.
# --bind, --bind-ro: HOST is seen at PATH inside (a folder or a file).
# The command gets a clean environment (HOME, PATH, LANG, TERM) and no input.
set -euo pipefail
if [ -z "${FRESH_MACHINE_INSIDE:-}" ]; then
    # Private propagation: nothing mounted inside is seen outside, so the
    # scratch folder holds no mount when it is removed. The command dies with
    # whoever started it (--kill-child), also on Ctrl-C.
    FRESH_MACHINE_INSIDE=1 exec unshare --mount --propagation private --pid --fork --kill-child \
        bash "$0" "$@"
fi
unset FRESH_MACHINE_INSIDE

lower="" binds=()
while (($#)); do
    case $1 in
    --overlay) lower=$2; shift 2 ;;
    --bind | --bind-ro) binds+=("$1" "$2" "$3"); shift 3 ;;
    *) break ;;
    esac
done
root=$1
shift

if [ -n "$lower" ]; then
    mkdir -p "$root/upper" "$root/work" "$root/merged"
    mount -t overlay overlay -o "lowerdir=$lower,upperdir=$root/upper,workdir=$root/work" "$root/merged"
    root=$root/merged
fi

mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --bind /dev "$root/dev"
# A pseudo-terminal instance of its own, for tmux, script(1) and the terminals.
mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts "$root/dev/pts"
mount --bind "$root/dev/pts/ptmx" "$root/dev/ptmx"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
# Names resolve as on this machine, so apt reaches the archive as it does.
cp -L /etc/resolv.conf "$root/etc/resolv.conf"

for ((i = 0; i < ${#binds[@]}; i += 3)); do
    host=${binds[i + 1]} path=$root${binds[i + 2]}
    if [ -d "$host" ]; then mkdir -p "$path"; else mkdir -p "$(dirname "$path")" && touch "$path"; fi
    mount --bind "$host" "$path"
    [ "${binds[i]}" = --bind ] || mount -o remount,bind,ro "$path"
done

exec chroot "$root" /usr/bin/env -i HOME=/root LANG="${LANG:-C.UTF-8}" TERM="${TERM:-xterm}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@" </dev/null

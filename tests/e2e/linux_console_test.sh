# The program on a real Linux console: Debian's kernel (linux-image-amd64)
# booted in qemu-system-x86_64 with the standard VGA, from an initramfs of
# busybox-static, the program and its libraries; no disk, no network. Five
# machines side by side (tests/e2e/linux_console.py says what each checks):
# the 50 rows by the 8 x 8 font from 25 and the cells at 50, a user's own
# font and map, a refusal, the cursor's shapes, Ctrl-Z, fg and a fatal
# signal. The cells are compared with the terminal build's screen in tmux.
# Skipped where qemu or a kernel to boot cannot be had
# (scripts/terminal-deps installs them).
set -euo pipefail
prismola=$(realpath "$1")
here=$(dirname "$0")

for tool in qemu-system-x86_64 tmux python3 ldd; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/terminal-deps installs it)"
        exit 77
    fi
done
if [ "$(uname -m)" != x86_64 ]; then
    echo "SKIP: the machine's kernel and the program are x86-64 ones"
    exit 77
fi
# The newest of Debian's kernels, readable by whoever runs the test.
kernel=$(ls -v /boot/vmlinuz-* 2>/dev/null | tail -n 1 || true)
if [ -z "$kernel" ] || [ ! -r "$kernel" ]; then
    echo "SKIP: no readable kernel in /boot (linux-image-amd64; scripts/terminal-deps installs it)"
    exit 77
fi
# A busybox that needs no libraries (ldd refuses a static program).
if [ ! -x /bin/busybox ] || ldd /bin/busybox >/dev/null 2>&1; then
    echo "SKIP: no static busybox (busybox-static; scripts/terminal-deps installs it)"
    exit 77
fi
exec python3 "$here/linux_console.py" "$prismola" "$kernel"

#!/usr/bin/env python3
"""Runs inside a terminal: records the bytes the terminal sends for each key.

Puts the tty in raw mode, switches on the modes the program asks for while it
runs (keypad transmit mode and metaSendsEscape), then presses every key with
xdotool as a real key event, each followed by a marker key. The bytes before
the marker's byte are the key's; the marker alone means the key sent nothing.
Writes "key hex-bytes" lines (or "key none") to the output file.

Usage: record_terminal_keys_recorder.py OUTPUT KEY-FILE (one xdotool key name a line)
"""
import os
import select
import subprocess
import sys
import termios
import tty

# A key whose byte no key sequence contains: a comma is neither a parameter
# nor a final byte of any terminal's key sequence.
MARKER_KEY = "comma"
MARKER = b","
# A key's bytes and the marker arrive within this time of xdotool's return;
# a marker that never comes means the terminal kept the key (a menu, a paste).
DEADLINE_SECONDS = 3.0

ENTER_MODES = b"\x1b[?1h\x1b=\x1b[?1036h"
LEAVE_MODES = b"\x1b[?1l\x1b>\x1b[?1036l"


def read_until_marker(fd, deadline):
    """The bytes up to the marker, or None when it did not come in time."""
    data = b""
    while True:
        ready, _, _ = select.select([fd], [], [], deadline)
        if not ready:
            return None
        data += os.read(fd, 4096)
        if data.endswith(MARKER):
            return data[: -len(MARKER)]


def drain(fd):
    while select.select([fd], [], [], 0.3)[0]:
        os.read(fd, 4096)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout


def focus():
    """Gives the terminal's window the keyboard focus; there is no window manager.

    The terminal's window is the largest visible one below the root. The
    focus goes to it, and the pointer into it near its top left corner, which
    stays inside when a terminal shrinks its window (a zoom key): keys go to
    the window under the pointer inside the focus window, the one that draws
    the text in terminals made of several windows. The pointer goes out and
    in again, because some terminals ignore keys until they see the focus
    come in.
    """
    root = xdotool("getdisplaygeometry").split()
    windows = []
    for window in xdotool("search", "--onlyvisible", "--name", "").split():
        values = dict(line.split("=", 1) for line in xdotool("getwindowgeometry", "--shell", window).split())
        size = (int(values.get("WIDTH", 0)), int(values.get("HEIGHT", 0)))
        if 0 < size[0] * size[1] and [str(size[0]), str(size[1])] != root:
            windows.append((size[0] * size[1], window, int(values["X"]), int(values["Y"])))
    if not windows:
        return
    _, window, x, y = max(windows)
    xdotool("windowfocus", window)
    xdotool("mousemove", root[0], root[1], "mousemove", str(x + 40), str(y + 40))


def press(keys):
    subprocess.run(["xdotool", "key", "--delay", "20", *keys], check=True)


def main():
    output = sys.argv[1]
    with open(sys.argv[2]) as f:
        keys = f.read().split()
    fd = sys.stdin.fileno()
    saved = termios.tcgetattr(fd)
    tty.setraw(fd)
    os.write(sys.stdout.fileno(), ENTER_MODES + b"recording keys\r\n")
    lines = []
    try:
        # A marker that arrives shows that key events reach this terminal:
        # the window may not have the focus yet when the recorder starts.
        for _ in range(60):
            focus()
            press([MARKER_KEY])
            if read_until_marker(fd, 0.5) is not None:
                break
        else:
            lines.append("# no key event reached the terminal")
            keys = []
        drain(fd)
        for key in keys:
            press([key, MARKER_KEY])
            got = read_until_marker(fd, DEADLINE_SECONDS)
            if got is None:
                # Whatever took the key may hold the next ones: close it and
                # wait for a marker of its own before going on.
                lines.append(f"{key} lost")
                press(["Escape"])
                drain(fd)
                focus()
                press([MARKER_KEY])
                read_until_marker(fd, DEADLINE_SECONDS)
                continue
            lines.append(f"{key} {got.hex() if got else 'none'}")
            os.write(sys.stdout.fileno(), f"{key} {got.hex() if got else 'none'}\r\n".encode())
    finally:
        os.write(sys.stdout.fileno(), LEAVE_MODES)
        termios.tcsetattr(fd, termios.TCSAFLUSH, saved)
        with open(output + ".part", "w") as f:
            f.write("\n".join(lines) + "\n")
        os.replace(output + ".part", output)


if __name__ == "__main__":
    main()

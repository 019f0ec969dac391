#!/usr/bin/env python3
"""The program on a real Linux console: Debian's kernel booted in
qemu-system-x86_64 with the standard VGA, an initramfs of busybox, the
program and its libraries, and tests/e2e/linux_console_guest.sh as /init.
No disk, no network. The test drives each machine through QEMU's monitor:
sendkey for keys, pmemsave of the VGA text memory at 0xB8000 for the cells
(a CP437 byte and an attribute each), screendump for the picture. The
guest's serial port answers what the console's size and cursor are
(/dev/vcsa1) and sends the program a signal when asked. The machines run
with KVM where it works here, else with QEMU's own emulation.

    linux_console.py PRISMOLA KERNEL [CASE...]

Cases (each its own machine; they run side by side):
  plain     booted at 80 x 25: the prompt and the n = 3 screen in 80 x 50,
            cell for cell the terminal build's (from tmux), attribute 0x70;
            after Esc 80 x 25 again, the console's font, map and cursor
  rows50    booted with vga=1 (80 x 50): the same cells; no font change
  userfont  a font of the user's whose map puts some CP437 glyphs elsewhere:
            the program's cells are still CP437, the user's font and map
            come back
  refused   run by a user who does not own the console: error 5, the line
            that says why, and the console as it was
  stops     Ins: the cursor's lower half in the text colour, its upper half
            ground, in a screendump (the underline before); Ctrl-Z gives
            the console back, fg takes it again, a fatal signal gives it back

Prints PASS: or FAIL: for each case; the status is 0 only when all passed.
"""
import concurrent.futures
import gzip
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
COLUMNS = 80
TEXT_MEMORY = 0xB8000
GROUND, TEXT = (0xA8, 0xA8, 0xA8), (0, 0, 0)  # QEMU's 6-bit DAC grey 42, shifted
# The test's time (ctest's TIMEOUT, handed in as PRISMOLA_TEST_TIMEOUT), but
# a margin to report what it waited for and stop the machines.
DEADLINE = time.monotonic() + int(os.environ.get("PRISMOLA_TEST_TIMEOUT", "600")) - 30
# One wait for a state, which a right program reaches in seconds here (a
# boot in about four without KVM), gives it two minutes on a machine of 8
# processors or more, and longer as the machine has fewer processors or
# more work than processors when the test starts (as tests/e2e/deadline.sh
# does), but never more than the test has left.
PROCESSORS = len(os.sched_getaffinity(0))
PATIENCE = 120 * (1 + int(os.getloadavg()[0]) // PROCESSORS) * max(8, PROCESSORS) / PROCESSORS
# A console font whose Unicode map puts a glyph of the program's screen
# (ä, ö) at another position than CP437's: Armenian-Fixed16 has ä at 0x94
# and ö at 0x95 (CP437 0x84, 0x94).
USER_FONT = "/usr/share/consolefonts/Armenian-Fixed16.psf.gz"
PROBE = "Zeichen: äöü ß ° ─│┌ Ende"


class Failure(Exception):
    pass


def wait_for(what, poll, until=None):
    """Polls until poll() gives something, with the patience above (or
    until the given moment), within the test's time."""
    until = min(until or time.monotonic() + PATIENCE, DEADLINE)
    while True:
        last = poll()
        if last:
            return last
        if time.monotonic() > until:
            raise Failure(f"waited in vain for {what}")
        time.sleep(0.1)


# ---- the initramfs: a cpio archive in the "newc" form the kernel unpacks

def cpio(entries):
    out = bytearray()
    for number, (name, mode, data) in enumerate(entries + [("TRAILER!!!", 0, b"")], start=1):
        encoded = name.encode() + b"\0"
        fields = [number, mode, 0, 0, 1, 0, len(data), 0, 0, 0, 0, len(encoded), 0]
        out += b"070701" + b"".join(b"%08X" % f for f in fields) + encoded
        out += b"\0" * (-len(out) % 4)
        out += data
        out += b"\0" * (-len(out) % 4)
    return bytes(out)


def libraries(program):
    """The files the dynamic linker loads for the program, as ldd names them."""
    paths = []
    for line in subprocess.run(["ldd", program], capture_output=True, text=True, check=True).stdout.splitlines():
        for word in line.split():
            if word.startswith("/"):
                paths.append(word)
    return paths


def build_initramfs(path, program):
    directory, regular, link = 0o040755, 0o100755, 0o120777
    entries, made = [], set()

    def add_file(name, data, mode=regular):
        parts = name.strip("/").split("/")
        for i in range(1, len(parts)):
            parent = "/".join(parts[:i])
            if parent not in made:
                made.add(parent)
                entries.append((parent, directory, b""))
        entries.append(("/".join(parts), mode, data))

    for name in ["proc", "sys", "dev", "tmp", "etc"]:
        add_file(name + "/.keep", b"", 0o100644)
    add_file("bin/busybox", open("/bin/busybox", "rb").read())
    add_file("bin/sh", b"busybox", link)
    add_file("bin/prismola", open(program, "rb").read())
    for library in libraries(program):
        add_file(library, open(library, "rb").read())
    add_file("init", open(os.path.join(HERE, "linux_console_guest.sh"), "rb").read())
    add_file("etc/passwd", b"root:x:0:0::/:/bin/sh\nnobody:x:65534:65534::/:/bin/sh\n", 0o100644)
    add_file("etc/group", b"root:x:0:\nnogroup:x:65534:\n", 0o100644)
    add_file("font.psf", gzip.open(USER_FONT).read(), 0o100644)
    with open(path, "wb") as f:
        f.write(cpio(entries))


# ---- what the terminal build shows: the reference cells, from tmux

def tmux_screens(program):
    """The prompt screen and the n = 3 screen of an 80 x 50 tmux pane, as
    50 rows of 80 CP437 bytes."""
    server = f"prismola-console-{os.getpid()}"
    tmux = ["tmux", "-L", server, "-f", "/dev/null"]
    env = dict(os.environ, TERM=os.environ.get("TERM") or "xterm-256color")
    if env["TERM"] == "dumb":
        env["TERM"] = "xterm-256color"

    def capture():
        text = subprocess.run(tmux + ["capture-pane", "-p"], capture_output=True, text=True, env=env).stdout
        rows = text.split("\n")[:50]
        rows += [""] * (50 - len(rows))
        return [row.encode("cp437").ljust(COLUMNS) for row in rows]

    try:
        subprocess.run(tmux + ["new-session", "-d", "-x", "80", "-y", "50", f"exec {program}"], env=env, check=True)
        prompt = wait_for("the prompt in tmux", lambda: (s := capture()) and s[2].rstrip().endswith(b"ein?") and s)
        subprocess.run(tmux + ["send-keys", "3", "Enter"], env=env, check=True)
        table = wait_for("the n = 3 table in tmux",
                         lambda: (s := capture()) and any(b"Weiter mit beliebiger Taste" in r for r in s) and s)
        return prompt, table
    finally:
        subprocess.run(tmux + ["kill-server"], capture_output=True, env=env)


# ---- one machine

class Picture:
    def __init__(self, path):
        data = open(path, "rb").read()
        fields, at = [], 0
        while len(fields) < 4:
            while data[at:at + 1].isspace():
                at += 1
            end = at
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[at:end])
            at = end
        assert fields[0] == b"P6", fields
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[at + 1:]

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def block(self, x0, y0, width, height):
        return tuple(tuple(self.pixel(x, y) for x in range(x0, x0 + width)) for y in range(y0, y0 + height))


class Machine:
    def __init__(self, work, kernel, initramfs, case, accel, rows50=False, until=None):
        self.work, self.case = work, case
        self.until = until  # for the waits that start the machine; else the patience
        self.monitor_path = os.path.join(work, "monitor.sock")
        self.serial_path = os.path.join(work, "serial.sock")
        append = f"console=tty1 quiet loglevel=0 panic=-1 case={case}" + (" vga=1" if rows50 else "")
        # A sanitizer's options reach the program as the rest of init's
        # environment does: by the kernel's command line.
        if os.environ.get("ASAN_OPTIONS"):
            append += f" ASAN_OPTIONS={os.environ['ASAN_OPTIONS']}"
        self.process = subprocess.Popen(
            ["qemu-system-x86_64", "-accel", accel, "-m", "512", "-kernel", kernel, "-initrd", initramfs, "-append", append,
             "-vga", "std", "-display", "none", "-nic", "none", "-no-reboot",
             "-monitor", f"unix:{self.monitor_path},server,nowait",
             "-chardev", f"socket,id=control,path={self.serial_path},server=on,wait=off",
             "-serial", "chardev:control"],
            stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "qemu.log"), "wb"))
        self.monitor = self.serial = None
        self.serial_buffer = b""
        self.shots = 0
        try:
            self.monitor = self.connect(self.monitor_path)
            self.monitor_text(b"(qemu) ")
            self.serial = self.connect(self.serial_path)
        except BaseException:
            # No machine to hand back: the half-started qemu goes with it.
            self.kill()
            raise

    def connect(self, path):
        def attempt():
            if self.process.poll() is not None:
                raise Failure("qemu ended: " + open(os.path.join(self.work, "qemu.log")).read())
            s = socket.socket(socket.AF_UNIX)
            try:
                s.connect(path)
                return s
            except OSError:
                s.close()
                return None
        sock = wait_for(f"qemu's socket {path}", attempt, self.until)
        sock.settimeout(max(1.0, min(self.until or DEADLINE, time.monotonic() + PATIENCE) - time.monotonic()))
        return sock

    def monitor_text(self, until):
        data = b""
        while not data.endswith(until):
            chunk = self.monitor.recv(4096)
            if not chunk:
                raise Failure("the monitor closed")
            data += chunk
        return data

    def hmp(self, command):
        self.monitor.sendall(command.encode() + b"\n")
        return self.monitor_text(b"(qemu) ")

    def key(self, name):
        self.hmp(f"sendkey {name}")

    def ask(self, question):
        """A question to the guest's serial port; its one-line answer."""
        self.serial.sendall(question.encode() + b"\n")
        while b"\n" not in self.serial_buffer:
            chunk = self.serial.recv(4096)
            if not chunk:
                raise Failure("the serial port closed")
            self.serial_buffer += chunk
        line, self.serial_buffer = self.serial_buffer.split(b"\n", 1)
        return line.decode(errors="replace").strip()

    def console(self):
        """rows, columns, cursor row and column (1-based) of tty1."""
        answer = self.ask("screen").split()
        if len(answer) != 5 or answer[0] != "screen":
            raise Failure(f"the guest answered {answer}")
        rows, columns, x, y = map(int, answer[1:])
        return rows, columns, y + 1, x + 1

    def waits_for_input(self):
        """Whether the program sleeps in poll or ppoll (x86-64: 7, 271) on a
        descriptor (the second argument of both): its pauses poll none."""
        answer = self.ask("syscall").split()
        return len(answer) >= 4 and answer[1] in ("7", "271") and int(answer[3], 16) > 0

    def cells(self, rows):
        """The text memory: rows of (characters, attributes), COLUMNS each."""
        path = os.path.join(self.work, "text.bin")
        self.hmp(f'pmemsave {TEXT_MEMORY:#x} {rows * COLUMNS * 2} "{path}"')
        memory = open(path, "rb").read()
        return [(memory[r * 160:(r + 1) * 160:2], memory[r * 160 + 1:(r + 1) * 160:2]) for r in range(rows)]

    def shot(self):
        self.shots += 1
        path = os.path.join(self.work, "screen.ppm")
        self.hmp(f'screendump "{path}"')
        return Picture(path)

    def close(self):
        try:
            self.hmp("quit")
        except Exception:
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.close_sockets()

    def kill(self):
        self.process.kill()
        self.process.wait()
        self.close_sockets()

    def close_sockets(self):
        for sock in (self.monitor, self.serial):
            if sock is not None:
                sock.close()


# ---- what the cases look at

def screen_text(cells):
    return "\n".join(chars.decode("cp437").rstrip() for chars, _ in cells)


def flat_text(cells):
    """The rows one after another: a line that wrapped at 80 columns reads whole."""
    return "".join(chars.decode("cp437") for chars, _ in cells)


def cell_box(picture, rows, row, column):
    """The pixels of one cell: QEMU draws 9 x (400 / rows) pixels a cell."""
    width, height = picture.width // COLUMNS, picture.height // rows
    return picture.block((column - 1) * width, (row - 1) * height, width, height)


def lit_lines(box, ground):
    """The scan lines of a cell that are not all ground."""
    return [y for y, line in enumerate(box) if any(p != ground for p in line)]


def cursor_lines(machine, rows, row, column, ground, want=None):
    """The cursor's scan lines in its cell, waited for while the cursor
    blinks: the first shot that shows it (and, with want, shows those)."""
    seen = []

    def look():
        box = cell_box(machine.shot(), rows, row, column)
        lines = lit_lines(box, ground)
        seen[:] = [lines]
        if lines and (want is None or lines == want):
            return (lines, box)
        return None

    try:
        return wait_for(f"the cursor at {row},{column}" + (f" on lines {want}" if want else ""), look)
    except Failure as e:
        raise Failure(f"{e}; last seen lit: {seen}") from None


def wait_mark(machine, label):
    """The case's mark, once its lines are all out (the cursor stands below
    them, where the shell reads): row 1 starts with the label. Its size, the
    probe line's bytes and pixels, the cursor's lines under it."""
    def look():
        if not machine.cells(1)[0][0].decode("cp437").startswith(label + " "):
            return None
        console = machine.console()
        return console if console[2:] == (3, 1) else None
    try:
        rows, columns, _, _ = wait_for(f"the mark '{label}'", look)
    except Failure as e:
        raise Failure(f"{e}; the screen:\n{screen_text(machine.cells(50))}") from None
    cells = machine.cells(2)
    picture = machine.shot()
    lines, _ = cursor_lines(machine, rows, 3, 1, (0, 0, 0))
    return {
        "row": cells[0][0].decode("cp437").rstrip(),
        "size": (rows, columns),
        "probe": cells[1][0],
        "pixels": picture.block(0, picture.height // rows, picture.width, picture.height // rows),
        "cursor": lines,
    }


def expect_same_console(before, after, what):
    if after["size"] != before["size"]:
        raise Failure(f"{what}: the console is {after['size']}, was {before['size']}")
    if after["probe"] != before["probe"]:
        raise Failure(f"{what}: the probe line's glyphs are {after['probe'].hex()}, were {before['probe'].hex()} "
                      "(the console's Unicode map)")
    if after["pixels"] != before["pixels"]:
        raise Failure(f"{what}: the probe line looks different (the console's font)")
    if after["cursor"] != before["cursor"]:
        raise Failure(f"{what}: the cursor has the lines {after['cursor']}, had {before['cursor']}")


def expect_cells(machine, reference, what):
    """The console shows 80 x 50 and the text memory holds the reference's
    characters, every attribute 0x70. Both are waited for: the blanks of a
    screen being drawn may stand there already in another colour."""
    def attributes(cells):
        return {a for _, attrs in cells for a in attrs}

    def look():
        cells = machine.cells(50)
        return [chars for chars, _ in cells] == reference and attributes(cells) == {0x70}
    try:
        wait_for(what, look)
    except Failure as e:
        shown = machine.cells(50)
        wrong = [r + 1 for r in range(50) if shown[r][0] != reference[r]]
        raise Failure(f"{e}: rows {wrong} differ, attributes {sorted(hex(a) for a in attributes(shown))}; "
                      f"the screen:\n{screen_text(shown)}") from None
    rows, columns, _, _ = machine.console()
    if (rows, columns) != (50, 80):
        raise Failure(f"{what}: the console says {rows} x {columns}")


# ---- the cases

def case_runs(machine, screens, booted_rows):
    prompt, table = screens
    before = wait_mark(machine, "vorher")
    if before["size"] != (booted_rows, 80):
        raise Failure(f"booted at {before['size']}, not {booted_rows} x 80")
    machine.key("ret")
    expect_cells(machine, prompt, "the prompt in 80 x 50")
    for key in ["3", "ret"]:
        machine.key(key)
    expect_cells(machine, table, "the n = 3 screen in 80 x 50")
    machine.key("esc")
    after = wait_mark(machine, "nachher")
    if after["row"] != f"nachher 0 {booted_rows} 80":
        raise Failure(f"after Esc: '{after['row']}'")
    expect_same_console(before, after, "after Esc")
    return before


def case_plain(machine, screens):
    case_runs(machine, screens, 25)


def case_rows50(machine, screens):
    case_runs(machine, screens, 50)


def case_userfont(machine, screens):
    before = case_runs(machine, screens, 25)
    # The check means something only where the user's map differs from CP437.
    if before["probe"] == PROBE.encode("cp437").ljust(COLUMNS):
        raise Failure("the user's font maps the probe line as CP437 does: choose another font")


REFUSAL = ("Das Terminal zeigt 25 Zeilen zu 80 Spalten; nötig sind 50 Zeilen zu 80 Spalten. "
           "Den 8x8-Zeichensatz für mehr Zeilen darf nur laden, wem die Konsole gehört (keine Berechtigung).")


def case_refused(machine, screens):
    before = wait_mark(machine, "vorher")
    machine.key("ret")
    # The report with its key prompt, then the line that says why.
    wait_for("the key prompt", lambda: "Beliebige Taste zum Fortsetzen" in screen_text(machine.cells(25)))
    # Keys typed before the prompt's short pause has ended are discarded.
    wait_for("the key prompt's wait for a key", machine.waits_for_input)
    machine.key("ret")
    try:
        flat = wait_for("the end of the refused run", lambda: (t := flat_text(machine.cells(25))) and
                        "verweigert" in t and t)
    except Failure as e:
        raise Failure(f"{e}; the screen:\n{screen_text(machine.cells(25))}") from None
    if REFUSAL not in flat:
        raise Failure(f"no line that says why; the screen:\n{screen_text(machine.cells(25))}")
    if "verweigert 5 25 80" not in flat:
        raise Failure(f"not error 5, or the size changed; the screen:\n{screen_text(machine.cells(25))}")
    machine.key("ret")
    expect_same_console(before, wait_mark(machine, "danach"), "after the refusal")


def case_stops(machine, screens):
    prompt, _ = screens
    before = wait_mark(machine, "vorher")
    machine.key("ret")
    expect_cells(machine, prompt, "the prompt in 80 x 50")
    rows, _, row, column = machine.console()
    # Overwrite: the underline, the cell's bottom scan line; insert: the
    # lower half, lines 4-7, in the text colour over the ground.
    cursor_lines(machine, rows, row, column, GROUND, [6, 7])
    machine.key("insert")
    lower_half = [4, 5, 6, 7]
    _, box = cursor_lines(machine, rows, row, column, GROUND, lower_half)
    for y, line in enumerate(box):
        drawn = line[:8]  # the cursor's 8 pixels; the ninth column is the gap
        if y in lower_half and any(p != TEXT for p in drawn):
            raise Failure(f"the insert cursor's line {y} is not in the text colour: {set(drawn)}")
        if y not in lower_half and any(p != GROUND for p in line):
            raise Failure(f"the insert cursor's line {y} is not ground: {set(line)}")
    machine.key("ctrl-z")
    stopped = wait_mark(machine, "angehalten")
    if stopped["row"] != "angehalten 148 25 80":
        raise Failure(f"after Ctrl-Z: '{stopped['row']}'")
    expect_same_console(before, stopped, "after Ctrl-Z")
    machine.key("ret")  # fg
    expect_cells(machine, prompt, "the prompt again after fg")
    cursor_lines(machine, rows, row, column, GROUND, lower_half)
    if machine.ask("kill SEGV") != "killed":
        raise Failure("the guest could not send SIGSEGV")
    ended = wait_mark(machine, "beendet")
    if ended["row"] != "beendet 139 25 80":
        raise Failure(f"after SIGSEGV: '{ended['row']}'")
    expect_same_console(before, ended, "after SIGSEGV")


CASES = {"plain": case_plain, "rows50": case_rows50, "userfont": case_userfont, "refused": case_refused,
         "stops": case_stops}


# A machine with KVM boots to its /init in a second or two; where it has
# not in this long, KVM is taken not to work here, and QEMU's emulation runs
# the cases instead (slower, but it boots).
KVM_TRIAL = 30  # s


def accelerator(kernel, initramfs, work):
    """KVM where this machine has it and a machine boots with it, QEMU's
    own emulation (TCG) elsewhere: some machines offer /dev/kvm but cannot
    run a guest with it. What the trial found is kept until the machine
    boots again, or QEMU or the kernel change."""
    if not os.access("/dev/kvm", os.R_OK | os.W_OK):
        return "tcg"
    qemu = shutil.which("qemu-system-x86_64")
    key = "-".join([open("/proc/sys/kernel/random/boot_id").read().strip(),
                    str(os.stat(qemu).st_mtime_ns), str(os.stat(kernel).st_mtime_ns)])
    cache = os.path.join(os.environ.get("XDG_CACHE_HOME", os.path.expanduser("~/.cache")), "prismola-console")
    found = os.path.join(cache, f"kvm-{key}")
    if os.path.exists(found):
        return open(found).read().strip()
    machine = None
    try:
        machine = Machine(tempfile.mkdtemp(prefix="kvm-", dir=work), kernel, initramfs, "trial", "kvm",
                          until=time.monotonic() + KVM_TRIAL)
        machine.console()  # the guest's /init answers
        accel = "kvm"
    except (Failure, OSError):
        print(f"note: /dev/kvm is there, but a machine with KVM did not boot in {KVM_TRIAL} s; "
              "QEMU's emulation (TCG) runs the cases")
        accel = "tcg"
    finally:
        if machine is not None:
            machine.kill()
    os.makedirs(cache, exist_ok=True)
    for old in os.listdir(cache):
        if old.startswith("kvm-"):
            os.remove(os.path.join(cache, old))
    with tempfile.NamedTemporaryFile("w", dir=cache, delete=False) as f:
        f.write(accel)
    os.replace(f.name, found)
    return accel


def run_case(name, kernel, initramfs, screens, work, accel):
    started = time.monotonic()
    directory = tempfile.mkdtemp(prefix=name + "-", dir=work)
    machine = None
    try:
        # Inside the try: a machine that does not come up is this case's failure.
        machine = Machine(directory, kernel, initramfs, name, accel, rows50=name == "rows50")
        CASES[name](machine, screens)
        failure = None
    except Failure as e:
        failure = str(e)
    except Exception:
        failure = traceback.format_exc()
    finally:
        if machine is not None:
            machine.close()
    return name, failure, time.monotonic() - started, machine.shots if machine is not None else 0


def main():
    program, kernel = os.path.realpath(sys.argv[1]), sys.argv[2]
    names = sys.argv[3:] or list(CASES)
    work = tempfile.mkdtemp(prefix="prismola-console-")
    try:
        initramfs = os.path.join(work, "initramfs.cpio")
        build_initramfs(initramfs, program)
        screens = tmux_screens(program)
        accel = accelerator(kernel, initramfs, work)
        # As many machines at once as there are processors for them.
        jobs = int(os.environ.get("PRISMOLA_CONSOLE_MACHINES", min(len(names), len(os.sched_getaffinity(0)))))
        failed = 0
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            results = [pool.submit(run_case, n, kernel, initramfs, screens, work, accel) for n in names]
            for result in results:
                name, failure, seconds, shots = result.result()
                if failure:
                    failed += 1
                    print(f"FAIL: {name} ({seconds:.0f} s): {failure}")
                else:
                    print(f"PASS: {name} ({seconds:.0f} s, {shots} screendumps, {accel.upper()})")
        return 1 if failed else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

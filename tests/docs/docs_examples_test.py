#!/usr/bin/python3
"""The manual's and the README's examples, run through the real program.

    docs_examples_test.py PRISMOLA MAN-PAGE README

Every table of the man page that gives a result, and every example with its
output, is read from the page as cmake made it and tried:

- what each n gives: each range at both its ends, through a pipe (the rows,
  what follows them, the exit status);
- the number forms: each entry typed through a pipe must give what the plain
  number gives, or the messages the row quotes and the question again;
- the keys: each example typed in a terminal (a pseudo-terminal of 80 x 50,
  with the keys as xterm sends them), once for every key of its row; the
  insert mode each key leaves, read from the cursor's shape the program
  asks for; the bell where a row says so, and none where it says "nothing";
- the exit statuses: each example command, through pipes or in a terminal;
- the examples with their output ("$ command" and what it writes), in the
  man page and in the README's console blocks.

The page must also render without a warning, in 80 columns, with all of
its parts. A result of the program that differs from the docs fails here.
"""

import fcntl
import os
import pty
import re
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

try:
    import pyte
except ImportError:
    sys.exit("FAIL: needs Debian's python3-pyte for the terminal's screen (bash scripts/deps installs it)")

PROGRAM, MAN_PAGE, README = (os.path.realpath(a) for a in sys.argv[1:4])
RUN_LIMIT = 30  # seconds any one run of the program may take
PROMPT = " Gib die Winkelaufl\u00f6sung n ein? "
LAST_LINE = " Weiter mit beliebiger Taste, Abbruch mit Esc"
KEY_PROMPT = "Beliebige Taste zum Fortsetzen dr\u00fccken"

failures = []
checks = 0


def check(condition, what):
    global checks
    checks += 1
    if not condition:
        failures.append(what)
        print("FAIL: " + what)
    return condition


# --- Reading the man page's source ------------------------------------------

GLYPHS = {":a": "\u00e4", ":o": "\u00f6", ":u": "\u00fc", ":A": "\u00c4", ":O": "\u00d6", ":U": "\u00dc",
          "ss": "\u00df", "de": "\u00b0", "mu": "\u00d7", "md": "\u22c5", "en": "\u2013", "em": "\u2014",
          "->": "\u2192", "aq": "'", "dq": '"', "bu": "\u2022"}


def unescape(text):
    """The characters groff shows for a piece of the page's source."""
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        e = text[i + 1]
        if e == "(":
            out.append(GLYPHS[text[i + 2:i + 4]])
            i += 4
        elif e == "[":
            end = text.index("]", i)
            name = text[i + 2:end]
            if not name.startswith("u"):
                raise ValueError("unknown glyph " + name)
            out.append(chr(int(name[1:], 16)))
            i = end + 1
        elif e == "f":
            i += 3
        elif e in "e\\":
            out.append("\\")
            i += 2
        elif e in "-":
            out.append("-")
            i += 2
        elif e == " ":
            out.append(" ")
            i += 2
        elif e in "&%":
            i += 2
        else:
            raise ValueError("unknown escape \\" + e + " in " + text)
    return "".join(out)


def man_source():
    with open(MAN_PAGE, encoding="utf-8") as f:
        return f.read().split("\n")


def tables(lines):
    """Each tbl table: its rows, each a list of cells in the page's source
    (a T{ ... T} cell joined into one line)."""
    found = []
    i = 0
    while i < len(lines):
        if not lines[i].startswith(".TS"):
            i += 1
            continue
        i += 1
        tab = "\t"
        match = re.match(r"tab\((.)\);", lines[i])
        if match:
            tab = match.group(1)
            i += 1
        while not lines[i].rstrip().endswith("."):  # the format lines
            i += 1
        i += 1
        rows, cells, block = [], [], None

        def take(segment):  # the cells of a line; True when it opens a T{ cell
            parts = segment.split(tab)
            for part in parts[:-1]:
                cells.append(part)
            if parts[-1] == "T{":
                return True
            cells.append(parts[-1])
            return False

        while not lines[i].startswith(".TE"):
            line = lines[i]
            i += 1
            if block is not None:
                if not line.startswith("T}"):
                    block.append(line)
                    continue
                cells.append(" ".join(block))
                block = None
                rest = line[2:]
                if rest.startswith(tab) and take(rest[1:]):
                    block = []
                    continue
            elif line in ("_", "="):
                continue
            elif take(line):
                block = []
                continue
            rows.append(cells)
            cells = []
        found.append(rows)
    return found


def table_with_header(all_tables, first_cell):
    for rows in all_tables:
        if rows and unescape(rows[0][0]) == first_cell:
            return rows[1:]
    raise SystemExit("the man page has no table that starts with " + first_cell)


def quoted(text):
    return re.findall(r'"([^"]*)"', text)


# --- Running the program ------------------------------------------------------

bin_dir = tempfile.mkdtemp()
os.symlink(PROGRAM, os.path.join(bin_dir, "prismola"))
ENVIRONMENT = {"PATH": bin_dir + ":/usr/bin:/bin", "HOME": bin_dir, "LANG": "C.UTF-8"}
for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
    if name in os.environ:
        ENVIRONMENT[name] = os.environ[name]


def through_pipes(keys):
    """The program with these bytes as standard input: its output and status."""
    run = subprocess.run([PROGRAM], input=keys, capture_output=True, env=ENVIRONMENT, timeout=RUN_LIMIT)
    return run.stdout, run.returncode


def shell(command, pipefail=False):
    options = ["-o", "pipefail"] if pipefail else []
    return subprocess.run(["bash", *options, "-c", command], stdin=subprocess.DEVNULL, capture_output=True,
                          env=ENVIRONMENT, cwd=bin_dir, timeout=RUN_LIMIT)


# The keys as xterm sends them (the cursor keys in either mode are read the
# same); Ctrl-Break is SIGINT.
NAMED_KEYS = {"Left": "\x1b[D", "Right": "\x1b[C", "Up": "\x1b[A", "Down": "\x1b[B", "Home": "\x1b[H",
              "End": "\x1b[F", "Ins": "\x1b[2~", "Del": "\x1b[3~", "PgUp": "\x1b[5~", "PgDn": "\x1b[6~",
              "Backspace": "\x7f", "Esc": "\x1b", "Tab": "\t", "Enter": "\r", "Shift-Tab": "\x1b[Z"}
CURSOR_FINALS = {"Left": "D", "Right": "C", "Home": "H", "End": "F"}
TILDE_CODES = {"PgUp": 5, "PgDn": 6, "F5": 15, "F6": 17, "F7": 18, "F8": 19, "F9": 20, "F10": 21, "F11": 23,
               "F12": 24}
MODIFIERS = {"Shift": 2, "Alt": 3, "Ctrl": 5}


def key_bytes(name):
    if name in NAMED_KEYS:
        return NAMED_KEYS[name].encode()
    modifier, key = re.fullmatch(r"(?:(Shift|Ctrl|Alt)-)?(.+)", name).groups()
    if re.fullmatch(r"F[1-4]", key):
        final = "PQRS"[int(key[1]) - 1]
        return ("\x1bO" + final if not modifier else "\x1b[1;%d%s" % (MODIFIERS[modifier], final)).encode()
    if key in TILDE_CODES:
        code = TILDE_CODES[key]
        return ("\x1b[%d~" % code if not modifier else "\x1b[%d;%d~" % (code, MODIFIERS[modifier])).encode()
    if modifier == "Ctrl" and key in CURSOR_FINALS:
        return ("\x1b[1;5" + CURSOR_FINALS[key]).encode()
    if modifier == "Ctrl" and key == "2":
        return b"\x00"
    if modifier == "Ctrl" and len(key) == 1:
        return bytes([ord(key.upper()) & 0x1F])
    if modifier == "Alt" and len(key) == 1:
        return b"\x1b" + key.encode()
    raise KeyError("no key '%s' to type" % name)


def input_wait(pid):
    """Whether the process sleeps until input comes: in poll with no time limit
    (x86-64: poll, ppoll) on at least one descriptor."""
    try:
        with open("/proc/%d/syscall" % pid) as f:
            fields = f.read().split()
    except OSError:
        return False
    if len(fields) < 4 or fields[0] not in ("7", "271", "73") or int(fields[2], 16) == 0:
        return False
    if fields[0] == "7":
        return int(fields[3], 16) & 0xFFFFFFFF == 0xFFFFFFFF
    return int(fields[3], 16) == 0


class Terminal:
    """The program in a pseudo-terminal of 80 x 50, its output kept and shown
    on an emulated screen."""

    def __init__(self, command, environment=None, rows=50, columns=80):
        self.master, self.slave = pty.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
        env = dict(ENVIRONMENT, TERM="xterm-256color", **(environment or {}))

        def controlling_terminal():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.process = subprocess.Popen(command, stdin=self.slave, stdout=self.slave, stderr=subprocess.PIPE,
                                        env=env, cwd=bin_dir, preexec_fn=controlling_terminal)
        self.output = bytearray()
        self.settle()

    def _drain(self, wait):
        while True:
            ready, _, _ = select.select([self.master], [], [], wait)
            if not ready:
                return
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            self.output.extend(data)
            wait = 0

    def _unread_input(self):
        count = bytearray(4)
        fcntl.ioctl(self.slave, termios.FIONREAD, count)
        return struct.unpack("i", count)[0]

    def settle(self):
        """Waits until the program has taken every key sent and waits for the
        next one, or has ended."""
        deadline = time.monotonic() + RUN_LIMIT
        while time.monotonic() < deadline:
            self._drain(0.01)
            if self.process.poll() is not None:
                self._drain(0)
                return
            if input_wait(self.process.pid) and self._unread_input() == 0:
                self._drain(0)
                return
        raise TimeoutError("the program did not come to wait for a key")

    def type(self, data):
        os.write(self.master, data)
        self.settle()

    def signal(self, number):
        self.process.send_signal(number)
        self.settle()

    def screen(self):
        screen = pyte.Screen(80, 50)
        # pyte takes xterm's save and restore of a private mode (CSI ? n s,
        # CSI ? n r) for margins; they change nothing on the screen.
        pyte.ByteStream(screen).feed(re.sub(rb"\x1b\[\?[0-9;]*[sr]", b"", bytes(self.output)))
        return [row.rstrip() for row in screen.display]

    def input_line(self):
        rows = [row for row in self.screen() if row.startswith(PROMPT.rstrip())]
        return rows[-1][len(PROMPT):] if rows else None

    def cursor_shape(self):
        """The last DECSCUSR style asked for: 1 the tall (insert) cursor, 3 the underline."""
        styles = re.findall(rb"\x1b\[(\d) q", bytes(self.output))
        return int(styles[-1]) if styles else None

    def bells_since(self, start):
        text = re.sub(rb"\x1b\][^\x07\x1b]*(\x07|\x1b\\)", b"", bytes(self.output[start:]))
        return text.count(b"\x07")

    def finish(self):
        """Ends the run: answers the key prompt while there is one, else SIGTERM."""
        for _ in range(10):
            if self.process.poll() is not None:
                break
            if KEY_PROMPT in "\n".join(self.screen()):
                self.type(b"x")
            else:
                self.process.send_signal(signal.SIGTERM)
                self.process.wait(RUN_LIMIT)
        status = self.process.wait(RUN_LIMIT)
        self.process.stderr.close()
        os.close(self.master)
        os.close(self.slave)
        return status


# --- What each n gives ----------------------------------------------------------

def check_each_n(rows):
    for n_cell, rows_cell, after_cell, status_cell in rows:
        ends = [int(v) for v in re.findall(r"-?\d+", unescape(n_cell))]
        count = unescape(rows_cell)
        status = int(re.match(r"\d+", unescape(status_cell)).group())
        after = unescape(after_cell)
        for n in ends:
            output, got = through_pipes(b"%d\r\x1b" % n)
            text = output.decode("cp437").replace("\r\n", "\n")
            table = [line for line in text.split("\n") if line.startswith(" cos")]
            if count.startswith("3\u22c52^(n-1)+1"):
                expected = 3 * 2 ** (n - 1) + 1
            else:
                expected = int(count.split(",")[0]) if count != "none" else 0
            what = "n = %d (the row '%s')" % (n, unescape(n_cell))
            check(len(table) == expected, "%s: %d rows, the man page says %d" % (what, len(table), expected))
            to = re.search(r"to (\d+)\u00b0", count)
            if to and table:
                check(table[-1].startswith(" cos %s " % to.group(1)), "%s: the last row is '%s'" % (what, table[-1]))
            if after == "the key wait":
                check(text.endswith(LAST_LINE + "\n"), "%s: does not end at the key wait" % what)
            else:
                message = quoted(after)[0]
                check(re.search(r"\n%s in Modul PRISMOLA an Adresse [0-9A-F]{4}:[0-9A-F]{4}\n$" % message, text),
                      "%s: no report '%s' at the end" % (what, message))
            check(got == status, "%s: status %d, the man page says %d" % (what, got, status))


# --- The number forms -------------------------------------------------------------

def without_echo(output):
    """The output with the typed line taken out of its echo."""
    prompt = PROMPT.encode("cp437")
    start = output.index(prompt) + len(prompt)
    return output[:start] + output[output.index(b"\r\n", start):]


def check_number_forms(rows):
    for typed_cell, n_cell, note_cell in rows:
        typed = ["" if item == "(empty)" else unescape(item) for item in typed_cell.split(", ")]
        values = [unescape(v) for v in n_cell.split(", ")]
        if len(values) == 1:
            values *= len(typed)
        check(len(values) == len(typed), "the number row '%s' has %d entries for %d values" %
              (unescape(typed_cell), len(typed), len(values)))
        for line, value in zip(typed, values):
            got, status = through_pipes(line.encode("cp437") + b"\r\x1b")
            if value != "\u2013":
                plain, plain_status = through_pipes(value.encode() + b"\r\x1b")
                check(without_echo(got) == without_echo(plain) and status == plain_status,
                      "'%s' does not give what %s gives" % (line, value))
                continue
            messages = [m for m in quoted(unescape(note_cell))]
            expected = PROMPT + line + "\r\n\r\n" + "".join(m + "\r\n" for m in messages) + PROMPT
            text = got.decode("cp437")
            start = text.index(PROMPT)
            check(text[start:start + len(expected)] == expected,
                  "'%s' shows %r, the man page %r" % (line, text[start:start + len(expected)], expected))


# --- The keys ----------------------------------------------------------------------

def key_names(cell):
    """The keys a row of the key table names."""
    text = unescape(cell)
    text = text.replace("Alt with a letter, a digit, - or =", "Alt-q, Alt-1, Alt--, Alt-=")
    text = text.replace("Shift-, Ctrl- and Alt-F1 to F12", "Shift-F1 to F12, Ctrl-F1 to F12, Alt-F1 to F12")
    names = []
    for item in text.split(", "):
        spans = re.fullmatch(r"(.*)F(\d+) to F(\d+)", item)
        if spans:
            names += ["%sF%d" % (spans.group(1), i) for i in range(int(spans.group(2)), int(spans.group(3)) + 1)]
        else:
            names.append(item)
    return names


def examples(cell):
    """The examples of a cell: (steps, the line after them), where a step is
    ("text", typed) or ("key", name)."""
    if ": " not in cell:
        return []
    found = []
    for example in cell.split(": ", 1)[1].split(";"):
        if "\\(->" not in example:
            continue
        steps_text, result = example.split("\\(->")
        steps = []
        for bold, words in re.findall(r"\\fB(.*?)\\fR|(\S+)", steps_text):
            steps.append(("text", unescape(bold)) if bold else ("key", unescape(words)))
        found.append((steps, unescape(re.search(r"\\fB(.*?)\\fR", result).group(1))))
    return found


def press(terminal, name):
    if name == "Ctrl-Break":
        terminal.signal(signal.SIGINT)
    else:
        terminal.type(key_bytes(name))


def check_keys(rows):
    for keys_cell, insert_cell, does_cell in rows:
        names = key_names(keys_cell)
        does = unescape(does_cell)
        status = re.search(r"status (\d+)", does)
        for steps, result in examples(does_cell):
            row_key = next((name for kind, name in steps if kind == "key" and name in names), None)
            if not check(row_key, "the example %s names no key of its row" % steps):
                continue
            for name in names:
                terminal = Terminal([PROGRAM])
                bells = 0
                for kind, step in steps:
                    if kind == "text":
                        terminal.type(step.encode())
                    else:
                        key = name if step == row_key else step
                        start = len(terminal.output)
                        press(terminal, key)
                        if key == name:
                            bells = terminal.bells_since(start)
                what = "%s in the example of %s" % (name, " ".join(s for _, s in steps))
                check(terminal.input_line() == result,
                      "%s: the line is '%s', the man page says '%s'" % (what, terminal.input_line(), result))
                if does.startswith("the bell"):
                    check(bells == 1, "%s: %d bells, the man page says the bell" % (what, bells))
                if does.startswith("nothing"):
                    check(bells == 0, "%s: %d bells, the man page says nothing" % (what, bells))
                if status:
                    check(KEY_PROMPT in "\n".join(terminal.screen()), "%s: no key prompt" % what)
                got = terminal.finish()
                if status:
                    check(got == int(status.group(1)), "%s: status %d, the man page says %s" %
                          (what, got, status.group(1)))
        glyphs = re.search(r"typed as the characters (.*)$", does)
        if glyphs:
            shown = glyphs.group(1).split(" ")
            check(len(shown) == len(names), "the glyph row names %d keys and %d characters" % (len(names), len(shown)))
            for name, glyph in zip(names, shown):
                terminal = Terminal([PROGRAM])
                press(terminal, name)
                check(terminal.input_line() == glyph, "%s types '%s', the man page says '%s'" %
                      (name, terminal.input_line(), glyph))
                terminal.finish()
        insert = unescape(insert_cell)
        if insert == "\u2013":
            continue
        # Insert mode is on before the key: "switched" and "off" leave it off.
        expected = {"unchanged": 1, "off": 3, "switched": 3}[insert]
        for name in names:
            terminal = Terminal([PROGRAM])
            for step in (b"12", key_bytes("Home"), key_bytes("Ins")):
                terminal.type(step)
            press(terminal, name)
            terminal.type(b"9")
            shape = terminal.cursor_shape()
            check(shape == expected, "%s leaves insert mode %s: the cursor's style is %s, not %d" %
                  (name, "on" if shape == 1 else "off", shape, expected))
            terminal.finish()


# --- The exit statuses -------------------------------------------------------------

def check_exit_statuses(rows):
    for status_cell, _, example_cell in rows:
        statuses = [int(s) for s in re.findall(r"\d+", unescape(status_cell))]
        for command in re.findall(r"\\fB(.*?)\\fR", example_cell):
            command = unescape(command)
            if "in a terminal" in unescape(example_cell):
                terminal = Terminal(["bash", "-c", command])
                got = terminal.finish()
            else:
                got = shell(command, pipefail=True).returncode
            check(got in statuses, "'%s' ends with status %d, the man page says %s" % (command, got, statuses))


# --- Examples with their output ----------------------------------------------------

def transcripts(lines):
    """(command, the lines it writes) of every "$ " line in the blocks."""
    found = []
    for line in lines:
        if line.startswith("$ "):
            found.append((line[2:], []))
        elif found:
            found[-1][1].append(line.rstrip())
    return found


def check_transcripts(source, blocks):
    for block in blocks:
        for command, expected in transcripts(block):
            run = shell(command)
            output = run.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
            got = [line.rstrip() for line in output.split("\n")]
            while got and got[-1] == "":
                got.pop()
            while expected and expected[-1] == "":
                expected.pop()
            if not check(got == expected, "%s: '%s' writes otherwise than shown" % (source, command)):
                for want, have in zip(expected + [""] * len(got), got + [""] * len(expected)):
                    if want != have:
                        print("    shown: %r\n    wrote: %r" % (want, have))
                        break


def man_examples(lines):
    blocks, block = [], None
    for line in lines:
        if line.startswith(".EX"):
            block = []
        elif line.startswith(".EE"):
            blocks.append([unescape(l) for l in block])
            block = None
        elif block is not None:
            block.append(line)
    return blocks


def readme_examples():
    with open(README, encoding="utf-8") as f:
        text = f.read()
    return [block.split("\n") for block in re.findall(r"```console\n(.*?)```", text, re.S)]


# --- The page itself ---------------------------------------------------------------

PARTS = ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "THE DIALOGUE", "THE NUMBER", "KEYS", "REPORTS",
         "EXIT STATUS", "ENVIRONMENT", "PIPES", "TERMINALS", "THE LINUX CONSOLE", "GERMAN TEXTS", "FILES", "BUGS",
         "SEE ALSO"]


def check_page_renders():
    env = dict(ENVIRONMENT, MANWIDTH="80", MAN_KEEP_FORMATTING="0")
    run = subprocess.run(["man", "-l", MAN_PAGE], capture_output=True, env=env, timeout=RUN_LIMIT)
    page = re.sub(r".\x08", "", run.stdout.decode())  # without grotty's overstrikes
    check(run.returncode == 0 and run.stderr == b"", "man -l: status %d, %s" % (run.returncode, run.stderr.decode()))
    headings = [line for line in page.split("\n") if re.fullmatch(r"[A-Z][A-Z ]+", line)]
    check(headings == PARTS, "the page's parts are %s" % headings)
    wide = [line for line in page.split("\n") if len(line.expandtabs()) > 80]
    check(not wide, "lines wider than 80 columns: %s" % wide[:2])


def main():
    lines = man_source()
    all_tables = tables(lines)
    parts = [(check_page_renders, ()),
             (check_each_n, (table_with_header(all_tables, "n"),)),
             (check_number_forms, (table_with_header(all_tables, "typed"),)),
             (check_exit_statuses, (table_with_header(all_tables, "status"),)),
             (check_transcripts, ("the man page", man_examples(lines))),
             (check_transcripts, ("the README", readme_examples())),
             (check_keys, (table_with_header(all_tables, "key"),))]
    for part, arguments in parts:
        try:
            part(*arguments)
        except (OSError, ValueError, KeyError, TimeoutError, subprocess.SubprocessError) as error:
            check(False, "%s stopped: %r" % (part.__name__, error))
    if failures:
        print("%d of the docs' examples differ from the program" % len(failures))
        return 1
    print("the docs' examples: all %d checks as the program gives them" % checks)
    return 0


if __name__ == "__main__":
    sys.exit(main())

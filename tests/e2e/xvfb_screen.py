#!/usr/bin/env python3
"""Reads a terminal's screen: colours from a screenshot of its window (a
binary PPM file), and the text from the log of what the program wrote.

    xvfb_screen.py text LOG            the 80 x 50 screen that the program's
                                       output in a script(1) log makes, a line a row

    xvfb_screen.py ground FILE         the most common colour of the window's
                                       rows 30 to 45 (blank at the prompt), as RRGGBB
    xvfb_screen.py cursor FILE GROUND  the cell after the prompt " ... n ein? " on
                                       row 3: "none" when every pixel there has the
                                       ground colour, else the pixel that differs
                                       most from it (the cursor's own colour, not
                                       the blend at its edges), as RRGGBB
    xvfb_screen.py colours FILE        the number of colours in the window
    xvfb_screen.py near A B TOLERANCE  exit status 0 when every channel of the
                                       colours A and B differs by TOLERANCE at most

Cells are taken as the window's size over 80 x 50: the few pixels of border
that terminals add move a cell by less than a fifth of its width here.
"""
import sys
from collections import Counter

COLUMNS, ROWS = 80, 50


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise SystemExit(f"{path}: not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1:]


def pixels(image, left, top, right, bottom):
    width, height, raster = image
    for y in range(max(0, int(top)), min(height, int(bottom))):
        row = y * width * 3
        for x in range(max(0, int(left)), min(width, int(right))):
            yield raster[row + 3 * x:row + 3 * x + 3]


def cell_box(image, column0, row0, column1, row1):
    width, height, _ = image
    cw, ch = width / COLUMNS, height / ROWS
    return column0 * cw, row0 * ch, column1 * cw, row1 * ch


def ground(path):
    image = read_ppm(path)
    counts = Counter(pixels(image, *cell_box(image, 0, 30, COLUMNS, 45)))
    return counts.most_common(1)[0][0].hex()


def cursor(path, ground_colour):
    image = read_ppm(path)
    # The prompt " Gib die Winkelauflösung n ein? " takes columns 1 to 32:
    # the cursor stands in column 33, cells 32 to 33 counted from 0 at the
    # left edge. Half a cell more on each side (blank cells) takes in the
    # border's shift and keeps the "?" of column 31 out; a third of a row
    # below takes in an underline cursor in the cell's last pixel row.
    ground_bytes = bytes.fromhex(ground_colour)
    differing = [p for p in pixels(image, *cell_box(image, 31.5, 2, 33.5, 3.3)) if p != ground_bytes]
    if not differing:
        return "none"
    return max(differing, key=lambda p: sum(abs(a - b) for a, b in zip(p, ground_bytes))).hex()


def near(a, b, tolerance):
    a, b = bytes.fromhex(a), bytes.fromhex(b)
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def text(path):
    import pyte  # Debian's python3-pyte: a terminal emulator without a window

    with open(path, "rb") as f:
        data = f.read()
    # script(1) puts a line of its own before the output.
    data = data.split(b"\n", 1)[1] if data.startswith(b"Script started") else data
    screen = pyte.Screen(COLUMNS, ROWS)
    pyte.ByteStream(screen).feed(data)
    return "\n".join(line.rstrip() for line in screen.display)


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "text":
        print(text(args[0]))
    elif command == "ground":
        print(ground(args[0]))
    elif command == "cursor":
        print(cursor(args[0], args[1]))
    elif command == "colours":
        print(len(set(pixels(read_ppm(args[0]), 0, 0, 1 << 30, 1 << 30))))
    elif command == "near":
        sys.exit(0 if near(args[0], args[1], int(args[2])) else 1)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()

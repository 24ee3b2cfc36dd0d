#!/usr/bin/env python3
"""Charts a frame statistics file (stage2d-run --stats-file) as a PNG: frame
time over the run (green), the part spent in Python callbacks (orange), and
a line at 1/60 s (red), with the milliseconds on the left and the frame
numbers below. Only the standard library: the PNG is written with zlib.

  stats_chart.py STATS.csv CHART.png [--width W] [--height H]
"""
import argparse
import csv
import struct
import sys
import zlib

# 3 x 5 glyphs, rows top first, bit 2 the left column.
GLYPHS = {
    "0": (7, 5, 5, 5, 7), "1": (2, 6, 2, 2, 7), "2": (7, 1, 7, 4, 7), "3": (7, 1, 7, 1, 7), "4": (5, 5, 7, 1, 1),
    "5": (7, 4, 7, 1, 7), "6": (7, 4, 7, 5, 7), "7": (7, 1, 1, 1, 1), "8": (7, 5, 7, 5, 7), "9": (7, 5, 7, 1, 7),
    ".": (0, 0, 0, 0, 2), " ": (0, 0, 0, 0, 0), "m": (0, 0, 7, 7, 5), "s": (0, 3, 6, 1, 6), "f": (3, 4, 6, 4, 4),
    "r": (0, 0, 6, 4, 4), "a": (0, 6, 1, 7, 7), "e": (7, 5, 7, 4, 7), "p": (0, 7, 5, 7, 4), "y": (0, 5, 7, 1, 7),
    "t": (4, 7, 4, 4, 3), "h": (4, 4, 7, 5, 5), "o": (0, 7, 5, 5, 7), "n": (0, 6, 5, 5, 5), "/": (1, 1, 2, 4, 4),
}
BACK, GRID, AXIS = (24, 26, 34), (48, 52, 64), (170, 175, 190)
FRAME, PYTHON, BUDGET = (80, 220, 110), (250, 160, 50), (230, 70, 60)


class Image:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.rows = [bytearray(bytes(BACK) * width) for _ in range(height)]

    def put(self, x, y, rgb):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x * 3:x * 3 + 3] = bytes(rgb)

    def rect(self, x0, y0, x1, y1, rgb):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.put(x, y, rgb)

    def text(self, x, y, text, rgb, cell=2):
        for ch in text:
            for row, bits in enumerate(GLYPHS.get(ch, GLYPHS[" "])):
                for col in range(3):
                    if bits & (4 >> col):
                        self.rect(x + col * cell, y + row * cell, x + (col + 1) * cell, y + (row + 1) * cell, rgb)
            x += 4 * cell

    def png(self):
        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
        raw = b"".join(b"\0" + bytes(r) for r in self.rows)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def read_rows(path):
    """(frame, frame_ms, python_ms) of every row; ValueError names what is missing."""
    with open(path, newline="") as f:
        reader = csv.DictReader(f)
        missing = {"frame", "frame_ms", "python_ms"} - set(reader.fieldnames or [])
        if missing:
            raise ValueError("%s has no column %s" % (path, ", ".join(sorted(missing))))
        return [(int(r["frame"]), float(r["frame_ms"]), float(r["python_ms"])) for r in reader]


def nice_top(value):
    """A round top for the millisecond axis, at least 1/60 s."""
    top = max(value, 1000.0 / 60.0) * 1.1
    for step in (5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000, 5000):
        if top <= step * 4:
            return step * 4, step
    return top, top / 4


def chart(rows, width, height):
    img = Image(width, height)
    left, right, top, bottom = 60, width - 16, 28, height - 34
    ms_top, ms_step = nice_top(max((r[1] for r in rows), default=0.0))
    y_of = lambda ms: bottom - int(round((bottom - top) * min(ms, ms_top) / ms_top))
    ms = 0.0
    while ms <= ms_top + 1e-9:
        y = y_of(ms)
        img.rect(left, y, right, y + 1, GRID)
        img.text(6, y - 5, ("%g" % ms)[:6], AXIS)
        ms += ms_step
    img.text(6, 6, "ms a frame", AXIS)
    img.rect(left, top, left + 1, bottom + 1, AXIS)
    img.rect(left, bottom, right, bottom + 1, AXIS)
    count = len(rows)
    if count:
        first, last = rows[0][0], rows[-1][0]
        for tick in range(5):
            frame = first + (last - first) * tick // 4
            x = left + (right - left) * tick // 4
            img.rect(x, bottom, x + 1, bottom + 5, AXIS)
            img.text(min(x - 8, right - 40), bottom + 10, str(frame), AXIS)
        span = max(1, count - 1)
        for i, (_, frame_ms, python_ms) in enumerate(rows):
            x0 = left + 1 + (right - left - 1) * i // (span + 1)
            x1 = max(x0 + 1, left + 1 + (right - left - 1) * (i + 1) // (span + 1))
            img.rect(x0, y_of(frame_ms), x1, bottom, FRAME)
            img.rect(x0, y_of(python_ms), x1, bottom, PYTHON)
    budget = y_of(1000.0 / 60.0)
    img.rect(left, budget, right, budget + 1, BUDGET)
    img.text(right - 150, 6, "frame", FRAME)
    img.text(right - 100, 6, "python", PYTHON)
    img.text(right - 40, 6, "1/60", BUDGET)
    return img


def main():
    ap = argparse.ArgumentParser(description="Charts a frame statistics file as a PNG.")
    ap.add_argument("stats")
    ap.add_argument("chart")
    ap.add_argument("--width", type=int, default=900)
    ap.add_argument("--height", type=int, default=320)
    args = ap.parse_args()
    if not (200 <= args.width <= 8000 and 120 <= args.height <= 4000):
        sys.stderr.write("stats_chart.py: the size must be 200..8000 x 120..4000 pixels\n")
        return 2
    try:
        rows = read_rows(args.stats)
    except (OSError, ValueError) as e:
        sys.stderr.write("stats_chart.py: %s\n" % e)
        return 2
    with open(args.chart, "wb") as f:
        f.write(chart(rows, args.width, args.height).png())
    print("stats_chart.py: %d frames charted in %s" % (len(rows), args.chart))
    return 0


if __name__ == "__main__":
    sys.exit(main())

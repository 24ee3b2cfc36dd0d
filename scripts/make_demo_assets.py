#!/usr/bin/env python3
"""Makes the demo game's generated assets: images (PNG, written with zlib), the
gem sprite sheet and its property list, sounds (WAV), the menu layout and the
level table. Everything is drawn or synthesised here; nothing is taken from
elsewhere. Files whose bytes did not change are left alone, so a rebuild
that runs this again copies nothing new.

  make_demo_assets.py OUT_DIR
"""
import json
import math
import os
import struct
import sys
import zlib

# ---------------------------------------------------------------- writing files


def write_if_changed(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path, "wb") as f:
        f.write(data)


def png_bytes(width, height, pixels):
    """RGBA pixels (a list of rows of (r, g, b, a)) as an 8-bit RGBA PNG."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def wav_bytes(samples, rate=22050):
    """Mono 16-bit PCM WAV of samples in -1..1."""
    body = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples)
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * 2, 2, 16)
    return (b"RIFF" + struct.pack("<I", 36 + len(body)) + b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt +
            b"data" + struct.pack("<I", len(body)) + body)

# ---------------------------------------------------------------- drawing


def canvas(width, height, rgba=(0, 0, 0, 0)):
    return [[rgba] * width for _ in range(height)]


def shade(rgb, k):
    return tuple(max(0, min(255, int(c * k))) for c in rgb)


def gem(size, rgb):
    """A round gem: a lit disc with a darker rim and a highlight, soft edge."""
    img = canvas(size, size)
    r = size / 2.0 - 1
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - size / 2.0, y + 0.5 - size / 2.0
            d = math.hypot(dx, dy)
            if d > r + 0.5:
                continue
            alpha = int(255 * max(0.0, min(1.0, r + 0.5 - d)))
            light = 1.15 - 0.45 * (d / r) - 0.25 * (dy / r)
            c = shade(rgb, light)
            if math.hypot(dx + r * 0.35, dy + r * 0.35) < r * 0.22:
                c = (255, 255, 255)
            img[y][x] = c + (alpha,)
    return img


def star(size, rgb):
    img = canvas(size, size)
    cx = cy = size / 2.0
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            a = math.atan2(dy, dx)
            limit = (size / 2.0 - 1) * (0.55 + 0.45 * abs(math.cos(2.5 * a)))
            if math.hypot(dx, dy) <= limit:
                img[y][x] = rgb + (255,)
    return img


def rounded_rect(width, height, radius, top, bottom, border):
    img = canvas(width, height)
    for y in range(height):
        t = y / float(height - 1)
        fill = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
        for x in range(width):
            cx = min(max(x, radius), width - 1 - radius)
            cy = min(max(y, radius), height - 1 - radius)
            d = math.hypot(x - cx, y - cy)
            if d > radius:
                continue
            edge = x < 3 or y < 3 or x >= width - 3 or y >= height - 3 or d > radius - 3
            img[y][x] = (border if edge else fill) + (255,)
    return img


def gradient(width, height, top, bottom):
    rows = []
    for y in range(height):
        t = y / float(height - 1)
        rows.append([tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)] * width)
    return rows

# ---------------------------------------------------------------- the sprite sheet

GEMS = [("gem_red.png", (220, 50, 60)), ("gem_green.png", (50, 190, 90)), ("gem_blue.png", (60, 110, 230)),
        ("gem_gold.png", (235, 190, 50))]
CELL = 56  # each frame is a 56 x 56 cell, laid out in one row


def sheet():
    frames = [(name, gem(CELL, rgb)) for name, rgb in GEMS] + [("star.png", star(CELL, (255, 240, 160)))]
    width = CELL * len(frames)
    img = canvas(width, CELL)
    entries = []
    for i, (name, frame) in enumerate(frames):
        for y in range(CELL):
            img[y][i * CELL:(i + 1) * CELL] = frame[y]
        entries.append(
            "    <key>%s</key>\n    <dict>\n"
            "      <key>frame</key><string>{{%d,0},{%d,%d}}</string>\n"
            "      <key>offset</key><string>{0,0}</string>\n"
            "      <key>rotated</key><false/>\n"
            "      <key>sourceSize</key><string>{%d,%d}</string>\n"
            "    </dict>\n" % (name, i * CELL, CELL, CELL, CELL, CELL))
    plist = ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>\n  <key>frames</key>\n  <dict>\n' +
             "".join(entries) +
             "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>format</key><integer>2</integer>\n"
             "    <key>textureFileName</key><string>gems.png</string>\n  </dict>\n</dict></plist>\n")
    return png_bytes(width, CELL, img), plist.encode()

# ---------------------------------------------------------------- sounds


def tone(freqs, seconds, rate=22050, volume=0.5):
    n = int(seconds * rate)
    out = []
    for i in range(n):
        t = i / float(rate)
        env = min(1.0, i / 200.0) * max(0.0, 1.0 - i / float(n))
        out.append(volume * env * sum(math.sin(2 * math.pi * f * t) for f in freqs) / len(freqs))
    return out


def music():
    notes = [262, 330, 392, 523, 392, 330, 294, 349, 440, 349]
    samples = []
    for f in notes:
        samples += tone([f, f * 1.5], 0.3, volume=0.3)
    return samples

# ---------------------------------------------------------------- layout and level table

def button(name, title, y):
    return {"kind": "Button", "name": name, "title": title, "fontSize": 30, "position": [480, y], "size": [260, 70],
            "normal": "images/button.png", "pressed": "images/button_down.png", "touchEnabled": True}


def label(name, text, size, x, y):
    return {"kind": "Label", "name": name, "text": text, "fontSize": size, "position": [x, y]}


# The menu in the engine's layout file form (JSON), read with UIHelper.
MENU_LAYOUT = {
    "format": "stage2d-layout",
    "version": 1,
    "root": {
        "kind": "Layout", "name": "menu", "size": [960, 640],
        "children": [
            {"kind": "ImageView", "name": "background", "image": "images/background.png", "position": [480, 320],
             "scale": [30, 5]},
            label("title", "Gem Tapper", 56, 480, 545),
            button("play", "Play", 400),
            button("settings", "Settings", 310),
            button("scores", "High scores", 220),
            label("news", "", 22, 480, 80),
        ],
    },
    "animations": [
        {"name": "title_in", "unitTime": 0.1, "loop": False,
         "nodes": [{"widget": "title", "frames": [{"frame": 0, "position": [480, 600], "opacity": 0},
                                                  {"frame": 4, "position": [480, 545], "opacity": 255}]}]},
    ],
}

# level, gems on the board, points a hit, seconds a round, seconds a gem's bob takes
LEVELS = """# The demo's levels: one row a level.
level,gems,points,seconds,bob
1,5,10,3.0,0.8
2,7,15,20.0,0.6
3,9,20,20.0,0.4
"""


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    out = sys.argv[1]
    png, plist = sheet()
    files = {
        "images/gems.png": png,
        "images/gems.plist": plist,
        "images/button.png": png_bytes(260, 70, rounded_rect(260, 70, 14, (70, 120, 220), (40, 70, 160),
                                                             (220, 230, 255))),
        "images/button_down.png": png_bytes(260, 70, rounded_rect(260, 70, 14, (240, 170, 60), (200, 110, 30),
                                                                  (255, 240, 200))),
        "images/background.png": png_bytes(32, 128, gradient(32, 128, (30, 30, 70), (80, 30, 80))),
        "images/bar.png": png_bytes(400, 16, rounded_rect(400, 16, 7, (120, 120, 140), (90, 90, 110), (200, 200, 220))),
        "images/knob.png": png_bytes(32, 32, gem(32, (240, 240, 250))),
        "images/row.png": png_bytes(420, 40, rounded_rect(420, 40, 8, (40, 50, 90), (30, 40, 70), (90, 100, 150))),
        "sounds/hit.wav": wav_bytes(tone([880, 1320], 0.15)),
        "sounds/music.wav": wav_bytes(music()),
        "layouts/menu.json": (json.dumps(MENU_LAYOUT, indent=1, sort_keys=True) + "\n").encode(),
        "data/levels.csv": LEVELS.encode(),
    }
    for name, data in sorted(files.items()):
        write_if_changed(os.path.join(out, name), data)
    return 0


if __name__ == "__main__":
    sys.exit(main())

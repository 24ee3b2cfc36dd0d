"""Fixtures the sprite, texture, cache and audio tests make for themselves in
the writable folder: PNG images, sprite sheets and animation lists, WAV sounds
and zip archives, written with the interpreter's built-in zlib and _struct."""
import os
import zlib
from _struct import pack, unpack

import stage2d

WRITABLE = stage2d.sharedFileUtils.getWritablePath()


def path(name):
    return os.path.join(WRITABLE, name)


def write(name, data):
    full = path(name)
    folder = os.path.dirname(full)
    if not os.path.isdir(folder):
        os.makedirs(folder)
    with open(full, 'wb') as f:
        f.write(data)
    return full


def png_bytes(width, height, pixel):
    """An RGBA PNG; pixel(x, y) gives (r, g, b, a), y from the top."""
    def chunk(kind, body):
        return pack('>I', len(body)) + kind + body + pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    rows = []
    for y in range(height):
        rows.append('\0' + ''.join(pack('BBBB', *pixel(x, y)) for x in range(width)))
    header = pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    return ('\x89PNG\r\n\x1a\n' + chunk('IHDR', header) + chunk('IDAT', zlib.compress(''.join(rows))) +
            chunk('IEND', ''))


def solid_png(name, width, height, rgba):
    return write(name, png_bytes(width, height, lambda x, y: rgba))


def pvr_bytes(width, height, rgba):
    """An uncompressed version-3 PVR container of one RGBA8888 colour."""
    header = pack('<IIQIIIIIIIII', 0x03525650, 0, ord('r') | ord('g') << 8 | ord('b') << 16 | ord('a') << 24 |
                  0x0808080800000000, 0, 0, height, width, 1, 1, 1, 1, 0)
    return header + pack('BBBB', *rgba) * (width * height)


def sheet_plist(frames, texture_name=None):
    """An XML sprite sheet: frames is [(name, (x, y, w, h))]."""
    entries = ''.join(
        '<key>%s</key><dict><key>frame</key><string>{{%d,%d},{%d,%d}}</string>'
        '<key>offset</key><string>{0,0}</string><key>rotated</key><false/>'
        '<key>sourceSize</key><string>{%d,%d}</string></dict>' % ((name,) + rect + rect[2:])
        for name, rect in frames)
    meta = ''
    if texture_name:
        meta = ('<key>metadata</key><dict><key>format</key><integer>2</integer>'
                '<key>textureFileName</key><string>%s</string></dict>' % texture_name)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
            '<key>frames</key><dict>%s</dict>%s</dict></plist>\n' % (entries, meta))


def animation_plist(animations, sheets):
    """An XML animation list: animations is [(name, delay, [frame names])]."""
    body = ''
    for name, delay, frames in animations:
        items = ''.join('<dict><key>spriteframe</key><string>%s</string>'
                        '<key>delayUnits</key><integer>1</integer></dict>' % f for f in frames)
        body += ('<key>%s</key><dict><key>delayPerUnit</key><real>%r</real>'
                 '<key>frames</key><array>%s</array></dict>' % (name, delay, items))
    sheet_list = ''.join('<string>%s</string>' % s for s in sheets)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
            '<key>animations</key><dict>%s</dict><key>properties</key><dict>'
            '<key>spritesheets</key><array>%s</array></dict></dict></plist>\n' % (body, sheet_list))


def wav_bytes(seconds, rate=22050):
    """A mono 16-bit WAV of a quiet square wave."""
    count = int(seconds * rate)
    samples = ''.join(pack('<h', 2000 if (i // 50) % 2 else -2000) for i in range(count))
    return ('RIFF' + pack('<I', 36 + len(samples)) + 'WAVE' +
            'fmt ' + pack('<IHHIIHH', 16, 1, 1, rate, rate * 2, 2, 16) +
            'data' + pack('<I', len(samples)) + samples)


def zip_bytes(members):
    """A zip archive storing members [(name, data)] uncompressed."""
    local, central, offset = '', '', 0
    for name, data in members:
        crc = zlib.crc32(data) & 0xffffffff
        header = pack('<IHHHHHIIIHH', 0x04034b50, 20, 0, 0, 0, 0, crc, len(data), len(data), len(name), 0) + name
        central += pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 20, 20, 0, 0, 0, 0, crc, len(data), len(data),
                        len(name), 0, 0, 0, 0, 0, offset) + name
        local += header + data
        offset += len(header) + len(data)
    end = pack('<IHHHHIIH', 0x06054b50, 0, 0, len(members), len(members), len(central), offset, 0)
    return local + central + end


def read_png(full_path, max_rows=None):
    """The pixels of an 8-bit RGBA or RGB PNG without interlacing, as a list of
    rows (top first) of (r, g, b, a) tuples; every row filter is undone. Only
    the first max_rows rows are decoded (each depends on the ones above)."""
    data = open(full_path, 'rb').read()
    assert data[:8] == '\x89PNG\r\n\x1a\n', 'not a PNG'
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = unpack('>I', data[pos:pos + 4])[0], data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == 'IHDR':
            header = unpack('>IIBBBBB', body)
        elif kind == 'IDAT':
            idat.append(body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, header
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(''.join(idat))
    stride = width * bpp
    rows, previous = [], [0] * stride
    for y in range(min(height, max_rows or height)):
        kind = ord(raw[y * (stride + 1)])
        line = [ord(c) for c in raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)]]
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up = previous[i]
            corner = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xff
            elif kind == 2:
                line[i] = (line[i] + up) & 0xff
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xff
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                guess = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + guess) & 0xff
        previous = line
        rows.append([tuple(line[x * bpp:(x + 1) * bpp]) + ((255,) if bpp == 3 else ()) for x in range(width)])
    return rows

#!/usr/bin/env python3
"""Converts a layout file from its JSON form to its binary form (docs/layout-format.md).

    layout_to_binary.py menu.json menu.layout

Runs under Python 3 and 2.7. Members that the format does not know, and values
of the wrong type, are left out with a warning on stderr; a file that is not a
layout (no "format": "stage2d-layout" with a "root" widget) is refused with
exit status 1."""
from __future__ import print_function

import collections
import json
import struct
import sys

MAGIC = b'S2DL'
VERSION = 1
NUMBER, STRING, BOOL, PAIR, COLOR = 1, 2, 3, 4, 5

# The key table: a key's number in the binary form is its place here.
KEYS = [
    ('kind', STRING), ('name', STRING), ('tag', NUMBER), ('position', PAIR), ('size', PAIR), ('anchor', PAIR),
    ('visible', BOOL), ('touchEnabled', BOOL), ('zOrder', NUMBER), ('scale', PAIR), ('rotation', NUMBER),
    ('opacity', NUMBER), ('color', COLOR), ('sizePercent', PAIR), ('positionPercent', PAIR),
    ('backGroundImage', STRING), ('backGroundColor', COLOR), ('backGroundColorType', NUMBER),
    ('backGroundColorOpacity', NUMBER), ('clipping', BOOL), ('layoutType', NUMBER), ('normal', STRING),
    ('pressed', STRING), ('disabled', STRING), ('title', STRING), ('fontSize', NUMBER), ('fontName', STRING),
    ('text', STRING), ('image', STRING), ('scale9', BOOL), ('placeHolder', STRING), ('maxLength', NUMBER),
    ('charMap', STRING), ('itemWidth', NUMBER), ('itemHeight', NUMBER), ('startChar', STRING), ('bar', STRING),
    ('progressBar', STRING), ('ball', STRING), ('percent', NUMBER), ('direction', NUMBER), ('innerSize', PAIR),
    ('bounce', BOOL), ('itemsMargin', NUMBER), ('gravity', NUMBER), ('enabled', BOOL), ('relativeName', STRING),
    ('align', NUMBER), ('frame', NUMBER), ('unitTime', NUMBER), ('loop', BOOL), ('widget', STRING),
]
KEY_NUMBERS = dict((name, (number, kind)) for number, (name, kind) in enumerate(KEYS))
# Members that hold records rather than fields.
NESTED = {'children', 'animations', 'nodes', 'frames'}

try:
    TEXT = (str, unicode)  # noqa: F821 (Python 2)
except NameError:
    TEXT = (str,)


class NotALayout(Exception):
    pass


def warn(message):
    print('layout_to_binary: ' + message, file=sys.stderr)


def is_number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


def utf8(text):
    return text.encode('utf-8') if not isinstance(text, bytes) else text


class Writer(object):
    def __init__(self):
        self.strings = []
        self.string_index = {}
        self.body = bytearray()

    def string(self, text):
        data = utf8(text)
        if data not in self.string_index:
            self.string_index[data] = len(self.strings)
            self.strings.append(data)
        return self.string_index[data]

    def value(self, name, kind, v):
        """The bytes of one field's value, or None when the value is not of the key's type."""
        if kind == NUMBER and is_number(v):
            return struct.pack('<d', float(v))
        if kind == STRING and isinstance(v, TEXT):
            return struct.pack('<I', self.string(v))
        if kind == BOOL and isinstance(v, bool):
            return struct.pack('<B', 1 if v else 0)
        if kind == PAIR and isinstance(v, list) and len(v) == 2 and all(is_number(x) for x in v):
            return struct.pack('<dd', float(v[0]), float(v[1]))
        if kind == COLOR and isinstance(v, list) and len(v) == 3 and all(is_number(x) for x in v):
            return struct.pack('<BBB', *[int(max(0, min(255, x))) for x in v])
        return None

    def fields(self, record, where):
        out = []
        for name, v in record.items():
            if name in NESTED:
                continue
            if name not in KEY_NUMBERS:
                warn('%s: member "%s" is not in the key table; left out' % (where, name))
                continue
            number, kind = KEY_NUMBERS[name]
            data = self.value(name, kind, v)
            if data is None:
                warn('%s: member "%s" has a value of the wrong type; left out' % (where, name))
                continue
            out.append(struct.pack('<BB', number, kind) + data)
        if len(out) > 255:
            raise NotALayout('%s: more than 255 fields' % where)
        self.body += struct.pack('<B', len(out))
        for f in out:
            self.body += f

    def records(self, items, where):
        items = [i for i in (items or []) if isinstance(i, dict)]
        self.body += struct.pack('<I', len(items))
        return items

    def widget(self, record, where):
        self.fields(record, where)
        children = self.records(record.get('children'), where)
        for i, child in enumerate(children):
            self.widget(child, '%s/%s' % (where, child.get('name', i)))

    def animations(self, items):
        for a in self.records(items, 'animations'):
            where = 'animation "%s"' % a.get('name', '')
            self.fields(a, where)
            for n in self.records(a.get('nodes'), where):
                self.fields(n, where)
                for f in self.records(n.get('frames'), where):
                    self.fields(f, where)

    def finish(self):
        head = bytearray(MAGIC + struct.pack('<HHI', VERSION, 0, len(self.strings)))
        for s in self.strings:
            head += struct.pack('<I', len(s)) + s
        return bytes(head + self.body)


def convert(text):
    """The binary form of a layout's JSON text."""
    try:
        document = json.loads(text, object_pairs_hook=collections.OrderedDict)
    except ValueError as e:
        raise NotALayout('not JSON: %s' % e)
    if not isinstance(document, dict) or document.get('format') != 'stage2d-layout' \
            or not isinstance(document.get('root'), dict):
        raise NotALayout('no "format": "stage2d-layout" with a "root" widget')
    w = Writer()
    w.widget(document['root'], document['root'].get('name', 'root'))
    w.animations(document.get('animations'))
    return w.finish()


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(argv[1], 'rb') as f:
        text = f.read().decode('utf-8')
    try:
        data = convert(text)
    except NotALayout as e:
        warn('%s: %s' % (argv[1], e))
        return 1
    with open(argv[2], 'wb') as f:
        f.write(data)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))

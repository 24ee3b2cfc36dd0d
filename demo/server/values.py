"""The game's binary value format and packet frame, for the local servers
(Python 3). Dictionaries and lists nest; numbers are little-endian.

  encode(value) -> bytes          a dict or a list
  decode(payload) -> dict | list  what could be read; entries cut short end it
  frame(payload) -> bytes         the 16-byte header and the payload
  FrameReader().feed(data)        yields each whole payload received
"""
import struct

DICT, LIST = 7, 8
INT32, INT64, TEXT, FLOAT, BOOL, DOUBLE, INT16, UINT8 = 1, 2, 12, 4, 5, 6, 14, 15
KEY_INT, KEY_TEXT = 1, 3
MAX_DEPTH = 64


def _value(v):
    """(tag, bytes) of one value, or None for a value the format leaves out."""
    if isinstance(v, bool):
        return BOOL, bytes([1 if v else 0])
    if isinstance(v, int):
        if -2 ** 31 <= v < 2 ** 31:
            return INT32, struct.pack("<i", v)
        if -2 ** 63 <= v < 2 ** 63:
            return INT64, struct.pack("<q", v)
        return None
    if isinstance(v, float):
        return DOUBLE, struct.pack("<d", v)
    if isinstance(v, str):
        return TEXT, v.encode("utf-8")
    if isinstance(v, bytes):
        return TEXT, v
    if isinstance(v, dict):
        return DICT, encode(v)
    if isinstance(v, (list, tuple)):
        return LIST, encode(v)
    return None


def encode(value):
    out = []
    if isinstance(value, dict):
        for k, v in value.items():
            tv = _value(v)
            if tv is None:
                continue
            if isinstance(k, int) and -2 ** 31 <= k < 2 ** 31:
                ktype, kbytes = KEY_INT, struct.pack("<i", k)
            elif isinstance(k, str) and len(k.encode("utf-8")) <= 254:
                ktype, kbytes = KEY_TEXT, k.encode("utf-8") + b"\0"
            else:
                continue
            out.append(struct.pack("<BIBI", ktype, len(kbytes), tv[0], len(tv[1])) + kbytes + tv[1])
        return struct.pack("<BI", DICT, len(out)) + b"".join(out)
    items = [t for t in (_value(v) for v in value) if t is not None]
    return struct.pack("<BI", LIST, len(items)) + b"".join(struct.pack("<BI", t, len(b)) + b for t, b in items)


def _read(tag, data, depth):
    if tag in (1, 13) and len(data) >= 4:
        return struct.unpack_from("<i", data)[0]
    if tag == 2 and len(data) >= 8:
        return struct.unpack_from("<q", data)[0]
    if tag in (3, 11, 12):
        return data.decode("utf-8", "replace")
    if tag == 4 and len(data) >= 4:
        return struct.unpack_from("<f", data)[0]
    if tag == 5 and len(data) >= 1:
        return data[0] != 0
    if tag == 6 and len(data) >= 8:
        return struct.unpack_from("<d", data)[0]
    if tag == 14 and len(data) >= 2:
        return struct.unpack_from("<h", data)[0]
    if tag == 15 and len(data) >= 1:
        return data[0]
    if tag in (DICT, LIST) and depth < MAX_DEPTH:
        return decode(data, depth + 1)
    return None


def decode(payload, depth=1):
    if len(payload) < 5 or payload[0] not in (DICT, LIST):
        return {}
    kind, count = struct.unpack_from("<BI", payload)
    at, out = 5, ({} if kind == DICT else [])
    for _ in range(count):
        if kind == DICT:
            if at + 10 > len(payload):
                break
            ktype, klen, tag, vlen = struct.unpack_from("<BIBI", payload, at)
            at += 10
            if at + klen + vlen > len(payload):
                break
            kbytes, data = payload[at:at + klen], payload[at + klen:at + klen + vlen]
            at += klen + vlen
            if ktype == KEY_TEXT:
                key = kbytes.split(b"\0", 1)[0].decode("utf-8", "replace")
            elif ktype in (1, 14, 15) and len(kbytes) >= 4:
                key = struct.unpack_from("<i", kbytes)[0]
            else:
                continue
            value = _read(tag, data, depth)
            if value is not None:
                out[key] = value
        else:
            if at + 5 > len(payload):
                break
            tag, vlen = struct.unpack_from("<BI", payload, at)
            at += 5
            if at + vlen > len(payload):
                break
            value = _read(tag, payload[at:at + vlen], depth)
            at += vlen
            if value is not None:
                out.append(value)
    return out


def frame(payload):
    length = len(payload) + 16
    return struct.pack("<HHIII", 0, 4, len(payload), length, 0x04000000 | (length & 0xFFFFFF)) + payload


class FrameReader:
    """Whole frames out of a byte stream. A frame length below 16 cannot be
    framed past: the stream is broken (BrokenStream)."""

    class BrokenStream(Exception):
        pass

    def __init__(self, limit=1 << 20):
        self.held, self.limit = b"", limit

    def feed(self, data):
        self.held += data
        while len(self.held) >= 16:
            length = struct.unpack_from("<I", self.held, 8)[0]
            if length < 16 or length > self.limit:
                raise FrameReader.BrokenStream("frame length %d" % length)
            if len(self.held) < length:
                return
            payload, self.held = self.held[16:length], self.held[length:]
            yield payload

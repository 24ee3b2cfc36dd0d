#!/usr/bin/env python3
"""Writes the seed inputs of the frame fuzzer into frame_corpus/.

An input is one byte that sets the size of the pieces the stream arrives in,
then the stream: frames of 16-byte headers (little-endian: first field 0,
second field 4, payload length, frame length, packed word) and their payloads.
Run by hand when the seeds need remaking; the output is committed.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def frame(payload):
    length = len(payload) + 16
    return struct.pack("<HHIII", 0, 4, len(payload), length, 0x04000000 | (length & 0xFFFFFF)) + payload


# A dictionary {"a": 1} in the value format, as a server sends it.
DICT_A1 = bytes.fromhex("070100000003020000000104000000610001000000")

SEEDS = {
    "one_dict": (0, frame(DICT_A1)),
    "one_dict_in_pieces_of_10": (3, frame(DICT_A1)),
    "three_together": (255, frame(DICT_A1) + frame(b"") + frame(b"xyz")),
    "empty_payload": (5, frame(b"")),
    "large_payload_over_reads": (170, frame(bytes(range(256)) * 6)),
    "partial_tail": (2, frame(b"hello") + frame(b"world")[:20]),
    "header_only_fifteen": (0, frame(b"abc")[:15]),
    "broken_after_one": (1, frame(b"ok") + struct.pack("<HHIII", 0, 4, 0, 8, 0) + frame(b"never")),
    "length_beyond_stream": (7, struct.pack("<HHIII", 0, 4, 100000, 100016, 0x04000000 | 100016) + b"x" * 64),
}


def main():
    out = os.path.join(HERE, "frame_corpus")
    os.makedirs(out, exist_ok=True)
    for name, (piece, stream) in sorted(SEEDS.items()):
        with open(os.path.join(out, name), "wb") as f:
            f.write(bytes([piece]) + stream)
        print("%s: %d bytes" % (name, len(stream) + 1))


if __name__ == "__main__":
    main()

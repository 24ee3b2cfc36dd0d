#!/usr/bin/env python3
"""An independent reader of the device's database format, written from the format's
description, not from the library that writes it: MD5 and RC4 from the standard
library and by hand, AES-128-CBC through the openssl command line.

  read_device_db.py FILE PASSPHRASE header   page 1's first 16 bytes, decrypted, as hex
  read_device_db.py FILE PASSPHRASE dump     every page decrypted into a plain SQLite
                                             file, then each table's rows as JSON lines
                                             {"table": name, "rows": [[...], ...]}
                                             (a blob as the text x'<hex>')

Exit status 0 on success, 3 when page 1 does not decrypt to an SQLite header.
"""
import hashlib
import json
import os
import sqlite3
import struct
import subprocess
import sys
import tempfile

PAD = bytes.fromhex("28BF4E5E4E758A4164004E56FFFA01082E2E00B6D0683E802F0CA9FE6453697A")


def md5(data):
    return hashlib.md5(data).digest()


def md5_51(data):
    d = md5(data)
    for _ in range(50):
        d = md5(d)
    return d


def rc4(key, data):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 0xFF
        s[i], s[j] = s[j], s[i]
    out = bytearray()
    i = j = 0
    for byte in data:
        i = (i + 1) & 0xFF
        j = (j + s[i]) & 0xFF
        s[i], s[j] = s[j], s[i]
        out.append(byte ^ s[(s[i] + s[j]) & 0xFF])
    return bytes(out)


def database_key(passphrase):
    p = passphrase[:32]
    user = p + PAD[:32 - len(p)]
    d = md5_51(PAD)  # the owner password is empty: its padded form is PAD
    x = user
    for i in range(20):
        x = rc4(bytes(b ^ i for b in d), x)
    return md5_51(user + x)


def page_key(key, n):
    return md5(key + struct.pack("<I", n) + b"sAlT")


def page_iv(n):
    z = n + 1
    words = b""
    for _ in range(4):
        q = z // 52774
        z = 40692 * (z - 52774 * q) - 3791 * q
        if z < 0:
            z += 2147483399
        words += struct.pack("<i", z)
    return md5(words)


def aes_cbc_decrypt(key, iv, data):
    result = subprocess.run(["openssl", "enc", "-d", "-aes-128-cbc", "-nopad", "-K", key.hex(), "-iv", iv.hex()],
                            input=data, stdout=subprocess.PIPE, check=True)
    return result.stdout


def decrypt_page(key, n, data):
    return aes_cbc_decrypt(page_key(key, n), page_iv(n), data)


def main():
    path, passphrase, mode = sys.argv[1], sys.argv[2].encode("utf-8"), sys.argv[3]
    with open(path, "rb") as f:
        content = f.read()
    key = database_key(passphrase)
    head = decrypt_page(key, 1, content[:32])
    if mode == "header":
        print(head[:16].hex())
    if head[:16] != b"SQLite format 3\0":
        return 3
    if mode == "header":
        return 0
    page_size = struct.unpack(">H", head[16:18])[0]
    page_size = 65536 if page_size == 1 else page_size
    plain = b"".join(decrypt_page(key, i // page_size + 1, content[i:i + page_size])
                     for i in range(0, len(content), page_size))
    with tempfile.TemporaryDirectory() as folder:
        plain_path = os.path.join(folder, "plain.db")
        with open(plain_path, "wb") as f:
            f.write(plain)
        db = sqlite3.connect(plain_path)
        names = [r[0] for r in db.execute("select name from sqlite_master where type='table' order by name")]
        for name in names:
            rows = [[("x'%s'" % v.hex()) if isinstance(v, bytes) else v for v in r]
                    for r in db.execute('select * from "%s" order by rowid' % name.replace('"', '""'))]
            print(json.dumps({"table": name, "rows": rows}, sort_keys=True))
        db.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())

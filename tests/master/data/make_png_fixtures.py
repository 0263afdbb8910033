#!/usr/bin/env python3
"""Writes the small PNG fixtures of the image-file tests, byte by byte, with
known samples, and extracts the sample portrait's embedded ICC profile.

Samples: 8-bit (x*50 + y*90 + c*20 + 7) & 0xFF, 16-bit
(x*9000 + y*17000 + c*3000 + 257) & 0xFFFF, for x < 3, y < 2 and channel c
in file order (grey or R, G, B, then alpha)."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def sample(x, y, c, depth):
    if depth == 8:
        return (x * 50 + y * 90 + c * 20 + 7) & 0xFF
    return (x * 9000 + y * 17000 + c * 3000 + 257) & 0xFFFF


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(path, color_type, depth, width=3, height=2):
    channels = {0: 1, 2: 3, 4: 2, 6: 4}[color_type]
    raw = b""
    for y in range(height):
        raw += b"\0"
        for x in range(width):
            for c in range(channels):
                v = sample(x, y, c, depth)
                raw += bytes([v]) if depth == 8 else struct.pack(">H", v)
    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, color_type, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw))
    data += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def portrait_icc(src, dst):
    with open(src, "rb") as f:
        data = f.read()
    pos = 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"iCCP":
            name_end = body.index(b"\0")
            with open(dst, "wb") as f:
                f.write(zlib.decompress(body[name_end + 2:]))
            return
        pos += 12 + length
    raise SystemExit("no iCCP chunk")


for ct, name in ((0, "grey"), (2, "rgb"), (4, "greyalpha"), (6, "rgba")):
    for depth in (8, 16):
        png(os.path.join(HERE, "%s%d.png" % (name, depth)), ct, depth)
portrait_icc(os.path.join(HERE, "../../../samples/portrait-512.png"), os.path.join(HERE, "portrait-512.icc"))

#!/usr/bin/env python3
"""Writes the retouch panel's two small pictures (run it here after a change;
the PNG files are committed beside it):
  ToneFrame.png       42 x 43, the frame drawn over each tone swatch (its
                      window, the 39 x 39 square at (1, 2), stays transparent);
  EyeDrop_32x32.png   the eye-dropper cursor, its tip at (2, 15).
"""
import math
import struct
import zlib


def write_png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(c for px in pixels[y * w:(y + 1) * w] for c in px) for y in range(h))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def tone_frame():
    w, h = 42, 43
    px = [(0, 0, 0, 0)] * (w * h)
    left, top, right, bottom = 1, 2, 39, 40  # the swatch square, inclusive
    for y in range(h):
        for x in range(w):
            if left <= x <= right and top <= y <= bottom:
                if x in (left, right) or y in (top, bottom):
                    px[y * w + x] = (96, 96, 96, 255)  # outline
                elif x == left + 1 or y == top + 1:
                    px[y * w + x] = (255, 255, 255, 110)  # inner highlight
            elif (x == right + 1 and top + 1 <= y <= bottom + 1) or (y == bottom + 1 and left + 1 <= x <= right + 1):
                px[y * w + x] = (0, 0, 0, 70)  # soft shadow
    write_png("ToneFrame.png", w, h, px)


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def eye_drop():
    w = h = 32
    px = [(0, 0, 0, 0)] * (w * h)
    tip, neck, bulb = (2.0, 15.0), (17.0, 7.5), (23.0, 4.5)
    for y in range(h):
        for x in range(w):
            cx, cy = x + 0.5, y + 0.5
            d_tube = seg_dist(cx, cy, tip[0], tip[1], neck[0], neck[1])
            d_bulb = math.hypot(cx - bulb[0], cy - bulb[1])
            tube_r = 1.2 + 1.4 * min(1.0, math.hypot(cx - tip[0], cy - tip[1]) / 15.0)
            inside = d_tube <= tube_r or d_bulb <= 4.2
            edge = d_tube <= tube_r + 1.0 or d_bulb <= 5.2
            if inside:
                px[y * w + x] = (30, 30, 30, 255) if d_bulb <= 4.2 else (250, 250, 250, 255)
            elif edge:
                px[y * w + x] = (0, 0, 0, 255)
    px[15 * w + 2] = (0, 0, 0, 255)
    write_png("EyeDrop_32x32.png", w, h, px)


tone_frame()
eye_drop()

#!/usr/bin/env python3
"""Writes the fuzz targets' committed seeds from the project's real inputs:
the built-in presets (as parameter texts, run requests and preset strings),
the sample portrait's profile and, when ImageMagick's convert is at hand,
small PNG, JPEG and TIFF variants of the sample portrait ($CONVERT names
another convert). Run from anywhere;
the files go next to this script, one folder per target."""
import os
import re
import shutil
import struct
import subprocess
import xml.etree.ElementTree as ET
import zlib

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(os.path.dirname(here))
TEXT_CODES = {"kMC1", "kMC2", "kMC3"}


def out(target, name, data):
    os.makedirs(os.path.join(here, target), exist_ok=True)
    with open(os.path.join(here, target, name), "wb") as f:
        f.write(data.encode() if isinstance(data, str) else data)


def presets():
    tree = ET.parse(os.path.join(root, "resources/presets/presets.brisel"))
    for p in tree.getroot().iter("preset"):
        options = [(o.get("id"), o.get("value")) for o in p.iter("option")]
        yield p.get("name"), options


def info_text(options):
    # As the engine writes a parameter tree: one "z" item per parameter.
    lines = []
    for code, value in options:
        text = code in TEXT_CODES
        v = '"%s"' % value if text else value
        lines += ["z", "{", "    v " + v, "    n " + code, "    t " + ("TEXT" if text else "long"), "    f 0", "}"]
    return "\n".join(lines) + "\n"


def fourcc(code):
    return (ord(code[0]) << 24) | (ord(code[1]) << 16) | (ord(code[2]) << 8) | ord(code[3])


def header(width, height, name, profile, params, batch=0, mode=1, depth=1, alpha=0, product=b"Brisel"):
    return struct.pack("<5I2f8B44s", width, height, len(name), len(profile), len(params), 0.0, 0.0,
                       0, batch, mode, depth, alpha, 0, 0, 0, product)


def slug(name):
    return re.sub(r"[^a-z0-9]+", "-", name.lower()).strip("-")


all_presets = list(presets())
for i, (name, options) in enumerate(all_presets[:4]):
    out("info_params", "%s.info" % slug(name), info_text(options))
    out("preset_string", "%s.txt" % slug(name),
        "name{=}%s{;}version{=}1.1" % name + "".join("{;}%d{=}%s" % (fourcc(c), v) for c, v in options))
out("preset_string", "old-form.txt",
    "name=Old;version=1.0;" + ";".join("%d=%s" % (fourcc(c), v) for c, v in all_presets[0][1]))
out("info_params", "short.info", "kSSm { v 40 }\nkVSV { v 2 }\n")

with open(os.path.join(root, "tests/master/data/portrait-512.icc"), "rb") as f:
    icc = f.read()
params = info_text(all_presets[0][1]).encode()
name = b"/home/user/Pictures/portrait-512.png"
out("run_request", "rgb8-profile.bin", header(512, 512, name, icc, params) + name + icc + params)
out("run_request", "grey16-batch.bin", header(64, 48, b"", b"", params, batch=1, mode=3, depth=2) + params)
out("run_request", "cmyk-float-alpha.bin", header(7, 5, name, b"", b"", mode=4, depth=4, alpha=1) + name)
out("run_request", "spaced-name.bin", header(1, 1, b"", b"", b"", product=b" b RI sel ") )

# Channel requests: the image (mode, sample size index, alpha, width - 1,
# height - 1), then the 20-byte request as the engine sends it.
def channel(mode, size_index, alpha, width, height, left, top, right, bottom, code):
    return bytes([mode - 1, size_index, alpha, width - 1, height - 1]) + struct.pack(
        "<4IB3x", left, top, right, bottom, code)


out("channel_request", "rgb8-whole-red.bin", channel(1, 0, 0, 37, 21, 0, 0, 37, 21, 4))
out("channel_request", "grey16-band.bin", channel(3, 1, 0, 64, 64, 0, 0, 64, 64, 10))
out("channel_request", "cmyk-float-alpha-corner.bin", channel(4, 2, 1, 5, 7, 4, 6, 5, 7, 1))
out("channel_request", "lab8-black-missing.bin", channel(2, 0, 0, 8, 8, 0, 0, 8, 8, 14))

with open(os.path.join(root, "resources/presets/presets.brisel"), encoding="utf-8") as f:
    document = f.read()
first = document.index("<preset ")
second = document.index("<preset ", first + 1)
out("preset_list", "one-preset.brisel", document[:second] + "</preset_list>\n")

# Inputs of findings made by reading rather than by fuzzing, kept with the
# fuzzers' own under fuzz/regressions/<target>/: parameter text nested deeper
# than the stack takes to free, and image files claiming more pixels than
# memory holds.
regressions = os.path.join(root, "fuzz/regressions")


def regression(target, name, data):
    os.makedirs(os.path.join(regressions, target), exist_ok=True)
    with open(os.path.join(regressions, target, name), "wb") as f:
        f.write(data)


deep = b"a\n{\n" * 100000
regression("info_params", "deep-nesting.info", deep)
regression("run_request", "deep-nesting.bin", header(8, 8, b"", b"", deep) + deep)


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


ihdr = struct.pack(">IIBBBBB", 40000, 40000, 8, 0, 0, 0, 0)
regression("image_file", "huge-grey.png", b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) +
           png_chunk(b"IDAT", zlib.compress(bytes(40001 * 4))) + png_chunk(b"IEND", b""))
# Little-endian TIFF, one directory of nine entries, then a 16-byte strip.
entries = [(256, 4, 100000), (257, 4, 100000), (258, 3, 8), (259, 3, 1), (262, 3, 1), (273, 4, 8 + 2 + 9 * 12 + 4),
           (277, 3, 1), (278, 4, 100000), (279, 4, 16)]
ifd = struct.pack("<H", len(entries)) + b"".join(
    struct.pack("<HHI", tag, kind, 1) + (struct.pack("<HH", value, 0) if kind == 3 else struct.pack("<I", value))
    for tag, kind, value in entries) + struct.pack("<I", 0)
regression("image_file", "huge.tif", b"II*\0" + struct.pack("<I", 8) + ifd + bytes(16))

convert = os.environ.get("CONVERT") or shutil.which("convert")
if convert:
    portrait = os.path.join(root, "samples/portrait-512.png")
    target = os.path.join(here, "image_file")
    os.makedirs(target, exist_ok=True)
    variants = [
        ("rgb8.png", ["-depth", "8"]),
        ("rgb16-alpha.png", ["-depth", "16", "-alpha", "set"]),
        ("grey8.jpg", ["-colorspace", "Gray", "-quality", "80"]),
        ("rgb8-progressive.jpg", ["-interlace", "Plane", "-quality", "80"]),
        ("rgb8-lzw.tif", ["-depth", "8", "-compress", "LZW"]),
        ("rgb16-zip-tiled.tif", ["-depth", "16", "-compress", "Zip", "-define", "tiff:tile-geometry=16x16"]),
        ("grey-float.tif", ["-colorspace", "Gray", "-depth", "32", "-define", "quantum:format=floating-point"]),
        ("cmyk8-planar.tif", ["-colorspace", "CMYK", "-depth", "8", "-interlace", "Plane"]),
        ("lab8.tif", ["-colorspace", "Lab", "-depth", "8"]),
        ("rgba8-packbits.tif", ["-alpha", "set", "-depth", "8", "-compress", "RLE"]),
    ]
    for file, args in variants:
        subprocess.run([convert, portrait, "-resize", "24x24", "-strip"] + args + [os.path.join(target, file)],
                       check=True)
    # One with the portrait's profile kept.
    subprocess.run([convert, portrait, "-resize", "16x16", "-depth", "8", os.path.join(target, "rgb8-icc.png")],
                   check=True)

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
import ctypes
import ctypes.util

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

def tiff_with_sub_directories():
    """A little-endian 2x2 grey TIFF whose page points at an EXIF directory
    (with an interoperability directory of its own) and a GPS directory, with
    values inline and out of line."""
    body = bytearray(b"II*\0\0\0\0\0" + bytes([16, 80, 144, 208]))

    def directory(entries, pointers=None):
        # entries: (tag, type, count, value bytes); values over 4 bytes go first.
        laid = []
        for tag, kind, count, value in entries:
            if len(value) > 4:
                body.extend(b"\0" * (len(body) & 1))
                laid.append((tag, kind, count, struct.pack("<I", len(body))))
                body.extend(value)
            else:
                laid.append((tag, kind, count, value.ljust(4, b"\0")))
        body.extend(b"\0" * (len(body) & 1))
        at = len(body)
        body.extend(struct.pack("<H", len(laid)))
        for tag, kind, count, value in laid:
            body.extend(struct.pack("<HHI", tag, kind, count) + value)
        body.extend(struct.pack("<I", 0))
        return at

    def short(v):
        return struct.pack("<H", v)

    def long(v):
        return struct.pack("<I", v)

    interop = directory([(1, 2, 4, b"R98\0"), (2, 7, 4, b"0100")])
    exif = directory([(33434, 5, 1, long(1) + long(125)), (34855, 3, 1, short(100)), (36864, 7, 4, b"0230"),
                      (36867, 2, 20, b"2026:05:04 03:02:01\0"), (37500, 7, 24, b"Maker note of 24 bytes.."),
                      (40962, 4, 1, long(2)), (40963, 4, 1, long(2)), (40965, 4, 1, long(interop))])
    gps = directory([(0, 1, 4, bytes([2, 3, 0, 0])), (1, 2, 2, b"S\0"),
                     (2, 5, 3, long(33) + long(1) + long(51) + long(1) + long(5432) + long(100))])
    page = directory([(256, 3, 1, short(2)), (257, 3, 1, short(2)), (258, 3, 1, short(8)), (259, 3, 1, short(1)),
                      (262, 3, 1, short(1)), (273, 4, 1, long(8)), (277, 3, 1, short(1)), (278, 3, 1, short(2)),
                      (279, 4, 1, long(4)), (34665, 4, 1, long(exif)), (34853, 4, 1, long(gps))])
    body[4:8] = struct.pack("<I", page)
    return bytes(body)


out("image_file", "grey8-exif-gps.tif", tiff_with_sub_directories())


def png_described():
    """A 2x2 grey PNG with IPTC in a raw profile text (its image resource),
    a comment, a private chunk and an animation of two frames."""
    iptc = b"\x1c\x02\x00\x00\x02\x00\x04" + b"\x1c\x02\x19\x00\x08portrait" + b"\x1c\x02\x5a\x00\x04Lyon"
    resource = b"8BIM\x04\x04\0\0" + struct.pack(">I", len(iptc)) + iptc + bytes(len(iptc) & 1)
    digits = resource.hex()
    text = b"\niptc\n%8d\n" % len(resource) + b"".join(
        digits[i:i + 72].encode() + b"\n" for i in range(0, len(digits), 72))
    frame = struct.pack(">IIIIIHHBB", 0, 2, 2, 0, 0, 1, 10, 0, 0)
    rows = zlib.compress(b"\0\x10\x50\0\x90\xd0")
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 0, 0, 0, 0)) +
            png_chunk(b"acTL", struct.pack(">II", 2, 0)) + png_chunk(b"fcTL", frame) +
            png_chunk(b"zTXt", b"Raw profile type iptc\0\0" + zlib.compress(text)) +
            png_chunk(b"tEXt", b"Comment\0a note") + png_chunk(b"prVt", b"own") + png_chunk(b"IDAT", rows) +
            png_chunk(b"fcTL", struct.pack(">I", 1) + frame[4:]) +
            png_chunk(b"fdAT", struct.pack(">I", 2) + rows) + png_chunk(b"IEND", b""))


out("image_file", "grey8-iptc-comment-animated.png", png_described())


convert = os.environ.get("CONVERT") or shutil.which("convert")
if convert:
    portrait = os.path.join(root, "samples/portrait-512.png")
    target = os.path.join(here, "image_file")
    os.makedirs(target, exist_ok=True)
    variants = [
        ("rgb8.png", ["-depth", "8"]),
        ("rgb16-alpha.png", ["-depth", "16", "-alpha", "set"]),
        ("rgb8-interlaced.png", ["-depth", "8", "-interlace", "PNG"]),
        ("rgb16-alpha-interlaced.png", ["-depth", "16", "-alpha", "set", "-interlace", "PNG"]),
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
    # Every mode and sample size the readers take, with and without an
    # embedded profile (the free profile packages' working-space, grey and
    # press profiles, where installed), and one CMYK file carrying an RGB
    # profile.
    icc = "/usr/share/color/icc"
    srgb, grey, cmyk = icc + "/sRGB.icc", icc + "/ghostscript/sgray.icc", icc + "/ghostscript/ps_cmyk.icc"
    wide = icc + "/compatibleWithAdobeRGB1998.icc"
    more = [
        ("grey16.png", [], ["-colorspace", "Gray", "-depth", "16"]),
        ("grey8-alpha.png", [], ["-colorspace", "Gray", "-alpha", "set", "-depth", "8"]),
        ("palette16.png", [], ["-colors", "16", "-depth", "8"], "PNG8:"),
        ("grey8-profile.png", [grey], ["-colorspace", "Gray", "-depth", "8"]),
        ("rgb16-profile.png", [wide], ["-depth", "16"]),
        ("rgb8-profile.jpg", [srgb], ["-quality", "85"]),
        ("rgb8-444.jpg", [], ["-quality", "90", "-sampling-factor", "1x1"]),
        ("grey8-profile.jpg", [grey], ["-colorspace", "Gray", "-quality", "85"]),
        ("cmyk8.jpg", [], ["-colorspace", "CMYK", "-quality", "85"]),
        ("cmyk8-profile.jpg", [srgb, cmyk], ["-quality", "85"]),
        ("grey16.tif", [], ["-colorspace", "Gray", "-depth", "16"]),
        ("grey1-g4.tif", [], ["-monochrome", "-compress", "Group4"]),
        ("rgb-float-predictor.tif", [], ["-depth", "32", "-define", "quantum:format=floating-point", "-compress",
                                         "Zip", "-define", "tiff:predictor=3"]),
        ("rgb16-profile-bigendian.tif", [srgb], ["-depth", "16", "-endian", "MSB"]),
        ("rgb8-jpeg.tif", [], ["-depth", "8", "-compress", "JPEG"]),
        ("rgb8-predictor-alpha.tif", [srgb], ["-alpha", "set", "-depth", "8", "-compress", "LZW", "-define",
                                              "tiff:predictor=2"]),
        ("cmyk8-profile.tif", [srgb, cmyk], ["-depth", "8"]),
        ("cmyk16-profile.tif", [srgb, cmyk], ["-depth", "16"]),
        ("cmyk8-alpha.tif", [], ["-colorspace", "CMYK", "-alpha", "set", "-depth", "8"]),
        ("cmyk-float.tif", [], ["-colorspace", "CMYK", "-depth", "32", "-define", "quantum:format=floating-point"]),
        ("lab16.tif", [], ["-colorspace", "Lab", "-depth", "16"]),
        ("lab8-alpha.tif", [], ["-colorspace", "Lab", "-alpha", "set", "-depth", "8"]),
    ]
    for entry in more:
        file, profiles, args = entry[:3]
        prefix = entry[3] if len(entry) > 3 else ""
        if any(not os.path.exists(p) for p in profiles):
            continue
        steps = []
        for p in profiles:
            steps += ["-profile", p]
        # A grey profile goes on after the change to grey, which drops it.
        if profiles == [grey]:
            args, steps = steps, args
        subprocess.run([convert, portrait, "-resize", "16x16", "-strip"] + steps + args +
                       [prefix + os.path.join(target, file)], check=True)
    # A CMYK file whose embedded profile is an RGB one, written here: the
    # tools refuse to embed a profile of another colour space.
    if os.path.exists(srgb):
        with open(srgb, "rb") as f:
            rgb_profile = f.read()
        width, height = 8, 8
        pixels = bytes((x * 32 + y * 4 + c * 60) & 0xFF for y in range(height) for x in range(width) for c in range(4))
        entries = [(256, 3, 1, width), (257, 3, 1, height), (258, 3, 4, None), (259, 3, 1, 1), (262, 3, 1, 5),
                   (273, 4, 1, None), (277, 3, 1, 4), (278, 3, 1, height), (279, 4, 1, len(pixels)),
                   (284, 3, 1, 1), (34675, 7, len(rgb_profile), None)]
        ifd_size = 2 + 12 * len(entries) + 4
        bits_at = 8 + ifd_size
        pixels_at = bits_at + 8
        profile_at = pixels_at + len(pixels)
        ifd = struct.pack("<H", len(entries))
        for tag, kind, n, value in entries:
            if tag == 258:
                value = bits_at
            elif tag == 273:
                value = pixels_at
            elif tag == 34675:
                value = profile_at
            packed = struct.pack("<HH", value, 0) if kind == 3 and n == 1 else struct.pack("<I", value)
            ifd += struct.pack("<HHI", tag, kind, n) + packed
        ifd += struct.pack("<I", 0)
        data = b"II*\0" + struct.pack("<I", 8) + ifd + struct.pack("<4H", 8, 8, 8, 8) + pixels + rgb_profile
        with open(os.path.join(target, "cmyk8-rgb-profile.tif"), "wb") as f:
            f.write(data)

# The link's block stream. Byte 0: bit 0 the launcher's side, bits 1-2 the
# engine's operation count - 1; then the image (mode - 1, sample size index,
# alpha and alpha lock bits, width - 1, height - 1); the engine's operations
# (put bit and channel index, left + 4, top + 4, right, bottom, source size);
# then the played side's messages: a kind byte (bits 0-3 the id's place in
# the side's table or 8 for a raw id, 0x10 a raw block number, 0x20 a raw
# 32-bit size), the raw fields, the 16-bit size unless raw, the payload.
MASTER_IDS = {"M2S_DataStream": 0, "M2S_ClearToSend": 2, "M2S_Quit": 3, "M2S_Run": 4, "M2S_Handshake": 5}
ENGINE_IDS = {"S2M_GetChannel": 0, "S2M_PutChannel": 1, "S2M_DataStream": 2, "S2M_ClearToSend": 3, "S2M_Done": 4,
              "S2M_Quit": 5, "S2M_Started": 6}


def message(place, payload=b"", block=None, size=None, raw_id=None):
    kind = 8 if raw_id is not None else place
    fields = struct.pack("<I", raw_id) if raw_id is not None else b""
    if block is not None:
        kind |= 0x10
        fields += struct.pack("<I", block)
    if size is not None:
        kind |= 0x20
        fields += struct.pack("<I", size)
    else:
        fields += struct.pack("<H", len(payload))
    return bytes([kind]) + fields + payload


def m2s(name, payload=b"", **kw):
    return message(MASTER_IDS[name], payload, **kw)


def s2m(name, payload=b"", **kw):
    return message(ENGINE_IDS[name], payload, **kw)


def image(mode, size_index, width, height, alpha=0, locked=0):
    return bytes([mode - 1, size_index, alpha | locked << 1, width - 1, height - 1])


def engine(img, operations, messages):
    return bytes([(len(operations) - 1) << 1]) + img + b"".join(operations) + b"".join(messages)


def operation(put, channel, width, height, source=0):
    return bytes([(0x80 if put else 0) | channel, 4, 4, width, height, source])


def launcher(img, messages):
    return bytes([1]) + img + b"".join(messages)


def band(left, top, right, bottom, code):
    return struct.pack("<4IB3x", left, top, right, bottom, code)


def reply(result, error=b"", params=b""):
    return struct.pack("<4I", result, 0, len(error), len(params)) + error + params


ramp = bytes(range(256)) * 64
# The engine fetches and sends: whole bands, bands split over blocks, and
# the master's answers that break the stream's rules.
out("block_stream", "engine-rgb8-get-red.bin",
    engine(image(1, 0, 8, 4), [operation(False, 0, 8, 4)], [m2s("M2S_DataStream", ramp[:32])]))
out("block_stream", "engine-grey16-get-three-blocks.bin",
    engine(image(3, 1, 5, 3), [operation(False, 0, 5, 3)],
           [m2s("M2S_DataStream", ramp[:10]), m2s("M2S_DataStream", ramp[10:20]), m2s("M2S_DataStream", ramp[20:30])]))
out("block_stream", "engine-cmyk-float-get-then-put.bin",
    engine(image(4, 2, 4, 4, alpha=1), [operation(False, 4, 4, 4), operation(True, 0, 4, 4, 0x0F)],
           [m2s("M2S_DataStream", ramp[:64]), m2s("M2S_ClearToSend"), m2s("M2S_ClearToSend")]))
out("block_stream", "engine-lab8-put-answered-by-quit.bin",
    engine(image(2, 0, 6, 2), [operation(True, 1, 6, 2, 0x15)], [m2s("M2S_Quit"), m2s("M2S_ClearToSend")]))
out("block_stream", "engine-get-wrong-block-number.bin",
    engine(image(1, 0, 4, 4), [operation(False, 2, 4, 4)],
           [m2s("M2S_DataStream", ramp[:8]), m2s("M2S_DataStream", ramp[8:16], block=5)]))
out("block_stream", "engine-get-block-larger-than-message.bin",
    engine(image(1, 0, 4, 4), [operation(False, 1, 4, 4)], [m2s("M2S_DataStream", ramp[:16], size=0x4000C01)]))
out("block_stream", "engine-get-answered-by-run-and-handshake.bin",
    engine(image(3, 0, 3, 3), [operation(False, 0, 3, 3), operation(False, 0, 3, 3)],
           [m2s("M2S_Run", ramp[:80]), m2s("M2S_Handshake")]))
out("block_stream", "engine-alpha-without-alpha-and-locked.bin",
    engine(image(1, 1, 7, 5, alpha=0, locked=1), [operation(False, 3, 7, 5), operation(True, 3, 7, 5, 1)], []))
out("block_stream", "engine-put-answered-by-stream.bin",
    engine(image(1, 0, 2, 2), [operation(True, 0, 2, 2, 0)], [m2s("M2S_ClearToSend"), m2s("M2S_DataStream", ramp[:4])]))
# The launcher serves a run: fetches, sends back (whole and split), the
# reply, and the engine's messages that break the rules.
out("block_stream", "launcher-get-then-done.bin",
    launcher(image(1, 0, 8, 8), [s2m("S2M_GetChannel", band(0, 0, 8, 8, 4)),
                                 s2m("S2M_Done", reply(0, params=b"kSSm { v 40 }\n"))]))
out("block_stream", "launcher-put-two-blocks-then-done.bin",
    launcher(image(3, 1, 4, 4), [s2m("S2M_PutChannel", band(0, 0, 4, 4, 10)), s2m("S2M_DataStream", ramp[:12]),
                                 s2m("S2M_DataStream", ramp[12:32]), s2m("S2M_Done", reply(0))]))
out("block_stream", "launcher-put-band-then-quit.bin",
    launcher(image(4, 0, 6, 3, alpha=1), [s2m("S2M_PutChannel", band(1, 1, 5, 3, 1)), s2m("S2M_DataStream", ramp[:8]),
                                          s2m("S2M_Quit")]))
out("block_stream", "launcher-put-without-pixels.bin",
    launcher(image(2, 2, 3, 3), [s2m("S2M_PutChannel", band(0, 0, 3, 3, 8)), s2m("S2M_ClearToSend")]))
out("block_stream", "launcher-done-malformed.bin",
    launcher(image(1, 0, 2, 2), [s2m("S2M_Done", struct.pack("<4I", 2, 0, 1000, 5) + b"error")]))
out("block_stream", "launcher-done-error-text.bin",
    launcher(image(1, 0, 2, 2), [s2m("S2M_Done", reply(2, error=b"Out of memory"))]))
out("block_stream", "launcher-unexpected-started.bin", launcher(image(1, 0, 2, 2), [s2m("S2M_Started")]))
out("block_stream", "launcher-get-outside-image.bin",
    launcher(image(1, 0, 4, 4), [s2m("S2M_GetChannel", band(2, 2, 9, 9, 5))]))
out("block_stream", "launcher-raw-id.bin", launcher(image(1, 0, 2, 2), [message(0, raw_id=0x209)]))

# LZW TIFFs of a megabyte of samples in many strips, which the launcher
# decodes strip by strip on several threads (its own decoder first), coded
# by libtiff's tiffcp: grey and RGB, and one whose strips are damaged.
tiffcp = shutil.which("tiffcp")
if tiffcp:
    def plain_tiff(width, height, samples, pixel):
        data = bytes(pixel(x, y, c) for y in range(height) for x in range(width) for c in range(samples))
        entries = [(256, 4, 1, width), (257, 4, 1, height), (258, 3, 1, 8), (259, 3, 1, 1),
                   (262, 3, 1, 2 if samples == 3 else 1), (273, 4, 1, None), (277, 3, 1, samples),
                   (278, 4, 1, height), (279, 4, 1, len(data)), (284, 3, 1, 1)]
        data_at = 8 + 2 + 12 * len(entries) + 4
        ifd = struct.pack("<H", len(entries))
        for tag, kind, n, value in entries:
            value = data_at if tag == 273 else value
            packed = struct.pack("<HH", value, 0) if kind == 3 else struct.pack("<I", value)
            ifd += struct.pack("<HHI", tag, kind, n) + packed
        return b"II*\0" + struct.pack("<I", 8) + ifd + struct.pack("<I", 0) + data

    def lzw_seed(name, plain, rows_per_strip, damage=None):
        target = os.path.join(here, "image_file")
        os.makedirs(target, exist_ok=True)
        source, dest = os.path.join(target, name + ".plain"), os.path.join(target, name)
        with open(source, "wb") as f:
            f.write(plain)
        subprocess.run([tiffcp, "-c", "lzw", "-r", str(rows_per_strip), source, dest], check=True)
        os.remove(source)
        if damage:
            with open(dest, "r+b") as f:
                coded = bytearray(f.read())
                damage(coded)
                f.seek(0)
                f.write(coded)

    # Rows of short repeating patterns: strings of every length up to long
    # ones, and tables that fill.
    lzw_seed("grey8-lzw-1mp.tif", plain_tiff(1024, 1024, 1, lambda x, y, c: (x % (3 + y // 128)) * 20 + y // 64), 16)
    rgb = plain_tiff(600, 584, 3, lambda x, y, c: (y // 16 * 7 + c * 50 + x // 150 * (y % 3)) & 0xFF)
    lzw_seed("rgb8-lzw-1mp.tif", rgb, 16)

    # Every 61st byte past the header turned: codes beyond the table, early
    # ends, strips cut short.
    def turn_bytes(coded):
        for i in range(64, len(coded) - 256, 61):
            coded[i] ^= 0x5A

    lzw_seed("rgb8-lzw-1mp-damaged.tif", rgb, 16, turn_bytes)


def tiff_pages(pages, loop=False):
    """A little-endian TIFF of `pages` 2x2 grey pages, each with its
    PageNumber (page, pages); with loop, the last page's next directory is
    the first's."""
    body = bytearray(b"II*\0\0\0\0\0")
    links, dirs = [4], []
    for p in range(pages):
        pixels = len(body)
        body.extend(bytes([p * 40 + i for i in range(4)]))
        entries = [(256, 3, 1, 2), (257, 3, 1, 2), (258, 3, 1, 8), (259, 3, 1, 1), (262, 3, 1, 1),
                   (273, 4, 1, pixels), (277, 3, 1, 1), (278, 3, 1, 2), (279, 4, 1, 4)]
        dirs.append(len(body))
        body[links[-1]:links[-1] + 4] = struct.pack("<I", len(body))
        body.extend(struct.pack("<H", len(entries) + 1))
        for tag, kind, count, value in entries:
            packed = struct.pack("<HH", value, 0) if kind == 3 else struct.pack("<I", value)
            body.extend(struct.pack("<HHI", tag, kind, count) + packed)
        body.extend(struct.pack("<HHIHH", 297, 3, 2, p, pages))
        links.append(len(body))
        body.extend(struct.pack("<I", 0))
    if loop:
        body[links[-1]:links[-1] + 4] = struct.pack("<I", dirs[0])
    return bytes(body)


out("image_file", "grey8-3-pages.tif", tiff_pages(3))
out("image_file", "grey8-3-pages-loop.tif", tiff_pages(3, loop=True))

# Files of the codings whose kind and loss the reader reads from the coded
# bytes (WebP lossless or its quality, JPEG's tables, LERC's added coding),
# made by libtiff itself where it is at hand.
libtiff_name = ctypes.util.find_library("tiff")
if libtiff_name:
    libtiff = ctypes.CDLL(libtiff_name)
    libtiff.TIFFOpen.restype = ctypes.c_void_p
    libtiff.TIFFOpen.argtypes = [ctypes.c_char_p, ctypes.c_char_p]

    def coded_tiff(name, compression, samples, fields):
        path = os.path.join(here, "image_file", name)
        t = ctypes.c_void_p(libtiff.TIFFOpen(path.encode(), b"w"))
        put = libtiff.TIFFSetField
        for tag, value in [(256, 16), (257, 12), (258, 8), (277, samples), (262, 2), (284, 1), (259, compression),
                           (278, 8)] + fields:
            put(t, ctypes.c_uint32(tag), ctypes.c_int(value))
        if samples == 4:
            alpha = ctypes.c_uint16(2)
            put(t, ctypes.c_uint32(338), ctypes.c_int(1), ctypes.byref(alpha))
        for y in range(12):
            row = bytes((x * 13 + y * 7 + s * 60) & 0xFF for x in range(16) for s in range(samples))
            libtiff.TIFFWriteScanline(t, ctypes.c_char_p(row), ctypes.c_uint32(y), ctypes.c_uint16(0))
        libtiff.TIFFClose(t)

    WEBP, JPEG, LERC = 50001, 7, 34887
    WEBP_LEVEL, WEBP_LOSSLESS, JPEG_QUALITY, LERC_ADD = 65568, 65569, 65537, 65566
    coded_tiff("rgb8-webp-lossless.tif", WEBP, 3, [(WEBP_LOSSLESS, 1)])
    coded_tiff("rgb8-webp-q30.tif", WEBP, 3, [(WEBP_LEVEL, 30)])
    coded_tiff("rgba8-webp-q60.tif", WEBP, 4, [(WEBP_LEVEL, 60)])
    coded_tiff("rgb8-jpeg-q40.tif", JPEG, 3, [(JPEG_QUALITY, 40)])
    coded_tiff("rgb8-lerc-zstd.tif", LERC, 3, [(LERC_ADD, 2)])

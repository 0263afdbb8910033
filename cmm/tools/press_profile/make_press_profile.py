#!/usr/bin/env python3
"""Makes the CMYK built-in profile from published press measurements.

The characterisation set is CGATS/SWOP TR 005 (SWOP proofing on grade 5
coated paper), which Debian ships as /usr/share/color/icc/TR005.ti3 in
icc-profiles-free. Argyll's colprof fits the measurements and builds the
tables; this script then lays the result out the way the colour engine
expects its built-in press profile:

  version 2.1, class 'prtr', CMYK data, Lab PCS, ten tags in this order:
  'desc', 'cprt', 'wtpt', 'A2B0' and 'A2B2' (one shared 'mft2' element,
  4 to 3 channels, 9 grid points), 'A2B1' ('mft2', same shape), 'B2A0',
  'B2A1', 'B2A2' ('mft1', 3 to 4 channels, 33 grid points) and 'gamt'
  ('mft1', 3 to 1 channel, 33 grid points).

The 16-bit tables of colprof become 8-bit ones for the Lab-to-device
direction. An 8-bit table reads Lab in the 8-bit encoding (L 100 at the top
of the range) where a 16-bit one reads the version-2 16-bit encoding (L 100
at 0xFF00), so the input curves are resampled at 65280/65535 of their
argument: the grid itself needs no resampling.

The output is checked in (cmm/profiles/cmyk.icc); the build does not run
this script and does not need Argyll. To make the file again:

  cmm/tools/press_profile/make_press_profile.py /usr/share/color/icc/TR005.ti3 cmm/profiles/cmyk.icc

colprof takes some minutes. With --fitted FILE.icc a profile colprof made
before with the arguments below is laid out again instead.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile

DESCRIPTION = "U.S. Web Coated (SWOP) v2"
COPYRIGHT = ("Made from the characterization data of ANSI CGATS/SWOP TR 005-2007 "
             "(SWOP proofing on grade 5 coated paper)")
MEDIA_WHITE = (0.7084, 0.7359, 0.5710)
D50 = (0.9642, 1.0, 0.8249)
# A fixed creation date keeps the file reproducible.
CREATED = (2026, 12, 18, 0, 0, 0)

# Total ink 300 % as TR 005 prints; black generation rises along a ramp.
# Medium quality gives the 9-point device-to-Lab grid, high quality Lab to
# device the 33-point one. The perceptual and saturation tables map the
# gamut of the RGB working space of CMYK images onto the press.
SOURCE_GAMUT = "/usr/share/color/icc/ghostscript/a98.icc"
COLPROF_ARGS = ["-qm", "-bh", "-kr", "-l300", "-nc", "-S", SOURCE_GAMUT]

LAB8_ARGUMENT = 65280.0 / 65535.0


def s15(v):
    return struct.pack(">i", int(round(v * 65536.0)))


def pad4(b):
    return b + b"\0" * (-len(b) % 4)


def text_description(text):
    ascii_ = text.encode("ascii") + b"\0"
    body = b"desc" + b"\0" * 4 + struct.pack(">I", len(ascii_)) + ascii_
    body += struct.pack(">II", 0, 0)          # no Unicode description
    body += struct.pack(">HB", 0, 0) + b"\0" * 67  # no ScriptCode description
    return body


def text_type(text):
    return b"text" + b"\0" * 4 + text.encode("ascii") + b"\0"


def xyz_type(xyz):
    return b"XYZ " + b"\0" * 4 + b"".join(s15(v) for v in xyz)


class Mft2:
    def __init__(self, data):
        if data[:4] != b"mft2":
            raise ValueError("expected an 'mft2' element, got %r" % data[:4])
        self.inputs, self.outputs, self.grid = data[8], data[9], data[10]
        self.matrix = data[12:48]
        self.in_entries, self.out_entries = struct.unpack(">HH", data[48:52])
        pos = 52

        def words(n):
            nonlocal pos
            v = list(struct.unpack(">%dH" % n, data[pos:pos + 2 * n]))
            pos += 2 * n
            return v

        self.in_tables = [words(self.in_entries) for _ in range(self.inputs)]
        self.clut = words(self.grid ** self.inputs * self.outputs)
        self.out_tables = [words(self.out_entries) for _ in range(self.outputs)]


def sample(table, x):
    """The 16-bit table as a piecewise linear curve over 0..1, at x."""
    pos = min(max(x, 0.0), 1.0) * (len(table) - 1)
    i = min(int(pos), len(table) - 2)
    f = pos - i
    return table[i] + (table[i + 1] - table[i]) * f


def to8(v16):
    return min(255, max(0, int(round(v16 / 257.0))))


def mft1_from(m, argument_scale):
    body = b"mft1" + b"\0" * 4 + bytes([m.inputs, m.outputs, m.grid, 0]) + m.matrix
    for t in m.in_tables:
        body += bytes(to8(sample(t, i / 255.0 * argument_scale)) for i in range(256))
    body += bytes(to8(v) for v in m.clut)
    for t in m.out_tables:
        body += bytes(to8(sample(t, i / 255.0)) for i in range(256))
    return body


def read_tags(data):
    count = struct.unpack(">I", data[128:132])[0]
    tags = {}
    for i in range(count):
        sig, off, size = struct.unpack(">4sII", data[132 + 12 * i:144 + 12 * i])
        tags[sig.decode("ascii")] = data[off:off + size]
    return tags


def run_colprof(ti3):
    if not shutil.which("colprof"):
        sys.exit("make_press_profile: colprof (Debian package argyll) is needed")
    work = tempfile.mkdtemp(prefix="press-profile-")
    try:
        shutil.copy(ti3, os.path.join(work, "press.ti3"))
        subprocess.run(["colprof"] + COLPROF_ARGS + ["-D", DESCRIPTION, "press"], cwd=work, check=True,
                       stdout=subprocess.DEVNULL)
        with open(os.path.join(work, "press.icc"), "rb") as f:
            return f.read()
    finally:
        shutil.rmtree(work)


def build(fitted):
    tags = read_tags(fitted)
    a2b = Mft2(tags["A2B1"])
    if (a2b.inputs, a2b.outputs, a2b.grid) != (4, 3, 9):
        sys.exit("make_press_profile: colprof's A2B table is %dx%d with %d points, not 4x3 with 9" %
                 (a2b.inputs, a2b.outputs, a2b.grid))
    for sig in ("B2A0", "B2A1", "B2A2", "gamt"):
        m = Mft2(tags[sig])
        if m.grid != 33:
            sys.exit("make_press_profile: colprof's %s has %d grid points, not 33" % (sig, m.grid))

    a2b_element = pad4(tags["A2B1"])
    elements = [
        ("desc", pad4(text_description(DESCRIPTION))),
        ("cprt", pad4(text_type(COPYRIGHT))),
        ("wtpt", pad4(xyz_type(MEDIA_WHITE))),
        ("A2B0", a2b_element),
        ("A2B2", None),  # shares A2B0's element
        ("A2B1", a2b_element),
        ("B2A0", pad4(mft1_from(Mft2(tags["B2A0"]), LAB8_ARGUMENT))),
        ("B2A1", pad4(mft1_from(Mft2(tags["B2A1"]), LAB8_ARGUMENT))),
        ("B2A2", pad4(mft1_from(Mft2(tags["B2A2"]), LAB8_ARGUMENT))),
        ("gamt", pad4(mft1_from(Mft2(tags["gamt"]), LAB8_ARGUMENT))),
    ]
    table_size = 4 + 12 * len(elements)
    offset = 128 + table_size
    table = struct.pack(">I", len(elements))
    body = b""
    placed = {}
    for sig, element in elements:
        if element is None:
            off, size = placed["A2B0"]
        else:
            off, size = offset + len(body), len(element)
            body += element
        placed[sig] = (off, size)
        table += struct.pack(">4sII", sig.encode("ascii"), off, size)
    total = 128 + len(table) + len(body)
    header = struct.pack(">I4sI4s4s4s", total, b"\0" * 4, 0x02100000, b"prtr", b"CMYK", b"Lab ")
    header += struct.pack(">6H", *CREATED)
    header += b"acsp" + b"\0" * 4 + struct.pack(">I", 0) + b"\0" * 4 + b"\0" * 4 + b"\0" * 8
    header += struct.pack(">I", 0)  # perceptual
    header += b"".join(s15(v) for v in D50)
    header += b"\0" * 4 + b"\0" * 16 + b"\0" * 28
    assert len(header) == 128
    return header + table + body


def main():
    args = sys.argv[1:]
    if len(args) == 3 and args[0] == "--fitted":
        with open(args[1], "rb") as f:
            fitted = f.read()
    elif len(args) == 2:
        if not os.path.exists(SOURCE_GAMUT):
            sys.exit("make_press_profile: %s (Debian package ghostscript) is needed" % SOURCE_GAMUT)
        fitted = run_colprof(args[0])
    else:
        sys.exit("usage: make_press_profile.py MEASUREMENTS.ti3 OUTPUT.icc\n"
                 "       make_press_profile.py --fitted COLPROF_OUTPUT.icc OUTPUT.icc")
    profile = build(fitted)
    with open(args[-1], "wb") as f:
        f.write(profile)


if __name__ == "__main__":
    main()

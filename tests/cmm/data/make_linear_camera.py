#!/usr/bin/env python3
"""Makes linear-camera.icc, the camera-style input profile of the accuracy
tests: an 'mft2' A2B0 grid over linear RGB with a Lab PCS.

The measurements are those of the CMP Digital Target 4 that Debian's
argyll-ref ships (/usr/share/color/argyll/ref/CMP_Digital_Target-4.cie: 570
patches, each with its RGB value and measured XYZ). The RGB values are
decoded from the sRGB tone curve to linear light, as a raw converter hands a
camera's values on, and Argyll's colprof fits the profile with no device or
PCS shaper curves, so that the grid itself spans linear RGB.

The output is checked in; the tests do not run this script (colprof takes
about half a minute). To make the file again:

  tests/cmm/data/make_linear_camera.py tests/cmm/data/linear-camera.icc
"""

import os
import shutil
import subprocess
import sys
import tempfile

SOURCE = "/usr/share/color/argyll/ref/CMP_Digital_Target-4.cie"
COLPROF_ARGS = ["-qm", "-al", "-ni", "-np", "-no", "-u", "-nc", "-D", "Linear camera RGB (test)"]


def linear(v):
    v = min(max(v / 255.0, 0.0), 1.0)
    return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_linear_camera.py OUTPUT.icc")
    if not shutil.which("colprof"):
        sys.exit("make_linear_camera: colprof (Debian package argyll) is needed")
    rows, inside = [], False
    with open(SOURCE) as f:
        for line in f:
            s = line.strip()
            if s == "BEGIN_DATA":
                inside = True
            elif s == "END_DATA":
                inside = False
            elif inside and s:
                rows.append(s.split())
    lines = ["CTI3", "", 'DESCRIPTOR "Linear camera RGB"', 'ORIGINATOR "make_linear_camera.py"',
             'DEVICE_CLASS "INPUT"', 'COLOR_REP "XYZ_RGB"', "", "NUMBER_OF_FIELDS 7", "BEGIN_DATA_FORMAT",
             "SAMPLE_ID RGB_R RGB_G RGB_B XYZ_X XYZ_Y XYZ_Z", "END_DATA_FORMAT", "",
             "NUMBER_OF_SETS %d" % len(rows), "BEGIN_DATA"]
    # Fields: SAMPLE_ID SAMPLE_LOC RGB_R RGB_G RGB_B XYZ_X XYZ_Y XYZ_Z.
    for r in rows:
        rgb = [linear(float(v)) * 100.0 for v in r[2:5]]
        lines.append("%s %.5f %.5f %.5f %s %s %s" % (r[0], rgb[0], rgb[1], rgb[2], r[5], r[6], r[7]))
    lines.append("END_DATA")
    with tempfile.TemporaryDirectory() as work:
        base = os.path.join(work, "camera")
        with open(base + ".ti3", "w") as f:
            f.write("\n".join(lines) + "\n")
        subprocess.run(["colprof"] + COLPROF_ARGS + [base], check=True, stdout=subprocess.DEVNULL)
        shutil.copyfile(base + ".icc", sys.argv[1])


if __name__ == "__main__":
    main()

// A TIFF's EXIF, GPS and interoperability directories through
// readImageFile and writeImageFile: back as they came whatever the byte
// order and offset size, and a damaged one left out with a warning, never
// a refusal. libtiff reads the directories of both files.

#include "master/ImageFile.h"
#include "tests/master/TiffExifFixtures.h"
#include "tests/master/TiffFixtures.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tiffio.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace Tavro;
using namespace Tavro::Master;
using namespace Tavro::Test;
using ::testing::HasSubstr;

namespace {

void putFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The raw file's directories: 1 EXIF, 2 GPS, 3 interoperability.
RawTiff rawTiffWithSubDirs(bool bigEndian, bool bigTiff) {
  RawTiff r;
  r.bigEndian = bigEndian;
  r.bigTiff = bigTiff;
  std::vector<RawTiff::Field> page = r.pageFields(r.pixelsAt());
  page.push_back(r.pointer(34665, 1));
  page.push_back(r.pointer(34853, 2));
  std::string maker = "Maker note: ";
  for (int i = 0; i < 30; ++i) maker += char(i * 53 + 7);
  r.dirs = {
      page,
      {r.rationals(33434, {{1, 125}}), r.shorts(34855, {100}), r.bytes(36864, 7, "0230"),
       r.ascii(36867, "2026:05:04 03:02:01"), r.bytes(37500, 7, maker), r.longs(40962, {2}), r.longs(40963, {2}),
       r.pointer(40965, 3)},
      {r.bytes(0, 1, std::string("\2\3\0\0", 4)), r.ascii(1, "S"), r.rationals(2, {{33, 1}, {51, 1}, {5432, 100}})},
      {r.ascii(1, "R98"), r.bytes(2, 7, "0100")}};
  return r;
}

void expectSame(const TiffSubDirs& in, const TiffSubDirs& out, bool exif, bool gps, bool interop) {
  EXPECT_EQ(out.hasExif, exif);
  EXPECT_EQ(out.hasGps, gps);
  EXPECT_EQ(out.hasInterop, interop);
  auto same = [](const TiffFieldDump& a, const TiffFieldDump& b) {
    EXPECT_EQ(b, a) << "read:\n" << describe(a) << "written:\n" << describe(b);
  };
  if (exif) same(in.exif, out.exif);
  if (gps) same(in.gps, out.gps);
  if (interop) same(in.interop, out.interop);
}

void expectSameForm(const std::string& in, const std::string& out) {
  TIFF* a = TIFFOpen(in.c_str(), "r");
  TIFF* b = TIFFOpen(out.c_str(), "r");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(TIFFIsBigEndian(a), TIFFIsBigEndian(b));
  EXPECT_EQ(TIFFIsBigTIFF(a), TIFFIsBigTIFF(b));
  TIFFClose(a);
  TIFFClose(b);
}

}  // namespace

// Every field of every directory comes back as libtiff read it in the
// read file: inline and out of line, in both byte orders and both offset
// sizes, the EXIF directory alone, with GPS, and with the interoperability
// directory it points at.
TEST(TiffSubDirectories, ComeBackAsTheyCame) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    bool gps, interop;
  };
  std::vector<Case> cases;
  for (const char* mode : {"wl", "wb", "wl8", "wb8"}) {
    cases.push_back({mode, [mode](const std::string& p) { writeTiffWithExif(p, mode, false); }, false, false});
    cases.push_back({mode, [mode](const std::string& p) { writeTiffWithExif(p, mode, true); }, true, false});
  }
  for (bool bigEndian : {false, true})
    for (bool bigTiff : {false, true})
      cases.push_back({bigEndian ? (bigTiff ? "raw MM BigTIFF" : "raw MM") : (bigTiff ? "raw II BigTIFF" : "raw II"),
                       [bigEndian, bigTiff](const std::string& p) {
                         putFileBytes(p, rawTiffWithSubDirs(bigEndian, bigTiff).build());
                       },
                       true, true});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.gps ? " with GPS" : "") + (c.interop ? " and interoperability" : ""));
    TempDir dir;
    const std::string in = dir.file("in.tif"), out = dir.file("out.tif");
    c.make(in);
    const TiffSubDirs before = readTiffSubDirs(in);
    ASSERT_TRUE(before.hasExif);
    ASSERT_EQ(before.hasGps, c.gps);
    ASSERT_EQ(before.hasInterop, c.interop);
    // Fields that libtiff read, not directories it left empty.
    EXPECT_GE(before.exif.size(), 7u) << describe(before.exif);
    EXPECT_GE(before.gps.size(), c.gps ? 3u : 0u) << describe(before.gps);
    EXPECT_EQ(before.interop.size(), c.interop ? 2u : 0u) << describe(before.interop);
    const HostImage image = readImageFile(in);
    ASSERT_TRUE(image.stored.tiff.has_value());
    EXPECT_TRUE(image.stored.leftOut.empty()) << image.stored.leftOut.front();
    writeImageFile(image, out);
    expectSameForm(in, out);
    expectSame(before, readTiffSubDirs(out), true, c.gps, c.interop);
    EXPECT_EQ(readTiff(out).pixels, readTiff(in).pixels);
    // The written file reads back the same: its directories are as whole.
    const HostImage again = readImageFile(out);
    EXPECT_TRUE(again.stored.leftOut.empty());
  }
}

// A directory that lies outside the file, is damaged, loops back to
// another, or points into the file where it cannot follow, is left out of
// the written file with a warning naming it; the others come back, and the
// image is read and written as ever.
TEST(TiffSubDirectories, DamagedOnesAreLeftOutWithAWarning) {
  using Layout = RawTiff::Layout;
  struct Case {
    const char* name;
    std::function<void(RawTiff&)> change;                                     // to the directories' fields
    std::function<void(std::string&, const Layout&, const RawTiff&)> damage;  // to the laid bytes
    const char* warning;
    struct {
      bool exif, gps, interop;
    } back;  // what comes back
  };
  auto patch = [](std::string& b, uint64_t at, uint64_t v, size_t n, const RawTiff& r) {
    b.replace(size_t(at), n, r.num(v, n));
  };
  // Where the fields lie: the page's 9 and 10 point at EXIF and GPS; the EXIF
  // directory's 4 is the maker note, 7 its pointer at interoperability.
  const std::vector<Case> cases = {
      {"EXIF beyond the end",
       {},
       [&](std::string& b, const Layout& l, const RawTiff& r) {
         patch(b, l.valueAt[0][9], b.size() + 1000, r.offsetBytes(), r);
       },
       "the EXIF directory lies outside the file",
       {false, true, false}},
      {"EXIF with more entries than the file holds",
       {},
       [&](std::string& b, const Layout& l, const RawTiff& r) { patch(b, l.dirAt[1], 0xFFFF, r.bigTiff ? 8 : 2, r); },
       "the EXIF directory is damaged",
       {false, true, false}},
      {"EXIF without entries",
       {},
       [&](std::string& b, const Layout& l, const RawTiff& r) { patch(b, l.dirAt[1], 0, r.bigTiff ? 8 : 2, r); },
       "the EXIF directory is damaged",
       {false, true, false}},
      {"an EXIF value beyond the end",
       {},
       [&](std::string& b, const Layout& l, const RawTiff& r) {
         patch(b, l.valueAt[1][4], b.size() - 8, r.offsetBytes(), r);
       },
       "the EXIF directory: a field (tag 37500) lies outside the file",
       {false, true, false}},
      {"EXIF that is the page's own directory",
       {},
       [&](std::string& b, const Layout& l, const RawTiff& r) {
         patch(b, l.valueAt[0][9], l.dirAt[0], r.offsetBytes(), r);
       },
       "the EXIF directory is one of the file's other directories",
       {false, true, false}},
      {"EXIF pointed at by two values",
       {},
       [&](std::string& b, const Layout& l, const RawTiff& r) {
         patch(b, l.valueAt[0][9] - r.offsetBytes(), 2, r.offsetBytes(), r);
       },
       "the entry that points at the EXIF directory (tag 34665) is damaged",
       {false, true, false}},
      {"interoperability that loops back to EXIF",
       {},
       [&](std::string& b, const Layout& l, const RawTiff& r) {
         patch(b, l.valueAt[1][7], l.dirAt[1], r.offsetBytes(), r);
       },
       "the interoperability directory is one of the file's other directories",
       {true, true, false}},
      {"interoperability beyond the end",
       {},
       [&](std::string& b, const Layout& l, const RawTiff& r) {
         patch(b, l.valueAt[1][7], b.size() + 2, r.offsetBytes(), r);
       },
       "the interoperability directory lies outside the file",
       {true, true, false}},
      {"EXIF that is the GPS directory",
       {},
       [&](std::string& b, const Layout& l, const RawTiff& r) {
         patch(b, l.valueAt[0][9], l.dirAt[2], r.offsetBytes(), r);
       },
       "the EXIF directory is one of the file's other directories (the GPS directory)",
       {false, true, false}},
      {"GPS that is the EXIF directory",
       {},
       [&](std::string& b, const Layout& l, const RawTiff& r) {
         patch(b, l.valueAt[0][10], l.dirAt[1], r.offsetBytes(), r);
       },
       "the GPS directory is one of the file's other directories",
       {true, false, true}},
      {"EXIF with a directory of its own",
       [](RawTiff& r) {
         r.dirs[1].push_back(RawTiff::Field{50000, 13, 1, r.num(8, 4), -1});
       },
       {},
       "the EXIF directory holds a directory of its own (tag 50000), which cannot be carried over",
       {false, true, false}},
      {"EXIF with an old-style JPEG stream",
       [](RawTiff& r) { r.dirs[1].push_back(r.longs(513, {8})); },
       {},
       "the EXIF directory holds an old-style JPEG stream (tag 513), which cannot be carried over",
       {false, true, false}},
      {"GPS with a field of an unknown type",
       [](RawTiff& r) { r.dirs[2][1].type = 99; },
       {},
       "the GPS directory has a field of an unknown type (tag 1, type 99)",
       {true, false, true}},
  };
  for (const Case& c : cases)
    for (bool bigTiff : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (bigTiff ? ", big-endian BigTIFF" : ", little-endian classic"));
      TempDir dir;
      const std::string in = dir.file("in.tif"), out = dir.file("out.tif");
      RawTiff raw = rawTiffWithSubDirs(bigTiff, bigTiff);
      if (c.change) c.change(raw);
      const RawTiff& laid = raw;
      putFileBytes(in, raw.build([&](std::string& b, const Layout& l) {
        if (c.damage) c.damage(b, l, laid);
      }));
      HostImage image;
      ASSERT_NO_THROW(image = readImageFile(in));
      ASSERT_TRUE(image.stored.tiff.has_value());
      const std::vector<std::string>& leftOut = image.stored.leftOut;
      ASSERT_EQ(leftOut.size(), 1u);
      EXPECT_THAT(leftOut[0], HasSubstr(c.warning));
      EXPECT_THAT(leftOut[0], HasSubstr("; it is left out of the written file"));
      ASSERT_NO_THROW(writeImageFile(image, out));
      expectSameForm(in, out);
      // What libtiff reads of the undamaged directories in the file before
      // the damage comes back; the damaged one is not in the written file.
      putFileBytes(dir.file("whole.tif"), rawTiffWithSubDirs(bigTiff, bigTiff).build());
      const TiffSubDirs before = readTiffSubDirs(dir.file("whole.tif"));
      expectSame(before, readTiffSubDirs(out), c.back.exif, c.back.gps, c.back.interop);
      EXPECT_EQ(readTiff(out).pixels, readTiff(in).pixels);
      EXPECT_TRUE(readImageFile(out).stored.leftOut.empty());
    }
}

// A TIFF whose StripOffsets field gives fewer offsets than the image has
// strips, or an offset of 0, is refused in the words of a strip past the
// end, never read as rows of the header's bytes. The files are made with
// libtiff and their first directory patched by TIFF's byte layout.

#include "master/ImageFile.h"
#include "tests/master/LaunchRuns.h"
#include "tests/master/TiffFixtures.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

using namespace Tavro::Master;
using namespace Tavro::Test;
using ::testing::HasSubstr;

namespace tiff_strip_offsets {

uint32_t get(const std::string& b, uint64_t at, size_t n) {
  uint32_t v = 0;
  for (size_t i = n; i-- > 0;) v = v << 8 | uint8_t(b.at(size_t(at) + i));
  return v;
}

void put(std::string& b, uint64_t at, size_t n, uint32_t v) {
  for (size_t i = 0; i < n; ++i) b.at(size_t(at) + i) = char(uint8_t(v >> (8 * i)));
}

// Where a little-endian classic file's first directory holds the entry of
// tag: its count's place and its values' place.
struct EntryAt {
  uint64_t count = 0, values = 0;
};

EntryAt entryOf(const std::string& b, uint16_t tag) {
  const uint32_t dir = get(b, 4, 4);
  for (uint32_t i = 0; i < get(b, dir, 2); ++i) {
    const uint64_t e = dir + 2 + 12 * uint64_t(i);
    if (get(b, e, 2) != tag) continue;
    const uint32_t count = get(b, e + 4, 4);
    return {e + 4, count * 4 <= 4 ? e + 8 : get(b, e + 8, 4)};
  }
  ADD_FAILURE() << "no entry of tag " << tag;
  return {};
}

TEST(TiffStripOffsets, ShortOrZeroOffsetsAreRefusedLikeStripsPastTheEnd) {
  struct Case {
    const char* what;
    uint16_t compression;
    std::function<void(std::string&)> damage;
    std::string refusal;  // %s for the file's size
  };
  const Case cases[] = {
      {"two offsets for four strips", COMPRESSION_NONE,
       [](std::string& b) { put(b, entryOf(b, TIFFTAG_STRIPOFFSETS).count, 4, 2); },
       "strip 2 lies outside the file (offset 0, file size %s)"},
      {"one offset for four strips, LZW", COMPRESSION_LZW,
       [](std::string& b) {
         // A count of one holds its offset in the entry itself.
         const EntryAt e = entryOf(b, TIFFTAG_STRIPOFFSETS);
         const uint32_t first = get(b, e.values, 4);
         put(b, e.count, 4, 1);
         put(b, e.count + 4, 4, first);
       },
       "strip 1 lies outside the file (offset 0, file size %s)"},
      {"strip 3's offset is 0", COMPRESSION_NONE,
       [](std::string& b) { put(b, entryOf(b, TIFFTAG_STRIPOFFSETS).values + 12, 4, 0); },
       "strip 3 lies outside the file (offset 0, file size %s)"},
      {"strip 1's offset lies in the header", COMPRESSION_NONE,
       [](std::string& b) { put(b, entryOf(b, TIFFTAG_STRIPOFFSETS).values + 4, 4, 4); },
       "strip 1 lies outside the file (offset 4, file size %s)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string whole = dir.file("whole.tif"), in = dir.file("in.tif"), out = dir.file("out.tif");
    TIFF* t = TIFFOpen(whole.c_str(), "wl");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 6u);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 4u);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_MINISBLACK));
    TIFFSetField(t, TIFFTAG_COMPRESSION, c.compression);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 1u);
    for (uint32_t y = 0; y < 4; ++y) {
      uint8_t line[6];
      for (int x = 0; x < 6; ++x) line[x] = uint8_t(40 * y + 7 * x + 1);
      ASSERT_GE(TIFFWriteScanline(t, line, y, 0), 0);
    }
    TIFFClose(t);
    std::string bytes = launchFileText(whole);
    c.damage(bytes);
    std::ofstream(in, std::ios::binary) << bytes;
    std::string refusal = c.refusal;
    refusal.replace(refusal.find("%s"), 2, std::to_string(bytes.size()));

    try {
      readImageFile(in);
      ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), in + ": " + refusal);
    }
    // Through the launcher: refused as bad input, nothing written.
    const LaunchResult r = neutralBatchRun(dir, in, out);
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_THAT(r.err, HasSubstr("brisel: " + in + ": " + refusal + "\n"));
    EXPECT_FALSE(std::ifstream(out).good());
  }
}

}  // namespace tiff_strip_offsets

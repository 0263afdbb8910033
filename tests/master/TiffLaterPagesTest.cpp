// A TIFF's later pages through the real launcher: a page whose data does
// not decode is carried as it came with a warning, and a page that is a
// reduced-resolution copy of the first is made anew from the retouched
// picture (the exact area mean of the written first page, computed here),
// never left showing the picture as it was. Files made and read with
// libtiff.

#include "tests/master/LaunchRuns.h"
#include "tests/master/TiffFixtures.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

using namespace Tavro::Test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace tiff_later_pages {

constexpr const char* kNeutral = "z\n{\n    n kSSm\n    v 0\n}\n";
// Every stage off but a strong vignette: the picture changes.
constexpr const char* kVignette = "z { n kSSm v 0 } y { n kVAm v -60 }";

struct PageSpec {
  uint32_t width = 48, height = 32;
  uint32_t subfileType = 0;
  uint16_t compression = COMPRESSION_LZW;
  uint16_t predictor = PREDICTOR_NONE;
  int seed = 0;
};

// RGB 8-bit pages, samples from the position and the seed.
void writePages(const std::string& path, const std::vector<PageSpec>& pages) {
  TIFF* t = TIFFOpen(path.c_str(), "wl");
  ASSERT_NE(t, nullptr);
  for (const PageSpec& p : pages) {
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, p.width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, p.height);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(t, TIFFTAG_COMPRESSION, p.compression);
    if (p.predictor != PREDICTOR_NONE) TIFFSetField(t, TIFFTAG_PREDICTOR, p.predictor);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 8u);
    if (p.subfileType) TIFFSetField(t, TIFFTAG_SUBFILETYPE, p.subfileType);
    std::vector<uint8_t> line(size_t(p.width) * 3);
    for (uint32_t y = 0; y < p.height; ++y) {
      for (size_t i = 0; i < line.size(); ++i) line[i] = uint8_t(60 + p.seed * 40 + (i * 7 + y * 13) % 120);
      ASSERT_GE(TIFFWriteScanline(t, line.data(), y, 0), 0);
    }
    ASSERT_TRUE(TIFFWriteDirectory(t));
  }
  TIFFClose(t);
}

// What libtiff reads of page `page`: its size, fields and decoded rows.
struct Page {
  uint32_t width = 0, height = 0, subfileType = 0;
  uint16_t compression = 0, predictor = 0;
  std::vector<uint8_t> pixels;
};

std::vector<Page> readPages(const std::string& path) {
  std::vector<Page> pages;
  TIFF* t = TIFFOpen(path.c_str(), "r");
  EXPECT_NE(t, nullptr);
  if (!t) return pages;
  do {
    Page p;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &p.width);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &p.height);
    TIFFGetFieldDefaulted(t, TIFFTAG_SUBFILETYPE, &p.subfileType);
    TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &p.compression);
    TIFFGetFieldDefaulted(t, TIFFTAG_PREDICTOR, &p.predictor);
    const tmsize_t line = TIFFScanlineSize(t);
    p.pixels.resize(size_t(line) * p.height);
    for (uint32_t y = 0; y < p.height; ++y)
      if (TIFFReadScanline(t, p.pixels.data() + size_t(line) * y, y, 0) < 0) p.pixels.clear();
    pages.push_back(std::move(p));
  } while (TIFFReadDirectory(t));
  TIFFClose(t);
  return pages;
}

// The picture at w x h, each pixel the mean of the area it covers (parts
// of pixels weighed by their share), rounded halves up: in units where a
// source pixel is w (h) long and a reduced one W (H), every overlap is a
// whole number and a reduced pixel's weights add up to W H.
std::vector<uint8_t> areaMean(const std::vector<uint8_t>& rgb, uint32_t W, uint32_t H, uint32_t w, uint32_t h) {
  std::vector<uint8_t> out(size_t(w) * h * 3);
  const auto overlap = [](uint64_t s, uint64_t unit, uint64_t begin, uint64_t end) {
    const uint64_t lo = std::max(begin, s * unit), hi = std::min(end, (s + 1) * unit);
    return hi > lo ? hi - lo : 0;
  };
  for (uint32_t oy = 0; oy < h; ++oy)
    for (uint32_t ox = 0; ox < w; ++ox)
      for (int c = 0; c < 3; ++c) {
        uint64_t sum = 0;
        for (uint32_t sy = 0; sy < H; ++sy) {
          const uint64_t wy = overlap(sy, h, uint64_t(oy) * H, uint64_t(oy + 1) * H);
          for (uint32_t sx = 0; wy && sx < W; ++sx)
            sum += wy * overlap(sx, w, uint64_t(ox) * W, uint64_t(ox + 1) * W) * rgb[(size_t(sy) * W + sx) * 3 + c];
        }
        const uint64_t all = uint64_t(W) * H;
        out[(size_t(oy) * w + ox) * 3 + c] = uint8_t((sum + all / 2) / all);
      }
  return out;
}

LaunchResult run(const TempDir& dir, const std::string& in, const std::string& out, const char* params) {
  std::ofstream(dir.file("params.info")) << params;
  return launchBrisel(
      dir, "QT_QPA_PLATFORM=offscreen",
      "--batch " + shellQuote(in) + " -p " + shellQuote(dir.file("params.info")) + " -o " + shellQuote(out));
}

// A later page whose compressed data is damaged is said in a warning and
// carried as it came; nothing of it is lost, so the file may be written
// over itself.
TEST(TiffLaterPages, PageThatDoesNotDecodeIsWarnedAndCarried) {
  TempDir dir;
  const std::string in = dir.file("scan.tif");
  writePages(in, {{}, {48, 32, FILETYPE_PAGE, COMPRESSION_ADOBE_DEFLATE, PREDICTOR_NONE, 1}});
  std::string bytes = launchFileText(in);
  uint64_t at = 0, size = 0;
  {
    TIFF* t = TIFFOpen(in.c_str(), "r");
    ASSERT_TRUE(t && TIFFSetDirectory(t, 1));
    at = TIFFGetStrileOffset(t, 1);
    size = TIFFGetStrileByteCount(t, 1);
    TIFFClose(t);
  }
  ASSERT_GT(size, 0u);
  std::fill_n(bytes.begin() + ptrdiff_t(at), size, '\xFF');
  std::ofstream(in, std::ios::binary) << bytes;
  const std::string page2 = bytes.substr(size_t(at), size_t(size));

  const LaunchResult r = run(dir, in, in, kNeutral);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("brisel: warning: " + in + ": page 2 cannot be decoded (strip 1: "));
  EXPECT_THAT(r.err, HasSubstr("); it is carried over as it came\n"));
  TIFF* t = TIFFOpen(in.c_str(), "r");
  ASSERT_TRUE(t && TIFFSetDirectory(t, 1));
  std::string carried(size_t(TIFFGetStrileByteCount(t, 1)), '\0');
  EXPECT_EQ(TIFFReadRawStrip(t, 1, carried.data(), tmsize_t(carried.size())), tmsize_t(carried.size()));
  TIFFClose(t);
  EXPECT_TRUE(carried == page2) << "page 2's damaged strip did not come over as it came";
}

// A reduced-resolution copy of the first page (NewSubfileType 1, right
// after it) comes back at its size and coding as the exact area mean of
// the retouched first page; a later full page and its own copy come back
// as they came.
TEST(TiffLaterPages, ReducedCopyOfTheFirstIsMadeFromTheRetouchedPicture) {
  TempDir dir;
  const std::string in = dir.file("scan.tif"), out = dir.file("out.tif");
  writePages(in, {{},
                  {7, 5, FILETYPE_REDUCEDIMAGE, COMPRESSION_ADOBE_DEFLATE, PREDICTOR_HORIZONTAL, 1},
                  {48, 32, FILETYPE_PAGE, COMPRESSION_LZW, PREDICTOR_NONE, 2},
                  {6, 4, FILETYPE_REDUCEDIMAGE | FILETYPE_PAGE, COMPRESSION_LZW, PREDICTOR_NONE, 3}});
  const LaunchResult r = run(dir, in, out, kVignette);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, Not(HasSubstr("warning")));
  const std::vector<Page> before = readPages(in), after = readPages(out);
  ASSERT_EQ(after.size(), 4u);
  ASSERT_NE(after[0].pixels, before[0].pixels) << "the retouch changed nothing: the test shows nothing";
  const Page& copy = after[1];
  EXPECT_EQ(copy.width, 7u);
  EXPECT_EQ(copy.height, 5u);
  EXPECT_EQ(copy.subfileType, uint32_t(FILETYPE_REDUCEDIMAGE));
  EXPECT_EQ(copy.compression, COMPRESSION_ADOBE_DEFLATE);
  EXPECT_EQ(copy.predictor, PREDICTOR_HORIZONTAL);
  EXPECT_EQ(copy.pixels, areaMean(after[0].pixels, 48, 32, 7, 5));
  EXPECT_NE(copy.pixels, before[1].pixels);
  for (size_t p : {size_t(2), size_t(3)}) {
    EXPECT_EQ(after[p].pixels, before[p].pixels) << "page " << p + 1;
    EXPECT_EQ(after[p].subfileType, before[p].subfileType) << "page " << p + 1;
  }
}

// A page marked as a reduced copy of the first but larger than it cannot
// be one made of the retouched picture: it is left out with a word, and
// the file is not written over itself without it.
TEST(TiffLaterPages, ReducedCopyLargerThanTheFirstIsLeftOut) {
  TempDir dir;
  const std::string in = dir.file("scan.tif"), out = dir.file("out.tif");
  writePages(in, {{}, {60, 32, FILETYPE_REDUCEDIMAGE, COMPRESSION_LZW, PREDICTOR_NONE, 1}, {48, 32, 0, 5, 1, 2}});
  const std::string bytes = launchFileText(in);
  const std::string word = "brisel: warning: " + in +
                           ": page 2, a reduced-resolution copy of the first page, is 60x32 pixels against the "
                           "first's 48x32, so it cannot be made anew from the retouched picture; it is left out of "
                           "the written file\n";
  LaunchResult r = run(dir, in, out, kNeutral);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr(word));
  const std::vector<Page> before = readPages(in), after = readPages(out);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[1].pixels, before[2].pixels);
  r = run(dir, in, in, kNeutral);
  EXPECT_EQ(r.status, 4);
  EXPECT_THAT(r.err, HasSubstr(word));
  EXPECT_TRUE(launchFileText(in) == bytes) << "the input changed";
}

}  // namespace tiff_later_pages

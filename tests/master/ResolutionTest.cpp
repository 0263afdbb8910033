// A file's resolution, through the real launcher from one format to
// another: whichever place of the read file holds it (a TIFF's resolution
// and unit, a JPEG's JFIF density or EXIF, a PNG's pHYs) reaches the
// written format's own place, in that place's unit, and the written EXIF
// says the same. Inputs are made with libtiff, libjpeg or byte by byte;
// outputs read with libtiff, libjpeg and libpng.

#include "tests/master/ExifFixtures.h"
#include "tests/master/JpegFixtures.h"
#include "tests/master/LaunchRuns.h"
#include "tests/master/LibpngRead.h"
#include "tests/master/PngBytes.h"
#include "tests/master/TiffFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <png.h>
#include <tiffio.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

using namespace Tavro::Test;

namespace {

QImage resolutionPicture() {
  QImage picture(8, 8, QImage::Format_RGB888);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) picture.setPixel(x, y, qRgb(x * 30, y * 30, 90));
  return picture;
}

// An 8x8 RGB TIFF with the resolution given.
void writeResolvedTiff(const std::string& path, float x, float y, uint16_t unit) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(t, nullptr);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 8u);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, 8u);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 8u);
  TIFFSetField(t, TIFFTAG_XRESOLUTION, double(x));
  TIFFSetField(t, TIFFTAG_YRESOLUTION, double(y));
  TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, unit);
  const QImage picture = resolutionPicture();
  for (int r = 0; r < 8; ++r)
    ASSERT_GE(TIFFWriteScanline(t, const_cast<uchar*>(picture.constScanLine(r)), uint32_t(r), 0), 0);
  TIFFClose(t);
}

void writeDenseJpeg(const std::string& path, int unit, int density) {
  JpegForm form;
  form.unit = unit;
  form.density = density;
  writeJpeg(path, resolutionPicture(), form);
}

// A JPEG without a JFIF segment whose EXIF gives the resolution.
void writeExifResolvedJpeg(const std::string& path, uint32_t dpi) {
  JpegForm form;
  form.jfif = false;
  writeJpeg(path, resolutionPicture(), form);
  const std::string block = exifBlockOf({exifRational(282, dpi, 1), exifRational(283, dpi, 1), exifShort(296, 2)});
  const std::string jpeg = launchFileText(path);
  std::ofstream(path, std::ios::binary) << withExifSegment(jpeg, block);
}

// A 2x2 grey PNG with the chunks given before its image data.
void writeResolvedPng(const std::string& path, const std::vector<PngBytes::Chunk>& chunks) {
  std::ofstream(path, std::ios::binary) << PngBytes::pngFromFilteredRows(
      2, 2, 0, 8, std::string("\0\x10\x50\0\x90\xD0", 6), chunks, {});
}

// A resolution as a written file says it: in its own place (JFIF unit and
// densities, pHYs unit 1 and pixels a metre, TIFF unit and values), and in
// its EXIF (unit 2 or 3) where it has one there.
struct Said {
  int unit = -1;
  double x = 0, y = 0;
  std::optional<double> exifX, exifY;
  int exifUnit = 0;
};

double rationalOf(const RawTiffField& f) {
  auto n = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(f.value[at + size_t(i)]);
    return v;
  };
  return f.value.size() == 8 && n(4) != 0 ? double(n(0)) / n(4) : 0;
}

void takeExif(const std::string& block, Said& s) {
  const RawTiffTree tree = rawTiffTree(block);
  if (tree.pages.empty() || tree.bigEndian) return;
  const RawTiffDirectory& d = tree.pages[0];
  if (!d.count(282) || !d.count(283)) return;
  s.exifX = rationalOf(d.at(282));
  s.exifY = rationalOf(d.at(283));
  s.exifUnit = d.count(296) ? uint8_t(d.at(296).value[0]) : 2;
}

Said saidByJpegFile(const std::string& path) {
  Said s;
  const JpegHeader h = readJpegHeader(path);
  if (h.jfif) {
    s.unit = h.unit;
    s.x = h.xDensity;
    s.y = h.yDensity;
  }
  takeExif(exifBlockInJpeg(launchFileText(path)), s);
  return s;
}

Said saidByPngFile(const std::string& path) {
  Said s;
  readLibpngHeader(path, [&](png_structp png, png_infop info) {
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &x, &y, &unit)) {
      s.unit = unit;
      s.x = x;
      s.y = y;
    }
    png_bytep exif = nullptr;
    png_uint_32 exifSize = 0;
    if (png_get_eXIf_1(png, info, &exifSize, &exif) && exif)
      takeExif(std::string(reinterpret_cast<const char*>(exif), exifSize), s);
  });
  return s;
}

Said saidByTiffFile(const std::string& path) {
  Said s;
  TIFF* t = TIFFOpen(path.c_str(), "r");
  EXPECT_NE(t, nullptr);
  if (!t) return s;
  float x = 0, y = 0;
  uint16_t unit = 0;
  if (TIFFGetField(t, TIFFTAG_XRESOLUTION, &x) && TIFFGetField(t, TIFFTAG_YRESOLUTION, &y) &&
      TIFFGetField(t, TIFFTAG_RESOLUTIONUNIT, &unit)) {
    s.unit = unit;
    s.x = x;
    s.y = y;
  }
  TIFFClose(t);
  return s;
}

// A value in a place's unit, in pixels a metre: JFIF's 1 and 2, pHYs's 1
// (for a PNG), TIFF's and EXIF's 2 and 3.
double perMetre(const std::string& ending, int unit, double v) {
  if (ending == ".jpg") return unit == 1 ? v / 0.0254 : unit == 2 ? v * 100 : 0;
  if (ending == ".png") return unit == 1 ? v : 0;
  return unit == 2 ? v / 0.0254 : unit == 3 ? v * 100 : 0;
}

}  // namespace

// Each format's place for a resolution, from each other's, in the written
// format's unit (dots a centimetre stay so in JFIF; a PNG has pixels a
// metre, rounded), and where the written file has EXIF as well it says the
// same, to the rounding of the format's own place.
TEST(Resolution, ReachesTheWrittenFormatsOwnPlaceAndItsExifAgrees) {
  struct Row {
    const char* what;
    const char* inEnding;
    std::function<void(const std::string&)> make;
    const char* outEnding;
    int unit;
    double x, y;
  };
  const Row rows[] = {
      {"300 x 150 dpi TIFF to JPEG", ".tif", [](const std::string& p) { writeResolvedTiff(p, 300, 150, 2); }, ".jpg", 1,
       300, 150},
      {"300 x 150 dpi TIFF to PNG", ".tif", [](const std::string& p) { writeResolvedTiff(p, 300, 150, 2); }, ".png", 1,
       11811, 5906},
      {"118.11 per cm TIFF to JPEG", ".tif", [](const std::string& p) { writeResolvedTiff(p, 118.11f, 118.11f, 3); },
       ".jpg", 2, 118, 118},
      {"118.11 per cm TIFF to PNG", ".tif", [](const std::string& p) { writeResolvedTiff(p, 118.11f, 118.11f, 3); },
       ".png", 1, 11811, 11811},
      {"72 dpi JPEG to PNG", ".jpg", [](const std::string& p) { writeDenseJpeg(p, 1, 72); }, ".png", 1, 2835, 2835},
      {"40 per cm JPEG to PNG", ".jpg", [](const std::string& p) { writeDenseJpeg(p, 2, 40); }, ".png", 1, 4000, 4000},
      {"72 dpi JPEG to TIFF", ".jpg", [](const std::string& p) { writeDenseJpeg(p, 1, 72); }, ".tif", 2, 72, 72},
      {"JPEG whose EXIF alone says 300 dpi to PNG", ".jpg", [](const std::string& p) { writeExifResolvedJpeg(p, 300); },
       ".png", 1, 11811, 11811},
      {"PNG of 2835 a metre whose EXIF says 300 dpi to JPEG", ".png",
       [](const std::string& p) {
         const std::string exif =
             exifBlockOf({exifRational(282, 300, 1), exifRational(283, 300, 1), exifShort(296, 2)});
         writeResolvedPng(p, {{"pHYs", PngBytes::big32(2835) + PngBytes::big32(2835) + '\1'}, {"eXIf", exif}});
       },
       ".jpg", 1, 72, 72},
      // A resolution nobody gave is none: JFIF's aspect ratio 1:1.
      {"PNG without a resolution to JPEG", ".png", [](const std::string& p) { writeResolvedPng(p, {}); }, ".jpg", 0, 1,
       1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    const std::string in = dir.file(std::string("in") + row.inEnding),
                      out = dir.file(std::string("out") + row.outEnding);
    row.make(in);
    const LaunchResult r = neutralBatchRun(dir, in, out);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string ending = row.outEnding;
    const Said s = ending == ".jpg" ? saidByJpegFile(out) : ending == ".png" ? saidByPngFile(out) : saidByTiffFile(out);
    EXPECT_EQ(s.unit, row.unit);
    EXPECT_NEAR(s.x, row.x, 0.001);
    EXPECT_NEAR(s.y, row.y, 0.001);
    if (s.exifX && row.unit != 0) {
      // Half a step of the own place's unit, in pixels a metre.
      const double half = perMetre(ending, s.unit, 0.5);
      EXPECT_NEAR(perMetre(".tif", s.exifUnit, *s.exifX), perMetre(ending, s.unit, s.x), half);
      EXPECT_NEAR(perMetre(".tif", s.exifUnit, *s.exifY), perMetre(ending, s.unit, s.y), half);
    }
  }
}

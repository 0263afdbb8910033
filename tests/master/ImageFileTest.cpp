// The launcher's image files. PNG fixtures are written byte by byte by
// data/make_png_fixtures.py; TIFF files are written and read back here with
// libtiff itself, so neither side of a check is the reader under test.

#include "master/ImageFile.h"
#include "master/PngChunks.h"
#include "master/PngReader.h"
#include "tests/master/EngineDriver.h"
#include "tests/master/HostImages.h"
#include "tests/master/TiffFixtures.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QColorSpace>
#include <QImage>
#include <QLoggingCategory>

#include <tiffio.h>
#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

using namespace Tavro;
using namespace Tavro::Master;
using namespace Tavro::Test;

namespace {

// The rule the fixture files were made by, wrapping at the depth's range. For x 2, y 1, c 3 it
// gives 100 + 90 + 60 + 7 = 257, stored as 1, at 8 bits, and 18000 + 17000 + 9000 + 257 = 44257 at
// 16.
uint32_t pngSample(int x, int y, int c, int depth) {
  return depth == 8 ? uint32_t((x * 50 + y * 90 + c * 20 + 7) & 0xFF)
                    : uint32_t((x * 9000 + y * 17000 + c * 3000 + 257) & 0xFFFF);
}

// Good for images of 1 or 2 bytes a channel only; a float sample would lose half its bytes here,
// so the float cases read the row themselves. The 16-bit value is copied out because the row is a
// plain byte pointer.
uint32_t hostSample(const HostImage& img, uint8_t code, int x, int y) {
  const uint8_t* row = img.row(code, y);
  if (img.bytesPerChannel == 1) return row[x];
  uint16_t v;
  std::memcpy(&v, row + 2 * x, 2);
  return v;
}

std::string fixture(const std::string& name) {
  return sourcePath("tests/master/data/" + name);
}

// ---- TIFF written with libtiff, with a sample for (x, y, sample) that
// every case can recompute.
struct TiffCase {
  int bits;  // 8, 16, 32 (float)
  uint16_t photometric;
  // Colour samples only. Alpha comes on top: CMYK with alpha has 4 here and 5 samples a pixel in
  // the file.
  int colors;
  bool alpha;
  bool planar = false;
  bool tiled = false;
};

// Sixteen levels from 0 to 1, both ends included, which convert exactly to either integer depth: x
// 1, y 1, s 1 gives 21 % 16 = 5, so 5/15, which is 85 at 8 bits and 21845 at 16.
double tiffValue(int x, int y, int s) {
  return double((x * 3 + y * 7 + s * 11) % 16) / 15.0;
}

// Writes tiles or strips, interleaved or plane by plane, from the same value rule. An ASSERT that
// fails in here ends this function only; the calling test runs on and then meets an incomplete
// file.
void writeRawTiff(const std::string& path, const TiffCase& c, const std::string& icc, int w = 3, int h = 2,
                  uint16_t compression = COMPRESSION_NONE) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(t, nullptr);
  TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
  const int samples = c.colors + (c.alpha ? 1 : 0);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(w));
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(h));
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(c.bits));
  TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, uint16_t(c.bits == 32 ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT));
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, c.photometric);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(c.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG));
  if (c.alpha) {
    // Unassociated alpha means the colours are not multiplied by it, so reading has to give the
    // very samples written here.
    uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
  }
  if (!icc.empty()) TIFFSetField(t, TIFFTAG_ICCPROFILE, uint32_t(icc.size()), icc.data());
  const int bytes = c.bits / 8;
  // Interleaved data is one plane with all samples of a pixel side by side; separate data is one
  // plane for each sample. RGB with alpha is thus 1 plane of 4 or 4 planes of 1, and the loops
  // below serve both.
  const int planes = c.planar ? samples : 1;
  const int perLine = c.planar ? 1 : samples;
  // Stores one sample at the case's depth, rounding to the nearest step. The sample number must be
  // that of the pixel, not of the plane, hence the choice between p and k where it is called. CIE
  // Lab gets the same bit patterns; it is the reader that takes them as signed.
  auto put = [&](uint8_t* o, int x, int y, int s) {
    const double v = tiffValue(x, y, s);
    if (c.bits == 8) {
      *o = uint8_t(v * 255 + 0.5);
    } else if (c.bits == 16) {
      const uint16_t u = uint16_t(v * 65535 + 0.5);
      std::memcpy(o, &u, 2);
    } else {
      const float f = float(v);
      std::memcpy(o, &f, 4);
    }
  };
  if (c.tiled) {
    // 16x16 tiles over a larger image, so edge tiles are partly outside.
    TIFFSetField(t, TIFFTAG_TILEWIDTH, 16u);
    TIFFSetField(t, TIFFTAG_TILELENGTH, 16u);
    for (int p = 0; p < planes; ++p)
      for (int ty = 0; ty < h; ty += 16)
        for (int tx = 0; tx < w; tx += 16) {
          // The tile starts as zeros and only pixels inside the image are put in. At 37 x 21 there
          // are 3 x 2 tiles; the last column of tiles holds 5 image columns and the lower row of
          // tiles 5 image rows, the rest staying zero.
          std::vector<uint8_t> tile(size_t(16 * 16 * perLine * bytes), 0);
          for (int y = ty; y < std::min(h, ty + 16); ++y)
            for (int x = tx; x < std::min(w, tx + 16); ++x)
              for (int k = 0; k < perLine; ++k)
                put(tile.data() + (((y - ty) * 16 + (x - tx)) * perLine + k) * bytes, x, y, c.planar ? p : k);
          ASSERT_GE(TIFFWriteTile(t, tile.data(), uint32_t(tx), uint32_t(ty), 0, uint16_t(p)), 0);
        }
    TIFFClose(t);
    return;
  }
  // Strips of about 8 KB, as libtiff writes by default.
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
  // One plane after the other, each from its top row down: libtiff cannot step back within a
  // compressed strip, so the order of the rows is not free.
  for (int p = 0; p < planes; ++p)
    for (int y = 0; y < h; ++y) {
      std::vector<uint8_t> line(size_t(w * perLine * bytes));
      for (int x = 0; x < w; ++x)
        for (int k = 0; k < perLine; ++k) put(line.data() + (x * perLine + k) * bytes, x, y, c.planar ? p : k);
      ASSERT_GE(TIFFWriteScanline(t, line.data(), uint32_t(y), uint16_t(p)), 0);
    }
  TIFFClose(t);
}

// Raw interleaved samples of a TIFF, as libtiff gives them.
std::vector<uint8_t> readRawTiff(const std::string& path, uint16_t& photometric, uint16_t& samples, std::string& icc) {
  TIFF* t = TIFFOpen(path.c_str(), "r");
  EXPECT_NE(t, nullptr);
  if (!t) return {};
  uint32_t h = 0;
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
  TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric);
  // The defaulted getter supplies 1 for a file that does not carry the tag. The profile below has
  // no default, so icc keeps what the caller passed in if the file has none.
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &samples);
  uint32_t iccLength = 0;
  void* iccData = nullptr;
  if (TIFFGetField(t, TIFFTAG_ICCPROFILE, &iccLength, &iccData)) icc.assign(static_cast<char*>(iccData), iccLength);
  const tmsize_t line = TIFFScanlineSize(t);
  std::vector<uint8_t> all(size_t(line) * h);
  // Sample 0 is asked for throughout. In an interleaved file that is the whole row, but in a file
  // of separate planes it is the first plane only, so such files are not compared through this
  // function.
  for (uint32_t y = 0; y < h; ++y) TIFFReadScanline(t, all.data() + size_t(line) * y, y, 0);
  TIFFClose(t);
  return all;
}

// Lists the channels in the order of the file's samples, with alpha last. The tests use an index
// into this list as the sample number for tiffValue, so the order matters as much as the contents.
// Anything but grey, RGB and CMYK is taken as Lab.
std::vector<uint8_t> channelCodes(uint16_t photometric, bool alpha) {
  std::vector<uint8_t> codes;
  switch (photometric) {
  case PHOTOMETRIC_MINISBLACK: codes = {HostGreyChannel}; break;
  case PHOTOMETRIC_RGB: codes = {HostRed, HostGreen, HostBlue}; break;
  case PHOTOMETRIC_SEPARATED: codes = {HostCyan, HostMagenta, HostYellow, HostBlack}; break;
  default: codes = {HostLabL, HostLabA, HostLabB};
  }
  if (alpha) codes.push_back(HostAlpha);
  return codes;
}

TEST(ImageFilePng, FixturesReadWithTheirModeDepthAndSamples) {
  struct Case {
    const char* file;
    bool grey;
    bool alpha;
    int depth;
  };
  const Case cases[] = {
      {"grey8.png", true, false, 8},       {"grey16.png", true, false, 16}, {"greyalpha8.png", true, true, 8},
      {"greyalpha16.png", true, true, 16}, {"rgb8.png", false, false, 8},   {"rgb16.png", false, false, 16},
      {"rgba8.png", false, true, 8},       {"rgba16.png", false, true, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const HostImage img = readImageFile(fixture(c.file));
    ASSERT_EQ(img.width, 3);
    ASSERT_EQ(img.height, 2);
    EXPECT_EQ(img.colorMode, c.grey ? HostGrey : HostRGB);
    EXPECT_EQ(img.hasAlpha, c.alpha);
    ASSERT_EQ(img.bytesPerChannel, c.depth / 8);
    // The position in this list is the sample number in the PNG, so alpha is sample 1 of a grey
    // fixture and sample 3 of an RGB one; pngSample is called with that same number.
    std::vector<uint8_t> codes = c.grey ? std::vector<uint8_t>{HostGreyChannel}
                                        : std::vector<uint8_t>{HostRed, HostGreen, HostBlue};
    if (c.alpha) codes.push_back(HostAlpha);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        for (size_t k = 0; k < codes.size(); ++k)
          EXPECT_EQ(hostSample(img, codes[k], x, y), pngSample(x, y, int(k), c.depth)) << x << "," << y << "," << k;
  }
}

TEST(ImageFilePng, EmbeddedProfileIsKeptThroughAWrite) {
  const std::string icc = readTextFile(fixture("portrait-512.icc"));
  // Without this check an unreadable profile file would compare equal to an image that has no
  // profile, and the test would pass on nothing.
  ASSERT_FALSE(icc.empty());
  const HostImage img = readImageFile(sourcePath("samples/portrait-512.png"));
  EXPECT_EQ(img.iccProfile, icc);
  TempDir dir;
  writeImageFile(img, dir.file("copy.png"));
  EXPECT_EQ(readImageFile(dir.file("copy.png")).iccProfile, icc);
}

TEST(ImageFilePng, GreyProfileIsKeptThroughAWrite) {
  const std::string grey = readTextFile("/usr/share/color/icc/Gray.icc");
  if (grey.empty()) GTEST_SKIP() << "icc-profiles-free is not installed";
  TempDir dir;
  for (const char* name : {"grey8.png", "greyalpha16.png"}) {
    HostImage img = readImageFile(fixture(name));
    // The profile is put on an image that is already read, so the write has to embed it in a grey
    // PNG, once without and once with alpha. Comparing the descriptions shows that it did not turn
    // the image into another mode or depth.
    img.iccProfile = grey;
    writeImageFile(img, dir.file("g.png"));
    const HostImage back = readImageFile(dir.file("g.png"));
    EXPECT_EQ(back.iccProfile, grey) << name;
    EXPECT_EQ(back.describe(), img.describe()) << name;
  }
}

TEST(ImageFilePng, WrittenFilesHoldTheSamples) {
  for (const char* name : {"grey8.png", "grey16.png", "greyalpha8.png", "greyalpha16.png", "rgb8.png", "rgb16.png",
                           "rgba8.png", "rgba16.png"}) {
    SCOPED_TRACE(name);
    const HostImage img = readImageFile(fixture(name));
    TempDir dir;
    writeImageFile(img, dir.file("out.png"));
    const HostImage back = readImageFile(dir.file("out.png"));
    EXPECT_EQ(back.describe(), img.describe());
    // The first reading is checked against the fixtures' rule in a test of its own, so here it is
    // enough that the second one agrees with it, channel by channel.
    for (uint8_t code : img.channels())
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(hostSample(back, code, x, y), hostSample(img, code, x, y));
  }
}

TEST(ImageFileJpeg, GreyAndColourJpegsRead) {
  TempDir dir;
  QImage grey(8, 8, QImage::Format_Grayscale8);
  grey.fill(100);
  ASSERT_TRUE(grey.save(QString::fromStdString(dir.file("g.jpg")), "jpeg"));
  QImage rgb(8, 8, QImage::Format_RGB888);
  // A single flat colour keeps the loss of JPEG small and even, so that one pixel may stand for
  // the picture. The tolerance of 6 covers what colour conversion and quantising still change.
  rgb.fill(QColor(200, 30, 60));
  ASSERT_TRUE(rgb.save(QString::fromStdString(dir.file("c.jpg")), "jpeg"));
  EXPECT_EQ(readImageFile(dir.file("g.jpg")).describe(), "8x8 grey 8-bit");
  const HostImage c = readImageFile(dir.file("c.jpg"));
  EXPECT_EQ(c.describe(), "8x8 RGB 8-bit");
  EXPECT_NEAR(double(hostSample(c, HostRed, 3, 3)), 200.0, 6.0);

  writeImageFile(c, dir.file("w.jpeg"));
  // Read back by Qt directly, so that a mistake made alike in the launcher's reading and writing
  // cannot cancel out.
  QImage back(QString::fromStdString(dir.file("w.jpeg")));
  ASSERT_FALSE(back.isNull());
  EXPECT_NEAR(double(qRed(back.pixel(3, 3))), 200.0, 6.0);
}

// googletest finds this by the type of its argument and would otherwise print the bytes of the
// struct. The tests over large images also call it, through PrintToString, for their trace.
void PrintTo(const TiffCase& c, std::ostream* os) {
  *os << c.bits << " bits, photometric " << c.photometric;
}

class ImageFileTiff : public ::testing::TestWithParam<TiffCase> {};

// googletest wants names that are unique and made of letters, digits and underscores. The planar
// suffix is needed for that: RGB at 8 bits with alpha occurs twice, as RGB8Alpha and
// RGB8AlphaPlanar.
std::string tiffCaseName(const ::testing::TestParamInfo<TiffCase>& info) {
  const TiffCase& c = info.param;
  const char* model = c.photometric == PHOTOMETRIC_MINISBLACK  ? "Grey"
                      : c.photometric == PHOTOMETRIC_RGB       ? "RGB"
                      : c.photometric == PHOTOMETRIC_SEPARATED ? "CMYK"
                                                               : "Lab";
  return model + std::to_string(c.bits) + (c.alpha ? "Alpha" : "") + (c.planar ? "Planar" : "") +
         (c.tiled ? "Tiled" : "");
}

TEST_P(ImageFileTiff, ReadsSamplesAndProfileAndWritesThemBack) {
  const TiffCase c = GetParam();
  TempDir dir;
  // Not a valid profile, and with a zero byte inside (9 + 1 + 4 = 14): the profile has to pass
  // through as plain bytes, neither parsed nor cut at the zero.
  const std::string icc("ICC-bytes\0kept", 14);
  writeRawTiff(dir.file("in.tif"), c, icc);
  // The layout is told once, before the samples, and is the image's.
  int told = 0;
  HostImage shape;
  const HostImage img = readImageFile(dir.file("in.tif"), Tavro::Master::kMaxImagePixels, [&](const HostImage& s) {
    ++told;
    // Only the layout fields are taken over, so describe() and planeBytes() below are worked out
    // from these five alone and must still agree with the finished image.
    shape.width = s.width, shape.height = s.height, shape.bytesPerChannel = s.bytesPerChannel;
    shape.colorMode = s.colorMode, shape.hasAlpha = s.hasAlpha;
  });
  EXPECT_EQ(told, 1);
  EXPECT_EQ(shape.describe(), img.describe());
  EXPECT_EQ(shape.planeBytes(), img.planeBytes());
  EXPECT_EQ(img.iccProfile, icc);
  EXPECT_EQ(img.hasAlpha, c.alpha);
  ASSERT_EQ(img.bytesPerChannel, c.bits / 8);
  const auto codes = channelCodes(c.photometric, c.alpha);
  ASSERT_EQ(img.channels(), codes);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      for (size_t s = 0; s < codes.size(); ++s) {
        const double v = tiffValue(x, y, int(s));
        const uint8_t* row = img.row(codes[s], y);
        // CIE Lab a and b are signed in the file and offset by half the
        // range in the host's image.
        const bool signedAB = c.photometric == PHOTOMETRIC_CIELAB && (s == 1 || s == 2);
        if (c.bits == 8) {
          const uint8_t raw = uint8_t(v * 255 + 0.5);
          // The byte is read as signed and moved up by 128. A file value of 85 becomes 213, while
          // 204, which is -52 as a signed byte, becomes 76. Lightness and alpha stay as they are.
          EXPECT_EQ(row[x], signedAB ? uint8_t(int8_t(raw) + 128) : raw);
        } else if (c.bits == 16) {
          const uint16_t raw = uint16_t(v * 65535 + 0.5);
          uint16_t got;
          std::memcpy(&got, row + 2 * x, 2);
          EXPECT_EQ(got, signedAB ? uint16_t(int16_t(raw) + 32768) : raw);
        } else {
          float got;
          std::memcpy(&got, row + 4 * x, 4);
          // Floats are compared exactly, since reading should copy them bit for bit. At this depth
          // a and b have no offset either, so signedAB plays no part.
          EXPECT_EQ(got, float(v));
        }
      }

  writeImageFile(img, dir.file("out.tif"));
  uint16_t photometric = 0, samples = 0;
  std::string outIcc;
  const auto raw = readRawTiff(dir.file("out.tif"), photometric, samples, outIcc);
  EXPECT_EQ(photometric, c.photometric);
  EXPECT_EQ(samples, codes.size());
  EXPECT_EQ(outIcc, icc);
  // readRawTiff gives just the first plane of a file with separate planes, so the samples are
  // compared for interleaved files only. The reference is a fresh file made from the same rule,
  // which also shows that the offset of a and b was undone on writing.
  if (!c.planar) {
    TiffCase contig = c;
    writeRawTiff(dir.file("ref.tif"), contig, icc);
    uint16_t p2, s2;
    std::string i2;
    EXPECT_TRUE(readRawTiff(dir.file("ref.tif"), p2, s2, i2) == raw);
  }
}

// Images of megabytes are decoded and encoded strip by strip on several
// threads: the samples must be libtiff's, and every encoded strip must hold
// exactly the bytes libtiff's own row-by-row writer gives it.
// Every encoded strip of two TIFFs byte for byte.
static void expectSameRawStrips(TIFF* out, TIFF* back) {
  // Raw reads return the compressed bytes without decoding, so two encoders that merely decode
  // alike would still differ here. The strip number is used for both files, so the caller has to
  // make sure first that they have equally many strips.
  for (uint32_t k = 0; k < TIFFNumberOfStrips(out); ++k) {
    ASSERT_EQ(TIFFRawStripSize(out, k), TIFFRawStripSize(back, k)) << "strip " << k;
    std::vector<uint8_t> a(size_t(TIFFRawStripSize(out, k))), b(a.size());
    TIFFReadRawStrip(out, k, a.data(), tmsize_t(a.size()));
    TIFFReadRawStrip(back, k, b.data(), tmsize_t(b.size()));
    ASSERT_TRUE(a == b) << "strip " << k;
  }
}

TEST(ImageFileTiffLarge, StripsDecodeAndEncodeAsLibtiffDoesRowByRow) {
  constexpr int kW = 700, kH = 600;  // above a megabyte in every case
  // The smallest case is 700 * 600 * 3 = 1,260,000 bytes. The second one has separate planes,
  // where each plane has strips of its own.
  const TiffCase cases[] = {{8, PHOTOMETRIC_RGB, 3, false},
                            {16, PHOTOMETRIC_RGB, 3, true, true},
                            {8, PHOTOMETRIC_CIELAB, 3, true},
                            {32, PHOTOMETRIC_MINISBLACK, 1, false},
                            {16, PHOTOMETRIC_SEPARATED, 4, false}};
  for (const TiffCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c) + (c.planar ? " planar" : ""));
    TempDir dir;
    writeRawTiff(dir.file("in.tif"), c, "profile", kW, kH, COMPRESSION_LZW);
    const HostImage img = readImageFile(dir.file("in.tif"));
    const auto codes = channelCodes(c.photometric, c.alpha);
    ASSERT_EQ(img.channels(), codes);
    int wrong = 0;
    // Gives up after about five wrong samples; a broken decoder would otherwise report hundreds of
    // thousands of them.
    for (int y = 0; y < kH && wrong < 5; ++y)
      for (int x = 0; x < kW && wrong < 5; ++x)
        for (size_t s = 0; s < codes.size(); ++s) {
          const double v = tiffValue(x, y, int(s));
          const bool signedAB = c.photometric == PHOTOMETRIC_CIELAB && (s == 1 || s == 2);
          uint32_t want;
          if (c.bits == 8) {
            const uint8_t raw = uint8_t(v * 255 + 0.5);
            want = signedAB ? uint8_t(int8_t(raw) + 128) : raw;
          } else if (c.bits == 16) {
            const uint16_t raw = uint16_t(v * 65535 + 0.5);
            want = signedAB ? uint16_t(int16_t(raw) + 32768) : raw;
          } else {
            const float f = float(v);
            std::memcpy(&want, &f, 4);
          }
          // Starts as zero because the copy fills only as many bytes as a channel has: for 8 bits
          // the lowest one, on the little-endian order these comparisons rely on. Floats are
          // compared by their bit pattern, to which want was set above.
          uint32_t got = 0;
          std::memcpy(&got, img.row(codes[s], y) + size_t(x) * size_t(img.bytesPerChannel),
                      size_t(img.bytesPerChannel));
          if (got != want) {
            ++wrong;
            ADD_FAILURE() << "sample " << s << " at " << x << "," << y << ": " << got << " against " << want;
          }
        }

    writeImageFile(img, dir.file("out.tif"));
    // The reference: the same samples written row by row by libtiff, in
    // strips of the same height (libtiff's default for the row size) with
    // the same compression and planar configuration.
    writeRawTiff(dir.file("ref.tif"), c, "", kW, kH, COMPRESSION_LZW);
    TIFF* out = TIFFOpen(dir.file("out.tif").c_str(), "r");
    ASSERT_NE(out, nullptr);
    uint16_t compression = 0;
    TIFFGetField(out, TIFFTAG_COMPRESSION, &compression);
    EXPECT_EQ(compression, COMPRESSION_LZW);
    TIFF* back = TIFFOpen(dir.file("ref.tif").c_str(), "r");
    ASSERT_NE(back, nullptr);
    ASSERT_GT(TIFFNumberOfStrips(out), 16u);  // several strips per thread's share
    ASSERT_EQ(TIFFNumberOfStrips(out), TIFFNumberOfStrips(back));
    expectSameRawStrips(out, back);
    TIFFClose(back);
    TIFFClose(out);
  }
}

// Noise does not compress: LZW makes its strips longer than the raw rows,
// so the encoded strips outgrow the room set aside for them in memory and
// must still come out as libtiff's row-by-row writer makes them.
TEST(ImageFileTiffLarge, StripsLongerThanTheirRowsEncodeAsLibtiffDoesRowByRow) {
  for (const int bytes : {1, 2}) {
    SCOPED_TRACE(bytes * 8);
    constexpr int kW = 700, kH = 600;
    HostImage img;
    img.width = kW;
    img.height = kH;
    img.colorMode = HostRGB;
    img.bytesPerChannel = bytes;
    img.allocate();
    const std::vector<uint8_t> codes = img.channels();
    // A fixed start makes the noise the same in every run. The top byte of the state is used
    // because the low bits of such a generator repeat after a short cycle and could be compressed.
    uint32_t state = 12345;
    std::vector<uint8_t> lines(size_t(kW) * kH * codes.size() * size_t(bytes));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        for (size_t s = 0; s < codes.size(); ++s)
          for (int b = 0; b < bytes; ++b) {
            state = state * 1664525u + 1013904223u;
            const uint8_t v = uint8_t(state >> 24);
            img.row(codes[s], y)[size_t(x) * size_t(bytes) + size_t(b)] = v;
            // The same bytes in interleaved order for libtiff, while the image keeps a plane per
            // channel. At 2 bytes a sample, byte 1 of sample 2 in pixel 1 of row 0 goes to (1 * 3
            // + 2) * 2 + 1 = 11.
            lines[((size_t(y) * kW + size_t(x)) * codes.size() + s) * size_t(bytes) + size_t(b)] = v;
          }
    TempDir dir;
    writeImageFile(img, dir.file("out.tif"));
    TIFF* ref = TIFFOpen(dir.file("ref.tif").c_str(), "w");
    ASSERT_NE(ref, nullptr);
    TIFFSetField(ref, TIFFTAG_IMAGEWIDTH, uint32_t(kW));
    TIFFSetField(ref, TIFFTAG_IMAGELENGTH, uint32_t(kH));
    TIFFSetField(ref, TIFFTAG_BITSPERSAMPLE, uint16_t(bytes * 8));
    TIFFSetField(ref, TIFFTAG_SAMPLEFORMAT, uint16_t(SAMPLEFORMAT_UINT));
    TIFFSetField(ref, TIFFTAG_SAMPLESPERPIXEL, uint16_t(codes.size()));
    TIFFSetField(ref, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(ref, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(ref, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
    // Has to follow the size, depth, sample count and planar configuration, as libtiff works the
    // default out from the length of a row. With strips of 8 KB and rows of 2100 bytes that is 3
    // rows.
    TIFFSetField(ref, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(ref, 0));
    const size_t lineBytes = size_t(kW) * codes.size() * size_t(bytes);
    for (int y = 0; y < kH; ++y)
      ASSERT_GE(TIFFWriteScanline(ref, lines.data() + lineBytes * size_t(y), uint32_t(y), 0), 0);
    TIFFClose(ref);

    TIFF* out = TIFFOpen(dir.file("out.tif").c_str(), "r");
    TIFF* back = TIFFOpen(dir.file("ref.tif").c_str(), "r");
    ASSERT_NE(out, nullptr);
    ASSERT_NE(back, nullptr);
    ASSERT_GT(TIFFNumberOfStrips(out), 16u);
    ASSERT_EQ(TIFFNumberOfStrips(out), TIFFNumberOfStrips(back));
    // The strip size in rows is read back from the file, so that the raw length of strip 0 can be
    // held against the very rows it encodes.
    uint32_t rowsPerStrip = 0;
    TIFFGetField(back, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    // The case is only worth its time if the strips did outgrow their rows.
    EXPECT_GT(uint64_t(TIFFRawStripSize(back, 0)), uint64_t(rowsPerStrip) * lineBytes);
    expectSameRawStrips(out, back);
    TIFFClose(back);
    TIFFClose(out);
  }
}

// A strip that cannot be decoded ends the read with the first row of the
// first such strip in the file, whichever thread met which first.
TEST(ImageFileTiffLarge, BrokenStripNamesItsFirstRow) {
  TempDir dir;
  const TiffCase c{8, PHOTOMETRIC_RGB, 3, false};
  writeRawTiff(dir.file("in.tif"), c, "", 700, 600, COMPRESSION_LZW);
  TIFF* t = TIFFOpen(dir.file("in.tif").c_str(), "r");
  ASSERT_NE(t, nullptr);
  uint32_t rowsPerStrip = 0;
  TIFFGetField(t, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  const uint32_t strips = TIFFNumberOfStrips(t);
  ASSERT_GT(strips, 40u);
  // The second half broken, so that several threads fail at once; codes
  // beyond the table are an error.
  std::vector<std::pair<uint64_t, uint64_t>> spans;
  // Place and length of each strip are collected while libtiff has the file open; the bytes are
  // overwritten only after it is closed.
  for (uint32_t k = strips / 2; k < strips; ++k)
    spans.emplace_back(TIFFGetStrileOffset(t, k), TIFFGetStrileByteCount(t, k));
  TIFFClose(t);
  {
    std::fstream f(dir.file("in.tif"), std::ios::in | std::ios::out | std::ios::binary);
    for (const auto& [offset, size] : spans) {
      f.seekp(std::streamoff(offset));
      // The junk is exactly as long as the strip it replaces, so the directory's offsets and
      // lengths stay true and only the decoding fails. Nine set bits read as code 511, far beyond
      // the codes known at the start of a strip.
      const std::string junk(size_t(size), '\xFF');
      f.write(junk.data(), std::streamsize(junk.size()));
    }
  }
  try {
    readImageFile(dir.file("in.tif"));
    FAIL() << "a broken strip was read";
  } catch (const std::runtime_error& e) {
    // With strips of 3 rows there are 200, the first broken one is number 100 and the message must
    // name row 300. The space at the end keeps a longer number such as 3000 from matching.
    EXPECT_THAT(e.what(),
                ::testing::HasSubstr("cannot read TIFF row " + std::to_string(strips / 2 * rowsPerStrip) + " "));
  }
}

// LZW strips that the launcher's own decoder leaves to libtiff (a
// predictor, the other byte order, strips coded with more bytes than they
// hold) and the ones it decodes itself, on the threads' reading path: the
// planes hold the samples libtiff reads row by row.
TEST(ImageFileTiffLarge, EveryKindOfLzwStripReadsAsLibtiffReadsIt) {
  struct Case {
    const char* name;
    const char* mode;  // TIFFOpen's: "wb" writes big-endian
    int bits;
    uint16_t predictor;
    bool extraRow;  // each strip coded with one row more than it holds
  };
  const Case cases[] = {
      {"8-bit", "w", 8, PREDICTOR_NONE, false},
      {"16-bit", "w", 16, PREDICTOR_NONE, false},
      {"8-bit, horizontal predictor", "w", 8, PREDICTOR_HORIZONTAL, false},
      {"16-bit, horizontal predictor", "w", 16, PREDICTOR_HORIZONTAL, false},
      {"16-bit, big-endian", "wb", 16, PREDICTOR_NONE, false},
      {"8-bit, big-endian", "wb", 8, PREDICTOR_NONE, false},
      {"8-bit, strips with a row more", "w", 8, PREDICTOR_NONE, true},
  };
  constexpr int kW = 700, kH = 600;  // above a megabyte: several threads
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.file("in.tif");
    const int bytes = c.bits / 8;
    const size_t line = size_t(kW) * 3 * size_t(bytes);
    {
      TIFF* t = TIFFOpen(path.c_str(), c.mode);
      ASSERT_NE(t, nullptr);
      TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(kW));
      TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(kH));
      TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(c.bits));
      TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
      TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
      TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
      TIFFSetField(t, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
      // The predictor belongs to the LZW codec in libtiff, which knows the tag only once the
      // compression is set, so these two lines cannot change places.
      TIFFSetField(t, TIFFTAG_PREDICTOR, c.predictor);
      const uint32_t rowsPerStrip = 4;
      TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
      // Smooth samples with noise in them, as photographs have.
      uint32_t state = 7;
      // One row more than the image has, because in the case with an extra row the last strip is
      // coded with row 600 too.
      std::vector<uint8_t> samples(line * (kH + 1));
      for (size_t i = 0; i < samples.size() / size_t(bytes); ++i) {
        state = state * 1664525u + 1013904223u;
        const uint32_t v = uint32_t(i / 3 % 700 * 90 + i / line * 40) + (state >> 28);
        // The 8-bit samples use the same value moved down by 8 bits. A step of 90 from pixel to
        // pixel is then about a third of a level, which gives the runs of equal bytes that LZW can
        // shorten.
        storeTiffSample(samples.data() + i * size_t(bytes), c.bits, bytes == 1 ? v >> 8 : v);
      }
      for (uint32_t y = 0, k = 0; y < uint32_t(kH); y += rowsPerStrip, ++k) {
        // With the extra row a strip of 4 rows is coded from 5: strip 0 from rows 0 to 4, and
        // strip 1 begins with row 4 again. The reader has to stop after the 4 that belong to the
        // strip.
        const uint32_t rows = std::min(rowsPerStrip, uint32_t(kH) - y) + (c.extraRow ? 1 : 0);
        std::vector<uint8_t> strip(samples.begin() + std::ptrdiff_t(line * y),
                                   samples.begin() + std::ptrdiff_t(line * (y + rows)));
        ASSERT_GE(TIFFWriteEncodedStrip(t, k, strip.data(), tmsize_t(strip.size())), 0);
      }
      TIFFClose(t);
    }
    const TiffContents want = readTiff(path);
    // Guards the comparison below, which indexes these pixels by the image's own size.
    ASSERT_EQ(want.pixels.size(), line * kH);
    const HostImage img = readImageFile(path);
    ASSERT_EQ(img.describe(), "700x600 RGB " + std::to_string(c.bits) + "-bit");
    const uint8_t codes[] = {HostRed, HostGreen, HostBlue};
    for (int y = 0; y < kH; ++y)
      for (int s = 0; s < 3; ++s)
        for (int x = 0; x < kW; ++x)
          ASSERT_EQ(std::memcmp(img.row(codes[s], y) + size_t(x) * size_t(bytes),
                                want.pixels.data() + line * size_t(y) + (size_t(x) * 3 + size_t(s)) * size_t(bytes),
                                size_t(bytes)),
                    0)
              << "sample " << s << " at " << x << "," << y;
  }
}

TEST(ImageFileTiffTiles, TiledFilesReadLikeStrips) {
  for (const TiffCase& c : {TiffCase{16, PHOTOMETRIC_RGB, 3, true, false, true},
                            TiffCase{8, PHOTOMETRIC_MINISBLACK, 1, true, true, true}}) {
    TempDir dir;
    // The second file differs from the first in nothing but its storage, so any difference between
    // the two images comes from how tiles are put together. At 37 x 21 neither side is a multiple
    // of 16, which brings in the partly filled tiles.
    TiffCase strips = c;
    strips.tiled = false;
    writeRawTiff(dir.file("tiles.tif"), c, "", 37, 21);
    writeRawTiff(dir.file("strips.tif"), strips, "", 37, 21);
    const HostImage a = readImageFile(dir.file("tiles.tif"));
    const HostImage b = readImageFile(dir.file("strips.tif"));
    ASSERT_EQ(a.describe(), "37x21 " + std::string(c.colors == 1 ? "grey 8-bit" : "RGB 16-bit") + " with alpha");
    ASSERT_EQ(a.describe(), b.describe());
    for (uint8_t code : a.channels())
      for (int y = 0; y < a.height; ++y)
        EXPECT_EQ(std::memcmp(a.row(code, y), b.row(code, y), a.rowBytes()), 0) << int(code) << " row " << y;
  }
}

// Four colour models at three depths each, every model both with and without alpha, and one case
// with separate planes. They use the default 3 x 2 size; the threaded paths are left to the tests
// of large images.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ImageFileTiff,
    ::testing::Values(TiffCase{8, PHOTOMETRIC_MINISBLACK, 1, false}, TiffCase{16, PHOTOMETRIC_MINISBLACK, 1, true},
                      TiffCase{32, PHOTOMETRIC_MINISBLACK, 1, false}, TiffCase{8, PHOTOMETRIC_RGB, 3, true},
                      TiffCase{16, PHOTOMETRIC_RGB, 3, false}, TiffCase{32, PHOTOMETRIC_RGB, 3, true},
                      TiffCase{8, PHOTOMETRIC_SEPARATED, 4, false}, TiffCase{16, PHOTOMETRIC_SEPARATED, 4, true},
                      TiffCase{32, PHOTOMETRIC_SEPARATED, 4, false}, TiffCase{8, PHOTOMETRIC_CIELAB, 3, false},
                      TiffCase{16, PHOTOMETRIC_CIELAB, 3, true}, TiffCase{32, PHOTOMETRIC_CIELAB, 3, false},
                      TiffCase{8, PHOTOMETRIC_RGB, 3, true, true}),
    tiffCaseName);

// ---- Associated alpha: the engine is given straight colours and the file
// gets premultiplied ones back. The rules, in exact integers with halves
// away from zero (CIE Lab's a and b signed): straight = round(p × full / a)
// within the sample's range, 0 where a is 0; premultiplied =
// round(c × a / full).

int64_t roundedQuotient(int64_t num, int64_t den) {
  // Doubling both sides adds the half without leaving integers: 7 / 2 becomes (14 + 2) / 4 = 4.
  // The sign is put back afterwards, so -7 / 2 gives -4 and not -3. The divisor must be positive.
  const int64_t m = (std::llabs(num) * 2 + den) / (2 * den);
  return num < 0 ? -m : m;
}

TEST(ImageFileTiffAlpha, AssociatedColoursAreStraightInTheImageAndPremultipliedInTheFile) {
  struct Case {
    uint16_t photometric;
    int bits;
  };
  for (const Case c : {Case{PHOTOMETRIC_RGB, 8}, Case{PHOTOMETRIC_RGB, 16}, Case{PHOTOMETRIC_CIELAB, 8},
                       Case{PHOTOMETRIC_MINISBLACK, 16}}) {
    SCOPED_TRACE(std::to_string(c.photometric) + "/" + std::to_string(c.bits));
    const int64_t full = c.bits == 8 ? 255 : 65535;
    const int colours = tiffColourSamples(c.photometric);
    TiffSpec spec;
    spec.photometric = c.photometric;
    spec.bits = c.bits;
    spec.extras = {EXTRASAMPLE_ASSOCALPHA};
    // The 64 columns move alpha in steps of 4, and each further row shifts it by 29, which is 1
    // more than a multiple of 4. Rows 0 to 3 together therefore meet all 256 values; a narrower
    // image would miss some.
    spec.width = 64;
    spec.height = 9;
    // Every alpha of the 8-bit range (spread over the 16-bit one) against
    // colours from zero to past the alpha: invalid premultiplied colours
    // above their alpha are clamped.
    auto alpha = [&](int x, int y) -> int64_t {
      const int64_t a8 = (x * 4 + y * 29) % 256;
      // Multiplying by 257 spreads 0..255 over 0..65535. In odd rows 1 is taken off, so that
      // values between those even steps occur too; an alpha of 0 is spared, as it would fall below
      // zero.
      return c.bits == 8 ? a8 : a8 * 257 - (a8 > 0 ? y % 2 : 0);
    };
    auto isSigned = [&](int s) { return c.photometric == PHOTOMETRIC_CIELAB && (s == 1 || s == 2); };
    auto premultipliedSample = [&](int x, int y, int s) -> int64_t {
      const int64_t a = alpha(x, y);
      const int64_t top = isSigned(s) ? a / 2 : a;  // signed samples: within the half range
      // The remainder runs from 0 to top + 2, so some colours lie up to 2 above what their alpha
      // allows. The minimum keeps them storable: at alpha 255 the remainder can reach 257 and is
      // cut to 255.
      const int64_t v = std::min<int64_t>((x * 13 + y * 7 + s * 5) * 977 % (top + 3),  // a few past it
                                          isSigned(s) ? full / 2 : full);
      return isSigned(s) && (x + s) % 2 ? -v : v;
    };
    TempDir dir;
    writeTiff(dir.file("in.tif"), spec, [&](int x, int y, int s) -> uint32_t {
      if (s == colours) return uint32_t(alpha(x, y));
      // Masking a negative value leaves its two's complement at the file's depth: -5 is written as
      // 0xFB at 8 bits.
      return uint32_t(premultipliedSample(x, y, s)) & uint32_t(full);
    });
    const HostImage img = readImageFile(dir.file("in.tif"));
    ASSERT_TRUE(img.hasAlpha);
    EXPECT_TRUE(img.associatedAlpha);
    // The alpha went to the engine's own channel, so it must not be kept a second time as an extra
    // sample.
    EXPECT_TRUE(img.keptChannels.empty());
    const auto codes = HostImage::colorChannels(img.colorMode);
    ASSERT_EQ(int(codes.size()), colours);
    const int64_t half = (full + 1) / 2;
    int wrong = 0;
    for (int y = 0; y < spec.height; ++y)
      for (int x = 0; x < spec.width; ++x) {
        const int64_t a = alpha(x, y);
        EXPECT_EQ(hostSample(img, HostAlpha, x, y), uint32_t(a));
        for (int s = 0; s < colours; ++s) {
          const int64_t p = premultipliedSample(x, y, s);
          const int64_t lo = isSigned(s) ? -half : 0, hi = isSigned(s) ? half - 1 : full;
          // With p 10 and a 100 at 8 bits, 2550 / 100 = 25.5 is rounded to 26. With p 102 the
          // quotient is 260 and is clamped to 255. An alpha of 0 has to be caught first, as it
          // would be the divisor.
          int64_t want = a == 0 ? 0 : std::clamp(roundedQuotient(p * full, a), lo, hi);
          if (isSigned(s)) want += half;  // the image keeps a and b offset by half the range
          const int64_t got = hostSample(img, codes[size_t(s)], x, y);
          if (got != want && ++wrong <= 5)
            ADD_FAILURE() << "straight sample " << s << " at " << x << "," << y << " (p " << p << ", a " << a
                          << "): " << got << " against " << want;
        }
      }

    writeImageFile(img, dir.file("out.tif"));
    const TiffContents out = readTiff(dir.file("out.tif"));
    EXPECT_EQ(out.extras, std::vector<uint16_t>{EXTRASAMPLE_ASSOCALPHA});
    ASSERT_EQ(out.samples, colours + 1);
    const int bytes = c.bits / 8;
    int restored = 0;
    for (int y = 0; y < spec.height; ++y)
      for (int x = 0; x < spec.width; ++x)
        for (int s = 0; s < colours; ++s) {
          uint32_t raw = 0;
          std::memcpy(&raw, out.pixels.data() + ((size_t(y) * spec.width + x) * size_t(colours + 1) + s) * bytes,
                      size_t(bytes));
          // Widens the raw bits according to their sign: 0xFB is -5 for a or b and 251 for any
          // other sample. The copy above fills only the low bytes, hence its zero start.
          const int64_t fileValue = !isSigned(s)  ? int64_t(raw)
                                    : c.bits == 8 ? int64_t(int8_t(raw))
                                                  : int64_t(int16_t(raw));
          // Takes the image's offset off a and b again, because premultiplying works on the signed
          // value; multiplying the offset one would pull colours towards the wrong zero.
          const int64_t straight = int64_t(hostSample(img, codes[size_t(s)], x, y)) - (isSigned(s) ? half : 0);
          const int64_t a = alpha(x, y);
          EXPECT_EQ(fileValue, roundedQuotient(straight * a, full)) << "sample " << s << " at " << x << "," << y;
          // A colour within its alpha comes back as the file had it.
          const int64_t p = premultipliedSample(x, y, s);
          // The straight 26 from p 10 at alpha 100 gives 2600 / 255, rounded to 10, as it was. A
          // colour above its alpha was clamped and cannot return: 102 comes back as 100. Such
          // samples are left out of this check.
          if (std::llabs(p) <= (isSigned(s) ? a / 2 : a)) {
            EXPECT_EQ(fileValue, p) << "sample " << s << " at " << x << "," << y << ", alpha " << a;
            ++restored;
          }
        }
    // Makes sure the check inside the condition was really reached, for more than half of the
    // colour samples.
    EXPECT_GT(restored, spec.width * spec.height * colours / 2);
  }
}

// Extra samples the engine does not take keep their kind, their place among
// the file's samples and their bytes, whichever way the file is read.
TEST(ImageFileTiffExtras, ExtraSamplesKeepKindPlaceAndBytesOnEveryReadingPath) {
  const uint16_t unass = EXTRASAMPLE_UNASSALPHA, unspec = EXTRASAMPLE_UNSPECIFIED;
  struct Case {
    const char* what;
    TiffSpec spec;
    // Whether one of the extra samples is taken as the image's alpha. The others are expected in
    // keptKinds, in the order of the file.
    bool alpha;
    std::vector<uint16_t> keptKinds;
    std::vector<uint16_t> written;  // the ExtraSamples of the written file
  };
  auto spec = [](uint16_t photometric, int bits, std::vector<uint16_t> extras, int w, int h) {
    TiffSpec t;
    t.photometric = photometric;
    t.bits = bits;
    t.extras = std::move(extras);
    t.width = w;
    t.height = h;
    return t;
  };
  TiffSpec planar = spec(PHOTOMETRIC_RGB, 16, {unass, unspec}, 9, 4);
  planar.planar = true;
  // 700 * 400 pixels of 5 samples are 1,400,000 bytes in 100 strips, enough work to be shared out
  // among threads.
  TiffSpec threaded = spec(PHOTOMETRIC_RGB, 8, {unass, unspec}, 700, 400);
  threaded.rowsPerStrip = 4;
  TiffSpec untagged = spec(PHOTOMETRIC_RGB, 8, {unspec}, 6, 2);
  // The file then has a fourth sample without saying what it is. It must be read as unspecified
  // rather than taken for alpha, and the written file does name its kind.
  untagged.writeExtraSamplesTag = false;
  const Case cases[] = {
      {"rows, alpha between two others",
       spec(PHOTOMETRIC_RGB, 8, {unspec, unass, unspec}, 5, 3),
       true,
       {unspec, unspec},
       {unspec, unass, unspec}},
      {"separate planes", planar, true, {unspec}, {unass, unspec}},
      {"strips on several threads", threaded, true, {unspec}, {unass, unspec}},
      {"no ExtraSamples tag: the sample is unspecified", untagged, false, {unspec}, {unspec}},
      {"grey with an unspecified sample only",
       spec(PHOTOMETRIC_MINISBLACK, 16, {unspec}, 4, 4),
       false,
       {unspec},
       {unspec}},
      {"CMYK with two unspecified samples",
       spec(PHOTOMETRIC_SEPARATED, 8, {unspec, unspec}, 3, 3),
       false,
       {unspec, unspec},
       {unspec, unspec}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const uint32_t mask = c.spec.bits == 8 ? 0xFFu : 0xFFFFu;
    const auto rule = [&](int x, int y, int s) -> uint32_t {
      // The sample number has a weight of its own, so two extra samples that changed places would
      // be noticed. The product is cut to the depth of the file, as the comparison below needs the
      // stored value.
      return uint32_t(x * 31 + y * 17 + s * 101) * 2003u & mask;
    };
    writeTiff(dir.file("in.tif"), c.spec, rule);
    const HostImage img = readImageFile(dir.file("in.tif"));
    EXPECT_EQ(img.hasAlpha, c.alpha);
    EXPECT_FALSE(img.associatedAlpha);
    std::vector<uint16_t> kinds;
    for (const KeptChannel& k : img.keptChannels) kinds.push_back(k.kind);
    EXPECT_EQ(kinds, c.keptKinds);

    writeImageFile(img, dir.file("out.tif"));
    const TiffContents out = readTiff(dir.file("out.tif"));
    EXPECT_EQ(out.photometric, c.spec.photometric);
    EXPECT_EQ(out.extras, c.written);
    EXPECT_EQ(out.planar, c.spec.planar);
    const int samples = tiffSamples(c.spec);
    ASSERT_EQ(out.samples, samples);
    const int bytes = c.spec.bits / 8;
    int wrong = 0;
    for (int y = 0; y < c.spec.height; ++y)
      for (int x = 0; x < c.spec.width; ++x)
        for (int s = 0; s < samples; ++s) {
          uint32_t got = 0;
          // The written file keeps the read one's planar configuration.
          const size_t at = out.planar ? (size_t(s) * c.spec.height + y) * c.spec.width + x
                                       : (size_t(y) * c.spec.width + x) * size_t(samples) + s;
          std::memcpy(&got, out.pixels.data() + at * bytes, size_t(bytes));
          if (got != rule(x, y, s) && ++wrong <= 5)
            ADD_FAILURE() << "sample " << s << " at " << x << "," << y << ": " << got << " against " << rule(x, y, s);
        }
  }
}

// An ICC-encoded Lab file is written back ICC-encoded, its samples as they
// were; CIE Lab stays CIE Lab.
TEST(ImageFileTiffLab, LabKeepsItsEncoding) {
  for (const uint16_t photometric : {uint16_t(PHOTOMETRIC_ICCLAB), uint16_t(PHOTOMETRIC_CIELAB)})
    for (const int bits : {8, 16}) {
      SCOPED_TRACE(std::to_string(photometric) + "/" + std::to_string(bits));
      TempDir dir;
      TiffSpec spec;
      spec.photometric = photometric;
      spec.bits = bits;
      spec.width = 7;
      spec.height = 3;
      // Lightness goes no higher than (6 * 70 + 2 * 40) * 37 = 18500. That is well below 0xFF00,
      // above which a 16-bit ICC lightness is cut to 100 and could not come back byte for byte.
      writeTiff(dir.file("in.tif"), spec,
                [&](int x, int y, int s) { return uint32_t(x * 70 + y * 40 + s * 1000) * 37u; });
      const HostImage img = readImageFile(dir.file("in.tif"));
      EXPECT_EQ(img.colorMode, HostLab);
      // Both encodings become the same colour mode; this flag is what remembers which of them the
      // file used, so that the write can choose it again.
      EXPECT_EQ(img.iccLab, photometric == PHOTOMETRIC_ICCLAB);
      writeImageFile(img, dir.file("out.tif"));
      const TiffContents in = readTiff(dir.file("in.tif")), out = readTiff(dir.file("out.tif"));
      EXPECT_EQ(out.photometric, photometric);
      EXPECT_TRUE(out.pixels == in.pixels);
    }
}

// 16-bit ICC Lab has L* = 100 at 0xFF00, CIE Lab and the host's form at
// 0xFFFF: a sample reads as the host's nearest step to its L*, and comes
// back as it was; one beyond 100 reads and comes back as 100.
TEST(ImageFileTiffLab, IccLightnessTakesItsOwnScale) {
  // Both ends of the scale, small values where rounding matters most, the middle, and the steps
  // just below, at and beyond L* = 100.
  const uint16_t file[] = {0, 1, 255, 0x7F80, 0xA000, 0xFEFF, 0xFF00, 0xFFFF};
  constexpr int n = int(std::size(file));
  TempDir dir;
  TiffSpec spec;
  spec.photometric = PHOTOMETRIC_ICCLAB;
  spec.bits = 16;
  spec.width = n;
  spec.height = 1;
  writeTiff(dir.file("in.tif"), spec, [&](int x, int, int s) { return s == 0 ? uint32_t(file[x]) : 0x8000u; });
  const HostImage img = readImageFile(dir.file("in.tif"));
  // Only 0xFFFF lies above the limit. 0xFF00 is exactly 100 and must not be counted.
  EXPECT_EQ(img.lightnessAbove100, 1u);
  for (int x = 0; x < n; ++x) {
    const double lStar = std::min(100.0, 100.0 * file[x] / 65280.0);
    uint16_t got;
    std::memcpy(&got, img.row(HostLabL, 0) + 2 * x, 2);
    // The middle value 0x7F80 is 32640 of 65280, so L* = 50, and half of 65535 rounds up to 32768.
    // The test works through L* in doubles instead of a direct integer ratio.
    EXPECT_EQ(got, uint16_t(std::floor(lStar / 100.0 * 65535.0 + 0.5))) << "file sample " << file[x];
    std::memcpy(&got, img.row(HostLabA, 0) + 2 * x, 2);
    EXPECT_EQ(got, 0x8000u);
  }
  writeImageFile(img, dir.file("out.tif"));
  const TiffContents out = readTiff(dir.file("out.tif"));
  for (int x = 0; x < n; ++x) {
    uint16_t got;
    // Six bytes a pixel, three samples of two, with lightness first. The values up to 0xFF00
    // return unchanged, so the finer host scale loses none of them; 0xFFFF returns as 0xFF00.
    std::memcpy(&got, out.pixels.data() + size_t(x) * 6, 2);
    EXPECT_EQ(got, std::min<uint16_t>(file[x], 0xFF00)) << "file sample " << file[x];
  }
}

TEST(ImageFileErrors, BadFilesGiveAClearError) {
  TempDir dir;
  const std::string notImage = dir.file("x.png");
  { std::ofstream(notImage) << "plain text, no image"; }
  // Eight bytes that form a correct TIFF header and point to a directory at offset 8, which is
  // where the file already ends.
  const std::string truncated = dir.file("t.tif");
  { std::ofstream(truncated, std::ios::binary) << std::string("II*\0\x08\0\0\0", 8); }
  // A valid file, but in a colour model the reader does not take, so the refusal has to come from
  // its own check and not from libtiff.
  const std::string palette = dir.file("p.tif");
  {
    TIFF* t = TIFFOpen(palette.c_str(), "w");
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 2u);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 1u);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_PALETTE));
    std::vector<uint16_t> map(256, 0);
    TIFFSetField(t, TIFFTAG_COLORMAP, map.data(), map.data(), map.data());
    uint8_t line[2] = {0, 1};
    TIFFWriteScanline(t, line, 0, 0);
    TIFFClose(t);
  }
  for (const std::string& path : {notImage, truncated, palette, dir.file("missing.tif")}) {
    try {
      readImageFile(path);
      ADD_FAILURE() << path;
    } catch (const std::runtime_error& e) {
      // The message has to begin with the path, so that it tells which of several files failed;
      // this holds for a missing file as well.
      EXPECT_THAT(e.what(), ::testing::StartsWith(path + ": "));
    }
  }
}

// The written bytes are held back and sent in large pieces: a file that
// refuses them, even only the last of them, is an error, never a written
// file. A device that is always full stands in for the full disk.
TEST(ImageFileErrors, TiffThatCannotBeStoredIsAnError) {
  TempDir dir;
  const std::string full = dir.file("full.tif");
  // The link gives the device a name ending in .tif, which is how the writer is told to make a
  // TIFF. Opening succeeds, and the error appears only when bytes are written.
  ASSERT_EQ(::symlink("/dev/full", full.c_str()), 0);
  for (const int height : {4, 600}) {  // all within the buffer; several megabytes
    SCOPED_TRACE(height);
    HostImage img = blankHostImage(HostRGB, 1, false, 700, height);
    fillHostSamples(img, [](uint8_t code, int x, int y, int) { return uint8_t(code * 7 + x * 3 + y); });
    try {
      writeImageFile(img, full);
      ADD_FAILURE() << "written to a full device";
    } catch (const std::runtime_error& e) {
      EXPECT_THAT(e.what(), ::testing::StartsWith(full + ": "));
    }
  }
}

// A decoder that meets missing or corrupt data and carries on would hand
// over a half-grey picture: the PNG is refused instead, and the JPEG says
// which of its rows it is without.
TEST(ImageFileErrors, DamagedJpegAndPngAreRefused) {
  TempDir dir;
  const QImage portrait(QString::fromStdString(sourcePath("samples/portrait-512.png")));
  ASSERT_FALSE(portrait.isNull());
  ASSERT_TRUE(portrait.save(QString::fromStdString(dir.file("whole.jpg")), "jpeg", 90));
  ASSERT_TRUE(
      portrait.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(dir.file("whole.png")), "png"));
  const std::string jpeg = readTextFile(dir.file("whole.jpg")), png = readTextFile(dir.file("whole.png"));
  // Cut after the header, so the size is still known and an image of full size can be handed over
  // although rows are missing.
  std::ofstream(dir.file("half.jpg"), std::ios::binary) << jpeg.substr(0, jpeg.size() / 2);
  std::ofstream(dir.file("tenth.jpg"), std::ios::binary) << jpeg.substr(0, jpeg.size() / 10);
  std::ofstream(dir.file("half.png"), std::ios::binary) << png.substr(0, png.size() / 2);
  EXPECT_EQ(readImageFile(dir.file("whole.jpg")).describe(), "512x512 RGB 8-bit");
  EXPECT_EQ(readImageFile(dir.file("whole.png")).describe(), "512x512 RGB 8-bit");
  // The undamaged file carries no such note, so the notes below come from the cut and not from
  // JPEG reading as such.
  EXPECT_TRUE(readImageFile(dir.file("whole.jpg")).stored.undecoded.empty());
  for (const char* name : {"half.jpg", "tenth.jpg"}) {
    const HostImage cut = readImageFile(dir.file(name));
    EXPECT_EQ(cut.describe(), "512x512 RGB 8-bit") << name;
    ASSERT_EQ(cut.stored.undecoded.size(), 1u) << name;
    EXPECT_THAT(cut.stored.undecoded[0], ::testing::StartsWith("the image data ends early (")) << name;
    EXPECT_THAT(cut.stored.undecoded[0], ::testing::EndsWith(" to 512 are not decoded")) << name;
  }
  // Also where logging rules silence warnings (a user's QT_LOGGING_RULES, or
  // another application object in the same process): the decoder's warning
  // is how the damage shows.
  for (const char* rules : {"", "*.warning=false"}) {
    QLoggingCategory::setFilterRules(QString::fromLatin1(rules));
    // Taken after the rules are set: what must be the same again after the readings is this state,
    // whichever way the rules have it.
    const bool warningsOn = QLoggingCategory::defaultCategory()->isWarningEnabled();
    for (const char* name : {"half.png"}) {
      try {
        readImageFile(dir.file(name));
        ADD_FAILURE() << name << " was read with rules \"" << rules << '"';
      } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), ::testing::StartsWith(dir.file(name) + ": ")) << name;
      }
    }
    EXPECT_EQ(readImageFile(dir.file("half.jpg")).stored.undecoded.size(), 1u);
    EXPECT_EQ(QLoggingCategory::defaultCategory()->isWarningEnabled(), warningsOn) << "rules put back";
  }
  // The rules hold for the whole process, so they are cleared for the tests that follow.
  QLoggingCategory::setFilterRules(QString());
}

TEST(ImageFileProfiles, ForeignProfileSpaceNamesAProfileForAnotherMode) {
  // Builds a bare 128-byte header with the two fields that count here: the colour space at byte 16
  // and the signature at byte 36.
  auto profile = [](const char* space) {
    std::string p(128, '\0');
    std::memcpy(&p[16], space, 4);
    std::memcpy(&p[36], "acsp", 4);
    return p;
  };
  struct Case {
    int8_t mode;
    std::string icc;
    const char* foreign;
  };
  // An empty expectation means that there is nothing to report. Trailing spaces are dropped from
  // the name and unprintable bytes shown as question marks. The profile of 127 bytes is one short
  // of a header, so its RGB is not held against the CMYK image.
  const Case cases[] = {
      {HostRGB, profile("RGB "), ""},
      {HostCMYK, profile("CMYK"), ""},
      {HostGrey, profile("GRAY"), ""},
      {HostLab, profile("Lab "), ""},
      {HostCMYK, profile("RGB "), "RGB"},
      {HostRGB, profile("CMYK"), "CMYK"},
      {HostGrey, profile("RGB "), "RGB"},
      {HostRGB, profile("GRAY"), "GRAY"},
      {HostLab, profile("RGB "), "RGB"},
      {HostRGB, profile("\x01\x02  "), "??"},
      {HostRGB, "", ""},
      {HostCMYK, profile("RGB ").substr(0, 127), ""},
      // Without the file signature the bytes are no profile of any space.
      {HostRGB, std::string(profile("CMYK")).replace(36, 4, "xxxx"), ""},
  };
  for (const Case& c : cases) {
    HostImage img;
    img.colorMode = c.mode;
    img.iccProfile = c.icc;
    EXPECT_EQ(foreignProfileSpace(img), c.foreign) << HostImage::colorModeName(c.mode) << " " << c.icc.size();
  }
}

TEST(ImageFileErrors, PngAndJpegRefuseWhatTheyCannotHold) {
  // No planes are allocated at any point: the answer has to come from the description alone, so
  // that it can be had before there are samples to write.
  HostImage img;
  img.width = 1;
  img.height = 1;
  for (int8_t mode : {HostCMYK, HostLab}) {
    img.colorMode = mode;
    EXPECT_NE(whyNotWritable(img, ImageFileKind::Png), "");
    EXPECT_EQ(whyNotWritable(img, ImageFileKind::Tiff), "");
  }
  img.colorMode = HostRGB;
  img.bytesPerChannel = 4;
  EXPECT_NE(whyNotWritable(img, ImageFileKind::Jpeg), "");
  img.bytesPerChannel = 2;
  EXPECT_EQ(whyNotWritable(img, ImageFileKind::Png), "");
  // JPEG holds no alpha; neither holds further channels.
  img.hasAlpha = true;
  EXPECT_EQ(whyNotWritable(img, ImageFileKind::Png), "");
  EXPECT_EQ(whyNotWritable(img, ImageFileKind::Jpeg),
            "an image with alpha cannot be written as JPEG; name the file .png or .tif");
  // Taken back, so that the refusals that follow are due to the kept channel and not to the alpha.
  img.hasAlpha = false;
  // A null plane will do, since only the presence of the channel is judged.
  img.keptChannels.push_back({0, nullptr});
  EXPECT_NE(whyNotWritable(img, ImageFileKind::Png), "");
  EXPECT_NE(whyNotWritable(img, ImageFileKind::Jpeg), "");
  EXPECT_EQ(whyNotWritable(img, ImageFileKind::Tiff), "");
  img.keptChannels.clear();
  // The ending is compared without regard to case, and the directory in front of it plays no part.
  EXPECT_EQ(imageKindForName("a/B.TIFF"), ImageFileKind::Tiff);
  EXPECT_EQ(imageKindForName("x.jpeg"), ImageFileKind::Jpeg);
  EXPECT_EQ(imageKindForName("x.gif"), ImageFileKind::Unknown);
}

// ---- Limits: what a file claims is checked before memory is set aside.

std::string be32(uint32_t v) {
  // Highest byte first, as PNG stores its numbers: 40000 is written as 00 00 9C 40.
  const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  return std::string(b, 4);
}

std::string pngChunk(const std::string& type, const std::string& data) {
  // The checksum covers the type and the data but not the length, and the length counts the data
  // alone. A wrong sum could get the chunk rejected for a reason the test is not about.
  const std::string body = type + data;
  return be32(uint32_t(data.size())) + body +
         be32(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

std::string deflated(const std::string& raw) {
  // The bound is room enough for any input of this length, so compressing cannot run out of space.
  // zlib then sets size to the bytes really used, and the string is cut to that.
  uLongf size = compressBound(uLong(raw.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()),
            9);
  out.resize(size);
  return out;
}

// An 8-bit grey PNG of the given size whose rows are all zero, with any
// chunks placed before and after the image data.
std::string greyPng(uint32_t width, uint32_t height, const std::string& before = "", const std::string& after = "") {
  const std::string ihdr = be32(width) + be32(height) + std::string("\x08\x00\x00\x00\x00", 5);
  // Each row has a filter byte in front of its pixels, hence width + 1. At most 4 rows are stored:
  // a 2 x 2 image is complete with 6 bytes, while one claiming 40000 rows has only 160,004 bytes
  // of zeros, which deflate to very little.
  const std::string rows(size_t(width + 1) * std::min<uint32_t>(height, 4), '\0');
  return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + before + pngChunk("IDAT", deflated(rows)) +
         after + pngChunk("IEND", "");
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Returns an empty string if the file was read. Only runtime errors are turned into text; running
// out of memory is another type and would fail the test, as it should where a limit is meant to
// act first.
std::string readError(const std::string& path, uint64_t maxPixels = kMaxImagePixels) {
  try {
    readImageFile(path, maxPixels);
    return "";
  } catch (const std::runtime_error& e) {
    return e.what();
  }
}

// A TIFF with the given fields and a single strip or tile of a few raw
// bytes, far fewer than the fields claim.
void writeTiffHeader(const std::string& path, uint32_t width, uint32_t height, uint16_t samples,
                     uint32_t tileSide = 0) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(t, nullptr);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_MINISBLACK));
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
  if (samples > 1) {
    // Grey is the one colour sample and the remainder are declared as extras, so 65 samples a
    // pixel mean 64 entries here.
    std::vector<uint16_t> extra(samples - 1u, EXTRASAMPLE_UNSPECIFIED);
    TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(extra.size()), extra.data());
  }
  if (tileSide) {
    TIFFSetField(t, TIFFTAG_TILEWIDTH, tileSide);
    TIFFSetField(t, TIFFTAG_TILELENGTH, tileSide);
  } else {
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, height);
  }
  uint8_t raw[16] = {};
  // The raw calls store the 16 bytes as they are, without holding them against the size the tags
  // imply, so a tiny file can claim any dimensions.
  ASSERT_GE(tileSide ? TIFFWriteRawTile(t, 0, raw, sizeof raw) : TIFFWriteRawStrip(t, 0, raw, sizeof raw), 0);
  TIFFClose(t);
}

TEST(ImageFileLimits, ImagesBeyondThePixelCapAreRefusedBeforeDecoding) {
  TempDir dir;
  // A few hundred bytes that claim 40000 x 40000 grey pixels, 1.6 GB once
  // decoded.
  writeBytes(dir.file("huge.png"), greyPng(40000, 40000));
  EXPECT_THAT(readError(dir.file("huge.png")), ::testing::HasSubstr("image too large (40000x40000 pixels"));
  writeTiffHeader(dir.file("huge.tif"), 100000, 100000, 1);
  EXPECT_THAT(readError(dir.file("huge.tif")), ::testing::HasSubstr("image too large (100000x100000 pixels"));

  // The cap itself is admitted (the fixture is 3 x 2).
  EXPECT_EQ(readError(fixture("rgb8.png"), 6), "");
  // Six pixels against a cap of five: the cap counts pixels, not bytes or samples.
  EXPECT_THAT(readError(fixture("rgb8.png"), 5), ::testing::HasSubstr("image too large (3x2 pixels"));
  writeTiffHeader(dir.file("small.tif"), 3, 2, 1);
  EXPECT_THAT(readError(dir.file("small.tif"), 5), ::testing::HasSubstr("image too large (3x2 pixels"));
}

TEST(ImageFileLimits, TiffBuffersStayWithinTheCap) {
  TempDir dir;
  // One 256 x 256 tile for a 2 x 2 image, read with a cap of 1000 pixels.
  writeTiffHeader(dir.file("tile.tif"), 2, 2, 1, 256);
  // The image has 4 pixels and passes the cap; its tile has 65536 and does not. The buffer for one
  // tile needs a limit of its own.
  EXPECT_THAT(readError(dir.file("tile.tif"), 1000), ::testing::HasSubstr("bad TIFF tiles"));
  writeTiffHeader(dir.file("samples.tif"), 2, 2, 65);
  // One sample above what is accepted: the next file has 64 and gets as far as the check of its
  // row length.
  EXPECT_THAT(readError(dir.file("samples.tif")), ::testing::HasSubstr("TIFF with 65 samples per pixel"));
  // One row of 400000 pixels of 64 samples: 25.6 MB of row buffer for an
  // image admitted at 400000 pixels, which reads within 16 MB + 16 bytes a
  // pixel.
  writeTiffHeader(dir.file("row.tif"), 400000, 1, 64);
  EXPECT_THAT(readError(dir.file("row.tif"), 400000), ::testing::HasSubstr("TIFF rows too long to read"));
}

TEST(ImageFileLimits, OnlyPngJpegAndTiffAreRead) {
  TempDir dir;
  // Qt can write these formats itself, so the refusal must come from the reader's own choice of
  // formats and not from a missing decoder.
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  for (const char* format : {"bmp", "ppm", "xpm"}) {
    const std::string path = dir.file(std::string("x.") + format);
    ASSERT_TRUE(image.save(QString::fromStdString(path), format));
    EXPECT_EQ(readError(path), path + ": not a PNG, JPEG or TIFF file") << format;
  }
}

// A chunk must lie within the file; a compressed text that inflates past
// the cap costs only its own chunk, named, and the image is read.
TEST(ImageFileLimits, PngChunksMustLieWithinTheFileAndTextBeyondTheCapIsLeftOut) {
  TempDir dir;
  // A text chunk after the image data claiming 1.2 GB, of which the file
  // holds 44 bytes: the decoder set the 1.2 GB aside before reading.
  const std::string text("Comment\0written by a fuzzer, cut short here", 44);
  const std::string cut = be32(1212437029u) + "tEXt" + text;
  // One byte more than the cap, all alike, so it deflates to a small fraction of its size and is
  // found out only by inflating it.
  const std::string zipped = deflated(std::string(kMaxPngTextBytes + 1, 'x'));
  const std::string kept = pngChunk("tEXt", std::string("Title\0kept", 11));
  struct Case {
    const char* what;
    std::string file;
    const char* error;    // nullptr: the image reads
    const char* leftOut;  // the word for what the reading left out, or nullptr
  };
  // A zTXt chunk is a keyword, a zero, a method byte and the deflated text; iTXt has a compression
  // flag, a language and a translated keyword as well. One bomb stands behind the image data and
  // the other before it, ahead of the good chunk, so reading has to go on after a chunk is
  // dropped.
  const Case cases[] = {
      {"chunk past the end", greyPng(2, 2, "", cut),
       "damaged PNG (chunk 1212437029 bytes long past the end of the file)", nullptr},
      {"zTXt bomb", greyPng(2, 2, kept, pngChunk("zTXt", std::string("Big note\0\0", 10) + zipped)), nullptr,
       "the PNG text chunk \"Big note\" inflates beyond 16777216 bytes and is left out"},
      {"iTXt bomb", greyPng(2, 2, pngChunk("iTXt", std::string("Comment\0\1\0en\0\0", 14) + zipped) + kept), nullptr,
       "the PNG text chunk \"Comment\" inflates beyond 16777216 bytes and is left out"},
      {"text within the cap", greyPng(2, 2, kept + pngChunk("zTXt", std::string("Comment\0\0", 9) + deflated("short"))),
       nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.file("t.png");
    writeBytes(path, c.file);
    // For a file that reads, the expected error is the empty string that readError returns.
    EXPECT_EQ(readError(path), c.error ? path + ": " + c.error : "");
    if (c.error) continue;
    const HostImage image = readImageFile(path);
    EXPECT_EQ(image.describe(), "2x2 grey 8-bit");
    const std::vector<std::string> leftOut = c.leftOut ? std::vector<std::string>{c.leftOut}
                                                       : std::vector<std::string>();
    EXPECT_EQ(image.stored.leftOut, leftOut);
    // The chunks within the cap stay; the one beyond it does not.
    std::vector<std::string> types;
    for (const PngChunk& chunk : image.stored.pngChunks) types.push_back(chunk.type);
    // The plain text chunk is present in each file that reads. The compressed one joins it only in
    // the case where its text stays within the cap.
    const std::vector<std::string> keptTypes = c.leftOut ? std::vector<std::string>{"tEXt"}
                                                         : std::vector<std::string>{"tEXt", "zTXt"};
    EXPECT_EQ(types, keptTypes);
  }
}

TEST(ImageFileLimits, EmbeddedPngProfileIsCapped) {
  TempDir dir;
  const auto iccp = [](size_t bytes) {
    return pngChunk("iCCP", std::string("ICC profile\0\0", 13) + deflated(std::string(bytes, 'p')));
  };
  writeBytes(dir.file("fits.png"), greyPng(2, 2, iccp(1000)));
  // A thousand equal letters are no real profile; the reader takes them all the same, so the size
  // is the only thing that separates this file from the next.
  EXPECT_EQ(readImageFile(dir.file("fits.png")).iccProfile, std::string(1000, 'p'));
  // A few kilobytes that inflate past the cap: read as no profile.
  writeBytes(dir.file("bomb.png"), greyPng(2, 2, iccp(kMaxPngProfileBytes + 1)));
  const HostImage img = readImageFile(dir.file("bomb.png"));
  EXPECT_EQ(img.describe(), "2x2 grey 8-bit");
  // Only the profile is dropped. Its absence must not turn into an error, and no part of the
  // inflated data may remain as a shortened profile.
  EXPECT_EQ(img.iccProfile, "");
}

}  // namespace

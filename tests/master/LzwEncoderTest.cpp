// The launcher's own LZW strip coder against libtiff's: every strip must
// come out byte for byte as libtiff codes it, and a whole file written by
// the launcher must be the file libtiff writes row by row.

#include "master/ImageFile.h"
#include "master/LzwEncoder.h"
#include "tests/master/HostImages.h"
#include "tests/master/LzwStreams.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Tavro::Test {
namespace {

using Master::HostImage;
using Master::LzwEncoder;

TEST(LzwEncoder, StripsCodeAsLibtiffCodesThem) {
  LzwEncoder encoder;
  Bytes ours;
  for (const StripCase& c : stripCases()) {
    SCOPED_TRACE(c.name + " (" + std::to_string(c.input.size()) + " bytes)");
    const Bytes want = libtiffStrip(c.input);
    ASSERT_FALSE(want.empty());
    encoder.encode(c.input.data(), c.input.size(), ours);
    ASSERT_EQ(ours.size(), want.size());
    EXPECT_TRUE(ours == want) << "first difference at byte "
                              << (std::mismatch(ours.begin(), ours.end(), want.begin()).first - ours.begin());
    EXPECT_LE(ours.size(), LzwEncoder::boundFor(c.input.size()));
  }
}

// The coder may use all the room boundFor() gives, and not a byte more: a
// guard after it stays as it was, and the bytes coded are the same.
TEST(LzwEncoder, StaysWithinItsRoom) {
  constexpr size_t kGuard = 64;
  LzwEncoder encoder;
  Bytes want;
  for (const StripCase& c : stripCases()) {
    SCOPED_TRACE(c.name);
    encoder.encode(c.input.data(), c.input.size(), want);
    const size_t room = LzwEncoder::boundFor(c.input.size());
    Bytes out(room + kGuard, 0xa5);
    const size_t n = encoder.encode(c.input.data(), c.input.size(), out.data());
    ASSERT_EQ(n, want.size());
    EXPECT_TRUE(std::equal(want.begin(), want.end(), out.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + std::ptrdiff_t(room), out.end(), [](uint8_t b) { return b == 0xa5; }));
  }
}

// An encoder that has coded other strips codes the next one as a fresh one.
TEST(LzwEncoder, OneEncoderCodesStripAfterStripAlike) {
  const Bytes a = randomBytes(25000, 21), b = portraitRows(0, 2, 2), c = gradient(5000, 3);
  LzwEncoder used;
  Bytes out, alone;
  for (const Bytes* input : {&a, &b, &c, &a, &c}) {
    used.encode(input->data(), input->size(), out);
    LzwEncoder().encode(input->data(), input->size(), alone);
    EXPECT_TRUE(out == alone);
  }
}

// The decoder's view: libtiff reads the strip back to the input, whatever
// the table went through on the way.
TEST(LzwEncoder, LibtiffDecodesTheStripsToTheirInput) {
  LzwEncoder encoder;
  Bytes coded;
  for (const Bytes& input : {randomBytes(300000, 3), portraitRows(7, 20, 2), Bytes(70000, 200)}) {
    TempDir dir;
    const std::string path = dir.file("raw.tif");
    TIFF* t = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(input.size()));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(1));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_MINISBLACK));
    TIFFSetField(t, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(1));
    encoder.encode(input.data(), input.size(), coded);
    ASSERT_EQ(TIFFWriteRawStrip(t, 0, coded.data(), tmsize_t(coded.size())), tmsize_t(coded.size()));
    TIFFClose(t);
    t = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(t, nullptr);
    Bytes back(input.size());
    EXPECT_EQ(TIFFReadEncodedStrip(t, 0, back.data(), tmsize_t(back.size())), tmsize_t(back.size()));
    TIFFClose(t);
    EXPECT_TRUE(back == input);
  }
}

Bytes fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file libtiff writes row by row with the tags and samples of `path`;
// `samples` gets the samples libtiff decodes from `path`.
void rewriteWithLibtiff(const std::string& path, const std::string& copy, Bytes& samples) {
  TIFF* in = TIFFOpen(path.c_str(), "r");
  ASSERT_NE(in, nullptr);
  TIFF* out = TIFFOpen(copy.c_str(), "w");
  ASSERT_NE(out, nullptr);
  uint32_t width = 0, height = 0, rowsPerStrip = 0, iccSize = 0;
  uint16_t bits = 0, format = 0, perPixel = 0, photometric = 0, inkSet = 0, extraCount = 0;
  uint16_t* extras = nullptr;
  void* icc = nullptr;
  TIFFGetField(in, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(in, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetField(in, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetField(in, TIFFTAG_SAMPLEFORMAT, &format);
  TIFFGetField(in, TIFFTAG_SAMPLESPERPIXEL, &perPixel);
  TIFFGetField(in, TIFFTAG_PHOTOMETRIC, &photometric);
  TIFFGetField(in, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  TIFFSetField(out, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(out, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, bits);
  TIFFSetField(out, TIFFTAG_SAMPLEFORMAT, format);
  TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, perPixel);
  TIFFSetField(out, TIFFTAG_PHOTOMETRIC, photometric);
  if (TIFFGetField(in, TIFFTAG_INKSET, &inkSet)) TIFFSetField(out, TIFFTAG_INKSET, inkSet);
  TIFFSetField(out, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
  TIFFSetField(out, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
  TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
  if (TIFFGetField(in, TIFFTAG_EXTRASAMPLES, &extraCount, &extras))
    TIFFSetField(out, TIFFTAG_EXTRASAMPLES, extraCount, extras);
  if (TIFFGetField(in, TIFFTAG_ICCPROFILE, &iccSize, &icc)) TIFFSetField(out, TIFFTAG_ICCPROFILE, iccSize, icc);
  const size_t lineBytes = size_t(TIFFScanlineSize(in));
  samples.assign(lineBytes * height, 0);
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* line = samples.data() + lineBytes * y;
    ASSERT_GE(TIFFReadScanline(in, line, y, 0), 0);
    Bytes copyOfLine(line, line + lineBytes);  // the writer may change what it is given
    ASSERT_GE(TIFFWriteScanline(out, copyOfLine.data(), y, 0), 0);
  }
  TIFFClose(out);
  TIFFClose(in);
}

// Runs the calling thread on one processor while it lives, so that the
// writer codes its strips on this thread alone.
class OneProcessor {
public:
  OneProcessor() {
    sched_getaffinity(0, sizeof m_old, &m_old);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int c = 0; c < CPU_SETSIZE; ++c)
      if (CPU_ISSET(c, &m_old)) {
        CPU_SET(c, &one);
        break;
      }
    sched_setaffinity(0, sizeof one, &one);
  }
  ~OneProcessor() { sched_setaffinity(0, sizeof m_old, &m_old); }
  OneProcessor(const OneProcessor&) = delete;
  OneProcessor& operator=(const OneProcessor&) = delete;

private:
  cpu_set_t m_old;
};

struct FileCase {
  const char* name;
  int8_t mode;
  int bytes;
  bool alpha;
  int width, height;
  bool oneThread;
};

// Every byte of a written file (header, strips in order, directory) is the
// file libtiff writes row by row, on one thread and on several, and
// libtiff reads the image's samples back from it.
TEST(LzwEncoder, WrittenFilesAreLibtiffsFilesByteForByte) {
  const FileCase cases[] = {
      {"RGB 8-bit, small", HostRGB, 1, false, 97, 41, false},
      {"RGB 8-bit, one strip", HostRGB, 1, false, 5, 3, false},
      {"RGB 8-bit, large", HostRGB, 1, false, 1500, 400, false},
      {"RGB 8-bit, large, one thread", HostRGB, 1, false, 1500, 400, true},
      {"RGB 16-bit, large", HostRGB, 2, false, 1200, 300, false},
      {"RGB 16-bit, large, one thread", HostRGB, 2, false, 1200, 300, true},
      {"CMYK 8-bit with alpha, large", HostCMYK, 1, true, 800, 300, false},
      {"CMYK 16-bit, small", HostCMYK, 2, false, 60, 50, false},
      {"Lab 8-bit, large", HostLab, 1, false, 1000, 400, false},
      {"Lab 16-bit, small", HostLab, 2, false, 70, 30, false},
      {"grey 8-bit, large", HostGrey, 1, false, 2000, 600, false},
  };
  const HostImage portrait = Master::readImageFile(sourcePath("samples/portrait-512.png"));
  const std::vector<uint8_t> colours = HostImage::colorChannels(portrait.colorMode);
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    HostImage img = blankHostImage(c.mode, c.bytes, c.alpha, c.width, c.height);
    // Portrait samples, in every channel from one of its colours, with
    // noise in the low bytes of 16-bit samples.
    uint32_t state = 99;
    fillHostSamples(img, [&](uint8_t code, int x, int y, int b) {
      state = state * 1664525u + 1013904223u;
      const uint8_t v = portrait.row(colours[code % colours.size()], y % portrait.height)[x % portrait.width];
      return b + 1 == c.bytes ? v : uint8_t((state >> 24) & 0x0f);
    });
    TempDir dir;
    {
      std::unique_ptr<OneProcessor> pin(c.oneThread ? new OneProcessor : nullptr);
      Master::writeImageFile(img, dir.file("ours.tif"));
    }
    Bytes samples;
    rewriteWithLibtiff(dir.file("ours.tif"), dir.file("libtiff.tif"), samples);
    const Bytes ours = fileBytes(dir.file("ours.tif")), theirs = fileBytes(dir.file("libtiff.tif"));
    ASSERT_FALSE(ours.empty());
    EXPECT_EQ(ours.size(), theirs.size());
    EXPECT_TRUE(ours == theirs);

    // The file's samples are the planes' interleaved (Lab's a and b go
    // signed in the file, which the launcher's reader undoes).
    const std::vector<uint8_t> codes = img.channels();
    const size_t pixel = codes.size() * size_t(c.bytes);
    ASSERT_EQ(samples.size(), pixel * size_t(c.width) * size_t(c.height));
    if (c.mode != HostLab) {
      for (size_t s = 0; s < codes.size(); ++s)
        for (int y = 0; y < img.height; ++y)
          for (int x = 0; x < img.width; ++x)
            ASSERT_EQ(
                std::memcmp(samples.data() + (size_t(y) * size_t(c.width) + size_t(x)) * pixel + s * size_t(c.bytes),
                            img.row(codes[s], y) + size_t(x) * size_t(c.bytes), size_t(c.bytes)),
                0)
                << "sample " << s << " at " << x << "," << y;
    }
    const HostImage back = Master::readImageFile(dir.file("ours.tif"));
    ASSERT_EQ(back.channels(), img.channels());
    for (uint8_t code : img.channels())
      for (int y = 0; y < img.height; ++y)
        ASSERT_EQ(std::memcmp(back.row(code, y), img.row(code, y), img.rowBytes()), 0)
            << "channel " << int(code) << " row " << y;
  }
}

}  // namespace
}  // namespace Tavro::Test

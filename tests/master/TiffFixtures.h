#pragma once
// TIFF files made and read with libtiff itself for the launcher's tests, so
// that neither side of a check is the launcher's own reader or writer.

#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace Tavro::Test {

struct TiffSpec {
  uint16_t photometric = PHOTOMETRIC_RGB;
  int bits = 8;                  // 8, 16 or 32 (float)
  std::vector<uint16_t> extras;  // the ExtraSamples kinds, in order
  bool planar = false;
  int width = 5;
  int height = 3;
  std::string icc;            // empty: no profile
  uint32_t rowsPerStrip = 0;  // 0: libtiff's default
  bool writeExtraSamplesTag = true;
};

inline int tiffColourSamples(uint16_t photometric) {
  switch (photometric) {
  case PHOTOMETRIC_MINISBLACK:
  case PHOTOMETRIC_MINISWHITE: return 1;
  case PHOTOMETRIC_SEPARATED: return 4;
  default: return 3;
  }
}

inline int tiffSamples(const TiffSpec& spec) {
  return tiffColourSamples(spec.photometric) + int(spec.extras.size());
}

// The raw sample s of pixel (x, y): its low bits for 8 and 16 bits, a
// float's bits for 32.
using TiffSampleRule = std::function<uint32_t(int x, int y, int s)>;

inline void storeTiffSample(uint8_t* p, int bits, uint32_t v) {
  if (bits == 8) {
    *p = uint8_t(v);
  } else if (bits == 16) {
    const uint16_t u = uint16_t(v);
    std::memcpy(p, &u, 2);
  } else {
    std::memcpy(p, &v, 4);
  }
}

inline void writeTiff(const std::string& path, const TiffSpec& spec, const TiffSampleRule& rule) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(t, nullptr) << path;
  const int samples = tiffSamples(spec);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(spec.width));
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(spec.height));
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(spec.bits));
  TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, uint16_t(spec.bits == 32 ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT));
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, spec.photometric);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(spec.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG));
  TIFFSetField(t, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_NONE));
  if (!spec.extras.empty() && spec.writeExtraSamplesTag)
    TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(spec.extras.size()), spec.extras.data());
  if (!spec.icc.empty()) TIFFSetField(t, TIFFTAG_ICCPROFILE, uint32_t(spec.icc.size()), spec.icc.data());
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, spec.rowsPerStrip ? spec.rowsPerStrip : TIFFDefaultStripSize(t, 0));
  const int bytes = spec.bits / 8;
  const int planes = spec.planar ? samples : 1;
  const int perLine = spec.planar ? 1 : samples;
  std::vector<uint8_t> line(size_t(spec.width) * size_t(perLine) * size_t(bytes));
  for (int p = 0; p < planes; ++p)
    for (int y = 0; y < spec.height; ++y) {
      for (int x = 0; x < spec.width; ++x)
        for (int k = 0; k < perLine; ++k)
          storeTiffSample(line.data() + (size_t(x) * size_t(perLine) + size_t(k)) * size_t(bytes), spec.bits,
                          rule(x, y, spec.planar ? p : k));
      ASSERT_GE(TIFFWriteScanline(t, line.data(), uint32_t(y), uint16_t(p)), 0);
    }
  TIFFClose(t);
}

// What a TIFF file says and holds, as libtiff reads it.
struct TiffContents {
  uint16_t photometric = 0;
  uint16_t samples = 0;
  uint16_t bits = 0;
  std::vector<uint16_t> extras;
  bool planar = false;  // separate planes
  bool hasIcc = false;
  std::string icc;
  std::vector<uint8_t> pixels;  // every plane's scanlines, plane after plane
};

inline TiffContents readTiff(const std::string& path) {
  TiffContents c;
  TIFF* t = TIFFOpen(path.c_str(), "r");
  EXPECT_NE(t, nullptr) << path;
  if (!t) return c;
  uint32_t h = 0;
  uint16_t planar = PLANARCONFIG_CONTIG;
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
  TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &c.photometric);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &c.samples);
  TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &c.bits);
  TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
  c.planar = planar == PLANARCONFIG_SEPARATE;
  uint16_t count = 0;
  uint16_t* kinds = nullptr;
  if (TIFFGetField(t, TIFFTAG_EXTRASAMPLES, &count, &kinds) && kinds) c.extras.assign(kinds, kinds + count);
  uint32_t iccLength = 0;
  void* iccData = nullptr;
  if (TIFFGetField(t, TIFFTAG_ICCPROFILE, &iccLength, &iccData)) {
    c.hasIcc = true;
    c.icc.assign(static_cast<const char*>(iccData), iccLength);
  }
  const tmsize_t line = TIFFScanlineSize(t);
  const uint16_t planes = planar == PLANARCONFIG_SEPARATE ? c.samples : 1;
  c.pixels.resize(size_t(line) * h * planes);
  for (uint16_t p = 0; p < planes; ++p)
    for (uint32_t y = 0; y < h; ++y)
      EXPECT_GE(TIFFReadScanline(t, c.pixels.data() + size_t(line) * (size_t(p) * h + y), y, p), 0) << path;
  TIFFClose(t);
  return c;
}

}  // namespace Tavro::Test

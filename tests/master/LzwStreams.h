#pragma once
// LZW strips for the coder's and the decoder's tests: inputs of every kind
// that matters to the table (runs, noise, photograph rows of 8 and 16 bits,
// widths crossed and tables filled at chosen places) and libtiff's coding
// of them.

#include "master/HostImage.h"
#include "master/ImageFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace Tavro::Test {

using Bytes = std::vector<uint8_t>;

// libtiff's coding of one strip: the bytes as one row of one 8-bit sample,
// written with TIFFWriteEncodedStrip and read back raw.
inline Bytes libtiffStrip(const Bytes& input) {
  TempDir dir;
  const std::string path = dir.file("strip.tif");
  TIFF* t = TIFFOpen(path.c_str(), "w");
  if (!t) {
    ADD_FAILURE() << "cannot create " << path;
    return {};
  }
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(std::max<size_t>(input.size(), 1)));
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(1));
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_MINISBLACK));
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
  TIFFSetField(t, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(1));
  Bytes copy = input;  // libtiff may work on the buffer it is given
  EXPECT_GE(TIFFWriteEncodedStrip(t, 0, copy.data(), tmsize_t(copy.size())), 0);
  TIFFClose(t);
  t = TIFFOpen(path.c_str(), "r");
  if (!t) {
    ADD_FAILURE() << "cannot reopen " << path;
    return {};
  }
  Bytes raw(size_t(TIFFRawStripSize(t, 0)));
  EXPECT_EQ(TIFFReadRawStrip(t, 0, raw.data(), tmsize_t(raw.size())), tmsize_t(raw.size()));
  TIFFClose(t);
  return raw;
}

// The portrait's rows as the file holds them: RGB interleaved, 8-bit as
// read, or 16-bit with the in-between values of a threefold enlargement
// (low bytes that are not copies of the high ones).
inline Bytes portraitRows(int firstRow, int rows, int bytes) {
  const Master::HostImage img = Master::readImageFile(sourcePath("samples/portrait-512.png"));
  const std::vector<uint8_t> codes = Master::HostImage::colorChannels(img.colorMode);
  Bytes out;
  for (int y = firstRow; y < firstRow + rows; ++y) {
    if (bytes == 1) {
      for (int x = 0; x < img.width; ++x)
        for (uint8_t code : codes) out.push_back(img.row(code, y % img.height)[x]);
      continue;
    }
    for (int x = 0; x < 3 * img.width; ++x)
      for (uint8_t code : codes) {
        const uint8_t* row = img.row(code, y % img.height);
        const int a = row[x / 3], b = row[std::min(x / 3 + 1, img.width - 1)];
        const uint32_t v = uint32_t((a * 257 * (3 - x % 3) + b * 257 * (x % 3)) / 3);
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
      }
  }
  return out;
}

inline Bytes randomBytes(size_t n, uint32_t seed, int range = 256) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> pick(0, range - 1);
  Bytes out(n);
  for (uint8_t& b : out) b = uint8_t(pick(gen));
  return out;
}

inline Bytes gradient(size_t n, int step) {
  Bytes out(n);
  for (size_t i = 0; i < n; ++i) out[i] = uint8_t((i * size_t(step)) / 64);
  return out;
}

// Bytes in which no two neighbours repeat an earlier pair.
inline Bytes newPairs(size_t n) {
  std::vector<bool> used(256 * 256, false);
  Bytes out;
  uint32_t prev = 0;
  out.push_back(0);
  while (out.size() < n) {
    uint32_t c = (prev * 7 + 13) & 255;
    for (int tries = 0; tries < 256 && used[prev * 256 + c]; ++tries) c = (c + 1) & 255;
    used[prev * 256 + c] = true;
    out.push_back(uint8_t(c));
    prev = c;
  }
  return out;
}

struct StripCase {
  std::string name;
  Bytes input;
};

inline std::vector<StripCase> stripCases() {
  std::vector<StripCase> cases = {
      {"empty", {}},
      {"one byte", {0x5a}},
      {"two bytes", {0x00, 0xff}},
      {"constant run", Bytes(20000, 7)},
      {"constant run of zeros", Bytes(100000, 0)},
      {"random bytes", randomBytes(18000, 1)},
      {"random bytes of a row of 16 bits", randomBytes(36000, 2)},
      {"random bytes over many resets", randomBytes(300000, 3)},
      {"few symbols", randomBytes(60000, 4, 4)},
      {"smooth gradient", gradient(18000, 1)},
      {"steep gradient", gradient(36000, 97)},
      {"portrait row 8-bit", portraitRows(200, 1, 1)},
      {"portrait rows 8-bit", portraitRows(100, 12, 1)},
      {"portrait row 16-bit", portraitRows(300, 1, 2)},
      {"portrait rows 16-bit", portraitRows(40, 6, 2)},
  };
  // The ratio is looked at every 10000 bytes in: lengths on either side of
  // the first two checkpoints, and a ratio that drops from one to the next
  // (a run, then two symbols) so that the table is cleared for it.
  for (size_t n : {9999u, 10000u, 10001u, 10002u, 19999u, 20000u, 20001u, 30001u})
    cases.push_back({"random " + std::to_string(n), randomBytes(n, uint32_t(n))});
  for (size_t n : {19999u, 20000u, 20001u, 45000u}) {
    Bytes input(10000, 0);
    const Bytes tail = randomBytes(n - input.size(), 8, 2);
    input.insert(input.end(), tail.begin(), tail.end());
    cases.push_back({"run then two symbols " + std::to_string(n), input});
  }
  // A strip that ends between two checkpoints after its ratio fell: no
  // check (and no clear) comes at its last byte, which is a new string.
  for (size_t n : {12000u, 15001u, 19998u}) {
    Bytes input(10000, 0);
    const Bytes tail = randomBytes(n - input.size(), uint32_t(n));
    input.insert(input.end(), tail.begin(), tail.end());
    cases.push_back({"run then noise to " + std::to_string(n), input});
  }
  // A full table in between: its clear keeps the next checkpoint where it
  // was (10000 bytes after the last one), counted from the clear.
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    Bytes input(10000, 0);
    for (const Bytes& part : {randomBytes(4000, seed), Bytes(10000, 0), randomBytes(30000, seed + 10, 2)})
      input.insert(input.end(), part.begin(), part.end());
    cases.push_back({"run, noise, run, two symbols " + std::to_string(seed), input});
  }
  // Bytes whose every pair is new add one string per byte, so a strip's
  // length decides where the codes cross a width (512, 1024, 2048) or fill
  // the table (4094): inside the strip or with its last code alone.
  for (size_t n : {253u,  254u,  255u,  256u,  509u,  510u,  511u,  512u,  766u,  767u,  768u,  1790u,
                   1791u, 1792u, 3835u, 3836u, 3837u, 3838u, 7671u, 7672u, 7673u, 7674u, 20000u})
    cases.push_back({"new pairs " + std::to_string(n), newPairs(n)});
  return cases;
}

}  // namespace Tavro::Test

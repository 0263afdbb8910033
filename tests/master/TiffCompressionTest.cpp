// A TIFF's compression comes back as it came, in kind and in loss: through
// the real launcher, a neutral run over every compression libtiff here
// writes gives the input's pixels back for the lossless ones (WebP lossless
// still lossless), and codes the lossy ones (JPEG, lossy WebP) at the
// quality they had. What the reader makes of a coding is tried against the
// coders that made it: libjpeg's tables for each quality, libwebp's streams
// (through libtiff) for each quality. The files are made and read back with
// libtiff; a WebP stream's kind is read from its chunks' layout.

#include "master/TiffCompression.h"
#include "tests/master/LaunchRuns.h"
#include "tests/master/TiffFixtures.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>

#include <tiffio.h>

// libjpeg needs FILE declared first.
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace Tavro;
using namespace Tavro::Test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace tiff_compression {

// A piece of the sample portrait, as a photograph's rows are: RGB, or with
// an alpha that runs from 0 (the colours under it still there) to 255.
struct Picture {
  int width = 0, height = 0, samples = 3;
  std::vector<uint8_t> pixels;  // interleaved rows
};

Picture portraitPiece(int samples) {
  const QImage portrait = QImage(QString::fromStdString(sourcePath("samples/portrait-512.png")))
                              .copy(180, 120, 160, 96)
                              .convertToFormat(QImage::Format_RGB888);
  Picture p;
  p.width = portrait.width();
  p.height = portrait.height();
  p.samples = samples;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* rgb = portrait.constScanLine(y) + 3 * x;
      if (samples == 1) {
        p.pixels.push_back(rgb[1]);
        continue;
      }
      p.pixels.insert(p.pixels.end(), rgb, rgb + 3);
      if (samples == 4) p.pixels.push_back(uint8_t(x < 8 ? 0 : std::min(255, x * 2)));
    }
  return p;
}

// How a fixture is coded: libtiff's fields for it.
struct Coding {
  uint16_t compression = COMPRESSION_NONE;
  int quality = 0;        // JPEG's or WebP's level; 0: libtiff's default
  bool lossless = false;  // WebP
  int lercAdded = -1;     // LERC's added compression; -1: libtiff's default
  uint16_t predictor = PREDICTOR_NONE;
};

void writeCoded(const std::string& path, const Picture& p, const Coding& c, const std::string& gdalMetadata = "") {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(t, nullptr);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(p.width));
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(p.height));
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(p.samples));
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(p.samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB));
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
  if (p.samples == 4) {
    const uint16_t alpha = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(1), &alpha);
  }
  TIFFSetField(t, TIFFTAG_COMPRESSION, c.compression);
  if (c.predictor != PREDICTOR_NONE) TIFFSetField(t, TIFFTAG_PREDICTOR, c.predictor);
  if (c.compression == COMPRESSION_JPEG && c.quality) TIFFSetField(t, TIFFTAG_JPEGQUALITY, c.quality);
  if (c.compression == COMPRESSION_WEBP && c.lossless) TIFFSetField(t, TIFFTAG_WEBP_LOSSLESS, 1);
  if (c.compression == COMPRESSION_WEBP && c.quality) TIFFSetField(t, TIFFTAG_WEBP_LEVEL, c.quality);
  if (c.compression == COMPRESSION_LERC && c.lercAdded >= 0) TIFFSetField(t, TIFFTAG_LERC_ADD_COMPRESSION, c.lercAdded);
  if (!gdalMetadata.empty()) TIFFSetField(t, TIFFTAG_GDAL_METADATA, gdalMetadata.c_str());
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(32));
  const size_t line = size_t(p.width) * size_t(p.samples);
  for (int y = 0; y < p.height; ++y)
    ASSERT_GE(TIFFWriteScanline(t, const_cast<uint8_t*>(p.pixels.data()) + size_t(y) * line, uint32_t(y), 0), 0);
  TIFFClose(t);
}

// A file's pixels as libtiff decodes them.
Picture decoded(const std::string& path, int samples) {
  TIFF* t = TIFFOpen(path.c_str(), "r");
  EXPECT_NE(t, nullptr) << path;
  Picture p;
  if (!t) return p;
  uint32_t w = 0, h = 0;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
  TIFFClose(t);
  p.width = int(w);
  p.height = int(h);
  p.samples = samples;
  p.pixels = readTiff(path).pixels;
  return p;
}

uint16_t compressionOf(const std::string& path) {
  TIFF* t = TIFFOpen(path.c_str(), "r");
  uint16_t c = 0;
  if (t) TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &c);
  if (t) TIFFClose(t);
  return c;
}

// Every strip's bytes as the file holds them.
std::vector<std::string> rawStrips(const std::string& path) {
  std::vector<std::string> strips;
  TIFF* t = TIFFOpen(path.c_str(), "r");
  if (!t) return strips;
  for (uint32_t s = 0; s < TIFFNumberOfStrips(t); ++s) {
    std::string raw(size_t(TIFFGetStrileByteCount(t, s)), '\0');
    TIFFReadRawStrip(t, s, raw.data(), tmsize_t(raw.size()));
    strips.push_back(raw);
  }
  TIFFClose(t);
  return strips;
}

// The FourCC of a WebP stream's image chunk ("VP8L" lossless, "VP8 "
// lossy), past an extended file's header and alpha.
std::string webpImageChunk(const std::string& riff) {
  for (size_t at = 12; at + 8 <= riff.size();) {
    const std::string id = riff.substr(at, 4);
    if (id == "VP8L" || id == "VP8 ") return id;
    const uint32_t length = uint32_t(uint8_t(riff[at + 4])) | uint32_t(uint8_t(riff[at + 5])) << 8 |
                            uint32_t(uint8_t(riff[at + 6])) << 16 | uint32_t(uint8_t(riff[at + 7])) << 24;
    at += 8 + length + (length & 1);
  }
  return "none";
}

std::string jpegTables(const std::string& path) {
  TIFF* t = TIFFOpen(path.c_str(), "r");
  std::string tables;
  uint32_t count = 0;
  const void* data = nullptr;
  if (t && TIFFGetField(t, TIFFTAG_JPEGTABLES, &count, &data) && data)
    tables.assign(static_cast<const char*>(data), count);
  if (t) TIFFClose(t);
  return tables;
}

// Lossless codings give the input's pixels back under the same coding;
// WebP lossless stays lossless and LERC keeps what it adds; the lossy ones
// are coded again at their quality: JPEG with the tables libtiff makes for
// it, WebP as libtiff codes the decoded pixels at it, strip for strip.
TEST(TiffCompression, NeutralRunKeepsEachCodingsKindAndLoss) {
  struct Row {
    const char* what;
    Coding coding;
    int samples;
    bool lossless;
  };
  const Row rows[] = {
      {"none", {COMPRESSION_NONE}, 3, true},
      {"LZW", {COMPRESSION_LZW}, 3, true},
      {"PackBits", {COMPRESSION_PACKBITS}, 3, true},
      {"Deflate", {COMPRESSION_DEFLATE}, 3, true},
      {"Adobe Deflate, predictor", {COMPRESSION_ADOBE_DEFLATE, 0, false, -1, PREDICTOR_HORIZONTAL}, 3, true},
      {"ZSTD", {COMPRESSION_ZSTD}, 3, true},
      {"LZMA, grey", {COMPRESSION_LZMA}, 1, true},
      {"LERC with Deflate", {COMPRESSION_LERC, 0, false, LERC_ADD_COMPRESSION_DEFLATE}, 3, true},
      {"LERC with ZSTD, alpha", {COMPRESSION_LERC, 0, false, LERC_ADD_COMPRESSION_ZSTD}, 4, true},
      {"WebP lossless", {COMPRESSION_WEBP, 0, true}, 3, true},
      {"WebP lossless, alpha", {COMPRESSION_WEBP, 0, true}, 4, true},
      {"WebP at 30", {COMPRESSION_WEBP, 30}, 3, false},
      {"WebP at 90", {COMPRESSION_WEBP, 90}, 3, false},
      {"WebP at 20, alpha", {COMPRESSION_WEBP, 20}, 4, false},
      {"JPEG at 40", {COMPRESSION_JPEG, 40}, 3, false},
      {"JPEG at 92", {COMPRESSION_JPEG, 92}, 3, false},
      {"JPEG at 60, grey", {COMPRESSION_JPEG, 60}, 1, false},
  };
  const std::string gdal =
      "<GDALMetadata>\n  <Item name=\"COMPRESSION_REVERSIBILITY\" domain=\"IMAGE_STRUCTURE\">LOSSLESS</Item>\n"
      "</GDALMetadata>\n";
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    TempDir dir;
    const std::string in = dir.file("in.tif"), out = dir.file("out.tif");
    const Picture picture = portraitPiece(r.samples);
    writeCoded(in, picture, r.coding, r.lossless ? gdal : "");
    ASSERT_EQ(compressionOf(in), r.coding.compression);
    const LaunchResult run = neutralBatchRun(dir, in, out);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, Not(HasSubstr("cannot be written")));
    EXPECT_EQ(compressionOf(out), r.coding.compression);
    const Picture read = decoded(in, r.samples), written = decoded(out, r.samples);
    if (r.lossless) {
      EXPECT_TRUE(written.pixels == read.pixels) << "the pixels changed";
      // What the file says of its coding goes along, and still holds.
      EXPECT_EQ(rawTiffTree(launchFileText(out)).pages.at(0)[42112],
                rawTiffTree(launchFileText(in)).pages.at(0)[42112]);
    }
    if (r.coding.compression == COMPRESSION_WEBP) {
      for (const std::string& strip : rawStrips(out)) EXPECT_EQ(webpImageChunk(strip), r.lossless ? "VP8L" : "VP8 ");
    }
    if (r.coding.compression == COMPRESSION_LERC) {
      // LercParameters: the version and the added compression.
      EXPECT_EQ(rawTiffTree(launchFileText(out)).pages.at(0)[50674],
                rawTiffTree(launchFileText(in)).pages.at(0)[50674]);
    }
    if (r.coding.compression == COMPRESSION_JPEG) {
      writeCoded(dir.file("again.tif"), read, r.coding);
      EXPECT_EQ(jpegTables(out), jpegTables(dir.file("again.tif"))) << "another quality's tables";
    }
    if (r.coding.compression == COMPRESSION_WEBP && !r.lossless) {
      // libtiff coding the pixels read at the file's quality gives the
      // written strips.
      writeCoded(dir.file("again.tif"), read, r.coding);
      EXPECT_TRUE(rawStrips(out) == rawStrips(dir.file("again.tif"))) << "coded at another quality";
    }
  }
}

// libjpeg's tables for every quality give that quality back, from a JPEG
// stream libjpeg wrote.
TEST(TiffCompression, JpegQualityOfLibjpegsTables) {
  for (int q = 1; q <= 100; ++q) {
    SCOPED_TRACE(q);
    jpeg_compress_struct c;
    jpeg_error_mgr errors;
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* stream = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &stream, &size);
    c.image_width = 8;
    c.image_height = 8;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, q, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(24, 128);
    for (int y = 0; y < 8; ++y) {
      JSAMPROW rows[1] = {row.data()};
      jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    const auto table = Master::TiffCompression::firstJpegTable(stream, size);
    std::free(stream);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(Master::TiffCompression::jpegQualityOf(table->data()), q);
  }
  // Tables that are none of libjpeg's: the nearest quality.
  uint16_t flat[64];
  std::fill(std::begin(flat), std::end(flat), uint16_t(1));
  EXPECT_EQ(Master::TiffCompression::jpegQualityOf(flat), 100);
  std::fill(std::begin(flat), std::end(flat), uint16_t(255));
  EXPECT_EQ(Master::TiffCompression::jpegQualityOf(flat), 1);
}

// libwebp's streams, made by libtiff at every quality, tell the file's
// reader that quality, or the next one up where both give the same coarsest
// quantiser. A lossless stream says so; bytes that are no stream, nothing.
TEST(TiffCompression, WebpCodingOfLibwebpsStreams) {
  TempDir dir;
  const Picture picture = portraitPiece(3);
  for (int q = 1; q <= 100; ++q) {
    SCOPED_TRACE(q);
    writeCoded(dir.file("q.tif"), picture, {COMPRESSION_WEBP, q});
    TIFF* t = TIFFOpen(dir.file("q.tif").c_str(), "r");
    ASSERT_NE(t, nullptr);
    Master::TiffStorage storage;
    Master::TiffCompression::read(t, storage);
    TIFFClose(t);
    EXPECT_EQ(storage.compression, COMPRESSION_WEBP);
    EXPECT_GE(storage.quality, q);
    EXPECT_LE(storage.quality, q + 1);
  }
  writeCoded(dir.file("lossless.tif"), picture, {COMPRESSION_WEBP, 0, true});
  const std::string strip = rawStrips(dir.file("lossless.tif")).at(0);
  const auto coding =
      Master::TiffCompression::webpCodingOf(reinterpret_cast<const uint8_t*>(strip.data()), strip.size());
  ASSERT_TRUE(coding.has_value());
  EXPECT_TRUE(coding->lossless);
  // Bytes that are no WebP stream tell nothing.
  const std::string junk = "RIFF\x10\0\0\0WEBPVP8 \x04\0\0\0\x01\x02\x03\x04";
  EXPECT_FALSE(Master::TiffCompression::webpCodingOf(reinterpret_cast<const uint8_t*>(junk.data()), junk.size()));
  EXPECT_FALSE(Master::TiffCompression::webpCodingOf(reinterpret_cast<const uint8_t*>("RIFF"), 4));
}

}  // namespace tiff_compression

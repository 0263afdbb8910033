#pragma once
// How a TIFF's pixels are compressed: what the first page of a read file
// tells of its coding beyond its compression and predictor (the quality a
// JPEG or a lossy WebP was coded at, whether a WebP is lossless, what LERC
// adds after its own coding), and how a written file codes its pixels: as
// the read file did, lossless where it was lossless and at its quality
// where it was lossy, wherever that compression can be written for the
// image; else with LZW, and a note.

#include "master/HostImage.h"

#include <tiffio.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Tavro::Master::TiffCompression {

// The compression, predictor and coding of the first page of the file open
// on t, into storage.
void read(TIFF* t, TiffStorage& storage);

// How a written file's strips are coded: the compression and predictor
// the read file had where they can be written for this image, else LZW
// without a predictor; note says why when the file's could not be kept.
struct Coding {
  uint16_t compression = COMPRESSION_LZW;
  uint16_t predictor = PREDICTOR_NONE;
  std::string note;
};

// The coding of an image of bpc bytes a sample (4: float), photometric
// interpretation and samples a pixel, as stored asks.
Coding codingFor(const TiffStorage& stored, int bpc, uint16_t photometric, uint16_t samples);

// The fields that tell libtiff's coder of the coding on t how to code:
// JPEG's and WebP's quality, WebP lossless, LERC's added compression.
void setCoderFields(TIFF* t, const TiffStorage& stored, const Coding& coding);

// The quality (1 to 100) whose scaled standard luminance table, as libjpeg
// scales it, lies nearest to table (in natural order); the highest of
// those equally near.
int jpegQualityOf(const uint16_t table[64]);

// The first quantisation table of a JPEG stream or table block (its DQT
// segments, up to the first scan), in natural order; none where it has
// none or the segments are damaged.
std::optional<std::array<uint16_t, 64>> firstJpegTable(const uint8_t* data, size_t size);

// What a WebP stream (a RIFF file, as a WebP strip or tile is) says of its
// coding: lossless, or lossy at about a quality (1 to 100); none where the
// stream is neither.
struct WebpCoding {
  bool lossless = false;
  int quality = 0;
};
std::optional<WebpCoding> webpCodingOf(const uint8_t* data, size_t size);

}  // namespace Tavro::Master::TiffCompression

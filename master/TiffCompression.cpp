#include "master/TiffCompression.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Tavro::Master::TiffCompression {

namespace {

// Where each of a quantisation table's values, in the order a DQT segment
// holds them (zigzag), lies in the 8 x 8 block.
constexpr uint8_t kNaturalOrder[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                       12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                       35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                       58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The JPEG standard's example luminance table (natural order), which
// libjpeg scales for a quality.
constexpr uint16_t kStandardLuminance[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                             14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                             18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                             49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

// libjpeg's table value for a quality: the standard one scaled by 5000 / q
// below 50 and 200 - 2q from there, in percent, held to a baseline table.
int scaledValue(int standard, int quality) {
  const long scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
  return int(std::clamp((standard * scale + 50) / 100, 1L, 255L));
}

// A WebP's lossy coder (VP8) starts its first partition with the frame's
// header in a boolean code; its values here are read at even odds.
class BoolReader {
public:
  BoolReader(const uint8_t* data, size_t size) : m_at(data), m_end(data + size) {
    m_value = next() << 8;
    m_value |= next();
  }

  uint32_t bits(int n) {
    uint32_t v = 0;
    while (n-- > 0) v = v << 1 | bit();
    return v;
  }
  // A magnitude of n bits and its sign, read only to pass over.
  void skipSigned(int n) { bits(n + 1); }
  bool flag() { return bit() != 0; }

private:
  uint32_t next() { return m_at < m_end ? *m_at++ : 0; }
  uint32_t bit() {
    const uint32_t split = 1 + (((m_range - 1) * 128) >> 8), high = split << 8;
    uint32_t b = 0;
    if (m_value >= high) {
      b = 1;
      m_range -= split;
      m_value -= high;
    } else {
      m_range = split;
    }
    while (m_range < 128) {
      m_value <<= 1;
      m_range <<= 1;
      if (++m_shift == 8) {
        m_shift = 0;
        m_value |= next();
      }
    }
    return b;
  }

  const uint8_t* m_at;
  const uint8_t* m_end;
  uint32_t m_value = 0, m_range = 255;
  int m_shift = 0;
};

// The quantiser index of a key frame's coarsest segment (the frame's base
// index), and whether the frame has segments; false where the frame is
// none the header can be read of.
bool vp8BaseIndex(const uint8_t* frame, size_t size, int& index, bool& segmented) {
  // A key frame's tag (bit 0 clear), its start code and its size.
  if (size < 11 || (frame[0] & 1) != 0 || frame[3] != 0x9D || frame[4] != 0x01 || frame[5] != 0x2A) return false;
  BoolReader h(frame + 10, size - 10);
  h.bits(2);  // colour space, clamping
  segmented = h.flag();
  if (segmented) {
    const bool map = h.flag(), data = h.flag();
    if (data) {
      h.bits(1);  // absolute values or deltas
      for (int i = 0; i < 4; ++i)
        if (h.flag()) h.skipSigned(7);  // the segment's quantiser
      for (int i = 0; i < 4; ++i)
        if (h.flag()) h.skipSigned(6);  // its loop filter level
    }
    if (map)
      for (int i = 0; i < 3; ++i)
        if (h.flag()) h.bits(8);
  }
  h.bits(1 + 6 + 3);  // filter type, level, sharpness
  if (h.flag() && h.flag())
    for (int i = 0; i < 8; ++i)
      if (h.flag()) h.skipSigned(6);
  h.bits(2);  // partitions
  index = int(h.bits(7));
  return true;
}

// libwebp's quantiser index for its coarsest segment at a quality: the
// quality's compression factor, raised by its default spatial noise
// shaping (strength 50, 0.9 of it to the quantiser) at the segment's lowest
// susceptibility (-127 of 127), or as it is in a frame of one segment.
int webpIndexAt(int quality, bool segmented) {
  constexpr double kShaping = 0.9 * 50 / 100.0 / 128.0;
  const double c = quality / 100.0;
  const double linear = c < 0.75 ? c * (2.0 / 3.0) : 2.0 * c - 1.0;
  const double base = std::pow(linear, 1.0 / 3.0);
  const double exponent = segmented ? 1.0 + kShaping * 127.0 : 1.0;
  return std::clamp(int(127.0 * (1.0 - std::pow(base, exponent))), 0, 127);
}

// The quality whose index lies nearest to index; the highest of those
// equally near, so that a coding made again loses no more.
int webpQualityOf(int index, bool segmented) {
  int best = 100, distance = 128;
  for (int q = 100; q >= 1; --q) {
    const int d = std::abs(webpIndexAt(q, segmented) - index);
    if (d < distance) {
      best = q;
      distance = d;
    }
  }
  return best;
}

uint32_t little32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The start of a strip or tile as the file holds it: where a JPEG's tables
// and a WebP's headers lie (a WebP's alpha comes before its
// colours' header, and a larger alpha leaves the header unread).
constexpr uint64_t kHeadBytes = uint64_t(1) << 20;

std::vector<uint8_t> codedHead(TIFF* t, uint32_t piece) {
  const uint64_t bytes = std::min(TIFFGetStrileByteCount(t, piece), kHeadBytes);
  std::vector<uint8_t> head(static_cast<size_t>(bytes));
  if (head.empty()) return head;
  const tmsize_t got = TIFFIsTiled(t) ? TIFFReadRawTile(t, piece, head.data(), tmsize_t(bytes))
                                      : TIFFReadRawStrip(t, piece, head.data(), tmsize_t(bytes));
  head.resize(got > 0 ? size_t(got) : 0);
  return head;
}

bool takesPredictor(uint16_t compression) {
  return compression == COMPRESSION_LZW || compression == COMPRESSION_ADOBE_DEFLATE ||
         compression == COMPRESSION_DEFLATE || compression == COMPRESSION_ZSTD || compression == COMPRESSION_LZMA;
}

// The strips or tiles of a WebP file asked for their quality.
constexpr uint32_t kWebpPiecesAsked = 8;

// The quality a written JPEG is coded at where the read file's is not known.
constexpr int kJpegQualityUnknown = 95;

}  // namespace

int jpegQualityOf(const uint16_t table[64]) {
  int best = 100;
  long distance = -1;
  for (int q = 100; q >= 1; --q) {
    long d = 0;
    for (int i = 0; i < 64; ++i) d += std::labs(long(scaledValue(kStandardLuminance[i], q)) - long(table[i]));
    if (distance < 0 || d < distance) {
      best = q;
      distance = d;
    }
  }
  return best;
}

std::optional<std::array<uint16_t, 64>> firstJpegTable(const uint8_t* data, size_t size) {
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return std::nullopt;
  for (size_t at = 2; at + 4 <= size;) {
    if (data[at] != 0xFF) return std::nullopt;
    const uint8_t marker = data[at + 1];
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // the end, or the first scan
    const size_t length = size_t(data[at + 2]) << 8 | data[at + 3];
    if (length < 2 || at + 2 + length > size) return std::nullopt;
    if (marker == 0xDB && length >= 3) {
      const uint8_t* table = data + at + 4;
      const bool wide = (table[0] >> 4) != 0;
      if (length < 3 + 64 * (wide ? 2u : 1u)) return std::nullopt;
      std::array<uint16_t, 64> natural{};
      for (int k = 0; k < 64; ++k)
        natural[kNaturalOrder[k]] = wide ? uint16_t(table[1 + 2 * k] << 8 | table[2 + 2 * k]) : table[1 + k];
      return natural;
    }
    at += 2 + length;
  }
  return std::nullopt;
}

std::optional<WebpCoding> webpCodingOf(const uint8_t* data, size_t size) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WEBP", 4) != 0) return std::nullopt;
  // The chunks after the header: an extended file's header, profile and
  // alpha come before the image's own.
  for (size_t at = 12; at + 8 <= size;) {
    const uint8_t* chunk = data + at;
    const size_t length = std::min<size_t>(little32(chunk + 4), size - at - 8);
    if (std::memcmp(chunk, "VP8L", 4) == 0) return WebpCoding{true, 0};
    if (std::memcmp(chunk, "VP8 ", 4) == 0) {
      int index = 0;
      bool segmented = false;
      if (!vp8BaseIndex(chunk + 8, length, index, segmented)) return std::nullopt;
      return WebpCoding{false, webpQualityOf(index, segmented)};
    }
    at += 8 + length + (length & 1);
  }
  return std::nullopt;
}

void read(TIFF* t, TiffStorage& storage) {
  TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &storage.compression);
  TIFFGetFieldDefaulted(t, TIFFTAG_PREDICTOR, &storage.predictor);
  storage.quality = 0;
  storage.lercAdded = 0;
  switch (storage.compression) {
  case COMPRESSION_JPEG: {
    // The tables stand in the JPEGTables field, or else in each strip.
    uint32_t count = 0;
    const void* tables = nullptr;
    std::optional<std::array<uint16_t, 64>> table;
    if (TIFFGetField(t, TIFFTAG_JPEGTABLES, &count, &tables) && tables)
      table = firstJpegTable(static_cast<const uint8_t*>(tables), count);
    if (!table) {
      const std::vector<uint8_t> piece = codedHead(t, 0);
      table = firstJpegTable(piece.data(), piece.size());
    }
    if (table) storage.quality = jpegQualityOf(table->data());
    break;
  }
  case COMPRESSION_WEBP: {
    // Each strip or tile is a stream of its own, whose coarsest quantiser
    // lies at or below the one its quality gives: the lowest quality a few
    // of them tell is the file's. A stream that tells nothing, or a
    // lossless one, is coded again without loss.
    const uint32_t pieces =
        std::min<uint32_t>(TIFFIsTiled(t) ? TIFFNumberOfTiles(t) : TIFFNumberOfStrips(t), kWebpPiecesAsked);
    for (uint32_t k = 0; k < pieces; ++k) {
      const std::vector<uint8_t> piece = codedHead(t, k);
      const std::optional<WebpCoding> webp = webpCodingOf(piece.data(), piece.size());
      if (!webp || webp->lossless) {
        storage.quality = 0;
        break;
      }
      storage.quality = k == 0 ? webp->quality : std::min(storage.quality, webp->quality);
    }
    break;
  }
  case COMPRESSION_LERC: {
    int added = LERC_ADD_COMPRESSION_NONE;
    if (TIFFGetField(t, TIFFTAG_LERC_ADD_COMPRESSION, &added)) storage.lercAdded = uint16_t(added);
    break;
  }
  default: break;
  }
}

Coding codingFor(const TiffStorage& stored, int bpc, uint16_t photometric, uint16_t samples) {
  Coding c;
  const uint16_t wanted = stored.compression;
  bool writable = false;
  switch (wanted) {
  case COMPRESSION_NONE:
  case COMPRESSION_LZW:
  case COMPRESSION_ADOBE_DEFLATE:
  case COMPRESSION_DEFLATE:
  case COMPRESSION_PACKBITS:
  case COMPRESSION_ZSTD:
  case COMPRESSION_LZMA:
  case COMPRESSION_LERC: writable = true; break;
  case COMPRESSION_JPEG:
    writable = bpc == 1 && (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE ||
                            photometric == PHOTOMETRIC_RGB || photometric == PHOTOMETRIC_SEPARATED);
    break;
  case COMPRESSION_WEBP: writable = bpc == 1 && photometric == PHOTOMETRIC_RGB && (samples == 3 || samples == 4); break;
  default: break;
  }
  if (!writable || !TIFFIsCODECConfigured(wanted)) {
    const TIFFCodec* codec = TIFFFindCODEC(wanted);
    c.note = std::string("the read file's compression (") + (codec ? codec->name : std::to_string(wanted).c_str()) +
             ") cannot be written for this image; written with LZW";
    return c;
  }
  c.compression = wanted;
  if (takesPredictor(wanted) &&
      (stored.predictor == PREDICTOR_HORIZONTAL || (stored.predictor == PREDICTOR_FLOATINGPOINT && bpc == 4)))
    c.predictor = stored.predictor;
  return c;
}

void setCoderFields(TIFF* t, const TiffStorage& stored, const Coding& coding) {
  // The read file's quality where it was this coder's, else what a file
  // made anew gets.
  const bool same = coding.compression == stored.compression;
  switch (coding.compression) {
  case COMPRESSION_JPEG:
    TIFFSetField(t, TIFFTAG_JPEGQUALITY, same && stored.quality > 0 ? stored.quality : kJpegQualityUnknown);
    break;
  case COMPRESSION_WEBP:
    if (same && stored.quality > 0)
      TIFFSetField(t, TIFFTAG_WEBP_LEVEL, stored.quality);
    else
      TIFFSetField(t, TIFFTAG_WEBP_LOSSLESS, 1);
    break;
  case COMPRESSION_LERC:
    // Without a bound on the error, which the read file's coding does not
    // keep: no loss beyond the read file's.
    if (same) TIFFSetField(t, TIFFTAG_LERC_ADD_COMPRESSION, int(stored.lercAdded));
    break;
  default: break;
  }
}

}  // namespace Tavro::Master::TiffCompression

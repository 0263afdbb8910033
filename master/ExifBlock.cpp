#include "master/ExifBlock.h"

#include "master/ShrunkImage.h"

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include <jpeglib.h>

namespace Tavro::Master {

namespace {

constexpr uint16_t kExifXResolution = 282, kExifYResolution = 283, kExifResolutionUnit = 296;
constexpr uint16_t kExifThumbnailOffset = 0x0201, kExifThumbnailLength = 0x0202;
constexpr uint16_t kExifShort = 3, kExifLong = 4, kExifRational = 5;
constexpr uint16_t kExifInch = 2, kExifCentimetre = 3;

// The block's numbers in its byte order, and its directories' entries; every
// read checked against its end.
class ExifBytes {
public:
  explicit ExifBytes(std::string bytes) : m_b(std::move(bytes)) {
    if (m_b.size() < 8 || (m_b.compare(0, 2, "II") != 0 && m_b.compare(0, 2, "MM") != 0)) return;
    m_big = m_b[0] == 'M';
    m_ok = number(2, 2) == 42;
  }
  bool ok() const { return m_ok; }
  const std::string& bytes() const { return m_b; }
  std::string& bytes() { return m_b; }

  bool has(size_t at, size_t n) const { return at <= m_b.size() && n <= m_b.size() - at; }
  uint32_t number(size_t at, size_t n) const {
    uint32_t v = 0;
    for (size_t i = 0; i < n; ++i) v = v << 8 | uint8_t(m_b[at + (m_big ? i : n - 1 - i)]);
    return v;
  }
  void put(size_t at, size_t n, uint32_t v) {
    for (size_t i = 0; i < n; ++i) m_b[at + (m_big ? n - 1 - i : i)] = char(v >> (8 * i) & 0xFF);
  }

  // Where the first directory starts, and where a directory's link to the
  // next lies; 0 where the block does not hold them.
  size_t firstDirectory() const { return m_ok ? directory(number(4, 4)) : 0; }
  size_t directory(uint32_t at) const {
    return at >= 8 && has(at, 2) && has(at + 2, 12 * size_t(number(at, 2)) + 4) ? at : 0;
  }
  size_t linkOf(size_t dir) const { return dir + 2 + 12 * size_t(number(dir, 2)); }
  // The entry of tag in the directory at dir; 0 where it has none.
  size_t entry(size_t dir, uint16_t tag) const {
    for (size_t i = 0, n = number(dir, 2); i < n; ++i)
      if (number(dir + 2 + 12 * i, 2) == tag) return dir + 2 + 12 * i;
    return 0;
  }
  // A single SHORT or LONG's value; a single rational's offset.
  std::optional<uint32_t> whole(size_t e) const {
    if (!e || number(e + 4, 4) != 1) return std::nullopt;
    const uint32_t type = number(e + 2, 2);
    if (type == kExifShort) return number(e + 8, 2);
    if (type == kExifLong) return number(e + 8, 4);
    return std::nullopt;
  }
  std::optional<size_t> rationalAt(size_t e) const {
    if (!e || number(e + 2, 2) != kExifRational || number(e + 4, 4) != 1) return std::nullopt;
    const size_t at = number(e + 8, 4);
    if (!has(at, 8)) return std::nullopt;
    return at;
  }

private:
  std::string m_b;
  bool m_big = false, m_ok = false;
};

// A resolution as a ratio of whole numbers, the denominator a power of ten.
std::pair<uint32_t, uint32_t> exifRatioOf(double value) {
  uint32_t denominator = 1;
  while (denominator < 10000 && std::nearbyint(value * denominator) != value * denominator) denominator *= 10;
  const double numerator = std::nearbyint(value * denominator);
  return {numerator > 0 && numerator < 4294967295.0 ? uint32_t(numerator) : 0, denominator};
}

// A JPEG's width and height from its frame header; none where it has none
// before the scan.
std::optional<std::pair<int, int>> thumbnailJpegSize(const std::string& j) {
  if (j.size() < 4 || uint8_t(j[0]) != 0xFF || uint8_t(j[1]) != 0xD8) return std::nullopt;
  size_t at = 2;
  while (at + 4 <= j.size() && uint8_t(j[at]) == 0xFF) {
    const uint8_t m = uint8_t(j[at + 1]);
    const size_t length = size_t(uint8_t(j[at + 2])) << 8 | uint8_t(j[at + 3]);
    if (length < 2) return std::nullopt;
    const bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (frame) {
      if (length < 7 || at + 9 > j.size()) return std::nullopt;
      const int h = uint8_t(j[at + 5]) << 8 | uint8_t(j[at + 6]);
      const int w = uint8_t(j[at + 7]) << 8 | uint8_t(j[at + 8]);
      if (w <= 0 || h <= 0) return std::nullopt;
      return std::make_pair(w, h);
    }
    if (m == 0xDA) return std::nullopt;
    at += 2 + length;
  }
  return std::nullopt;
}

struct ThumbnailCoderFailure {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

// A baseline JPEG of 8-bit grey or RGB pixels, rows top to bottom; empty
// where the coder refuses.
std::string baselineJpeg(const std::vector<uint8_t>& pixels, int width, int height, bool grey, int quality) {
  struct Coded {
    unsigned char* data = nullptr;
    unsigned long size = 0;
  } coded;
  jpeg_compress_struct c;
  ThumbnailCoderFailure e;
  c.err = jpeg_std_error(&e.manager);
  e.manager.error_exit = [](j_common_ptr common) {
    std::longjmp(reinterpret_cast<ThumbnailCoderFailure*>(common->err)->back, 1);
  };
  jpeg_create_compress(&c);
  if (setjmp(e.back)) {
    jpeg_destroy_compress(&c);
    std::free(coded.data);
    return {};
  }
  jpeg_mem_dest(&c, &coded.data, &coded.size);
  c.image_width = JDIMENSION(width);
  c.image_height = JDIMENSION(height);
  c.input_components = grey ? 1 : 3;
  c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  c.write_JFIF_header = FALSE;
  c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = 1;
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + size_t(c.next_scanline) * size_t(width) * (grey ? 1 : 3));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::string out(reinterpret_cast<const char*>(coded.data), coded.size);
  std::free(coded.data);
  return out;
}

// The thumbnail of upright at width x height as the file stores it: a
// baseline JPEG without a JFIF segment (its EXIF block says what it is),
// its colours not subsampled, as a picture this small has few to spare.
std::string codedExifThumbnail(const HostImage& upright, int orientation, int width, int height, int quality) {
  const bool across = orientation >= 5 && orientation <= 8;
  HostImage small = shrunkImage(upright, across ? height : width, across ? width : height);
  if (orientation >= 2 && orientation <= 8) small.turn(HostImage::inverseOrientation(orientation));
  const bool grey = small.colorMode == HostGrey;
  const size_t samples = grey ? 1 : 3;
  std::vector<uint8_t> pixels(size_t(small.width) * size_t(small.height) * samples);
  for (int y = 0; y < small.height; ++y) {
    uint8_t* o = pixels.data() + size_t(y) * size_t(small.width) * samples;
    if (grey) {
      small.eightBitRow(HostGreyChannel, y, o, 1);
    } else {
      small.eightBitRow(HostRed, y, o, 3);
      small.eightBitRow(HostGreen, y, o + 1, 3);
      small.eightBitRow(HostBlue, y, o + 2, 3);
    }
  }
  return baselineJpeg(pixels, small.width, small.height, grey, quality);
}

// Gives the bytes from at on back to the block: cut where they end it,
// else zeroed, so that the old picture goes with them.
void dropExifBytes(ExifBytes& b, size_t at, size_t size) {
  if (at + size == b.bytes().size())
    b.bytes().resize(at);
  else
    b.bytes().replace(at, size, size, '\0');
}

}  // namespace

std::optional<ExifResolution> exifResolution(const std::string& block) {
  const ExifBytes b(block);
  const size_t dir = b.firstDirectory();
  if (!dir) return std::nullopt;
  const std::optional<size_t> x = b.rationalAt(b.entry(dir, kExifXResolution));
  const std::optional<size_t> y = b.rationalAt(b.entry(dir, kExifYResolution));
  if (!x || !y) return std::nullopt;
  ExifResolution r;
  if (const size_t unit = b.entry(dir, kExifResolutionUnit)) {
    const std::optional<uint32_t> u = b.whole(unit);
    if (!u || (*u != kExifInch && *u != kExifCentimetre)) return std::nullopt;
    r.unit = uint16_t(*u);
  }
  const auto ratio = [&](size_t at) {
    const uint32_t d = b.number(at + 4, 4);
    return d == 0 ? 0.0 : double(b.number(at, 4)) / d;
  };
  r.x = ratio(*x);
  r.y = ratio(*y);
  if (!(r.x > 0) || !(r.y > 0)) return std::nullopt;
  return r;
}

std::string withExifResolution(const std::string& block, const ExifResolution& r) {
  ExifBytes b(block);
  const size_t dir = b.firstDirectory();
  if (!dir) return block;
  for (const auto& [tag, value] : {std::make_pair(kExifXResolution, r.x), std::make_pair(kExifYResolution, r.y)}) {
    if (const std::optional<size_t> at = b.rationalAt(b.entry(dir, tag))) {
      const auto [n, d] = exifRatioOf(value);
      b.put(*at, 4, n);
      b.put(*at + 4, 4, d);
    }
  }
  const size_t unit = b.entry(dir, kExifResolutionUnit);
  if (unit && b.number(unit + 2, 2) == kExifShort && b.number(unit + 4, 4) == 1) b.put(unit + 8, 2, r.unit);
  return b.bytes();
}

std::string withThumbnailOf(const std::string& block, const HostImage& upright, int orientation, size_t most,
                            std::string& note) {
  ExifBytes b(block);
  const size_t first = b.firstDirectory();
  if (!first) return block;
  const size_t link = b.linkOf(first);
  const size_t second = b.number(link, 4) ? b.directory(b.number(link, 4)) : 0;
  if (!second) return block;
  const size_t offsetEntry = b.entry(second, kExifThumbnailOffset), lengthEntry = b.entry(second, kExifThumbnailLength);
  const std::optional<uint32_t> offset = b.whole(offsetEntry), length = b.whole(lengthEntry);
  // Bytes that cross a directory are no thumbnail's.
  const auto crosses = [&](size_t dir) {
    return offset && length && *offset < b.linkOf(dir) + 4 && dir < size_t(*offset) + *length;
  };
  const bool held = offset && length && b.number(offsetEntry + 2, 2) == kExifLong &&
                    b.number(lengthEntry + 2, 2) == kExifLong && *offset >= 8 && b.has(*offset, *length) &&
                    !crosses(first) && !crosses(second);
  const std::optional<std::pair<int, int>> size = held ? thumbnailJpegSize(block.substr(*offset, *length))
                                                       : std::optional<std::pair<int, int>>();
  // Without its second directory the block holds no thumbnail; what the
  // directory pointed at goes, as far as it lies within the block.
  auto leftOut = [&](const std::string& why) {
    if (held) dropExifBytes(b, *offset, *length);
    b.put(link, 4, 0);
    note = "the EXIF thumbnail of the read file " + why +
           "; it is left out, as it would show the picture before "
           "the retouch";
    return b.bytes();
  };
  if (!size) return leftOut("is not a JPEG one");
  if (upright.colorMode != HostGrey && upright.colorMode != HostRGB) return leftOut("cannot be made of this image");
  if (upright.width <= 0 || upright.height <= 0 || (upright.bytesPerChannel != 1 && upright.bytesPerChannel != 2))
    return leftOut("cannot be made of this image");
  dropExifBytes(b, *offset, *length);
  const size_t at = b.bytes().size();
  for (const int quality : {95, 85, 75, 50}) {
    const std::string coded = codedExifThumbnail(upright, orientation, size->first, size->second, quality);
    if (coded.empty() || at + coded.size() > most || coded.size() > 0xFFFFFFFFu) continue;
    b.bytes() += coded;
    b.put(offsetEntry + 8, 4, uint32_t(at));
    b.put(lengthEntry + 8, 4, uint32_t(coded.size()));
    return b.bytes();
  }
  b.put(link, 4, 0);
  note = "the EXIF thumbnail made of the retouched picture does not fit in the EXIF block; it is left out";
  return b.bytes();
}

}  // namespace Tavro::Master

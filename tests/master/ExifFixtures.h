#pragma once
// Pictures stored with an EXIF orientation, made byte by byte from the
// EXIF layout (a TIFF header and one directory) and a JPEG the toolkit
// encodes: a phone's picture as it comes.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTransform>

#include <cstdint>
#include <string>
#include <vector>

namespace Tavro::Test {

// An EXIF block whose first directory holds a Make ("Cam", so that a
// reader must walk past a field) and the Orientation (0x0112, SHORT).
inline std::string exifBlock(int orientation, bool bigEndian) {
  auto n = [&](uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += char(bigEndian ? v >> (8 * (bytes - 1 - i)) & 0xFF : v >> (8 * i) & 0xFF);
    return s;
  };
  std::string b = bigEndian ? "MM" : "II";
  b += n(42, 2) + n(8, 4) + n(2, 2);
  b += n(0x010F, 2) + n(2, 2) + n(4, 4) + std::string("Cam\0", 4);
  b += n(0x0112, 2) + n(3, 2) + n(1, 4) + n(uint32_t(orientation), 2) + n(0, 2);
  b += n(0, 4);
  return b;
}

// JPEG bytes of the picture with an APP1 Exif segment right after SOI.
inline std::string jpegWithExif(const QImage& picture, int orientation, bool bigEndian) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(picture.save(&buffer, "jpeg", 92));
  const std::string jpeg(buffer.data().constData(), size_t(buffer.data().size()));
  const std::string payload = std::string("Exif\0\0", 6) + exifBlock(orientation, bigEndian);
  const size_t length = payload.size() + 2;
  return jpeg.substr(0, 2) + "\xFF\xE1" + char(length >> 8) + char(length & 0xFF) + payload + jpeg.substr(2);
}

// An EXIF block laid out byte by byte (little-endian): a first directory
// of the fields given (tag, type, count, value bytes; tags ascending), and
// where thumbnail is not empty, a second directory pointing at it as a JPEG
// thumbnail (Compression 6, JPEGInterchangeFormat and its length).
struct ExifField {
  uint16_t tag = 0, type = 0;
  uint32_t count = 0;
  std::string value;
};

inline std::string littleBytes(uint32_t v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += char(v >> (8 * i) & 0xFF);
  return s;
}

inline ExifField exifShort(uint16_t tag, uint16_t v) {
  return {tag, 3, 1, littleBytes(v, 2)};
}
inline ExifField exifLong(uint16_t tag, uint32_t v) {
  return {tag, 4, 1, littleBytes(v, 4)};
}
inline ExifField exifRational(uint16_t tag, uint32_t n, uint32_t d) {
  return {tag, 5, 1, littleBytes(n, 4) + littleBytes(d, 4)};
}

inline std::string exifBlockOf(const std::vector<ExifField>& first, const std::string& thumbnail = {}) {
  // Each directory's values too long for their entries right after it.
  auto directory = [](const std::vector<ExifField>& fields, uint32_t at, uint32_t next) {
    std::string d = littleBytes(uint32_t(fields.size()), 2), data;
    const uint32_t dataAt = at + 2 + 12 * uint32_t(fields.size()) + 4;
    for (const ExifField& f : fields) {
      d += littleBytes(f.tag, 2) + littleBytes(f.type, 2) + littleBytes(f.count, 4);
      if (f.value.size() <= 4) {
        d += f.value + std::string(4 - f.value.size(), '\0');
      } else {
        d += littleBytes(dataAt + uint32_t(data.size()), 4);
        data += f.value + std::string(f.value.size() & 1, '\0');
      }
    }
    return d + littleBytes(next, 4) + data;
  };
  std::string b = std::string("II*\0", 4) + littleBytes(8, 4);
  std::string firstBytes = directory(first, 8, 0);
  if (thumbnail.empty()) return b + firstBytes;
  const uint32_t secondAt = uint32_t(8 + firstBytes.size());
  firstBytes = directory(first, 8, secondAt);
  const uint32_t thumbnailAt = secondAt + 2 + 3 * 12 + 4;
  const std::string second = directory(
      {exifShort(0x0103, 6), exifLong(0x0201, thumbnailAt), exifLong(0x0202, uint32_t(thumbnail.size()))}, secondAt, 0);
  return b + firstBytes + second + thumbnail;
}

// JPEG bytes of the picture, at quality, coded by the toolkit.
inline std::string toolkitJpeg(const QImage& picture, int quality) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(picture.save(&buffer, "jpeg", quality));
  return std::string(buffer.data().constData(), size_t(buffer.data().size()));
}

// A JPEG file's bytes with an APP1 Exif segment of block right after SOI.
inline std::string withExifSegment(const std::string& jpeg, const std::string& block) {
  const std::string payload = std::string("Exif\0\0", 6) + block;
  const size_t length = payload.size() + 2;
  return jpeg.substr(0, 2) + "\xFF\xE1" + char(length >> 8) + char(length & 0xFF) + payload + jpeg.substr(2);
}

// The block of a JPEG file's first Exif segment, from its bytes; empty
// where it has none.
inline std::string exifBlockInJpeg(const std::string& jpeg) {
  for (size_t at = 2; at + 4 <= jpeg.size() && uint8_t(jpeg[at]) == 0xFF;) {
    const uint8_t marker = uint8_t(jpeg[at + 1]);
    const size_t length = size_t(uint8_t(jpeg[at + 2])) << 8 | uint8_t(jpeg[at + 3]);
    if (marker == 0xDA || length < 2) break;
    if (marker == 0xE1 && jpeg.compare(at + 4, 6, std::string("Exif\0\0", 6)) == 0)
      return jpeg.substr(at + 10, length - 8);
    at += 2 + length;
  }
  return {};
}

// The picture a file of that orientation (3, 6 or 8) stores so that it
// shows upright.
inline QImage storedFor(const QImage& upright, int orientation) {
  switch (orientation) {
  case 3: return upright.transformed(QTransform().rotate(180));
  case 6: return upright.transformed(QTransform().rotate(-90));
  case 8: return upright.transformed(QTransform().rotate(90));
  default: return upright;
  }
}

}  // namespace Tavro::Test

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

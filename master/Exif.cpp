#include "master/Exif.h"

#include <cstdint>
#include <fstream>
#include <utility>

namespace Tavro::Master {

namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;
constexpr size_t kMostSegmentPayload = 65533;  // a segment's length field counts itself

class BlockReader {
public:
  BlockReader(const std::string& bytes, size_t start, bool bigEndian)
      : m_bytes(bytes), m_start(start), m_bigEndian(bigEndian) {}
  bool has(size_t at, size_t n) const { return m_start + at <= m_bytes.size() && n <= m_bytes.size() - m_start - at; }
  uint32_t number(size_t at, size_t n) const {
    uint32_t v = 0;
    for (size_t i = 0; i < n; ++i) {
      const uint8_t b = uint8_t(m_bytes[m_start + at + (m_bigEndian ? i : n - 1 - i)]);
      v = v << 8 | b;
    }
    return v;
  }

private:
  const std::string& m_bytes;
  size_t m_start;
  bool m_bigEndian;
};

void putLittle(std::string& out, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) out += char((v >> (8 * i)) & 0xFF);
}

}  // namespace

const std::string kExifHeader("Exif\0\0", 6);

int exifOrientation(const std::string& block) {
  const size_t start = block.compare(0, kExifHeader.size(), kExifHeader) == 0 ? kExifHeader.size() : 0;
  if (block.size() < start + 8) return 0;
  const std::string order = block.substr(start, 2);
  if (order != "II" && order != "MM") return 0;
  const BlockReader r(block, start, order == "MM");
  if (r.number(2, 2) != 42) return 0;
  const uint32_t ifd = r.number(4, 4);
  if (!r.has(ifd, 2)) return 0;
  const uint32_t entries = r.number(ifd, 2);
  for (uint32_t i = 0; i < entries; ++i) {
    const size_t at = size_t(ifd) + 2 + 12 * size_t(i);
    if (!r.has(at, 12)) return 0;
    if (r.number(at, 2) != kOrientationTag) continue;
    if (r.number(at + 2, 2) != kShortType || r.number(at + 4, 4) != 1) return 0;
    const uint32_t v = r.number(at + 8, 2);
    return v >= 1 && v <= 8 ? int(v) : 0;
  }
  return 0;
}

std::string exifBlockForOrientation(int orientation) {
  std::string b = "II";
  putLittle(b, 42, 2);
  putLittle(b, 8, 4);  // the directory follows the header
  putLittle(b, 1, 2);
  putLittle(b, kOrientationTag, 2);
  putLittle(b, kShortType, 2);
  putLittle(b, 1, 4);
  putLittle(b, uint32_t(orientation), 2);
  putLittle(b, 0, 2);
  putLittle(b, 0, 4);  // no next directory
  return b;
}

namespace {

const std::string kIccHeader("ICC_PROFILE\0", 12);
const std::string kMpfHeader("MPF\0", 4);
const std::string kAdobeHeader("Adobe", 5);

bool startsWith(const std::string& s, const std::string& head) {
  return s.compare(0, head.size(), head) == 0;
}

// Calls take(marker, payload) for each segment before the image data of
// the JPEG file at path whose payload wanted(marker, its first bytes) asks
// for; stops where take returns false or the segments cannot be followed.
template <class Wanted, class Take>
void walkJpegSegments(const std::string& path, Wanted wanted, Take take) {
  std::ifstream in(path, std::ios::binary);
  unsigned char start[2];
  if (!in.read(reinterpret_cast<char*>(start), 2) || start[0] != 0xFF || start[1] != 0xD8) return;
  for (;;) {
    int c = in.get();
    if (c != 0xFF) return;
    // Fill bytes may stand before a marker.
    while (c == 0xFF) c = in.get();
    if (c == EOF) return;
    const int marker = c;
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (marker == 0xDA || marker == 0xD9) return;  // image data or the end: none before it
    unsigned char length[2];
    if (!in.read(reinterpret_cast<char*>(length), 2)) return;
    const size_t size = size_t(length[0]) << 8 | length[1];
    if (size < 2) return;
    if (wanted(marker)) {
      std::string payload(size - 2, '\0');
      if (!in.read(payload.data(), std::streamsize(payload.size()))) return;
      if (!take(uint8_t(marker), std::move(payload))) return;
      continue;
    }
    in.seekg(std::streamoff(size - 2), std::ios::cur);
    if (!in) return;
  }
}

}  // namespace

std::string readJpegExifSegment(const std::string& path) {
  std::string exif;
  walkJpegSegments(
      path, [](int marker) { return marker == 0xE1; },
      [&](uint8_t, std::string payload) {
        if (!startsWith(payload, kExifHeader)) return true;
        exif = std::move(payload);
        return false;
      });
  return exif;
}

std::vector<JpegSegment> readDescribingJpegSegments(const std::string& path) {
  std::vector<JpegSegment> kept;
  walkJpegSegments(
      path, [](int marker) { return (marker > kJpegApp0 && marker <= kJpegApp0 + 15) || marker == kJpegComment; },
      [&](uint8_t marker, std::string payload) {
        const bool coders = (marker == 0xE1 && startsWith(payload, kExifHeader)) ||
                            (marker == 0xE2 && (startsWith(payload, kIccHeader) || startsWith(payload, kMpfHeader))) ||
                            (marker == 0xEE && startsWith(payload, kAdobeHeader));
        if (!coders) kept.push_back({marker, std::move(payload)});
        return true;
      });
  return kept;
}

std::string withJpegSegments(const std::string& jpeg, const std::vector<JpegSegment>& segments) {
  if (jpeg.size() < 4 || uint8_t(jpeg[0]) != 0xFF || uint8_t(jpeg[1]) != 0xD8) return jpeg;
  // After the start, and after a JFIF segment (APP0) where there is one:
  // readers look for the Exif segment there.
  size_t at = 2;
  while (at + 4 <= jpeg.size() && uint8_t(jpeg[at]) == 0xFF && uint8_t(jpeg[at + 1]) == 0xE0) {
    const size_t size = size_t(uint8_t(jpeg[at + 2])) << 8 | uint8_t(jpeg[at + 3]);
    if (size < 2 || at + 2 + size > jpeg.size()) break;
    at += 2 + size;
  }
  std::string inserted;
  for (const JpegSegment& s : segments) {
    if (s.payload.empty() || s.payload.size() > kMostSegmentPayload) continue;
    const size_t length = s.payload.size() + 2;
    inserted += char(0xFF);
    inserted += char(s.marker);
    inserted += char(length >> 8);
    inserted += char(length & 0xFF);
    inserted += s.payload;
  }
  return jpeg.substr(0, at) + inserted + jpeg.substr(at);
}

}  // namespace Tavro::Master

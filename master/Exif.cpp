/*
 * Reads and edits the segments of JPEG files as raw bytes, without decoding a picture: EXIF, ICC
 * profile, comments, the pictures an MPF index lists and the JFXX thumbnail. The readers share one
 * segment walk, which hands chosen payloads to a callback, and one number reader for the TIFF
 * structures in EXIF and MPF, which come in either byte order. On the writing side, segments are
 * inserted into a finished JPEG first and the MPF pictures appended last, because the index
 * records the final length of the primary picture and any later insertion would make it wrong.
 * Functions that return a changed JPEG give back their input where it does not have the structure
 * they need.
 */
#include "master/Exif.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <utility>

namespace Tavro::Master {

namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;
constexpr size_t kMostSegmentPayload = 65533;  // a segment's length field counts itself

// Reads unsigned numbers from a TIFF structure that begins at start within bytes, so offsets
// stored in the structure can be used as they are. It keeps a reference, so the string must
// outlive the reader.
class BlockReader {
public:
  BlockReader(const std::string& bytes, size_t start, bool bigEndian)
      : m_bytes(bytes), m_start(start), m_bigEndian(bigEndian) {}
  // The first comparison must come first: it keeps the subtraction in the second from wrapping
  // when at lies past the end.
  bool has(size_t at, size_t n) const { return m_start + at <= m_bytes.size() && n <= m_bytes.size() - m_start - at; }
  // Does no bounds check, so callers make sure of the range first, by has() or a size test. n is
  // at most 4, or the high bytes are shifted out. Bytes are taken most significant first:
  // little-endian 2A 00 is read at index 1, then 0, giving 0x002A, which is 42.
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

// The length is given because the literal holds null bytes, at the first of which the string would
// otherwise end.
const std::string kExifHeader("Exif\0\0", 6);

// Takes a block with or without the "Exif\0\0" header and returns the orientation, 1 to 8, from
// its first directory. 0 stands for everything else: no such field, a damaged block or a value out
// of range.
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
    // Entries of 12 bytes follow the directory's two-byte count: with the directory at 8, the
    // first entry is at 10 and the second at 22.
    const size_t at = size_t(ifd) + 2 + 12 * size_t(i);
    if (!r.has(at, 12)) return 0;
    if (r.number(at, 2) != kOrientationTag) continue;
    // The first orientation entry decides; one of another type or count ends the search instead of
    // being passed over.
    if (r.number(at + 2, 2) != kShortType || r.number(at + 4, 4) != 1) return 0;
    // A single short fills the first two of the entry's four value bytes in either byte order, so
    // only two are read.
    const uint32_t v = r.number(at + 8, 2);
    return v >= 1 && v <= 8 ? int(v) : 0;
  }
  return 0;
}

// Builds the smallest block that holds an orientation: an 8-byte header, a directory of one entry
// and the end mark, 26 bytes in all. It has no "Exif\0\0" in front, which a JPEG segment needs,
// and the orientation is written without a range check.
std::string exifBlockForOrientation(int orientation) {
  std::string b = "II";
  putLittle(b, 42, 2);
  putLittle(b, 8, 4);  // the directory follows the header
  putLittle(b, 1, 2);
  putLittle(b, kOrientationTag, 2);
  putLittle(b, kShortType, 2);
  putLittle(b, 1, 4);
  putLittle(b, uint32_t(orientation), 2);
  // Fills the entry's value up to its four bytes; without it the next directory's offset would be
  // misplaced.
  putLittle(b, 0, 2);
  putLittle(b, 0, 4);  // no next directory
  return b;
}

namespace {

const std::string kIccHeader("ICC_PROFILE\0", 12);
const std::string kMpfHeader("MPF\0", 4);
const std::string kAdobeHeader("Adobe", 5);
const std::string kJfxxHeader("JFXX\0", 5);

bool startsWith(const std::string& s, const std::string& head) {
  return s.compare(0, head.size(), head) == 0;
}

// Calls take(marker, payload, where the payload starts) for each segment
// before the image data of the JPEG file read from in whose payload
// wanted(marker) asks for; stops where take returns false or the segments
// cannot be followed.
template <class Wanted, class Take>
void walkJpegSegments(std::istream& in, Wanted wanted, Take take) {
  // The stream must stand at the start of the file, as the check for the start marker reads from
  // there.
  unsigned char start[2];
  if (!in.read(reinterpret_cast<char*>(start), 2) || start[0] != 0xFF || start[1] != 0xD8) return;
  for (;;) {
    int c = in.get();
    if (c != 0xFF) return;
    // Fill bytes may stand before a marker.
    while (c == 0xFF) c = in.get();
    if (c == EOF) return;
    const int marker = c;
    // These markers stand alone. Reading a length after them would take the next marker's bytes
    // for a size and lose the walk's place.
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (marker == 0xDA || marker == 0xD9) return;  // image data or the end: none before it
    unsigned char length[2];
    if (!in.read(reinterpret_cast<char*>(length), 2)) return;
    const size_t size = size_t(length[0]) << 8 | length[1];
    // The length counts its own two bytes, so a smaller one is damage, and size - 2 below would
    // wrap to a huge number.
    if (size < 2) return;
    if (wanted(marker)) {
      // Taken before the payload is read, so it is the payload's own position in the file; MPF
      // offsets are worked out from it.
      const size_t at = size_t(in.tellg());
      std::string payload(size - 2, '\0');
      if (!in.read(payload.data(), std::streamsize(payload.size()))) return;
      if (!take(uint8_t(marker), std::move(payload), at)) return;
      continue;
    }
    in.seekg(std::streamoff(size - 2), std::ios::cur);
    if (!in) return;
  }
}

template <class Wanted, class Take>
void walkJpegSegments(const std::string& path, Wanted wanted, Take take) {
  std::ifstream in(path, std::ios::binary);
  walkJpegSegments(static_cast<std::istream&>(in), wanted, take);
}

// The coder's own segments, which a file it writes gets anew: JFIF's, the
// profile's and Adobe's colour transform.
bool codersOwn(uint8_t marker, const std::string& payload) {
  return (marker == kJpegApp0 && !startsWith(payload, kJfxxHeader)) ||
         (marker == 0xE2 && startsWith(payload, kIccHeader)) || (marker == 0xEE && startsWith(payload, kAdobeHeader));
}

}  // namespace

// APP1 also carries XMP, so the walk goes on until a payload begins with the Exif header. The
// result keeps that header and is empty when there is no such segment.
std::string readJpegExifSegment(const std::string& path) {
  std::string exif;
  walkJpegSegments(
      path, [](int marker) { return marker == 0xE1; },
      [&](uint8_t, std::string payload, size_t) {
        if (!startsWith(payload, kExifHeader)) return true;
        exif = std::move(payload);
        return false;
      });
  return exif;
}

// Gathers APP1 to APP15 and comments in file order, leaving out Exif, ICC, MPF and Adobe segments.
// If the walk breaks off at damage, what was gathered before it is still returned.
std::vector<JpegSegment> readDescribingJpegSegments(const std::string& path) {
  std::vector<JpegSegment> kept;
  walkJpegSegments(
      path, [](int marker) { return (marker > kJpegApp0 && marker <= kJpegApp0 + 15) || marker == kJpegComment; },
      [&](uint8_t marker, std::string payload, size_t) {
        const bool coders = (marker == 0xE1 && startsWith(payload, kExifHeader)) ||
                            (marker == 0xE2 && (startsWith(payload, kIccHeader) || startsWith(payload, kMpfHeader))) ||
                            (marker == 0xEE && startsWith(payload, kAdobeHeader));
        if (!coders) kept.push_back({marker, std::move(payload)});
        return true;
      });
  return kept;
}

// Searches the bytes for the profile header instead of walking the segments. A hit counts only if
// FF E2 stands four bytes before it, the room that the marker and length take up.
bool holdsJpegIccSegment(const std::string& jpeg) {
  static const std::string kSegmentHead = std::string("\xFF\xE2", 2);
  for (size_t at = jpeg.find(kIccHeader); at != std::string::npos; at = jpeg.find(kIccHeader, at + 1))
    if (at >= 4 && jpeg.compare(at - 4, 2, kSegmentHead) == 0) return true;
  return false;
}

std::vector<JpegSegment> jpegIccSegments(const std::string& profile) {
  // The 14 bytes are the 12 of the header and the two numbering ones, which leaves 65519 for the
  // profile in each segment.
  constexpr size_t kPiece = kMostSegmentPayload - 14;
  const size_t count = (profile.size() + kPiece - 1) / kPiece;
  std::vector<JpegSegment> segments;
  // Both the piece's number and the count are single bytes. A profile over 255 * 65519 = 16707345
  // bytes therefore gives no segments, as an empty one does.
  if (count > 255) return segments;  // more than the format can number
  for (size_t i = 0; i < count; ++i) {
    std::string payload = kIccHeader;
    // Pieces are numbered from 1, not 0.
    payload += char(i + 1);
    payload += char(count);
    payload += profile.substr(i * kPiece, kPiece);
    segments.push_back({0xE2, std::move(payload)});
  }
  return segments;
}

// Inserts the segments in the order given. A string that does not begin as a JPEG comes back
// unchanged, and a segment whose payload is empty or too long for the length field is passed over
// without notice.
std::string withJpegSegments(const std::string& jpeg, const std::vector<JpegSegment>& segments) {
  if (jpeg.size() < 4 || uint8_t(jpeg[0]) != 0xFF || uint8_t(jpeg[1]) != 0xD8) return jpeg;
  // After the start, and after a JFIF segment (APP0) where there is one:
  // readers look for the Exif segment there.
  size_t at = 2;
  // Passes every APP0 in a row, so a JFXX segment stays right behind its JFIF one. An APP0 of
  // length 16 at 2 moves the insertion point to 20; one that runs past the end stops the loop with
  // the point before it.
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

namespace Tavro::Master {

namespace {

constexpr uint16_t kMpfImageCountTag = 0xB001, kMpfEntriesTag = 0xB002;
constexpr uint16_t kLongType = 4, kUndefinedType = 7;
constexpr size_t kMpfEntryBytes = 16;
// An entry's attribute: its data format in bits 24 to 26 (0 for JPEG) and
// its MP type in the low 24 bits.
constexpr uint32_t kMpfTypeMask = 0xFFFFFF, kLargeThumbnailVga = 0x010001, kLargeThumbnailFullHd = 0x010002;

// Where the entries of an MPF index lie in its segment's payload ("MPF\0"
// and a TIFF structure, whose offsets count from its start), and how many.
struct MpfIndex {
  bool bigEndian = false;
  size_t entries = 0;
  uint32_t count = 0;
};

// Checks an MPF payload and finds its table of entries; index is filled only when true is
// returned. After this check, callers can read all count entries of 16 bytes without testing the
// range again.
bool readMpfIndex(const std::string& payload, MpfIndex& index) {
  constexpr size_t base = 4;
  if (!startsWith(payload, kMpfHeader) || payload.size() < base + 8) return false;
  const std::string order = payload.substr(base, 2);
  if (order != "II" && order != "MM") return false;
  const BlockReader r(payload, base, order == "MM");
  if (r.number(2, 2) != 42) return false;
  const uint32_t ifd = r.number(4, 4);
  if (!r.has(ifd, 2)) return false;
  const uint32_t fields = r.number(ifd, 2);
  uint32_t images = 0, entriesBytes = 0;
  size_t entriesAt = 0;
  for (uint32_t i = 0; i < fields; ++i) {
    const size_t at = size_t(ifd) + 2 + 12 * size_t(i);
    if (!r.has(at, 12)) return false;
    const uint32_t tag = r.number(at, 2), type = r.number(at + 2, 2), count = r.number(at + 4, 4);
    if (tag == kMpfImageCountTag && type == kLongType && count == 1) images = r.number(at + 8, 4);
    if (tag == kMpfEntriesTag && type == kUndefinedType) {
      entriesBytes = count;
      // A value of up to four bytes lies in the entry itself; a longer one is reached by an offset
      // from the TIFF structure.
      entriesAt = count <= 4 ? at + 8 : r.number(at + 8, 4);
    }
  }
  // Tested after the loop, since both fields are needed. The product is taken in 64 bits: in 32
  // bits, 0x10000001 images would wrap to 16 bytes and pass as a table of one entry.
  if (images == 0 || uint64_t(entriesBytes) != uint64_t(images) * kMpfEntryBytes || !r.has(entriesAt, entriesBytes))
    return false;
  index.bigEndian = order == "MM";
  // Turned from an offset in the TIFF structure into one in the payload, past "MPF\0": 50 becomes
  // 54.
  index.entries = base + entriesAt;
  index.count = images;
  return true;
}

uint32_t numberAt(const std::string& bytes, size_t at, size_t n, bool bigEndian) {
  return BlockReader(bytes, at, bigEndian).number(0, n);
}

// Overwrites n bytes in place and never lengthens the string, so the whole field must already be
// there.
void putNumberAt(std::string& bytes, size_t at, uint32_t v, size_t n, bool bigEndian) {
  for (size_t i = 0; i < n; ++i) bytes[at + (bigEndian ? n - 1 - i : i)] = char((v >> (8 * i)) & 0xFF);
}

}  // namespace

// Reads the size from the first frame header. False means no header, a short one or a zero side;
// width and height may have been changed even then.
bool jpegFrameSize(const std::string& file, int& width, int& height) {
  std::istringstream in(file);
  bool found = false;
  walkJpegSegments(
      static_cast<std::istream&>(in),
      [](int marker) { return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC; },
      [&](uint8_t, std::string payload, size_t) {
        if (payload.size() < 5) return false;
        // The payload starts with one byte of sample precision, then height before width: 08 01 E0
        // 02 80 is 640 wide and 480 high.
        height = int(numberAt(payload, 1, 2, true));
        width = int(numberAt(payload, 3, 2, true));
        found = width > 0 && height > 0;
        return false;
      });
  return found;
}

// Unlike readDescribingJpegSegments, this keeps Exif and MPF segments too, and it works on a file
// in memory.
std::vector<JpegSegment> jpegSegmentsOf(const std::string& file) {
  std::istringstream in(file);
  std::vector<JpegSegment> kept;
  walkJpegSegments(
      static_cast<std::istream&>(in),
      [](int marker) { return (marker > kJpegApp0 && marker <= kJpegApp0 + 15) || marker == kJpegComment; },
      [&](uint8_t marker, std::string payload, size_t) {
        if (!codersOwn(marker, payload)) kept.push_back({marker, std::move(payload)});
        return true;
      });
  return kept;
}

// Collects the pictures a JPEG carries beside its main one. The MPF pictures are taken all
// together or not at all, while the JFXX thumbnail is judged by itself; each of the two that is
// dropped adds a sentence to leftOut. Null means the file could not be opened or nothing was kept.
std::shared_ptr<const JpegSidePictures> readJpegSidePictures(const std::string& path, bool inks,
                                                             std::vector<std::string>& leftOut) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::string mpf, jfxx;
  size_t mpfAt = 0;
  walkJpegSegments(
      static_cast<std::istream&>(in), [](int marker) { return marker == kJpegApp0 || marker == 0xE2; },
      [&](uint8_t marker, std::string payload, size_t at) {
        if (marker == 0xE2 && mpf.empty() && startsWith(payload, kMpfHeader)) {
          mpf = std::move(payload);
          mpfAt = at;
        } else if (marker == kJpegApp0 && jfxx.empty() && startsWith(payload, kJfxxHeader)) {
          jfxx = std::move(payload);
        }
        return true;
      });
  auto sides = std::make_shared<JpegSidePictures>();
  if (!mpf.empty()) {
    // The walk may have ended at the end of the file with the stream in a failed state, in which
    // seeking and tellg would not work.
    in.clear();
    in.seekg(0, std::ios::end);
    const uint64_t fileSize = uint64_t(in.tellg());
    std::string why;
    std::vector<JpegSidePicture> listed;
    MpfIndex index;
    if (!readMpfIndex(mpf, index)) why = "is damaged";
    // Setting why ends the loop, and the pictures gathered so far are then dropped with the index.
    for (uint32_t i = 0; why.empty() && i < index.count; ++i) {
      const size_t entry = index.entries + kMpfEntryBytes * i;
      const uint32_t attribute = numberAt(mpf, entry, 4, index.bigEndian);
      const uint32_t size = numberAt(mpf, entry + 4, 4, index.bigEndian);
      const uint32_t offset = numberAt(mpf, entry + 8, 4, index.bigEndian);
      const std::string picture = "picture " + std::to_string(i + 1);
      if (i == 0) {
        // The first entry stands for the file itself and has offset 0; withMpfPictures relies on
        // this order when it fills the entries again.
        if (offset != 0) why = "does not list the file's own picture first";
        continue;
      }
      // Offsets count from the index's TIFF structure.
      const uint64_t from = uint64_t(mpfAt) + 4 + offset;
      // Comparing from first keeps fileSize - from from wrapping. The test must precede the resize
      // below, so that a damaged size cannot ask for more memory than the file has bytes.
      if (offset == 0 || size < 4 || from > fileSize || size > fileSize - from) {
        why = "lists " + picture + " outside the file";
        break;
      }
      JpegSidePicture p;
      p.attribute = attribute;
      p.file.resize(size);
      in.clear();
      in.seekg(std::streamoff(from));
      if (!in.read(p.file.data(), std::streamsize(size)) || uint8_t(p.file[0]) != 0xFF || uint8_t(p.file[1]) != 0xD8) {
        why = "lists " + picture + " where no JPEG starts";
        break;
      }
      const uint32_t type = attribute & kMpfTypeMask, format = (attribute >> 24) & 7;
      // Only large thumbnails in JPEG format are marked to be made anew, and they need a readable
      // frame size; other listed pictures keep their bytes as read.
      p.remade = format == 0 && (type == kLargeThumbnailVga || type == kLargeThumbnailFullHd);
      if (p.remade) {
        if (!jpegFrameSize(p.file, p.width, p.height)) {
          why = "lists " + picture + ", a preview whose size cannot be read";
          break;
        }
        p.segments = jpegSegmentsOf(p.file);
      }
      listed.push_back(std::move(p));
    }
    if (why.empty()) {
      sides->index = std::move(mpf);
      sides->listed = std::move(listed);
    } else {
      leftOut.push_back("the MPF index (APP2) " + why +
                        "; it and the pictures it lists are left out of the written file");
    }
  }
  if (!jfxx.empty()) {
    constexpr size_t head = 6;  // "JFXX\0" and the kind of thumbnail
    const int kind = jfxx.size() > 5 ? uint8_t(jfxx[5]) : 0;
    JpegSidePicture t;
    t.attribute = uint32_t(kind);
    t.remade = true;
    if (kind == kJfxxJpeg) t.file = jfxx.substr(head);
    // The order of the conditions matters: the payload's length is checked before the width and
    // height bytes are read, and both are assigned here for the size test. RGB takes three bytes a
    // pixel, so 160 by 120 needs exactly 8 + 57600 = 57608 bytes.
    const bool read = (kind == kJfxxJpeg && jpegFrameSize(t.file, t.width, t.height)) ||
                      (kind == kJfxxRgb && jfxx.size() >= head + 2 && (t.width = uint8_t(jfxx[head])) > 0 &&
                       (t.height = uint8_t(jfxx[head + 1])) > 0 &&
                       jfxx.size() == head + 2 + 3 * size_t(t.width) * size_t(t.height));
    if (inks)
      leftOut.push_back("the JFXX thumbnail (APP0) cannot be made anew from a CMYK picture; it is left out of the "
                        "written file");
    else if (!read)
      leftOut.push_back(std::string(kind == 0x11 ? "the JFXX thumbnail (APP0) is one of a palette, which is not made "
                                                   "anew"
                                                 : "the JFXX thumbnail (APP0) is damaged") +
                        "; it is left out of the written file");
    else
      sides->thumbnail = std::move(t);
  }
  if (sides->index.empty() && !sides->thumbnail) return nullptr;
  return sides;
}

// Appends the pictures to primary and fills in their sizes and offsets in the MPF index that
// primary already holds. pictures[0] belongs to the second entry, so the index must list one more
// image than there are pictures. If it does not, or a number exceeds 32 bits, primary is returned
// without the pictures.
std::string withMpfPictures(const std::string& primary, const std::vector<std::string>& pictures) {
  std::istringstream in(primary);
  std::string payload;
  size_t at = 0;
  walkJpegSegments(
      static_cast<std::istream&>(in), [](int marker) { return marker == 0xE2; },
      [&](uint8_t, std::string p, size_t where) {
        if (!startsWith(p, kMpfHeader)) return true;
        payload = std::move(p);
        at = where;
        return false;
      });
  MpfIndex index;
  if (payload.empty() || !readMpfIndex(payload, index) || index.count != pictures.size() + 1) return primary;
  std::string out = primary;
  const size_t base = at + 4;
  uint64_t next = primary.size();
  for (size_t i = 0; i <= pictures.size(); ++i) {
    const uint64_t size = i == 0 ? primary.size() : pictures[i - 1].size();
    // Offsets count from the index's TIFF structure, not from the file's start. With a primary of
    // 1000 bytes, the payload at 30 and pictures of 200 and 300 bytes, base is 34 and the offsets
    // are 966 and 1166.
    const uint64_t offset = i == 0 ? 0 : next - base;
    if (size > UINT32_MAX || offset > UINT32_MAX) return primary;
    const size_t entry = at + index.entries + kMpfEntryBytes * i;
    // Only size and offset are rewritten, and in place: the attribute stays as it was, and primary
    // keeps the length the offsets were worked out from.
    putNumberAt(out, entry + 4, uint32_t(size), 4, index.bigEndian);
    putNumberAt(out, entry + 8, uint32_t(offset), 4, index.bigEndian);
    if (i > 0) next += size;
  }
  for (const std::string& p : pictures) out += p;
  return out;
}

}  // namespace Tavro::Master

#pragma once
// The bits of EXIF the launcher reads and writes: the orientation in the
// first directory of an EXIF block (a TIFF structure: byte order, 42, the
// directory), and a JPEG's Exif segment (APP1, "Exif\0\0" and the block).

#include <cstdint>
#include <string>
#include <vector>

namespace Tavro::Master {

// The "Exif\0\0" that opens the block in a JPEG's APP1 segment (and, from
// some writers, in a PNG's eXIf chunk).
extern const std::string kExifHeader;

// The Orientation (tag 0x0112) of the block's first directory, 1 to 8;
// 0 when it has none, another value, or the block is damaged. A leading
// "Exif\0\0" is skipped.
int exifOrientation(const std::string& block);

// The smallest block that says only the orientation (little-endian).
std::string exifBlockForOrientation(int orientation);

// The payload of the first APP1 segment that holds EXIF ("Exif\0\0" and
// the block) before the image data of a JPEG file; empty when none does or
// the file's segments cannot be followed.
std::string readJpegExifSegment(const std::string& path);

// A JPEG segment: its marker (0xE1 for APP1) and its payload.
struct JpegSegment {
  uint8_t marker = 0;
  std::string payload;
};

constexpr uint8_t kJpegApp0 = 0xE0, kJpegComment = 0xFE;

// The segments before the image data of a JPEG file, other than its Exif
// one, that say what its image is, in file order: XMP packets (APP1), the
// image resource block (APP13), comments (COM) and the application
// segments of others' own (APP1 to APP15 of any other kind). Not among
// them: the coder's own segments (JFIF, the profile, Adobe's colour
// transform), which the written file gets anew, and thumbnails and
// multi-picture indexes, which would not describe the image written.
std::vector<JpegSegment> readDescribingJpegSegments(const std::string& path);

// A JPEG file's bytes with the segments put in, in order, after the start
// and the JFIF segment; a segment whose payload is empty or too long for
// one is left out; the bytes as they are when the file does not start as a
// JPEG.
std::string withJpegSegments(const std::string& jpeg, const std::vector<JpegSegment>& segments);

}  // namespace Tavro::Master

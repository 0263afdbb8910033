#pragma once
// The bits of EXIF the launcher reads and writes: the orientation in the
// first directory of an EXIF block (a TIFF structure: byte order, 42, the
// directory), and a JPEG's Exif segment (APP1, "Exif\0\0" and the block).

#include <string>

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

// A JPEG file's bytes with an APP1 segment of that payload put in after
// the start and the JFIF segment; the bytes as they are when the payload
// does not fit a segment or the file does not start as a JPEG.
std::string withJpegExifSegment(const std::string& jpeg, const std::string& payload);

}  // namespace Tavro::Master

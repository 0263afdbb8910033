#pragma once
// The bits of EXIF the launcher reads and writes: the orientation in the
// first directory of an EXIF block (a TIFF structure: byte order, 42, the
// directory), and a JPEG's Exif segment (APP1, "Exif\0\0" and the block).

#include <cstdint>
#include <memory>
#include <optional>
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

// Whether a coded JPEG holds an ICC profile segment (APP2 "ICC_PROFILE").
bool holdsJpegIccSegment(const std::string& jpeg);

// A profile as the APP2 segments that carry it: "ICC_PROFILE\0", the
// segment's number from 1 and their count, then its piece; none for a
// profile longer than 255 segments hold.
std::vector<JpegSegment> jpegIccSegments(const std::string& profile);

// A JPEG file's bytes with the segments put in, in order, after the start
// and the JFIF segment; a segment whose payload is empty or too long for
// one is left out; the bytes as they are when the file does not start as a
// JPEG.
std::string withJpegSegments(const std::string& jpeg, const std::vector<JpegSegment>& segments);

// A picture a JPEG file holds beside its own: one that its MPF index (an
// APP2 segment, "MPF\0" and a TIFF structure) lists after the end of its
// own, or the thumbnail of its JFXX segment (APP0, "JFXX\0").
struct JpegSidePicture {
  // The MPF entry's attribute (flags, data format, MP type); a JFXX
  // thumbnail's kind.
  uint32_t attribute = 0;
  std::string file;  // its JPEG file, as it came (a listed picture's, a JPEG-coded thumbnail's)
  // A preview of the picture itself (an MPF large thumbnail, the JFXX
  // thumbnail): made anew at its size from the image written, with its own
  // segments other than the coder's (a listed one's).
  bool remade = false;
  int width = 0, height = 0;
  std::vector<JpegSegment> segments;
};

constexpr uint32_t kJfxxJpeg = 0x10, kJfxxRgb = 0x13;

// The pictures a JPEG holds beside its own that the written file carries.
struct JpegSidePictures {
  std::string index;                         // the MPF segment's payload; empty without one
  std::vector<JpegSidePicture> listed;       // the pictures it lists after the first, in its order
  std::optional<JpegSidePicture> thumbnail;  // the JFXX thumbnail, JPEG-coded or RGB
};

// The side pictures of the JPEG file at path; null where it has none that
// can come back. leftOut gets a sentence for each that cannot: an MPF index
// that is damaged or lists a picture the file does not hold (the index goes
// with all it lists), a JFXX thumbnail of a palette, or any beside inks.
std::shared_ptr<const JpegSidePictures> readJpegSidePictures(const std::string& path, bool inks,
                                                             std::vector<std::string>& leftOut);

// The width and height the frame header of a JPEG file gives; false where
// none can be found before its image data.
bool jpegFrameSize(const std::string& file, int& width, int& height);

// The segments of a JPEG file (its bytes) before its image data other than
// the coder's own (JFIF's, the profile's, Adobe's), in file order.
std::vector<JpegSegment> jpegSegmentsOf(const std::string& file);

// The file of several pictures: primary, whose MPF index lists
// pictures.size() + 1 of them, followed by pictures, with the index's
// sizes and offsets made theirs; primary as it is where it holds no such
// index.
std::string withMpfPictures(const std::string& primary, const std::vector<std::string>& pictures);

}  // namespace Tavro::Master

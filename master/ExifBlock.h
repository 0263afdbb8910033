#pragma once
// What the written file's EXIF block (a TIFF structure, without
// "Exif\0\0") says of the picture, read and set in place: the resolution of
// its first directory, and the thumbnail its second directory points at,
// which must show the picture written rather than the one read.

#include "master/HostImage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Tavro::Master {

// A resolution as EXIF gives it: XResolution and YResolution with their
// ResolutionUnit (2 inch, the default, or 3 centimetre).
struct ExifResolution {
  uint16_t unit = 2;
  double x = 0, y = 0;
};

// The resolution of the block's first directory; none where it has no
// positive pair of them, another unit, or the block is damaged.
std::optional<ExifResolution> exifResolution(const std::string& block);

// The block with its first directory's resolution fields set to r where it
// holds them (as single rationals, the unit as a short); the block as it is
// otherwise.
std::string withExifResolution(const std::string& block, const ExifResolution& r);

// The block with its thumbnail (the JPEG its second directory points at)
// made anew from upright, the picture as shown, at the thumbnail's size and
// in the file's orientation (1 to 8, 0 for none); at most most bytes. The
// old thumbnail's bytes do not stay in it. Where no thumbnail can be made
// (not a JPEG one, too large, a CMYK picture) it is left out and note says
// so; the block as it is where it has none.
std::string withThumbnailOf(const std::string& block, const HostImage& upright, int orientation, size_t most,
                            std::string& note);

}  // namespace Tavro::Master

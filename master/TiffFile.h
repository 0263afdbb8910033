#pragma once
// TIFF files through libtiff: 8-, 16-bit and float samples; grey, RGB, CMYK
// and CIE Lab; an optional alpha channel; the embedded ICC profile.

#include "master/HostImage.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Tavro::Master {

class OutputFile;

bool looksLikeTiff(const std::string& head);
// Refuses an image of more than maxPixels pixels before reading its samples,
// and keeps libtiff's own buffers within a budget of the same scale.
// shaped, when given, hears of the image's layout before its samples are
// decoded.
HostImage readTiffFile(const std::string& path, uint64_t maxPixels,
                       const std::function<void(const HostImage& image)>& shaped = {});
// Writes the image as the read file stored it (image.stored: its
// compression and predictor where they can be written for the image,
// lossless where it was lossless and at its quality where it was lossy,
// its planar configuration, byte order and offset size, its orientation,
// its EXIF and GPS directories and its later pages); returns a note for
// the user when the compression could not be kept, else empty. A write
// that fails says the system's reason.
std::string writeTiffFile(const HostImage& image, OutputFile& out);
}  // namespace Tavro::Master

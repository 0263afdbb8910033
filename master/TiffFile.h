#pragma once
// TIFF files through libtiff: 8-, 16-bit and float samples; grey, RGB, CMYK
// and CIE Lab; an optional alpha channel; the embedded ICC profile.

#include "master/HostImage.h"

#include <string>

namespace Tavro::Master {

bool looksLikeTiff(const std::string& head);
HostImage readTiffFile(const std::string& path);
void writeTiffFile(const HostImage& image, const std::string& path);

}  // namespace Tavro::Master

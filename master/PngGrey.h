#pragma once
// Grey PNG files through libpng. Qt has no grey-with-alpha image format (it
// widens such images to RGBA) and keeps only RGB colour profiles, so grey
// images are written here, and embedded profiles are read from the file.

#include "master/HostImage.h"

#include <cstddef>
#include <string>

namespace Tavro::Master {

class OutputFile;

// Writes an 8- or 16-bit grey image, with or without alpha, as PNG colour
// type 0 or 4 with its ICC profile. Throws std::runtime_error on failure.
void writeGreyPng(const HostImage& image, OutputFile& out);

// The largest embedded profile read; real profiles stay far below it.
constexpr size_t kMaxPngProfileBytes = size_t(1) << 24;

// The ICC profile of a PNG's iCCP chunk; empty when there is none, it cannot
// be decompressed or it inflates beyond kMaxPngProfileBytes.
std::string readPngIccProfile(const std::string& path);

}  // namespace Tavro::Master

#pragma once
// PNG files through libpng: the launcher writes every PNG itself, grey or
// RGB, 8 or 16 bits, with or without alpha, with the chunks that describe
// the image as the read file had them and no others (the toolkit's writer
// adds gamma and chromaticities of its own, and cannot write grey with
// alpha). Embedded profiles are read here too: the toolkit keeps only RGB
// ones.

#include "master/HostImage.h"

#include <cstddef>
#include <string>

namespace Tavro::Master {

class OutputFile;

// Writes an 8- or 16-bit grey or RGB image, with or without alpha, as PNG
// colour type 0, 2, 4 or 6. Besides the image data it writes the chunks of
// image.stored.pngChunks where they came (an iCCP chunk only while
// image.iccProfile is the one it holds), a new iCCP chunk for a profile
// from elsewhere, and an eXIf chunk with the orientation of a file of
// another format. Throws std::runtime_error on failure.
void writePng(const HostImage& image, OutputFile& out);

// The largest embedded profile read; real profiles stay far below it.
constexpr size_t kMaxPngProfileBytes = size_t(1) << 24;

// The ICC profile of a PNG's iCCP chunk; empty when there is none, it cannot
// be decompressed or it inflates beyond kMaxPngProfileBytes.
std::string readPngIccProfile(const std::string& path);

}  // namespace Tavro::Master

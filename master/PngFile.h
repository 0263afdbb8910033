#pragma once
// PNG files written: the launcher writes every PNG itself, grey or RGB, 8
// or 16 bits, with or without alpha, with the chunks that describe the
// image as the read file had them and no others (the toolkit's writer adds
// gamma and chromaticities of its own, and cannot write grey with alpha).
// Its rows are filtered and deflated on several threads.

#include "master/HostImage.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Tavro::Master {

class OutputFile;

// The rows deflated as one piece hold about this many bytes: enough for
// deflate to lose next to nothing at the cuts, few enough that a
// mid-sized image keeps every thread busy.
constexpr size_t kPngPieceBytes = size_t(1) << 19;

struct PngWriteSettings {
  size_t pieceBytes = kPngPieceBytes;
  // Told as each piece of rows is written: pieces done, pieces in all.
  std::function<void(uint32_t done, uint32_t pieces)> progress;
};

// Writes an 8- or 16-bit grey or RGB image, with or without alpha, as PNG
// colour type 0, 2, 4 or 6. Besides the image data it writes the chunks of
// image.stored.pngChunks where they came (an iCCP chunk only while
// image.iccProfile is the one it holds, a colour key only while the alpha
// is still the key's: 0 exactly on the key's colour, full elsewhere, and
// then no alpha channel), a new iCCP chunk for a profile from elsewhere,
// and an eXIf chunk with the orientation of a file of another format.
// Returns a note for the user (a colour key written as alpha), or empty.
// Throws std::runtime_error on failure.
std::string writePng(const HostImage& image, OutputFile& out, const PngWriteSettings& settings = {});

}  // namespace Tavro::Master

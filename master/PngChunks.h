#pragma once
// A walk over a PNG file's chunks before the toolkit's decoder sees it: the
// decoder sets aside what each chunk claims, and inflates compressed text,
// before it can tell that the file does not hold it.

#include <cstddef>
#include <string>

namespace Tavro::Master {

// The most a compressed text chunk (zTXt, iTXt) may inflate to.
constexpr size_t kMaxPngTextBytes = size_t(1) << 24;

// Empty when every chunk up to IEND lies within the file and no compressed
// text inflates beyond kMaxPngTextBytes; otherwise what is wrong.
std::string pngChunkProblem(const std::string& path);

}  // namespace Tavro::Master

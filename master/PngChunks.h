#pragma once
// A walk over a PNG file's chunks before the toolkit's decoder sees it: the
// decoder sets aside what each chunk claims, and inflates compressed text,
// before it can tell that the file does not hold it.

#include "master/HostImage.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Tavro::Master {

// The most a compressed text chunk (zTXt, iTXt) may inflate to.
constexpr size_t kMaxPngTextBytes = size_t(1) << 24;

// Empty when every chunk up to IEND lies within the file and no compressed
// text inflates beyond kMaxPngTextBytes; otherwise what is wrong.
std::string pngChunkProblem(const std::string& path);

// The zlib stream of size bytes at data inflated whole; empty where it does
// not inflate to its end or inflates to more than cap bytes.
std::string inflateChunkData(const char* data, size_t size, size_t cap);

// The chunks of a PNG file that describe the image and stay true of it
// when its pixels change (gamma, chromaticities, sRGB, the profile, the
// pixels' physical size, the background colour, EXIF, text, time, and any
// other ancillary chunk its name marks safe to copy), in file order; for a
// file that pngChunkProblem passes. The background colour and a grey or RGB
// colour key (tRNS) are given as the written image holds colours (a
// palette index as its colour, a grey of fewer than 8 bits scaled to 8), or
// left out where they cannot be. leftOut, when given, gets a line for each
// kind of ancillary chunk marked unsafe to copy, which is left out.
std::vector<PngChunk> readDescribingPngChunks(const std::string& path, std::vector<std::string>* leftOut = nullptr);

}  // namespace Tavro::Master

#pragma once
// A walk over a PNG file's chunks before the toolkit's decoder sees it: the
// decoder sets aside what each chunk claims, and inflates compressed text,
// before it can tell that the file does not hold it.

#include "master/HostImage.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Tavro::Master {

// The most a compressed text chunk (zTXt, iTXt) may inflate to.
constexpr size_t kMaxPngTextBytes = size_t(1) << 24;

// Empty when every chunk up to IEND lies within the file; otherwise what is
// wrong. (A compressed text that inflates beyond kMaxPngTextBytes costs
// only its chunk: readDescribingPngChunks leaves it out with a word.)
std::string pngChunkProblem(const std::string& path);

// The zlib stream of size bytes at data inflated whole; empty where it does
// not inflate to its end or inflates to more than cap bytes, and then why,
// when asked, for the user ("its zlib stream is cut short").
std::string inflateChunkData(const char* data, size_t size, size_t cap, std::string* why = nullptr);

// The chunks of a PNG file that describe the image and stay true of it
// when its pixels change (gamma, chromaticities, sRGB, the profile, the
// pixels' physical size, the background colour, EXIF, text, time, and any
// other ancillary chunk its name marks safe to copy), in file order; for a
// file that pngChunkProblem passes. The background colour and a grey or RGB
// colour key (tRNS) are given as the written image holds colours (a
// palette index as its colour, a grey of fewer than 8 bits scaled to 8), or
// left out where they cannot be. leftOut, when given, gets a line for each
// kind of ancillary chunk marked unsafe to copy, for an animation's frames
// beyond the image read, and for each compressed text that inflates beyond
// kMaxPngTextBytes, all of which are left out.
std::vector<PngChunk> readDescribingPngChunks(const std::string& path, std::vector<std::string>* leftOut = nullptr);

// A chunk's type or a text's keyword as the user is shown it: Latin-1 as
// UTF-8, a byte no keyword may hold (a control character) as '?', so that
// a damaged file cannot break the line it is named in.
std::string shownPngName(const std::string& name);

// A text chunk's keyword and text: the text as the chunk holds it (Latin-1
// in tEXt and zTXt, UTF-8 in iTXt), inflated where it is compressed.
struct PngText {
  std::string keyword, text;
  bool utf8 = false;
};

// The text of a tEXt, zTXt or iTXt chunk; none for another chunk, one that
// is damaged or one whose text inflates beyond kMaxPngTextBytes.
std::optional<PngText> pngText(const PngChunk& chunk);

// A text chunk holding UTF-8 text under keyword, before the image data:
// tEXt where the text is ASCII (which reads the same as Latin-1), else an
// uncompressed iTXt.
PngChunk pngTextChunk(const std::string& keyword, const std::string& utf8);

// Profiles kept in text as many tools write them, under the keyword
// "Raw profile type " and the profile's kind ("iptc", "8bim", "exif"): the
// text is a newline, the kind (or any name), a newline, the byte count
// (padded with spaces), a newline, and the bytes in hexadecimal broken
// into lines.
extern const std::string kRawProfileKeyword;

// The bytes of a raw profile's text; none where it does not follow the
// layout or holds fewer digits than its count says.
std::optional<std::string> rawProfileBytes(const std::string& text);

// A zTXt chunk holding bytes as the raw profile of kind, before the image
// data, lines of 72 digits.
PngChunk rawProfileChunk(const std::string& kind, const std::string& bytes);

}  // namespace Tavro::Master

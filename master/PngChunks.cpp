#include "master/PngChunks.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace Tavro::Master {

namespace {

constexpr uint32_t kMaxChunkLength = 0x7FFFFFFFu;  // the format's own limit
constexpr size_t kSignatureBytes = 8;
constexpr size_t kCrcBytes = 4;
constexpr size_t kPiece = 16384;

// Bytes the zlib stream in data inflates to, counted without keeping them;
// stops once past cap.
uint64_t inflatedSize(const unsigned char* data, size_t size, uint64_t cap) {
  z_stream z;
  std::memset(&z, 0, sizeof z);
  if (inflateInit(&z) != Z_OK) return 0;
  std::vector<unsigned char> output(kPiece);
  z.next_in = const_cast<unsigned char*>(data);
  z.avail_in = uInt(size);
  uint64_t produced = 0;
  int status = Z_OK;
  while (status == Z_OK && produced <= cap) {
    z.next_out = output.data();
    z.avail_out = uInt(output.size());
    status = inflate(&z, Z_NO_FLUSH);
    produced += output.size() - z.avail_out;
    if (z.avail_out != 0 && status == Z_OK) break;  // input used up
  }
  inflateEnd(&z);
  return produced;
}

// Bytes before the compressed text of a zTXt or iTXt chunk, or 0 when its
// text is not compressed.
size_t compressedTextStart(const std::string& type, const std::string& head) {
  const size_t keywordEnd = head.find('\0');
  if (keywordEnd == std::string::npos) return 0;
  if (type == "zTXt") return keywordEnd + 2;  // compression method
  // iTXt: compression flag and method, language, translated keyword.
  if (keywordEnd + 2 >= head.size() || head[keywordEnd + 1] != 1) return 0;
  const size_t languageEnd = head.find('\0', keywordEnd + 3);
  if (languageEnd == std::string::npos) return 0;
  const size_t translatedEnd = head.find('\0', languageEnd + 1);
  return translatedEnd == std::string::npos ? 0 : translatedEnd + 1;
}

// The case of a chunk type's letters says what a reader that does not know
// the chunk may do with it: an ancillary chunk (first letter lower case)
// may be left out, and one that is safe to copy (last letter lower case)
// stays true of the image whatever is done to its pixels.
bool ancillary(const std::string& type) {
  return (uint8_t(type[0]) & 0x20) != 0;
}
bool safeToCopy(const std::string& type) {
  return (uint8_t(type[3]) & 0x20) != 0;
}

// The chunks the file's layout is made of: the writer makes them anew.
bool structural(const std::string& type) {
  return type == "IHDR" || type == "PLTE" || type == "IDAT" || type == "IEND";
}

bool describesTheImage(const std::string& type) {
  static const char* const kTypes[] = {"gAMA", "cHRM", "sRGB", "iCCP", "pHYs", "bKGD",
                                       "eXIf", "tEXt", "zTXt", "iTXt", "tIME"};
  for (const char* t : kTypes)
    if (type == t) return true;
  return false;
}

// The background colour as the written file holds it: the read image
// comes back 8 or 16 bits deep, a palette one as RGB, so a palette index
// becomes its colour and a grey of fewer than 8 bits is scaled to 8. False
// where the chunk says nothing that can be kept (an index past the
// palette, a size that fits no colour type).
bool backgroundAsWritten(std::string& data, int colourType, int depth, const std::string& palette) {
  auto two = [](unsigned v) { return std::string{char(v >> 8), char(v & 0xFF)}; };
  switch (colourType) {
  case 3: {
    if (data.size() != 1) return false;
    const size_t at = size_t(uint8_t(data[0])) * 3;
    if (at + 3 > palette.size()) return false;
    data = two(uint8_t(palette[at])) + two(uint8_t(palette[at + 1])) + two(uint8_t(palette[at + 2]));
    return true;
  }
  case 0:
  case 4: {
    if (data.size() != 2) return false;
    if (depth < 8) {
      const unsigned most = (1u << depth) - 1, v = unsigned(uint8_t(data[0])) << 8 | uint8_t(data[1]);
      if (v > most) return false;
      data = two((v * 255 + most / 2) / most);
    }
    return true;
  }
  case 2:
  case 6: return data.size() == 6;
  default: return false;
  }
}

// A colour key as the written file holds it (the read image comes back 8
// or 16 bits deep, so a grey of fewer than 8 bits is scaled to 8); false
// for a palette's alphas, which the image keeps as an alpha channel, or a
// key that fits no colour type.
bool colourKeyAsWritten(std::string& data, int colourType, int depth) {
  if (colourType == 2) return data.size() == 6;
  if (colourType != 0 || data.size() != 2) return false;
  return backgroundAsWritten(data, 0, depth, std::string());
}

}  // namespace

std::vector<PngChunk> readDescribingPngChunks(const std::string& path, std::vector<std::string>* leftOut) {
  std::vector<PngChunk> chunks;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return chunks;
  const uint64_t fileSize = uint64_t(in.tellg());
  bool afterImage = false;
  int colourType = -1, depth = 8;
  std::string palette;
  for (uint64_t at = kSignatureBytes; at + 8 <= fileSize;) {
    in.seekg(std::streamoff(at));
    unsigned char head[8];
    if (!in.read(reinterpret_cast<char*>(head), 8)) break;
    const uint32_t length = uint32_t(head[0]) << 24 | uint32_t(head[1]) << 16 | uint32_t(head[2]) << 8 | head[3];
    const std::string type(reinterpret_cast<const char*>(head + 4), 4);
    if (length > kMaxChunkLength || at + 8 + length + kCrcBytes > fileSize || type == "IEND") break;
    if (type == "IDAT") afterImage = true;
    // Chunks no one here knows go as their names say: kept where they came
    // when safe to copy, else left out with a word.
    const bool unknownSafe = !describesTheImage(type) && !structural(type) && type != "tRNS" && ancillary(type) &&
                             safeToCopy(type);
    if (describesTheImage(type) || unknownSafe || type == "IHDR" || type == "PLTE" || type == "tRNS") {
      PngChunk chunk{type, std::string(length, '\0'), afterImage};
      if (!in.read(chunk.data.data(), std::streamsize(length))) break;
      if (type == "IHDR" && length >= 10) {
        depth = uint8_t(chunk.data[8]);
        colourType = uint8_t(chunk.data[9]);
      } else if (type == "PLTE") {
        palette = std::move(chunk.data);
      } else if (type == "tRNS") {
        if (!afterImage && colourKeyAsWritten(chunk.data, colourType, depth)) chunks.push_back(std::move(chunk));
      } else if (type != "IHDR" &&
                 (type != "bKGD" || (!afterImage && backgroundAsWritten(chunk.data, colourType, depth, palette)))) {
        chunks.push_back(std::move(chunk));
      }
    } else if (leftOut && !structural(type) && ancillary(type)) {
      const std::string why = "the PNG chunk " + type +
                              " is left out: it is marked unsafe to copy once the image changes";
      if (std::find(leftOut->begin(), leftOut->end(), why) == leftOut->end()) leftOut->push_back(why);
    }
    at += 8 + uint64_t(length) + kCrcBytes;
  }
  return chunks;
}

std::string inflateChunkData(const char* data, size_t size, size_t cap) {
  z_stream z;
  std::memset(&z, 0, sizeof z);
  if (inflateInit(&z) != Z_OK) return {};
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
  z.avail_in = uInt(size);
  std::string out;
  char piece[kPiece];
  int status = Z_OK;
  // A few compressed bytes can inflate to any size: past the cap the data
  // is dropped like data that does not inflate.
  while (status == Z_OK && out.size() <= cap) {
    z.next_out = reinterpret_cast<Bytef*>(piece);
    z.avail_out = sizeof piece;
    status = inflate(&z, Z_NO_FLUSH);
    out.append(piece, sizeof piece - z.avail_out);
  }
  inflateEnd(&z);
  return status == Z_STREAM_END && out.size() <= cap ? out : std::string();
}

std::string pngChunkProblem(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return "cannot open";
  const uint64_t fileSize = uint64_t(in.tellg());
  uint64_t at = kSignatureBytes;
  while (at + 8 <= fileSize) {
    in.seekg(std::streamoff(at));
    unsigned char head[8];
    if (!in.read(reinterpret_cast<char*>(head), 8)) return "damaged PNG (cannot read a chunk)";
    const uint32_t length = uint32_t(head[0]) << 24 | uint32_t(head[1]) << 16 | uint32_t(head[2]) << 8 | head[3];
    const std::string type(reinterpret_cast<const char*>(head + 4), 4);
    const uint64_t body = at + 8;
    if (length > kMaxChunkLength || body + length + kCrcBytes > fileSize)
      return "damaged PNG (chunk " + std::to_string(length) + " bytes long past the end of the file)";
    if (type == "IEND") return {};
    if (type == "zTXt" || type == "iTXt") {
      // The decoder holds the whole chunk too; it lies within the file.
      std::string chunk(length, '\0');
      if (!in.read(chunk.data(), std::streamsize(length))) return "damaged PNG (cannot read a chunk)";
      const size_t skip = compressedTextStart(type, chunk);
      if (skip && skip < chunk.size() &&
          inflatedSize(reinterpret_cast<const unsigned char*>(chunk.data()) + skip, chunk.size() - skip,
                       kMaxPngTextBytes) > kMaxPngTextBytes)
        return "PNG text chunk inflates beyond " + std::to_string(kMaxPngTextBytes) + " bytes";
    }
    at = body + length + kCrcBytes;
  }
  return {};
}

}  // namespace Tavro::Master

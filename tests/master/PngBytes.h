#pragma once
// PNG files as their byte layout gives them, for the cases that need a file
// the writer would never make: chunks of length, type, data and the CRC of
// type and data.

#include <zlib.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace Tavro::Test::PngBytes {

inline std::string big32(uint32_t v) {
  return {char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
}

inline std::string pngChunk(const std::string& type, const std::string& data) {
  const std::string typed = type + data;
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()));
  return big32(uint32_t(data.size())) + typed + big32(uint32_t(crc));
}

// The bytes as one zlib stream at the level.
inline std::string zlibStream(const std::string& raw, int level) {
  uLongf size = compressBound(uLong(raw.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
            uLong(raw.size()), level);
  packed.resize(size);
  return packed;
}

struct Chunk {
  std::string type, data;
  bool operator==(const Chunk& o) const { return type == o.type && data == o.data; }
  friend std::ostream& operator<<(std::ostream& os, const Chunk& c) {
    return os << c.type << "[" << c.data.size() << "]";
  }
};

// A PNG of colour type and depth from its filtered rows (each with its
// filter byte), the chunks before and after its image data.
inline std::string pngFromFilteredRows(int w, int h, int colourType, int depth, const std::string& raw,
                                       const std::vector<Chunk>& before, const std::vector<Chunk>& after) {
  const std::string ihdr = big32(uint32_t(w)) + big32(uint32_t(h)) + char(depth) + char(colourType) +
                           std::string("\0\0\0", 3);
  const std::string packed = zlibStream(raw, Z_DEFAULT_COMPRESSION);
  std::string file = "\x89PNG\r\n\x1a\n" + pngChunk("IHDR", ihdr);
  for (const Chunk& c : before) file += pngChunk(c.type, c.data);
  file += pngChunk("IDAT", packed);
  for (const Chunk& c : after) file += pngChunk(c.type, c.data);
  return file + pngChunk("IEND", "");
}

}  // namespace Tavro::Test::PngBytes

#include "master/PngFile.h"

#include "master/Exif.h"
#include "master/OutputFile.h"
#include "master/ParallelDeflate.h"
#include "master/PngRowFilters.h"

#include <libdeflate.h>
#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace Tavro::Master {

namespace {

// An iCCP chunk's data for a profile: a name, compression method 0, the
// zlib stream.
std::string iccpChunkData(const std::string& profile) {
  std::string data("ICC profile\0\0", 13);
  uLongf size = compressBound(uLong(profile.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(profile.data()),
                uLong(profile.size()), Z_BEST_COMPRESSION) != Z_OK)
    return {};
  packed.resize(size);
  return data + packed;
}

void putBigEndian32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xFF);
}

// Length, type, data and the CRC of type and data.
std::string chunkBytes(const char* type, const char* data, size_t size) {
  std::string bytes;
  bytes.reserve(size + 12);
  putBigEndian32(bytes, uint32_t(size));
  bytes.append(type, 4);
  bytes.append(data, size);
  // libdeflate's CRC: the image data's chunks are summed on the one thread
  // that writes them.
  uint32_t crc = libdeflate_crc32(0, type, 4);
  crc = libdeflate_crc32(crc, data, size);
  putBigEndian32(bytes, crc);
  return bytes;
}

// The file's bytes go out in large writes; a short write says why.
class FileWriter {
public:
  FileWriter(int fd, const std::string& path) : m_fd(fd), m_path(path) {}
  ~FileWriter() { ::close(m_fd); }
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  void write(const std::string& bytes) {
    for (size_t at = 0; at < bytes.size();) {
      const ssize_t n = ::write(m_fd, bytes.data() + at, bytes.size() - at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw std::runtime_error(m_path + ": cannot write: " + std::strerror(n < 0 ? errno : ENOSPC));
      at += size_t(n);
    }
  }
  void chunk(const char* type, const std::string& data) { write(chunkBytes(type, data.data(), data.size())); }

private:
  int m_fd;
  const std::string& m_path;
};

// A pixel at a time, its samples from the planes, 16-bit ones big-endian:
// contiguous stores, the sample count known to the compiler.
template <size_t Samples, int Bytes>
void interleavePixels(const uint8_t* const* planes, int width, uint8_t* out) {
  for (int x = 0; x < width; ++x, out += Samples * Bytes)
    for (size_t s = 0; s < Samples; ++s) {
      if (Bytes == 1) {
        out[s] = planes[s][x];
      } else {
        out[2 * s] = planes[s][2 * x + 1];
        out[2 * s + 1] = planes[s][2 * x];
      }
    }
}

// One row of 1 to 4 planes of 1- or 2-byte samples interleaved into out.
void interleaveRow(const uint8_t* const* planes, size_t samples, int bytes, int width, uint8_t* out) {
  using Interleave = void (*)(const uint8_t* const*, int, uint8_t*);
  static constexpr Interleave kBySamples[2][4] = {
      {interleavePixels<1, 1>, interleavePixels<2, 1>, interleavePixels<3, 1>, interleavePixels<4, 1>},
      {interleavePixels<1, 2>, interleavePixels<2, 2>, interleavePixels<3, 2>, interleavePixels<4, 2>}};
  kBySamples[bytes - 1][samples - 1](planes, width, out);
}

// Whether the image's alpha is still the colour key's: 0 exactly where the
// colours are the key's, full everywhere else. key: tRNS data, 2 bytes a
// sample, big-endian.
bool alphaIsTheKeys(const HostImage& image, const std::string& key) {
  const std::vector<uint8_t> colours = HostImage::colorChannels(image.colorMode);
  if (!image.hasAlpha || key.size() != 2 * colours.size()) return false;
  const int bytes = image.bytesPerChannel;
  std::vector<unsigned> keyed(colours.size());
  for (size_t s = 0; s < colours.size(); ++s) {
    keyed[s] = unsigned(uint8_t(key[2 * s])) << 8 | uint8_t(key[2 * s + 1]);
    if (bytes == 1 && keyed[s] > 0xFF) return false;
  }
  const unsigned full = bytes == 1 ? 0xFFu : 0xFFFFu;
  auto at = [bytes](const uint8_t* row, int x) {
    return bytes == 1 ? unsigned(row[x]) : unsigned(row[2 * x]) | unsigned(row[2 * x + 1]) << 8;
  };
  std::vector<const uint8_t*> rows(colours.size());
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* alpha = image.row(HostAlpha, y);
    for (size_t s = 0; s < colours.size(); ++s) rows[s] = image.row(colours[s], y);
    for (int x = 0; x < image.width; ++x) {
      bool isKey = true;
      for (size_t s = 0; s < colours.size() && isKey; ++s) isKey = at(rows[s], x) == keyed[s];
      if (at(alpha, x) != (isKey ? 0u : full)) return false;
    }
  }
  return true;
}

}  // namespace

std::string writePng(const HostImage& image, OutputFile& out, const PngWriteSettings& settings) {
  const std::string& path = out.name();
  const bool grey = image.colorMode == HostGrey;
  if ((!grey && image.colorMode != HostRGB) || (image.bytesPerChannel != 1 && image.bytesPerChannel != 2))
    throw std::runtime_error(path + ": not an 8- or 16-bit grey or RGB image");
  if (image.width <= 0 || image.height <= 0) throw std::runtime_error(path + ": an empty image cannot be a PNG");
  // The chunks to write besides the image data, each before or after it.
  std::vector<PngChunk> chunks;
  std::string note;
  bool exifKept = false, keyed = false;
  for (const PngChunk& c : image.stored.pngChunks) {
    if (c.type == "iCCP" && (image.iccProfile.empty() || image.iccProfile != image.stored.pngProfile)) continue;
    if (c.type == "tRNS") {
      // A colour key stays one while the alpha that came back is still
      // what it makes; any other alpha needs a channel of its own.
      if (!alphaIsTheKeys(image, c.data)) {
        note = "the colour key (tRNS) is written as an alpha channel: the alpha that came back is not the key's";
        continue;
      }
      keyed = true;
    }
    exifKept = exifKept || c.type == "eXIf";
    chunks.push_back(c);
  }
  const bool profileKept =
      std::any_of(chunks.begin(), chunks.end(), [](const PngChunk& c) { return c.type == "iCCP"; });
  if (!image.iccProfile.empty() && !profileKept && image.iccProfile != image.stored.pngChunkProfile) {
    const std::string data = iccpChunkData(image.iccProfile);
    if (!data.empty()) chunks.insert(chunks.begin(), PngChunk{"iCCP", data, false});
  }
  if (image.stored.orientation != 0 && !exifKept)
    chunks.push_back(PngChunk{"eXIf", exifBlockForOrientation(image.stored.orientation), false});

  const bool alpha = image.hasAlpha && !keyed;
  std::vector<uint8_t> codes = HostImage::colorChannels(image.colorMode);
  if (alpha) codes.push_back(HostAlpha);
  const size_t samples = codes.size();
  const int bytes = image.bytesPerChannel;
  const size_t pixelBytes = samples * size_t(bytes);
  const size_t rowBytes = size_t(image.width) * pixelBytes;
  const uint32_t height = uint32_t(image.height);

  const int fd = out.open(false);
  if (fd < 0) throw std::runtime_error(path + ": cannot create: " + std::strerror(errno));
  FileWriter file(fd, path);
  std::string head("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  putBigEndian32(ihdr, uint32_t(image.width));
  putBigEndian32(ihdr, height);
  const int colourType = grey ? (alpha ? 4 : 0) : (alpha ? 6 : 2);
  ihdr += {char(bytes * 8), char(colourType), 0, 0, 0};  // deflate, adaptive filters, not interlaced
  head += chunkBytes("IHDR", ihdr.data(), ihdr.size());
  file.write(head);
  for (const PngChunk& c : chunks)
    if (!c.afterImage) file.chunk(c.type.c_str(), c.data);

  // Rows in pieces of about settings.pieceBytes, each filtered and deflated
  // on its own; the row above a piece's first is made again for it.
  const size_t filteredRow = rowBytes + 1;
  const uint32_t rowsPerPiece = uint32_t(std::clamp<size_t>(settings.pieceBytes / filteredRow, 1, size_t(height)));
  const uint32_t pieces = (height + rowsPerPiece - 1) / rowsPerPiece;
  // The row's samples interleaved, big-endian as PNG keeps them.
  auto interleave = [&](uint32_t y, uint8_t* into) {
    const uint8_t* planes[4] = {};
    for (size_t s = 0; s < samples; ++s) planes[s] = image.row(codes[s], int(y));
    interleaveRow(planes, samples, bytes, image.width, into);
  };
  auto source = [&](uint32_t k, std::string& filtered) {
    const uint32_t first = k * rowsPerPiece, end = std::min(height, first + rowsPerPiece);
    filtered.resize(size_t(end - first) * filteredRow);
    std::vector<uint8_t> rows(2 * rowBytes);
    uint8_t* prior = rows.data();
    uint8_t* row = prior + rowBytes;
    if (first > 0) interleave(first - 1, prior);
    PngRowFilter filter(rowBytes, pixelBytes);
    for (uint32_t y = first; y < end; ++y) {
      interleave(y, row);
      filter.filter(row, y > 0 ? prior : nullptr,
                    reinterpret_cast<uint8_t*>(filtered.data()) + (y - first) * filteredRow);
      std::swap(row, prior);
    }
  };
  auto sink = [&](const std::string& deflated, uint32_t k) {
    file.chunk("IDAT", deflated);
    if (settings.progress) settings.progress(k + 1, pieces);
  };
  deflateInPieces(pieces, source, sink);

  std::string tail;
  for (const PngChunk& c : chunks)
    if (c.afterImage) tail += chunkBytes(c.type.c_str(), c.data.data(), c.data.size());
  tail += chunkBytes("IEND", "", 0);
  file.write(tail);
  return note;
}

}  // namespace Tavro::Master

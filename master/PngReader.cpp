#include "master/PngReader.h"

#include "master/Exif.h"
#include "master/ImageFile.h"
#include "master/PngChunks.h"
#include "master/PngColourProfile.h"
#include "master/ProfileCheck.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Tavro::Master {

namespace {

[[noreturn]] void refusePng(const std::string& path, const std::string& what) {
  throw std::runtime_error(path + ": " + what);
}

// The rows decoded between two words to the caller hold about this many
// bytes: few enough words that they cost nothing, enough that a stop is
// heeded within a moment.
constexpr size_t kBatchBytes = size_t(1) << 20;

// libpng's reads of the image data: large enough that a large file is read
// in few calls.
constexpr size_t kDataReadBytes = size_t(1) << 16;

// One file's decoding. libpng ends a call that meets an error with a long
// jump back to where the call began (the functions below that call setjmp,
// in whose frames nothing needs a destructor), its words kept here.
class PngDecoder {
public:
  explicit PngDecoder(const std::string& path) {
    m_file = std::fopen(path.c_str(), "rbe");
    if (!m_file) refusePng(path, "cannot open: " + std::string(std::strerror(errno)));
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
    info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
      png_destroy_read_struct(&png, nullptr, nullptr);
      std::fclose(m_file);
      throw std::bad_alloc();
    }
    png_set_read_fn(png, this, readBytes);
    // Only the chunks that make the samples: the others (text, profile,
    // EXIF, ...) are read by the launcher itself, and inflating or checking
    // them here would only cost time and warnings.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_compression_buffer_size(png, kDataReadBytes);
  }
  ~PngDecoder() {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(m_file);
  }
  PngDecoder(const PngDecoder&) = delete;
  PngDecoder& operator=(const PngDecoder&) = delete;

  // The last error's words.
  const char* error() const { return m_error; }

  png_structp png = nullptr;
  png_infop info = nullptr;

private:
  static void onError(png_structp png, png_const_charp message) {
    auto* self = static_cast<PngDecoder*>(png_get_error_ptr(png));
    if (message != self->m_error) std::snprintf(self->m_error, sizeof self->m_error, "%s", message);
    png_longjmp(png, 1);
  }
  // libpng's remarks on what it passed over; the user hears of the
  // launcher's own findings instead.
  static void onWarning(png_structp, png_const_charp) {}
  static void readBytes(png_structp png, png_bytep data, size_t size) {
    auto* self = static_cast<PngDecoder*>(png_get_io_ptr(png));
    if (std::fread(data, 1, size, self->m_file) == size) return;
    if (std::ferror(self->m_file))
      std::snprintf(self->m_error, sizeof self->m_error, "cannot read the file: %s", std::strerror(errno));
    else
      std::snprintf(self->m_error, sizeof self->m_error, "the file is cut short");
    png_error(png, self->m_error);
  }

  std::FILE* m_file = nullptr;
  char m_error[256] = {};
};

// The decoder's error refused, in its words.
[[noreturn]] void refuseDecoding(const std::string& path, const PngDecoder& d) {
  refusePng(path, "cannot read the image (" + std::string(d.error()) + ")");
}

// Each false where libpng met an error (its words in the decoder).
bool readHeader(PngDecoder& d) {
  if (setjmp(png_jmpbuf(d.png))) return false;
  png_read_info(d.png, d.info);
  return true;
}

// The samples as the image holds them: a palette as RGB, grey of fewer
// than 8 bits scaled to 8, a colour key or a palette's alphas as alpha,
// interlaced rows put in their places. passes: the passes of the rows.
bool setTransforms(PngDecoder& d, int& passes) {
  if (setjmp(png_jmpbuf(d.png))) return false;
  png_set_expand(d.png);
  passes = png_set_interlace_handling(d.png);
  png_read_update_info(d.png, d.info);
  return true;
}

bool readRows(PngDecoder& d, png_bytepp rows, png_uint_32 count) {
  if (setjmp(png_jmpbuf(d.png))) return false;
  png_read_rows(d.png, rows, nullptr, count);
  return true;
}

bool readEnd(PngDecoder& d) {
  if (setjmp(png_jmpbuf(d.png))) return false;
  png_read_end(d.png, nullptr);
  return true;
}

// A pixel at a time into the planes, 16-bit samples from big-endian to the
// planes' little-endian: contiguous loads, the sample count known to the
// compiler.
template <size_t Samples, int Bytes>
void splitPixels(const uint8_t* in, int width, uint8_t* const* planes) {
  for (int x = 0; x < width; ++x, in += Samples * Bytes)
    for (size_t s = 0; s < Samples; ++s) {
      if (Bytes == 1) {
        planes[s][x] = in[s];
      } else {
        planes[s][2 * x] = in[2 * s + 1];
        planes[s][2 * x + 1] = in[2 * s];
      }
    }
}

// Row y of the decoded samples into the image's planes.
void splitRow(const uint8_t* in, HostImage& image, const std::vector<uint8_t>& codes, int y) {
  using Split = void (*)(const uint8_t*, int, uint8_t* const*);
  static constexpr Split kBySamples[2][4] = {
      {splitPixels<1, 1>, splitPixels<2, 1>, splitPixels<3, 1>, splitPixels<4, 1>},
      {splitPixels<1, 2>, splitPixels<2, 2>, splitPixels<3, 2>, splitPixels<4, 2>}};
  uint8_t* planes[4] = {};
  for (size_t s = 0; s < codes.size(); ++s) planes[s] = image.row(codes[s], y);
  kBySamples[image.bytesPerChannel - 1][codes.size() - 1](in, image.width, planes);
}

// The layout of the decoded samples; the image allocated for them.
HostImage shapedImage(const PngDecoder& d) {
  HostImage image;
  image.width = int(png_get_image_width(d.png, d.info));
  image.height = int(png_get_image_height(d.png, d.info));
  const int channels = png_get_channels(d.png, d.info);
  image.colorMode = channels <= 2 ? HostGrey : HostRGB;
  image.hasAlpha = channels == 2 || channels == 4;
  image.bytesPerChannel = png_get_bit_depth(d.png, d.info) == 16 ? 2 : 1;
  image.allocate();
  return image;
}

// The split of decoded rows into the planes, on a thread of its own while
// the next rows are decoded: of two buffers of rows, one is decoded into
// while the other is split.
class RowSplitter {
public:
  RowSplitter(HostImage& image, size_t rowBytes, uint32_t rowsPerBuffer) : m_image(image), m_codes(image.channels()) {
    for (Buffer& b : m_buffers) {
      b.bytes.resize(rowBytes * rowsPerBuffer);
      for (uint32_t r = 0; r < rowsPerBuffer; ++r) b.rows.push_back(b.bytes.data() + r * rowBytes);
    }
    m_thread = std::thread([this] { run(); });
  }
  ~RowSplitter() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
  }
  RowSplitter(const RowSplitter&) = delete;
  RowSplitter& operator=(const RowSplitter&) = delete;

  // Rows to decode into, once the thread has split what they held.
  png_bytepp freeRows() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return !m_buffers[m_next].full; });
    return m_buffers[m_next].rows.data();
  }
  // The rows freeRows gave hold the image's rows [y, y + count): split them.
  void split(uint32_t y, uint32_t count) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      Buffer& b = m_buffers[m_next];
      b.y = y;
      b.count = count;
      b.full = true;
      m_next ^= 1;
    }
    m_changed.notify_all();
  }
  // Returns once every row handed over is in the planes.
  void finish() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return !m_buffers[0].full && !m_buffers[1].full; });
  }

private:
  struct Buffer {
    std::vector<uint8_t> bytes;
    std::vector<png_bytep> rows;
    uint32_t y = 0, count = 0;
    bool full = false;  // handed over and not yet split
  };

  // Splits the buffers in the order they were handed over.
  void run() {
    for (int k = 0;; k ^= 1) {
      Buffer& b = m_buffers[k];
      {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return b.full || m_stop; });
        if (!b.full) return;
      }
      for (uint32_t r = 0; r < b.count; ++r) splitRow(b.rows[r], m_image, m_codes, int(b.y + r));
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        b.full = false;
      }
      m_changed.notify_all();
    }
  }

  HostImage& m_image;
  const std::vector<uint8_t> m_codes;
  Buffer m_buffers[2];
  int m_next = 0;  // the buffer freeRows gives; the caller's alone
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_stop = false;
  std::thread m_thread;
};

// Decodes every row into the image's planes, telling progress of each
// batch of rows; false when progress said to stop.
bool decodeRows(PngDecoder& d, const std::string& path, HostImage& image,
                const std::function<bool(uint64_t, uint64_t)>& progress) {
  const size_t rowBytes = png_get_rowbytes(d.png, d.info);
  const uint32_t height = uint32_t(image.height);
  const uint32_t batch = uint32_t(std::clamp<size_t>(kBatchBytes / rowBytes, 1, height));
  if (progress && !progress(0, height)) return false;
  RowSplitter splitter(image, rowBytes, batch);
  for (uint32_t y = 0; y < height; y += batch) {
    const uint32_t count = std::min(batch, height - y);
    png_bytepp rows = splitter.freeRows();
    if (!readRows(d, rows, count)) refuseDecoding(path, d);
    splitter.split(y, count);
    if (progress && !progress(y + count, height)) return false;
  }
  splitter.finish();
  return true;
}

// The same for an interlaced file, whose passes fill the whole picture in
// turn: it is split once complete. Progress counts the rows of every pass.
bool decodeInterlacedRows(PngDecoder& d, const std::string& path, int passes, HostImage& image,
                          const std::function<bool(uint64_t, uint64_t)>& progress) {
  const std::vector<uint8_t> codes = image.channels();
  const size_t rowBytes = png_get_rowbytes(d.png, d.info);
  const uint32_t height = uint32_t(image.height);
  const uint32_t batch = uint32_t(std::clamp<size_t>(kBatchBytes / rowBytes, 1, height));
  std::vector<uint8_t> samples(rowBytes * height);
  std::vector<png_bytep> rows(height);
  for (size_t r = 0; r < rows.size(); ++r) rows[r] = samples.data() + r * rowBytes;
  const uint64_t all = uint64_t(passes) * height;
  if (progress && !progress(0, all)) return false;
  for (int pass = 0; pass < passes; ++pass)
    for (uint32_t y = 0; y < height; y += batch) {
      const uint32_t count = std::min(batch, height - y);
      if (!readRows(d, rows.data() + y, count)) refuseDecoding(path, d);
      if (progress && !progress(uint64_t(pass) * height + y + count, all)) return false;
    }
  for (uint32_t y = 0; y < height; ++y) splitRow(rows[y], image, codes, int(y));
  return true;
}

// The first iCCP chunk before the image data, the one a reader takes.
std::vector<PngChunk>::iterator profileChunk(std::vector<PngChunk>& chunks) {
  return std::find_if(chunks.begin(), chunks.end(),
                      [](const PngChunk& c) { return c.type == "iCCP" && !c.afterImage; });
}

// The profile an iCCP chunk's data holds; empty, with why for the user,
// when its name has no end, its compression is not zlib, it does not
// inflate, it inflates beyond kMaxPngProfileBytes or to nothing.
std::string profileOfChunk(const std::string& body, std::string& why) {
  const size_t nameEnd = body.find('\0');
  if (nameEnd == std::string::npos) {
    why = "its profile name has no end";
    return {};
  }
  if (nameEnd + 2 > body.size()) {
    why = "it ends after its profile name";
    return {};
  }
  // zlib is the one method there is (0).
  if (const int method = uint8_t(body[nameEnd + 1]); method != 0) {
    why = "it names compression method " + std::to_string(method) + ", where 0 (zlib) is the only one";
    return {};
  }
  std::string profile =
      inflateChunkData(body.data() + nameEnd + 2, body.size() - nameEnd - 2, kMaxPngProfileBytes, &why);
  if (profile.empty() && why.empty()) why = "it inflates to no bytes";
  return profile;
}

// What the colours of an image whose iCCP chunk is left out are taken as:
// the profile its gAMA and cHRM chunks stand for where the launcher takes
// it, else the engine's own.
std::string coloursWithoutTheProfile(const std::vector<PngChunk>& chunks, int8_t colorMode) {
  const std::string described = profileFromPngChunks(chunks, colorMode == HostGrey);
  if (!described.empty() && checkEmbeddedProfile(described, colorMode).kind == ProfileVerdict::Kind::Usable) {
    const bool chromaticities =
        std::any_of(chunks.begin(), chunks.end(), [](const PngChunk& c) { return c.type == "cHRM" && !c.afterImage; });
    return chromaticities ? "its colours are taken as its gAMA and cHRM chunks say"
                          : "its colours are taken as its gAMA chunk says";
  }
  return colorMode == HostGrey ? "the engine takes its built-in grey profile instead" : "the image is taken as sRGB";
}

}  // namespace

HostImage readPngFile(const std::string& path, uint64_t maxPixels,
                      const std::function<void(const HostImage& image)>& shaped,
                      const std::function<bool(uint64_t done, uint64_t all)>& progress) {
  // What each chunk claims is checked against the file before anything
  // sets memory aside for it.
  if (const std::string problem = pngChunkProblem(path); !problem.empty()) refusePng(path, problem);
  PngDecoder d(path);
  if (!readHeader(d)) refuseDecoding(path, d);
  const png_uint_32 width = png_get_image_width(d.png, d.info), height = png_get_image_height(d.png, d.info);
  if (uint64_t(width) * height > maxPixels)
    refusePng(path, "image too large (" + std::to_string(width) + "x" + std::to_string(height) + " pixels; at most " +
                        std::to_string(maxPixels) + " are read)");
  int passes = 1;
  if (!setTransforms(d, passes)) refuseDecoding(path, d);
  HostImage image = shapedImage(d);
  if (shaped) shaped(image);
  const bool decoded = passes > 1 ? decodeInterlacedRows(d, path, passes, image, progress)
                                  : decodeRows(d, path, image, progress);
  if (!decoded) throw ImageReadStopped(path + ": the reading was cancelled");
  // A file cut short after its image data is refused too: what followed
  // the data is missing.
  if (!readEnd(d)) refuseDecoding(path, d);

  std::vector<PngChunk>& chunks = image.stored.pngChunks;
  chunks = readDescribingPngChunks(path, &image.stored.leftOut);
  // A profile comes once, before the image data: no reader takes another,
  // and written back it would say other than the one read.
  const size_t firstAt = size_t(profileChunk(chunks) - chunks.begin());
  size_t others = 0, late = 0;
  for (size_t at = chunks.size(); at-- > 0;) {
    if (chunks[at].type != "iCCP" || at == firstAt) continue;
    ++others;
    late += chunks[at].afterImage;
    chunks.erase(chunks.begin() + std::ptrdiff_t(at));
  }
  if (others > 0)
    image.stored.leftOut.push_back(
        (others == 1 ? std::string("a PNG iCCP chunk") : std::to_string(others) + " PNG iCCP chunks") +
        (late == others ? " after the image data" : " beyond the first") + (others == 1 ? " is" : " are") +
        " left out: a profile is read once, before the image data");
  if (const auto iccp = profileChunk(chunks); iccp != chunks.end()) {
    std::string why;
    image.iccProfile = profileOfChunk(iccp->data, why);
    // A profile that cannot be had is no profile: the chunk is not written
    // back, and the colours are read as they would be without it.
    if (image.iccProfile.empty()) {
      chunks.erase(iccp);
      image.stored.leftOut.push_back("the profile in the PNG iCCP chunk cannot be read (" + why +
                                     "); the chunk is left out, and " +
                                     coloursWithoutTheProfile(chunks, image.colorMode));
    }
  }
  image.stored.pngProfile = image.iccProfile;
  for (const PngChunk& chunk : image.stored.pngChunks)
    if (chunk.type == "eXIf" && !chunk.afterImage) image.stored.orientation = exifOrientation(chunk.data);
  return image;
}

}  // namespace Tavro::Master

#include "master/TiffFile.h"

#include "core/JobsPool.h"
#include "core/Processors.h"
#include "master/LzwDecoder.h"
#include "master/LzwEncoder.h"
#include "master/OutputFile.h"
#include "master/TiffPages.h"
#include "master/TiffSubDirectories.h"
#include "core/VectorLanes.h"

#include <tiffio.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <limits>
#include <type_traits>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Tavro::Master {

namespace {

// libtiff reports through a process-wide handler; the last text is kept for
// the exception, and nothing is printed on its own.
thread_local std::string t_lastTiffError;

void tiffErrorHandler(const char* module, const char* format, va_list args) {
  char buffer[1024];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  t_lastTiffError = module ? std::string(module) + ": " + buffer : std::string(buffer);
}

void tiffWarningHandler(const char*, const char*, va_list) {}

void installHandlers() {
  TIFFSetErrorHandler(tiffErrorHandler);
  TIFFSetWarningHandler(tiffWarningHandler);
}

// The largest single buffer, libtiff's or the reader's: bookkeeping, plus
// per pixel the reader admits enough for a whole uncompressed float RGBA
// image in one strip.
constexpr uint64_t kTiffBookkeepingBudget = uint64_t(1) << 24;
constexpr uint64_t kTiffBytesPerPixelBudget = 16;
// More samples per pixel than any colour model with alpha and spot
// channels has.
constexpr uint16_t kMaxTiffSamples = 64;

struct TiffOptionsFree {
  void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); }
};

struct TiffCloser {
  void operator()(TIFF* t) const { TIFFClose(t); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

[[noreturn]] void fail(const std::string& path, const std::string& what) {
  throw std::runtime_error(path + ": " + what);
}

// CIE Lab TIFF stores a and b as signed samples; the host keeps them with
// an offset of half the range, which is the same bits with the top one flipped.
void flipSignBit(uint8_t* p, size_t count, int bytes) {
  for (size_t i = 0; i < count; ++i) {
    if (bytes == 1)
      p[i] ^= 0x80;
    else
      reinterpret_cast<uint16_t*>(p)[i] ^= 0x8000;
  }
}

// A 16-bit ICC Lab file puts L* = 100 at 0xFF00 where the host's form (and
// CIE Lab's) has it at 0xFFFF. Both ways round to the nearest step; going
// up, the steps spread apart, so going back down gives every sample of the
// file's range its own value again. Samples above 0xFF00 name an L* above
// 100 that the host's form does not hold: they become 100. Answers how many.
uint64_t iccLightnessToHost(uint8_t* p, size_t count) {
  uint64_t above = 0;
  for (size_t i = 0; i < count; ++i) {
    uint16_t v;
    std::memcpy(&v, p + 2 * i, 2);
    above += v > 0xFF00u;
    const uint16_t h = uint16_t((std::min<uint32_t>(v, 0xFF00u) * 0xFFFFu + 0x7F80u) / 0xFF00u);
    std::memcpy(p + 2 * i, &h, 2);
  }
  return above;
}

void hostLightnessToIcc(uint8_t* p, size_t count, size_t stride) {
  for (size_t i = 0; i < count; ++i) {
    uint16_t h;
    std::memcpy(&h, p + i * stride, 2);
    const uint16_t v = uint16_t((uint32_t(h) * 0xFF00u + 0x7FFFu) / 0xFFFFu);
    std::memcpy(p + i * stride, &v, 2);
  }
}

void invertSamples(uint8_t* p, size_t count, int bytes) {
  for (size_t i = 0; i < count; ++i) {
    if (bytes == 1)
      p[i] = uint8_t(255 - p[i]);
    else if (bytes == 2)
      reinterpret_cast<uint16_t*>(p)[i] = uint16_t(65535 - reinterpret_cast<uint16_t*>(p)[i]);
    else
      reinterpret_cast<float*>(p)[i] = 1.0f - reinterpret_cast<float*>(p)[i];
  }
}

// Sample `first` of every pixel of `stride` samples into a packed plane row,
// and back: fixed-size copies the compiler turns into plain moves.
template <size_t Bytes>
void gather(const uint8_t* in, size_t first, size_t stride, size_t count, uint8_t* out) {
  for (size_t x = 0; x < count; ++x) std::memcpy(out + x * Bytes, in + (x * stride + first) * Bytes, Bytes);
}
template <size_t Bytes>
void scatter(const uint8_t* in, size_t first, size_t stride, size_t count, uint8_t* out) {
  for (size_t x = 0; x < count; ++x) std::memcpy(out + (x * stride + first) * Bytes, in + x * Bytes, Bytes);
}

// ---- Three samples a pixel (RGB, Lab), 8 or 16 bits: the file's
// interleaved rows split into three plane rows and joined back in one pass,
// a block of 16 bytes a lane step with byte shuffles where the lanes have
// them.

// The shuffle that takes, from 16-byte piece `piece` of 48 interleaved
// bytes (three samples of `unit` bytes a pixel), the bytes of sample `s`
// that go to each of the 16 bytes of its plane row; -1 where that piece
// has none.
struct SplitMask {
  int8_t lane[16];
  constexpr SplitMask(int unit, int s, int piece) : lane() {
    for (int i = 0; i < 16; ++i) {
      const int from = 3 * unit * (i / unit) + unit * s + i % unit;
      lane[i] = int8_t(from / 16 == piece ? from % 16 : -1);
    }
  }
};
// The reverse: from sample s's 16 plane bytes, the bytes of piece `piece`.
struct JoinMask {
  int8_t lane[16];
  constexpr JoinMask(int unit, int s, int piece) : lane() {
    for (int i = 0; i < 16; ++i) {
      const int at = 16 * piece + i;  // byte of the 48
      lane[i] = int8_t(at % (3 * unit) / unit == s ? at / (3 * unit) * unit + at % unit : -1);
    }
  }
};

template <int Unit>
struct ThreeMasks {
  static constexpr SplitMask split[3][3] = {{{Unit, 0, 0}, {Unit, 0, 1}, {Unit, 0, 2}},
                                            {{Unit, 1, 0}, {Unit, 1, 1}, {Unit, 1, 2}},
                                            {{Unit, 2, 0}, {Unit, 2, 1}, {Unit, 2, 2}}};
  static constexpr JoinMask join[3][3] = {{{Unit, 0, 0}, {Unit, 0, 1}, {Unit, 0, 2}},
                                          {{Unit, 1, 0}, {Unit, 1, 1}, {Unit, 1, 2}},
                                          {{Unit, 2, 0}, {Unit, 2, 1}, {Unit, 2, 2}}};
};

namespace Simd = Tavro::DataStorage::Simd;

// The byte shuffles in lanes of 256 or 512 bits, a piece of 48 bytes a
// block; the 128-bit lanes (SSE2) have no byte shuffle, and their form
// leaves every row to the loops.
const Simd::LaneKernelOf<512> kThreeSamples("tiff: three samples a pixel");

template <int Unit>
size_t splitThreeShuffled(const uint8_t* from, size_t length, uint8_t* const planes[3]) {
  using M = ThreeMasks<Unit>;
  return Simd::runLanes(kThreeSamples, [&](auto lanes) TAVRO_LANES {
    // Locals the byte stores cannot touch, so they stay in registers.
    const uint8_t* const in = from;
    const size_t bytes = length;
    uint8_t* const out[3] = {planes[0], planes[1], planes[2]};
    using B = typename decltype(lanes)::B;
    constexpr int kBytes = int(sizeof(B)), kBlocks = kBytes / 16;
    constexpr size_t kStep = 48 * kBlocks;
    size_t done = 0;
    if constexpr (kBlocks > 1) {
      const auto mask = [](int s, int piece) TAVRO_LANES {
        return Simd::splatBlock<kBytes>(reinterpret_cast<const uint8_t*>(M::split[s][piece].lane));
      };
      for (; done + kStep <= bytes; done += kStep) {
        const B a = Simd::loadBlocks<kBytes>(in + done, 48), b = Simd::loadBlocks<kBytes>(in + done + 16, 48);
        const B c = Simd::loadBlocks<kBytes>(in + done + 32, 48);
        for (int s = 0; s < 3; ++s)
          (Simd::shuffleInBlocks(a, mask(s, 0)) | Simd::shuffleInBlocks(b, mask(s, 1)) |
           Simd::shuffleInBlocks(c, mask(s, 2)))
              .store(out[s] + done / 3);
      }
    }
    return done;
  });
}

template <int Unit>
size_t joinThreeShuffled(const uint8_t* const planes[3], size_t length, uint8_t* to) {
  using M = ThreeMasks<Unit>;
  return Simd::runLanes(kThreeSamples, [&](auto lanes) TAVRO_LANES {
    const uint8_t* const in[3] = {planes[0], planes[1], planes[2]};
    const size_t bytes = length;
    uint8_t* const out = to;
    using B = typename decltype(lanes)::B;
    constexpr int kBytes = int(sizeof(B)), kBlocks = kBytes / 16;
    constexpr size_t kStep = 48 * kBlocks;
    size_t done = 0;
    if constexpr (kBlocks > 1) {
      const auto mask = [](int s, int piece) TAVRO_LANES {
        return Simd::splatBlock<kBytes>(reinterpret_cast<const uint8_t*>(M::join[s][piece].lane));
      };
      for (; done + kStep <= bytes; done += kStep) {
        B v[3];
        for (int s = 0; s < 3; ++s) v[s] = B::load(in[s] + done / 3);
        for (int piece = 0; piece < 3; ++piece)
          Simd::storeBlocks(out + done + 16 * size_t(piece), 48,
                            Simd::shuffleInBlocks(v[0], mask(0, piece)) | Simd::shuffleInBlocks(v[1], mask(1, piece)) |
                                Simd::shuffleInBlocks(v[2], mask(2, piece)));
      }
    }
    return done;
  });
}

// `count` pixels of three samples of `unit` (1 or 2) bytes into three plane
// rows.
void splitThree(const uint8_t* in, size_t count, int unit, uint8_t* const out[3]) {
  const size_t bytes = count * 3 * size_t(unit);
  const size_t done = unit == 1 ? splitThreeShuffled<1>(in, bytes, out) : splitThreeShuffled<2>(in, bytes, out);
  for (size_t at = done; at < bytes; at += size_t(unit)) {
    const size_t pixel = at / (3 * size_t(unit)), s = at / size_t(unit) % 3;
    std::memcpy(out[s] + pixel * size_t(unit), in + at, size_t(unit));
  }
}

void joinThree(const uint8_t* const in[3], size_t count, int unit, uint8_t* out) {
  const size_t bytes = count * 3 * size_t(unit);
  const size_t done = unit == 1 ? joinThreeShuffled<1>(in, bytes, out) : joinThreeShuffled<2>(in, bytes, out);
  for (size_t at = done; at < bytes; at += size_t(unit)) {
    const size_t pixel = at / (3 * size_t(unit)), s = at / size_t(unit) % 3;
    std::memcpy(out + at, in[s] + pixel * size_t(unit), size_t(unit));
  }
}

// ---- Associated alpha: the file's colours are multiplied by its alpha, in
// the file's own sample values (CIE Lab's a and b signed). Integers round
// to the nearest, halves away from zero, so that premultiplying what
// unpremultiplying gave returns the file's sample for every colour within
// its alpha: a run that changes nothing writes the file's bytes back.

// round(v × full / a), within [lo, hi]; 0 where a is 0.
int64_t unpremultiplied(int64_t v, int64_t a, int64_t full, int64_t lo, int64_t hi) {
  if (a <= 0) return 0;
  const int64_t m = (std::llabs(v) * full * 2 + a) / (2 * a);
  return std::clamp(v < 0 ? -m : m, lo, hi);
}

// round(c × a / full).
int64_t premultiplied(int64_t c, int64_t a, int64_t full) {
  const int64_t m = (std::llabs(c) * a * 2 + full) / (2 * full);
  return c < 0 ? -m : m;
}

template <class T>
int64_t loadInteger(const uint8_t* p, bool isSigned) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return isSigned ? int64_t(std::make_signed_t<T>(v)) : int64_t(v);
}

template <class T>
void storeInteger(uint8_t* p, int64_t v) {
  const T t = T(v);  // two's complement for the signed samples
  std::memcpy(p, &t, sizeof t);
}

// One colour sample with its alpha, `step` bytes apart from the next pixel's.
template <class T>
void unpremultiplySamples(uint8_t* colour, const uint8_t* alpha, size_t count, size_t step, bool isSigned) {
  constexpr int64_t full = std::numeric_limits<T>::max();
  const int64_t lo = isSigned ? -(full + 1) / 2 : 0, hi = isSigned ? full / 2 : full;
  for (size_t x = 0; x < count; ++x, colour += step, alpha += step) {
    const int64_t v = loadInteger<T>(colour, isSigned), a = loadInteger<T>(alpha, false);
    storeInteger<T>(colour, unpremultiplied(v, a, full, lo, hi));
  }
}

template <class T>
void premultiplySamples(uint8_t* colour, const uint8_t* alpha, size_t count, size_t step, bool isSigned) {
  constexpr int64_t full = std::numeric_limits<T>::max();
  for (size_t x = 0; x < count; ++x, colour += step, alpha += step) {
    const int64_t c = loadInteger<T>(colour, isSigned), a = loadInteger<T>(alpha, false);
    storeInteger<T>(colour, premultiplied(c, a, full));
  }
}

template <>
void unpremultiplySamples<float>(uint8_t* colour, const uint8_t* alpha, size_t count, size_t step, bool) {
  for (size_t x = 0; x < count; ++x, colour += step, alpha += step) {
    float v, a;
    std::memcpy(&v, colour, 4);
    std::memcpy(&a, alpha, 4);
    v = a != 0.0f ? v / a : 0.0f;
    std::memcpy(colour, &v, 4);
  }
}

template <>
void premultiplySamples<float>(uint8_t* colour, const uint8_t* alpha, size_t count, size_t step, bool) {
  for (size_t x = 0; x < count; ++x, colour += step, alpha += step) {
    float c, a;
    std::memcpy(&c, colour, 4);
    std::memcpy(&a, alpha, 4);
    c = c * a;
    std::memcpy(colour, &c, 4);
  }
}

// Unpremultiplies (or premultiplies) the colour samples of count pixels by
// their alpha samples; each pixel's pair lies `step` bytes after the last's.
void associateAlpha(bool premultiply, uint8_t* colour, const uint8_t* alpha, size_t count, size_t step, int bpc,
                    bool isSigned) {
  switch (bpc) {
  case 1:
    premultiply ? premultiplySamples<uint8_t>(colour, alpha, count, step, isSigned)
                : unpremultiplySamples<uint8_t>(colour, alpha, count, step, isSigned);
    break;
  case 2:
    premultiply ? premultiplySamples<uint16_t>(colour, alpha, count, step, isSigned)
                : unpremultiplySamples<uint16_t>(colour, alpha, count, step, isSigned);
    break;
  default:
    premultiply ? premultiplySamples<float>(colour, alpha, count, step, isSigned)
                : unpremultiplySamples<float>(colour, alpha, count, step, isSigned);
    break;
  }
}

// Strips are decoded and encoded on several threads when the image is
// large enough to pay for the threads and the extra file handles, and a
// strip is small enough that a buffer per thread costs little.
constexpr uint64_t kParallelFromBytes = uint64_t(1) << 20;
constexpr uint64_t kLargestParallelStrip = uint64_t(4) << 20;
constexpr unsigned kMostCoderThreads = 8;
constexpr uint32_t kStripsPerTask = 16;
constexpr uint32_t kTasksAheadPerThread = 4;

// Threads that code strips at once: the job pool's workers and the
// caller, at most kMostCoderThreads (each reader holds a file handle).
unsigned coderThreads() {
  const unsigned workers = unsigned(MT::JobsPool::instance().threadCount());
  return std::max(1u, std::min({workers + 1, MT::usableProcessors(), kMostCoderThreads}));
}

// Runs task(worker, k) for k in [0, count) on `threads` workers of the job
// pool (the caller among them), in rising k per worker; returns when all
// are done. A worker's state may be kept by its index: each index runs on
// one thread.
template <class Task>
void runTasks(uint32_t count, unsigned threads, const Task& task) {
  std::atomic<uint32_t> next{0};
  MT::parallelFor(
      0, threads,
      [&](uint32_t begin, uint32_t end) {
        for (uint32_t w = begin; w < end; ++w)
          for (uint32_t k; (k = next.fetch_add(1)) < count;) task(unsigned(w), k);
      },
      1, threads);
}

// The first failure in file order among several threads: the lowest strip
// that failed, its first row and the text.
class FirstFailure {
public:
  void note(uint32_t strip, uint32_t row, const std::string& why) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (strip < m_strip.load(std::memory_order_relaxed)) {
      m_strip.store(strip, std::memory_order_relaxed);
      m_row = row;
      m_why = why;
    }
  }
  // Whether a strip before this one failed: then this one need not be read.
  bool before(uint32_t strip) const { return m_strip.load(std::memory_order_relaxed) < strip; }
  bool any() const { return m_strip.load(std::memory_order_relaxed) != kNone; }
  uint32_t row() const { return m_row; }
  const std::string& why() const { return m_why; }

private:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  std::mutex m_mutex;
  std::atomic<uint32_t> m_strip{kNone};
  uint32_t m_row = 0;
  std::string m_why;
};

}  // namespace

namespace {

// "64-bit floating-point", "8-bit signed integer": what a file's samples are.
std::string sampleKind(uint16_t bits, uint16_t format) {
  const std::string size = std::to_string(bits) + "-bit ";
  switch (format) {
  case SAMPLEFORMAT_UINT: return size + "unsigned integer";
  case SAMPLEFORMAT_INT: return size + "signed integer";
  case SAMPLEFORMAT_IEEEFP: return size + "floating-point";
  case SAMPLEFORMAT_COMPLEXINT: return size + "complex integer";
  case SAMPLEFORMAT_COMPLEXIEEEFP: return size + "complex floating-point";
  default: return size + "samples of an unknown format (" + std::to_string(format) + ")";
  }
}

}  // namespace

bool looksLikeTiff(const std::string& head) {
  return head.size() >= 4 && ((head.compare(0, 4, "II*\0", 4) == 0) || (head.compare(0, 4, "MM\0*", 4) == 0) ||
                              (head.compare(0, 4, "II+\0", 4) == 0) || (head.compare(0, 4, "MM\0+", 4) == 0));
}

namespace {

// The image's planes in the file's sample order: base[s] is the first row
// of the plane that sample s of every pixel goes to.
struct SamplePlanes {
  std::vector<uint8_t*> base;
  size_t rowBytes = 0;
  uint8_t* row(size_t s, uint32_t y) const { return base[s] + size_t(y) * rowBytes; }
};

// takeRow(decoded row, plane p of the file, row y) copies the samples of
// a decoded row into their planes.
template <class TakeRow>
void readRowByRow(TIFF* t, const std::string& path, uint32_t height, size_t planes, size_t scanline,
                  const TakeRow& takeRow) {
  std::vector<uint8_t> line(scanline);
  for (size_t p = 0; p < planes; ++p)
    for (uint32_t y = 0; y < height; ++y) {
      if (TIFFReadScanline(t, line.data(), y, uint16_t(p)) < 0)
        fail(path, "cannot read TIFF row " + std::to_string(y) + " (" + t_lastTiffError + ")");
      takeRow(line.data(), p, y);
    }
}

// Whether the file's strips may go to LzwDecoder first: LZW bytes that
// libtiff hands over as they are decoded (no predictor, no bit or byte
// order to turn).
bool ownLzwStrips(TIFF* t) {
  uint16_t compression = COMPRESSION_NONE, predictor = PREDICTOR_NONE, fillOrder = FILLORDER_MSB2LSB;
  TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &compression);
  TIFFGetFieldDefaulted(t, TIFFTAG_PREDICTOR, &predictor);
  TIFFGetFieldDefaulted(t, TIFFTAG_FILLORDER, &fillOrder);
  return compression == COMPRESSION_LZW && predictor == PREDICTOR_NONE && fillOrder == FILLORDER_MSB2LSB &&
         !TIFFIsByteSwapped(t);
}

// One strip of `size` decoded bytes into `out` (which has
// LzwDecoder::kOutputSlack bytes more): through LzwDecoder when the strip is
// one it takes, else, and for every stream it refuses, through libtiff,
// whose decoding and errors are the rule.
class StripReader {
public:
  explicit StripReader(bool ownLzw) : m_ownLzw(ownLzw) {}

  bool read(TIFF* t, uint32_t index, uint8_t* out, size_t size) {
    if (m_ownLzw && ownDecode(t, index, out, size)) return true;
    return TIFFReadEncodedStrip(t, index, out, tmsize_t(size)) >= tmsize_t(size);
  }

private:
  bool ownDecode(TIFF* t, uint32_t index, uint8_t* out, size_t size) {
    const uint64_t raw = TIFFGetStrileByteCount(t, index);
    // A stream the writers make takes at most 12 bits a byte and a few
    // codes more; a larger count is left to libtiff.
    if (raw == 0 || raw > uint64_t(size) * 2 + 64) return false;
    try {
      m_raw.resize(size_t(raw));
    } catch (const std::bad_alloc&) {
      return false;  // libtiff's own buffers, and errors, then
    }
    if (TIFFReadRawStrip(t, index, m_raw.data(), tmsize_t(raw)) != tmsize_t(raw)) return false;
    return m_decoder.decode(m_raw.data(), m_raw.size(), out, size);
  }

  bool m_ownLzw;
  LzwDecoder m_decoder;
  std::vector<uint8_t> m_raw;
};

// The entries of a page that say what its image is, beyond its samples.
constexpr uint32_t kTextTags[] = {TIFFTAG_DOCUMENTNAME, TIFFTAG_IMAGEDESCRIPTION, TIFFTAG_MAKE,
                                  TIFFTAG_MODEL,        TIFFTAG_PAGENAME,         TIFFTAG_DATETIME,
                                  TIFFTAG_ARTIST,       TIFFTAG_HOSTCOMPUTER,     TIFFTAG_COPYRIGHT};

void readDescription(TIFF* t, TiffStorage& storage) {
  float x = 0, y = 0;
  if (TIFFGetField(t, TIFFTAG_XRESOLUTION, &x) && TIFFGetField(t, TIFFTAG_YRESOLUTION, &y) && std::isfinite(x) &&
      std::isfinite(y) && x > 0 && y > 0) {
    storage.xResolution = x;
    storage.yResolution = y;
    storage.resolutionUnit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(t, TIFFTAG_RESOLUTIONUNIT, &storage.resolutionUnit);
  }
  for (uint32_t tag : kTextTags) {
    const char* text = nullptr;
    if (TIFFGetField(t, tag, &text) && text) storage.texts.emplace_back(tag, text);
  }
  uint32_t size = 0;
  const void* data = nullptr;
  if (TIFFGetField(t, TIFFTAG_XMLPACKET, &size, &data) && data)
    storage.xmp.assign(static_cast<const char*>(data), size);
  size = 0;
  data = nullptr;
  if (TIFFGetField(t, TIFFTAG_PHOTOSHOP, &size, &data) && data)
    storage.imageResources.assign(static_cast<const char*>(data), size);
}

// A strip or tile whose bytes lie past the end of the file: said in words
// before any decoder meets it (libtiff would report a short read of a
// negative size). An uncompressed one is read only as far as its samples
// go, which some writers' byte counts overshoot.
void checkStrilesWithinFile(TIFF* t, const std::string& path) {
  struct stat st;
  if (::fstat(TIFFFileno(t), &st) != 0) return;
  const uint64_t fileSize = uint64_t(st.st_size);
  const bool tiled = TIFFIsTiled(t);
  uint16_t compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &compression);
  uint32_t height = 0, rowsPerStrip = 0;
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  rowsPerStrip = std::max(1u, std::min(rowsPerStrip, height));
  const uint32_t stripsPerPlane = (height + rowsPerStrip - 1) / rowsPerStrip;
  const uint32_t count = tiled ? TIFFNumberOfTiles(t) : TIFFNumberOfStrips(t);
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t offset = TIFFGetStrileOffset(t, i);
    uint64_t bytes = TIFFGetStrileByteCount(t, i);
    if (bytes == 0) continue;  // a missing strip, which the decoder reports itself
    if (compression == COMPRESSION_NONE) {
      const uint32_t first = i % stripsPerPlane * rowsPerStrip;
      const uint64_t samples =
          uint64_t(tiled ? TIFFTileSize64(t) : TIFFVStripSize64(t, std::min(rowsPerStrip, height - first)));
      bytes = std::min(bytes, samples);
    }
    const std::string what = std::string(tiled ? "tile " : "strip ") + std::to_string(i);
    if (offset >= fileSize)
      fail(path, what + " lies outside the file (offset " + std::to_string(offset) + ", file size " +
                     std::to_string(fileSize) + ")");
    if (bytes > fileSize - offset)
      fail(path, what + " runs past the end of the file (offset " + std::to_string(offset) + ", " +
                     std::to_string(bytes) + " bytes, file size " + std::to_string(fileSize) + ")");
  }
}

void writeDescription(TIFF* t, const TiffStorage& stored) {
  if (stored.xResolution > 0) {
    TIFFSetField(t, TIFFTAG_XRESOLUTION, double(stored.xResolution));
    TIFFSetField(t, TIFFTAG_YRESOLUTION, double(stored.yResolution));
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, stored.resolutionUnit);
  }
  for (const auto& [tag, text] : stored.texts) TIFFSetField(t, tag, text.c_str());
  if (!stored.xmp.empty()) TIFFSetField(t, TIFFTAG_XMLPACKET, uint32_t(stored.xmp.size()), stored.xmp.data());
  if (!stored.imageResources.empty())
    TIFFSetField(t, TIFFTAG_PHOTOSHOP, uint32_t(stored.imageResources.size()), stored.imageResources.data());
}

// The same, strips decoded on several threads, each with its own handle on
// the file (libtiff keeps one decoder state per handle). A failure reports
// the first row of the lowest strip that failed.
template <class TakeRow>
void readStripsInParallel(const std::string& path, TIFFOpenOptions* options, uint32_t height, uint32_t rowsPerStrip,
                          size_t planes, unsigned threads, bool ownLzw, const TakeRow& takeRow) {
  const uint32_t stripsPerPlane = (height + rowsPerStrip - 1) / rowsPerStrip;
  const uint32_t strips = stripsPerPlane * uint32_t(planes);
  const uint32_t tasks = (strips + kStripsPerTask - 1) / kStripsPerTask;
  FirstFailure failure;
  // Per thread, kept from task to task: the handle, its decoder and strip.
  struct Worker {
    TiffPtr handle;
    std::unique_ptr<StripReader> reader;
    std::vector<uint8_t> buffer;
  };
  std::vector<Worker> workers(std::max(1u, std::min<unsigned>(threads, tasks)));
  runTasks(tasks, unsigned(workers.size()), [&](unsigned w, uint32_t k) {
    Worker& own = workers[w];
    if (!own.handle) {
      t_lastTiffError.clear();
      own.handle.reset(TIFFOpenExt(path.c_str(), "r", options));
    }
    TIFF* handle = own.handle.get();
    const uint32_t first = k * kStripsPerTask, last = std::min(strips, first + kStripsPerTask);
    if (!handle) {
      failure.note(first, first % stripsPerPlane * rowsPerStrip, t_lastTiffError);
      return;
    }
    if (!own.reader) {
      own.reader = std::make_unique<StripReader>(ownLzw);
      own.buffer.resize(size_t(TIFFStripSize(handle)) + LzwDecoder::kOutputSlack);
    }
    std::vector<uint8_t>& buffer = own.buffer;
    StripReader& reader = *own.reader;
    // Strips before a failure are still read, so that the failure reported
    // is the first in the file whichever thread meets which first.
    for (uint32_t strip = first; strip < last && !failure.before(strip); ++strip) {
      const uint32_t p = strip / stripsPerPlane, y0 = strip % stripsPerPlane * rowsPerStrip;
      const uint32_t rows = std::min(rowsPerStrip, height - y0);
      const tmsize_t scanline = TIFFScanlineSize(handle);
      const uint32_t index = TIFFComputeStrip(handle, y0, uint16_t(p));
      if (!reader.read(handle, index, buffer.data(), size_t(rows) * size_t(scanline))) {
        failure.note(strip, y0, t_lastTiffError);
        return;
      }
      for (uint32_t r = 0; r < rows; ++r) takeRow(buffer.data() + size_t(r) * size_t(scanline), p, y0 + r);
    }
  });
  if (failure.any()) fail(path, "cannot read TIFF row " + std::to_string(failure.row()) + " (" + failure.why() + ")");
}

// The first directory's shape: its size and how its samples are stored.
struct TiffLayout {
  uint32_t width = 0, height = 0;
  uint16_t bits = 1, samples = 1, photometric = 0, format = SAMPLEFORMAT_UINT, planar = PLANARCONFIG_CONTIG;
};

TiffLayout readLayout(TIFF* t, const std::string& path, uint64_t maxPixels) {
  TiffLayout l;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &l.width);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &l.height);
  TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &l.bits);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &l.samples);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &l.format);
  TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &l.planar);
  if (!TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &l.photometric)) fail(path, "TIFF without a photometric interpretation");

  if (l.width == 0 || l.height == 0 || l.width > 0x7FFFFFFF || l.height > 0x7FFFFFFF) fail(path, "bad TIFF image size");
  if (uint64_t(l.width) * l.height > maxPixels)
    fail(path, "image too large (" + std::to_string(l.width) + "x" + std::to_string(l.height) + " pixels; at most " +
                   std::to_string(maxPixels) + " are read)");
  if (l.samples > kMaxTiffSamples) fail(path, "TIFF with " + std::to_string(l.samples) + " samples per pixel");
  return l;
}

int bytesPerSample(const TiffLayout& l, const std::string& path) {
  if (l.bits == 8 && l.format == SAMPLEFORMAT_UINT) return 1;
  if (l.bits == 16 && l.format == SAMPLEFORMAT_UINT) return 2;
  if (l.bits == 32 && l.format == SAMPLEFORMAT_IEEEFP) return 4;
  fail(path, "unsupported TIFF samples (" + sampleKind(l.bits, l.format) +
                 "); 8-bit and 16-bit unsigned integer and 32-bit floating-point samples are read");
}

// The colour model of the photometric interpretation, and what the samples
// need before the engine takes them.
struct TiffColours {
  int count = 0;
  bool invert = false, signedLab = false;
};

TiffColours readColours(TIFF* t, const TiffLayout& l, HostImage& image, const std::string& path) {
  TiffColours c;
  switch (l.photometric) {
  case PHOTOMETRIC_MINISWHITE: c.invert = true; [[fallthrough]];
  case PHOTOMETRIC_MINISBLACK:
    image.colorMode = HostGrey;
    c.count = 1;
    break;
  case PHOTOMETRIC_RGB:
    image.colorMode = HostRGB;
    c.count = 3;
    break;
  case PHOTOMETRIC_SEPARATED: {
    uint16_t inkset = INKSET_CMYK;
    TIFFGetFieldDefaulted(t, TIFFTAG_INKSET, &inkset);
    if (inkset != INKSET_CMYK || l.samples < 4) fail(path, "separated TIFF that is not CMYK");
    image.colorMode = HostCMYK;
    c.count = 4;
    break;
  }
  case PHOTOMETRIC_CIELAB: c.signedLab = true; [[fallthrough]];
  case PHOTOMETRIC_ICCLAB:
    image.colorMode = HostLab;
    c.count = 3;
    break;
  default:
    fail(path, "unsupported TIFF photometric interpretation " + std::to_string(l.photometric) +
                   "; grey, RGB, CMYK and CIE Lab are read");
  }
  if (l.samples < c.count) fail(path, "TIFF has fewer samples than its colour model needs");
  image.iccLab = l.photometric == PHOTOMETRIC_ICCLAB;
  return c;
}

// The kinds of the extra samples. The first extra sample that is alpha goes
// to the engine as the alpha; the others (spot colours, masks, data the
// file leaves unspecified) are kept aside as they are.
std::vector<uint16_t> readExtraKinds(TIFF* t, size_t extras, HostImage& image) {
  uint16_t kindCount = 0;
  uint16_t* kinds = nullptr;
  TIFFGetFieldDefaulted(t, TIFFTAG_EXTRASAMPLES, &kindCount, &kinds);
  std::vector<uint16_t> extraKinds(extras, EXTRASAMPLE_UNSPECIFIED);
  for (size_t i = 0; i < extras && i < kindCount && kinds; ++i) extraKinds[i] = kinds[i];
  const auto alphaAt = std::find_if(extraKinds.begin(), extraKinds.end(), [](uint16_t k) {
    return k == EXTRASAMPLE_ASSOCALPHA || k == EXTRASAMPLE_UNASSALPHA;
  });
  image.hasAlpha = alphaAt != extraKinds.end();
  image.associatedAlpha = image.hasAlpha && *alphaAt == EXTRASAMPLE_ASSOCALPHA;
  image.keptBeforeAlpha = image.hasAlpha ? size_t(alphaAt - extraKinds.begin()) : 0;
  return extraKinds;
}

// The profile, how the file stores its samples (for the written file to
// store them so), the orientation and the pages after the first.
void readStoredForm(TIFF* t, const TiffLayout& l, HostImage& image, const std::string& path) {
  uint32_t iccLength = 0;
  void* iccData = nullptr;
  if (TIFFGetField(t, TIFFTAG_ICCPROFILE, &iccLength, &iccData) && iccData && iccLength)
    image.iccProfile.assign(static_cast<const char*>(iccData), iccLength);

  TiffStorage storage;
  TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &storage.compression);
  TIFFGetFieldDefaulted(t, TIFFTAG_PREDICTOR, &storage.predictor);
  storage.separatePlanes = l.planar == PLANARCONFIG_SEPARATE;
  storage.bigEndian = TIFFIsBigEndian(t);
  storage.bigTiff = TIFFIsBigTIFF(t);
  if (!TIFFIsTiled(t)) {
    storage.rowsPerStrip = l.height;
    TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &storage.rowsPerStrip);
  } else {
    TIFFGetField(t, TIFFTAG_TILEWIDTH, &storage.tileWidth);
    TIFFGetField(t, TIFFTAG_TILELENGTH, &storage.tileLength);
  }
  readDescription(t, storage);
  storage.subDirectories = TiffSubDirectories::read(path, storage.leftOut);
  image.stored.tiff = storage;
  uint16_t orientation = 0;
  if (TIFFGetField(t, TIFFTAG_ORIENTATION, &orientation) && orientation >= 1 && orientation <= 8)
    image.stored.orientation = orientation;
  // Pages after the first come back as they are, or the file is refused
  // now, before any work on it.
  if (TIFFNumberOfDirectories(t) > 1) image.stored.tiffPages = TiffPages::read(path, image.stored.tiff->leftOut);
}

// Where the file's decoded samples go in the image's planes.
struct SampleCopy {
  SamplePlanes planesOf;
  uint32_t width = 0;
  uint16_t samples = 1;
  int bpc = 1;
  bool contig = true;
  size_t stride = 1;  // samples from one pixel to the next
  size_t planes = 1;  // the file's planes

  // Sample c of count pixels of a buffer of interleaved (contig) or
  // single-sample (separate) pixels.
  void take(const uint8_t* in, size_t c, size_t count, uint8_t* out) const {
    const size_t first = contig ? c : 0;
    switch (bpc) {
    case 1: gather<1>(in, first, stride, count, out); break;
    case 2: gather<2>(in, first, stride, count, out); break;
    default: gather<4>(in, first, stride, count, out); break;
    }
  }

  // The samples of one decoded row (all of them, or those of plane p of a
  // separate-planes file) into the planes' row y.
  void takeRow(const uint8_t* in, size_t p, uint32_t y) const {
    if (contig && samples == 3 && bpc <= 2) {
      uint8_t* const rows[3] = {planesOf.row(0, y), planesOf.row(1, y), planesOf.row(2, y)};
      splitThree(in, size_t(width), bpc, rows);
      return;
    }
    for (size_t s = contig ? 0 : p; s < (contig ? size_t(samples) : p + 1); ++s)
      take(in, s, size_t(width), planesOf.row(s, y));
  }
};

// The planes for the colours, then the extra samples in file order: the
// alpha's, and new planes for those kept aside.
SampleCopy sampleCopyOf(HostImage& image, const TiffLayout& l, int colorCount,
                        const std::vector<uint16_t>& extraKinds) {
  const auto codes = image.channels();
  SampleCopy copy;
  copy.planesOf.rowBytes = image.rowBytes();
  for (int c = 0; c < colorCount; ++c) copy.planesOf.base.push_back(image.row(codes[size_t(c)], 0));
  for (size_t i = 0; i < extraKinds.size(); ++i) {
    if (image.hasAlpha && i == image.keptBeforeAlpha) {
      copy.planesOf.base.push_back(image.row(HostAlpha, 0));
      continue;
    }
    auto plane = std::make_shared<PlaneBuffer>(image.planeBytes());
    copy.planesOf.base.push_back(plane->data());
    image.keptChannels.push_back({extraKinds[i], std::move(plane)});
  }
  copy.width = l.width;
  copy.samples = l.samples;
  copy.bpc = image.bytesPerChannel;
  copy.contig = l.planar == PLANARCONFIG_CONTIG;
  copy.stride = copy.contig ? size_t(l.samples) : 1;
  copy.planes = copy.contig ? 1 : size_t(l.samples);
  return copy;
}

void readTiles(TIFF* t, const std::string& path, const TiffLayout& l, const SampleCopy& copy, uint64_t maxPixels,
               uint64_t bufferBudget) {
  const uint32_t width = l.width, height = l.height;
  const size_t stride = copy.stride;
  const int bpc = copy.bpc;
  uint32_t tw = 0, th = 0;
  TIFFGetField(t, TIFFTAG_TILEWIDTH, &tw);
  TIFFGetField(t, TIFFTAG_TILELENGTH, &th);
  const tmsize_t tileSize = TIFFTileSize(t);
  if (tw == 0 || th == 0 || uint64_t(tw) * th > maxPixels || uint64_t(tileSize) > bufferBudget ||
      tileSize < tmsize_t(uint64_t(tw) * th * stride * bpc))
    fail(path, "bad TIFF tiles");
  checkStrilesWithinFile(t, path);
  std::vector<uint8_t> tile(static_cast<size_t>(tileSize));
  for (size_t p = 0; p < copy.planes; ++p)
    for (uint32_t ty = 0; ty < height; ty += th)
      for (uint32_t tx = 0; tx < width; tx += tw) {
        if (TIFFReadTile(t, tile.data(), tx, ty, 0, uint16_t(p)) < 0)
          fail(path, "cannot read a TIFF tile (" + t_lastTiffError + ")");
        const uint32_t w = std::min(tw, width - tx), h = std::min(th, height - ty);
        for (uint32_t y = 0; y < h; ++y) {
          const uint8_t* in = tile.data() + size_t(y) * tw * stride * bpc;
          for (size_t c = copy.contig ? 0 : p; c < (copy.contig ? size_t(l.samples) : p + 1); ++c)
            copy.take(in, c, w, copy.planesOf.row(c, ty + y) + size_t(tx) * bpc);
        }
      }
}

// Strips row by row, or decoded on several threads when the image is large
// and its strips are many and small enough.
void readStrips(TIFF* t, const std::string& path, TIFFOpenOptions* options, const TiffLayout& l, const SampleCopy& copy,
                uint64_t bufferBudget) {
  const uint32_t width = l.width, height = l.height;
  const int bpc = copy.bpc;
  const tmsize_t scanline = TIFFScanlineSize(t);
  if (scanline < tmsize_t(size_t(width) * copy.stride * bpc)) fail(path, "TIFF scanline shorter than its width");
  if (uint64_t(scanline) > bufferBudget) fail(path, "TIFF rows too long to read");
  checkStrilesWithinFile(t, path);
  uint32_t rowsPerStrip = height;
  TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  rowsPerStrip = std::max(1u, std::min(rowsPerStrip, height));
  const uint64_t stripBytes = uint64_t(rowsPerStrip) * uint64_t(scanline);
  const uint64_t imageBytes = uint64_t(width) * height * l.samples * uint64_t(bpc);
  const unsigned threads = coderThreads();
  const auto takeRow = [&copy](const uint8_t* in, size_t p, uint32_t y) { copy.takeRow(in, p, y); };
  if (threads > 1 && rowsPerStrip < height && imageBytes >= kParallelFromBytes && stripBytes <= kLargestParallelStrip) {
    readStripsInParallel(path, options, height, rowsPerStrip, copy.planes, threads, ownLzwStrips(t), takeRow);
  } else {
    readRowByRow(t, path, height, copy.planes, size_t(scanline), takeRow);
  }
}

// The samples as the engine takes them: alpha unassociated, white-is-zero
// grey inverted, signed Lab made offset, ICC Lab lightness rescaled.
void toHostSamples(HostImage& image, const TiffColours& colours) {
  const auto codes = image.channels();
  const int bpc = image.bytesPerChannel;
  const size_t width = size_t(image.width);
  for (int y = 0; y < image.height; ++y) {
    if (image.associatedAlpha)
      for (int c = 0; c < colours.count; ++c)
        associateAlpha(false, image.row(codes[size_t(c)], y), image.row(HostAlpha, y), width, size_t(bpc), bpc,
                       colours.signedLab && c > 0);
    if (colours.invert) invertSamples(image.row(HostGreyChannel, y), width, bpc);
    if (colours.signedLab && bpc != 4) {
      flipSignBit(image.row(HostLabA, y), width, bpc);
      flipSignBit(image.row(HostLabB, y), width, bpc);
    }
    if (image.iccLab && bpc == 2) image.lightnessAbove100 += iccLightnessToHost(image.row(HostLabL, y), width);
  }
}

}  // namespace

HostImage readTiffFile(const std::string& path, uint64_t maxPixels,
                       const std::function<void(const HostImage& image)>& shaped) {
  installHandlers();
  t_lastTiffError.clear();
  std::unique_ptr<TIFFOpenOptions, TiffOptionsFree> options(TIFFOpenOptionsAlloc());
  if (!options) fail(path, "cannot open as TIFF (out of memory)");
  const uint64_t pixels = std::min<uint64_t>(maxPixels, uint64_t(INT64_MAX) / kTiffBytesPerPixelBudget / 2);
  const uint64_t bufferBudget = kTiffBookkeepingBudget + pixels * kTiffBytesPerPixelBudget;
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(bufferBudget));
  TiffPtr tif(TIFFOpenExt(path.c_str(), "r", options.get()));
  if (!tif) fail(path, "cannot open as TIFF" + (t_lastTiffError.empty() ? "" : " (" + t_lastTiffError + ")"));
  TIFF* t = tif.get();

  const TiffLayout layout = readLayout(t, path, maxPixels);
  HostImage image;
  image.width = int(layout.width);
  image.height = int(layout.height);
  image.bytesPerChannel = bytesPerSample(layout, path);
  const TiffColours colours = readColours(t, layout, image, path);
  const std::vector<uint16_t> extraKinds = readExtraKinds(t, size_t(layout.samples - colours.count), image);
  readStoredForm(t, layout, image, path);

  image.allocate();
  if (shaped) shaped(image);
  const SampleCopy copy = sampleCopyOf(image, layout, colours.count, extraKinds);
  if (TIFFIsTiled(t))
    readTiles(t, path, layout, copy, maxPixels, bufferBudget);
  else
    readStrips(t, path, options.get(), layout, copy, bufferBudget);
  toHostSamples(image, colours);
  return image;
}

namespace {

// The launcher's own strip coders, for the compressions most files use:
// none, LZW, Deflate. Each strip is coded on its own, so its bytes are the
// ones libtiff would give it row by row, and is handed to libtiff raw.
bool ownCoder(uint16_t compression) {
  return compression == COMPRESSION_NONE || compression == COMPRESSION_LZW ||
         compression == COMPRESSION_ADOBE_DEFLATE || compression == COMPRESSION_DEFLATE;
}

class StripCoder {
public:
  explicit StripCoder(uint16_t compression) : m_compression(compression) {}

  static size_t boundFor(uint16_t compression, size_t bytes) {
    if (compression == COMPRESSION_LZW) return LzwEncoder::boundFor(bytes);
    if (compression == COMPRESSION_NONE) return bytes;
    return size_t(compressBound(uLong(bytes)));
  }

  // Codes n bytes into out (boundFor(n) bytes of room); the coded size.
  size_t code(const uint8_t* in, size_t n, uint8_t* out) {
    switch (m_compression) {
    case COMPRESSION_LZW: return m_lzw.encode(in, n, out);
    case COMPRESSION_NONE: std::memcpy(out, in, n); return n;
    default: {
      uLongf size = compressBound(uLong(n));
      if (compress2(out, &size, in, uLong(n), Z_DEFAULT_COMPRESSION) != Z_OK) throw std::bad_alloc();
      return size_t(size);
    }
    }
  }

private:
  uint16_t m_compression;
  LzwEncoder m_lzw;
};

// The strips of a file being written, coded by jobs of the job pool and
// written in order by the caller's thread as they become ready.
// fill(strip, rows) puts a strip's bytes into rows and returns how many.
template <class FillStrip>
void writeStripsInParallel(TIFF* t, const std::string& path, uint32_t strips, uint32_t stripsPerPlane,
                           uint32_t rowsPerStrip, size_t stripBytes, uint16_t compression, unsigned threads,
                           const FillStrip& fill) {
  const uint32_t tasks = (strips + kStripsPerTask - 1) / kStripsPerTask;
  auto rowOf = [&](uint32_t s) { return std::to_string(s % stripsPerPlane * rowsPerStrip); };

  struct Encoded {
    std::unique_ptr<uint8_t[]> bytes;  // the task's strips one after the other
    std::vector<size_t> ends;          // where each strip ends in bytes
    bool done = false;
    std::string why;  // empty when it went well
  };
  // A coder's tables and rows, lent to one job at a time and made by the
  // first job that needs one, which also clears its tables.
  struct Coder {
    explicit Coder(uint16_t compression) : coder(compression) {}
    StripCoder coder;
    std::vector<uint8_t> rows;
  };
  std::vector<std::unique_ptr<Coder>> idleCoders;
  std::vector<Encoded> encoded(tasks);
  // Room for any task's coded strips, without filling it first. Buffers
  // come back once their strips are in the file and go to the next tasks,
  // so that the pages stay mapped.
  const size_t taskBytes = size_t(kStripsPerTask) * StripCoder::boundFor(compression, stripBytes);
  std::vector<std::unique_ptr<uint8_t[]>> spare;
  std::mutex mutex;
  std::condition_variable ready;
  std::atomic<bool> stop{false};

  auto encode = [&](uint32_t k) {
    Encoded& e = encoded[k];
    const uint32_t first = k * kStripsPerTask, last = std::min(strips, first + kStripsPerTask);
    std::unique_ptr<Coder> coder;
    if (!stop.load()) {
      uint32_t s = first;
      try {
        {
          std::lock_guard<std::mutex> lock(mutex);
          if (!idleCoders.empty()) {
            coder = std::move(idleCoders.back());
            idleCoders.pop_back();
          }
          if (!spare.empty()) {
            e.bytes = std::move(spare.back());
            spare.pop_back();
          }
        }
        if (!coder) coder = std::make_unique<Coder>(compression);
        coder->rows.resize(stripBytes);
        if (!e.bytes) e.bytes.reset(new uint8_t[taskBytes]);
        size_t at = 0;
        for (; s < last; ++s) {
          const size_t n = fill(s, coder->rows.data());
          at += coder->coder.code(coder->rows.data(), n, e.bytes.get() + at);
          e.ends.push_back(at);
        }
      } catch (const std::bad_alloc&) {
        e.why = "cannot write TIFF row " + rowOf(s) + " (" + std::strerror(ENOMEM) + ")";
      } catch (const std::exception& problem) {
        e.why = "cannot write TIFF row " + rowOf(s) + " (" + problem.what() + ")";
      }
    }
    std::lock_guard<std::mutex> lock(mutex);
    if (coder) idleCoders.push_back(std::move(coder));
    e.done = true;
    ready.notify_all();
  };

  MT::JobsPool& pool = MT::JobsPool::instance();
  const int32_t group = pool.acquireGroup(tasks);
  // Coding runs at most a few tasks per thread ahead of the writing, so
  // that the coded strips waiting in memory stay few; without a group of
  // the pool's free the caller codes each task itself before writing it.
  const uint32_t lead = kTasksAheadPerThread * threads;
  uint32_t queued = 0;
  auto queueUpTo = [&](uint32_t end) {
    for (end = std::min(end, tasks); queued < end; ++queued) {
      const uint32_t k = queued;
      pool.push([&encode, k] { encode(k); }, group);
    }
  };
  std::string why;
  if (group >= 0) queueUpTo(lead);
  for (uint32_t k = 0; k < tasks && why.empty(); ++k) {
    Encoded& e = encoded[k];
    if (group < 0) {
      encode(k);
    } else {
      std::unique_lock<std::mutex> lock(mutex);
      ready.wait(lock, [&] { return e.done; });
    }
    why = e.why;
    for (uint32_t i = 0; i < e.ends.size() && why.empty(); ++i) {
      const size_t begin = i == 0 ? 0 : e.ends[i - 1], size = e.ends[i] - begin;
      const uint32_t s = k * kStripsPerTask + i;
      if (TIFFWriteRawStrip(t, s, e.bytes.get() + begin, tmsize_t(size)) < 0)
        why = "cannot write TIFF row " + rowOf(s) + " (" + t_lastTiffError + ")";
    }
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (e.bytes) spare.push_back(std::move(e.bytes));
    }
    if (group >= 0) queueUpTo(k + 1 + lead);
  }
  if (group >= 0) {
    // Tasks never queued still count for the group; those queued after a
    // failure code nothing.
    stop = true;
    for (; queued < tasks; ++queued) pool.push([] {}, group);
    pool.wait(group);
  }
  if (!why.empty()) fail(path, why);
}

// The file a TIFF is written to, through a buffer: libtiff sends every
// strip with a seek and a write of its own, and thousands of small system
// calls cost more than the bytes they carry. A write anywhere but at the
// buffer's end, a read and a close send the buffered bytes first, so the
// file reads as if it had been written directly. The file stays open
// after libtiff closes it, for the pages that follow the first; the
// descriptor is the caller's to close.
class BufferedOutput {
public:
  static constexpr size_t kCapacity = size_t(1) << 20;

  explicit BufferedOutput(int fd) : m_fd(fd) { m_buffer.reserve(kCapacity); }
  BufferedOutput(const BufferedOutput&) = delete;
  BufferedOutput& operator=(const BufferedOutput&) = delete;

  // Sends the buffered bytes; false (errno set) when the file took them not.
  bool flush() {
    if (!writeAt(m_buffer.data(), m_buffer.size(), m_start)) return false;
    m_buffer.clear();
    return true;
  }

  static tmsize_t write(thandle_t h, void* data, tmsize_t n) {
    auto* f = static_cast<BufferedOutput*>(h);
    const size_t size = size_t(n);
    if (!f->m_buffer.empty() &&
        (f->m_position != f->m_start + f->m_buffer.size() || f->m_buffer.size() + size > kCapacity) && !f->flush())
      return 0;  // libtiff reports the short write
    if (size >= kCapacity) {
      // Large enough to go as it is.
      if (!f->writeAt(static_cast<const uint8_t*>(data), size, f->m_position)) return 0;
      f->m_position += size;
      return n;
    }
    if (f->m_buffer.empty()) f->m_start = f->m_position;
    f->m_buffer.insert(f->m_buffer.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    f->m_position += size;
    return n;
  }
  static tmsize_t read(thandle_t h, void* data, tmsize_t n) {
    auto* f = static_cast<BufferedOutput*>(h);
    if (!f->flush()) return -1;
    const ssize_t got = ::pread(f->m_fd, data, size_t(n), off_t(f->m_position));
    if (got > 0) f->m_position += uint64_t(got);
    return tmsize_t(got);
  }
  static toff_t seek(thandle_t h, toff_t offset, int whence) {
    auto* f = static_cast<BufferedOutput*>(h);
    const uint64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->m_position : f->size();
    f->m_position = base + offset;
    return f->m_position;
  }
  static int close(thandle_t h) { return static_cast<BufferedOutput*>(h)->flush() ? 0 : -1; }
  static toff_t fileSize(thandle_t h) { return static_cast<BufferedOutput*>(h)->size(); }
  static int map(thandle_t, void**, toff_t*) { return 0; }
  static void unmap(thandle_t, void*, toff_t) {}

private:
  bool writeAt(const uint8_t* data, size_t size, uint64_t offset) {
    size_t done = 0;
    while (done < size) {
      const ssize_t n = ::pwrite(m_fd, data + done, size - done, off_t(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n == 0) errno = EIO;
      if (n <= 0) return false;
      done += size_t(n);
    }
    m_fileSize = std::max(m_fileSize, offset + size);
    return true;
  }
  uint64_t size() const { return std::max(m_fileSize, m_start + m_buffer.size()); }

  int m_fd;
  std::vector<uint8_t> m_buffer;  // the bytes of [m_start, m_start + size) not yet sent
  uint64_t m_start = 0;
  uint64_t m_position = 0;
  uint64_t m_fileSize = 0;  // what the file holds already
};

}  // namespace

namespace {

// How the file's strips are coded: the compression and predictor the read
// file had where they can be written for this image, else LZW without a
// predictor; note says why when the file's could not be kept.
struct TiffCoding {
  uint16_t compression = COMPRESSION_LZW;
  uint16_t predictor = PREDICTOR_NONE;
  std::string note;
};

// The read file's strip height where such a strip stays small enough to
// hold in memory and to code on several threads beside others; else the
// writer's own (strips of about 8 kB). Strips as the file had them keep a
// compressed file about its size: a coder starts afresh at every strip.
uint32_t rowsPerStripFor(TIFF* t, const TiffStorage& stored, int width, int height, uint16_t samples, int bpc,
                         bool separate) {
  const uint64_t lineBytes = uint64_t(width) * (separate ? 1u : samples) * uint64_t(bpc);
  const uint32_t rows = std::min(stored.rowsPerStrip, uint32_t(height));
  if (rows > 0 && rows * lineBytes <= kLargestParallelStrip) return rows;
  return TIFFDefaultStripSize(t, 0);
}

bool takesPredictor(uint16_t compression) {
  return compression == COMPRESSION_LZW || compression == COMPRESSION_ADOBE_DEFLATE ||
         compression == COMPRESSION_DEFLATE || compression == COMPRESSION_ZSTD || compression == COMPRESSION_LZMA;
}

TiffCoding codingFor(const TiffStorage& stored, int bpc, uint16_t photometric, uint16_t samples) {
  TiffCoding c;
  const uint16_t wanted = stored.compression;
  bool writable = false;
  switch (wanted) {
  case COMPRESSION_NONE:
  case COMPRESSION_LZW:
  case COMPRESSION_ADOBE_DEFLATE:
  case COMPRESSION_DEFLATE:
  case COMPRESSION_PACKBITS:
  case COMPRESSION_ZSTD:
  case COMPRESSION_LZMA: writable = true; break;
  case COMPRESSION_JPEG:
    writable = bpc == 1 && (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_RGB ||
                            photometric == PHOTOMETRIC_SEPARATED);
    break;
  case COMPRESSION_WEBP: writable = bpc == 1 && photometric == PHOTOMETRIC_RGB && (samples == 3 || samples == 4); break;
  default: break;
  }
  if (!writable || !TIFFIsCODECConfigured(wanted)) {
    const TIFFCodec* codec = TIFFFindCODEC(wanted);
    c.note = std::string("the read file's compression (") + (codec ? codec->name : std::to_string(wanted).c_str()) +
             ") cannot be written for this image; written with LZW";
    return c;
  }
  c.compression = wanted;
  if (takesPredictor(wanted) &&
      (stored.predictor == PREDICTOR_HORIZONTAL || (stored.predictor == PREDICTOR_FLOATINGPOINT && bpc == 4)))
    c.predictor = stored.predictor;
  return c;
}

// Horizontal differencing over one row of `count` samples `stride` apart,
// on the samples' values, as the predictor defines it.
template <class T>
void differenceRow(uint8_t* row, size_t count, size_t stride) {
  for (size_t i = count; i-- > stride;) {
    T v, left;
    std::memcpy(&v, row + i * sizeof(T), sizeof(T));
    std::memcpy(&left, row + (i - stride) * sizeof(T), sizeof(T));
    v = T(v - left);
    std::memcpy(row + i * sizeof(T), &v, sizeof(T));
  }
}

void swapSamples(uint8_t* p, size_t count, int bytes) {
  for (size_t i = 0; i < count; ++i, p += bytes) std::reverse(p, p + bytes);
}

struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

namespace {

// The file's samples in order: colours, then the extra samples as the read
// file had them, the alpha among them in its place.
struct FileSamples {
  std::vector<const uint8_t*> base;  // each sample's plane, its first row
  std::vector<uint16_t> extraKinds;
  size_t alphaAt = 0;  // the alpha's place among the extra samples
};

FileSamples fileSamplesOf(const HostImage& image, const std::vector<uint8_t>& colours, const std::string& path) {
  FileSamples f;
  for (uint8_t code : colours) f.base.push_back(image.row(code, 0));
  f.alphaAt = std::min(image.keptBeforeAlpha, image.keptChannels.size());
  for (size_t i = 0; i <= image.keptChannels.size(); ++i) {
    if (image.hasAlpha && i == f.alphaAt) {
      f.base.push_back(image.row(HostAlpha, 0));
      f.extraKinds.push_back(image.associatedAlpha ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA);
    }
    if (i == image.keptChannels.size()) break;
    const KeptChannel& kept = image.keptChannels[i];
    if (!kept.plane || kept.plane->size() != image.planeBytes()) fail(path, "extra channel of another size");
    f.base.push_back(kept.plane->data());
    f.extraKinds.push_back(kept.kind);
  }
  if (f.base.size() > kMaxTiffSamples) fail(path, "too many channels for a TIFF file");
  return f;
}

uint16_t photometricOf(const HostImage& image, const std::string& path) {
  switch (image.colorMode) {
  case HostGrey: return PHOTOMETRIC_MINISBLACK;
  case HostRGB: return PHOTOMETRIC_RGB;
  case HostCMYK: return PHOTOMETRIC_SEPARATED;
  case HostLab: return image.iccLab ? PHOTOMETRIC_ICCLAB : PHOTOMETRIC_CIELAB;
  default: fail(path, "image without a colour model");
  }
}

// The file's rows made from the image's planes: interleaved or one plane
// at a time, and for the launcher's own coders differenced and in the
// file's byte order, which libtiff's coders do themselves.
struct TiffRowMaker {
  const std::vector<const uint8_t*>& sampleBase;
  size_t colourCount = 0;
  size_t alphaSample = 0;
  uint16_t samples = 1;
  int bpc = 1;
  bool separate = false;
  bool signedLab = false, iccLab16 = false, associated = false;
  size_t width = 0, rowBytes = 0;
  size_t perRow = 1;  // samples of a pixel in one of the file's rows
  size_t lineBytes = 0, pixelBytes = 0;
  uint16_t predictor = PREDICTOR_NONE;
  bool own = false, swapped = false;

  // One row of the file: the planes' samples interleaved, CIE Lab's a and b
  // signed, associated colours multiplied by their alpha.
  void interleave(int y, uint8_t* line) const {
    const bool three = samples == 3 && bpc <= 2;
    if (three) {
      const uint8_t* const rows[3] = {sampleBase[0] + size_t(y) * rowBytes, sampleBase[1] + size_t(y) * rowBytes,
                                      sampleBase[2] + size_t(y) * rowBytes};
      joinThree(rows, width, bpc, line);
    }
    for (size_t s = 0; s < samples; ++s) {
      const uint8_t* in = sampleBase[s] + size_t(y) * rowBytes;
      if (!three) switch (bpc) {
        case 1: scatter<1>(in, s, samples, width, line); break;
        case 2: scatter<2>(in, s, samples, width, line); break;
        default: scatter<4>(in, s, samples, width, line); break;
        }
      if (signedLab && (s == 1 || s == 2)) {
        for (size_t x = 0; x < width; ++x) flipSignBit(line + (x * samples + s) * bpc, 1, bpc);
      }
    }
    if (iccLab16) hostLightnessToIcc(line, width, pixelBytes);
    if (associated)
      for (size_t c = 0; c < colourCount; ++c)
        associateAlpha(true, line + c * size_t(bpc), line + alphaSample * size_t(bpc), width, pixelBytes, bpc,
                       signedLab && c > 0);
  }

  // The same for one sample s alone, for a file of separate planes.
  void planeRow(size_t s, int y, uint8_t* line) const {
    std::memcpy(line, sampleBase[s] + size_t(y) * rowBytes, rowBytes);
    if (signedLab && (s == 1 || s == 2)) flipSignBit(line, width, bpc);
    if (iccLab16 && s == 0) hostLightnessToIcc(line, width, 2);
    if (associated && s < colourCount)
      associateAlpha(true, line, sampleBase[alphaSample] + size_t(y) * rowBytes, width, size_t(bpc), bpc,
                     signedLab && s > 0);
  }

  // Row y of plane p (of the only plane when the samples are interleaved).
  void row(size_t p, int y, uint8_t* line) const {
    if (separate)
      planeRow(p, y, line);
    else
      interleave(y, line);
  }

  // count samples of a row as the own coders take them.
  void encode(uint8_t* line, size_t count) const {
    if (predictor == PREDICTOR_HORIZONTAL) switch (bpc) {
      case 1: differenceRow<uint8_t>(line, count, perRow); break;
      case 2: differenceRow<uint16_t>(line, count, perRow); break;
      default: differenceRow<uint32_t>(line, count, perRow); break;
      }
    if (swapped) swapSamples(line, count, bpc);
  }
};

// The strips' geometry of the file being written.
struct StripLayout {
  uint32_t height = 0, rowsPerStrip = 0, stripsPerPlane = 0, strips = 0;
  size_t stripBytes = 0;
};

// A band of a tile's height at a time, its rows made on several threads,
// then cut into its tiles: the own coders' tiles differenced, ordered and
// coded on several threads and handed to libtiff raw, the others coded by
// libtiff.
void writeTiles(TIFF* t, const std::string& path, const TiffRowMaker& rows, const TiffStorage& stored,
                uint16_t compression, uint32_t height, unsigned threads) {
  const bool own = rows.own;
  const size_t width = rows.width, perRow = rows.perRow, lineBytes = rows.lineBytes;
  const int bpc = rows.bpc;
  const uint32_t tw = stored.tileWidth, th = stored.tileLength;
  const uint32_t across = (uint32_t(width) + tw - 1) / tw;
  const size_t tileRowBytes = size_t(tw) * perRow * size_t(bpc);
  const size_t tileBytes = size_t(th) * tileRowBytes;
  std::vector<uint8_t> band(size_t(th) * lineBytes);
  std::vector<std::vector<uint8_t>> tiles(across, std::vector<uint8_t>(tileBytes));
  std::vector<std::vector<uint8_t>> coded(own ? across : 0,
                                          std::vector<uint8_t>(StripCoder::boundFor(compression, tileBytes)));
  std::vector<size_t> codedBytes(across, 0);
  std::vector<std::unique_ptr<StripCoder>> coders(threads);
  std::atomic<bool> codingFailed{false};
  auto cut = [&](unsigned worker, uint32_t k, uint32_t bandRows) {
    std::vector<uint8_t>& tile = tiles[k];
    const size_t tx = size_t(k) * tw, taken = std::min<size_t>(tw, width - tx) * perRow * size_t(bpc);
    // The rows below overwrite a whole tile; one the image's edge cuts
    // keeps bytes they miss, zeroed first.
    if (taken < tileRowBytes || bandRows < th) std::fill(tile.begin(), tile.end(), uint8_t(0));
    for (uint32_t r = 0; r < bandRows; ++r) {
      uint8_t* line = tile.data() + size_t(r) * tileRowBytes;
      std::memcpy(line, band.data() + size_t(r) * lineBytes + tx * perRow * size_t(bpc), taken);
    }
    if (!own) return;
    for (uint32_t r = 0; r < th; ++r) rows.encode(tile.data() + size_t(r) * tileRowBytes, size_t(tw) * perRow);
    try {
      if (!coders[worker]) coders[worker] = std::make_unique<StripCoder>(compression);
      codedBytes[k] = coders[worker]->code(tile.data(), tileBytes, coded[k].data());
    } catch (const std::bad_alloc&) {
      codingFailed = true;
    }
  };
  for (size_t p = 0; p < (rows.separate ? size_t(rows.samples) : 1); ++p)
    for (uint32_t ty = 0; ty < height; ty += th) {
      const uint32_t bandRows = std::min(th, height - ty);
      runTasks(bandRows, threads,
               [&](unsigned, uint32_t r) { rows.row(p, int(ty + r), band.data() + size_t(r) * lineBytes); });
      runTasks(across, threads, [&](unsigned worker, uint32_t k) { cut(worker, k, bandRows); });
      if (codingFailed) fail(path, "cannot write TIFF row " + std::to_string(ty) + " (" + std::strerror(ENOMEM) + ")");
      for (uint32_t k = 0; k < across; ++k) {
        const uint32_t index = TIFFComputeTile(t, k * tw, ty, 0, uint16_t(p));
        const bool written = own ? TIFFWriteRawTile(t, index, coded[k].data(), tmsize_t(codedBytes[k])) >= 0
                                 : TIFFWriteEncodedTile(t, index, tiles[k].data(), tmsize_t(tileBytes)) >= 0;
        if (!written) fail(path, "cannot write TIFF row " + std::to_string(ty) + " (" + t_lastTiffError + ")");
      }
    }
}

// The strips on several threads where they are many and the image large,
// else strip by strip on this thread: the own coders' strips go raw, the
// others through libtiff's coder.
void writeStrips(TIFF* t, const std::string& path, const TiffRowMaker& rows, const StripLayout& l, uint16_t compression,
                 unsigned threads) {
  const bool own = rows.own;
  const size_t lineBytes = rows.lineBytes;
  // A strip's rows as the file holds them.
  auto fill = [&](uint32_t strip, uint8_t* out) {
    const uint32_t first = strip % l.stripsPerPlane * l.rowsPerStrip, n = std::min(l.rowsPerStrip, l.height - first);
    for (uint32_t r = 0; r < n; ++r) {
      uint8_t* line = out + size_t(r) * lineBytes;
      rows.row(strip / l.stripsPerPlane, int(first + r), line);
      if (!own) continue;
      rows.encode(line, rows.width * rows.perRow);
    }
    return size_t(n) * lineBytes;
  };
  if (own && threads > 1 && l.strips > 1 &&
      uint64_t(lineBytes) * l.height * (rows.separate ? rows.samples : 1) >= kParallelFromBytes &&
      l.stripBytes <= kLargestParallelStrip) {
    writeStripsInParallel(t, path, l.strips, l.stripsPerPlane, l.rowsPerStrip, l.stripBytes, compression, threads,
                          fill);
    return;
  }
  std::vector<uint8_t> buffer(l.stripBytes);
  std::vector<uint8_t> coded(own ? StripCoder::boundFor(compression, l.stripBytes) : 0);
  StripCoder coder(compression);
  for (uint32_t s = 0; s < l.strips; ++s) {
    const size_t n = fill(s, buffer.data());
    const bool written =
        own ? TIFFWriteRawStrip(t, s, coded.data(), tmsize_t(coder.code(buffer.data(), n, coded.data()))) >= 0
            : TIFFWriteEncodedStrip(t, s, buffer.data(), tmsize_t(n)) >= 0;
    if (!written)
      fail(path, "cannot write TIFF row " + std::to_string(s % l.stripsPerPlane * l.rowsPerStrip) + " (" +
                     t_lastTiffError + ")");
  }
}

// The directory's fields for the image; true when it is written in tiles.
bool setImageFields(TIFF* t, const HostImage& image, const TiffStorage& stored, const TiffCoding& coding,
                    uint16_t photometric, const FileSamples& f, bool separate) {
  const TiffSubDirectories* subs = stored.subDirectories.get();
  const int bpc = image.bytesPerChannel;
  const uint16_t samples = uint16_t(f.base.size());
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(image.width));
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(image.height));
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(bpc * 8));
  TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, uint16_t(bpc == 4 ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT));
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
  if (photometric == PHOTOMETRIC_SEPARATED) TIFFSetField(t, TIFFTAG_INKSET, uint16_t(INKSET_CMYK));
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(separate ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG));
  TIFFSetField(t, TIFFTAG_COMPRESSION, coding.compression);
  if (coding.predictor != PREDICTOR_NONE) TIFFSetField(t, TIFFTAG_PREDICTOR, coding.predictor);
  if (coding.compression == COMPRESSION_JPEG) TIFFSetField(t, TIFFTAG_JPEGQUALITY, 95);
  if (image.stored.orientation != 0) TIFFSetField(t, TIFFTAG_ORIENTATION, uint16_t(image.stored.orientation));
  writeDescription(t, stored);
  // The directories go after the page, so where they lie is known only
  // once it is written: the entries hold 0 until they are pointed there.
  if (subs && subs->hasExif()) TIFFSetField(t, TIFFTAG_EXIFIFD, uint64_t(0));
  if (subs && subs->hasGps()) TIFFSetField(t, TIFFTAG_GPSIFD, uint64_t(0));
  // Tiles as the read file had them, where TIFF allows their size (a
  // multiple of 16 each way) and a tile stays small enough to hold.
  const bool tiled = stored.tileWidth > 0 && stored.tileLength > 0 && stored.tileWidth % 16 == 0 &&
                     stored.tileLength % 16 == 0 &&
                     uint64_t(stored.tileWidth) * stored.tileLength * (separate ? 1u : samples) * uint64_t(bpc) <=
                         kLargestParallelStrip;
  if (tiled) {
    TIFFSetField(t, TIFFTAG_TILEWIDTH, stored.tileWidth);
    TIFFSetField(t, TIFFTAG_TILELENGTH, stored.tileLength);
  } else {
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP,
                 rowsPerStripFor(t, stored, image.width, image.height, samples, bpc, separate));
  }
  if (!f.extraKinds.empty()) TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(f.extraKinds.size()), f.extraKinds.data());
  if (!image.iccProfile.empty())
    TIFFSetField(t, TIFFTAG_ICCPROFILE, uint32_t(image.iccProfile.size()), image.iccProfile.data());
  return tiled;
}

}  // namespace

std::string writeTiffFile(const HostImage& image, OutputFile& out) {
  const std::string& path = out.name();
  installHandlers();
  t_lastTiffError.clear();
  const TiffStorage stored = image.stored.tiff.value_or(TiffStorage());
  const TiffPages* pages = image.stored.tiffPages.get();
  if (pages && (pages->bigEndian() != stored.bigEndian || pages->bigTiff() != stored.bigTiff))
    fail(path, "the later pages are of another byte order or offset size");
  const TiffSubDirectories* subs = stored.subDirectories.get();
  if (subs && (subs->bigEndian() != stored.bigEndian || subs->bigTiff() != stored.bigTiff))
    fail(path, "the EXIF and GPS directories are of another byte order or offset size");
  FdCloser file{out.open(true)};
  if (file.fd < 0) fail(path, std::string("cannot create TIFF (") + std::strerror(errno) + ")");
  BufferedOutput output(file.fd);
  // The read file's byte order and offset size: its later pages are
  // carried over as their bytes lie.
  const std::string mode = std::string("w") + (stored.bigEndian ? "b" : "l") + (stored.bigTiff ? "8" : "");
  TiffPtr tif(TIFFClientOpen(path.c_str(), mode.c_str(), &output, BufferedOutput::read, BufferedOutput::write,
                             BufferedOutput::seek, BufferedOutput::close, BufferedOutput::fileSize, BufferedOutput::map,
                             BufferedOutput::unmap));
  if (!tif) fail(path, "cannot create TIFF" + (t_lastTiffError.empty() ? "" : " (" + t_lastTiffError + ")"));
  TIFF* t = tif.get();

  const auto colours = HostImage::colorChannels(image.colorMode);
  const int bpc = image.bytesPerChannel;
  const FileSamples f = fileSamplesOf(image, colours, path);
  const uint16_t samples = uint16_t(f.base.size());
  const uint16_t photometric = photometricOf(image, path);
  const TiffCoding coding = codingFor(stored, bpc, photometric, samples);
  const bool separate = stored.separatePlanes && samples > 1;
  const bool tiled = setImageFields(t, image, stored, coding, photometric, f, separate);

  TiffRowMaker rows{f.base};
  rows.colourCount = colours.size();
  rows.alphaSample = colours.size() + f.alphaAt;
  rows.samples = samples;
  rows.bpc = bpc;
  rows.separate = separate;
  rows.signedLab = photometric == PHOTOMETRIC_CIELAB && bpc != 4;
  rows.iccLab16 = photometric == PHOTOMETRIC_ICCLAB && bpc == 2;
  rows.associated = image.hasAlpha && image.associatedAlpha;
  rows.width = size_t(image.width);
  rows.rowBytes = image.rowBytes();
  rows.perRow = separate ? 1 : samples;
  rows.lineBytes = rows.width * rows.perRow * size_t(bpc);
  rows.pixelBytes = size_t(samples) * size_t(bpc);
  rows.predictor = coding.predictor;
  // The floating-point predictor is left to libtiff's coders.
  rows.own = ownCoder(coding.compression) && coding.predictor != PREDICTOR_FLOATINGPOINT;
  rows.swapped = TIFFIsByteSwapped(t) && bpc > 1;

  StripLayout strips;
  TIFFGetField(t, TIFFTAG_ROWSPERSTRIP, &strips.rowsPerStrip);
  strips.height = uint32_t(image.height);
  strips.rowsPerStrip = std::max(1u, std::min(strips.rowsPerStrip, strips.height));
  strips.stripsPerPlane = (strips.height + strips.rowsPerStrip - 1) / strips.rowsPerStrip;
  strips.strips = strips.stripsPerPlane * uint32_t(separate ? samples : 1);
  strips.stripBytes = size_t(strips.rowsPerStrip) * rows.lineBytes;

  const unsigned threads = coderThreads();
  if (tiled)
    writeTiles(t, path, rows, stored, coding.compression, strips.height, threads);
  else
    writeStrips(t, path, rows, strips, coding.compression, threads);
  if (!TIFFFlush(t)) fail(path, "cannot finish the TIFF file (" + t_lastTiffError + ")");
  tif.reset();
  if (!output.flush()) fail(path, std::string("cannot finish the TIFF file (") + std::strerror(errno) + ")");
  if (subs) subs->appendTo(file.fd, path);
  if (pages) pages->appendTo(file.fd, path);
  const int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0) fail(path, std::string("cannot finish the TIFF file (") + std::strerror(errno) + ")");
  return coding.note;
}

}  // namespace Tavro::Master

#include "master/TiffCoders.h"

#include "core/Processors.h"
#include "master/LzwDecoder.h"
#include "master/OrderedJobs.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace Tavro::Master::TiffCoders {

namespace {

// The last text is kept for the exception, and nothing is printed on its own.
thread_local std::string t_lastTiffError;
thread_local int t_writeError = 0;

void tiffErrorHandler(const char* module, const char* format, va_list args) {
  char buffer[1024];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  t_lastTiffError = module ? std::string(module) + ": " + buffer : std::string(buffer);
}

void tiffWarningHandler(const char*, const char*, va_list) {}

constexpr unsigned kMostCoderThreads = 8;
constexpr uint32_t kStripsPerTask = 16;
constexpr uint32_t kTasksAheadPerThread = 4;

[[noreturn]] void failWith(const std::string& path, const std::string& what) {
  throw std::runtime_error(path + ": " + what);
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

}  // namespace

void installHandlers() {
  TIFFSetErrorHandler(tiffErrorHandler);
  TIFFSetWarningHandler(tiffWarningHandler);
}

std::string& lastError() {
  return t_lastTiffError;
}

void noteWriteError(int error) {
  if (t_writeError == 0) t_writeError = error;
}

std::string failureText() {
  return t_writeError != 0 ? std::string(std::strerror(t_writeError)) : t_lastTiffError;
}

void clearErrors() {
  t_lastTiffError.clear();
  t_writeError = 0;
}

unsigned coderThreads() {
  const unsigned workers = unsigned(MT::JobsPool::instance().threadCount());
  return std::max(1u, std::min({workers + 1, MT::usableProcessors(), kMostCoderThreads}));
}

bool ownLzwStrips(TIFF* t) {
  uint16_t compression = COMPRESSION_NONE, predictor = PREDICTOR_NONE, fillOrder = FILLORDER_MSB2LSB;
  TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &compression);
  TIFFGetFieldDefaulted(t, TIFFTAG_PREDICTOR, &predictor);
  TIFFGetFieldDefaulted(t, TIFFTAG_FILLORDER, &fillOrder);
  return compression == COMPRESSION_LZW && predictor == PREDICTOR_NONE && fillOrder == FILLORDER_MSB2LSB &&
         !TIFFIsByteSwapped(t);
}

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
      // Read, not mapped, as the first handle is: a file cut meanwhile
      // gives a short read rather than a bus error.
      own.handle.reset(TIFFOpenExt(path.c_str(), "rm", options));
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
  if (failure.any())
    failWith(path, "cannot read TIFF row " + std::to_string(failure.row()) + " (" + failure.why() + ")");
}

bool ownCoder(uint16_t compression) {
  return compression == COMPRESSION_NONE || compression == COMPRESSION_LZW ||
         compression == COMPRESSION_ADOBE_DEFLATE || compression == COMPRESSION_DEFLATE;
}

size_t StripCoder::boundFor(uint16_t compression, size_t bytes) {
  if (compression == COMPRESSION_LZW) return LzwEncoder::boundFor(bytes);
  if (compression == COMPRESSION_NONE) return bytes;
  return size_t(compressBound(uLong(bytes)));
}

size_t StripCoder::code(const uint8_t* in, size_t n, uint8_t* out) {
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

void writeStripsInParallel(TIFF* t, const std::string& path, uint32_t strips, uint32_t stripsPerPlane,
                           uint32_t rowsPerStrip, size_t stripBytes, uint16_t compression, unsigned threads,
                           const FillStrip& fill) {
  const uint32_t tasks = (strips + kStripsPerTask - 1) / kStripsPerTask;
  auto rowOf = [&](uint32_t s) { return std::to_string(s % stripsPerPlane * rowsPerStrip); };

  struct Encoded {
    std::unique_ptr<uint8_t[]> bytes;  // the task's strips one after the other
    std::vector<size_t> ends;          // where each strip ends in bytes
    std::string why;                   // empty when it went well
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
  std::mutex mutex;  // of the idle coders and the spare buffers

  auto encode = [&](uint32_t k) {
    Encoded& e = encoded[k];
    const uint32_t first = k * kStripsPerTask, last = std::min(strips, first + kStripsPerTask);
    std::unique_ptr<Coder> coder;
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
    std::lock_guard<std::mutex> lock(mutex);
    if (coder) idleCoders.push_back(std::move(coder));
  };

  std::string why;
  auto write = [&](uint32_t k) {
    Encoded& e = encoded[k];
    why = e.why;
    for (uint32_t i = 0; i < e.ends.size() && why.empty(); ++i) {
      const size_t begin = i == 0 ? 0 : e.ends[i - 1], size = e.ends[i] - begin;
      const uint32_t s = k * kStripsPerTask + i;
      if (TIFFWriteRawStrip(t, s, e.bytes.get() + begin, tmsize_t(size)) < 0)
        why = "cannot write TIFF row " + rowOf(s) + " (" + failureText() + ")";
    }
    std::lock_guard<std::mutex> lock(mutex);
    if (e.bytes) spare.push_back(std::move(e.bytes));
    return why.empty();
  };
  // Coding runs at most a few tasks per thread ahead of the writing, so
  // that the coded strips waiting in memory stay few.
  makeAndTakeInOrder(tasks, kTasksAheadPerThread * threads, true, encode, write);
  if (!why.empty()) failWith(path, why);
}

}  // namespace Tavro::Master::TiffCoders

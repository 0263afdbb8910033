#pragma once
// What the TIFF reader and writer share beside libtiff: its messages, kept
// for the exception instead of printed, and the coders of a file's strips on
// several threads (the launcher's own LZW, Deflate and plain strips, and
// libtiff's decoders, each thread on a handle of its own).

#include "core/JobsPool.h"
#include "master/LzwEncoder.h"

#include <tiffio.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Tavro::Master::TiffCoders {

// Sends libtiff's errors to lastError() and its warnings nowhere; libtiff
// reports through a process-wide handler.
void installHandlers();
// The last error libtiff reported on this thread.
std::string& lastError();
// A write of the file failed for the system's reason error (an errno
// value): libtiff's words for it say only that a write failed.
void noteWriteError(int error);
// Why libtiff's last call on this thread failed: the system's reason where
// a write of the file failed, else libtiff's words.
std::string failureText();
// Forgets both, for a new file.
void clearErrors();

struct TiffCloser {
  void operator()(TIFF* t) const { TIFFClose(t); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

// Strips are decoded and encoded on several threads when the image is
// large enough to pay for the threads and the extra file handles, and a
// strip is small enough that a buffer per thread costs little.
constexpr uint64_t kParallelFromBytes = uint64_t(1) << 20;
constexpr uint64_t kLargestParallelStrip = uint64_t(4) << 20;

// Threads that code strips at once: the job pool's workers and the
// caller, at most a few (each reader holds a file handle).
unsigned coderThreads();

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

// Whether the file's strips may go to LzwDecoder first: LZW bytes that
// libtiff hands over as they are decoded (no predictor, no bit or byte
// order to turn).
bool ownLzwStrips(TIFF* t);

// takeRow(decoded row, plane p of the file, row y) copies the samples of
// a decoded row into their planes.
using TakeRow = std::function<void(const uint8_t* row, size_t plane, uint32_t y)>;

// The strips of the file at path (height rows, rowsPerStrip a strip, planes
// planes) decoded on several threads, each with its own handle on the file
// (libtiff keeps one decoder state per handle), opened with options.
// Throws std::runtime_error naming the first row of the lowest strip that
// failed.
void readStripsInParallel(const std::string& path, TIFFOpenOptions* options, uint32_t height, uint32_t rowsPerStrip,
                          size_t planes, unsigned threads, bool ownLzw, const TakeRow& takeRow);

// The launcher's own strip coders, for the compressions most files use:
// none, LZW, Deflate. Each strip is coded on its own, so its bytes are the
// ones libtiff would give it row by row, and is handed to libtiff raw.
bool ownCoder(uint16_t compression);

class StripCoder {
public:
  explicit StripCoder(uint16_t compression) : m_compression(compression) {}

  // Room enough for bytes coded.
  static size_t boundFor(uint16_t compression, size_t bytes);
  // Codes n bytes into out (boundFor(n) bytes of room); the coded size.
  // Throws std::bad_alloc where the coder finds no memory.
  size_t code(const uint8_t* in, size_t n, uint8_t* out);

private:
  uint16_t m_compression;
  LzwEncoder m_lzw;
};

// fill(strip, rows) puts a strip's bytes into rows and returns how many.
using FillStrip = std::function<size_t(uint32_t strip, uint8_t* rows)>;

// The strips of a file being written (strips of them, stripsPerPlane a
// plane, of rowsPerStrip rows and at most stripBytes bytes), coded by jobs
// of the job pool and written in order by the caller's thread as they
// become ready. Throws std::runtime_error naming path and the first row of
// the strip that could not be written.
void writeStripsInParallel(TIFF* t, const std::string& path, uint32_t strips, uint32_t stripsPerPlane,
                           uint32_t rowsPerStrip, size_t stripBytes, uint16_t compression, unsigned threads,
                           const FillStrip& fill);

}  // namespace Tavro::Master::TiffCoders

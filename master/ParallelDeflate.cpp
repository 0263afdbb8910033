#include "master/ParallelDeflate.h"

#include "core/JobsPool.h"
#include "core/Processors.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

namespace Tavro::Master {

namespace {

constexpr uint32_t kPiecesAheadPerThread = 3;
constexpr int kRawDeflate = -15;  // a 32 KB window and no zlib wrapper of its own
constexpr int kMemLevel = 8;
// The zlib header for a 32 KB window, deflate's default level and no
// dictionary: CMF 0x78, FLG 0x9C (a multiple of 31 together).
constexpr unsigned char kZlibHeader[2] = {0x78, 0x9C};

struct Deflated {
  std::string bytes;
  uLong adler = 1;
  uLong length = 0;
  std::string why;
  bool done = false;
};

// Deflates one piece into e; the last one ends the deflate stream, every
// other is left open on a byte boundary.
void deflatePiece(const DeflatePieceSource& source, const DeflateSettings& settings, uint32_t k, bool last,
                  Deflated& e) {
  std::string input;
  const size_t claimed = source(k, input);
  const size_t lead = std::min(claimed, input.size());
  const unsigned char* own = reinterpret_cast<const unsigned char*>(input.data()) + lead;
  const size_t ownSize = input.size() - lead;
  e.adler = adler32_z(1, own, ownSize);
  e.length = uLong(ownSize);

  z_stream z;
  std::memset(&z, 0, sizeof z);
  if (deflateInit2(&z, settings.level, Z_DEFLATED, kRawDeflate, kMemLevel, settings.strategy) != Z_OK)
    throw std::bad_alloc();
  struct End {
    z_stream& z;
    ~End() { deflateEnd(&z); }
  } end{z};
  if (lead != 0 && deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(input.data()), uInt(lead)) != Z_OK)
    throw std::runtime_error("the deflate window cannot be primed");
  // Room for the whole piece at once as a rule; a sync flush adds a few
  // bytes beyond the bound, and a piece that needs more grows the buffer.
  const size_t header = k == 0 ? sizeof kZlibHeader : 0;
  e.bytes.resize(header + deflateBound(&z, uLong(ownSize)) + 64);
  if (header) std::memcpy(e.bytes.data(), kZlibHeader, header);
  size_t written = header;
  z.next_in = const_cast<Bytef*>(own);
  const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
  size_t left = ownSize;
  for (;;) {
    // avail_in is 32 bits wide: a huge piece goes in parts.
    const uInt take = uInt(std::min<size_t>(left, size_t(1) << 30));
    z.avail_in += take;
    left -= take;
    if (e.bytes.size() - written < 64) e.bytes.resize(e.bytes.size() * 2);
    z.next_out = reinterpret_cast<Bytef*>(e.bytes.data() + written);
    z.avail_out = uInt(std::min<size_t>(e.bytes.size() - written, size_t(1) << 30));
    const uInt room = z.avail_out;
    const int status = deflate(&z, left ? Z_NO_FLUSH : flush);
    written += room - z.avail_out;
    if (status == Z_STREAM_END) break;
    if (status != Z_OK && status != Z_BUF_ERROR) throw std::runtime_error("deflate failed");
    // A flush is complete once deflate leaves room in the buffer unused.
    if (!left && !last && z.avail_in == 0 && z.avail_out != 0) break;
  }
  e.bytes.resize(written);
}

void bigEndian32(std::string& out, uLong v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xFF);
}

}  // namespace

void deflateInPieces(uint32_t pieces, const DeflatePieceSource& source, const DeflateSink& sink,
                     const DeflateSettings& settings) {
  if (pieces == 0) throw std::invalid_argument("deflateInPieces: no pieces");
  std::vector<Deflated> deflated(pieces);
  std::mutex mutex;
  std::condition_variable ready;
  std::atomic<bool> stop{false};
  auto make = [&](uint32_t k) {
    Deflated& e = deflated[k];
    if (!stop) {
      try {
        deflatePiece(source, settings, k, k + 1 == pieces, e);
      } catch (const std::bad_alloc&) {
        e.why = std::strerror(ENOMEM);
      } catch (const std::exception& problem) {
        e.why = problem.what();
      }
    }
    std::lock_guard<std::mutex> lock(mutex);
    e.done = true;
    ready.notify_all();
  };

  MT::JobsPool& pool = MT::JobsPool::instance();
  const unsigned threads = std::max(1u, std::min(unsigned(pool.threadCount()), MT::usableProcessors()));
  // One piece alone gains nothing from the pool; without a free group the
  // caller makes each piece itself before it goes to the sink.
  const int32_t group = pieces > 1 ? pool.acquireGroup(pieces) : -1;
  const uint32_t lead = kPiecesAheadPerThread * threads;
  uint32_t queued = 0;
  auto queueUpTo = [&](uint32_t upTo) {
    for (upTo = std::min(upTo, pieces); queued < upTo; ++queued) {
      const uint32_t k = queued;
      pool.push([&make, k] { make(k); }, group);
    }
  };
  std::exception_ptr failure;
  if (group >= 0) queueUpTo(lead);
  uLong adler = 1;
  for (uint32_t k = 0; k < pieces && !failure; ++k) {
    Deflated& e = deflated[k];
    if (group < 0) {
      make(k);
    } else {
      std::unique_lock<std::mutex> lock(mutex);
      ready.wait(lock, [&] { return e.done; });
    }
    try {
      if (!e.why.empty()) throw std::runtime_error(e.why);
      adler = adler32_combine(adler, e.adler, z_off_t(e.length));
      if (k + 1 == pieces) bigEndian32(e.bytes, adler);
      sink(e.bytes, k);
    } catch (...) {
      failure = std::current_exception();
    }
    std::string().swap(e.bytes);
    if (group >= 0) queueUpTo(k + 1 + lead);
  }
  if (group >= 0) {
    // Pieces never queued still count for the group; those queued after a
    // failure make nothing.
    stop = true;
    for (; queued < pieces; ++queued) pool.push([] {}, group);
    pool.wait(group);
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace Tavro::Master

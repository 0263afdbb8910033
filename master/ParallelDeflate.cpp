#include "master/ParallelDeflate.h"

#include "core/JobsPool.h"
#include "core/Processors.h"
#include "master/OrderedJobs.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

namespace Tavro::Master {

namespace {

constexpr uint32_t kPiecesAheadPerThread = 3;
// The zlib header for a 32 KB window, deflate's default level and no
// dictionary: CMF 0x78, FLG 0x9C (a multiple of 31 together).
constexpr unsigned char kZlibHeader[2] = {0x78, 0x9C};

struct Deflated {
  std::string bytes;
  uint32_t adler = 1;
  uint64_t length = 0;
  std::string why;
};

// Deflate's bits, read from the low bit of each byte up; past the end come
// zeros, which overran() tells.
class BitReader {
public:
  BitReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  uint32_t take(int n) {
    const uint32_t v = peek(n);
    skip(n);
    return v;
  }
  // n of at most 32 bits.
  uint32_t peek(int n) {
    if (m_have < n) fill();
    return uint32_t(m_bits & ((uint64_t(1) << n) - 1));
  }
  void skip(int n) {
    m_bits >>= n;
    m_have -= n;
  }
  uint64_t position() const { return uint64_t(m_next) * 8 - uint64_t(m_have); }
  bool overran() const { return position() > uint64_t(m_size) * 8; }
  // To the next byte boundary, then `bytes` further.
  void skipBytes(size_t bytes) {
    const uint64_t at = (position() + 7) / 8 + bytes;
    m_next = at > m_size ? m_size + 1 : size_t(at);
    m_bits = 0;
    m_have = 0;
  }

private:
  void fill() {
    if (m_next + 8 <= m_size) {
      // Eight bytes at once, of which those that fit whole are kept.
      uint64_t word;
      std::memcpy(&word, m_data + m_next, 8);
      m_bits |= word << m_have;
      m_next += size_t(63 - m_have) >> 3;
      m_have |= 56;
      return;
    }
    while (m_have <= 56) {
      m_bits |= uint64_t(m_next < m_size ? m_data[m_next] : 0) << m_have;
      ++m_next;
      m_have += 8;
    }
  }

  const uint8_t* m_data;
  size_t m_size, m_next = 0;
  uint64_t m_bits = 0;
  int m_have = 0;
};

// A canonical Huffman code as deflate defines it, decoded by a table of its
// short codes and, for the rare longer ones, code length by code length.
class Huffman {
public:
  static constexpr int kMaxBits = 15;

  // False for lengths that give more codes than fit.
  bool build(const uint8_t* lengths, int n) {
    std::fill(std::begin(m_count), std::end(m_count), uint16_t(0));
    for (int s = 0; s < n; ++s) ++m_count[lengths[s]];
    m_count[0] = 0;
    int left = 1;
    for (int len = 1; len <= kMaxBits; ++len) {
      left = 2 * left - m_count[len];
      if (left < 0) return false;
    }
    uint16_t offset[kMaxBits + 2] = {};
    for (int len = 1; len <= kMaxBits; ++len) offset[len + 1] = uint16_t(offset[len] + m_count[len]);
    for (int s = 0; s < n; ++s)
      if (lengths[s]) m_symbols[offset[lengths[s]]++] = uint16_t(s);
    std::fill(std::begin(m_fast), std::end(m_fast), uint16_t(0));
    uint32_t code = 0;
    int at = 0;
    for (int len = 1; len <= kFastBits; ++len) {
      for (int i = 0; i < m_count[len]; ++i, ++code) {
        // Codes go into the stream from their top bit: the table is indexed
        // by the bits as they come, so by the reversed code.
        uint32_t reversed = 0;
        for (int b = 0; b < len; ++b) reversed |= ((code >> b) & 1u) << (len - 1 - b);
        for (uint32_t e = reversed; e < (1u << kFastBits); e += 1u << len)
          m_fast[e] = uint16_t(m_symbols[at + i] << 4 | len);
      }
      at += m_count[len];
      code <<= 1;
    }
    return true;
  }

  // The next symbol, or -1 for bits that are no code.
  int decode(BitReader& in) const {
    const uint16_t e = m_fast[in.peek(kFastBits)];
    if (e) {
      in.skip(e & 15);
      return e >> 4;
    }
    const uint32_t bits = in.peek(kMaxBits);
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= kMaxBits; ++len) {
      code |= int(bits >> (len - 1)) & 1;
      const int count = m_count[len];
      if (code - first < count) {
        in.skip(len);
        return m_symbols[index + code - first];
      }
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    return -1;
  }

private:
  static constexpr int kFastBits = 11;
  uint16_t m_count[kMaxBits + 1];
  uint16_t m_symbols[288];
  uint16_t m_fast[1 << kFastBits];
};

constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

[[noreturn]] void notDeflate(const char* why) {
  throw std::runtime_error(std::string("not a whole deflate stream: ") + why);
}

// Reads one Huffman-coded block's two codes into litlen and distance.
void readCodes(BitReader& in, bool fixed, Huffman& litlen, Huffman& distance) {
  uint8_t lengths[288 + 32];
  int literals = 288, distances = 32;
  if (fixed) {
    std::fill(lengths, lengths + 144, uint8_t(8));
    std::fill(lengths + 144, lengths + 256, uint8_t(9));
    std::fill(lengths + 256, lengths + 280, uint8_t(7));
    std::fill(lengths + 280, lengths + 288, uint8_t(8));
    std::fill(lengths + 288, lengths + 320, uint8_t(5));
  } else {
    literals = int(in.take(5)) + 257;
    distances = int(in.take(5)) + 1;
    const int lengthCodes = int(in.take(4)) + 4;
    if (literals > 286 || distances > 30) notDeflate("too many codes");
    static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    uint8_t codeLengths[19] = {};
    for (int i = 0; i < lengthCodes; ++i) codeLengths[kOrder[i]] = uint8_t(in.take(3));
    Huffman lengthCode;
    if (!lengthCode.build(codeLengths, 19)) notDeflate("a bad code length code");
    for (int i = 0; i < literals + distances;) {
      const int symbol = lengthCode.decode(in);
      if (symbol < 0) notDeflate("a bad code length");
      if (symbol < 16) {
        lengths[i++] = uint8_t(symbol);
        continue;
      }
      if (symbol == 16 && i == 0) notDeflate("a repeat with nothing before it");
      const uint8_t repeated = symbol == 16 ? lengths[i - 1] : 0;
      const int times = symbol == 16 ? 3 + int(in.take(2)) : symbol == 17 ? 3 + int(in.take(3)) : 11 + int(in.take(7));
      if (i + times > literals + distances) notDeflate("code lengths run over");
      std::fill(lengths + i, lengths + i + times, repeated);
      i += times;
    }
    if (lengths[256] == 0) notDeflate("no end-of-block code");
  }
  if (!litlen.build(lengths, literals) || !distance.build(lengths + literals, distances))
    notDeflate("a code with too many symbols");
}

// Where the final block's header is and where the stream ends, in bits
// from its start.
struct StreamEnds {
  uint64_t finalHeader = 0, end = 0;
};

StreamEnds walkDeflateStream(const uint8_t* data, size_t size) {
  BitReader in(data, size);
  Huffman litlen, distance;
  for (;;) {
    const uint64_t header = in.position();
    const bool final = in.take(1) != 0;
    const uint32_t type = in.take(2);
    if (type == 0) {
      in.skipBytes(0);
      const uint32_t length = in.take(16), check = in.take(16);
      if (length != (~check & 0xFFFFu)) notDeflate("a stored block's length is not its own");
      in.skipBytes(length);
    } else if (type == 3) {
      notDeflate("a block of no type");
    } else {
      readCodes(in, type == 1, litlen, distance);
      // Past the end come zeros, which may read as literals for ever.
      while (!in.overran()) {
        const int symbol = litlen.decode(in);
        if (symbol < 256) {
          if (symbol < 0) notDeflate("a bad literal or length code");
          continue;
        }
        if (symbol == 256) break;
        if (symbol > 285) notDeflate("a bad length");
        in.take(kLengthExtra[symbol - 257]);
        const int d = distance.decode(in);
        if (d < 0 || d > 29) notDeflate("a bad distance");
        in.take(kDistanceExtra[d]);
      }
    }
    if (in.overran()) notDeflate("it ends in a block");
    if (final) return {header, in.position()};
  }
}

struct FreeCompressor {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// One compressor a thread, made again only for another level.
libdeflate_compressor* compressorFor(int level) {
  thread_local std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor;
  thread_local int compressorLevel = -1;
  if (!compressor || compressorLevel != level) {
    compressor.reset(libdeflate_alloc_compressor(level));
    if (!compressor) throw std::bad_alloc();
    compressorLevel = level;
  }
  return compressor.get();
}

// Deflates one piece into e; the last one ends the deflate stream, every
// other is left open on a byte boundary.
void deflatePiece(const DeflatePieceSource& source, const DeflateSettings& settings, uint32_t k, bool last,
                  Deflated& e) {
  // Kept by the thread for its next piece: its pages are already there.
  thread_local std::string input;
  source(k, input);
  e.adler = libdeflate_adler32(1, input.data(), input.size());
  e.length = input.size();
  libdeflate_compressor* compressor = compressorFor(settings.level);
  // Deflated into the thread's own buffer, which keeps its pages, then
  // copied out at its size: far smaller than the bound.
  thread_local std::string output;
  const size_t header = k == 0 ? sizeof kZlibHeader : 0;
  const size_t bound = header + libdeflate_deflate_compress_bound(compressor, input.size());
  if (output.size() < bound) output.resize(bound);
  if (header) std::memcpy(output.data(), kZlibHeader, header);
  const size_t made =
      libdeflate_deflate_compress(compressor, input.data(), input.size(), output.data() + header, bound - header);
  if (made == 0) throw std::runtime_error("deflate failed");
  // Room for what leaving the stream open adds.
  e.bytes.reserve(header + made + 8);
  e.bytes.assign(output, 0, header + made);
  if (!last) leaveDeflateStreamOpen(e.bytes, header);
}

void bigEndian32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xFF);
}

}  // namespace

void leaveDeflateStreamOpen(std::string& stream, size_t from) {
  if (from > stream.size()) throw std::invalid_argument("leaveDeflateStreamOpen: start past the end");
  uint8_t* data = reinterpret_cast<uint8_t*>(stream.data()) + from;
  const StreamEnds ends = walkDeflateStream(data, stream.size() - from);
  data[ends.finalHeader / 8] &= uint8_t(~(1u << (ends.finalHeader % 8)));
  const unsigned used = unsigned(ends.end % 8);
  stream.resize(from + size_t((ends.end + 7) / 8));
  if (used) stream.back() = char(uint8_t(stream.back()) & ((1u << used) - 1));
  // The stored block's three header bits, all zero, go where the stream
  // ended; a byte more where fewer than three are left in its last one.
  if (used == 0 || used > 5) stream += '\0';
  stream.append("\x00\x00\xFF\xFF", 4);
}

void deflateInPieces(uint32_t pieces, const DeflatePieceSource& source, const DeflateSink& sink,
                     const DeflateSettings& settings) {
  if (pieces == 0) throw std::invalid_argument("deflateInPieces: no pieces");
  std::vector<Deflated> deflated(pieces);
  auto make = [&](uint32_t k) {
    Deflated& e = deflated[k];
    try {
      deflatePiece(source, settings, k, k + 1 == pieces, e);
    } catch (const std::bad_alloc&) {
      e.why = std::strerror(ENOMEM);
    } catch (const std::exception& problem) {
      e.why = problem.what();
    }
  };
  std::exception_ptr failure;
  uLong adler = 1;
  auto take = [&](uint32_t k) {
    Deflated& e = deflated[k];
    try {
      if (!e.why.empty()) throw std::runtime_error(e.why);
      adler = adler32_combine(adler, e.adler, z_off_t(e.length));
      if (k + 1 == pieces) bigEndian32(e.bytes, uint32_t(adler));
      sink(e.bytes, k);
    } catch (...) {
      failure = std::current_exception();
    }
    std::string().swap(e.bytes);
    return !failure;
  };
  const unsigned threads =
      std::max(1u, std::min(unsigned(MT::JobsPool::instance().threadCount()), MT::usableProcessors()));
  // One piece alone gains nothing from the pool.
  makeAndTakeInOrder(pieces, kPiecesAheadPerThread * threads, pieces > 1, make, take);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace Tavro::Master

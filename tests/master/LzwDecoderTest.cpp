// The launcher's LZW strip decoder against libtiff's: a stream it takes
// must decode to exactly what libtiff decodes from it, and any stream it
// cannot be sure of (damaged, cut short, longer than the strip) it must
// refuse, so that libtiff decodes or rejects it.

#include "master/LzwDecoder.h"
#include "master/LzwEncoder.h"
#include "tests/master/LzwStreams.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Tavro::Test {
namespace {

using Master::LzwDecoder;
using Master::LzwEncoder;

// Quiets libtiff while it lives: the damaged streams make it warn and
// complain by the thousand.
class QuietLibtiff {
public:
  QuietLibtiff() : m_error(TIFFSetErrorHandler(nullptr)), m_warning(TIFFSetWarningHandler(nullptr)) {}
  ~QuietLibtiff() {
    TIFFSetErrorHandler(m_error);
    TIFFSetWarningHandler(m_warning);
  }
  QuietLibtiff(const QuietLibtiff&) = delete;
  QuietLibtiff& operator=(const QuietLibtiff&) = delete;

private:
  TIFFErrorHandler m_error, m_warning;
};

// What libtiff decodes from `stream` as the one strip of a TIFF of `size`
// 8-bit grey samples in one row; false when it refuses.
bool libtiffDecode(const TempDir& dir, const Bytes& stream, size_t size, Bytes& out) {
  const std::string path = dir.file("strip.tif");
  TIFF* t = TIFFOpen(path.c_str(), "w");
  if (!t) return false;
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(size));
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(1));
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_MINISBLACK));
  TIFFSetField(t, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(1));
  Bytes copy = stream;
  const bool written = TIFFWriteRawStrip(t, 0, copy.data(), tmsize_t(copy.size())) == tmsize_t(copy.size());
  TIFFClose(t);
  if (!written) return false;
  t = TIFFOpen(path.c_str(), "r");
  if (!t) return false;
  out.assign(size, 0);
  const bool read = TIFFReadEncodedStrip(t, 0, out.data(), tmsize_t(size)) >= tmsize_t(size);
  TIFFClose(t);
  return read;
}

// Ours, into a buffer with the decoder's slack.
bool ourDecode(LzwDecoder& decoder, const Bytes& stream, size_t size, Bytes& out) {
  out.assign(size + LzwDecoder::kOutputSlack, 0xA5);
  const bool ok = decoder.decode(stream.data(), stream.size(), out.data(), size);
  out.resize(size);
  return ok;
}

// Codes packed most significant bit first, as TIFF LZW has them.
class CodeWriter {
public:
  CodeWriter& put(uint32_t code, unsigned width) {
    for (unsigned b = width; b-- > 0;) {
      if (m_bits % 8 == 0) m_bytes.push_back(0);
      if ((code >> b) & 1) m_bytes.back() |= uint8_t(0x80 >> (m_bits % 8));
      ++m_bits;
    }
    return *this;
  }
  const Bytes& bytes() const { return m_bytes; }

private:
  Bytes m_bytes;
  size_t m_bits = 0;
};

TEST(LzwDecoder, DecodesTheStreamsOfBothWritersAsLibtiffDoes) {
  TempDir dir;
  LzwDecoder decoder;  // one for all, as a reading thread has it
  LzwEncoder encoder;
  for (const StripCase& c : stripCases()) {
    if (c.input.empty()) continue;  // a strip has a row at least
    SCOPED_TRACE(c.name + " (" + std::to_string(c.input.size()) + " bytes)");
    Bytes ours;
    encoder.encode(c.input.data(), c.input.size(), ours);
    for (const Bytes& stream : {libtiffStrip(c.input), ours}) {
      Bytes theirs, got;
      ASSERT_TRUE(libtiffDecode(dir, stream, c.input.size(), theirs));
      ASSERT_TRUE(theirs == c.input);
      ASSERT_TRUE(ourDecode(decoder, stream, c.input.size(), got));
      EXPECT_TRUE(got == theirs) << "first difference at byte "
                                 << (std::mismatch(got.begin(), got.end(), theirs.begin()).first - got.begin());
    }
  }
}

// Streams written out by hand from the format: strings that repeat their
// own start, a clear code ahead of the end, bytes after the end.
TEST(LzwDecoder, HandMadeStreamsDecodeAsLibtiffDecodesThem) {
  struct Case {
    const char* name;
    Bytes stream;
    Bytes want;
  };
  const Case cases[] = {
      // 'a', then 258 = "aa" (the string being defined), then 259 = "aaa".
      {"strings that repeat their start",
       CodeWriter().put(256, 9).put('a', 9).put(258, 9).put(259, 9).put(257, 9).bytes(),
       Bytes{'a', 'a', 'a', 'a', 'a', 'a'}},
      {"a clear code before the end",
       CodeWriter().put(256, 9).put('x', 9).put('y', 9).put(256, 9).put('x', 9).put(257, 9).bytes(),
       Bytes{'x', 'y', 'x'}},
      {"a clear code right before the end", CodeWriter().put(256, 9).put('q', 9).put(256, 9).put(257, 9).bytes(),
       Bytes{'q'}},
      {"bytes after the end",
       [] {
         Bytes s = CodeWriter().put(256, 9).put('z', 9).put(257, 9).bytes();
         s.insert(s.end(), {0xFF, 0x12, 0x34});
         return s;
       }(),
       Bytes{'z'}},
  };
  TempDir dir;
  LzwDecoder decoder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes theirs, got;
    ASSERT_TRUE(libtiffDecode(dir, c.stream, c.want.size(), theirs));
    ASSERT_TRUE(theirs == c.want);
    ASSERT_TRUE(ourDecode(decoder, c.stream, c.want.size(), got));
    EXPECT_TRUE(got == c.want);
  }
}

// Streams that are not a strip of exactly the size asked, cut, damaged bit
// by bit or byte by byte: whatever the decoder takes, libtiff takes too and
// decodes to the same bytes; what it refuses goes to libtiff.
TEST(LzwDecoder, DamagedStreamsAreRefusedOrDecodedAsLibtiffDoes) {
  QuietLibtiff quiet;
  TempDir dir;
  LzwDecoder decoder;
  LzwEncoder encoder;
  const Bytes inputs[] = {portraitRows(120, 1, 1), portraitRows(33, 1, 2), randomBytes(9000, 5), Bytes(5000, 9),
                          newPairs(3837)};
  int taken = 0, refused = 0;
  auto check = [&](const Bytes& stream, size_t size, const std::string& what) {
    Bytes got, theirs;
    const bool ours = ourDecode(decoder, stream, size, got);
    const bool libtiff = libtiffDecode(dir, stream, size, theirs);
    if (ours) {
      ++taken;
      EXPECT_TRUE(libtiff) << what << ": taken, though libtiff refuses it";
      EXPECT_TRUE(got == theirs) << what << ": decoded otherwise than libtiff";
    } else {
      ++refused;
    }
  };
  for (const Bytes& input : inputs) {
    Bytes stream;
    encoder.encode(input.data(), input.size(), stream);
    const size_t n = input.size();
    // Sizes other than the strip's: libtiff stops where its buffer is full.
    for (size_t size : {n - 1, n / 2, size_t(1), n + 1, n + 100}) check(stream, size, "size " + std::to_string(size));
    // Cut anywhere, the end code among the bytes cut.
    for (size_t cut = 0; cut < stream.size(); cut += 1 + cut / 8)
      check(Bytes(stream.begin(), stream.begin() + std::ptrdiff_t(cut)), n, "cut at " + std::to_string(cut));
    // One bit turned: codes beyond the table, a clear or an end too early,
    // strings other than the writer's.
    for (size_t bit = 0; bit < stream.size() * 8; bit += 1 + bit / 16) {
      Bytes damaged = stream;
      damaged[bit / 8] ^= uint8_t(0x80 >> (bit % 8));
      check(damaged, n, "bit " + std::to_string(bit));
    }
    // Runs of ones (the highest codes) and zeros over the stream.
    for (size_t at = 0; at < stream.size(); at += 1 + stream.size() / 40)
      for (uint8_t fill : {uint8_t(0xFF), uint8_t(0x00)}) {
        Bytes damaged = stream;
        std::fill(damaged.begin() + std::ptrdiff_t(at),
                  damaged.begin() + std::ptrdiff_t(std::min(stream.size(), at + 3)), fill);
        check(damaged, n, "bytes from " + std::to_string(at) + " set to " + std::to_string(fill));
      }
  }
  // Hand-made streams no writer makes.
  const std::pair<const char*, Bytes> odd[] = {
      {"no clear code first", CodeWriter().put('a', 9).put(257, 9).bytes()},
      {"old-style codes", Bytes{0x00, 0x01, 0x61, 0x80}},
      {"two clear codes", CodeWriter().put(256, 9).put(256, 9).put('a', 9).put(257, 9).bytes()},
      {"a code beyond the table", CodeWriter().put(256, 9).put('a', 9).put(300, 9).put(257, 9).bytes()},
      {"the end code alone", CodeWriter().put(257, 9).bytes()},
      {"no end code", CodeWriter().put(256, 9).put('a', 9).bytes()},
      {"empty", Bytes{}},
  };
  for (const auto& [name, stream] : odd) {
    Bytes got;
    EXPECT_FALSE(ourDecode(decoder, stream, 1, got)) << name;
    check(stream, 1, name);
  }
  // The cases are worth their time only if both kinds came up.
  EXPECT_GT(taken, 0);
  EXPECT_GT(refused, 100);
}

}  // namespace
}  // namespace Tavro::Test

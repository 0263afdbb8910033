// The PNG writer's rows, deflated in pieces on several threads, read back
// by libpng pixel for pixel and inflated by zlib (whose Adler-32 check
// covers the joined stream); and through the real launcher, a PNG's
// chunks that no one here knows go as their names say, and a colour key
// (tRNS) stays one while the alpha is still the key's.

#include "master/HostImage.h"
#include "master/ImageFile.h"
#include "master/OutputFile.h"
#include "master/ParallelDeflate.h"
#include "master/PngFile.h"
#include "tests/master/HostImages.h"
#include "tests/master/LibpngRead.h"
#include "tests/master/PngBytes.h"
#include "core/LaneWidth.h"
#include "tests/support/LaneCaps.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <png.h>
#include <zlib.h>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using namespace Tavro;
using namespace Tavro::Master;
using namespace Tavro::Test;
using ::testing::HasSubstr;
using ::testing::Not;

// Helpers and cases in a namespace of their own: the test program is built
// in unity files, beside other files' helpers of the same names.
namespace PngWriteCases {
namespace {

using Tavro::Test::PngBytes::big32;
using Tavro::Test::PngBytes::Chunk;
using Tavro::Test::PngBytes::pngChunk;
using Tavro::Test::PngBytes::pngFromFilteredRows;

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t readBig32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
         uint8_t(b[at + 3]);
}

// A PNG of colour type and depth from its unfiltered rows (filter 0 added).
std::string pngFile(int w, int h, int colourType, int depth, const std::vector<std::string>& rows,
                    const std::vector<Chunk>& before, const std::vector<Chunk>& after) {
  std::string raw;
  for (const std::string& row : rows) raw += '\0' + row;
  return pngFromFilteredRows(w, h, colourType, depth, raw, before, after);
}

struct PngLayout {
  std::vector<Chunk> ancillary;        // every chunk but IHDR, IDAT and IEND, in order
  size_t imageAt = std::string::npos;  // how many of them come before the image data
  int colourType = -1, depth = 0;
  std::string idat;  // the image data's chunks joined
};

PngLayout layoutOf(const std::string& bytes) {
  PngLayout l;
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const uint32_t length = readBig32(bytes, at);
    const std::string type = bytes.substr(at + 4, 4);
    if (type == "IHDR") {
      l.depth = uint8_t(bytes[at + 16]);
      l.colourType = uint8_t(bytes[at + 17]);
    } else if (type == "IDAT") {
      if (l.imageAt == std::string::npos) l.imageAt = l.ancillary.size();
      l.idat += bytes.substr(at + 8, length);
    } else if (type != "IEND") {
      l.ancillary.push_back({type, bytes.substr(at + 8, length)});
    }
    at += 12 + length;
  }
  return l;
}

// zlib's verdict on a zlib stream: Z_STREAM_END only when it inflates whole
// and its Adler-32 is the data's.
int inflateVerdict(const std::string& stream, uint64_t& inflated) {
  z_stream z;
  std::memset(&z, 0, sizeof z);
  if (inflateInit(&z) != Z_OK) return Z_MEM_ERROR;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
  z.avail_in = uInt(stream.size());
  std::vector<unsigned char> out(1 << 16);
  int status = Z_OK;
  inflated = 0;
  while (status == Z_OK) {
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    status = inflate(&z, Z_NO_FLUSH);
    inflated += out.size() - z.avail_out;
  }
  inflateEnd(&z);
  return status;
}

// A PNG as libpng reads it with no transformation: its header and its rows
// (16-bit samples big-endian).
struct Decoded {
  bool ok = false;
  int width = 0, height = 0, colourType = -1, depth = 0;
  std::vector<std::string> rows;
};

Decoded decodeWithLibpng(const std::string& path) {
  Decoded d;
  d.ok = readWithLibpng(path, PNG_TRANSFORM_IDENTITY, [&](png_structp png, png_infop info) {
    d.width = int(png_get_image_width(png, info));
    d.height = int(png_get_image_height(png, info));
    d.colourType = png_get_color_type(png, info);
    d.depth = png_get_bit_depth(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    png_bytepp rows = png_get_rows(png, info);
    for (int y = 0; y < d.height; ++y) d.rows.emplace_back(reinterpret_cast<const char*>(rows[y]), rowBytes);
  });
  return d;
}

// The image's rows as a PNG holds them: samples interleaved, big-endian.
std::vector<std::string> pngRowsOf(const HostImage& image) {
  std::vector<std::string> rows;
  const std::vector<uint8_t> codes = image.channels();
  const int bytes = image.bytesPerChannel;
  for (int y = 0; y < image.height; ++y) {
    std::string row;
    for (int x = 0; x < image.width; ++x)
      for (uint8_t code : codes) {
        const uint8_t* p = image.row(code, y) + size_t(x) * size_t(bytes);
        if (bytes == 1) {
          row += char(p[0]);
        } else {
          row += {char(p[1]), char(p[0])};
        }
      }
    rows.push_back(row);
  }
  return rows;
}

// Samples that put every filter to use: smooth runs, steps, noise.
HostImage patternImage(int8_t mode, int bytes, bool alpha, int width, int height, unsigned seed) {
  HostImage img = blankHostImage(mode, bytes, alpha, width, height);
  std::mt19937 rng(seed);
  fillHostSamples(img, [&](uint8_t code, int x, int y, int b) {
    const unsigned region = unsigned(x / 7 + y / 5) % 3;
    if (region == 0) return uint8_t(x * 3 + y * code + b);
    if (region == 1) return uint8_t((x ^ y) * 17 + code);
    return uint8_t(rng());
  });
  return img;
}

struct Launch {
  int status = -1;
  std::string out, err;
};

std::string quoted(const std::string& s) {
  return "'" + s + "'";
}

// A batch run of the real launcher from in to out, drawing nowhere; the
// neutral parameters change no pixel.
Launch runLauncher(const TempDir& dir, const std::string& in, const std::string& out,
                   const std::string& extra = std::string()) {
  std::ofstream(dir.file("neutral.info")) << "z\n{\n    n kSSm\n    v 0\n}\n";
  const std::string cmd = "QT_QPA_PLATFORM=offscreen " + quoted(buildPath("brisel")) + " --batch " + quoted(in) +
                          " -o " + quoted(out) + " -p " + quoted(dir.file("neutral.info")) + " " + extra + " >" +
                          quoted(dir.file("stdout")) + " 2>" + quoted(dir.file("stderr")) + " </dev/null";
  const int raw = std::system(cmd.c_str());
  Launch r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = fileBytes(dir.file("stdout"));
  r.err = fileBytes(dir.file("stderr"));
  return r;
}

}  // namespace

// Every colour type and depth, sizes of one row or one column and pieces
// that do not divide the rows: libpng reads back the very samples, and the
// joined stream is one zlib stream whose Adler-32 holds.
TEST(PngWrite, PiecesJoinIntoOneStreamThatLibpngReadsBackExactly) {
  struct Shape {
    int width, height;
    size_t pieceBytes;
  };
  // Pieces of 1 row, of several rows with a shorter last one, of the whole
  // image; and rows wider than a piece.
  const Shape shapes[] = {{1, 37, 1}, {41, 1, 64}, {53, 29, 400}, {67, 23, kPngPieceBytes}, {300, 5, 16}};
  struct Kind {
    int8_t mode;
    int bytes;
    bool alpha;
    int colourType;
  };
  const Kind kinds[] = {{HostGrey, 1, false, 0}, {HostGrey, 2, true, 4}, {HostRGB, 1, true, 6},
                        {HostRGB, 2, false, 2},  {HostRGB, 1, false, 2}, {HostRGB, 2, true, 6}};
  unsigned seed = 1;
  for (const Shape& shape : shapes)
    for (const Kind& kind : kinds) {
      SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " pieces of " +
                   std::to_string(shape.pieceBytes) + " bytes, " + HostImage::colorModeName(kind.mode) + " " +
                   std::to_string(kind.bytes * 8) + "-bit" + (kind.alpha ? " with alpha" : ""));
      TempDir dir;
      const HostImage image = patternImage(kind.mode, kind.bytes, kind.alpha, shape.width, shape.height, seed++);
      {
        OutputFile out(dir.file("out.png"));
        PngWriteSettings settings;
        settings.pieceBytes = shape.pieceBytes;
        EXPECT_EQ(writePng(image, out, settings), "");
        out.commit();
      }
      const PngLayout layout = layoutOf(fileBytes(dir.file("out.png")));
      uint64_t inflated = 0;
      EXPECT_EQ(inflateVerdict(layout.idat, inflated), Z_STREAM_END);
      const size_t rowBytes = size_t(shape.width) * image.channels().size() * size_t(kind.bytes);
      EXPECT_EQ(inflated, uint64_t(shape.height) * (rowBytes + 1));
      const Decoded d = decodeWithLibpng(dir.file("out.png"));
      ASSERT_TRUE(d.ok);
      EXPECT_EQ(d.colourType, kind.colourType);
      EXPECT_EQ(d.depth, kind.bytes * 8);
      EXPECT_TRUE(d.rows == pngRowsOf(image));
    }
}

// The row filters under every lane cap: the same filter choices and bytes
// as their scalar form (a cap of 0), whose rules are the format's, and the
// width that ran in the kernel's record.
TEST(PngWrite, RowFiltersWriteTheSameBytesUnderEveryLaneCap) {
  namespace Simd = Tavro::DataStorage::Simd;
  const Tavro::Test::WidestLanesAfter restore;
  const Simd::LaneKernel* kernel = Tavro::Test::laneKernelNamed("png: row filters");
  ASSERT_NE(kernel, nullptr);
  // 8- and 16-bit rows, with and without alpha, of widths that leave a tail.
  const HostImage images[] = {patternImage(HostRGB, 1, true, 203, 9, 3), patternImage(HostRGB, 2, false, 77, 6, 4),
                              patternImage(HostGrey, 1, false, 45, 7, 5)};
  for (const HostImage& image : images) {
    std::string reference;
    for (int cap : {0, 128, 256, 512}) {
      SCOPED_TRACE(testing::Message() << image.describe() << ", lanes capped at " << cap);
      Simd::limitLaneBits(cap);
      kernel->forget();
      TempDir dir;
      {
        OutputFile out(dir.file("out.png"));
        EXPECT_EQ(writePng(image, out, PngWriteSettings()), "");
        out.commit();
      }
      EXPECT_EQ(kernel->lastRun(), std::min({cap, 128, Simd::offeredLaneBits()}));
      const std::string bytes = fileBytes(dir.file("out.png"));
      if (cap == 0) {
        reference = bytes;
        const Decoded d = decodeWithLibpng(dir.file("out.png"));
        ASSERT_TRUE(d.ok);
        EXPECT_TRUE(d.rows == pngRowsOf(image));
      } else {
        EXPECT_TRUE(bytes == reference) << "the file differs from the scalar filters'";
      }
    }
  }
}

// The launcher's own read of what it wrote, through the toolkit's decoder,
// gives the same samples: the writer runs through writeImageFile too.
TEST(PngWrite, ImageFileRoundTripKeepsEverySample) {
  TempDir dir;
  const HostImage image = patternImage(HostRGB, 2, true, 1200, 300, 7);  // several pieces
  EXPECT_EQ(writeImageFile(image, dir.file("big.png")), "");
  const HostImage back = readImageFile(dir.file("big.png"));
  ASSERT_EQ(back.describe(), image.describe());
  for (uint8_t code : image.channels())
    for (int y = 0; y < image.height; ++y)
      ASSERT_EQ(std::memcmp(back.row(code, y), image.row(code, y), image.rowBytes()), 0) << int(code) << " " << y;
}

// A colour key the alpha no longer matches: written as alpha, with a note.
TEST(PngWrite, AlphaThatIsNotTheKeysIsWrittenAsAlphaWithANote) {
  HostImage image = blankHostImage(HostGrey, 1, true, 4, 1);
  const uint8_t grey[4] = {9, 50, 9, 80}, alphaOk[4] = {0, 255, 0, 255};
  std::memcpy(image.row(HostGreyChannel, 0), grey, 4);
  std::memcpy(image.row(HostAlpha, 0), alphaOk, 4);
  image.stored.pngChunks.push_back({"tRNS", std::string("\0\x09", 2), false});
  struct Row {
    const char* what;
    uint8_t alpha[4];
    int colourType;
    bool note;
  };
  const Row rows[] = {{"still the key's", {0, 255, 0, 255}, 0, false},
                      {"half transparent", {0, 128, 0, 255}, 4, true},
                      {"the key's colour made opaque", {0, 255, 255, 255}, 4, true},
                      {"another colour made transparent", {0, 255, 0, 0}, 4, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    std::memcpy(image.row(HostAlpha, 0), row.alpha, 4);
    const std::string note = writeImageFile(image, dir.file("out.png"));
    EXPECT_EQ(note.empty(), !row.note) << note;
    if (row.note) {
      EXPECT_THAT(note, HasSubstr("colour key (tRNS) is written as an alpha channel"));
    }
    const PngLayout layout = layoutOf(fileBytes(dir.file("out.png")));
    EXPECT_EQ(layout.colourType, row.colourType);
    const bool keyWritten = !layout.ancillary.empty() && layout.ancillary[0].type == "tRNS";
    EXPECT_EQ(keyWritten, !row.note);
    const Decoded d = decodeWithLibpng(dir.file("out.png"));
    ASSERT_TRUE(d.ok);
    const std::string expected = row.note ? std::string{char(9), char(row.alpha[0]), char(50), char(row.alpha[1]),
                                                        char(9), char(row.alpha[2]), char(80), char(row.alpha[3])}
                                          : std::string{char(9), char(50), char(9), char(80)};
    EXPECT_EQ(d.rows, std::vector<std::string>{expected});
  }
}

// Through the real launcher: an ancillary chunk that its name marks safe to
// copy comes back where it came, before or after the image data; one marked
// unsafe is left out with a warning that names it.
TEST(PngWrite, LauncherKeepsSafeToCopyChunksInPlaceAndWarnsOfUnsafeOnes) {
  TempDir dir;
  std::vector<std::string> rows;
  for (int y = 0; y < 9; ++y) {
    std::string row;
    for (int x = 0; x < 13; ++x) row += {char(x * 19), char(y * 23), char(x + y)};
    rows.push_back(row);
  }
  const Chunk safeBefore{"prIv", "before the image"}, safeAfter{"prIv", "after the image"};
  const Chunk text{"tEXt", std::string("Title\0Portrait", 14)};
  const Chunk unsafeChunk{"prIV", "depends on the pixels"}, offsets{"oFFs", big32(3) + big32(4) + '\0'};
  const std::string in = dir.file("in.png"), out = dir.file("out.png");
  std::ofstream(in, std::ios::binary) << pngFile(13, 9, 2, 8, rows, {safeBefore, unsafeChunk, text, offsets},
                                                 {unsafeChunk, safeAfter});
  const Launch r = runLauncher(dir, in, out);
  ASSERT_EQ(r.status, 0) << r.err;
  const PngLayout layout = layoutOf(fileBytes(out));
  EXPECT_EQ(layout.ancillary, (std::vector<Chunk>{safeBefore, text, offsets, safeAfter}));
  EXPECT_EQ(layout.imageAt, 3u) << "a chunk moved across the image data";
  EXPECT_THAT(r.err, HasSubstr("warning: " + in + ": the PNG chunk prIV is left out"));
  EXPECT_THAT(r.err, Not(HasSubstr("prIv")));
  const Decoded d = decodeWithLibpng(out);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.rows, rows);

  // Written as TIFF, no PNG chunk goes along, and each is named.
  const Launch tiff = runLauncher(dir, in, dir.file("out.tif"));
  ASSERT_EQ(tiff.status, 0) << tiff.err;
  EXPECT_THAT(tiff.err, HasSubstr("warning: " + in + ": the PNG chunk prIV is left out"));
  EXPECT_THAT(tiff.err, HasSubstr("warning: " + dir.file("out.tif") +
                                  ": the PNG text chunk \"Title\" and the PNG chunks prIv and oFFs of the read file "
                                  "have no place in a TIFF file and are left out\n"));
}

// Through the real launcher: a grey or RGB colour key comes back as the key,
// the image without an alpha channel, its samples as they were, when the
// alpha the engine returns is still the key's.
TEST(PngWrite, LauncherKeepsAColourKeyWhileTheAlphaIsTheKeys) {
  struct Row {
    const char* what;
    int colourType, depth;
    std::string key;  // tRNS data
    std::vector<std::string> rows;
  };
  auto two = [](unsigned v) { return std::string{char(v >> 8), char(v & 0xFF)}; };
  const Row table[] = {
      {"grey 8-bit", 0, 8, two(7), {std::string("\x07\x20\x07\x40\x50", 5), std::string("\x60\x07\x07\x70\x07", 5)}},
      {"grey 16-bit",
       0,
       16,
       two(0x1234),
       {two(0x1234) + two(0x1235) + two(0xFFFF), two(0) + two(0x1234) + two(0x3412)}},
      {"grey 4-bit, key scaled to 8", 0, 4, two(3), {std::string("\x3f\x30", 2), std::string("\xc3\x33", 2)}},
      {"RGB 8-bit",
       2,
       8,
       two(1) + two(2) + two(3),
       {std::string("\x01\x02\x03\x01\x02\x04\x09\x09\x09", 9),
        std::string("\x03\x02\x01\x01\x02\x03\x00\x00\x00", 9)}},
      {"RGB 16-bit",
       2,
       16,
       two(0x0102) + two(0x0304) + two(0x0506),
       {two(0x0102) + two(0x0304) + two(0x0506) + two(0x0102) + two(0x0304) + two(0x0507),
        two(0xFFFF) + two(0) + two(0) + two(0x0102) + two(0x0304) + two(0x0506)}},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    const int width = row.depth == 4 ? 4 : int(row.rows[0].size()) / (row.colourType == 2 ? 3 : 1) / (row.depth / 8);
    const std::string in = dir.file("in.png"), out = dir.file("out.png");
    std::ofstream(in, std::ios::binary) << pngFile(width, 2, row.colourType, row.depth, row.rows, {{"tRNS", row.key}},
                                                   {});
    const Launch r = runLauncher(dir, in, out);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("with alpha"));  // the engine sees the key as alpha
    EXPECT_THAT(r.out, Not(HasSubstr("colour key")));
    const PngLayout layout = layoutOf(fileBytes(out));
    EXPECT_EQ(layout.colourType, row.colourType);
    std::string key = row.key;
    if (row.depth == 4) key = two(3 * 17);  // a 4-bit grey comes back as 8
    EXPECT_EQ(layout.ancillary, (std::vector<Chunk>{{"tRNS", key}}));
    const Decoded d = decodeWithLibpng(out);
    ASSERT_TRUE(d.ok);
    if (row.depth == 4) {
      // Each 4-bit sample v comes back as v * 17.
      std::vector<std::string> expected;
      for (const std::string& packed : row.rows) {
        std::string wide;
        for (char c : packed) wide += {char((uint8_t(c) >> 4) * 17), char((uint8_t(c) & 15) * 17)};
        expected.push_back(wide);
      }
      EXPECT_EQ(d.rows, expected);
    } else {
      EXPECT_EQ(d.rows, row.rows);
    }
  }
}

// A whole raw deflate stream of data: from libdeflate at a level, or from
// zlib with a strategy (a negative level: Z_FIXED gives static codes).
std::string rawDeflate(const std::string& data, int level, int zlibStrategy = -1) {
  std::string out;
  if (zlibStrategy < 0) {
    libdeflate_compressor* c = libdeflate_alloc_compressor(level);
    out.resize(libdeflate_deflate_compress_bound(c, data.size()));
    out.resize(libdeflate_deflate_compress(c, data.data(), data.size(), out.data(), out.size()));
    libdeflate_free_compressor(c);
    return out;
  }
  z_stream z;
  std::memset(&z, 0, sizeof z);
  deflateInit2(&z, level, Z_DEFLATED, -15, 8, zlibStrategy);
  out.resize(deflateBound(&z, uLong(data.size())) + 16);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = uInt(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  deflate(&z, Z_FINISH);
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  return out;
}

// zlib's inflate of a raw stream that must end exactly where the bytes do.
bool inflateRaw(const std::string& stream, std::string& data) {
  z_stream z;
  std::memset(&z, 0, sizeof z);
  if (inflateInit2(&z, -15) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
  z.avail_in = uInt(stream.size());
  std::vector<char> out(1 << 16);
  int status = Z_OK;
  data.clear();
  while (status == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    status = inflate(&z, Z_NO_FLUSH);
    data.append(out.data(), out.size() - z.avail_out);
  }
  const bool whole = status == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  return whole;
}

// Streams of every block type and of every end within a byte, reopened and
// joined, inflate as one to the pieces' data in order.
TEST(ParallelDeflate, ReopenedStreamsJoinIntoOneThatZlibInflates) {
  std::mt19937 random(5);
  auto noise = [&](size_t n) {
    std::string s(n, '\0');
    for (char& c : s) c = char(random());
    return s;
  };
  std::string rows;
  for (int i = 0; i < 20000; ++i) rows += char((i % 97) * (i / 300 % 5));
  // Short ones of each length, so the streams end at every bit of a byte.
  std::vector<std::string> pieces = {"", "a", noise(70000), rows, std::string(100000, 'x'), noise(5) + rows};
  for (size_t n = 2; n < 40; ++n) pieces.push_back(rows.substr(n * 7, n));
  struct Maker {
    const char* name;
    int level, zlibStrategy;
  };
  const Maker makers[] = {{"libdeflate 0 (stored)", 0, -1},
                          {"libdeflate 1", 1, -1},
                          {"libdeflate 5", 5, -1},
                          {"libdeflate 12", 12, -1},
                          {"zlib fixed codes", 6, Z_FIXED},
                          {"zlib Huffman only", 6, Z_HUFFMAN_ONLY},
                          {"zlib default", 6, Z_DEFAULT_STRATEGY}};
  for (const Maker& maker : makers) {
    SCOPED_TRACE(maker.name);
    std::string joined, expected;
    for (size_t k = 0; k < pieces.size(); ++k) {
      std::string stream = rawDeflate(pieces[k], maker.level, maker.zlibStrategy);
      const size_t before = joined.size();
      joined += stream;
      if (k + 1 < pieces.size()) {
        ASSERT_NO_THROW(leaveDeflateStreamOpen(joined, before)) << "piece " << k;
      }
      expected += pieces[k];
    }
    std::string inflated;
    EXPECT_TRUE(inflateRaw(joined, inflated));
    EXPECT_TRUE(inflated == expected);
  }
}

TEST(ParallelDeflate, BytesAfterTheStreamAreDroppedAndBrokenStreamsRefused) {
  const std::string data = "a row, a row, a row of samples";
  const std::string whole = rawDeflate(data, 5);
  std::string trailing = whole + "xyz", plain = whole;
  leaveDeflateStreamOpen(trailing);
  leaveDeflateStreamOpen(plain);
  EXPECT_EQ(trailing, plain);
  std::string stored = rawDeflate(data, 0);
  stored[3] ^= 1;  // the stored block's length no longer its complement's
  const std::string broken[] = {"", whole.substr(0, whole.size() - 1), std::string("\x07", 1), stored,
                                std::string("\x05\xFF\xFF\xFF", 4)};
  for (const std::string& b : broken) {
    std::string stream = b;
    EXPECT_THROW(leaveDeflateStreamOpen(stream), std::runtime_error) << testing::PrintToString(b);
  }
}

}  // namespace PngWriteCases

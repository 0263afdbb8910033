// The PNG reader on files made here byte by byte, with samples every case
// works out again: each colour type and depth, interlaced or not, with a
// colour key or a palette's alphas, come back in the image's mode and depth
// with the format's own expansions (a palette as its colours, grey of fewer
// than 8 bits scaled to 8, a key as alpha 0 on its colour and full
// elsewhere). Damaged files are refused in the decoder's words, and the
// reading tells of its rows as it goes and stops, between two of them, when
// told to.

#include "master/HostImage.h"
#include "master/ImageFile.h"
#include "master/PngReader.h"
#include "tests/master/PngBytes.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <dirent.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Tavro;
using namespace Tavro::Master;
using namespace Tavro::Test;
using ::testing::HasSubstr;

// Helpers and cases in a namespace of their own: the test program is built
// in unity files, beside other files' helpers of the same names.
namespace PngReadCases {
namespace {

using Tavro::Test::PngBytes::big32;
using Tavro::Test::PngBytes::pngChunk;

enum class Key { None, Colour, PaletteAlphas };

struct Layout {
  int width, height, colourType, depth;
  bool interlaced;
  Key key;
};

int fileChannels(int colourType) {
  switch (colourType) {
  case 2: return 3;
  case 4: return 2;
  case 6: return 4;
  default: return 1;
  }
}

int paletteSize(const Layout& l) {
  return l.depth == 8 ? 200 : 1 << l.depth;
}

// The file's value of channel c at (x, y): a sample, or a palette index.
unsigned fileValue(const Layout& l, int x, int y, int c) {
  const unsigned ux = unsigned(x), uy = unsigned(y), uc = unsigned(c);
  if (l.depth == 16) return (ux * 4099u + uy * 9011u + uc * 30011u + 257u) & 0xFFFFu;
  const unsigned v = (ux * 37u + uy * 91u + uc * 53u + 11u) & ((1u << l.depth) - 1);
  return l.colourType == 3 ? v % unsigned(paletteSize(l)) : v;
}

unsigned paletteEntry(unsigned index, int k) {
  const unsigned v[3] = {index * 40 + 5, index * 70 + 9, 255 - index * 30};
  return v[k] & 0xFF;
}

// The palette's alphas cover its first half and one more; the rest are
// opaque.
size_t paletteAlphas(const Layout& l) {
  return size_t(paletteSize(l) / 2 + 1);
}

unsigned paletteAlpha(unsigned index) {
  return (index * 60 + 20) & 0xFF;
}

// The colour key is the colour of pixel (2, 1).
bool isKey(const Layout& l, int x, int y) {
  for (int c = 0; c < fileChannels(l.colourType); ++c)
    if (fileValue(l, x, y, c) != fileValue(l, 2, 1, c)) return false;
  return true;
}

// The pixels of one row of a pass (every dx-th from x0), packed as the
// format packs them, after filter byte 0.
std::string packedRow(const Layout& l, int y, int x0, int dx) {
  std::string row(1, '\0');
  unsigned bits = 0, count = 0;
  for (int x = x0; x < l.width; x += dx)
    for (int c = 0; c < fileChannels(l.colourType); ++c) {
      const unsigned v = fileValue(l, x, y, c);
      if (l.depth == 16) {
        row += char(v >> 8);
        row += char(v & 0xFF);
      } else if (l.depth == 8) {
        row += char(v);
      } else {
        bits = bits << l.depth | v;
        count += unsigned(l.depth);
        if (count == 8) {
          row += char(bits);
          bits = count = 0;
        }
      }
    }
  if (count) row += char(bits << (8 - count));
  return row;
}

// The image data before filtering: the rows, or the seven passes' rows in
// turn, each pass its own smaller picture (empty passes have no rows).
std::string rawImage(const Layout& l) {
  std::string raw;
  if (!l.interlaced) {
    for (int y = 0; y < l.height; ++y) raw += packedRow(l, y, 0, 1);
    return raw;
  }
  struct Pass {
    int x0, y0, dx, dy;
  };
  const Pass passes[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  for (const Pass& p : passes) {
    if (p.x0 >= l.width) continue;
    for (int y = p.y0; y < l.height; y += p.dy) raw += packedRow(l, y, p.x0, p.dx);
  }
  return raw;
}

std::string deflated(const std::string& raw) {
  return PngBytes::zlibStream(raw, 6);
}

std::string ihdr(const Layout& l) {
  return big32(uint32_t(l.width)) + big32(uint32_t(l.height)) + char(l.depth) + char(l.colourType) +
         std::string("\0\0", 2) + char(l.interlaced ? 1 : 0);
}

// The chunks between IHDR and the image data: the palette, the key.
std::string chunksBefore(const Layout& l) {
  std::string out;
  if (l.colourType == 3) {
    std::string plte;
    for (unsigned i = 0; i < unsigned(paletteSize(l)); ++i)
      for (int k = 0; k < 3; ++k) plte += char(paletteEntry(i, k));
    out += pngChunk("PLTE", plte);
  }
  if (l.key == Key::PaletteAlphas) {
    std::string alphas;
    for (unsigned i = 0; i < paletteAlphas(l); ++i) alphas += char(paletteAlpha(i));
    out += pngChunk("tRNS", alphas);
  } else if (l.key == Key::Colour) {
    std::string key;
    for (int c = 0; c < fileChannels(l.colourType); ++c) key += big32(fileValue(l, 2, 1, c)).substr(2);
    out += pngChunk("tRNS", key);
  }
  return out;
}

std::string pngFile(const Layout& l) {
  return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr(l)) + chunksBefore(l) +
         pngChunk("IDAT", deflated(rawImage(l))) + pngChunk("IEND", "");
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

unsigned hostSample(const HostImage& img, uint8_t code, int x, int y) {
  const uint8_t* row = img.row(code, y);
  if (img.bytesPerChannel == 1) return row[x];
  return unsigned(row[2 * x]) | unsigned(row[2 * x + 1]) << 8;
}

// Channel k (colours, then alpha) of pixel (x, y) as the image should
// hold it.
unsigned expectedSample(const Layout& l, int x, int y, size_t k) {
  const unsigned full = l.depth == 16 ? 0xFFFFu : 0xFFu;
  const bool alpha = k == (l.colourType == 0 || l.colourType == 4 ? 1u : 3u);
  if (l.colourType == 3) {
    const unsigned index = fileValue(l, x, y, 0);
    if (!alpha) return paletteEntry(index, int(k));
    return l.key == Key::PaletteAlphas && index < paletteAlphas(l) ? paletteAlpha(index) : 0xFF;
  }
  if (alpha && l.key == Key::Colour) return isKey(l, x, y) ? 0 : full;
  const unsigned v = fileValue(l, x, y, int(k));
  // Fewer than 8 bits go to 8 as v * 255 / (2^depth - 1).
  return l.depth < 8 ? v * 255u / ((1u << l.depth) - 1) : v;
}

std::string expectedDescription(const Layout& l) {
  const bool grey = l.colourType == 0 || l.colourType == 4;
  const bool alpha = l.colourType == 4 || l.colourType == 6 || l.key != Key::None;
  return std::to_string(l.width) + "x" + std::to_string(l.height) + (grey ? " grey " : " RGB ") +
         (l.depth == 16 ? "16-bit" : "8-bit") + (alpha ? " with alpha" : "");
}

void expectSamples(const HostImage& img, const Layout& l) {
  const std::vector<uint8_t> codes = img.channels();
  int wrong = 0;
  for (int y = 0; y < l.height; ++y)
    for (int x = 0; x < l.width; ++x)
      for (size_t k = 0; k < codes.size(); ++k)
        if (hostSample(img, codes[k], x, y) != expectedSample(l, x, y, k) && ++wrong <= 5)
          ADD_FAILURE() << "(" << x << ", " << y << ") channel " << k << ": " << hostSample(img, codes[k], x, y)
                        << ", not " << expectedSample(l, x, y, k);
  EXPECT_EQ(wrong, 0);
}

TEST(PngRead, EveryColourTypeAndDepthComesBackWithTheFormatsExpansions) {
  struct Row {
    int colourType, depth;
    Key key;
  };
  const Row rows[] = {
      {0, 1, Key::None},    {0, 2, Key::None},          {0, 4, Key::None},          {0, 8, Key::None},
      {0, 16, Key::None},   {0, 1, Key::Colour},        {0, 4, Key::Colour},        {0, 8, Key::Colour},
      {0, 16, Key::Colour}, {2, 8, Key::None},          {2, 16, Key::None},         {2, 8, Key::Colour},
      {2, 16, Key::Colour}, {3, 1, Key::None},          {3, 2, Key::PaletteAlphas}, {3, 4, Key::None},
      {3, 8, Key::None},    {3, 8, Key::PaletteAlphas}, {4, 8, Key::None},          {4, 16, Key::None},
      {6, 8, Key::None},    {6, 16, Key::None},
  };
  TempDir dir;
  for (const Row& row : rows)
    for (const bool interlaced : {false, true}) {
      // 13 x 11: rows whose bits end inside a byte, and every pass of the
      // interlace with pixels in it, some cut short at the edge.
      const Layout l{13, 11, row.colourType, row.depth, interlaced, row.key};
      SCOPED_TRACE(testing::Message() << "colour type " << l.colourType << ", " << l.depth << " bits"
                                      << (l.key == Key::Colour          ? ", keyed"
                                          : l.key == Key::PaletteAlphas ? ", palette alphas"
                                                                        : "")
                                      << (interlaced ? ", interlaced" : ""));
      const std::string path = dir.file("in.png");
      writeBytes(path, pngFile(l));
      const HostImage img = readImageFile(path);
      ASSERT_EQ(img.describe(), expectedDescription(l));
      expectSamples(img, l);
    }
}

// A file of many batches of rows, which are split into the planes while the
// next are decoded.
Layout largeLayout(bool interlaced) {
  return {301, 2003, 6, 16, interlaced, Key::None};
}

TEST(PngRead, ALargeFileComesBackWholeAndTellsItsRowsInOrder) {
  TempDir dir;
  for (const bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced ? "interlaced" : "rows in order");
    const Layout l = largeLayout(interlaced);
    const std::string path = dir.file("large.png");
    writeBytes(path, pngFile(l));
    std::vector<std::pair<uint64_t, uint64_t>> told;
    bool shapedFirst = false;
    const HostImage img = readImageFile(
        path, kMaxImagePixels, [&](const HostImage& shaped) { shapedFirst = told.empty() && shaped.height == 2003; },
        [&](uint64_t done, uint64_t all) {
          told.emplace_back(done, all);
          return true;
        });
    EXPECT_TRUE(shapedFirst) << "the layout is told before the rows";
    ASSERT_EQ(img.describe(), expectedDescription(l));
    expectSamples(img, l);
    // From none to all, a batch of rows at a time; an interlaced file's
    // seven passes each count every row.
    const uint64_t all = uint64_t(l.height) * (interlaced ? 7 : 1);
    ASSERT_GE(told.size(), 3u);
    EXPECT_EQ(told.front(), std::make_pair(uint64_t(0), all));
    EXPECT_EQ(told.back(), std::make_pair(all, all));
    for (size_t i = 1; i < told.size(); ++i) {
      EXPECT_GT(told[i].first, told[i - 1].first);
      EXPECT_EQ(told[i].second, all);
    }
  }
}

size_t openFiles() {
  size_t n = 0;
  if (DIR* d = ::opendir("/proc/self/fd")) {
    while (::readdir(d)) ++n;
    ::closedir(d);
  }
  return n;
}

// The reading held at a chosen row by a progress that waits there for the
// case's word, then told to stop: it stops there, throws, and leaves no
// file open.
TEST(PngRead, AReadingHeldAtARowAndCancelledStopsThere) {
  TempDir dir;
  const Layout l = largeLayout(false);
  const std::string path = dir.file("large.png");
  writeBytes(path, pngFile(l));
  const size_t filesBefore = openFiles();
  constexpr uint64_t kHoldAt = 900;
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false, answered = false, cancel = false;
  uint64_t heldAt = 0;
  std::vector<uint64_t> told;
  std::string thrown;
  std::thread reader([&] {
    try {
      readImageFile(path, kMaxImagePixels, {}, [&](uint64_t done, uint64_t) {
        std::unique_lock<std::mutex> lock(mutex);
        told.push_back(done);
        if (done < kHoldAt || held) return true;
        held = true;
        heldAt = done;
        changed.notify_all();
        changed.wait(lock, [&] { return answered; });
        return !cancel;
      });
      thrown = "nothing";
    } catch (const ImageReadStopped& e) {
      thrown = e.what();
    } catch (const std::exception& e) {
      thrown = std::string("another error: ") + e.what();
    }
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    // The deadline only guards against a reader that never comes.
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::minutes(2), [&] { return held; })) << "the reader never got there";
    cancel = true;
    answered = true;
  }
  changed.notify_all();
  reader.join();
  EXPECT_EQ(thrown, path + ": the reading was cancelled");
  EXPECT_GE(heldAt, kHoldAt);
  EXPECT_LT(heldAt, uint64_t(l.height));
  EXPECT_EQ(told.back(), heldAt) << "nothing was decoded after the stop";
  EXPECT_EQ(openFiles(), filesBefore);
}

// Damage the decoder meets on the way is refused in its own words, and a
// file cut short in plain ones; each read leaves no file open.
TEST(PngRead, DamagedFilesAreRefusedInTheDecodersWords) {
  const Layout l{40, 30, 2, 8, false, Key::None};
  const std::string head = std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr(l));
  const std::string raw = rawImage(l), data = deflated(raw);
  std::string badCrc = pngChunk("IDAT", data);
  badCrc[badCrc.size() - 1] ^= 0x01;
  std::string badSum = data;
  badSum[badSum.size() - 1] ^= 0x01;  // the last byte of the Adler-32 sum
  std::string badFilter = raw;
  badFilter[0] = 7;
  const Layout grey3{4, 4, 0, 3, false, Key::None};
  struct Case {
    const char* what;
    std::string file;
    const char* error;
  };
  const Case cases[] = {
      {"image data CRC", head + badCrc + pngChunk("IEND", ""), "cannot read the image (IDAT: CRC error)"},
      {"Adler-32 sum", head + pngChunk("IDAT", badSum) + pngChunk("IEND", ""),
       "cannot read the image (IDAT: incorrect data check)"},
      {"too little data", head + pngChunk("IDAT", deflated(raw.substr(0, raw.size() / 2))) + pngChunk("IEND", ""),
       "cannot read the image (Not enough image data)"},
      {"filter type 7", head + pngChunk("IDAT", deflated(badFilter)) + pngChunk("IEND", ""),
       "cannot read the image (bad adaptive filter value)"},
      {"no image data", head + pngChunk("IEND", ""), "cannot read the image (IEND: out of place)"},
      {"no end chunk", head + pngChunk("IDAT", data), "cannot read the image (the file is cut short)"},
      {"grey of 3 bits", std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr(grey3)) + pngChunk("IEND", ""),
       "cannot read the image (Invalid IHDR data)"},
  };
  TempDir dir;
  const std::string path = dir.file("damaged.png");
  const size_t filesBefore = openFiles();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(path, c.file);
    try {
      readImageFile(path);
      ADD_FAILURE() << "read";
    } catch (const ImageReadStopped& e) {
      ADD_FAILURE() << e.what();
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), path + ": " + c.error);
    }
    EXPECT_EQ(openFiles(), filesBefore);
  }
}

// Profiles and chunks are read as before: the embedded profile, the chunks
// that describe the image, and the orientation in an eXIf chunk.
TEST(PngRead, ProfileAndDescribingChunksComeWithTheSamples) {
  const Layout l{5, 4, 2, 8, false, Key::None};
  const std::string profile(300, 'p');
  const std::string iccp = pngChunk("iCCP", std::string("ICC profile\0\0", 13) + deflated(profile));
  // A little-endian EXIF block whose one entry is orientation 6.
  const std::string exif = std::string("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0", 26);
  const std::string text = pngChunk("tEXt", std::string("Comment\0hello", 13));
  TempDir dir;
  const std::string path = dir.file("described.png");
  writeBytes(path, std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr(l)) + iccp + pngChunk("eXIf", exif) +
                       pngChunk("IDAT", deflated(rawImage(l))) + text + pngChunk("IEND", ""));
  const HostImage img = readImageFile(path);
  EXPECT_EQ(img.iccProfile, profile);
  EXPECT_EQ(img.stored.pngProfile, profile);
  EXPECT_EQ(img.stored.orientation, 6);
  // Turned upright: the 5 x 4 picture stands 4 x 5.
  EXPECT_EQ(img.describe(), "4x5 RGB 8-bit");
  std::vector<std::string> types;
  for (const PngChunk& c : img.stored.pngChunks) types.push_back(c.type + (c.afterImage ? " after" : ""));
  EXPECT_EQ(types, (std::vector<std::string>{"iCCP", "eXIf", "tEXt after"}));
}

}  // namespace
}  // namespace PngReadCases

// A multipage TIFF whose chain of pages breaks, through the real launcher:
// the run says which pages it leaves out and why, writes the pages it
// could read, and refuses, before any work, to write over the file itself,
// which stays byte for byte as it was. The files are made with libtiff and
// their directories patched by the format's byte layout; the written
// file's pages are counted by libtiff.

#include "tests/master/LaunchRuns.h"
#include "tests/master/TiffFixtures.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace Tavro::Test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace tiff_page_chain {

std::string bytesOf(const std::string& path) {
  return launchFileText(path);
}

void putBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Pages of 9 x 5 RGB with PageNumber fields (page, pages) as multipage
// writers give them, or none.
void writePages(const std::string& path, const char* mode, int pages, bool pageNumbers) {
  TIFF* t = TIFFOpen(path.c_str(), mode);
  ASSERT_NE(t, nullptr);
  for (int p = 0; p < pages; ++p) {
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 9u);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 5u);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(t, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 2u);
    if (p > 0) TIFFSetField(t, TIFFTAG_SUBFILETYPE, uint32_t(FILETYPE_PAGE));
    if (pageNumbers) TIFFSetField(t, TIFFTAG_PAGENUMBER, uint16_t(p), uint16_t(pages));
    uint8_t line[27];
    for (uint32_t y = 0; y < 5; ++y) {
      for (int i = 0; i < 27; ++i) line[i] = uint8_t(p * 50 + i * 3 + int(y) * 11);
      ASSERT_GE(TIFFWriteScanline(t, line, y, 0), 0);
    }
    ASSERT_TRUE(TIFFWriteDirectory(t));
  }
  TIFFClose(t);
}

// Where a little-endian file's directories lie, in chain order, and where
// each one's count and next-directory offset are.
struct Chain {
  bool bigTiff = false;
  std::vector<uint64_t> dirs;
  size_t countBytes() const { return bigTiff ? 8 : 2; }
  size_t offsetBytes() const { return bigTiff ? 8 : 4; }
  uint64_t count(const std::string& b, size_t page) const { return get(b, dirs[page], countBytes()); }
  uint64_t linkOf(const std::string& b, size_t page) const {
    return dirs[page] + countBytes() + count(b, page) * (bigTiff ? 20 : 12);
  }
  static uint64_t get(const std::string& b, uint64_t at, size_t n) {
    uint64_t v = 0;
    for (size_t i = n; i-- > 0;) v = v << 8 | uint8_t(b.at(size_t(at) + i));
    return v;
  }
  static void put(std::string& b, uint64_t at, size_t n, uint64_t v) {
    for (size_t i = 0; i < n; ++i) b.at(size_t(at) + i) = char(uint8_t(v >> (8 * i)));
  }
};

Chain chainOf(const std::string& b) {
  Chain c;
  c.bigTiff = Chain::get(b, 2, 2) == 43;
  for (uint64_t at = Chain::get(b, c.bigTiff ? 8 : 4, c.offsetBytes()); at != 0 && c.dirs.size() < 10;) {
    c.dirs.push_back(at);
    at = Chain::get(b, c.linkOf(b, c.dirs.size() - 1), c.offsetBytes());
  }
  return c;
}

struct BreakCase {
  const char* what;
  const char* mode;  // libtiff's: "wl" classic, "wl8" BigTIFF
  bool pageNumbers;
  std::function<void(std::string& bytes, const Chain& chain)> damage;
  int pagesWritten;
  const char* warning;  // after "brisel: warning: FILE: "
  const char* lost;     // the pages the refusal names
};

TEST(TiffPageChain, BrokenChainNamesThePagesLeftOutAndIsNeverWrittenOverItself) {
  const BreakCase cases[] = {
      {"cut just before page 2's directory", "wl", true,
       [](std::string& b, const Chain& c) { b.resize(size_t(c.dirs[1])); }, 1,
       "the directory of page 2 lies outside the file; pages 2-3 cannot be read and are left out of the written "
       "file (its PageNumber fields count 3 pages)\n",
       "pages 2-3"},
      {"page 1's next directory past the end", "wl", true,
       [](std::string& b, const Chain& c) { Chain::put(b, c.linkOf(b, 0), 4, b.size() + 4096); }, 1,
       "the directory of page 2 lies outside the file; pages 2-3 cannot be read", "pages 2-3"},
      {"page 2's directory says 65535 entries", "wl", true,
       [](std::string& b, const Chain& c) { Chain::put(b, c.dirs[1], 2, 0xFFFF); }, 1,
       "the directory of page 2 is damaged; pages 2-3 cannot be read", "pages 2-3"},
      {"page 1's next directory in the midst of its pixels", "wl", true,
       [](std::string& b, const Chain& c) { Chain::put(b, c.linkOf(b, 0), 4, 8); }, 1,
       "the directory of page 2 is damaged; pages 2-3 cannot be read", "pages 2-3"},
      {"BigTIFF, page 1's next directory at 2^62", "wl8", true,
       [](std::string& b, const Chain& c) { Chain::put(b, c.linkOf(b, 0), 8, uint64_t(1) << 62); }, 1,
       "the directory of page 2 lies outside the file; pages 2-3 cannot be read", "pages 2-3"},
      {"BigTIFF, page 2's directory says 2^40 entries", "wl8", true,
       [](std::string& b, const Chain& c) { Chain::put(b, c.dirs[1], 8, uint64_t(1) << 40); }, 1,
       "the directory of page 2 is damaged; pages 2-3 cannot be read", "pages 2-3"},
      {"the same damage a page later: page 2's next directory past the end", "wl", true,
       [](std::string& b, const Chain& c) { Chain::put(b, c.linkOf(b, 1), 4, b.size() + 4096); }, 2,
       "the directory of page 3 lies outside the file; page 3 cannot be read and is left out of the written file "
       "(its PageNumber fields count 3 pages)\n",
       "page 3"},
      {"pages without PageNumber fields: the pages after the break, uncounted", "wl", false,
       [](std::string& b, const Chain& c) { Chain::put(b, c.linkOf(b, 0), 4, b.size() + 4096); }, 1,
       "the directory of page 2 lies outside the file; the pages after page 1 cannot be read and are left out of "
       "the written file\n",
       "the pages after page 1"},
      {"page 3's next directory is page 1's", "wl", true,
       [](std::string& b, const Chain& c) { Chain::put(b, c.linkOf(b, 2), 4, c.dirs[0]); }, 3,
       "the directory of page 4 is that of page 1 again (the chain of pages runs in a loop); the pages after page 3 "
       "cannot be read",
       "the pages after page 3"},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string in = dir.file("scan.tif");
    writePages(dir.file("whole.tif"), c.mode, 3, c.pageNumbers);
    std::string bytes = bytesOf(dir.file("whole.tif"));
    const Chain chain = chainOf(bytes);
    ASSERT_EQ(chain.dirs.size(), 3u);
    c.damage(bytes, chain);
    putBytes(in, bytes);

    // Into another file: the pages read, and a word for the others.
    const std::string out = dir.file("out.tif");
    LaunchResult r = neutralBatchRun(dir, in, out);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("brisel: warning: " + in + ": " + c.warning));
    EXPECT_EQ(libtiffPages(out), c.pagesWritten);
    EXPECT_EQ(readTiff(out).pixels, readTiff(dir.file("whole.tif")).pixels) << "page 1 changed";

    // Over the file itself: refused before any work (the missing engine is
    // never started), the file as it was.
    r = neutralBatchRun(dir, in, in, dir.file("no-engine"));
    EXPECT_EQ(r.status, 4);
    EXPECT_THAT(r.err, HasSubstr("brisel: warning: " + in + ": " + c.warning));
    EXPECT_THAT(r.err, HasSubstr("brisel: " + in + ": this is the image itself, and " + c.lost +
                                 " of it cannot be read: the written file would be without them; name another "
                                 "output file\n"));
    EXPECT_THAT(r.err, Not(HasSubstr("no-engine")));
    EXPECT_EQ(r.out, refusedLine(std::filesystem::path(in).filename().string(),
                                 in + ": this is the image itself, and " + c.lost +
                                     " of it cannot be read: the written file would be without them; name another "
                                     "output file"));
    EXPECT_TRUE(bytesOf(in) == bytes) << "the input changed";
  }
}

// A whole file of several pages goes over itself as before: every page
// comes back, and nothing is said of pages left out.
TEST(TiffPageChain, WholeChainIsWrittenOverItself) {
  TempDir dir;
  const std::string in = dir.file("scan.tif");
  writePages(in, "wl", 3, true);
  const std::vector<uint8_t> pixels = readTiff(in).pixels;
  const LaunchResult r = neutralBatchRun(dir, in, in);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, Not(HasSubstr("warning")));
  EXPECT_EQ(libtiffPages(in), 3);
  EXPECT_EQ(readTiff(in).pixels, pixels);
}

}  // namespace tiff_page_chain

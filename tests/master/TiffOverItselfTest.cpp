// A TIFF with SubIFDs (on its first page or a later one), which no written
// file keeps, through the real launcher: into another file it is written
// without them and says so; over itself, however the output names the
// input (the same name, ./, .., a symbolic link, a hard link), it is
// refused before any work (status 4) and the file stays byte for byte as it
// was. Files made with libtiff, which writes the SubIFDs itself.

#include "tests/master/LaunchRuns.h"
#include "tests/master/TiffFixtures.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tiffio.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

using namespace Tavro::Test;
using ::testing::HasSubstr;

namespace tiff_over_itself {

void writePage(TIFF* t, uint32_t width, uint32_t height, uint32_t subfileType, bool withSubIfd) {
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_MINISBLACK));
  TIFFSetField(t, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, height);
  if (subfileType) TIFFSetField(t, TIFFTAG_SUBFILETYPE, subfileType);
  // The directory written next is this page's SubIFD.
  uint64_t subIfd = 0;
  if (withSubIfd) TIFFSetField(t, TIFFTAG_SUBIFD, uint16_t(1), &subIfd);
  std::vector<uint8_t> line(width);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) line[x] = uint8_t(x * 9 + y * 5);
    TIFFWriteScanline(t, line.data(), y, 0);
  }
  TIFFWriteDirectory(t);
}

// SubIFDs on page `on` (0 the first) of a file of two 16 x 12 pages: a
// reduced-resolution copy of the page.
void writeWithSubIfd(const std::string& path, int on) {
  TIFF* t = TIFFOpen(path.c_str(), "wl");
  ASSERT_NE(t, nullptr);
  for (int page = 0; page < 2; ++page) {
    writePage(t, 16, 12, page == 0 ? 0 : FILETYPE_PAGE, page == on);
    if (page == on) writePage(t, 4, 3, FILETYPE_REDUCEDIMAGE, false);
  }
  TIFFClose(t);
}

uint32_t subIfdCount(const std::string& path, int page) {
  TIFF* t = TIFFOpen(path.c_str(), "r");
  EXPECT_NE(t, nullptr);
  if (!t) return 0;
  uint16_t count = 0;
  uint64_t* offsets = nullptr;
  if (!TIFFSetDirectory(t, tdir_t(page)) || !TIFFGetField(t, TIFFTAG_SUBIFD, &count, &offsets)) count = 0;
  TIFFClose(t);
  return count;
}

TEST(TiffOverItself, SubIfdsAreLeftOutIntoAnotherFileAndRefusedOverItself) {
  struct Holder {
    int page;
    const char* warning;  // after "brisel: warning: IN: "
  };
  const Holder holders[] = {
      {0, "the first page holds directories of its own (SubIFDs) (tag 330), which cannot be carried over; it is left "
          "out of the written file\n"},
      {1, "page 2 holds directories of its own (SubIFDs) (tag 330), which cannot be carried over; they are left out of "
          "the written file\n"},
  };
  // How the output names the input: the launcher runs in the input's folder.
  const char* const outputs[] = {"scan.tif", "./scan.tif", "sub/../scan.tif", "soft.tif", "hard.tif"};
  for (const Holder& h : holders) {
    SCOPED_TRACE("SubIFDs on page " + std::to_string(h.page + 1));
    TempDir dir;
    const std::string in = dir.file("scan.tif");
    writeWithSubIfd(in, h.page);
    ASSERT_EQ(subIfdCount(in, h.page), 1u);
    std::ofstream(dir.file("neutral.info")) << kNeutralParameters;
    ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0700), 0);
    ASSERT_EQ(::symlink("scan.tif", dir.file("soft.tif").c_str()), 0);
    ASSERT_EQ(::link(in.c_str(), dir.file("hard.tif").c_str()), 0);
    const std::string bytes = launchFileText(in);
    const std::string cd = "cd " + shellQuote(dir.path()) + " && QT_QPA_PLATFORM=offscreen";

    // Into another file: the pages, without the SubIFDs, and a word.
    const std::string out = dir.file("out.tif");
    LaunchResult r = launchBrisel(dir, cd, "--batch scan.tif -p neutral.info -o " + shellQuote(out));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("brisel: warning: scan.tif: " + std::string(h.warning)));
    EXPECT_EQ(libtiffPages(out), 2);
    EXPECT_EQ(subIfdCount(out, h.page), 0u);
    EXPECT_EQ(readTiff(out).pixels, readTiff(in).pixels);

    for (const char* output : outputs) {
      SCOPED_TRACE(std::string("output ") + output);
      r = launchBrisel(dir, cd,
                       "--batch --engine " + shellQuote(dir.file("no-engine")) + " scan.tif -p neutral.info -o " +
                           shellQuote(output));
      EXPECT_EQ(r.status, 4) << r.err;
      EXPECT_THAT(r.err, HasSubstr("brisel: warning: scan.tif: " + std::string(h.warning)));
      const std::string refusal = std::string(output) +
                                  ": this is the image itself, and the written file would be without what the "
                                  "warning above names; name another output file";
      EXPECT_THAT(r.err, HasSubstr("brisel: " + refusal + "\n"));
      EXPECT_THAT(r.err, ::testing::Not(HasSubstr("no-engine")));
      EXPECT_EQ(r.out, refusedLine("scan.tif", refusal));
      EXPECT_TRUE(launchFileText(in) == bytes) << "the input changed";
    }
  }
}

}  // namespace tiff_over_itself

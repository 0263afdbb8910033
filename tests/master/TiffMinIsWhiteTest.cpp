// Grey stored white-is-zero: the engine gets it black-is-zero, and the
// written file stores it white-is-zero again with the samples as they came.
// Files made and read with libtiff.

#include "master/HostImage.h"
#include "master/ImageFile.h"
#include "tests/master/LaunchRuns.h"
#include "tests/master/TiffFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace Tavro::Master;
using namespace Tavro::Test;

namespace tiff_min_is_white {

struct Case {
  const char* what;
  int bits;
  std::vector<uint16_t> extras;
  bool planar;
};

const Case kCases[] = {
    {"8-bit", 8, {}, false},
    {"16-bit", 16, {}, false},
    {"8-bit with alpha", 8, {EXTRASAMPLE_UNASSALPHA}, false},
    {"16-bit with alpha, separate planes", 16, {EXTRASAMPLE_UNASSALPHA}, true},
    {"8-bit with associated alpha", 8, {EXTRASAMPLE_ASSOCALPHA}, false},
};

TiffSpec specOf(const Case& c) {
  TiffSpec spec;
  spec.photometric = PHOTOMETRIC_MINISWHITE;
  spec.bits = c.bits;
  spec.extras = c.extras;
  spec.planar = c.planar;
  spec.width = 7;
  spec.height = 5;
  return spec;
}

// Grey from dark to light and back; an associated colour never above its
// alpha.
uint32_t sample(const Case& c, int x, int y, int s) {
  const uint32_t top = c.bits == 8 ? 255 : 65535;
  const uint32_t alpha = top - uint32_t(x + 3 * y) * (top / 40);
  if (s == 1) return alpha;
  const uint32_t grey = uint32_t(x * 37 + y * 11) % 256 * (top / 255);
  return c.extras == std::vector<uint16_t>{EXTRASAMPLE_ASSOCALPHA} ? grey * alpha / top : grey;
}

// Through the launcher with every stage off: the file comes back
// white-is-zero, its samples byte for byte.
TEST(TiffMinIsWhite, NeutralRunWritesTheSamplesAsTheyCame) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string in = dir.file("scan.tif"), out = dir.file("out.tif");
    writeTiff(in, specOf(c), [&](int x, int y, int s) { return sample(c, x, y, s); });
    const LaunchResult r = neutralBatchRun(dir, in, out);
    ASSERT_EQ(r.status, 0) << r.err;
    const TiffContents before = readTiff(in), after = readTiff(out);
    EXPECT_EQ(after.photometric, PHOTOMETRIC_MINISWHITE);
    EXPECT_EQ(after.planar, before.planar);
    EXPECT_EQ(after.extras, before.extras);
    EXPECT_EQ(after.pixels, before.pixels);
  }
}

// The engine's grey is black-is-zero: the plane holds the inverse of each
// file sample (1 - v for float), and writing it stores the file's own
// bytes again (float samples of 2^-24 steps, whose inverse is exact).
TEST(TiffMinIsWhite, ThePlaneIsBlackIsZeroAndTheWriteGoesBack) {
  std::vector<Case> cases(std::begin(kCases), std::end(kCases));
  cases.push_back({"float", 32, {}, false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string in = dir.file("scan.tif"), out = dir.file("out.tif");
    const auto rule = [&](int x, int y, int s) -> uint32_t {
      if (c.bits != 32) return sample(c, x, y, s);
      const float v = float(x * 1000003 + y * 77777) / float(1 << 24);
      uint32_t bits;
      std::memcpy(&bits, &v, 4);
      return bits;
    };
    writeTiff(in, specOf(c), rule);
    const HostImage image = readImageFile(in);
    ASSERT_EQ(image.colorMode, HostGrey);
    const bool associated = c.extras == std::vector<uint16_t>{EXTRASAMPLE_ASSOCALPHA};
    if (!associated) {
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
          const uint8_t* row = image.row(HostGreyChannel, y);
          if (c.bits == 8) {
            EXPECT_EQ(row[x], 255 - rule(x, y, 0));
          } else if (c.bits == 16) {
            uint16_t v;
            std::memcpy(&v, row + 2 * x, 2);
            EXPECT_EQ(v, 65535 - rule(x, y, 0));
          } else {
            float v, f;
            const uint32_t bits = rule(x, y, 0);
            std::memcpy(&v, row + 4 * x, 4);
            std::memcpy(&f, &bits, 4);
            EXPECT_EQ(v, 1.0f - f);
          }
        }
    }
    writeImageFile(image, out);
    const TiffContents before = readTiff(in), after = readTiff(out);
    EXPECT_EQ(after.photometric, PHOTOMETRIC_MINISWHITE);
    EXPECT_EQ(after.pixels, before.pixels);
  }
}

}  // namespace tiff_min_is_white

// The colour-managed copy of a plane many tile rows high goes to the job
// pool in bands of whole tile rows: whatever the split, the destination gets
// exactly the samples one pass over the same conversion gives, in place and
// moved by whole tiles, and one moved by less than a tile (one pass); a
// destination that shares its channels with another plane writes only its
// own.
#include "storage/ColorManagedCopy.h"
#include "storage/PixelPacking.h"
#include "tests/storage/CmmFixtures.h"

#include <gtest/gtest.h>

#include <vector>

// A namespace of its own: the unity build puts this file beside others.
namespace Tavro::Test::ConvertedCopyBands {
namespace {

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;
using Point = Tavro::Detail::PointT<int>;

constexpr ChannelSet kCmyk = 0x1E0, kRgb = 0x1C;

TEST(ConvertedCopyBands, GiveTheSamplesOfOnePass) {
  const CMM::ProfilePtr cmyk = builtinProfile("*CMYK"), srgb = builtinProfile("*sRGB");
  ASSERT_TRUE(cmyk && srgb);
  // Eleven tile rows and a part, five tiles and a part across.
  const int w = 300, h = 700;
  const PixelPlane src = randomPlane(kCmyk, kTypeU8, w, h, cmyk, 7);
  const struct {
    const char* what;
    Rect from;
    Point to;
  } cases[] = {
      {"the whole plane", Rect(0, 0, w, h), Point(0, 0)},
      {"moved by whole tiles", Rect(0, 0, w, h), Point(64, 128)},
      {"a part moved back by whole tiles", Rect(64, 130, 290, 690), Point(0, 2)},
      {"moved by less than a tile", Rect(0, 0, w, h), Point(13, 7)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PixelPlane banded(kRgb, kTypeF32, w + 64, h + 128, srgb), single(kRgb, kTypeF32, w + 64, h + 128, srgb);
    // The banded destination shares its channels with a plane that must
    // keep its own samples.
    const PixelPlane before = banded;
    copy(banded, src, c.from, c.to);
    CMM::cProcessing::ptr_t x = DataStorage::Detail::makePlaneConversion(src, single);
    ASSERT_TRUE(x);
    DataStorage::Detail::copyConverted(single, src, *x, c.from, c.to);
    const Rect all(0, 0, w + 64, h + 128);
    EXPECT_TRUE(readPlane(banded, all, kRgb, -3) == readPlane(single, all, kRgb, -3));
    EXPECT_TRUE(readPlane(before, all, kRgb, -3) ==
                readPlane(PixelPlane(kRgb, kTypeF32, w + 64, h + 128, srgb), all, kRgb, kTypeF32))
        << "the plane it shared its channels with changed";
  }
}

}  // namespace
}  // namespace Tavro::Test::ConvertedCopyBands

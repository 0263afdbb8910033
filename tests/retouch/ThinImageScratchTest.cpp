// Scratch memory of the blurs over images one pixel thick: what a blur maps
// grows with the pixels it works on, not with the image's longer side or the
// filter's reach along the short one. Measured as the bytes the scratch cache
// maps fresh after it was emptied (buffers under a huge page come from the
// heap and count nothing), which is the same however the workers share the
// jobs out: one buffer sized by the longer side is more than all of them.
#include "core/ScratchMemory.h"
#include "retouch/kernels/GuidedBands.h"
#include "retouch/kernels/PlaneBlur.h"
#include "tests/retouch/RetouchFixtures.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

namespace Tavro::Test::ThinScratch {
namespace {

using Tavro::DataStorage::kTypeF32;
using Tavro::Document::Filters::blurChannel;
using Tavro::Document::Filters::GuidedBands;

std::size_t mappedBy(const std::function<void()>& work) {
  MT::trimScratchMemory();
  const std::size_t before = MT::scratchCounts().bytesMapped;
  work();
  return MT::scratchCounts().bytesMapped - before;
}

TEST(ThinImageScratch, ABlurAcrossOneRowMapsNoMoreThanOverASquare) {
  constexpr int kSide = 512;
  constexpr int kLong = kSide * kSide;
  auto blurOf = [](int w, int h) {
    return mappedBy([w, h] {
      DataChannel src(w, h, kTypeF32), dst(w, h, kTypeF32);
      writeAll(src, randomValues<float>(size_t(w) * size_t(h), 5, 0.0, 1.0));
      blurChannel(src, dst, 8.0f, 8.0f, src.bounds(), src.bounds(), nullptr, false);
    });
  };
  const std::size_t square = blurOf(kSide, kSide);
  const std::size_t row = blurOf(kLong, 1), column = blurOf(1, kLong);
  EXPECT_LE(row, square + MT::kScratchGranuleBytes);
  EXPECT_LE(column, square + MT::kScratchGranuleBytes);
}

TEST(ThinImageScratch, AGuidedFilterOverOneRowDoesNotGrowWithItsReach) {
  constexpr int kWidth = 60000;
  auto filterOf = [](int r) {
    return mappedBy([r] {
      const uint32_t ids = 0x1Cu;
      PixelPlane P(ids, kTypeF32, kWidth, 1), O(ids, kTypeF32, kWidth, 1);
      for (int id : {2, 3, 4}) writeAll(*P.writableChannel(id), randomValues<float>(kWidth, uint32_t(id), 0.0, 1.0));
      DataChannel guide(kWidth, 1, kTypeF32);
      writeAll(guide, randomValues<float>(kWidth, 9, 0.0, 1.0));
      GuidedBands buffers;
      uint32_t planeIds = 0;
      EXPECT_EQ(buffers.run(P, O, guide, r, Rect(0, 0, kWidth, 1), ids, nullptr, &planeIds),
                GuidedBands::Outcome::Done);
    });
  };
  const std::size_t near = filterOf(2), far = filterOf(40);
  EXPECT_LE(far, near + MT::kScratchGranuleBytes) << "reach 2 maps " << near << " bytes";
}

}  // namespace
}  // namespace Tavro::Test::ThinScratch

// The heal of a Vexlar stroke painted with soft round dabs anywhere on the
// image: only the painted pixels change, and a flat clone takes values
// between those around it (a harmonic fill never leaves the range of its
// boundary), so nothing bright or hard appears at the stroke's edge.
#include "retouch/brushes/CloneTransfer.h"
#include "retouch/brushes/SeamlessHeal.h"
#include "retouch/brushes/StrokeContext.h"
#include "retouch/brushes/StrokeDabs.h"
#include "RetouchFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {
using namespace Tavro::Document::Filters;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;
using Tavro::Test::readAll;
using Rect = Tavro::Detail::RectT<int>;

constexpr int kSize = 320;

// Soft diagonal folds of 40 +- 30 levels in red, a ramp in green.
PixelPlane foldedTarget() {
  return Tavro::Test::rgbPlane(kSize, kSize, [](int x, int y) {
    const int r = 160 + int(std::lround(30.0 * std::sin(x * 0.2 + y * 0.07)));
    const int g = 60 + x * 120 / kSize;
    return uint32_t(r << 16 | g << 8 | 90);
  });
}

struct Case {
  const char* name;
  int x0, x1, y;  // a horizontal drag of dabs
  float radius;
};

TEST(HealStrokeEdge, AFlatCloneStaysInsideItsBoundaryAndOnlyPaintedPixelsChange) {
  const Case cases[] = {
      {"inside one tile", 10, 40, 30, 8.0f},
      {"across tile edges", 40, 110, 66, 20.0f},
      {"at an odd offset", 37, 171, 201, 27.5f},
      {"at the image's edge", 250, 318, 300, 20.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PixelPlane base = foldedTarget();
    DataChannel coverage(kSize, kSize, Tavro::DataStorage::kTypeU16);
    StrokeContext ctx;
    ctx.coverage = &coverage;
    ctx.imageRect = Rect(0, 0, kSize, kSize);
    for (int x = c.x0; x <= c.x1; x += 4) paintCoverageDab(ctx, float(x), float(c.y), c.radius, 0.5f, 1.0f);
    ASSERT_FALSE(ctx.strokeRect.isEmpty());
    // The clone brought a flat grey over the tiles the dabs touched: all the
    // heal keeps of it is "no texture".
    PixelPlane effect = base;
    const PixelPlane grey = Tavro::Test::rgbPlane(kSize, kSize, [](int, int) { return 0x808080u; });
    for (const Rect& r : ctx.strokeArea)
      for (int id : {2, 3, 4}) Tavro::DataStorage::copy(*effect.writableChannel(id), *grey.channel(id), r, r.topLeft());

    const Rect healed = SeamlessHeal(ctx.strokeRect, coverage, base, effect, nullptr);
    ASSERT_FALSE(healed.isEmpty());
    PixelPlane out = base;
    for (int id : {2, 3, 4})
      Tavro::DataStorage::copy(*out.writableChannel(id), *effect.channel(id), healed, healed.topLeft());

    const auto cov = readAll<uint16_t>(coverage);
    for (int id : {2, 3, 4}) {
      SCOPED_TRACE(id);
      const auto b = readAll<uint8_t>(*base.channel(id)), o = readAll<uint8_t>(*out.channel(id));
      int lo = 255, hi = 0;
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
          const size_t i = size_t(y) * kSize + size_t(x);
          if (cov[i] != 0) continue;
          // The boundary: unpainted pixels next to painted ones.
          bool edge = false;
          for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < kSize && ny < kSize && cov[size_t(ny) * kSize + size_t(nx)] != 0)
              edge = true;
          }
          if (edge) lo = std::min<int>(lo, b[i]), hi = std::max<int>(hi, b[i]);
        }
      int changedOutside = 0, outOfRange = 0;
      for (size_t i = 0; i < cov.size(); ++i) {
        if (cov[i] == 0) {
          changedOutside += o[i] != b[i];
        } else {
          outOfRange += o[i] < lo - 1 || o[i] > hi + 1;
        }
      }
      EXPECT_EQ(changedOutside, 0);
      EXPECT_EQ(outOfRange, 0) << "boundary range " << lo << ".." << hi;
    }
  }
}

// Where the clone's source runs off the image the clone goes on with the
// image mirrored about its edge pixels, row by row and column by column.
TEST(HealStrokeEdge, APlainCloneWhoseSourceLeavesTheImageTakesItMirrored) {
  const PixelPlane base = foldedTarget();
  PixelPlane effect = Tavro::Test::rgbPlane(kSize, kSize, [](int, int) { return 0u; });
  StrokeContext ctx;
  StrokeParams p;
  p[kKeyTool] = kToolClone;
  p[kKeyCloneScale] = 1.0;
  p[kKeyCloneRestore] = false;
  p[kKeyCloneFlip] = 0;
  p[kKeyCloneSource] = QPoint(300, 10);  // 260 right and 50 up of the anchor
  p[kKeyCloneAnchor] = QPoint(40, 60);
  ctx.params[1] = p;
  const Rect rect(0, 0, 128, 128);
  CloneSourceTransfer(ctx, 1, QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom), base, effect);
  for (int id : {2, 3}) {
    const auto b = readAll<uint8_t>(*base.channel(id)), e = readAll<uint8_t>(*effect.channel(id));
    int wrong = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x) {
        // Off the right edge column 319 + k shows 319 - k, above the top
        // row -k shows k.
        const int ux = x + 260, uy = y - 50;
        const int sx = ux > kSize - 1 ? 2 * (kSize - 1) - ux : ux, sy = uy < 0 ? -uy : uy;
        wrong += e[size_t(y) * kSize + size_t(x)] != b[size_t(sy) * kSize + size_t(sx)];
      }
    EXPECT_EQ(wrong, 0) << id;
  }
}

}  // namespace

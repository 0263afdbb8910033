// Round dabs of the mask and coverage brushes: the dab image, its placement
// weights and the painting rules, against the arithmetic of the brush.
#include "core/LaneWidth.h"
#include "retouch/brushes/BrushDab.h"
#include "retouch/brushes/StrokeDabs.h"
#include "RetouchFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
using namespace Tavro::Document::Filters;
using Tavro::DataStorage::DataChannel;
using Tavro::Test::readAll;
using Rect = Tavro::Detail::RectT<int>;

double smooth(double d, double core, double width) {
  if (d <= core) return 1.0;
  const double t = (d - core) / width;
  return 2 * t * t * t - 3 * t * t + 1;
}

// Direct model of one dab cell in double precision, supersampling included.
double modelCell(int i, int j, int N, double R, double r) {
  double W = R - r;
  if (R >= 10 && W < 2) W = 2;
  if (W < 1) W = std::min(R, 1.0);
  const double core = R - W;
  const double band = (R >= 1 && R - r <= 10) ? 0.71 : 0;
  const double c = N * 0.5;
  const double d = std::hypot(i + 0.5 - c, j + 0.5 - c);
  if (d > R + band) return 0;
  if (d <= R - band) return std::trunc(smooth(d, core, W) * 65535 + 0.5);
  double sum = 0;
  for (int ky = 0; ky < 9; ++ky)
    for (int kx = 0; kx < 9; ++kx) {
      const double e = std::hypot(i + (kx + 0.5) * 0.11111111 - c, j + (ky + 0.5) * 0.11111111 - c);
      if (e < R) sum += smooth(e, core, W);
    }
  return std::trunc(sum / 81 * 65535 + 0.5);
}

void attach(StrokeContext& ctx, DataChannel& channel, bool coverage) {
  (coverage ? ctx.coverage : ctx.includeMask) = &channel;
  ctx.imageRect = channel.bounds();
}

DataChannel u16(int w, int h, uint16_t v) {
  DataChannel c(w, h, Tavro::DataStorage::kTypeU16);
  c.fill(c.bounds(), &v);
  return c;
}

TEST(BrushDab, HardRadius20FallsOffOverTwoPixels) {
  BrushDab dab;
  dab.generate(20.0f, 20.0f);
  ASSERT_EQ(dab.side(), 44);
  EXPECT_EQ(dab.kind(), BrushDab::kGenerated);
  for (int j = 0; j < 44; ++j)
    for (int i = 0; i < 44; ++i) {
      const double d = std::hypot(i + 0.5 - 22, j + 0.5 - 22);
      if (d <= 18) {
        EXPECT_EQ(dab.cell(i, j), 65535) << i << "," << j;
      }
      if (d >= 20.71) {
        EXPECT_EQ(dab.cell(i, j), 0) << i << "," << j;
      }
      EXPECT_NEAR(dab.cell(i, j), modelCell(i, j, 44, 20, 20), 1.0) << i << "," << j;
    }
}

TEST(BrushDab, BelowOnePixelHasNoSupersampling) {
  BrushDab dab;
  dab.generate(0.0f, 0.8f);
  ASSERT_EQ(dab.side(), 6);
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 6; ++i) {
      const double d = std::hypot(i + 0.5 - 3, j + 0.5 - 3);
      const double expected = d > 0.8 ? 0 : std::trunc(smooth(d, 0, 0.8) * 65535 + 0.5);
      EXPECT_NEAR(dab.cell(i, j), expected, 1.0) << i << "," << j;
    }
  EXPECT_GT(dab.cell(2, 2), 0);
}

TEST(BrushDab, MirroredHalfOfLargeDabEqualsDirectComputation) {
  for (const float hardness : {0.25f, 0.9f, 1.0f}) {
    BrushDab dab;
    const float R = 40.3f;
    dab.generate(hardness * R, R);
    const int N = dab.side();
    for (int j = N / 2; j < N; ++j)
      for (int i = 0; i < N; ++i)
        ASSERT_NEAR(dab.cell(i, j), modelCell(i, j, N, R, double(hardness * R)), 1.0)
            << "h " << hardness << " at " << i << "," << j;
  }
}

struct PlacementCase {
  float R, x, y;
  int ix, iy, sx, sy, w00, w01, w10, w11;
};

TEST(BrushDab, PlacementWeights) {
  const PlacementCase cases[] = {
      {20.0f, 10.3f, 7.75f, 10, 8, -1, 1, 5250, 2250, 1750, 750},  // even side
      {20.3f, 5.2f, 5.9f, 5, 5, 1, -1, 4200, 1800, 2800, 1200},    // odd side
      {20.0f, 4.0f, 4.0f, 4, 4, -1, -1, 10000, 0, 0, 0},           // whole pixel
  };
  for (const auto& c : cases) {
    BrushDab dab;
    dab.generate(c.R, c.R);
    dab.place(c.x, c.y);
    EXPECT_EQ(dab.anchorX(), c.ix);
    EXPECT_EQ(dab.anchorY(), c.iy);
    EXPECT_EQ(dab.stepX(), c.sx);
    EXPECT_EQ(dab.stepY(), c.sy);
    const int32_t* w = dab.weights();
    EXPECT_EQ(w[0], c.w00);
    EXPECT_EQ(w[1], c.w01);
    EXPECT_EQ(w[2], c.w10);
    EXPECT_EQ(w[3], c.w11);
  }
}

TEST(paintIncludeMaskDab, IncludeReaches65534NeverFullAndEraserReturnsToNeutral) {
  DataChannel mask = u16(128, 128, kIncludeNeutral);
  StrokeContext ctx;
  attach(ctx, mask, false);
  for (int k = 0; k < 4; ++k) paintIncludeMaskDab(ctx, kIncludeFull, 64.0f, 64.0f, 20.0f, 1.0f, 1.0f);
  auto v = readAll<uint16_t>(mask);
  EXPECT_EQ(v[64 * 128 + 64], 65534);
  EXPECT_EQ(*std::max_element(v.begin(), v.end()), 65534);
  for (int k = 0; k < 4; ++k) paintIncludeMaskDab(ctx, kIncludeNeutral, 64.0f, 64.0f, 20.0f, 1.0f, 1.0f);
  v = readAll<uint16_t>(mask);
  EXPECT_EQ(v[64 * 128 + 64], kIncludeNeutral);
  paintIncludeMaskDab(ctx, kIncludeExclude, 64.0f, 64.0f, 20.0f, 1.0f, 1.0f);
  EXPECT_EQ(readAll<uint16_t>(mask)[64 * 128 + 64], 0);
  paintIncludeMaskDab(ctx, kIncludeNeutral, 64.0f, 64.0f, 20.0f, 1.0f, 1.0f);
  EXPECT_EQ(readAll<uint16_t>(mask)[64 * 128 + 64], kIncludeNeutral);
}

TEST(paintIncludeMaskDab, BookkeepingIsTileAlignedAndExact) {
  DataChannel mask = u16(200, 150, kIncludeNeutral);
  StrokeContext ctx;
  attach(ctx, mask, false);
  paintIncludeMaskDab(ctx, kIncludeFull, 70.0f, 60.0f, 10.0f, 1.0f, 1.0f);
  ASSERT_FALSE(ctx.strokeRect.isEmpty());
  EXPECT_GE(ctx.strokeRect.left, 60);
  EXPECT_LE(ctx.strokeRect.right, 81);
  EXPECT_EQ(ctx.updateRegion.bounds(), Rect(0, 0, 128, 128));
  EXPECT_TRUE(ctx.strokeArea.isEmpty());
  // Every changed pixel lies in the stroke rectangle.
  const auto v = readAll<uint16_t>(mask);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x)
      if (v[size_t(y) * 200 + x] != kIncludeNeutral) {
        EXPECT_TRUE(ctx.strokeRect.contains(Rect(x, y, x + 1, y + 1))) << x << "," << y;
      }
}

TEST(paintCoverageDab, OnlyGrowsAndFullStaysFull) {
  DataChannel cov = u16(160, 160, 0);
  StrokeContext ctx;
  attach(ctx, cov, true);
  std::vector<uint16_t> before = readAll<uint16_t>(cov);
  const float xs[] = {40.2f, 47.9f, 55.5f, 80.0f, 81.3f, 40.2f};
  for (float x : xs) {
    paintCoverageDab(ctx, x, 50.7f, 15.0f, 0.5f, 0.6f);
    const auto after = readAll<uint16_t>(cov);
    for (size_t i = 0; i < after.size(); ++i) ASSERT_GE(after[i], before[i]);
    before = after;
  }
  for (int k = 0; k < 8; ++k) paintCoverageDab(ctx, 100.0f, 100.0f, 10.0f, 1.0f, 1.0f);
  EXPECT_EQ(readAll<uint16_t>(cov)[100 * 160 + 100], 65535);
  EXPECT_FALSE(ctx.strokeArea.isEmpty());
  EXPECT_EQ(ctx.strokeArea.bounds(), ctx.updateRegion.bounds());
}

TEST(paintCoverageDab, ProductsBelowOneThousandthPaintNothing) {
  DataChannel cov = u16(64, 64, 0);
  StrokeContext ctx;
  attach(ctx, cov, true);
  paintCoverageDab(ctx, 32.0f, 32.0f, 12.0f, 0.3f, 0.001f);  // P = 1
  const auto v = readAll<uint16_t>(cov);
  BrushDab& dab = ctx.coverageDab;
  int untouched = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const uint32_t D = dab.valueAt(x, y);
      if (D < 1000) {
        EXPECT_EQ(v[size_t(y) * 64 + x], 0) << x << "," << y;
        ++untouched;
      } else {
        EXPECT_EQ(v[size_t(y) * 64 + x], D / 1000) << x << "," << y;
      }
    }
  EXPECT_GT(untouched, 0);
  EXPECT_EQ(v[32 * 64 + 32], 65);  // 65535 * 1 / 1000
}

TEST(paintCoverageDab, HardCoreReplacesWholeUniformTiles) {
  DataChannel cov = u16(256, 256, 0);
  StrokeContext ctx;
  attach(ctx, cov, true);
  paintCoverageDab(ctx, 128.0f, 128.0f, 100.0f, 1.0f, 1.0f);
  // Tiles (1, 1), (2, 1), (1, 2), (2, 2) lie inside the 100-pixel core.
  for (uint32_t t : {5u, 6u, 9u, 10u}) {
    EXPECT_TRUE(cov.isTileUniform(t)) << t;
    uint16_t v = 0;
    cov.tileValue(t, &v);
    EXPECT_EQ(v, 65535) << t;
  }
  // Corner tiles are reached only by the rim and keep per-pixel values.
  EXPECT_FALSE(cov.isTileUniform(0));

  DataChannel mask = u16(256, 256, kIncludeNeutral);
  StrokeContext mctx;
  attach(mctx, mask, false);
  paintIncludeMaskDab(mctx, kIncludeFull, 128.0f, 128.0f, 100.0f, 1.0f, 0.5f);
  ASSERT_TRUE(mask.isTileUniform(5));
  uint16_t m = 0;
  mask.tileValue(5, &m);
  const uint32_t Q = 500u * 65535u / 1000u;
  EXPECT_EQ(m, uint16_t(uint64_t(kIncludeNeutral) * (65535 - Q) / 65535 + uint64_t(Q) * kIncludeFull / 65535));
}

// A tile of varying values that the lanes blend to one value everywhere is
// still found uniform afterwards, while a tile left uneven is not.
TEST(paintCoverageDab, TileBlendedToOneValueIsFoundUniform) {
  DataChannel cov = u16(128, 128, 0);
  const uint16_t one = 1;
  cov.fill(Rect(5, 7, 6, 8), &one);
  ASSERT_FALSE(cov.isTileUniform(0));
  StrokeContext ctx;
  attach(ctx, cov, true);
  // Centred on a pixel corner: the placement weight is whole, so the hard
  // core reads 65535 and every pixel of tile 0 ends full (1 + 65535 - 1).
  paintCoverageDab(ctx, 32.0f, 32.0f, 60.0f, 1.0f, 1.0f);
  ASSERT_TRUE(cov.isTileUniform(0));
  uint16_t v = 0;
  cov.tileValue(0, &v);
  EXPECT_EQ(v, 65535);
  // Tile 3 is reached only by the rim: full and falling values.
  EXPECT_FALSE(cov.isTileUniform(3));
  const auto all = readAll<uint16_t>(cov);
  EXPECT_EQ(all[64 * 128 + 64], 65535);
  EXPECT_EQ(all[127 * 128 + 127], 0);
}

TEST(paintCoverageDab, OutsideTheImageChangesNothing) {
  DataChannel cov = u16(64, 64, 0);
  StrokeContext ctx;
  attach(ctx, cov, true);
  paintCoverageDab(ctx, -40.0f, 20.0f, 10.0f, 0.5f, 1.0f);
  EXPECT_TRUE(ctx.updateRegion.isEmpty());
  EXPECT_TRUE(ctx.strokeRect.isEmpty());
  const auto v = readAll<uint16_t>(cov);
  EXPECT_EQ(*std::max_element(v.begin(), v.end()), 0);
}

// One dab by the brush's arithmetic, pixel by pixel through valueAt, in
// 64-bit integers: the painted channel and the rectangle of blended pixels.
void modelDab(const BrushDab& dab, std::vector<uint16_t>& v, int w, int h, bool coverage, uint32_t target, float x,
              float y, float R, float p, Rect& blended) {
  const int64_t P = std::lround(p * 1000.0f);
  const Rect box =
      Rect(int(std::trunc(x - R)), int(std::trunc(y - R)), int(std::trunc(x + R)) + 1, int(std::trunc(y + R)) + 1)
          .intersected(Rect(0, 0, w, h));
  for (int py = box.top; py < box.bottom; ++py)
    for (int px = box.left; px < box.right; ++px) {
      uint16_t& u = v[size_t(py) * size_t(w) + size_t(px)];
      if (u == (coverage ? 65535u : target)) continue;
      const int64_t A = int64_t(dab.valueAt(px, py)) * P;
      if (A < 1000) continue;
      const uint64_t a = uint64_t(A / 1000);
      u = coverage ? uint16_t(a + u - a * u / 65535) : uint16_t((65535 - a) * u / 65535 + a * target / 65535);
      const Rect pixel(px, py, px + 1, py + 1);
      blended = blended.isEmpty() ? pixel : blended.united(pixel);
    }
}

struct DabRun {
  bool coverage;
  uint16_t target;
  float R, hardness, pressure;
  // Rows 60..89 start with every pixel done (full, or at the target).
  bool doneRows = false;
};

// The dab rows run in groups of pixels as wide as the lanes allow; each
// case holds the lanes to one width and gives them back afterwards.
class paintDabsLanes : public ::testing::TestWithParam<int> {
protected:
  void SetUp() override {
    m_before = Tavro::DataStorage::Simd::laneBits();
    Tavro::DataStorage::Simd::limitLaneBits(GetParam());
  }
  void TearDown() override { Tavro::DataStorage::Simd::limitLaneBits(m_before); }

private:
  int m_before = 512;
};

// Dab runs over a channel holding every kind of value, including full and
// target values, at positions that put every placement step, both parities
// of the dab side, tile edges and corners (rows cut short of a lane group
// at a tile's end) and the image border under the dab: each dab's pixels and
// stroke rectangle match the model.
TEST_P(paintDabsLanes, MatchTheBrushArithmeticPixelForPixel) {
  const DabRun runs[] = {
      {true, 0, 3.4f, 0.5f, 1.0f},
      {true, 0, 37.0f, 0.2f, 0.73f},
      {true, 0, 70.5f, 0.9f, 0.05f},
      {true, 0, 11.0f, 1.0f, 0.001f},
      {false, kIncludeFull, 25.3f, 0.4f, 0.8f},
      {false, kIncludeExclude, 9.0f, 0.0f, 1.0f},
      {false, kIncludeNeutral, 44.0f, 0.6f, 0.37f},
      {true, 0, 52.0f, 0.5f, 1.0f, true},
      {false, kIncludeFull, 31.0f, 0.3f, 0.6f, true},
      {true, 0, 0.6f, 0.0f, 1.0f},
      {true, 0, 12.25f, 0.75f, 0.5f},
      {true, 0, 96.0f, 0.5f, 0.999f},
      {false, kIncludeExclude, 4.5f, 1.0f, 0.25f, true},
      {false, kIncludeNeutral, 19.75f, 0.1f, 1.0f},
      // A dab of side 264, whose rows are fetched ahead.
      {true, 0, 130.0f, 0.5f, 0.9f},
  };
  // The last three end rows at a tile's last column in its last row, the
  // lane group past them reaching beyond the tile.
  const float points[][2] = {{60.3f, 70.8f},  {61.6f, 70.1f}, {130.5f, 20.5f},  {2.2f, 140.9f},  {199.7f, 149.4f},
                             {100.0f, 75.0f}, {-5.3f, 30.0f}, {64.0f, 64.0f},   {63.5f, 127.5f}, {128.25f, 63.75f},
                             {191.9f, 0.1f},  {0.0f, 149.0f}, {127.6f, 127.4f}, {191.5f, 64.5f}, {60.9f, 124.2f}};
  constexpr int w = 200, h = 150;
  for (const DabRun& run : runs) {
    std::vector<uint16_t> model(size_t(w) * h);
    for (size_t i = 0; i < model.size(); ++i)
      model[i] = i % 7 == 0 || (run.doneRows && i / w >= 60 && i / w < 90) ? (run.coverage ? 65535 : run.target)
                                                                           : uint16_t((i * 2654435761u) >> 16);
    DataChannel channel = u16(w, h, 0);
    Tavro::Test::writeAll(channel, model);
    StrokeContext ctx;
    attach(ctx, channel, run.coverage);
    BrushDab& dab = run.coverage ? ctx.coverageDab : ctx.includeDab;
    for (const auto& pt : points) {
      ctx.strokeRect = Rect();
      if (run.coverage)
        paintCoverageDab(ctx, pt[0], pt[1], run.R, run.hardness, run.pressure);
      else
        paintIncludeMaskDab(ctx, run.target, pt[0], pt[1], run.R, run.hardness, run.pressure);
      Rect blended;
      modelDab(dab, model, w, h, run.coverage, run.target, pt[0], pt[1], run.R, run.pressure, blended);
      const auto got = readAll<uint16_t>(channel);
      for (size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], model[i]) << "R " << run.R << " at " << pt[0] << "," << pt[1] << " pixel " << i % w << ","
                                    << i / w;
      EXPECT_EQ(ctx.strokeRect, blended) << "R " << run.R << " at " << pt[0] << "," << pt[1];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(LaneBits, paintDabsLanes, ::testing::Values(128, 256, 512));

}  // namespace

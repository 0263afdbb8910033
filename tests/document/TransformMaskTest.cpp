// A layer's mask carried through a placement transform, checked against a
// direct double-precision mapping of every mask pixel back to the source.
#include "core/ProgressData.h"
#include "document/layers/RasterLayer.h"
#include "storage/ChannelCopy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace Tavro::Document;
namespace DS = Tavro::DataStorage;
using Rect = Layer::Rect;
using Point = Layer::Point;

// The mask covers document columns 30 to 129 and rows 20 to 99, inside the 256 x 192 canvas, so
// content leaves the document only through a case's own transform.
constexpr int kMaskW = 100, kMaskH = 80;
const QSize kCanvas(256, 192);
const Point kMaskOffset(30, 20);

// Never zero, so the mask rectangle is the whole channel.
uint8_t patternAt(int x, int y) {
  // The largest sum is 99 * 7 + 79 * 13 = 1720 and the remainder is at most 250, so adding 1
  // cannot wrap the byte to zero.
  return uint8_t((x * 7 + y * 13) % 251 + 1);
}

using Pattern = uint8_t (*)(int, int);

RasterLayer::ptr_t maskedLayer(Pattern pattern = patternAt) {
  DS::DataChannel::ptr_t mask(new DS::DataChannel(kMaskW, kMaskH, DS::kTypeU8));
  std::vector<uint8_t> v(kMaskW * kMaskH);
  for (int y = 0; y < kMaskH; ++y)
    for (int x = 0; x < kMaskW; ++x) v[y * kMaskW + x] = pattern(x, y);
  DS::setData(*mask, Rect(0, 0, kMaskW, kMaskH), v.data(), kMaskW);
  RasterLayer::ptr_t layer(new RasterLayer);
  layer->SetId(1);
  layer->SetMask(mask);
  layer->SetMaskOffset(kMaskOffset);
  return layer;
}

// Packs the rows without padding, so pixel (x, y) is at y * width + x. The layer must hold a mask.
std::vector<uint8_t> maskBytes(const Layer& layer) {
  const DS::DataChannel& m = *layer.mask();
  std::vector<uint8_t> v(size_t(m.width()) * m.height());
  DS::getData(m, Rect(0, 0, m.width(), m.height()), v.data(), m.width());
  return v;
}

// The mask's own placement record, changed by the caller.
LayerTransform maskPlacement(double angle, double sx, double sy, double shearX, DPoint move, DPoint perspective = {}) {
  LayerTransform t;
  t.angle = float(angle);
  t.scale = {sx, sy};
  t.shear = {shearX, 0.0};
  t.perspective = perspective;
  t.SetSource(kMaskOffset, QSize(kMaskW, kMaskH));
  // The move is added to the position in force after SetSource, so a move of {0, 0} leaves the
  // content where the source lies.
  t.position.x += move.x;
  t.position.y += move.y;
  // The position was changed by hand, so the matrices must be brought up to date; the tests read
  // matrix.m directly as their reference.
  t.UpdateMatrices();
  return t;
}

// Row-vector point through a 3x3 matrix, with the division by w.
DPoint apply(const double m[9], double x, double y) {
  // m[6] and m[7] translate, while m[2] and m[5] make w depend on the point. W must not be zero.
  const double X = m[0] * x + m[3] * y + m[6], Y = m[1] * x + m[4] * y + m[7], W = m[2] * x + m[5] * y + m[8];
  return {X / W, Y / W};
}

// Adjugate over determinant, written out here rather than taken from the
// code under test.
void invert(const double a[9], double out[9]) {
  // c00, c01 and c02 are the cofactors of the first row: they give the determinant and, divided by
  // it, the first column of the inverse. The matrix must not be singular.
  const double c00 = a[4] * a[8] - a[5] * a[7], c01 = a[5] * a[6] - a[3] * a[8], c02 = a[3] * a[7] - a[4] * a[6];
  const double det = a[0] * c00 + a[1] * c01 + a[2] * c02;
  out[0] = c00 / det;
  out[1] = (a[2] * a[7] - a[1] * a[8]) / det;
  out[2] = (a[1] * a[5] - a[2] * a[4]) / det;
  out[3] = c01 / det;
  out[4] = (a[0] * a[8] - a[2] * a[6]) / det;
  out[5] = (a[2] * a[3] - a[0] * a[5]) / det;
  out[6] = c02 / det;
  out[7] = (a[1] * a[6] - a[0] * a[7]) / det;
  out[8] = (a[0] * a[4] - a[1] * a[3]) / det;
}

// Ties go outward, 2.5 to 3 and -2.5 to -3. A value of -0.4 still gives 0, so a sample slightly
// left of the first pixel centre belongs to pixel 0.
int roundHalfAway(double v) {
  return int(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}
bool nearHalf(double v) {
  return std::fabs(std::fabs(v - std::trunc(v)) - 0.5) < 1e-6;
}

TEST(LayerTransformMask, NearestMatchesDirectMapping) {
  const struct {
    const char* name;
    LayerTransform t;
  } cases[] = {
      {"rotated 30 degrees", maskPlacement(30, 1, 1, 0, {0, 0})},
      {"rotated -20, scaled 1.5 x 0.75, moved", maskPlacement(-20, 1.5, 0.75, 0, {17.25, -9.5})},
      {"sheared and moved off the document", maskPlacement(0, 1, 1, 0.4, {-70, 0})},
      {"enlarged 2.5 times", maskPlacement(0, 2.5, 2.5, 0, {0, 0})},
      {"mild perspective", maskPlacement(10, 1, 1, 0, {5, 5}, {0.002, -0.001})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RasterLayer::ptr_t source = maskedLayer();
    RasterLayer target(*source);
    ASSERT_TRUE(target.TransformMask(*source, c.t, kCanvas, Layer::kNotSmooth, nullptr));
    ASSERT_TRUE(target.mask());
    EXPECT_NE(target.mask().get(), source->mask().get());
    const Point o = target.maskOffset();
    const int w = target.mask()->width(), h = target.mask()->height();
    // The remainder of a negative multiple is also 0 in C++, so an origin of -64 passes.
    EXPECT_EQ(o.x % 64, 0);
    EXPECT_EQ(o.y % 64, 0);
    EXPECT_FALSE(target.flags() & Layer::kMaskFitPending);
    // The new mask holds the document.
    EXPECT_LE(o.x, 0);
    EXPECT_LE(o.y, 0);
    EXPECT_GE(o.x + w, kCanvas.width());
    EXPECT_GE(o.y + h, kCanvas.height());

    double inverse[9];
    invert(c.t.matrix.m, inverse);
    // Every source pixel centre lands inside the new mask.
    int outside = 0;
    for (int y = 0; y < kMaskH; ++y)
      for (int x = 0; x < kMaskW; ++x) {
        // The matrix works on points relative to the source's left and top, so the mask pixel is
        // first placed on the document and then made relative; 0.5 takes its centre.
        const DPoint d =
            apply(c.t.matrix.m, x + kMaskOffset.x - c.t.source.left + 0.5, y + kMaskOffset.y - c.t.source.top + 0.5);
        if (d.x < o.x || d.y < o.y || d.x >= o.x + w || d.y >= o.y + h) ++outside;
      }
    EXPECT_EQ(outside, 0);

    const std::vector<uint8_t> got = maskBytes(target);
    int wrong = 0, checked = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Walks the other way: the centre of a result pixel goes back through the inverse, then
        // from source-relative to mask coordinates. Taking off 0.5 puts whole numbers on pixel
        // centres, so with an unmoved placement document column 30 gives px = 0.
        const DPoint s = apply(inverse, x + o.x + 0.5, y + o.y + 0.5);
        const double px = s.x + c.t.source.left - kMaskOffset.x - 0.5;
        const double py = s.y + c.t.source.top - kMaskOffset.y - 0.5;
        // On a tie the last bits of the arithmetic decide which neighbour is nearest, so either
        // answer would be acceptable and the pixel is left out.
        if (nearHalf(px) || nearHalf(py)) continue;
        const int ix = roundHalfAway(px), iy = roundHalfAway(py);
        const bool inside = ix >= 0 && iy >= 0 && ix < kMaskW && iy < kMaskH;
        // The pattern is never 0, so a lost mask pixel cannot pass for background, nor background
        // for mask.
        const uint8_t want = inside ? patternAt(ix, iy) : 0;
        ++checked;
        if (got[size_t(y) * w + x] != want) ++wrong;
      }
    // Keeps the skipping of ties from emptying the test. At 2.5 times, px is 0.4 * n - 0.3 for the
    // n-th column from the mask's edge, so one column and one row in five drop out and 64 percent
    // remain.
    EXPECT_GT(checked, w * h / 2);
    EXPECT_EQ(wrong, 0);
  }
}

// A comb of single bright columns, every fourth.
uint8_t combAt(int x, int) {
  // Three dark columns between bright ones mean that four neighbouring taps hold exactly one
  // bright column, so each weight shows up alone.
  return x % 4 == 0 ? 200 : 0;
}

TEST(LayerTransformMask, HalfPixelShiftFollowsTheModeFlags) {
  // Moved right by half a pixel, every mask pixel samples halfway between
  // source columns i and i + 1 (f = 0.5): nearest takes i + 1, bilinear
  // halves an impulse on either side, bicubic (Keys, a = -0.75) weighs the
  // near taps 0.59375 and the far ones -0.09375.
  const struct {
    const char* name;
    uint32_t flags;
    int nearRight, nearLeft, farLeft, farRight;  // impulse at i + 1, i, i - 1, i + 2
  } cases[] = {
      {"nearest", Layer::kNotSmooth, 200, 0, 0, 0},
      {"bilinear", Layer::kNotSmooth | Layer::kBilinear, 100, 100, 0, 0},
      {"bicubic", 0, 119, 119, 0, 0},  // 0.59375 * 200 = 118.75; -18.75 clamps to 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RasterLayer::ptr_t layer = maskedLayer(combAt);
    // The layer is both source and target here, so the old mask must stay readable until the new
    // one is finished.
    ASSERT_TRUE(layer->TransformMask(*layer, maskPlacement(0, 1, 1, 0, {0.5, 0}), kCanvas, c.flags, nullptr));
    const Point o = layer->maskOffset();
    const int w = layer->mask()->width();
    const std::vector<uint8_t> got = maskBytes(*layer);
    int wrong = 0;
    // The margin of 4 keeps taps i - 1 to i + 2 on the mask, away from its borders.
    for (int y = 4; y < kMaskH - 4; ++y)
      for (int i = 4; i < kMaskW - 4; ++i) {
        // The mask pixel whose centre samples between source i and i + 1.
        const int x = kMaskOffset.x + i + 1 - o.x, row = kMaskOffset.y + y - o.y;
        // Finds which tap is the bright one. With column 8 bright, i = 7 has it at i + 1, i = 8 at
        // i, and i = 6 at i + 2; i = 5 has column 4 at i - 1.
        int want = 0;
        if ((i + 1) % 4 == 0)
          want = c.nearRight;
        else if (i % 4 == 0)
          want = c.nearLeft;
        else if ((i + 3) % 4 == 0)
          want = c.farLeft;
        else
          want = c.farRight;
        if (got[size_t(row) * w + x] != want) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(LayerTransformMask, TransformOnlyPlacesTheMaskOnTheDocument) {
  RasterLayer::ptr_t source = maskedLayer();
  RasterLayer target(*source);
  ASSERT_TRUE(target.TransformMask(*source, maskPlacement(0, 1, 1, 0, {-40, 10}), kCanvas,
                                   Layer::kNotSmooth | Layer::kTransformOnly, nullptr));
  EXPECT_EQ(target.maskOffset(), Point(0, 0));
  ASSERT_EQ(target.mask()->size(), kCanvas);
  const std::vector<uint8_t> got = maskBytes(target);
  int wrong = 0;
  for (int y = 0; y < kCanvas.height(); ++y)
    for (int x = 0; x < kCanvas.width(); ++x) {
      // Undoes the move by (-40, 10): document column 0 shows mask column 10, and mask row 0
      // appears at document row 30. The first ten mask columns fall off the document and are
      // dropped.
      const int sx = x + 40 - kMaskOffset.x, sy = y - 10 - kMaskOffset.y;
      const bool inside = sx >= 0 && sy >= 0 && sx < kMaskW && sy < kMaskH;
      if (got[size_t(y) * kCanvas.width() + x] != (inside ? patternAt(sx, sy) : 0)) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
  // In numbers this is (0, 30, 90, 110); the left edge would be at -10 without the cut.
  EXPECT_EQ(target.MaskRect(), Rect(0, kMaskOffset.y + 10, kMaskOffset.x + kMaskW - 40, kMaskOffset.y + 10 + kMaskH));
}

TEST(LayerTransformMask, UnrenderableTransformsAndCancelLeaveTheMask) {
  // A horizontal scale of 0 flattens the mask to a line, so the matrix has no inverse.
  LayerTransform singular = maskPlacement(0, 0, 1, 0, {0, 0});
  LayerTransform nonFinite = maskPlacement(0, 1, 1, 0, {0, 0});
  // Written after maskPlacement has updated the matrices, so the bad value is what TransformMask
  // meets.
  nonFinite.matrix.m[4] = std::numeric_limits<double>::quiet_NaN();
  const LayerTransform null;
  // A valid transform, so the cancelled and unmasked cases can fail for no other reason than the
  // one they name.
  const LayerTransform moved = maskPlacement(0, 1, 1, 0, {3, 0});
  DS::ProgressData cancelled;
  cancelled.cancel();
  RasterLayer::ptr_t unmasked(new RasterLayer);
  const struct {
    const char* name;
    const LayerTransform* t;
    DS::ProgressData* progress;
    bool fromUnmasked;
  } cases[] = {{"singular", &singular, nullptr, false},
               {"non-finite", &nonFinite, nullptr, false},
               {"null record", &null, nullptr, false},
               {"cancelled", &moved, &cancelled, false},
               {"source without mask", &moved, nullptr, true}};
  const uint32_t modes[] = {0, Layer::kNotSmooth | Layer::kBilinear, Layer::kNotSmooth};
  for (const auto& c : cases)
    for (uint32_t mode : modes) {
      SCOPED_TRACE(::testing::Message() << c.name << " flags " << mode);
      RasterLayer::ptr_t layer = maskedLayer();
      // Kept for comparing identity and not dereferenced: a refused transform must leave the same
      // channel in place, not an equal copy.
      const DS::DataChannel* before = layer->mask().get();
      const Layer& source = c.fromUnmasked ? static_cast<const Layer&>(*unmasked) : *layer;
      EXPECT_FALSE(layer->TransformMask(source, *c.t, kCanvas, mode, c.progress));
      EXPECT_EQ(layer->mask().get(), before);
      EXPECT_EQ(layer->maskOffset(), kMaskOffset);
    }
}

}  // namespace

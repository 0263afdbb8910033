#include "document/layers/LayerTransform.h"
#include "document/layers/tBufferMgr.h"
#include "storage/PixelPlane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Tavro::Document::LayerTransform;
using Mgr = Tavro::DataStorage::tBufferMgr<Tavro::DataStorage::PixelPlane>;

void expectMaps(const LayerTransform& t, double x, double y, double ex, double ey) {
  const DPoint p = t.matrix.map(x, y);
  EXPECT_NEAR(p.x, ex, 1e-9) << "(" << x << ", " << y << ")";
  EXPECT_NEAR(p.y, ey, 1e-9) << "(" << x << ", " << y << ")";
}

bool isTranslation(const DAffineTransform& m, double tx, double ty) {
  const double expect[9] = {1, 0, 0, 0, 1, 0, tx, ty, 1};
  for (int i = 0; i < 9; ++i)
    if (m.m[i] != expect[i]) return false;
  return true;
}

TEST(LayerTransform, ConstructedIsNull) {
  LayerTransform t;
  EXPECT_TRUE(t.IsNull());
  EXPECT_TRUE(isTranslation(t.matrix, 0, 0));
  EXPECT_TRUE(isTranslation(t.inverse, 0, 0));
  EXPECT_EQ(t.PlacementOffset().x, 0.0);
  EXPECT_EQ(t.PlacementOffset().y, 0.0);
  // An empty rectangle with non-negative edges is placed, not null.
  t.source = {5, 5, 5, 5};
  EXPECT_FALSE(t.IsNull());
}

TEST(LayerTransform, SetSourceNeutralAndRotated) {
  LayerTransform t;
  t.SetSource({10, 20}, QSize(200, 100));
  EXPECT_EQ(t.source, LayerTransform::Rect(10, 20, 210, 120));
  EXPECT_EQ(t.center.x, 100.0);
  EXPECT_EQ(t.center.y, 50.0);
  EXPECT_EQ(t.position.x, 110.0);
  EXPECT_EQ(t.position.y, 70.0);
  EXPECT_TRUE(isTranslation(t.matrix, 10, 20));

  LayerTransform r;
  r.angle = 90.0f;
  r.SetSource({10, 20}, QSize(200, 100));
  EXPECT_NEAR(r.position.x, 60.0, 1e-9);
  EXPECT_NEAR(r.position.y, 120.0, 1e-9);
  expectMaps(r, 0, 0, 110, 20);
  expectMaps(r, 200, 100, 10, 220);
  const double rect[4] = {0, 0, 200, 100};
  double box[4];
  r.MapRect(rect, box);
  EXPECT_NEAR(box[0], 10, 1e-9);
  EXPECT_NEAR(box[1], 20, 1e-9);
  EXPECT_NEAR(box[2], 110, 1e-9);
  EXPECT_NEAR(box[3], 220, 1e-9);
  // Forward then inverse is the identity.
  const DPoint p = r.matrix.map(37, 81);
  const DPoint back = r.inverse.map(p.x, p.y);
  EXPECT_NEAR(back.x, 37, 1e-9);
  EXPECT_NEAR(back.y, 81, 1e-9);
}

TEST(LayerTransform, PlacementOffsetOfRotatedSquare) {
  LayerTransform t;
  t.source = {0, 0, 10, 10};
  t.center = {5, 5};
  t.angle = 30.0f;
  const DPoint o = t.PlacementOffset();
  // 5 (cos 30 + sin 30)
  EXPECT_NEAR(o.x, 6.830127, 1e-6);
  EXPECT_NEAR(o.y, 6.830127, 1e-6);
}

TEST(LayerTransform, TinyAngleIsNeutral) {
  LayerTransform t;
  t.angle = 5e-7f;
  t.SetSource({3, 4}, QSize(10, 10));
  EXPECT_TRUE(isTranslation(t.matrix, 3, 4));
  EXPECT_TRUE(isTranslation(t.inverse, -3, -4));
}

TEST(LayerTransform, PerspectiveTermsLandAndDecompose) {
  LayerTransform t;
  t.perspective = {0.001, 0.002};
  t.UpdateMatrices();
  EXPECT_DOUBLE_EQ(t.matrix.m[2], 0.001);
  EXPECT_DOUBLE_EQ(t.matrix.m[5], 0.002);
  double out[LayerTransform::kParts];
  ASSERT_TRUE(LayerTransform::Decompose(out, t.matrix));
  EXPECT_NEAR(out[LayerTransform::kPerspX], 0.001, 1e-12);
  EXPECT_NEAR(out[LayerTransform::kPerspY], 0.002, 1e-12);
}

TEST(LayerTransform, DecomposeWorkedExamples) {
  LayerTransform t;
  t.position = {10, 20};
  t.angle = 30.0f;
  t.scale = {2, 3};
  t.UpdateMatrices();
  double out[LayerTransform::kParts];
  ASSERT_TRUE(LayerTransform::Decompose(out, t.matrix));
  EXPECT_NEAR(out[LayerTransform::kPosX], 10, 1e-9);
  EXPECT_NEAR(out[LayerTransform::kPosY], 20, 1e-9);
  EXPECT_NEAR(out[LayerTransform::kAngle], 30, 1e-6);
  EXPECT_NEAR(out[LayerTransform::kScaleX], 2, 1e-9);
  EXPECT_NEAR(out[LayerTransform::kScaleY], 3, 1e-9);

  DAffineTransform mirror = DAffineTransform::scale(-1, 1);
  ASSERT_TRUE(LayerTransform::Decompose(out, mirror));
  EXPECT_NEAR(out[LayerTransform::kAngle], 180, 1e-9);
  EXPECT_NEAR(out[LayerTransform::kScaleX], 1, 1e-12);
  EXPECT_NEAR(out[LayerTransform::kScaleY], -1, 1e-12);

  DAffineTransform degenerate;
  degenerate.m[8] = 0.0;
  EXPECT_FALSE(LayerTransform::Decompose(out, degenerate));
  EXPECT_FALSE(LayerTransform::Decompose(out, DAffineTransform::scale(0, 1)));
}

// Decompose rebuilds a matrix that maps like the original, over a grid of
// parameters with mirrors, shear and perspective.
TEST(LayerTransform, DecomposeRoundTrips) {
  int checked = 0;
  for (float angle : {-150.0f, -45.0f, 0.0f, 30.0f, 120.0f})
    for (double sx : {-1.5, 0.5, 2.0})
      for (double sy : {-2.0, 1.0, 3.0})
        for (double shx : {0.0, 0.25})
          for (double px : {0.0, 0.0005}) {
            LayerTransform t;
            t.position = {12.5, -7.0};
            t.angle = angle;
            t.scale = {sx, sy};
            t.shear = {shx, 0.0};
            t.perspective = {px, -px};
            t.UpdateMatrices();
            double out[LayerTransform::kParts];
            ASSERT_TRUE(LayerTransform::Decompose(out, t.matrix));
            LayerTransform r;
            r.position = {out[0], out[1]};
            r.angle = float(out[2]);
            r.scale = {out[3], out[4]};
            r.shear = {out[5], out[6]};
            r.perspective = {out[7], out[8]};
            r.UpdateMatrices();
            for (auto [x, y] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {0.0, 80.0}, {60.0, 40.0}}) {
              const DPoint a = t.matrix.map(x, y), b = r.matrix.map(x, y);
              // The angle goes through a float, so allow its rounding.
              EXPECT_NEAR(a.x, b.x, 1e-3 * (1 + std::fabs(a.x)));
              EXPECT_NEAR(a.y, b.y, 1e-3 * (1 + std::fabs(a.y)));
            }
            ++checked;
          }
  EXPECT_GT(checked, 0);
}

TEST(LayerTransform, SingularTransformIsNotRenderable) {
  LayerTransform t;
  t.scale = {0.0, 1.0};
  t.SetSource({0, 0}, QSize(10, 10));
  EXPECT_FALSE(t.IsRenderable());
  LayerTransform ok;
  ok.SetSource({0, 0}, QSize(10, 10));
  EXPECT_TRUE(ok.IsRenderable());
}

TEST(BufferMgr, Buffers) {
  Mgr m;
  EXPECT_EQ(m.Buffer(QStringLiteral("DPI"), 1, false), nullptr);
  EXPECT_EQ(m.Buffer(QStringLiteral("DPI"), 1, false), nullptr);  // nothing created
  void* p = m.Buffer(QStringLiteral("a"), 4, true);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(m.Buffer(QStringLiteral("a"), 2, false), p);  // no shrink
  static_cast<double*>(p)[3] = 42.0;
  double* grown = static_cast<double*>(m.Buffer(QStringLiteral("a"), 8, false));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(grown[3], 42.0);  // realloc keeps the old contents
  grown[7] = 1.0;
}

TEST(BufferMgr, OverflowingCountThrowsAndKeepsBlock) {
  Mgr m;
  double* p = static_cast<double*>(m.Buffer(QStringLiteral("a"), 2, true));
  p[0] = 5.0;
  EXPECT_THROW(m.Buffer(QStringLiteral("a"), std::numeric_limits<size_t>::max() / 4, false), std::bad_alloc);
  EXPECT_THROW(m.Buffer(QStringLiteral("a"), std::numeric_limits<size_t>::max() / 16, false), std::bad_alloc);
  EXPECT_EQ(static_cast<double*>(m.Buffer(QStringLiteral("a"), 2, false)), p);
  EXPECT_EQ(p[0], 5.0);
}

struct CacheProbe : Tavro::RefCounted<Tavro::MultiThreadedLocks> {
  int value = 0;
};

TEST(BufferMgr, Caches) {
  Mgr m;
  EXPECT_EQ(m.Cache<CacheProbe>(QStringLiteral("TextOnPathLayerCache"), false).get(), nullptr);
  auto a = m.Cache<CacheProbe>(QStringLiteral("TextOnPathLayerCache"), true);
  auto b = m.Cache<CacheProbe>(QStringLiteral("TextOnPathLayerCache"), true);
  ASSERT_NE(a.get(), nullptr);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a->refCount(), 3);
}

}  // namespace

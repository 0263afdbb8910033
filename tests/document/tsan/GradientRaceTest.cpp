// The gradient fill's bands of tile rows and the parallel painting of a
// gradient-filled shape's coverage under the race checker: the workers write
// tiles of the same channels at once, and cut no tile between two of them.
#include "core/JobsPool.h"
#include "document/layers/FillGradient.h"
#include "document/layers/ShapesLayer.h"
#include "document/layers/sGradientGeometry.h"
#include "storage/ChannelCopy.h"
#include "core/LaneWidth.h"
#include "storage/PixelPlane.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document;
using Tavro::DataStorage::PixelPlane;
using Rect = Tavro::Detail::RectT<int>;

std::vector<uint8_t> channelBytes(const PixelPlane& p, int id) {
  std::vector<uint8_t> v(size_t(p.width()) * size_t(p.height()));
  Tavro::DataStorage::getData(*p.channel(id), Rect(0, 0, p.width(), p.height()), v.data(), p.width());
  return v;
}

TEST(GradientRace, BandsOfTileRowsOnTheJobPool) {
  // A dithered radial fill over a plane shared with a copy: the bands make
  // their tiles private and write them at once, some as uniform tiles. At
  // 128 bits each band also keeps its own mirror columns (the centre lies
  // on a pixel).
  const int saved = Tavro::MT::workerCount;
  const int savedLanes = Tavro::DataStorage::Simd::laneBits();
  Tavro::MT::workerCount = 6;
  for (int lanes : {savedLanes, 128}) {
    Tavro::DataStorage::Simd::limitLaneBits(lanes);
    sGradientSettings s;
    s.gradientType = 1;
    s.scale = 0.6;
    Private::sGradientGeometry g;
    const Rect frame(0, 0, 520, 900);
    MakeGradientGeometry(g, s, frame);
    Tavro::Detail::Region region;
    region = frame;
    PixelPlane plane(0x201C, kTypeU8, 520, 900);
    FillGradient(plane, sGradient(), g, region, nullptr, 0, nullptr);
    const PixelPlane copy(plane);
    s.angle = 40;
    MakeGradientGeometry(g, s, frame);
    FillGradient(plane, sGradient(), g, region, nullptr, 0, nullptr);
    EXPECT_FALSE(channelBytes(plane, 2) == channelBytes(copy, 2)) << lanes;
    EXPECT_EQ(channelBytes(plane, 13)[0], 255) << lanes;
  }
  Tavro::DataStorage::Simd::limitLaneBits(savedLanes);
  Tavro::MT::workerCount = saved;
}

TEST(GradientRace, CoverageCellsPaintedInParallel) {
  ShapeDrawContext ctx;
  Shape_Elements::ptr_t list(new Shape_Elements);
  const double pts[][2] = {{10.5, 20.25}, {600.75, 5.5}, {580.0, 700.5}, {30.25, 650.0}, {10.5, 20.25}};
  for (int i = 0; i < 5; ++i) list->points.push_back({pts[i][0], pts[i][1], i == 0 ? 0u : 1u});
  list->elementFlags |= Shape_Elements::kWinding;
  list->SetChanged(true);
  ShapesLayer::sDataHolder::ptr_t h(new ShapesLayer::sDataHolder);
  h->shapes->elements = {list};
  h->style.fillMode = sShapesStyle::kFillGradient;
  h->style.penMode = 1;
  h->style.penWidth = 5;
  ShapesLayer::drawShapes(*h, QSize(1000, 1000), Tavro::Detail::PointT<int>(), &ctx, nullptr);
  h->style.angle = 25;
  ShapesLayer::drawShapes(*h, QSize(1000, 1000), Tavro::Detail::PointT<int>(), &ctx, nullptr);
  EXPECT_EQ(channelBytes(h->plane, 13)[size_t(300) * size_t(h->plane.width()) + 300], 255);
}

}  // namespace

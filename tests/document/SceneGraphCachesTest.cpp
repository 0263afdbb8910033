// Node caches: effects kept across edits, mask and content levels, and the
// clipping and effect paths of compositing.

#include "SceneGraphSupport.h"
#include "document/layers/LayerEffect.h"
#include "document/scenegraph/cRasterLayerSG.h"
#include "document/scenegraph/cSceneGraph.h"
#include "storage/PlaneCopy.h"

#include <gtest/gtest.h>

namespace Tavro::Test::SG {
namespace {

using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document::Detail;
using R = Tavro::Detail::RectT<int>;

// Paints the layer's alpha, moved by an offset, in one colour: a shadow
// under the layer (kind 0), a tint of its own image (kind 1) or a copy over
// it (kind 2).
class OffsetCopyEffect : public LayerEffect {
public:
  OffsetCopyEffect(int kind, uint32_t id, int dx, int dy, bool layerAlpha = false)
      : kind(kind), dx(dx), dy(dy), alpha(layerAlpha) {
    effectId = id;
  }
  OffsetCopyEffect* Clone() const override { return new OffsetCopyEffect(*this); }
  int Kind() const override { return kind; }
  bool NeedsLayerAlpha() const override { return alpha; }
  bool IsEqual(const LayerEffect& o) const override {
    auto* e = dynamic_cast<const OffsetCopyEffect*>(&o);
    return e && e->kind == kind && e->dx == dx && e->dy == dy;
  }
  void MapChanges(const Rect& level0, uint32_t, Tavro::DataStorage::ChannelRegions& changes) const override {
    Tavro::DataStorage::ChannelRegions moved;
    for (int id : {2, 13})
      for (const auto& r : changes.region(id)) {
        const R m = r.translated(dx, dy).intersected(level0);
        if (!m.isEmpty()) moved.add(id == 13 ? 0x2000 : 0x1FFE & changes.mask(), m);
      }
    changes.unite(moved);
  }
  Rect NeededRect(const Rect& request, float scale) const override {
    const int ox = int(dx * scale), oy = int(dy * scale);
    return request.united(request.translated(-ox, -oy));
  }
  void Render(const Tavro::DataStorage::ChannelRegions& regions, const DataChannel* source, PixelPlane& plane,
              const Rect&, const std::atomic<uint32_t>&, float scale, WorkingCaches&) override {
    ++renders;
    if (!source) return;
    const Tavro::Detail::PointT<int> o(int(dx * scale), int(dy * scale));
    Tavro::Detail::Region area = regions.region(13);
    for (const auto& r : regions.region(2)) area.add(r);
    Tavro::DataStorage::copyChannel(plane, area, *source, 13, o);
    const uint8_t blue[] = {0, 0, 255};
    Tavro::DataStorage::fillRegion(plane, area, blue, Tavro::DataStorage::PixelFormat(0x1C, kTypeU8));
  }
  int kind, dx, dy;
  bool alpha;
  int renders = 0;
};

Layer::ptr_t square(int w, Layer::Point origin) {
  return makeRaster(makePlane(w, w, kTypeU8, constant(1), constant(0), constant(0), constant(1)), origin, 1.0f);
}

TEST(SceneGraphEffects, ReorderKeepsBothCachesButCountsAsAChange) {
  Layer::ptr_t l = square(64, {0, 0});
  l->InsertEffect(LayerEffect::ptr_t(new OffsetCopyEffect(0, 1, 8, 8)), -1);
  l->InsertEffect(LayerEffect::ptr_t(new OffsetCopyEffect(0, 2, 16, 16)), -1);
  cRasterLayerSG node;
  node.layerId = l->id();
  node.validatedLayer = l.get();
  node.currentLayer = l.get();
  const Tavro::DataStorage::PixelFormat format(0x201C, kTypeU8);
  node.SetFormat(format, QSize(128, 128), {}, nullptr, 0);
  ASSERT_EQ(node.effects[0].size(), 2u);
  const DataChannel* first = node.effects[0][0]->pyramid.level(0).plane.channel(13);
  const DataChannel* second = node.effects[0][1]->pyramid.level(0).plane.channel(13);
  node.staleContent = 0;
  // The next version holds the same effects in the other order.
  Layer::ptr_t v2(l->Clone());
  auto& list = const_cast<std::vector<LayerEffect::ptr_t>&>(v2->effects());
  std::swap(list[0], list[1]);
  node.currentLayer = v2.get();
  node.SetFormat(format, QSize(128, 128), {}, &node, 0);
  ASSERT_EQ(node.effects[0].size(), 2u);
  EXPECT_EQ(node.effects[0][0]->effectId, 2u);
  EXPECT_EQ(node.effects[0][0]->pyramid.level(0).plane.channel(13), second);
  EXPECT_EQ(node.effects[0][1]->pyramid.level(0).plane.channel(13), first);
  EXPECT_EQ(node.staleContent, 0x201Cu);
}

struct EffectCase {
  const char* name;
  int kind;
  bool layerAlpha;
  // Blue where the layer and its moved copy overlap (50, 50) and where
  // only the copy lies (80, 80).
  double blueOverlap, blueMoved;
};

class SceneGraphEffectKinds : public ::testing::TestWithParam<EffectCase> {};

TEST_P(SceneGraphEffectKinds, ComposeWithAnOffsetCopy) {
  const EffectCase c = GetParam();
  DocumentData::ptr_t d = makeDocument(192, 192, -1);
  add(*d, makeRaster(makePlane(192, 192, kTypeU8, constant(0), constant(1), constant(0), constant(1)), {0, 0}, 1.0f));
  Layer::ptr_t l = square(64, {0, 0});
  auto* effect = new OffsetCopyEffect(c.kind, 1, 40, 40, c.layerAlpha);
  l->InsertEffect(LayerEffect::ptr_t(effect), -1);
  add(*d, l);
  cSceneGraph graph(3, true);
  graph.Build(d, 0, std::vector<uint32_t>{}, 1);
  graph.Validate(kValidateNowLevel0);
  const PixelPlane& out = graph.output.level(0).plane;
  EXPECT_GT(effect->renders, 0) << c.name;
  EXPECT_NEAR(sample(*out.channel(2), 20, 20), 1.0, 1e-9) << c.name;  // the layer itself
  EXPECT_NEAR(sample(*out.channel(4), 50, 50), c.blueOverlap, 1e-9) << c.name;
  EXPECT_NEAR(sample(*out.channel(4), 80, 80), c.blueMoved, 1e-9) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, SceneGraphEffectKinds,
                         ::testing::Values(EffectCase{"under", 0, false, 0, 1}, EffectCase{"over", 2, false, 1, 1},
                                           // On the own image the copy is cut to the layer's bounds.
                                           EffectCase{"own image", 1, false, 1, 0},
                                           EffectCase{"own image, layer alpha", 1, true, 1, 0}),
                         [](const auto& info) {
                           return std::string(info.param.kind == 0    ? "Under"
                                              : info.param.kind == 2  ? "Over"
                                              : info.param.layerAlpha ? "OwnWithAlpha"
                                                                      : "Own");
                         });

TEST(SceneGraphCaches, MaskAndContentLevels) {
  DocumentData::ptr_t d = makeDocument(256, 256, -1);
  const uint32_t id =
      add(*d, makeRaster(makePlane(128, 128, kTypeU8, constant(1), constant(0), constant(0), constant(1)), {64, 64},
                         1.0f, makeMask(256, 256, [](int x, int) { return x < 128 ? 1.0 : 0.0; })));
  cSceneGraph graph(3, true);
  graph.Build(d, 0, std::vector<uint32_t>{}, 1);
  graph.Validate(kValidateNowLevel0);
  cBaseNodeSG* node = graph.FindNode(id);
  EXPECT_EQ(node->maskRect, R(0, 0, 128, 256));
  EXPECT_EQ(node->bounds, R(64, 64, 192, 192));
  EXPECT_NEAR(sample(*graph.output.level(0).plane.channel(13), 100, 100), 1.0, 1e-9);
  EXPECT_NEAR(sample(*graph.output.level(0).plane.channel(13), 150, 100), 0.0, 1e-9);

  // The mask removed: its area comes back as an alpha change once.
  DocumentData::ptr_t d2(d->Clone());
  d2->RootForEdit().detach();
  Layer::ptr_t& slot = d2->RootForEdit()->FindLayerForEdit(id);
  slot.detach();
  slot->SetMask({});
  slot->SetChannels(kRGBA);
  graph.Build(d2, 0, std::vector<uint32_t>{}, 1);
  graph.Validate(kValidateNowLevel0);
  node = graph.FindNode(id);
  EXPECT_EQ(node->maskLevels.levelCount(), 0);
  EXPECT_NEAR(sample(*graph.output.level(0).plane.channel(13), 150, 100), 1.0, 1e-9);

  // The plane emptied: the old bounds are reported and the content goes.
  DocumentData::ptr_t d3(d2->Clone());
  d3->RootForEdit().detach();
  Layer::ptr_t& s3 = d3->RootForEdit()->FindLayerForEdit(id);
  s3.detach();
  static_cast<RasterLayer*>(s3.get())->SetPlane({});
  graph.Build(d3, 0, std::vector<uint32_t>{}, 1);
  graph.Validate(kValidateNowLevel0);
  node = graph.FindNode(id);
  EXPECT_EQ(node->contentLevels.levelCount(), 0);
  EXPECT_TRUE(node->bounds.isEmpty());
  EXPECT_NEAR(sample(*graph.output.level(0).plane.channel(13), 100, 100), 0.0, 1e-9);
}

TEST(SceneGraphClipping, BaseOpacityActsOnceAndClippedShowsOnlyOnTheBase) {
  DocumentData::ptr_t d = makeDocument(192, 192, -1);
  add(*d, makeRaster(makePlane(192, 192, kTypeU8, constant(0), constant(0), constant(0), constant(1)), {0, 0}, 1.0f));
  const uint32_t base =
      add(*d, makeRaster(makePlane(64, 64, kTypeU8, constant(1), constant(0), constant(0), constant(1)), {0, 0}, 0.6f));
  Layer::ptr_t clipped =
      makeRaster(makePlane(128, 32, kTypeU8, constant(0), constant(0), constant(1), constant(1)), {0, 0}, 1.0f);
  clipped->SetFlags(clipped->flags() | Layer::kClippedToBelow);
  add(*d, clipped);
  cSceneGraph graph(3, true);
  graph.Build(d, 0, std::vector<uint32_t>{}, 1);
  ASSERT_EQ(graph.nodes.size(), 2u);
  EXPECT_EQ(graph.nodes[1]->kind, cBaseNodeSG::kClipping);
  graph.Validate(kValidateNowLevel0);
  const PixelPlane& out = graph.output.level(0).plane;
  // Base alone (below the clipped run): red at the base's opacity, once.
  EXPECT_NEAR(sample(*out.channel(2), 10, 50), 0.6, 1.0 / 255);
  // Clipped over the base: blue at the base's opacity.
  EXPECT_NEAR(sample(*out.channel(4), 10, 10), 0.6, 1.0 / 255);
  EXPECT_NEAR(sample(*out.channel(2), 10, 10), 0.0, 1.0 / 255);
  // Outside the base the clipped layer leaves the backdrop alone.
  EXPECT_NEAR(sample(*out.channel(4), 100, 10), 0.0, 1e-9);

  // Hiding the base hides the set.
  DocumentData::ptr_t d2(d->Clone());
  d2->RootForEdit().detach();
  Layer::ptr_t& slot = d2->RootForEdit()->FindLayerForEdit(base);
  slot.detach();
  slot->SetFlags(slot->flags() & ~Layer::kVisible);
  graph.Build(d2, 0, std::vector<uint32_t>{}, 1);
  graph.Validate(kValidateNowLevel0);
  EXPECT_NEAR(sample(*graph.output.level(0).plane.channel(4), 10, 10), 0.0, 1e-9);
  EXPECT_NEAR(sample(*graph.output.level(0).plane.channel(2), 10, 50), 0.0, 1e-9);
}

}  // namespace
}  // namespace Tavro::Test::SG

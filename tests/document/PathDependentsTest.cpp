// Text-on-path layers and the shapes layers they follow: the dependency
// queries of a document, the shapes-only edit slot, and how opening a
// document gives each follower the outline of its path layer again.
#include "document/DocumentData.h"
#include "document/WorkSpace.h"
#include "document/scenegraph/cSceneGraph.h"
#include "document/layers/LayerGroup.h"
#include "document/layers/RasterLayer.h"
#include "document/layers/ShapesLayer.h"
#include "document/layers/Shape_Elements.h"
#include "document/layers/TextOnPathLayer.h"
#include "tests/document/DejaVuFont.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace Tavro::Document;
using Ids = std::vector<uint32_t>;
using Point = Layer::Point;

using Tavro::Test::dejaVu;

Layer::ptr_t follower(uint32_t id, uint32_t pathSource, std::vector<QPointF> ownPath = {}) {
  TextOnPathLayer::ptr_t layer(new TextOnPathLayer);
  layer->SetId(id);
  layer->SetName(QStringLiteral("Follower %1").arg(id));
  TextOnPathLayer::sDataHolder::ptr_t h(new TextOnPathLayer::sDataHolder);
  h->pathLayerId = pathSource;
  h->text = QStringLiteral("Along");
  h->fontFamily = dejaVu();
  h->pointSize = 20;
  h->path = std::move(ownPath);
  layer->SetData(h);
  return Layer::ptr_t(layer.get());
}

// An open polyline in shape coordinates.
ShapesLayer::ptr_t shapesLayer(uint32_t id, const std::vector<QPointF>& line, const Point& origin) {
  ShapesLayer::ptr_t layer(new ShapesLayer);
  layer->SetId(id);
  layer->SetName(QStringLiteral("Shapes %1").arg(id));
  ShapesLayer::sDataHolder::ptr_t h(new ShapesLayer::sDataHolder);
  Shape_Elements::ptr_t list(new Shape_Elements);
  for (size_t i = 0; i < line.size(); ++i)
    list->points.push_back(
        {line[i].x(), line[i].y(), i == 0 ? uint32_t(ShapePoint::kMoveTo) : uint32_t(ShapePoint::kLineTo)});
  list->SetChanged(true);
  h->shapes->elements = {list};
  layer->SetData(h);
  layer->SetDataOrigin(origin);
  return layer;
}

Layer::ptr_t raster(uint32_t id) {
  Layer::ptr_t layer(new RasterLayer);
  layer->SetId(id);
  layer->SetName(QStringLiteral("Raster %1").arg(id));
  return layer;
}

Layer::ptr_t group(uint32_t id, std::vector<Layer::ptr_t> children) {
  LayerGroup::ptr_t g(new LayerGroup);
  g->SetId(id);
  g->SetName(QStringLiteral("Group %1").arg(id));
  g->children() = std::move(children);
  return Layer::ptr_t(g.get());
}

// Followers 3, 4 and 6 trace shapes layer 1, follower 5 traces shapes 2.
DocumentData::ptr_t pathTree() {
  DocumentData::ptr_t d(new DocumentData);
  d->SetSize(400, 300);
  d->RootGroup()->children() = {follower(3, 1),
                                group(10, {follower(4, 1), follower(5, 2)}),
                                Layer::ptr_t(shapesLayer(1, {{0, 0}, {100, 0}}, Point()).get()),
                                Layer::ptr_t(shapesLayer(2, {{0, 0}, {0, 100}}, Point()).get()),
                                follower(6, 1),
                                raster(8)};
  return d;
}

TEST(FindObserversForPath, FollowersInTreeOrder) {
  const DocumentData::ptr_t d = pathTree();
  const struct {
    uint32_t source;
    Ids expected;
  } cases[] = {{1, {3, 4, 6}}, {2, {5}}, {8, {}}, {99, {}}};
  for (const auto& c : cases) EXPECT_EQ(d->FindObserversForPath(c.source), c.expected) << c.source;
}

TEST(AddPathDependents, SourcesAndFollowersAppendedOnce) {
  const DocumentData::ptr_t d = pathTree();
  const struct {
    Ids list;
    bool observers;
    Ids expected;
  } cases[] = {
      {{1}, true, {1, 3, 4, 6}},
      {{1}, false, {1}},
      {{3}, false, {3, 1}},
      {{3}, true, {3, 1}},  // collected ids are not examined in turn
      {{10}, true, {10, 1, 2}},
      {{1, 4}, true, {1, 4, 3, 6}},
      {{4, 5, 3}, false, {4, 5, 3, 1, 2}},
      {{8, 99}, true, {8, 99}},
      {{}, true, {}},
  };
  for (const auto& c : cases) {
    Ids ids = c.list;
    d->AddPathDependents(ids, c.observers);
    EXPECT_EQ(ids, c.expected) << "list of " << c.list.size() << " first " << (c.list.empty() ? 0 : c.list[0])
                               << " observers " << c.observers;
  }
}

class PathWorkSpace : public ::testing::Test {
protected:
  PathWorkSpace() : ws(3, false) {}
  void open(const DocumentData::ptr_t& d) { ws.OpenDocument({{d, QString()}}, -1, QStringLiteral("doc"), 1); }
  const TextOnPathLayer& followerIn(uint32_t id) const {
    return static_cast<const TextOnPathLayer&>(*ws.Document()->FindLayer(id));
  }
  WorkSpace ws;
};

TEST_F(PathWorkSpace, ChangeShapesLayerHandsOutOnlyShapesLayers) {
  open(pathTree());
  const struct {
    uint32_t id;
    bool slot;
  } cases[] = {{1, true}, {2, true}, {3, false}, {8, false}, {10, false}, {0, false}, {99, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    ws.TransactionBegin(QStringLiteral("Edit"), QString(), 0);
    const DocumentData* before = ws.Document().get();
    Layer::ptr_t& slot = ws.ChangeShapesLayer(ws.ChangeData(), c.id, 0x2000);
    EXPECT_EQ(bool(slot), c.slot);
    if (c.slot) {
      EXPECT_EQ(slot->Kind(), uint32_t(Layer::kShapes));
      EXPECT_EQ(slot->id(), c.id);
      // The history holds the version before: the edit works on a copy.
      EXPECT_NE(ws.Document().get(), before);
      EXPECT_EQ(ws.Document()->FindLayer(c.id).get(), slot.get());
    } else {
      EXPECT_EQ(ws.Document().get(), before);
    }
    ws.TransactionRollback();
  }
}

TEST_F(PathWorkSpace, OpeningClearsAPathSourceThatIsNoShapesLayer) {
  DocumentData::ptr_t d(new DocumentData);
  d->SetSize(400, 300);
  const std::vector<QPointF> own = {{20, 100}, {300, 100}};
  // 42 is gone, 8 is a raster layer, 0 is the follower's own path.
  d->RootGroup()->children() = {follower(3, 42, own), follower(4, 8, own), follower(5, 0, own), raster(8)};
  open(d);
  for (uint32_t id : {3u, 4u, 5u}) {
    SCOPED_TRACE(id);
    const TextOnPathLayer& f = followerIn(id);
    EXPECT_EQ(f.Data()->pathLayerId, 0u);
    EXPECT_EQ(f.Data()->path, own);
  }
}

TEST_F(PathWorkSpace, OpeningHandsTheShapesOutlineInDocumentCoordinates) {
  DocumentData::ptr_t d(new DocumentData);
  d->SetSize(400, 300);
  d->RootGroup()->children() = {follower(3, 1),
                                Layer::ptr_t(shapesLayer(1, {{10, 10}, {110, 10}, {110, 60}}, Point(50, 60)).get())};
  open(d);
  const TextOnPathLayer& f = followerIn(3);
  EXPECT_EQ(f.Data()->pathLayerId, 1u);
  // A neutral placement moves shape coordinates by the data origin.
  const std::vector<QPointF> expected = {{60, 70}, {160, 70}, {160, 120}};
  EXPECT_EQ(f.Data()->path, expected);
}

TEST_F(PathWorkSpace, OpeningFollowsARotatedOutlineRigidly) {
  DocumentData::ptr_t d(new DocumentData);
  d->SetSize(400, 300);
  ShapesLayer::ptr_t shapes = shapesLayer(1, {{10, 10}, {110, 10}, {110, 60}}, Point(50, 60));
  shapes->DetachData()->shapes->angle = 90.0f;
  d->RootGroup()->children() = {follower(3, 1), Layer::ptr_t(shapes.get())};
  open(d);
  const std::vector<QPointF>& p = followerIn(3).Data()->path;
  ASSERT_EQ(p.size(), 3u);
  // Lengths are kept and each segment turns by a quarter.
  const QPointF a = p[1] - p[0], b = p[2] - p[1];
  EXPECT_NEAR(std::hypot(a.x(), a.y()), 100.0, 1e-9);
  EXPECT_NEAR(std::hypot(b.x(), b.y()), 50.0, 1e-9);
  EXPECT_NEAR(std::fabs(a.x()), 0.0, 1e-9);
  EXPECT_NEAR(std::fabs(b.y()), 0.0, 1e-9);
}

TEST_F(PathWorkSpace, OpeningRendersTheTextAlongItsNewPathAndReportsTheArea) {
  ASSERT_FALSE(dejaVu().isEmpty());
  DocumentData::ptr_t d(new DocumentData);
  d->SetSize(400, 300);
  d->RootGroup()->children() = {follower(3, 1), Layer::ptr_t(shapesLayer(1, {{0, 0}, {300, 0}}, Point(40, 150)).get())};
  open(d);
  const TextOnPathLayer& f = followerIn(3);
  const Layer::Rect bounds = f.Bounds();
  ASSERT_GT(bounds.width(), 0);
  EXPECT_LT(bounds.height(), 60);  // one line of 20-point glyphs
  // The glyphs stand on the line y = 150 that starts at x = 40: the plane
  // starts a little before and above them.
  const Point o = f.dataOrigin();
  EXPECT_GT(o.x, 20);
  EXPECT_LE(o.x, 40);
  EXPECT_GT(o.y, 150 - 40);
  EXPECT_LT(o.y, 150);
  bool reported = false;
  for (const auto& u : ws.SceneGraph()->regionUpdates)
    if (u.id == 3 && u.b > 0) reported = true;
  EXPECT_TRUE(reported);
}

}  // namespace

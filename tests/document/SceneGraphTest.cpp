// The scene graph as the workspace drives it: states, rebuilds, anchors,
// thumbnail requests, working channels, node compositing and the
// background job under a viewport.

#include "LogCapture.h"
#include "ImageViewFixture.h"
#include "document/ChannelItem.h"
#include "SceneGraphSupport.h"
#include "document/layers/AdjustLayer.h"
#include "document/scenegraph/cAdjustLayerSG.h"
#include "document/scenegraph/cAnchorBgrSG.h"
#include "document/scenegraph/cGroupLayerSG.h"
#include "document/scenegraph/cSceneGraph.h"
#include "cmm/ManagerCMM.h"
#include "storage/ColorManagedCopy.h"

#include <cstring>

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace Tavro::Test::SG {
namespace {

using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document::Detail;
using R = Tavro::Detail::RectT<int>;

// The colour and alpha arguments are unit values, 0 to 1, and w and h size the layer's own plane.
// The origin only places that plane in the document, so a small layer leaves the rest of the
// document uncovered.
Layer::ptr_t solid(int w, int h, double r, double g, double b, double a, Layer::Point origin = {0, 0},
                   float opacity = 1.0f, int type = kTypeU8) {
  return makeRaster(makePlane(w, h, type, constant(r), constant(g), constant(b), constant(a)), origin, opacity);
}

// Red repeats every 97 columns, green every 61 rows and alpha along a diagonal every 50. None of
// these periods divides the 64-pixel tile, so content that lands in the wrong tile or at the wrong
// offset gives different samples. The functions see plane coordinates, so the pattern moves with
// the layer's origin.
Layer::ptr_t pattern(int w, int h, Layer::Point origin, float opacity, int type = kTypeU8) {
  return makeRaster(
      makePlane(
          w, h, type, [](int x, int) { return (x % 97) / 96.0; }, [](int, int y) { return (y % 61) / 60.0; },
          constant(0.3), [](int x, int y) { return ((x + 2 * y) % 50) / 49.0; }),
      origin, opacity);
}

// Returns the largest difference in unit values over the channels whose bits are set in ids; the
// default 0x201C selects bits 2, 3, 4 and 13. The size comes from a alone, so b must be at least
// as large and must hold the same channels.
double maxDiff(const PixelPlane& a, const PixelPlane& b, uint32_t ids = 0x201C) {
  double worst = 0;
  for (int id = 1; id <= 16; ++id) {
    if (!(ids & (1u << id))) continue;
    // Every third row and column is enough here: 3 shares no factor with 64, so over several tiles
    // the samples fall on varying offsets within a tile.
    for (int y = 0; y < a.height(); y += 3)
      for (int x = 0; x < a.width(); x += 3)
        worst = std::max(worst, std::fabs(sample(*a.channel(id), x, y) - sample(*b.channel(id), x, y)));
  }
  return worst;
}

// Composes a document now, at full resolution.
struct Composed {
  cSceneGraph graph{3, true};
  explicit Composed(const DocumentData::ptr_t& d, std::vector<uint32_t> ids = {}) {
    // The second argument is the id of a document channel object, 0 for none. The third lists
    // layers to place an anchor under, and the last is the rebuild mode.
    graph.Build(d, 0, ids, 1);
    graph.Validate(kValidateNowLevel0);
  }
  // The reference points into the graph, so the Composed object has to outlive every use of it.
  const PixelPlane& out() const { return graph.output.level(0).plane; }
};

// Walks the state counter through its values: 0 when new, 1 after building a document without
// layers, 3 when built but not yet composed, 4 once validated.
TEST(SceneGraph, StatesFastPathAndValidated) {
  cSceneGraph graph(3, true);
  EXPECT_EQ(graph.state, 0);
  DocumentData::ptr_t empty = makeDocument(128, 128, -1);
  graph.Build(empty, 0, std::vector<uint32_t>{}, 1);
  EXPECT_EQ(graph.state, 1);
  DocumentData::ptr_t d = makeDocument(128, 128, -1);
  // One opaque red layer gives the graph one node, and red is channel 2, which the last check
  // reads back as 1.0.
  add(*d, solid(128, 128, 1, 0, 0, 1));
  graph.Build(d, 0, std::vector<uint32_t>{}, 4);  // below state 2 every mode rebuilds
  EXPECT_EQ(graph.state, 3);
  EXPECT_EQ(graph.nodes.size(), 1u);
  QSignalSpy validated(&graph, &cSceneGraph::Validated);
  graph.Validate(kValidateNowLevel0);
  EXPECT_EQ(graph.state, 4);
  ASSERT_EQ(validated.count(), 1);
  EXPECT_EQ(graph.validatedTag, d->tag());
  // The answer is a set of change bits. The same document in state 4 yields none of them and
  // leaves the state alone.
  EXPECT_EQ(graph.Build(d, 0, std::vector<uint32_t>{}, 1), 0u);  // fast path
  EXPECT_EQ(graph.state, 4);
  graph.Validate(kValidateNowLevel0);  // validated, nothing to do
  EXPECT_EQ(validated.count(), 1);
  EXPECT_NEAR(sample(*graph.output.level(0).plane.channel(2), 5, 5), 1.0, 1e-9);
}

TEST(SceneGraph, RebuildKeepsCachesOfUnchangedLayersAndReorderDirtiesAll) {
  DocumentData::ptr_t d = makeDocument(300, 200, -1);
  const uint32_t a = add(*d, pattern(300, 200, {0, 0}, 1.0f));
  const uint32_t b = add(*d, pattern(100, 100, {64, 64}, 0.6f));
  cSceneGraph graph(3, true);
  graph.Build(d, 0, std::vector<uint32_t>{}, 1);
  graph.Validate(kValidateNowLevel0);
  // The channel's address serves as the evidence: if the node or its pyramid were made anew, the
  // pointer would differ even with equal pixels.
  const DataChannel* keptA = graph.FindNode(a)->pyramid.level(0).plane.channel(2);

  // A content-only change of b: a's node keeps its pyramid.
  DocumentData::ptr_t d2(d->Clone());
  // Root, layer and plane are each detached or copied on the way down to the edit. Skipping one
  // step would write into data that d still shares, and the graph would then find no difference
  // between the two versions.
  d2->RootForEdit().detach();
  Layer::ptr_t& slot = d2->RootForEdit()->FindLayerForEdit(b);
  slot.detach();
  auto* rb = static_cast<RasterLayer*>(slot.get());
  PixelPlane::ptr_t& p = rb->PlaneForEdit();
  p = PixelPlane::ptr_t(new PixelPlane(*p));
  // Tile 1 is the second tile of the top row, plane area (64, 0) to (128, 64). A single changed
  // byte in it marks the whole tile, not just the pixel.
  DataChannel::TileReadWrite t(*p->writableChannel(3), 1);
  static_cast<uint8_t*>(t.data())[5] = 9;
  // The write access ends before the graph is built from this version.
  t.release();
  graph.Build(d2, 0, std::vector<uint32_t>{}, 1);
  EXPECT_EQ(graph.FindNode(a)->pyramid.level(0).plane.channel(2), keptA);
  // Only b's edited tile is pending, at its document place.
  const auto& pending = graph.FindNode(b)->pending;
  // Bit 3 alone: the edit touched channel 3, so the other channels must not be queued.
  EXPECT_EQ(pending.mask(), 0x8u);
  ASSERT_EQ(pending.region(3).rects().size(), 1u);
  // The tile moved by the layer's origin (64, 64) is (128, 64) to (192, 128). The layer is 100
  // wide and ends at 64 + 100 = 164, which cuts the right edge.
  EXPECT_EQ(pending.region(3).rects()[0], R(128, 64, 164, 128));
  graph.Validate(kValidateNowLevel0);
  EXPECT_EQ(graph.state, 4);

  // Reordering the two layers makes the whole output dirty.
  DocumentData::ptr_t d3(d2->Clone());
  d3->RootForEdit().detach();
  auto& kids = static_cast<LayerGroup*>(d3->RootForEdit().get())->children();
  // Swapping the two entries changes the stacking order while both layers stay the same objects,
  // so only the order can cause the dirt checked below.
  std::swap(kids[0], kids[1]);
  graph.Build(d3, 0, std::vector<uint32_t>{}, 1);
  const auto& dirty = graph.output.level(0).dirty;
  EXPECT_EQ(dirty.mask(), 0x201Cu);
  long covered = 0;
  // Adds up the areas of the dirty rectangles, since the region may consist of many tiles. The sum
  // has to reach the full 300 x 200 of the document.
  for (const auto& r : dirty.region(2)) covered += long(r.width()) * r.height();
  EXPECT_GE(covered, 300L * 200);
}

// An edit detaches a layer and its parents, which leaves the nodes pointing at the old versions.
// LayerDetached must move the layer's node and its group's node to the new objects without a
// rebuild.
TEST(SceneGraph, LayerDetachedPointsNodesAtTheEditedVersion) {
  DocumentData::ptr_t d = makeDocument(128, 128, -1);
  const uint32_t g = add(*d, makeGroup({}));
  const uint32_t id = add(*d, solid(64, 64, 1, 1, 1, 1), g);
  cSceneGraph graph(3, true);
  graph.Build(d, 0, std::vector<uint32_t>{}, 1);
  graph.Validate(kValidateNowLevel0);
  const uint32_t tag = graph.rootTag;
  DocumentData::ptr_t d2(d->Clone());
  d2->RootForEdit().detach();
  Layer::ptr_t& gs = d2->RootForEdit()->FindLayerForEdit(g);
  // The group has to be detached before the layer is looked up in it; otherwise the slot found
  // would belong to the group shared with the old document.
  gs.detach();
  Layer::ptr_t& ls = gs->FindLayerForEdit(id);
  ls.detach();
  // With true the graph takes on another nonzero root tag; the later call with false resets the
  // tag to 0.
  graph.LayerDetached(id, ls.get(), true, d2.get(), 1);
  EXPECT_EQ(graph.FindNode(id)->currentLayer.data(), ls.get());
  EXPECT_EQ(graph.FindNode(g)->currentLayer.data(), gs.get());
  EXPECT_NE(graph.rootTag, 0u);
  EXPECT_NE(graph.rootTag, tag);
  graph.LayerDetached(id, ls.get(), false, d2.get(), -1);
  EXPECT_EQ(graph.rootTag, 0u);
  // The two calls together leave two requests. That fits the table in the RequestThumbnails test,
  // where code 1 asks for nothing and code -1 asks for the pairs (0, 0) and (0, id).
  EXPECT_EQ(graph.thumbnailRequests.size(), 2u);
}

TEST(SceneGraph, RequestThumbnails) {
  DocumentData::ptr_t d = makeDocument(64, 64, -1);
  struct Case {
    int code;
    // The expected order matters too, because the loop compares the requests index by index.
    std::vector<std::pair<uint32_t, uint32_t>> expected;  // kind, id
  };
  const Case cases[] = {{-3, {{0, 0}, {0, 7}, {1, 7}}},
                        {-1, {{0, 0}, {0, 7}}},
                        {-2, {{0, 0}, {1, 7}}},
                        {-4, {{0, 0}}},
                        {0, {{0, 0}}},
                        {1, {}}};
  for (const Case& c : cases) {
    cSceneGraph graph(3, true);
    graph.RequestThumbnails(d.get(), 7, c.code);
    // The repeated call must add nothing: a request already queued is not queued twice, so the
    // size still equals the table's.
    graph.RequestThumbnails(d.get(), 7, c.code);
    ASSERT_EQ(graph.thumbnailRequests.size(), c.expected.size()) << c.code;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(graph.thumbnailRequests[i].type, c.expected[i].first) << c.code;
      EXPECT_EQ(graph.thumbnailRequests[i].id, c.expected[i].second) << c.code;
    }
  }
  // A graph made with these arguments keeps no thumbnail requests, whichever of the two request
  // methods is used.
  cSceneGraph off(2, false);
  off.RequestThumbnails(d.get(), 7, -3);
  off.RequestThumbnail2(d.get(), 7);
  EXPECT_TRUE(off.thumbnailRequests.empty());
}

TEST(SceneGraph, SetWorkingChannelsRefusesWithMessages) {
  DocumentData::ptr_t d = makeDocument(64, 64, -1);
  const uint32_t id = add(*d, solid(64, 64, 1, 1, 1, 1));
  Composed c(d);
  struct Case {
    uint32_t channels;
    bool answer;
    uint32_t mode;
    uint32_t working;
    const char* message;
  };
  // Starts from a value that differs from the first row's, so that row counts as a real change and
  // answers true.
  c.graph.workingChannels = 0x2000;
  const Case cases[] = {
      {0x1C, true, 1, 0x1C, nullptr},
      {0x1C, false, 1, 0x1C, nullptr},
      {0x4, true, 1, 0x4, nullptr},
      {0x2, false, 1, 0x4, "Set working channels from different color space ( old:2, new:1"},
      {0x6000, false, 1, 0x4, "Working extra channels must be one\n"},
      {0x0, false, 1, 0x4, "Set empty working channels\n"},
      {0x4000, true, 1, 0x201C, nullptr},  // no focused layer with a mask
  };
  // All rows run on the same graph, so each starts from what the row before left. The second 0x1C
  // answers false only because the first has already set it, and the three refused rows keep the
  // 0x4 set before them.
  for (const Case& k : cases) {
    LogCapture log;
    EXPECT_EQ(c.graph.SetWorkingChannels(k.channels), k.answer) << std::hex << k.channels;
    EXPECT_EQ(c.graph.viewMode, k.mode) << std::hex << k.channels;
    EXPECT_EQ(c.graph.workingChannels, k.working) << std::hex << k.channels;
    if (k.message) {
      // A refusal writes exactly one message. Only its beginning is compared, which leaves the
      // rest of the text free to change.
      ASSERT_EQ(log.messages().size(), 1) << std::hex << k.channels;
      EXPECT_TRUE(log.messages()[0].startsWith(QString::fromLatin1(k.message))) << log.joined();
    } else {
      EXPECT_TRUE(log.messages().empty()) << log.joined();
    }
  }
  // Bit 13 alone shows the focused layer's single channel, so a focus layer has to be set first.
  // The layer is opaque, hence the 1.0 read from channel 13 of the single view.
  c.graph.SetFocusLayer(d->FindLayer(id).get(), false, false);
  EXPECT_TRUE(c.graph.SetWorkingChannels(0x2000));
  EXPECT_EQ(c.graph.viewMode, 2u);
  EXPECT_EQ(c.graph.DisplayKind(), 4u);
  c.graph.Validate(kValidateNowLevel0);
  EXPECT_NEAR(sample(*c.graph.singleView.channel(13), 3, 3), 1.0, 1e-9);
}

// A document channel object (a stored selection) and the overlay that
// mirrors it: 128 x 128 with a 64 x 64 square of 200 at (32, 32) in its own
// coordinates, placed at (64, 0) in a 256 x 192 document.
struct OverlayFixture {
  // The object id is handed to Build as its second argument, which is what makes the graph keep an
  // overlay.
  static constexpr uint32_t kId = 7;
  // 200 of 255 is a value an 8-bit channel holds exactly, so the tests can compare with a
  // tolerance of 1e-9.
  static constexpr double kInk = 200.0 / 255.0;
  DocumentData::ptr_t doc = makeDocument(256, 192, -1);
  cSceneGraph graph{3, true};
  OverlayFixture() {
    add(*doc, solid(256, 192, 0.5, 0.5, 0.5, 1));
    ChannelItem::ptr_t item(new ChannelItem);
    item->SetId(kId);
    item->SetChannel(makeMask(128, 128, square(32, 32, 96, 96)));
    item->SetOrigin({64, 0});
    doc->ChannelItems().push_back(item);
  }
  // The square is half open: l and t belong to it, r and b do not.
  static Fn square(int l, int t, int r, int b) {
    return [=](int x, int y) { return x >= l && x < r && y >= t && y < b ? kInk : 0.0; };
  }
  // A new version of the document whose channel object is edited.
  DocumentData::ptr_t edited(const std::function<void(ChannelItem&)>& edit) const {
    DocumentData::ptr_t d(doc->Clone());
    ChannelItem::ptr_t& item = d->ChannelItems().front();
    // Detaching the item first keeps the edit out of doc, whose item the graph compares against.
    item.detach();
    edit(*item);
    return d;
  }
  // Reads the overlay at document coordinates from channel 15, the same channel that bit 0x8000
  // selects as the working channel.
  double overlay(int x, int y) const { return sample(*const_cast<cSceneGraph&>(graph).channelView.channel(15), x, y); }
};

TEST(SceneGraph, ChannelOverlayMirrorsTheChannelObjectAndFeedsViewModeThree) {
  OverlayFixture f;
  // Only bit 8 is tested, because this first build may report other changes as well.
  EXPECT_EQ(f.graph.Build(f.doc, OverlayFixture::kId, std::vector<uint32_t>{}, 1) & 8u, 8u);  // an overlay appeared
  f.graph.Validate(kValidateNowLevel0);
  ASSERT_EQ(f.graph.channelView.levelCount() > 0, true);
  EXPECT_EQ(f.graph.channelView.level(0).size(), QSize(256, 192));
  // The square (32, 32) to (96, 96) moved by the origin (64, 0). The empty border of the 128 x 128
  // channel is not part of the rectangle.
  EXPECT_EQ(f.graph.channelRect, R(96, 32, 160, 96));
  EXPECT_TRUE(f.graph.channelDirty.isEmpty());
  // The four samples sit on both sides of the left and right edges: 96 and 159 are the first and
  // last columns inside, 95 and 160 the neighbours outside.
  EXPECT_NEAR(f.overlay(96, 32), OverlayFixture::kInk, 1e-9);
  EXPECT_NEAR(f.overlay(159, 95), OverlayFixture::kInk, 1e-9);
  EXPECT_EQ(f.overlay(95, 32), 0.0);
  EXPECT_EQ(f.overlay(160, 95), 0.0);
  // The same object again: nothing to refresh, no overlay news.
  EXPECT_EQ(f.graph.Build(f.doc, OverlayFixture::kId, std::vector<uint32_t>{}, 1), 0u);
  EXPECT_TRUE(f.graph.channelDirty.isEmpty());

  // 0x8000 is bit 15, the overlay's channel. It can become the view because an object is present.
  ASSERT_TRUE(f.graph.ChangeWorkingChannels(0x8000));
  EXPECT_EQ(f.graph.viewMode, 3u);
  EXPECT_EQ(f.graph.DisplayKind(), f.graph.channelDisplay);
  f.graph.Validate(kValidateNowLevel0);
  // The single view shows the overlay in its channel 13. Column 100 lies inside the square, column
  // 60 left of it.
  EXPECT_NEAR(sample(*f.graph.singleView.channel(13), 100, 40), OverlayFixture::kInk, 1e-9);
  EXPECT_EQ(sample(*f.graph.singleView.channel(13), 60, 40), 0.0);

  // In view mode 3 a different, missing object returns the view to the composite.
  EXPECT_EQ(f.graph.Build(f.doc, 99, std::vector<uint32_t>{}, 1), 4u);
  EXPECT_EQ(f.graph.viewMode, 1u);
  EXPECT_EQ(f.graph.workingChannels, 0x201Cu);
}

TEST(SceneGraph, ChannelOverlayFollowsEditsOfTheObject) {
  struct Case {
    const char* name;
    std::function<void(ChannelItem&)> edit;
    // Bounds in document coordinates, read after Build and before Validate clears them.
    R dirtyBeforeValidation;  // what the edit marks in the overlay
    R square;                 // where the square shows afterwards
  };
  const Case cases[] = {
      {"one tile repainted",
       [](ChannelItem& item) {
         // The channel is copied before the write, so the old version keeps its pixels and the
         // graph can find the one tile that differs.
         DataChannel::ptr_t c(new DataChannel(*item.channel()));
         DataChannel::TileReadWrite w(*c, 1);  // channel tile (64, 0)-(128, 64)
         std::memset(w.data(), 0, 64 * 64);
         item.SetChannel(c);
       },
       R(128, 0, 192, 64), R(96, 32, 160, 96)},
      {"moved by a tile",
       [](ChannelItem& item) {
         // A move marks the whole overlay, since the old place must be cleared and the new one
         // filled. The square lands at (32 + 128, 32 + 64) = (160, 96).
         item.SetOrigin({128, 64});
       },
       R(0, 0, 256, 192), R(160, 96, 224, 160)},
      {"moved off the grid",
       [](ChannelItem& item) {
         // Neither 101 nor 37 is a multiple of 64, so each overlay tile is put together from parts
         // of several channel tiles. The square starts at (32 + 101, 32 + 37) = (133, 69).
         item.SetOrigin({101, 37});
       },
       R(0, 0, 256, 192), R(133, 69, 197, 133)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    OverlayFixture f;
    f.graph.Build(f.doc, OverlayFixture::kId, std::vector<uint32_t>{}, 1);
    f.graph.Validate(kValidateNowLevel0);
    const DocumentData::ptr_t d2 = f.edited(k.edit);
    // No bit is reported: the overlay existed before and still does, only its content or place is
    // new.
    EXPECT_EQ(f.graph.Build(d2, OverlayFixture::kId, std::vector<uint32_t>{}, 1), 0u);
    EXPECT_EQ(f.graph.channelDirty.bounds(), k.dirtyBeforeValidation);
    // The tree is unchanged, yet the overlay is refreshed.
    EXPECT_EQ(f.graph.state, 3);
    f.graph.Validate(kValidateNowLevel0);
    EXPECT_TRUE(f.graph.channelDirty.isEmpty());
    for (int y = 0; y < 192; y += 3)
      for (int x = 0; x < 256; x += 3) {
        const bool in = x >= k.square.left && x < k.square.right && y >= k.square.top && y < k.square.bottom;
        // The case is recognised by the first letter of its name, so a new case starting with o
        // would be treated as the repainted one. Within the square, the cleared tile removes
        // columns 128 to 159 of rows 32 to 63.
        const bool cut = k.name[0] == 'o' && x >= 128 && y < 64;  // the repainted tile
        ASSERT_NEAR(f.overlay(x, y), in && !cut ? OverlayFixture::kInk : 0.0, 1e-9) << x << "," << y;
      }
  }
}

TEST(SceneGraph, ChannelOverlayGoneIsReported) {
  OverlayFixture f;
  f.graph.Build(f.doc, OverlayFixture::kId, std::vector<uint32_t>{}, 1);
  f.graph.Validate(kValidateNowLevel0);
  DocumentData::ptr_t d2(f.doc->Clone());
  d2->ChannelItems().clear();
  // Outside view mode 3 the loss of the object is reported as bit 8, the same bit that announces a
  // new overlay.
  EXPECT_EQ(f.graph.Build(d2, OverlayFixture::kId, std::vector<uint32_t>{}, 1), 8u);
  EXPECT_FALSE(f.graph.channelObject);
  // With no object the overlay cannot be the view.
  EXPECT_FALSE(f.graph.SetWorkingChannels(0x8000) && f.graph.viewMode == 3);
}

// An anchor is an extra node in front of a layer's node, holding what lies below that layer. The
// node indices checked here show where in the stacking order it was inserted.
TEST(SceneGraph, PlaceAnchor) {
  DocumentData::ptr_t d = makeDocument(128, 128, -1);
  const uint32_t a = add(*d, solid(64, 64, 1, 0, 0, 1));
  const uint32_t b = add(*d, solid(64, 64, 0, 1, 0, 1));
  const uint32_t c = add(*d, solid(64, 64, 0, 0, 1, 1));
  cSceneGraph graph(3, true);
  // Nothing lies below a, the bottom layer, so slot 0 stays empty and only the three layer nodes
  // exist.
  graph.Build(d, 0, std::vector<uint32_t>{a}, 1);
  EXPECT_EQ(graph.nodes.size(), 3u);  // the first layer gets no anchor
  EXPECT_FALSE(graph.anchors[0].node);
  graph.SetFocusLayer(d->FindLayer(c).get(), false, true);
  ASSERT_EQ(graph.nodes.size(), 4u);
  // The order is now a, b, anchor, c. The anchor's id is the layer's id combined with a marker bit
  // pattern, which keeps it apart from c's own node.
  EXPECT_EQ(graph.nodes[2]->kind, cBaseNodeSG::kAnchor);
  EXPECT_EQ(graph.nodes[2]->layerId, c | cAnchorBgrSG::kBelowMarker);
  graph.SetFocusLayer(d->FindLayer(b).get(), false, true);  // moves: the old anchor leaves
  ASSERT_EQ(graph.nodes.size(), 4u);
  EXPECT_EQ(graph.nodes[1]->layerId, b | cAnchorBgrSG::kBelowMarker);
  // Slot 1 placed above b (mode 3) shares nothing; slot 0 for c shares it.
  graph.PlaceAnchor(1, b, 3, graph.nodes);
  ASSERT_EQ(graph.nodes.size(), 5u);
  // Above b is the same place as below c, so the anchor carries c's id with the below marker. The
  // nodes are a, anchor, b, anchor, c.
  EXPECT_EQ(graph.nodes[3]->layerId, c | cAnchorBgrSG::kBelowMarker);
  graph.SetFocusLayer(d->FindLayer(c).get(), false, true);
  // Slot 0 now wants the place slot 1 already holds, and both refer to one node instead of
  // composing the same backdrop twice.
  EXPECT_EQ(graph.anchors[0].node.get(), graph.anchors[1].node.get());
}

TEST(SceneGraph, AnchorPlaneRequests) {
  DocumentData::ptr_t d = makeDocument(128, 128, -1);
  add(*d, solid(128, 128, 0.2, 0.4, 0.6, 1));
  Composed c(d);
  {
    LogCapture log;
    // An empty callback is refused with one log message, and no request is queued.
    c.graph.RequestAnchorPlane({}, R(0, 0, 8, 8));  // nobody to hand the plane to
    EXPECT_TRUE(c.graph.anchorRequests.empty());
    EXPECT_EQ(log.messages().size(), 1);
  }
  const PixelPlane* served = nullptr;
  c.graph.RequestAnchorPlane([&](const PixelPlane& p) { served = &p; }, R(0, 0, 8, 8));
  c.graph.ServeAnchorRequests(c.out());
  // Without a transform the source plane itself is handed on, which the equal address shows; no
  // copy is made.
  EXPECT_EQ(served, &c.out());
  EXPECT_TRUE(c.graph.anchorRequests.empty());
}

// A plane of 16 x 16 blocks, each one grey level, opaque.
double blockValue(int x, int y) {
  // The remainder is taken on integers and only then divided by 10.0, giving steps of 0.1 from 0
  // to 1. Neighbouring blocks differ by 5 or 3 modulo 11, so no two adjacent blocks share a value:
  // block (1, 0) is 0.5 and block (0, 1) is 0.3.
  return ((x / 16) * 5 + (y / 16) * 3) % 11 / 10.0;
}

TEST(SceneGraph, AnchorPlaneUnderATransform) {
  // Opaque, so that every colour survives the alpha-weighted resampling.
  DocumentData::ptr_t d = makeDocument(192, 128, -1);
  add(*d, makeRaster(makePlane(
                         192, 128, -1, [](int x, int) { return (x % 97) / 96.0; },
                         [](int, int y) { return (y % 61) / 60.0; }, constant(0.3), constant(1.0)),
                     {0, 0}, 1.0f));
  Composed c(d);
  const PixelPlane& image = c.out();
  const PixelPlane* served = nullptr;
  auto serve = [&](const R& area) {
    // The pointer is cleared first, so a request that is not served returns null instead of the
    // previous plane.
    served = nullptr;
    c.graph.RequestAnchorPlane([&](const PixelPlane& p) { served = &p; }, area);
    c.graph.ServeAnchorRequests(image);
    return served;
  };

  // A quarter turn moved back onto the plane: image (x, y) goes to anchor
  // (128 - y, x), so anchor pixel (i, j) shows image pixel (j, 127 - i).
  ASSERT_TRUE(c.graph.SetAnchorTransform(1.0, 1.0, 90.0f, {128, 0}));
  const PixelPlane* a = serve(R(0, 0, 192, 128));
  // With a transform set the graph serves its own resampled plane, and a quarter turn swaps the
  // sides: 192 x 128 becomes 128 x 192.
  ASSERT_EQ(a, &c.graph.anchorPlane);
  ASSERT_EQ(a->width(), 128);
  ASSERT_EQ(a->height(), 192);
  int wrong = 0;
  for (int id : {2, 3, 4, 13})
    for (int j = 2; j < 190; ++j)
      for (int i = 2; i < 126; ++i)
        if (std::fabs(sample(*a->channel(id), i, j) - sample(*image.channel(id), j, 127 - i)) > 1e-9) ++wrong;
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(c.graph.anchorDirty.isEmpty());

  // Only what is both asked for and changed is made again.
  PixelPlane edited(image);
  // Red becomes 0 in one tile and 1 everywhere else. The 1 acts as a marker: if the anchor were
  // remade outside the dirty tile, it would show up there.
  fillChannel(*edited.writableChannel(2), [](int x, int y) { return x >= 64 && x < 128 && y < 64 ? 0.0 : 1.0; });
  // The dirty region is given in image coordinates, not in those of the turned anchor.
  c.graph.anchorDirty = R(64, 0, 128, 64);
  // Takes image coordinates and looks up the matching anchor pixel: image (90, 30) is found at
  // anchor (97, 90).
  auto anchorRed = [&](int x, int y) { return sample(*c.graph.anchorPlane.channel(2), 127 - y, x); };
  // This area and the dirty tile meet only at the corner (64, 64), so they share no pixels and
  // nothing may be remade.
  c.graph.RequestAnchorPlane([&](const PixelPlane& p) { served = &p; }, R(0, 64, 64, 128));
  c.graph.ServeAnchorRequests(edited);
  EXPECT_NEAR(anchorRed(90, 30), sample(*image.channel(2), 90, 30), 1e-9);  // not asked for: kept
  // The change has not been used yet and must stay recorded, or the next request would be served
  // old pixels.
  EXPECT_FALSE(c.graph.anchorDirty.isEmpty());
  // The whole image is asked for now, so the part to remake is exactly the dirty tile.
  c.graph.RequestAnchorPlane([&](const PixelPlane& p) { served = &p; }, R(0, 0, 192, 128));
  c.graph.ServeAnchorRequests(edited);
  EXPECT_NEAR(anchorRed(90, 30), 0.0, 1e-9);
  // Outside the change the anchor keeps what it had, though the edited
  // plane differs there.
  EXPECT_NEAR(anchorRed(150, 100), sample(*image.channel(2), 150, 100), 1e-9);
  EXPECT_TRUE(c.graph.anchorDirty.isEmpty());

  // Zero or non-finite parameters are refused and change nothing.
  EXPECT_FALSE(c.graph.SetAnchorTransform(0.0, 1.0, 0.0f, {}));
  EXPECT_FALSE(c.graph.SetAnchorTransform(1.0, std::nan(""), 0.0f, {}));
  // The quarter turn set earlier is still in force after both refused calls.
  EXPECT_EQ(c.graph.anchorAngle, 90.0f);
}

TEST(SceneGraph, AnchorPlaneEnlargedKeepsUniformBlocks) {
  for (int type : {-1, -3}) {
    SCOPED_TRACE(type);
    // The graph is never given a document: serving an anchor request needs just the plane passed
    // in.
    cSceneGraph graph(3, true);
    PixelPlane::ptr_t image = makePlane(128, 96, type, blockValue, blockValue, constant(0.5), constant(1.0));
    ASSERT_TRUE(graph.SetAnchorTransform(2.0, 2.0, 0.0f, {}));
    const PixelPlane* served = nullptr;
    graph.RequestAnchorPlane([&](const PixelPlane& p) { served = &p; }, R(0, 0, 128, 96));
    graph.ServeAnchorRequests(*image);
    ASSERT_EQ(served, &graph.anchorPlane);
    ASSERT_EQ(served->width(), 256);
    ASSERT_EQ(served->height(), 192);
    // Anchor pixel i samples the image at (i + 0.5) / 2; where all sixteen
    // bicubic taps lie in one block the result is that block's stored value.
    auto firstTap = [](int i) { return int(std::floor((i + 0.5) / 2.0 - 0.5)) - 1; };
    int checked = 0, wrong = 0;
    for (int j = 0; j < 192; ++j)
      for (int i = 0; i < 256; ++i) {
        const int tx = firstTap(i), ty = firstTap(j);
        // Skips pixels whose taps cross a block border or leave the image. Negative taps need
        // their own test because -2 / 16 is 0 in integer division and would pass for block 0. The
        // right and bottom edges are block borders, so the block test covers them.
        if (tx < 0 || ty < 0 || tx / 16 != (tx + 3) / 16 || ty / 16 != (ty + 3) / 16) continue;
        ++checked;
        if (std::fabs(sample(*served->channel(2), i, j) - sample(*image->channel(2), tx, ty)) > 1e-6) ++wrong;
        if (std::fabs(sample(*served->channel(13), i, j) - 1.0) > 1e-6) ++wrong;
      }
    // Guards against a loop that skips nearly everything. A first tap passes at 13 of 16 positions
    // per axis, about 66 percent of the pixels, which is above the half required.
    EXPECT_GT(checked, 256 * 192 / 2);
    EXPECT_EQ(wrong, 0);
  }
}

TEST(SceneGraph, CompositingOffEndsAfterCollection) {
  DocumentData::ptr_t d = makeDocument(128, 128, -1);
  add(*d, solid(64, 64, 1, 0, 0, 1));
  cSceneGraph graph(2, false);
  graph.Build(d, 0, std::vector<uint32_t>{}, 1);
  QSignalSpy validated(&graph, &cSceneGraph::Validated);
  // Even a view validation ends within the call here: the signal has been counted without the
  // event loop running.
  graph.Validate(kValidateView);
  EXPECT_EQ(validated.count(), 1);
  EXPECT_EQ(graph.state, 4);
  EXPECT_NE(graph.output.level(0).dirty.mask(), 0u);  // nothing composed
}

// --- node compositing -------------------------------------------------------

TEST(SceneGraphCompose, PassThroughGroupEqualsItsChildrenAsSiblings) {
  DocumentData::ptr_t grouped = makeDocument(300, 200, -1);
  DocumentData::ptr_t flat = makeDocument(300, 200, -1);
  // Both documents get the same bottom layer; the two layers above it differ only in having the
  // group as parent or not.
  for (auto* d : {grouped.get(), flat.get()}) add(*d, pattern(300, 200, {0, 0}, 1.0f));
  const uint32_t g = add(*grouped, makeGroup(combiner(1.0f, LayerCombiner::kModePassThrough)));
  add(*grouped, pattern(150, 120, {30, 17}, 0.6f), g);
  add(*grouped, pattern(140, 100, {120, 70}, 1.0f), g);
  add(*flat, pattern(150, 120, {30, 17}, 0.6f));
  add(*flat, pattern(140, 100, {120, 70}, 1.0f));
  Composed a(grouped), b(flat);
  // Exact equality is asked for because a pass-through group at full opacity without a mask has no
  // blending step of its own that could round.
  EXPECT_EQ(maxDiff(a.out(), b.out()), 0.0);
}

// Returns a null pointer when the file cannot be read or does not parse as a profile, which lets
// the test skip itself.
Tavro::CMM::ProfilePtr profileFile(const char* path) {
  QFile f(QString::fromLatin1(path));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray b = f.readAll();
  Tavro::CMM::ProfilePtr p(new Tavro::CMM::cProfile);
  return p->loadFromMemory(b.constData(), size_t(b.size())) ? p : Tavro::CMM::ProfilePtr();
}

// A layer whose pixels are in another profile than the document's composes
// as the same layer converted into the document's profile beforehand.
TEST(SceneGraphCompose, ALayerInAnotherProfileComposesAsIfConvertedFirst) {
  const Tavro::CMM::ProfilePtr srgb = profileFile("/usr/share/color/icc/colord/sRGB.icc");
  const Tavro::CMM::ProfilePtr wide = profileFile("/usr/share/color/icc/colord/AdobeRGB1998.icc");
  if (!srgb || !wide) GTEST_SKIP() << "colord's profiles are not installed";
  for (int type : {-1, -3}) {
    SCOPED_TRACE(type);
    const int w = 150, h = 120;
    const Layer::Point origin{37, 21};  // off the tile grid
    PixelPlane::ptr_t foreign = makePlane(
        w, h, type, [](int x, int) { return (x % 97) / 96.0; }, [](int, int y) { return (y % 61) / 60.0; },
        constant(0.3), [](int x, int y) { return ((x + 2 * y) % 50) / 49.0; });
    foreign->setProfile(wide);
    PixelPlane::ptr_t converted(new PixelPlane(kRGBA, type, w, h, srgb));
    // The copy converts between the profiles of the two planes, which gives the reference for what
    // the graph must do by itself.
    Tavro::DataStorage::copy(*converted, *foreign, R(0, 0, w, h), Layer::Point{0, 0});
    // Only the colour channels are compared. Without this check the test could pass even if the
    // graph ignored profiles altogether.
    ASSERT_GT(maxDiff(*foreign, *converted, kRGB), 0.02);  // the profiles really differ
    DocumentData::ptr_t a = makeDocument(256, 192, type), b = makeDocument(256, 192, type);
    for (auto* d : {a.get(), b.get()}) {
      d->SetProfile(srgb);
      add(*d, solid(256, 192, 0.2, 0.4, 0.6, 1, {0, 0}, 1.0f, type));
    }
    add(*a, makeRaster(foreign, origin, 0.8f));
    add(*b, makeRaster(converted, origin, 0.8f));
    Composed ca(a), cb(b);
    EXPECT_EQ(maxDiff(ca.out(), cb.out()), 0.0);
  }
}

TEST(SceneGraphCompose, MaskedPassThroughGroup) {
  auto make = [](double maskValue, bool group) {
    DocumentData::ptr_t d = makeDocument(256, 192, -1);
    add(*d, pattern(256, 192, {0, 0}, 1.0f));
    // Parent 0 adds to the root, so without the group the second layer becomes a sibling of the
    // first.
    uint32_t parent = 0;
    if (group)
      parent =
          add(*d, makeGroup(combiner(1.0f, LayerCombiner::kModePassThrough), makeMask(256, 192, constant(maskValue))));
    add(*d, pattern(150, 120, {30, 17}, 0.6f), parent);
    return d;
  };
  DocumentData::ptr_t bottomOnly = makeDocument(256, 192, -1);
  add(*bottomOnly, pattern(256, 192, {0, 0}, 1.0f));
  Composed zero(make(0.0, true)), full(make(1.0, true)), flat(make(0, false)), none(bottomOnly);
  // A mask of 0 hides the group completely and must leave the bottom layer untouched to the last
  // bit. A mask of 1 goes through a blending step, so the next check allows one 8-bit step of
  // rounding.
  EXPECT_EQ(maxDiff(zero.out(), none.out()), 0.0);
  EXPECT_LE(maxDiff(full.out(), flat.out()), 1.0 / 255.0 + 1e-9);
}

TEST(SceneGraphCompose, IsolatedGroupAtOpacityZero) {
  DocumentData::ptr_t d = makeDocument(256, 192, -1);
  DocumentData::ptr_t bottomOnly = makeDocument(256, 192, -1);
  // The bottom layer ends at row 100 and the group's child starts at row 120, so the child's
  // bounds can be told apart in the painted area.
  add(*d, pattern(256, 100, {0, 0}, 1.0f));
  add(*bottomOnly, pattern(256, 100, {0, 0}, 1.0f));
  const uint32_t g = add(*d, makeGroup(combiner(0.0f)));
  add(*d, solid(64, 64, 1, 1, 1, 1, {100, 120}), g);
  Composed c(d), b(bottomOnly);
  EXPECT_EQ(maxDiff(c.out(), b.out()), 0.0);
  // The union of (0, 0, 256, 100) and the child's (100, 120, 164, 184). The group counts towards
  // the painted area even though its opacity is 0.
  EXPECT_EQ(c.graph.painted[0], R(0, 0, 256, 184));  // grown by the children's bounds
  auto* gn = static_cast<cGroupLayerSG*>(c.graph.FindNode(g));
  // The group's own pyramid is composed regardless of its opacity; (110, 130) lies inside the
  // white child.
  EXPECT_NEAR(sample(*gn->pyramid.level(0).plane.channel(2), 110, 130), 1.0, 1e-9);
}

// Inverts the colour channels (and alpha when asked); may ask for float.
class InvertAdjustment : public Adjustment {
public:
  InvertAdjustment(bool alpha, int workingType) : alpha(alpha), workingType(workingType) {}
  InvertAdjustment* Clone() const override { return new InvertAdjustment(*this); }
  bool SupportsColorSpace(int) const override { return true; }
  bool ProcessesAlpha() const override { return alpha; }
  void Reset() override {}
  void WorkingFormat(uint32_t&, int& type, Tavro::CMM::ProfilePtr&) const override {
    // With workingType 0 the proposed format is left as it is, and the graph can apply the
    // adjustment in place.
    if (workingType) type = workingType;
  }
  void Apply(PixelPlane& dst, const PixelPlane&, const Tavro::DataStorage::ChannelRegions& regions, int, int,
             WorkingCaches&) const override {
    ++calls;
    for (int id = 1; id <= 13; ++id) {
      // Skips channels that were not asked for, alpha unless it was requested, and channels the
      // plane does not have.
      if (!(regions.mask() & (1u << id)) || (id == 13 && !alpha) || !dst.hasChannel(id)) continue;
      DataChannel* c = dst.writableChannel(id);
      for (const auto& r : regions.region(id))
        for (int y = r.top; y < r.bottom; ++y)
          for (int x = r.left; x < r.right; ++x) {
            // Tiles are 64 x 64 and numbered row by row. In a channel two tiles wide, pixel (70,
            // 3) is in tile 1 at element 3 * 64 + 6 = 198.
            const uint32_t t = uint32_t(y / 64) * c->tilesAcross() + uint32_t(x / 64);
            DataChannel::TileReadWrite w(*c, t);
            void* e = static_cast<uint8_t*>(w.data()) + ((y % 64) * 64 + x % 64) * c->elementSize();
            // The value is read and written in the same place, so a pixel covered by two
            // rectangles would be inverted twice and come out unchanged. The rectangles of a
            // region must therefore not overlap.
            storeUnit(e, c->type(), 1.0 - unitOf(e, c->type()));
          }
    }
  }
  bool alpha;
  int workingType;
  // Mutable because Apply is const.
  mutable int calls = 0;
};

TEST(SceneGraphCompose, AdjustmentInPlaceAndThroughWorkPyramid) {
  for (int workingType : {0, -3}) {
    DocumentData::ptr_t d = makeDocument(128, 128, -1);
    add(*d, pattern(128, 128, {0, 0}, 1.0f));
    auto* al = new AdjustLayer;
    // The smart pointer takes ownership; the raw pointer stays usable for the setters as long as
    // the layer lives.
    Layer::ptr_t layer(al);
    al->SetAdjustment(Adjustment::ptr_t(new InvertAdjustment(false, workingType)));
    al->SetCombiner(combiner(1.0f));
    al->SetChannels(kRGBA);
    const uint32_t id = add(*d, layer);
    DocumentData::ptr_t below = makeDocument(128, 128, -1);
    add(*below, pattern(128, 128, {0, 0}, 1.0f));
    Composed c(d), b(below);
    for (int y = 0; y < 128; y += 7)
      for (int x = 0; x < 128; x += 5) {
        // One 8-bit step is allowed for rounding the inverted value on its way back into the
        // document's format.
        EXPECT_NEAR(sample(*c.out().channel(2), x, y), 1.0 - sample(*b.out().channel(2), x, y), 1.0 / 255 + 1e-9);
        EXPECT_EQ(sample(*c.out().channel(13), x, y), sample(*b.out().channel(13), x, y));  // alpha left alone
      }
    auto* node = static_cast<cAdjustLayerSG*>(c.graph.FindNode(id));
    // A work pyramid is needed only when the adjustment asks for another format than the
    // composite's; otherwise the node works directly on the composite.
    EXPECT_EQ(node->workPyramid.LevelCount() > 0, workingType != 0) << workingType;
  }
}

// Works in 8-bit Lab and makes every colour neutral (a = b = 128).
class NeutralLabAdjustment : public Adjustment {
public:
  NeutralLabAdjustment* Clone() const override { return new NeutralLabAdjustment(*this); }
  bool SupportsColorSpace(int) const override { return true; }
  bool ProcessesAlpha() const override { return false; }
  void Reset() override {}
  void WorkingFormat(uint32_t& channels, int& type, Tavro::CMM::ProfilePtr& profile) const override {
    // 0x0E00 selects channels 9, 10 and 11. The last two are the ones Apply sets to neutral, so
    // channel 9 keeps its converted value.
    channels = 0x0E00;
    type = kTypeU8;
    profile = Tavro::CMM::cManagerCMM_Profile::instance()->profile(QStringLiteral("*Lab"));
  }
  void Apply(PixelPlane& dst, const PixelPlane&, const Tavro::DataStorage::ChannelRegions& regions, int, int,
             WorkingCaches&) const override {
    // fill reads one element of the channel's own type through the pointer, so this must match the
    // 8-bit type requested in WorkingFormat.
    const uint8_t neutral = 128;
    for (int id : {10, 11})
      if (regions.mask() & (1u << id))
        for (const auto& r : regions.region(id)) dst.writableChannel(id)->fill(r, &neutral);
  }
};

// An adjustment in another colour space sees the layers below converted
// into it, and its result converted back.
TEST(SceneGraphCompose, AdjustmentInAnotherColourSpaceGoesThroughTheColourEngine) {
  DocumentData::ptr_t d = makeDocument(128, 128, -1);
  // The document needs a profile of its own so that the way into Lab and the way back are both
  // defined.
  d->SetProfile(Tavro::CMM::cManagerCMM_Profile::instance()->profile(QStringLiteral("*sRGB")));
  add(*d, pattern(128, 128, {0, 0}, 1.0f));
  auto* al = new AdjustLayer;
  Layer::ptr_t layer(al);
  al->SetAdjustment(Adjustment::ptr_t(new NeutralLabAdjustment));
  al->SetCombiner(combiner(1.0f));
  al->SetChannels(kRGBA);
  add(*d, layer);
  Composed c(d);
  int coloured = 0;
  for (int y = 0; y < 128; y += 3)
    for (int x = 0; x < 128; x += 3) {
      const double r = sample(*c.out().channel(2), x, y), g = sample(*c.out().channel(3), x, y),
                   b = sample(*c.out().channel(4), x, y);
      // Equal red, green and blue mean a neutral colour. Three 8-bit steps leave room for rounding
      // in both conversions.
      ASSERT_NEAR(r, g, 3.0 / 255) << x << "," << y;
      ASSERT_NEAR(g, b, 3.0 / 255) << x << "," << y;
      // Counts samples whose red was more than 0.3 away from the constant blue, so the test cannot
      // pass on a pattern that was grey to begin with.
      coloured += std::fabs((x % 97) / 96.0 - 0.3) > 0.3;
    }
  EXPECT_GT(coloured, 100);  // the pattern below was far from grey there
}

TEST(SceneGraphCompose, AdjustmentThatProcessesAlpha) {
  DocumentData::ptr_t d = makeDocument(128, 128, -1);
  add(*d, pattern(128, 128, {0, 0}, 1.0f));
  auto* al = new AdjustLayer;
  Layer::ptr_t layer(al);
  al->SetAdjustment(Adjustment::ptr_t(new InvertAdjustment(true, 0)));
  al->SetCombiner(combiner(1.0f));
  al->SetChannels(kRGBA);
  add(*d, layer);
  DocumentData::ptr_t below = makeDocument(128, 128, -1);
  add(*below, pattern(128, 128, {0, 0}, 1.0f));
  Composed c(d), b(below);
  for (int y = 0; y < 128; y += 7)
    for (int x = 0; x < 128; x += 5) {
      // The inverted copy (alpha inverted too) over the composite below.
      const double ab = sample(*b.out().channel(13), x, y), cb = sample(*b.out().channel(2), x, y);
      // The inverted copy has alpha 1 - ab and is laid over the backdrop. With ab = 0.25 and cb =
      // 0.2, as is 0.75, ar is 0.8125 and the expected red is (0.6 + 0.0125) / 0.8125, about
      // 0.754.
      const double as = 1.0 - ab, ar = ab + as - ab * as;
      EXPECT_NEAR(sample(*c.out().channel(13), x, y), ar, 1.0 / 255 + 1e-9);
      if (ar > 0) {
        // The division by the result alpha adds to the rounding, hence two steps here against one
        // for alpha.
        EXPECT_NEAR(sample(*c.out().channel(2), x, y), ((1 - cb) * as + ab * cb * (1 - as)) / ar, 2.0 / 255);
      }
    }
}

// Dissolve shows its opacity as coverage: about half of the pixels at 0.5,
// for a layer and for an isolated group alike.
TEST(SceneGraphCompose, DissolveCoverageFollowsOpacity) {
  for (bool group : {false, true}) {
    DocumentData::ptr_t d = makeDocument(128, 128, -1);
    Layer::ptr_t l = solid(128, 128, 1, 1, 1, 1);
    uint32_t parent = 0;
    if (group) {
      // In this case the child stays opaque and only the group dissolves.
      parent = add(*d, makeGroup(combiner(0.5f, LayerCombiner::kModeDissolve)));
    } else {
      l->SetCombiner(combiner(0.5f, LayerCombiner::kModeDissolve));
    }
    add(*d, l, parent);
    Composed c(d);
    int covered = 0;
    // The layer is opaque white on an empty document, so a pixel has alpha above 0 exactly where
    // dissolve kept it.
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) covered += sample(*c.out().channel(13), x, y) > 0 ? 1 : 0;
    // Of 16384 pixels about 8192 should remain; the limits 6553 and 9830 leave room for the noise
    // pattern.
    EXPECT_GT(covered, 128 * 128 * 4 / 10) << (group ? "group" : "layer");
    EXPECT_LT(covered, 128 * 128 * 6 / 10) << (group ? "group" : "layer");
  }
}

// A layer brighter than 100 (of 255) is hidden by its own "Blend If" range,
// so the grey backdrop shows there; darker parts keep covering it. The same
// for an isolated group that carries the filter.
TEST(SceneGraphCompose, BlendIfHidesWhatFallsOutsideTheRange) {
  for (bool group : {false, true}) {
    DocumentData::ptr_t d = makeDocument(128, 64, -1);
    add(*d, solid(128, 64, 0.5, 0.5, 0.5, 1));
    const Fn ramp = [](int x, int) { return x / 127.0; };
    Layer::ptr_t top = makeRaster(makePlane(128, 64, kTypeU8, ramp, ramp, ramp, constant(1)), {0, 0}, 1.0f);
    LayerCombinerFilter::ptr_t filter(new LayerCombinerFilter);
    // Both halves of the upper limit are 100, so the layer disappears abruptly instead of fading
    // out.
    filter->ThisLayer = {0, 0, 100, 100};
    uint32_t parent = 0;
    if (group) {
      Layer::ptr_t g = makeGroup(combiner(1.0f, LayerCombiner::kModeNormal));
      g->SetCombinerFilter(filter);
      parent = add(*d, g);
    } else {
      top->SetCombinerFilter(filter);
    }
    add(*d, top, parent);
    Composed c(d);
    // Column 45 has the value 45 / 127 * 255, about 90, and is still shown. Column 60 has about
    // 120 and is hidden; its own 0.47 is far enough from the grey 0.5 for a tolerance of 0.01 to
    // tell them apart.
    for (int x : {5, 30, 45})
      EXPECT_NEAR(sample(*c.out().channel(2), x, 10), x / 127.0, 0.01) << x << " group " << group;
    for (int x : {60, 90, 127}) EXPECT_NEAR(sample(*c.out().channel(2), x, 10), 0.5, 0.01) << x << " group " << group;
  }
}

// --- the background job -----------------------------------------------------

struct Background {
  DocumentData::ptr_t doc;
  uint32_t top = 0;
  cSceneGraph graph{3, true};
  Tavro::Test::ImageViewFixture image;
  explicit Background(int w = 2048, int h = 1536) : image(w, h) {
    doc = makeDocument(w, h, -1);
    // Each layer is smaller than the one below and shifted by (13, 7), off the tile grid. After
    // the loop top holds the id of the uppermost layer.
    for (int i = 0; i < 4; ++i) top = add(*doc, pattern(w - 100 * i, h - 80 * i, {13 * i, 7 * i}, 0.6f));
    image.show(0, 0, w, h);
    graph.SetImageViewport(&image.view);
    graph.Build(doc, 0, std::vector<uint32_t>{}, 1);
    graph.Validate(kValidateNowLevel0);  // makes the composite the view draws
    // Drops the passes of the setup, so a test counts only those it causes itself.
    graph.reportedPasses.clear();
  }
  void touchAll() { graph.InvalidateNode(top, 0x201C); }
};

TEST(SceneGraphJob, ValidateNowDuringABackgroundJob) {
  Background b;
  b.touchAll();
  QSignalSpy validated(&b.graph, &cSceneGraph::Validated);
  // Starts the job in the background and returns at once; the job is still pending when the next
  // call asks for an immediate result.
  b.graph.Validate(kValidateView);
  EXPECT_TRUE(b.graph.asyncJob);
  b.graph.Validate(kValidateNowLevel0);
  // The number of signals is left open above one. What must hold when the call returns is that the
  // state is 4 and the full resolution has no dirty part left.
  EXPECT_GE(validated.count(), 1);
  EXPECT_EQ(b.graph.state, 4);
  EXPECT_EQ(b.graph.output.level(0).dirty.mask(), 0u);
}

TEST(SceneGraphJob, VisibleFirstThenTheRest) {
  Background b;
  b.image.show(100, 100, 600, 500);
  b.touchAll();
  QSignalSpy validated(&b.graph, &cSceneGraph::Validated);
  b.graph.Validate(kValidateView);
  // Waits in the event loop, which the job needs to deliver its result to this thread, and returns
  // at the first signal.
  ASSERT_TRUE(validated.wait(60000));
  ASSERT_EQ(b.graph.reportedPasses.size(), 2u);
  auto first = b.graph.reportedPasses[0];
  // The visible area (100, 100) to (600, 500) widened to whole 64-pixel tiles.
  EXPECT_EQ(first.bounds(), R(64, 64, 640, 512));
  EXPECT_EQ(b.graph.output.level(0).dirty.mask(), 0u);
  // A view showing more than half the image gets one pass.
  b.image.show(0, 0, 1600, 1200);
  b.graph.reportedPasses.clear();
  // No Validate call follows: with a viewport attached, the invalidation itself has to start the
  // next job.
  b.touchAll();
  ASSERT_TRUE(validated.wait(60000));
  EXPECT_EQ(b.graph.reportedPasses.size(), 1u);
}

TEST(SceneGraphJob, ChangeDuringTheVisiblePassRestarts) {
  Background b;
  b.image.show(100, 100, 600, 500);
  b.touchAll();
  QSignalSpy validated(&b.graph, &cSceneGraph::Validated);
  bool changed = false;
  b.graph.onPassReported = [&](int pass) {
    // The flag limits the interruption to one; otherwise the restarted job's first pass would
    // invalidate the node again and the test would not end.
    if (pass == 1 && !changed) {
      changed = true;
      b.graph.visiblePass.store(true);  // the report of the first of two passes
      b.graph.InvalidateNode(b.top, 0x201C);
    }
  };
  b.graph.Validate(kValidateView);
  ASSERT_TRUE(validated.wait(60000));
  EXPECT_TRUE(changed);
  // The job stopped before the rest of the image, and a new validation
  // composed the change, the visible part first again.
  EXPECT_EQ(validated.count(), 1);
  EXPECT_EQ(b.graph.state, 4);
  EXPECT_EQ(b.graph.output.level(0).dirty.mask(), 0u);
  // The visible part, the visible part again after the restart, then the rest.
  ASSERT_EQ(b.graph.reportedPasses.size(), 3u);
  EXPECT_EQ(b.graph.reportedPasses[1].bounds(), b.graph.reportedPasses[0].bounds());
  EXPECT_EQ(b.graph.reportedPasses[2].bounds(), R(0, 0, 2048, 1536));
}

TEST(SceneGraphJob, ZoomedOutComposesACoarseLevelAndZoomInAsksFiner) {
  Background b;
  // A quarter of full size is two halvings, so level 2 is the one composed.
  b.image.zoom(0.25);
  b.touchAll();
  QSignalSpy validated(&b.graph, &cSceneGraph::Validated);
  b.graph.Validate(kValidateView);
  ASSERT_TRUE(validated.wait(60000));
  EXPECT_EQ(b.graph.level, 2);
  EXPECT_EQ(b.graph.composite.currentLevel(), 2);
  EXPECT_NE(b.graph.output.level(0).dirty.mask(), 0u);  // finer levels wait for a view
  b.image.zoom(1.0);
  // Nothing was changed since the last validation. The finer levels are still dirty from before,
  // and the zoom alone must get level 0 composed.
  b.graph.ViewportZoomed(1.0);
  ASSERT_TRUE(validated.wait(60000));
  EXPECT_EQ(b.graph.composite.currentLevel(), 0);
}

}  // namespace
}  // namespace Tavro::Test::SG

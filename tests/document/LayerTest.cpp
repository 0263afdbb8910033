/*
 * Exercises the layer classes on small hand-made layers: flags, content bounds, masks, thumbnails,
 * effects, copying, the group tree and the adjustment layer. Much of it rests on shared ownership:
 * copies of a layer hold the same plane, mask and effects, and the tests use reference counts and
 * pointer comparison to see what is shared and what has been detached. Bounds and mask rectangles
 * are computed from channel content and remembered in flag bits, so several tests set or read
 * those bits around a call. The fake effect, fake adjustment and tracing visitor record just
 * enough to make such calls visible.
 */
#include "document/DocumentData.h"
#include "document/layers/AdjustLayer.h"
#include "document/layers/LayerGroup.h"
#include "document/layers/LayerVisitor.h"
#include "document/layers/RasterLayer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Tavro::Document;
namespace DS = Tavro::DataStorage;
using Rect = Layer::Rect;

// An 8-bit channel in which at most one rectangle is filled. With an empty rectangle nothing is
// painted, which the tests use as a channel without content.
DS::DataChannel::ptr_t channel8(int w, int h, const Rect& filled = Rect(), uint8_t value = 255) {
  DS::DataChannel::ptr_t c(new DS::DataChannel(QSize(w, h), DS::kTypeU8));
  if (!filled.isEmpty()) c->fill(filled, &value);
  return c;
}

RasterLayer::ptr_t rasterWithAlpha(int w, int h, const Rect& opaque) {
  RasterLayer::ptr_t r(new RasterLayer);
  // Bit 13 of the set 0x201C is the alpha channel, the one filled below; the layer's bounds are
  // derived from it.
  DS::PixelPlane::ptr_t plane(new DS::PixelPlane(0x201C, DS::kTypeU8, w, h));
  const uint8_t full = 255;
  if (!opaque.isEmpty()) plane->writableChannel(13)->fill(opaque, &full);
  r->SetPlane(plane);
  return r;
}

TEST(Layer, NewLayerFlagsAndSetters) {
  RasterLayer r;
  EXPECT_EQ(r.flags(), 0x96Bu);
  EXPECT_EQ(r.objectName(), QStringLiteral("RasterLayer"));
  // Clearing all flags first makes the bits that a setter marks stand alone: 0x180 for the origin,
  // 0x30 for the mask offset and for the mask.
  r.SetFlags(0);
  r.SetDataOrigin({3, 4});
  EXPECT_EQ(r.flags(), 0x180u);
  r.SetFlags(0);
  r.SetMaskOffset({1, 1});
  EXPECT_EQ(r.flags(), 0x30u);
  r.SetFlags(0);
  // A mask of width 0 has no area and is dropped, yet the call still marks the mask flags.
  r.SetMask(channel8(0, 100));
  EXPECT_EQ(r.flags(), 0x30u);
  EXPECT_EQ(r.mask().get(), nullptr);
  EXPECT_EQ(LayerGroup().flags(), 0x96Bu);
  EXPECT_EQ(AdjustLayer().flags(), 0x96Bu);
}

TEST(Layer, RasterWithoutAlphaHasEmptyBounds) {
  RasterLayer::ptr_t r(new RasterLayer);
  // 0x1C lacks bit 13, so there is no alpha to take bounds from and even a 100 by 100 plane yields
  // an empty rectangle.
  r->SetPlane(DS::PixelPlane::ptr_t(new DS::PixelPlane(0x1C, DS::kTypeU8, 100, 100)));
  EXPECT_TRUE(r->Bounds().isEmpty());
  EXPECT_TRUE(r->flags() & Layer::kBoundsEmpty);
  // A plane without area is dropped.
  r->SetPlane(DS::PixelPlane::ptr_t(new DS::PixelPlane(0x201C, DS::kTypeU8, 0, 10)));
  EXPECT_EQ(r->PlaneHolder().get(), nullptr);
  // Plane() can still be called when no plane is held; it then answers with one of width 0.
  EXPECT_EQ(r->Plane().width(), 0);
}

// One run of UpdateBoundsFromChannel. An empty changed rectangle stands for passing a null
// pointer, and an empty added one for painting nothing.
struct BoundsCase {
  const char* name;
  Rect start;    // content when the bounds were last computed
  Rect added;    // content painted afterwards
  Rect changed;  // rectangle reported as changed
  Rect expected;
};

// The six ways UpdateBoundsFromChannel handles a changed rectangle.
TEST(Layer, UpdateBoundsFromChannelCases) {
  // A change strictly inside cannot move an edge, because the content that defines each edge lies
  // outside it; the bounds stay without a scan. A change that touches an edge can move it:
  // 10,10-50,50 with new content up to 60,55 gives 10,10-60,55.
  const BoundsCase cases[] = {
      {"full recompute without rectangle", Rect(10, 10, 50, 50), Rect(60, 60, 70, 70), Rect(), Rect(10, 10, 70, 70)},
      {"empty bounds take the changed area", Rect(), Rect(5, 5, 8, 8), Rect(0, 0, 20, 20), Rect(5, 5, 8, 8)},
      {"strictly inside keeps the bounds", Rect(10, 10, 50, 50), Rect(20, 20, 30, 30), Rect(20, 20, 30, 30),
       Rect(10, 10, 50, 50)},
      {"touching an edge recomputes the union", Rect(10, 10, 50, 50), Rect(40, 40, 60, 55), Rect(40, 40, 60, 55),
       Rect(10, 10, 60, 55)},
      {"disjoint content is united", Rect(10, 10, 20, 20), Rect(80, 80, 90, 90), Rect(70, 70, 95, 95),
       Rect(10, 10, 90, 90)},
      {"disjoint empty area changes nothing", Rect(10, 10, 20, 20), Rect(), Rect(70, 70, 95, 95), Rect(10, 10, 20, 20)},
  };
  for (const BoundsCase& c : cases) {
    SCOPED_TRACE(c.name);
    RasterLayer::ptr_t r = rasterWithAlpha(100, 100, c.start);
    // This call computes the bounds from the starting content, so that the update below has known
    // bounds to work from.
    const Rect before = r->Bounds();
    EXPECT_EQ(before, c.start);
    const uint8_t full = 255;
    // Paints straight into the layer's channel, past its setters. The layer does not learn of it,
    // which is why the dirty mark is set by hand afterwards.
    DS::DataChannel* alpha = const_cast<DS::DataChannel*>(r->Plane().channel(13));
    if (!c.added.isEmpty()) alpha->fill(c.added, &full);
    r->SetFlags(r->flags() | Layer::kBoundsDirty);
    r->UpdateBoundsFromChannel(alpha, c.changed.isEmpty() ? nullptr : &c.changed);
    EXPECT_EQ(r->Bounds(), c.expected);
    // Bounds() has just been called and clears a mark that the update left standing, as in the
    // last case. DisjointEmptyChangeKeepsMarks looks at the flag before such a call.
    EXPECT_FALSE(r->flags() & Layer::kBoundsDirty);
  }
}

TEST(Layer, DisjointEmptyChangeKeepsMarks) {
  RasterLayer::ptr_t r = rasterWithAlpha(100, 100, Rect(10, 10, 20, 20));
  r->Bounds();
  r->SetFlags(r->flags() | Layer::kBoundsDirty);
  const Rect changed(70, 70, 95, 95);
  // The changed area lies apart from the bounds and holds no content, so the update returns with
  // the bounds and the dirty mark untouched.
  r->UpdateBoundsFromChannel(r->Plane().channel(13), &changed);
  EXPECT_TRUE(r->flags() & Layer::kBoundsDirty);
}

TEST(Layer, MaskRect) {
  RasterLayer r;
  EXPECT_EQ(r.MaskRect(), Rect());
  r.SetMask(channel8(100, 80));
  // A mask without filled pixels gives an empty rectangle, as no mask does, but kMaskRectEmpty
  // records that it was examined.
  EXPECT_EQ(r.MaskRect(), Rect());
  EXPECT_TRUE(r.flags() & Layer::kMaskRectEmpty);
  r.SetMask(channel8(100, 80, Rect(7, 9, 30, 40)));
  EXPECT_EQ(r.MaskRect(), Rect(7, 9, 30, 40));
  EXPECT_FALSE(r.flags() & (Layer::kMaskRectEmpty | Layer::kMaskRectDirty));
  r.SetMaskOffset({100, 200});
  // MaskRect stays in the mask's own coordinates and the placement adds the offset: 7 + 100 = 107,
  // 9 + 200 = 209, and likewise for the far corner.
  EXPECT_EQ(r.MaskPlacement(), Rect(107, 209, 130, 240));
}

TEST(Layer, Thumbnails) {
  RasterLayer r;
  QImage big(1000, 500, QImage::Format_ARGB32);
  big.fill(Qt::red);
  r.SetThumbnail(big, false, QStringLiteral("k1"));
  ASSERT_EQ(r.thumbnails().size(), 1u);
  // Stored pictures are reduced to 256 on the longer side with the proportions kept, so 1000 by
  // 500 becomes 256 by 128.
  EXPECT_EQ(r.thumbnails()[0].size(), QSize(256, 128));
  EXPECT_EQ(r.ThumbnailText(false), QStringLiteral("k1"));
  QImage out;
  ASSERT_TRUE(r.Thumbnail(out, false, 64));
  EXPECT_EQ(out.size(), QSize(64, 32));
  EXPECT_EQ(out.text(QStringLiteral("Thumbnail")), QStringLiteral("k1"));
  // The 64 pixel version is kept beside the first one; asking for the same size again must reuse
  // it and not add a third.
  EXPECT_EQ(r.thumbnails().size(), 2u);
  ASSERT_TRUE(r.Thumbnail(out, false, 64));
  EXPECT_EQ(r.thumbnails().size(), 2u);
  // A size of -1 asks for no scaling and returns the stored 256 by 128 picture.
  ASSERT_TRUE(r.Thumbnail(out, false, -1));
  EXPECT_EQ(out.size(), QSize(256, 128));

  // Mask thumbnails need a mask, both to be stored and to be answered.
  r.SetThumbnail(big, true, QStringLiteral("m"));
  EXPECT_TRUE(r.maskThumbnails().empty());
  r.SetMask(channel8(10, 10));
  r.SetThumbnail(big, true, QStringLiteral("m"));
  EXPECT_EQ(r.maskThumbnails().size(), 1u);
  r.SetMask(DS::DataChannel::ptr_t());
  // The image still holds the picture from the earlier call, so a failing call must also reset it
  // to null.
  EXPECT_FALSE(r.Thumbnail(out, true, 64));
  EXPECT_TRUE(out.isNull());
}

// An effect that consists only of its kind, the value CountEffects selects by.
class FakeEffect : public LayerEffect {
public:
  explicit FakeEffect(int kind) : m_kind(kind) {}
  FakeEffect* Clone() const override { return new FakeEffect(*this); }
  int Kind() const override { return m_kind; }

private:
  int m_kind;
};

TEST(Layer, EffectsInsertion) {
  RasterLayer r;
  LayerEffect::ptr_t a(new FakeEffect(1)), b(new FakeEffect(2)), c(new FakeEffect(1));
  // InsertEffect returns the index at which the effect ended up; -1 on an empty list gives 0.
  EXPECT_EQ(r.InsertEffect(a, -1), 0);
  EXPECT_EQ(r.InsertEffect(b, 1), 1);  // position == count appends
  EXPECT_EQ(r.InsertEffect(c, 0), 0);
  ASSERT_EQ(r.effects().size(), 3u);
  EXPECT_EQ(r.effects()[0].get(), c.get());
  // The argument is a set of bits matched against the kinds: 3 covers kinds 1 and 2 and counts all
  // three effects, 1 counts two and 2 counts one.
  EXPECT_EQ(r.CountEffects(3), 3);
  EXPECT_EQ(r.CountEffects(1), 2);
  EXPECT_EQ(r.CountEffects(2), 1);
}

// Clone makes a new layer object with its own tag but only adds a reference to the plane, mask,
// combiner and effects. Changing one of them in place through the copy would therefore change the
// original too.
TEST(Layer, CopySharesHeavyMembers) {
  RasterLayer::ptr_t r = rasterWithAlpha(64, 64, Rect(0, 0, 10, 10));
  r->SetMask(channel8(64, 64));
  r->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
  r->InsertEffect(LayerEffect::ptr_t(new FakeEffect(1)), -1);
  r->SetId(7);
  r->SetName(QStringLiteral("L"));
  Layer::ptr_t copy(r->Clone());
  // A plain pointer without a reference of its own; it must not be used after copy.reset() below.
  auto* c = static_cast<RasterLayer*>(copy.get());
  EXPECT_NE(c->tag(), r->tag());
  EXPECT_EQ(c->refCount(), 1);
  EXPECT_EQ(c->id(), 7u);
  EXPECT_EQ(c->name(), QStringLiteral("L"));
  EXPECT_EQ(c->PlaneHolder().get(), r->PlaneHolder().get());
  EXPECT_EQ(c->PlaneHolder()->refCount(), 2);
  EXPECT_EQ(c->mask().get(), r->mask().get());
  EXPECT_EQ(c->mask()->refCount(), 2);
  EXPECT_EQ(c->combiner().get(), r->combiner().get());
  EXPECT_EQ(c->effects()[0]->refCount(), 2);
  EXPECT_EQ(c->combiner()->opacity, 1.0f);
  EXPECT_EQ(c->combiner()->mode, 2);
  copy.reset();
  EXPECT_EQ(r->PlaneHolder()->refCount(), 1);
  EXPECT_EQ(r->mask()->refCount(), 1);
}

// A layer needs a non-empty channel set and the visible flag. A group needs in addition at least
// one child that is itself visible.
TEST(Layer, IsVisible) {
  RasterLayer::ptr_t r(new RasterLayer);
  EXPECT_FALSE(r->IsVisible());  // channel set 0
  r->SetChannels(0x201C);
  EXPECT_TRUE(r->IsVisible());
  LayerGroup g;
  g.SetChannels(0x201C);
  EXPECT_FALSE(g.IsVisible());  // no children
  RasterLayer::ptr_t hidden(new RasterLayer);
  hidden->SetChannels(0x201C);
  hidden->SetFlags(hidden->flags() & ~Layer::kVisible);
  g.InsertChild(hidden, 0, 0);
  EXPECT_FALSE(g.IsVisible());
  g.InsertChild(r, 0, 0);
  EXPECT_TRUE(g.IsVisible());
}

Layer::ptr_t raster(uint32_t id) {
  Layer::ptr_t r(new RasterLayer);
  r->SetId(id);
  return r;
}

// The ids of the direct children in list order, the top one first; nested groups are not entered.
std::vector<uint32_t> ids(const LayerGroup& g) {
  std::vector<uint32_t> out;
  for (const auto& c : g.children()) out.push_back(c->id());
  return out;
}

TEST(LayerGroup, InsertChild) {
  struct Case {
    uint32_t sibling;
    int where;
    std::vector<uint32_t> expected;
  };
  // A where of 0 puts the layer above the sibling and 2 below it. An unknown sibling such as 42
  // sends it to the top whatever where says.
  const Case cases[] = {
      {0, 2, {9, 1, 2, 3}},  // id 0: top, not "after nothing"
      {3, 2, {1, 2, 3, 9}},  // below the last: the bottom
      {2, 0, {1, 9, 2, 3}}, {2, 2, {1, 2, 9, 3}}, {42, 2, {9, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    LayerGroup g;
    // Each insertion goes to the top, so adding 3, 2, 1 gives the order 1, 2, 3.
    for (uint32_t id : {3u, 2u, 1u}) g.InsertChild(raster(id), 0, 0);
    g.InsertChild(raster(9), c.sibling, c.where);
    EXPECT_EQ(ids(g), c.expected) << c.sibling << "/" << c.where;
  }
}

// Root [1, G2 [3, G4 [5]]]
LayerGroup::ptr_t sampleTree() {
  LayerGroup::ptr_t root(new LayerGroup);
  LayerGroup::ptr_t g2(new LayerGroup), g4(new LayerGroup);
  g2->SetId(2);
  g4->SetId(4);
  g4->InsertChild(raster(5), 0, 0);
  g2->InsertChild(g4, 0, 0);
  g2->InsertChild(raster(3), 0, 0);
  root->InsertChild(g2, 0, 0);
  root->InsertChild(raster(1), 0, 0);
  return root;
}

TEST(LayerGroup, FindLayer) {
  LayerGroup::ptr_t root = sampleTree();
  EXPECT_EQ(root->FindLayer(5)->id(), 5u);
  EXPECT_EQ(root->FindLayer(0).get(), nullptr);
  EXPECT_EQ(root->FindLayer(77).get(), nullptr);
  // A group does not compare its own id.
  auto* g4 = static_cast<LayerGroup*>(root->FindLayer(4).get());
  EXPECT_EQ(g4->FindLayer(4).get(), nullptr);
  // Both misses return a reference to the same empty slot, so the result can be tested for null
  // without a copy.
  EXPECT_EQ(&root->FindLayer(0), &root->FindLayer(77));
}

TEST(LayerGroup, FindLayerForEditDetachesOnlySharedGroups) {
  LayerGroup::ptr_t root = sampleTree();
  // Plain pointers on purpose: they add no reference, so holdG4 below is the only thing that makes
  // a group shared.
  Layer* g2 = root->FindLayer(2).get();
  Layer* g4 = root->FindLayer(4).get();
  Layer* five = root->FindLayer(5).get();
  Layer::ptr_t holdG4 = root->FindLayer(4);  // another version shares G4 only

  // Returns the slot inside the tree after cloning the shared groups on the way to it, so that
  // writing to the slot leaves other holders of those groups alone. The layer in the slot may
  // still be shared, as five is here, and detaching it is left to the caller.
  Layer::ptr_t& slot = root->FindLayerForEdit(5);
  EXPECT_EQ(slot.get(), five);              // the found slot is not detached
  EXPECT_EQ(root->FindLayer(2).get(), g2);  // unshared: kept
  EXPECT_NE(root->FindLayer(4).get(), g4);  // shared: cloned
  EXPECT_EQ(holdG4.get(), g4);
  EXPECT_EQ(five->refCount(), 2);  // old and new G4 both hold it
  EXPECT_EQ(root->FindLayerForEdit(99).get(), nullptr);
}

// Writes the order of the visits into a string. Each override logs first and then passes group
// events on to the base class, so the normal handling still takes place.
class Trace : public LayerVisitor {
public:
  Trace(bool groupsFirst, bool forward, uint32_t stopAt) : LayerVisitor(groupsFirst, forward), stopAt(stopAt) {}
  void EnterGroup(LayerGroup* g) override {
    log += "E" + std::to_string(g->id()) + " ";
    LayerVisitor::EnterGroup(g);
  }
  void LeaveGroup(LayerGroup* g) override {
    log += "L" + std::to_string(g->id()) + " ";
    LayerVisitor::LeaveGroup(g);
  }
  void VisitRaster(RasterLayer* r) override {
    log += "R" + std::to_string(r->id()) + " ";
    // Stopping is a request made through a member: the walk reads it and visits no further layers.
    // A stopAt of 0 never matches, as the rasters have ids 1, 3 and 5.
    if (r->id() == stopAt) stop = 1;
  }
  uint32_t stopAt;
  std::string log;
};

TEST(LayerGroup, AcceptOrder) {
  struct Case {
    bool forward;
    uint32_t stopAt;
    const char* expected;
  };
  // Backward order takes the children from the last to the first at every level. With a stop at 3,
  // G4 is never entered, yet L2 and L0 still follow, so every EnterGroup is paired with a
  // LeaveGroup.
  const Case cases[] = {
      {true, 0, "E0 R1 E2 R3 E4 R5 L4 L2 L0 "},
      {false, 0, "E0 E2 E4 R5 L4 R3 L2 R1 L0 "},
      // Stopping three groups deep still leaves every enclosing group,
      // innermost first.
      {true, 5, "E0 R1 E2 R3 E4 R5 L4 L2 L0 "},
      {true, 3, "E0 R1 E2 R3 L2 L0 "},
      {false, 5, "E0 E2 E4 R5 L4 L2 L0 "},
  };
  for (const Case& c : cases) {
    LayerGroup::ptr_t root = sampleTree();
    Trace t(true, c.forward, c.stopAt);
    root->Accept(t);
    EXPECT_EQ(t.log, c.expected);
  }
}

// Supports exactly one colour space code and counts its resets. A clone copies the count, so
// original and clone can be told apart by what happens afterwards.
class FakeAdjustment : public Adjustment {
public:
  explicit FakeAdjustment(int supported) : supported(supported) {}
  FakeAdjustment* Clone() const override { return new FakeAdjustment(*this); }
  bool SupportsColorSpace(int code) const override { return code == supported; }
  void Reset() override { ++resets; }
  int supported;
  int resets = 0;
};

TEST(AdjustLayer, ColorSpaceCodes) {
  // The set has to match as a whole, except that alpha does not matter for 0x1C and 0x201C. Sets
  // with one channel too many, 0x1E and 0x3C, give 0, as the empty set does.
  const std::pair<uint32_t, int> cases[] = {{0x2, 1},    {0x1C, 2}, {0x201C, 2}, {0x1E0, 3}, {0xE00, 4},
                                            {0x1000, 5}, {0x1E, 0}, {0, 0},      {0x3C, 0}};
  for (auto [set, code] : cases) EXPECT_EQ(AdjustLayer::ColorSpaceCode(set), code) << std::hex << set;
}

TEST(AdjustLayer, FitMaskKeepsOrResetsAdjustment) {
  DocumentData doc;  // RGB
  doc.SetSize(100, 100);
  // The document's colour space has code 2, so the first adjustment fits and is kept, while the
  // second does not and is reset.
  for (int supported : {2, 1}) {
    AdjustLayer::ptr_t layer(new AdjustLayer);
    Adjustment::ptr_t adj(new FakeAdjustment(supported));
    layer->SetAdjustment(adj);
    layer->FitMask(doc, false);
    // Read only after FitMask, since the call may have put a clone in place of adj.
    auto* now = static_cast<FakeAdjustment*>(layer->adjustment().get());
    if (supported == 2) {
      EXPECT_EQ(now, adj.get());
      EXPECT_EQ(now->resets, 0);
    } else {
      EXPECT_NE(now, adj.get());  // shared: detached before the reset
      EXPECT_EQ(now->resets, 1);
      EXPECT_EQ(static_cast<FakeAdjustment*>(adj.get())->resets, 0);
    }
    EXPECT_EQ(layer->Kind(), 4u);
    EXPECT_TRUE(layer->Bounds().isEmpty());
  }
}

}  // namespace

/*
 * Builds small layer trees and checks what a document answers about them: parents, free ids,
 * locks, selection, resolution, thumbnails and clipping. Results compared by id tell where a layer
 * sits, while results compared by pointer tell whether two documents share one object. The trees
 * are put together by pushing into the children lists directly, so ids, flags and locks are
 * exactly those a test names. Each test makes its own objects, so the tests pass no state to one
 * another.
 */
#include "document/DocumentData.h"
#include "document/layers/RasterLayer.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

using namespace Tavro::Document;
namespace DS = Tavro::DataStorage;
using Tavro::Test::LogCapture;

// Sets the id directly instead of going through AddLayer, so a tree may hold gaps or duplicate
// ids.
Layer::ptr_t raster(uint32_t id, uint32_t flags = Layer::kInitialFlags, uint32_t locks = 0) {
  Layer::ptr_t r(new RasterLayer);
  r->SetId(id);
  r->SetFlags(flags);
  r->SetLocks(locks);
  return r;
}

// Children keep the order given. An id of 0 makes a group that has no number yet, as the AddLayer
// test needs.
Layer::ptr_t group(uint32_t id, std::initializer_list<Layer::ptr_t> children, uint32_t flags = Layer::kInitialFlags,
                   uint32_t locks = 0) {
  LayerGroup::ptr_t g(new LayerGroup);
  g->SetId(id);
  g->SetFlags(flags);
  g->SetLocks(locks);
  for (const auto& c : children) g->children().push_back(c);
  return g;
}

// Root [1, G2 [3, G4 [5]], 6]
DocumentData::ptr_t sampleDoc() {
  DocumentData::ptr_t d(new DocumentData);
  d->SetSize(100, 80);
  auto& kids = d->RootGroup()->children();
  kids.push_back(raster(1));
  kids.push_back(group(2, {raster(3), group(4, {raster(5)})}));
  kids.push_back(raster(6));
  return d;
}

TEST(DocumentData, Defaults) {
  DocumentData d;
  EXPECT_EQ(d.Channels(), 0x201Cu);
  EXPECT_EQ(d.ChannelType(), -1);
  EXPECT_EQ(d.objectName(), QStringLiteral("DocumentData"));
  // ASSERT, because the next line dereferences the root.
  ASSERT_NE(d.Root().get(), nullptr);
  EXPECT_EQ(d.Root()->id(), 0u);
  // The word is masked on the way in: with all 32 bits set, only bits 1 to 16 remain, which is
  // 0x1FFFE.
  d.SetChannels(0xFFFFFFFFu);
  EXPECT_EQ(d.Channels(), 0x1FFFEu);
}

// detach() gives b its own DocumentData, while the root and the metadata stay the same objects in
// both. The selection is held by value, so writing to b's list must leave a's as it was.
TEST(DocumentData, CopySharesAndDetachCopiesPathOnly) {
  DocumentData::ptr_t a = sampleDoc();
  a->SetMetaData(MetaData::ptr_t(new MetaData));
  a->selection.layerIds = {1};
  DocumentData::ptr_t b = a;
  b.detach();
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(a->Root().get(), b->Root().get());
  EXPECT_EQ(a->Meta().get(), b->Meta().get());
  EXPECT_EQ(b->selection.layerIds, std::vector<uint32_t>{1});
  b->selection.layerIds = {6};
  EXPECT_EQ(a->selection.layerIds, std::vector<uint32_t>{1});
}

TEST(DocumentData, FindParentAndAncestors) {
  DocumentData::ptr_t d = sampleDoc();
  EXPECT_EQ(d->FindParent(1).get(), d->Root().get());
  EXPECT_EQ(d->FindParent(5)->id(), 4u);
  EXPECT_EQ(d->FindParent(4)->id(), 2u);
  // The root has id 0 and no parent; an id that isn't in the tree gives the same null, so the
  // result alone doesn't tell the two apart.
  EXPECT_EQ(d->FindParent(0).get(), nullptr);
  EXPECT_EQ(d->FindParent(77).get(), nullptr);
  std::vector<Layer*> chain;
  // With true the chain runs from the nearest group outwards: 4, 2, root. With false it starts at
  // the root.
  d->GetParentsToLayer(5, chain, true);
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain[0]->id(), 4u);
  EXPECT_EQ(chain[1]->id(), 2u);
  EXPECT_EQ(chain[2], d->Root().get());
  d->GetParentsToLayer(5, chain, false);
  EXPECT_EQ(chain[0], d->Root().get());
  // The vector is reused without clearing. Each call replaces its content, so an unknown id leaves
  // it empty rather than holding the previous chain.
  d->GetParentsToLayer(77, chain, true);
  EXPECT_TRUE(chain.empty());
  // Looking up id 0 doesn't find the root, although the root carries that id.
  EXPECT_EQ(d->FindLayer(0).get(), nullptr);
}

TEST(DocumentData, MakeLayerId) {
  struct Case {
    std::vector<uint32_t> ids;
    uint32_t expected;
  };
  // The lowest free id from 1 up is taken. {1, 2, 4} has its first gap at 3, {2, 3} leaves 1 free,
  // the doubled 1 in {1, 1, 2} counts once and gives 3, and an empty tree starts at 1.
  const Case cases[] = {{{1, 2, 4}, 3}, {{2, 3}, 1}, {{1, 1, 2}, 3}, {{}, 1}};
  for (const Case& c : cases) {
    DocumentData d;
    for (uint32_t id : c.ids) d.RootGroup()->children().push_back(raster(id));
    EXPECT_EQ(d.MakeLayerId(), c.expected);
  }
}

TEST(DocumentData, AddLayer) {
  DocumentData d;
  Layer::ptr_t first(new RasterLayer);
  EXPECT_EQ(d.AddLayer(first, 0, 0, 0), 1u);
  // The first layer added becomes the selection; the later additions leave it alone, as the last
  // check of this test shows.
  EXPECT_EQ(d.selection.layerIds, std::vector<uint32_t>{1});
  EXPECT_EQ(d.FindLayer(1).get(), first.get());

  // Layer 1 exists but is a raster layer, and 55 isn't in the tree. Both are refused with 0 and
  // the same message. The capture is created inside the loop, so each round counts its own
  // messages only.
  for (uint32_t badParent : {1u, 55u}) {
    LogCapture log;
    Layer::ptr_t next(new RasterLayer);
    EXPECT_EQ(d.AddLayer(next, badParent, 0, 0), 0u);
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_EQ(log.messages()[0], QStringLiteral("ParentId( %1 ) isn't LayerGroup\n").arg(badParent));
    EXPECT_EQ(next->id(), 2u);  // the id assignment stays
  }
  Layer::ptr_t g = group(0, {});
  // The refused layers got id 2 but never entered the tree, so 2 is still free and goes to this
  // group.
  EXPECT_EQ(d.AddLayer(g, 0, 1, 2), 2u);
  Layer::ptr_t inner(new RasterLayer);
  EXPECT_EQ(d.AddLayer(inner, 2, 0, 0), 3u);
  EXPECT_EQ(d.FindParent(3)->id(), 2u);
  EXPECT_EQ(d.selection.layerIds, std::vector<uint32_t>{1});
}

TEST(DocumentData, AddLayerDetachesSharedPath) {
  DocumentData::ptr_t a = sampleDoc();
  DocumentData::ptr_t b = a;
  b.detach();
  // Raw pointers are enough to compare identity here, since a keeps the old root and group alive
  // throughout.
  Layer* oldRoot = a->Root().get();
  Layer* oldG4 = a->FindLayer(4).get();
  Layer::ptr_t fresh(new RasterLayer);
  // The sample tree uses 1 to 6 without a gap, so the new layer gets 7. Inserting below group 4
  // must copy the groups on the way there for b, or the layer would appear in a as well.
  EXPECT_EQ(b->AddLayer(fresh, 4, 0, 0), 7u);
  EXPECT_EQ(a->Root().get(), oldRoot);
  EXPECT_EQ(a->FindLayer(4).get(), oldG4);
  EXPECT_EQ(a->FindLayer(7).get(), nullptr);
  EXPECT_NE(b->FindLayer(4).get(), oldG4);
  EXPECT_EQ(b->FindLayer(7).get(), fresh.get());
  EXPECT_EQ(b->FindLayer(5).get(), a->FindLayer(5).get());  // untouched leaves stay shared
}

TEST(DocumentData, AccessibilityAndLocks) {
  DocumentData d;
  d.RootGroup()->SetFlags(0);  // the root's own bits never count
  d.RootGroup()->SetLocks(0x10);
  auto& kids = d.RootGroup()->children();
  kids.push_back(group(2, {raster(3, Layer::kInitialFlags, 0x1)}, Layer::kInitialFlags & ~Layer::kVisible, 0x4));
  kids.push_back(raster(6, Layer::kInitialFlags & ~Layer::kVisible, 0x2));
  kids.push_back(raster(7));
  // Layer 3 is visible itself, but one hidden group on the way up is enough to make it
  // inaccessible.
  EXPECT_FALSE(d.IsLayerAccessible(3));  // hidden group above
  EXPECT_FALSE(d.IsLayerAccessible(6));
  EXPECT_TRUE(d.IsLayerAccessible(7));
  EXPECT_FALSE(d.IsLayerAccessible(99));
  // Locks add up along the path: 0x4 from group 2 and 0x1 of its own make 0x5. The root's 0x10 is
  // left out.
  EXPECT_EQ(d.TotalLocks(3), 0x5u);
  EXPECT_EQ(d.TotalLocks(6), 0x2u);
  EXPECT_EQ(d.TotalLocks(99), 16u);
  uint32_t parents = 0, own = 0;
  // LockInfo keeps apart what TotalLocks merges: the group's 0x4 goes to parents and the layer's
  // 0x1 to own.
  EXPECT_EQ(d.LockInfo(3, parents, own)->id(), 2u);
  EXPECT_EQ(parents, 0x4u);
  EXPECT_EQ(own, 0x1u);
  EXPECT_EQ(d.LockInfo(7, parents, own), d.Root().get());
  // An unknown id returns null but still writes both outputs, so they don't keep the values of the
  // call before.
  EXPECT_EQ(d.LockInfo(99, parents, own), nullptr);
  EXPECT_EQ(parents, 16u);
  EXPECT_EQ(own, 16u);
}

TEST(DocumentData, NormalizeSelection) {
  DocumentData::ptr_t d = sampleDoc();
  DocumentSelection s;
  // Layer 5 lies inside group 2, through group 4, so it is covered by the group and dropped.
  // Layers 2 and 1 keep their order, and the effect selection is reset.
  s.layerIds = {2, 5, 1};
  s.effectsTarget = 1;
  s.effectIds = {9};
  d->NormalizeSelection(s, 0);
  EXPECT_EQ(s.layerIds, (std::vector<uint32_t>{2, 1}));
  EXPECT_EQ(s.effectsTarget, 0);
  EXPECT_TRUE(s.effectIds.empty());

  DocumentSelection f;
  f.layerIds = {2, 5};
  // Naming layer 5 as the second argument turns the choice round: the nested layer stays and the
  // group that contains it goes.
  d->NormalizeSelection(f, 5);
  EXPECT_EQ(f.layerIds, std::vector<uint32_t>{5});
}

TEST(DocumentData, Resolution) {
  struct Case {
    QVariant x, y, unit;
    double ex, ey;
  };
  // Unit 3 counts per centimetre, so 100 becomes 100 * 2.54 = 254; unit 2 is per inch and passes
  // through. A missing unit, a zero or a text that isn't a number puts both axes at 72, even if
  // the other axis is valid.
  const Case cases[] = {
      {100, 100, 3, 254, 254},
      {100, 100, 2, 100, 100},
      {100, 100, QVariant(), 72, 72},
      {0, 100, 2, 72, 72},
      {QStringLiteral("abc"), 100, 2, 72, 72},
      {300, 150, 2, 300, 150},
  };
  for (const Case& c : cases) {
    DocumentData d;
    d.SetMetaData(MetaData::ptr_t(new MetaData));
    auto& s = d.MetaSectionForWrite("/STD");
    s->SetValue("XResolution", c.x);
    s->SetValue("YResolution", c.y);
    // An invalid variant means that the key is left out altogether, not stored with an empty
    // value.
    if (c.unit.isValid()) s->SetValue("ResolutionUnit", c.unit);
    double x = 0, y = 0;
    d.Resolution(x, y);
    EXPECT_NEAR(x, c.ex, 1e-9);
    EXPECT_NEAR(y, c.ey, 1e-9);
  }
  DocumentData none;
  double x = 0, y = 0;
  none.Resolution(x, y);
  EXPECT_EQ(x, 72.0);
  EXPECT_EQ(none.MetaSection("/STD").get(), nullptr);
  // A section can be made for writing only where the document has metadata; without it the result
  // is null and must not be dereferenced.
  EXPECT_EQ(none.MetaSectionForWrite("/STD").get(), nullptr);
  EXPECT_FALSE(none.RemoveMetaSection("/STD"));
}

TEST(DocumentData, ThumbnailKeys) {
  DocumentData::ptr_t d = sampleDoc();
  Layer* five = d->FindLayer(5).get();
  const QString k1 = d->MakeThumbnailKey(*five);
  const QString k2 = d->MakeThumbnailKey(*five);
  // The key holds the document's tag and the layer's tag in hex, the layer id, and a decimal
  // serial after the @. The serial grows by one with each key, so two keys for the same layer
  // differ.
  const QRegularExpression form(QStringLiteral("^ShapeCache_([0-9a-f]+):([0-9a-f]+):5@([0-9]+)$"));
  const auto m = form.match(k1);
  ASSERT_TRUE(m.hasMatch()) << k1;
  EXPECT_EQ(m.captured(1).toUInt(nullptr, 16), d->tag());
  EXPECT_EQ(m.captured(2).toUInt(nullptr, 16), five->tag());
  EXPECT_EQ(DocumentData::ThumbnailSerial(k2), DocumentData::ThumbnailSerial(k1) + 1);
  EXPECT_EQ(DocumentData::ThumbnailSerial(QString()), 0u);
  EXPECT_EQ(DocumentData::ThumbnailSerial(QStringLiteral("ShapeCache_1:2:3")), 0u);
  // The serial is the number after the last @; a text without one gives 0.
  EXPECT_EQ(DocumentData::ThumbnailSerial(QStringLiteral("a@b@42")), 42u);

  QImage img(10, 10, QImage::Format_ARGB32);
  img.fill(Qt::blue);
  d->SetThumbnail(0, 5, img, QString());
  EXPECT_TRUE(five->ThumbnailText(false).startsWith(QStringLiteral("ShapeCache_")));
  // Here id 0 does reach the root, unlike in FindLayer.
  d->SetThumbnail(0, 0, img, QStringLiteral("root"));
  EXPECT_EQ(d->Root()->ThumbnailText(false), QStringLiteral("root"));
  d->SetThumbnail(0, 99, img, QStringLiteral("x"));  // missing target: nothing
  d->SetThumbnail(7, 5, img, QStringLiteral("x"));   // unknown kind: nothing
  EXPECT_NE(five->ThumbnailText(false), QStringLiteral("x"));
}

TEST(DocumentData, ChannelItemThumbnails) {
  DocumentData d;
  ChannelItem::ptr_t item(new ChannelItem);
  item->SetId(3);
  d.ChannelItems().push_back(item);
  QImage big(1000, 500, QImage::Format_RGB32);
  big.fill(Qt::white);
  d.SetThumbnail(2, 3, big, QStringLiteral("k"));
  ASSERT_EQ(item->thumbnails().size(), 1u);
  // The longer side is brought to 256 and the ratio kept: 1000 x 500 becomes 256 x 128.
  EXPECT_EQ(item->thumbnails()[0].size(), QSize(256, 128));
  QImage out;
  ASSERT_TRUE(item->Thumbnail(out, 64));
  EXPECT_EQ(out.size(), QSize(64, 32));
  // The 64 x 32 picture made for the request is kept beside the first one, hence two.
  EXPECT_EQ(item->thumbnails().size(), 2u);
  EXPECT_EQ(d.FindChannel(3, false).get(), item.get());
  EXPECT_EQ(d.FindChannel(3, true).get(), nullptr);  // no channel
  item->SetChannel(DS::DataChannel::ptr_t(new DS::DataChannel(QSize(10, 10), DS::kTypeU8)));
  EXPECT_EQ(d.FindChannel(3, true).get(), nullptr);  // empty bounds
  // One pixel is enough to make the bounds non-empty: the rectangle excludes its right and bottom
  // edges.
  const uint8_t v = 1;
  const_cast<DS::DataChannel*>(item->channel().get())->fill({2, 2, 3, 3}, &v);
  item->SetChannel(item->channel());
  EXPECT_EQ(d.FindChannel(3, true).get(), item.get());
  EXPECT_EQ(d.FindChannel(0, false).get(), nullptr);
}

TEST(DocumentData, ClippingGroup) {
  const uint32_t clip = Layer::kInitialFlags | Layer::kClippedToBelow;
  LayerGroup g;
  // Clipped layers stand before their base in the list, so 10, 11 and 12 belong to 13. Asking for
  // a clipped member or for the base gives the whole run with the base last. Layer 15 has nothing
  // after it to clip to.
  g.children() = {raster(10, clip), raster(11, clip), raster(12, clip), raster(13), raster(14), raster(15, clip)};
  auto run = [&g](uint32_t id) {
    std::vector<Layer*> out;
    DocumentData::GetClippingGroup(g, id, out);
    std::vector<uint32_t> ids;
    for (Layer* l : out) ids.push_back(l->id());
    return ids;
  };
  EXPECT_EQ(run(11), (std::vector<uint32_t>{10, 11, 12, 13}));
  EXPECT_EQ(run(13), (std::vector<uint32_t>{10, 11, 12, 13}));
  EXPECT_TRUE(run(14).empty());  // unclipped with an unclipped predecessor
  EXPECT_TRUE(run(15).empty());  // clipped without a base
  EXPECT_TRUE(run(99).empty());
}

}  // namespace

/*
 * Checks how a WorkSpace opens, edits and rolls back a document, mostly without a window, by what
 * it emits and what it leaves in the history. The Space fixture records the word of each change
 * signal, and its open() clears the record so that a test sees just the words it caused. Edits run
 * through TransactionBegin, ChangeData or ChangeLayer, then a commit or a rollback. Document
 * addresses are compared before and after to tell a new version from one kept or written in place.
 * Other tests cover the busy stack, isolation groups, default names and the calls passed on to
 * layers and scene graph.
 */
#include "document/WorkSpace.h"
#include "document/layers/RasterLayer.h"
#include "document/scenegraph/cSceneGraph.h"
#include "view/ImageWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Tavro::Document;
namespace DS = Tavro::DataStorage;

// The name is empty by default, and such layers are the ones that get a default name when the
// document is opened.
Layer::ptr_t raster(uint32_t id, const char* name = "") {
  Layer::ptr_t r(new RasterLayer);
  r->SetId(id);
  r->SetName(QString::fromUtf8(name));
  return r;
}

Layer::ptr_t group(uint32_t id, const char* name, std::initializer_list<Layer::ptr_t> children) {
  LayerGroup::ptr_t g(new LayerGroup);
  g->SetId(id);
  g->SetName(QString::fromUtf8(name));
  for (const auto& c : children) g->children().push_back(c);
  return g;
}

DocumentData::ptr_t twoLayerDoc() {
  DocumentData::ptr_t d(new DocumentData);
  d->SetSize(128, 64);
  d->RootGroup()->children() = {raster(1, "Top"), raster(2, "Bottom")};
  return d;
}

// The signals are connected to lambdas without a receiver object, so they run directly during the
// emission. A test can read words and busyChanges right after the call that caused them.
class Space : public ::testing::Test {
protected:
  Space() : ws(3, false) {
    QObject::connect(&ws, &WorkSpace::WorkSpaceChanges, [this](int w) { words.push_back(uint32_t(w)); });
    QObject::connect(&ws, &WorkSpace::WorkSpaceBusyChanged, [this] { ++busyChanges; });
  }
  void open(DocumentData::ptr_t d = twoLayerDoc()) {
    ws.OpenDocument({{d, QString()}}, -1, QStringLiteral("doc"), 1);
    words.clear();
  }
  WorkSpace ws;
  std::vector<uint32_t> words;
  int busyChanges = 0;
};

TEST_F(Space, BusyStack) {
  struct Case {
    std::vector<uint32_t> stack;
    uint32_t state;
  };
  // The reported state follows neither the position nor the size of the words alone: {4, 9, 2}
  // gives the middle and largest one, {4, 2} the last and smallest, {3, 5} the first. An empty
  // stack gives 0.
  const Case states[] = {{{4, 9, 2}, 9}, {{4, 2}, 2}, {{}, 0}, {{3, 5}, 3}};
  for (const Case& c : states) {
    WorkSpace w(3, false);
    for (uint32_t x : c.stack) w.SetBusy(true, x);
    EXPECT_EQ(w.BusyState(), c.state);
  }
  struct Removal {
    std::vector<uint32_t> stack;
    uint32_t word;
    std::vector<uint32_t> after;
  };
  // Removing a word takes out its last occurrence: {5, 9, 5} without 5 is {5, 9}. A word that is
  // not on the stack, or 0, takes the top one instead, so {5, 9} without 7 is {5}. An empty stack
  // stays empty.
  const Removal removals[] = {
      {{5, 9}, 7, {5}}, {{5, 9, 6}, 9, {5, 6}}, {{5, 9}, 0, {5}}, {{5, 9, 5}, 5, {5, 9}}, {{}, 3, {}}};
  for (const Removal& r : removals) {
    WorkSpace w(3, false);
    for (uint32_t x : r.stack) w.SetBusy(true, x);
    w.SetBusy(false, r.word);
    EXPECT_EQ(w.BusyStack(), r.after);
  }
  ws.SetBusy(true, 4);
  ws.SetBusy(true, 8);
  ws.SetBusy(true, 8);  // same state: no signal
  EXPECT_EQ(busyChanges, 2);
}

TEST_F(Space, OpenPublishesAndNamesHistory) {
  ws.OpenDocument({{twoLayerDoc(), QString()}}, -1, QStringLiteral("doc"), 1);
  ASSERT_EQ(words.size(), 1u);
  // The opened version counts as published already: no 0x20000.
  EXPECT_EQ(words[0], 0x4015u | 0x7E0u | 0x100000u);
  EXPECT_EQ(ws.Name(), QStringLiteral("doc"));
  // A document just opened counts as saved: the saved tag is that of the current version.
  EXPECT_EQ(ws.SavedTag(), ws.Document()->tag());
  const auto& root = *ws.History().Working().root;
  ASSERT_EQ(root.entries.size(), 1u);
  EXPECT_EQ(root.entries[0].name, QStringLiteral("Open"));
  EXPECT_NE(ws.Document()->Meta().get(), nullptr);  // given empty metadata
}

TEST_F(Space, TransactionWords) {
  open();
  // Nothing edited: history unchanged, 0x4000 published, busy word popped.
  ws.TransactionBegin(QStringLiteral("noop"), QString(), 10);
  // The third argument is the busy word. It is pushed for the length of the transaction and popped
  // by the commit or the rollback; 0 leaves the state idle.
  EXPECT_EQ(ws.BusyState(), 10u);
  ws.TransactionCommit();
  EXPECT_EQ(ws.BusyState(), 0u);
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words[0], 0x104000u);
  EXPECT_EQ(ws.History().Working().root->entries.size(), 1u);

  // An edit: a new document version and a history step.
  words.clear();
  // Kept as a bare pointer. It can still be read after the commit because the history holds on to
  // the opened version, whose layer must keep its old name.
  const DocumentData* before = ws.Document().get();
  ws.TransactionBegin(QStringLiteral("edit"), QString(), 0);
  Layer::ptr_t& slot = ws.ChangeLayer(ws.ChangeData(), 2, 0x2000);
  ASSERT_TRUE(slot);
  slot->SetName(QStringLiteral("Renamed"));
  ws.TransactionCommit();
  EXPECT_NE(ws.Document().get(), before);
  // 0x124000 is the 0x104000 of the empty commit plus 0x20000, which comes with a new document
  // version.
  EXPECT_EQ(words, std::vector<uint32_t>{0x124000u});
  EXPECT_EQ(ws.History().Working().root->entries.size(), 2u);
  EXPECT_EQ(before->FindLayer(2)->name(), QStringLiteral("Bottom"));

  // Only the selection changed: written in place, no step.
  words.clear();
  const DocumentData* current = ws.Document().get();
  ws.TransactionBegin(QStringLiteral("select"), QString(), 0);
  // Selection() is the workspace's working selection. The commit copies it into the current
  // document, so the address stays the same and no version is added.
  ws.Selection().layerIds = {1};
  ws.TransactionCommit();
  EXPECT_EQ(ws.Document().get(), current);
  EXPECT_EQ(current->selection.layerIds, std::vector<uint32_t>{1});
  EXPECT_EQ(words, std::vector<uint32_t>{0x104000u});
  EXPECT_EQ(ws.History().Working().root->entries.size(), 2u);
}

TEST_F(Space, RollbackWords) {
  open();
  ws.TransactionBegin(QStringLiteral("noop"), QString(), 0);
  ws.TransactionRollback();
  EXPECT_TRUE(words.empty());
  EXPECT_FALSE(ws.InTransaction());

  const DocumentData* before = ws.Document().get();
  // Set before the transaction begins and still lost: the rollback reloads the selection from the
  // document, where it is empty.
  ws.Selection().layerIds = {2};
  ws.TransactionBegin(QStringLiteral("edit"), QString(), 0);
  ws.ChangeLayer(ws.ChangeData(), 1, 0)->SetName(QStringLiteral("X"));
  ws.TransactionRollback();
  EXPECT_EQ(ws.Document().get(), before);
  EXPECT_EQ(before->FindLayer(1)->name(), QStringLiteral("Top"));
  ASSERT_EQ(words.size(), 1u);
  // Back to the published version: no 0x20000.
  EXPECT_EQ(words[0], 0x14011u | 0x7E0u | 0x100000u);
  EXPECT_TRUE(ws.Selection().layerIds.empty());  // reloaded from the document
  EXPECT_EQ(ws.SceneGraph()->buildModes.back(), 1);
  EXPECT_EQ(ws.BusyState(), 0u);
}

// A rollback hands the restored resolution and guides to the window only
// when the two versions differ in them, and only with a window attached.
TEST_F(Space, RollbackUpdatesRulersAndGuidesWithWindow) {
  for (bool withWindow : {false, true}) {
    for (bool related : {false, true}) {
      WorkSpace w(3, false);
      Tavro::DataView::ImageWindow window;
      DocumentData::ptr_t d = twoLayerDoc();
      d->SetMetaData(MetaData::ptr_t(new MetaData));
      auto& std_ = d->MetaSectionForWrite("/STD");
      std_->SetValue("XResolution", 300);
      std_->SetValue("YResolution", 300);
      std_->SetValue("ResolutionUnit", 2);
      d->MetaSectionForWrite("/TAVRO")->SetValue("Guidelines", QStringLiteral("1:2:0;3:4:0;"));
      w.OpenDocument({{d, QString()}}, -1, QString(), 1);
      if (withWindow) w.SetImageWindow(&window);
      // Values unlike the document's 300 and its two guides, so that it shows whether the rollback
      // wrote to the window. The guides are emptied for the same reason.
      window.Assistant()->SetResolution(50, 50);
      window.Assistant()->SetGuidelines({});

      w.TransactionBegin(QStringLiteral("edit"), QString(), 0);
      DocumentData::ptr_t& slot = w.ChangeData();
      // Gives the transaction a version of its own, so the metadata written below does not reach
      // the opened one that the rollback has to restore.
      slot.detach();
      if (related) {
        slot->MetaSectionForWrite("/STD")->SetValue("XResolution", 100);
        slot->MetaSectionForWrite("/TAVRO")->SetValue("Guidelines", QStringLiteral("5:5:5;"));
      } else {
        w.ChangeLayer(slot, 1, 0)->SetName(QStringLiteral("x"));
      }
      w.TransactionRollback();
      double x = 0, y = 0;
      window.Assistant()->Resolution(x, y);
      const bool handed = withWindow && related;
      EXPECT_EQ(x, handed ? 300.0 : 50.0) << withWindow << related;
      EXPECT_EQ(window.Assistant()->Guidelines().size(), handed ? 2u : 0u) << withWindow << related;
    }
  }
}

TEST_F(Space, HeldWordsPublishLater) {
  open();
  // The first word emits nothing. Its 0x40 is kept and goes out together with the 0x4000 of the
  // next call.
  ws.NotifyChanges(0x200000 | 0x1 | 0x40);
  EXPECT_TRUE(words.empty());
  ws.NotifyChanges(0x4000);
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words[0] & 0x200003u, 0u);  // bits 0, 1 and 21 were applied, not held
  EXPECT_TRUE(words[0] & 0x40u);
  words.clear();
  ws.NotifyChanges(0x4000);
  ws.NotifyChanges(0x4000);
  ASSERT_EQ(words.size(), 2u);
  // The second of two equal notifications must not carry 0x8000.
  EXPECT_FALSE(words[1] & 0x8000u);
}

TEST_F(Space, ChangeLayerOfMissingIdIsEmpty) {
  open();
  ws.TransactionBegin(QStringLiteral("x"), QString(), 0);
  const DocumentData* before = ws.Document().get();
  // ChangeData alone does not make a new version: with no layer found to change, the document is
  // still the same object.
  EXPECT_EQ(ws.ChangeLayer(ws.ChangeData(), 99, 0).get(), nullptr);
  EXPECT_EQ(ws.Document().get(), before);
  ws.TransactionRollback();
}

TEST_F(Space, BrokenContractsAreFatal) {
  open();
  // EXPECT_DEATH runs the statement in a child process. The workspace here survives both failures,
  // and the rollback at the end still finds transaction "a" open.
  EXPECT_DEATH(ws.ChangeData(), "Attempt change document outside transaction");
  ws.TransactionBegin(QStringLiteral("a"), QString(), 0);
  EXPECT_DEATH(ws.TransactionBegin(QStringLiteral("b"), QString(), 0), "Attempt begin transaction inside transaction");
  ws.TransactionRollback();
}

TEST_F(Space, IsolationGroupAcceptAndCancel) {
  open();
  const int g = ws.CreateIsolationGroup(QStringLiteral("Filter"), QString(), "Filter", 1);
  ASSERT_EQ(words.size(), 1u);
  EXPECT_TRUE(words[0] & 0x8000u);
  ws.TransactionBegin(QStringLiteral("a"), QString(), 0);
  ws.ChangeLayer(ws.ChangeData(), 1, 0)->SetName(QStringLiteral("A"));
  ws.TransactionCommit();
  // The commit inside the group made a new version. Ending the group with false drops it and
  // brings the old name back.
  const DocumentData* edited = ws.Document().get();
  ws.EndIsolationGroup(g, false);
  EXPECT_NE(ws.Document().get(), edited);
  EXPECT_EQ(ws.Document()->FindLayer(1)->name(), QStringLiteral("Top"));

  // Ending a group with a transaction open rolls the transaction back first.
  const int h = ws.CreateIsolationGroup(QStringLiteral("Filter"), QString(), "Filter", 0);
  ws.TransactionBegin(QStringLiteral("b"), QString(), 8);
  ws.ChangeLayer(ws.ChangeData(), 1, 0)->SetName(QStringLiteral("B"));
  // Although the group is accepted, the open transaction was never committed, so the name "B" is
  // lost and the busy word 8 is popped.
  ws.EndIsolationGroup(h, true);
  EXPECT_FALSE(ws.InTransaction());
  EXPECT_EQ(ws.BusyState(), 0u);
  EXPECT_EQ(ws.Document()->FindLayer(1)->name(), QStringLiteral("Top"));
}

TEST_F(Space, DefaultLayerNames) {
  DocumentData::ptr_t d(new DocumentData);
  d->RootGroup()->children() = {raster(1, "Layer 1"), raster(2, "Layer 3 copy 2"), group(3, "Group 9", {}),
                                raster(4, " Background 2")};
  open(d);
  // The next number is one past the highest in use, not the first free one: "Layer 1" and "Layer 3
  // copy 2" give 4, not 2. Groups are counted apart from layers, from 9 to 10.
  EXPECT_EQ(ws.MakeDefaultLayerName(1), QStringLiteral("Layer 4"));
  EXPECT_EQ(ws.MakeDefaultLayerName(0), QStringLiteral("Group 10"));
}

TEST_F(Space, UnnamedLayersNamedInWalkOrderOnOpen) {
  DocumentData::ptr_t d(new DocumentData);
  d->SetSize(64, 64);
  // Naming goes depth first, a group before its children, with one counter for layers and one for
  // groups. Layer 3 is therefore "Layer 2", ahead of layer 5, which comes after the group.
  d->RootGroup()->children() = {raster(1), group(2, "", {raster(3), group(4, "", {})}), raster(5)};
  open(d);
  const DocumentData& doc = *ws.Document();
  EXPECT_EQ(doc.FindLayer(1)->name(), QStringLiteral("Layer 1"));
  EXPECT_EQ(doc.FindLayer(2)->name(), QStringLiteral("Group 1"));
  EXPECT_EQ(doc.FindLayer(3)->name(), QStringLiteral("Layer 2"));
  EXPECT_EQ(doc.FindLayer(4)->name(), QStringLiteral("Group 2"));
  EXPECT_EQ(doc.FindLayer(5)->name(), QStringLiteral("Layer 3"));
}

}  // namespace

namespace {

using namespace Tavro::Document;

TEST(WorkSpaceLayers, ForwardingOperations) {
  WorkSpace ws(3, false);
  DocumentData::ptr_t d(new DocumentData);
  RasterLayer::ptr_t r(new RasterLayer);
  r->SetId(1);
  Tavro::DataStorage::PixelPlane::ptr_t plane(new Tavro::DataStorage::PixelPlane(0x201C, DS::kTypeU8, 8, 8));
  r->SetPlane(plane);
  LayerGroup::ptr_t g(new LayerGroup);
  g->SetId(2);
  d->RootGroup()->children() = {r, g};
  ws.OpenDocument({{d, QString()}}, -1, QString(), 1);
  // Opening refits the plane to the document (it gains the profile).
  ASSERT_NE(ws.RasterLayerData(1).get(), nullptr);
  EXPECT_EQ(ws.RasterLayerData(1).get(),
            static_cast<RasterLayer*>(ws.Document()->FindLayer(1).get())->PlaneHolder().get());
  // A group has no pixel data and id 9 does not exist; both give an empty pointer.
  EXPECT_EQ(ws.RasterLayerData(2).get(), nullptr);
  EXPECT_EQ(ws.RasterLayerData(9).get(), nullptr);

  Layer* layer = ws.Document()->FindLayer(1).get();
  QImage img(4, 4, QImage::Format_RGB32);
  layer->SetThumbnail(img, false, QStringLiteral("k"));
  Tavro::Detail::Region region;
  region.add({0, 0, 4, 4});
  ws.UpdateLayerRegion(1, 0x4000, region, true);
  EXPECT_EQ(layer->thumbnails().size(), 1u);  // only the mask ones go for 0x4000
  ws.UpdateLayerRegion(1, 0x2000, region, true);
  EXPECT_TRUE(layer->thumbnails().empty());
  // Both updates reach the scene graph in call order, including the first, which left the
  // thumbnail in place.
  ASSERT_EQ(ws.SceneGraph()->regionUpdates.size(), 2u);
  EXPECT_EQ(ws.SceneGraph()->regionUpdates[0].a, 0x4000u);

  ws.UpdateLayerNodeFlags(1, 7);
  ASSERT_EQ(ws.SceneGraph()->nodeUpdates.size(), 1u);
  // The scene graph is handed the layer's own flags, not the 7 given to the call.
  EXPECT_EQ(ws.SceneGraph()->nodeUpdates[0].b, layer->flags());
}

}  // namespace

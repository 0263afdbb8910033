/*
 * Checks how a filter explains that it cannot run, and how its progress bar and cancel mark follow
 * its active state. A probe filter without any work of its own stands in for a real one. The
 * workspace provides what the probe depends on: the selection and the channel word for the first
 * part, the image window and the attached filter for the second.
 */
#include "document/ThreadFilterUI.h"
#include "document/EvalProgressBar.h"
#include "document/WorkSpace.h"
#include "document/scenegraph/cSceneGraph.h"
#include "document/layers/RasterLayer.h"
#include "view/ImageWindow.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace Tavro::Document;

class Probe : public Filters::ThreadFilterUI {
public:
  explicit Probe(int kind) : ThreadFilterUI(kind) {}

protected:
  void PrepareJob(const void*) override {}
  bool HasJob() override { return false; }
  void DoJob() override {}
};

Layer::ptr_t layer(uint32_t id, Layer* l, uint32_t flags = Layer::kInitialFlags, uint32_t locks = 0) {
  Layer::ptr_t p(l);
  p->SetId(id);
  p->SetFlags(flags);
  p->SetLocks(locks);
  return p;
}

TEST(ThreadFilterUI, NotApplicableReasons) {
  WorkSpace ws(3, false);
  DocumentData::ptr_t d(new DocumentData);
  // One layer for each situation: 1 is a free raster layer, 2 a group, 3 hidden and locked, 4
  // visible but locked.
  d->RootGroup()->children() = {layer(1, new RasterLayer), layer(2, new LayerGroup),
                                layer(3, new RasterLayer, Layer::kInitialFlags & ~Layer::kVisible, 0x10),
                                layer(4, new RasterLayer, Layer::kInitialFlags, 0x10)};
  ws.OpenDocument({{d, QString()}}, -1, QString(), 1);
  struct Case {
    int kind;
    std::vector<uint32_t> selection;
    uint32_t channels;
    const char* reason;
  };
  // Order matters where several reasons could apply: layer 3 is locked too, but being inaccessible
  // is reported first. An id that is not in the document also counts as inaccessible, and an empty
  // reason means the filter may run.
  const Case cases[] = {
      {1, {}, 0x201C, "No layer selected"},
      {1, {1, 4}, 0x201C, "More than one layer selected"},
      {1, {0}, 0x201C, "More than one layer selected"},
      {1, {2}, 0x201C, "Layer data has non-raster type"},
      {1, {2}, 0x2000, ""},                    // alone on the alpha channel any kind will do
      {8, {2}, 0x201C, ""},                    // any kind
      {1, {3}, 0x201C, "Layer inaccessible"},  // hidden and locked
      {1, {4}, 0x201C, "All layer data locked"},
      {1, {1}, 0x201C, ""},
      {1, {99}, 0x201C, "Layer inaccessible"},
  };
  for (const Case& c : cases) {
    Probe f(c.kind);
    ws.Selection().layerIds = c.selection;
    ws.SceneGraph()->channelWord = c.channels;
    EXPECT_EQ(f.NotApplicableReason(&ws), QString::fromLatin1(c.reason)) << c.kind << " " << c.channels;
  }
  Probe f(1);
  EXPECT_EQ(f.NotApplicableReason(nullptr), QStringLiteral("Work Space not defined"));
}

TEST(ThreadFilterUI, CancelMarksAndStrip) {
  WorkSpace ws(3, false);
  Tavro::DataView::ImageWindow window;
  // The window has to be set before the filter, whose progress bar becomes its child.
  ws.SetImageWindow(&window);
  auto* raw = new Probe(1);
  // Keeps the probe alive after the workspace lets go of it, so raw can still be read at the end.
  WorkSpaceFilter::ptr_t f(raw);
  ws.SetFilter(f);
  ASSERT_NE(raw->ProgressBar(), nullptr);
  EXPECT_EQ(raw->ProgressBar()->parentWidget(), &window);
  EXPECT_FALSE(raw->IsActive());  // attached but inactive
  raw->SetActive(true);
  EXPECT_EQ(raw->Progress().cancelled.load(), 0);
  raw->ProgressBar()->CancelButton()->click();
  EXPECT_FALSE(raw->IsActive());
  EXPECT_EQ(raw->Progress().cancelled.load(), 1);
  raw->SetActive(false);  // same state: the mark is left alone
  // With the mark reset to 0, a repeated deactivation that set it again would show up.
  raw->Progress().cancelled.store(0);
  raw->SetActive(false);
  EXPECT_EQ(raw->Progress().cancelled.load(), 0);
  raw->SetActive(true);
  EXPECT_EQ(raw->Progress().cancelled.load(), 0);
  ws.SetFilter(WorkSpaceFilter::ptr_t());
  EXPECT_EQ(raw->ProgressBar(), nullptr);
}

}  // namespace

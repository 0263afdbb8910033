// Preset thumbnails: the thumbnail size, which presets are queued, results
// found by preset id, cancelling a slow run, re-rendering a saved preset,
// the preparation stage, and the preview popup beside the image window.

#include "presets/PresetsComboUI.h"

#include "PresetsUiSupport.h"
#include "gui/TavroComboBox.h"
#include "storage/PixelPlane.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using Tavro::DataStorage::kTypeU8;
using namespace PresetsUiTest;
namespace XT = Tavro::XmlTools;
using Tavro::DataStorage::PixelPlane;
using Tavro::DataStorage::ProgressData;

const QString kGroup = QStringLiteral("Brisel/Presets");
constexpr uint32_t kColours = 0x1C;

class PresetsComboUIRender : public ::testing::Test {
protected:
  void SetUp() override {
    services.setValue(kGroup + "/UserPresetCount", 3);
    for (int i = 1; i <= 3; ++i) {
      QString text;
      preset(QStringLiteral("u%1").arg(i)).toString(text);
      services.setValue(kGroup + QStringLiteral("/Preset%1").arg(i), text);
    }
    ui.loadPresets(kGroup, builtIns({"A", "B", "C"}), nullptr);
  }
  bool idle() const { return !ui.isRendering() && !ui.isPreparing() && ui.pendingCount() == 0; }
  // Pumps events until no run is active and nothing waits, then hands the
  // panel what the finished run and thread have posted. A result reaches the
  // panel in two posted events (the watcher's, then the queued slot call);
  // one pass of the event loop delivers only what was posted before it, and
  // on a loaded machine a short timed wait may make one pass only. What the
  // posted events start (the renders a finished preparation queues) is waited
  // for in turn.
  bool settle(int ms = 60000) {
    for (int round = 0; round < kSettleRounds; ++round) {
      if (!QTest::qWaitFor([this] { return idle(); }, ms)) return false;
      deliverPosted();
      if (idle()) return true;
    }
    return false;
  }
  static void deliverPosted() {
    for (int pass = 0; pass < kPostedHops; ++pass) QCoreApplication::sendPostedEvents();
  }
  static constexpr int kSettleRounds = 20;
  static constexpr int kPostedHops = 4;
  QImage imageOf(int i) const { return ui.comboBox()->itemData(i, XT::PresetsComboUI::kImageRole).value<QImage>(); }
  bool hasImage(int i) const { return ui.comboBox()->itemData(i, XT::PresetsComboUI::kImageRole).isValid(); }
  // Every item with an image carries the tint of its own preset's id.
  void expectTintsMatchIds() const {
    for (int i = 0; i < ui.presets().size(); ++i) {
      if (hasImage(i)) {
        EXPECT_EQ(imageOf(i).pixelColor(0, 0), tintOf(ui.presets()[i].id)) << i;
      }
    }
  }

  // Starts a run of the queued renders whose jobs wait for the returned
  // render's gate; a cancellable one gives up when the run is cancelled.
  FakeRender startHeldRun(bool cancellable) {
    FakeRender render;
    render.gate = std::make_shared<std::atomic<bool>>(false);
    if (cancellable) render.cancel = &ui.progress().cancelled;
    ui.setRenderFunction(render);
    ui.queueRenders();
    return render;
  }

  TestServices services;
  ScriptedPrompts prompts;
  XT::PresetsComboUI ui;
};

TEST_F(PresetsComboUIRender, ThumbnailSizeFromTheSourceArea) {
  struct Row {
    int w, h, size;
    QSize expected;
  };
  const Row rows[] = {{4000, 3000, 400, {462, 346}},
                      {300, 200, 400, {300, 200}},
                      {3000, 4000, 400, {346, 462}},
                      {1000, 1000, 50, {100, 100}},  // at least 100
                      {60000, 60000, 400, {400, 400}}};
  ui.setRenderFunction(FakeRender{});
  for (const Row& r : rows) {
    ui.startMakeCalcData(PixelPlane(kColours, kTypeU8, r.w, r.h), {}, r.size, r.size);
    EXPECT_EQ(ui.thumbSize(), r.expected) << r.w << "x" << r.h;
    EXPECT_FALSE(ui.isHiRes());
    ASSERT_TRUE(settle());
  }
}

TEST_F(PresetsComboUIRender, OnlyPresetsWithIdAndWithoutImageAreQueued) {
  FakeRender render;
  ui.setRenderFunction(render);
  QImage own(4, 4, QImage::Format_ARGB32);
  own.fill(tintOf(ui.presets()[1].id));
  ui.comboBox()->setItemData(1, own, XT::PresetsComboUI::kImageRole);
  ui.queueRenders();
  ASSERT_TRUE(settle());
  // A, C and the three user presets; B had an image, the separator has id 0.
  EXPECT_EQ(render.calls->load(), 5);
  for (int i : {0, 2, 4, 5, 6}) {
    ASSERT_TRUE(hasImage(i)) << i;
    EXPECT_EQ(imageOf(i).size(), render.size);
  }
  EXPECT_FALSE(hasImage(3));
  EXPECT_EQ(imageOf(1).size(), QSize(4, 4));
  expectTintsMatchIds();
}

TEST_F(PresetsComboUIRender, ResultsFindTheirEntryById) {
  FakeRender render = startHeldRun(true);
  // Reorder and delete while the run is held: results follow the ids.
  ASSERT_TRUE(ui.isRendering());
  ASSERT_TRUE(ui.movePreset(4, 6));
  ui.deletePreset(5);
  render.gate->store(true);
  ASSERT_TRUE(settle());
  EXPECT_EQ(ui.presets().size(), 6);
  for (int i : {0, 1, 2, 4, 5}) EXPECT_TRUE(hasImage(i)) << i;
  expectTintsMatchIds();
}

TEST_F(PresetsComboUIRender, ResultsArrivingOutOfOrderAreAllShown) {
  FakeRender render;
  render.slowId = ui.presets()[0].id;  // the first job finishes after the other five
  render.others = 5;
  ui.setRenderFunction(render);
  ui.queueRenders();
  ASSERT_TRUE(settle());
  for (int i : {0, 1, 2, 4, 5, 6}) EXPECT_TRUE(hasImage(i)) << i;
  expectTintsMatchIds();
}

TEST_F(PresetsComboUIRender, StoppingASlowRunDropsItsResults) {
  FakeRender render = startHeldRun(true);
  ASSERT_TRUE(ui.isRendering());
  ui.stopRendering();
  EXPECT_FALSE(ui.isRendering());
  EXPECT_EQ(ui.mode(), XT::PresetsComboUI::NoRender);
  // The run has ended: whatever it posted is in the queue.
  deliverPosted();
  for (int i = 0; i < ui.comboBox()->count(); ++i) EXPECT_FALSE(hasImage(i)) << i;
  // Outside render mode nothing is queued.
  ui.queueRenders();
  EXPECT_FALSE(ui.isRendering());
}

TEST_F(PresetsComboUIRender, SavingDuringARunRendersThatPresetNext) {
  FakeRender render = startHeldRun(false);
  ASSERT_TRUE(ui.isRendering());
  ui.selectPreset(4, false);
  ui.setModified();
  ui.comboBox()->lineEdit()->setText("u1");
  ASSERT_TRUE(ui.savePreset(preset("u1")));
  EXPECT_EQ(ui.pendingCount(), 1);
  render.gate->store(true);
  ASSERT_TRUE(settle());
  EXPECT_TRUE(hasImage(4));
  EXPECT_EQ(render.calls->load(), 7);
  expectTintsMatchIds();
}

TEST_F(PresetsComboUIRender, PreparationHandsTheReducedImageOverThenRenders) {
  FakeRender render;
  ui.setRenderFunction(render);
  auto got = std::make_shared<QSize>();
  ui.startMakeCalcData(
      PixelPlane(kColours, kTypeU8, 4000, 3000),
      [got](PixelPlane& p, ProgressData*) { *got = QSize(p.width(), p.height()); }, 400, 400);
  // The preparation lasts until its end has reached the panel, which then
  // queues the renders.
  EXPECT_TRUE(ui.isPreparing());
  ASSERT_TRUE(settle());
  EXPECT_EQ(*got, QSize(462, 346));
  EXPECT_EQ(render.calls->load(), 6);

  // Starting again clears every thumbnail and starts over.
  ui.startMakeCalcData(
      PixelPlane(kColours, kTypeU8, 200, 100),
      [got](PixelPlane& p, ProgressData*) { *got = QSize(p.width(), p.height()); }, 400, 400);
  for (int i = 0; i < ui.comboBox()->count(); ++i) EXPECT_FALSE(hasImage(i)) << i;
  ASSERT_TRUE(settle());
  EXPECT_EQ(*got, QSize(200, 100));
  EXPECT_EQ(ui.thumbSize(), QSize(200, 100));
  EXPECT_EQ(render.calls->load(), 12);
}

TEST_F(PresetsComboUIRender, ACancelledPreparationQueuesNothing) {
  FakeRender render;
  ui.setRenderFunction(render);
  auto calls = std::make_shared<int>(0);
  ui.startMakeCalcData(
      PixelPlane(kColours, kTypeU8, 4000, 3000), [calls](PixelPlane&, ProgressData*) { ++*calls; }, 400, 400);
  ui.progress().cancel();
  // Idle only once the thread's end has reached the panel.
  ASSERT_TRUE(settle());
  EXPECT_EQ(render.calls->load(), 0);
  EXPECT_FALSE(ui.isRendering());
}

// After a stop, render mode entered again still hears the end of each
// preparation.
TEST_F(PresetsComboUIRender, AfterAStopAPreparationStillRenders) {
  FakeRender render;
  ui.setRenderFunction(render);
  ui.stopRendering();
  ui.setRenderFunction(render);
  ui.startMakeCalcData(
      PixelPlane(kColours, kTypeU8, 400, 300), [](PixelPlane&, ProgressData*) {}, 400, 400);
  ASSERT_TRUE(settle());
  EXPECT_EQ(render.calls->load(), 6);
  for (int i : {0, 1, 2, 4, 5, 6}) EXPECT_TRUE(hasImage(i)) << i;
}

// A preparation that holds in its callback until the test lets it go, or
// gives up when the panel cancels it.
struct HeldPreparation {
  std::shared_ptr<std::atomic<int>> entered = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<std::atomic<bool>> open = std::make_shared<std::atomic<bool>>(false);
  XT::PresetsComboUI::ReadyFn callback() const {
    return [entered = entered, open = open](PixelPlane&, ProgressData* progress) {
      ++*entered;
      const auto latest = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!open->load() && !progress->isCancelled() && std::chrono::steady_clock::now() < latest)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
  }
};

TEST_F(PresetsComboUIRender, ALateResultOfTheLastImageIsNotShownForTheNext) {
  // Renders of the first image are 40x30, of the next one 20x15.
  auto next = std::make_shared<std::atomic<bool>>(false);
  ui.setRenderFunction([next](const XT::CalcItem& job) {
    XT::CalcItem out = job;
    out.image = QImage(next->load() ? QSize(20, 15) : QSize(40, 30), QImage::Format_ARGB32);
    out.image.fill(tintOf(job.preset.id));
    return out;
  });
  // Only the first preset lacks a picture: a run of one result, which never
  // waits for this thread to take it.
  QImage own(4, 4, QImage::Format_ARGB32);
  own.fill(Qt::black);
  for (int i : {1, 2, 4, 5, 6}) ui.comboBox()->setItemData(i, own, XT::PresetsComboUI::kImageRole);
  ui.queueRenders();
  // The run ends while this thread handles no events, so its result is still
  // on its way when the next image comes (its run has posted it before it
  // counts as ended).
  const auto latest = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (ui.isRendering() && std::chrono::steady_clock::now() < latest)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_FALSE(ui.isRendering());
  next->store(true);
  // The preparation holds until the late result has been handed over.
  HeldPreparation held;
  ui.startMakeCalcData(PixelPlane(kColours, kTypeU8, 200, 100), held.callback(), 400, 400);
  deliverPosted();
  for (int i = 0; i < ui.comboBox()->count(); ++i) EXPECT_FALSE(hasImage(i)) << i;
  held.open->store(true);
  ASSERT_TRUE(settle());
  for (int i : {0, 1, 2, 4, 5, 6}) {
    ASSERT_TRUE(hasImage(i)) << i;
    EXPECT_EQ(imageOf(i).size(), QSize(20, 15)) << i;
  }
}

// The end of a preparation that the next image replaced reaches the panel
// while the next one runs: it starts no renders, which would read the copy
// being made and give the items pictures from before it.
TEST_F(PresetsComboUIRender, TheEndOfAReplacedPreparationStartsNoRenders) {
  FakeRender render;
  render.gate = std::make_shared<std::atomic<bool>>(false);
  render.cancel = &ui.progress().cancelled;
  ui.setRenderFunction(render);
  HeldPreparation held;
  ui.startMakeCalcData(PixelPlane(kColours, kTypeU8, 400, 300), held.callback(), 400, 400);
  ASSERT_TRUE(QTest::qWaitFor([&] { return held.entered->load() == 1; }, 60000));
  // The next image cancels the first preparation and waits for its thread,
  // whose end is then on its way to this thread.
  ui.startMakeCalcData(PixelPlane(kColours, kTypeU8, 200, 100), held.callback(), 400, 400);
  ASSERT_TRUE(QTest::qWaitFor([&] { return held.entered->load() == 2; }, 60000));
  deliverPosted();
  EXPECT_TRUE(ui.isPreparing());
  EXPECT_FALSE(ui.isRendering());
  EXPECT_EQ(ui.pendingCount(), 0);
  held.open->store(true);
  render.gate->store(true);
  ASSERT_TRUE(settle());
  for (int i : {0, 1, 2, 4, 5, 6}) EXPECT_TRUE(hasImage(i)) << i;
  expectTintsMatchIds();
}

// A render that gives no picture (it saw the cancel flag, or had nothing to
// render from) leaves its item without one, so that the next queue renders
// it again instead of leaving its preset blank.
TEST_F(PresetsComboUIRender, ARenderWithoutAPictureLeavesTheItemForTheNextQueue) {
  auto blank = std::make_shared<std::atomic<bool>>(true);
  ui.setRenderFunction([blank](const XT::CalcItem& job) {
    XT::CalcItem out = job;
    if (blank->load()) return out;
    out.image = QImage(40, 30, QImage::Format_ARGB32);
    out.image.fill(tintOf(job.preset.id));
    return out;
  });
  ui.queueRenders();
  ASSERT_TRUE(settle());
  for (int i = 0; i < ui.comboBox()->count(); ++i) EXPECT_FALSE(hasImage(i)) << i;
  blank->store(false);
  ui.queueRenders();
  ASSERT_TRUE(settle());
  for (int i : {0, 1, 2, 4, 5, 6}) EXPECT_TRUE(hasImage(i)) << i;
  expectTintsMatchIds();
}

class PresetsComboUIPopup : public PresetsComboUIRender {};

TEST_F(PresetsComboUIPopup, ShowsBesideTheScrollBarCornerOrLeftOfThePanel) {
  QWidget window;
  window.setGeometry(300, 200, 600, 500);
  QWidget* joint = new QWidget(&window);
  joint->setObjectName("ScrollBarsJoint");
  joint->setGeometry(560, 460, 16, 16);
  ui.setParent(&window);
  // The window must not delete the fixture's panel.
  struct Unparent {
    QWidget* w;
    ~Unparent() { w->setParent(nullptr); }
  } unparent{&ui};
  ui.move(10, 10);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));

  ui.setRenderFunction(FakeRender{});
  ui.startMakeCalcData(PixelPlane(kColours, kTypeU8, 800, 600), {}, 100, 100);
  ASSERT_TRUE(settle());
  ASSERT_EQ(ui.thumbSize(), QSize(115, 87));
  ui.comboBox()->showPopup();
  ASSERT_TRUE(QTest::qWaitFor([&] { return ui.comboBox()->view()->isVisible(); }, 60000));

  // m = 5 and gap = 10 at scale 1: the popup is the thumbnail plus 10.
  const QSize popupSize(125, 97);
  struct Row {
    bool withView;
    QPoint expected;
  };
  const Row rows[] = {
      {false, ui.mapToGlobal(ui.rect().bottomLeft()) - QPoint(125 + 10, 97)},
      {true, joint->mapToGlobal(QPoint(0, 0)) - QPoint(125 + 10, 97 + 10)},
  };
  for (const Row& r : rows) {
    ui.setViewWidget(r.withView ? &window : nullptr);
    ui.showPreviewPopup(4);
    ASSERT_NE(ui.previewPopup(), nullptr);
    EXPECT_TRUE(ui.previewPopup()->isVisible());
    EXPECT_EQ(ui.previewIndex(), 4);
    EXPECT_EQ(ui.previewPopup()->size(), popupSize);
    EXPECT_EQ(ui.previewPopup()->pos(), r.expected) << r.withView;
    const QPixmap shown = ui.previewLabel()->pixmap(Qt::ReturnByValue);
    EXPECT_EQ(shown.size(), QSize(115, 87)) << "the render's 40 x 30 is scaled to the thumbnail size";
    EXPECT_EQ(shown.toImage().pixelColor(50, 40), tintOf(ui.presets()[4].id));
    ui.OnComboPresetsPopupHided();
    EXPECT_FALSE(ui.previewPopup()->isVisible());
    EXPECT_EQ(ui.previewIndex(), -1);
    ui.comboBox()->showPopup();
  }

  // An item without a thumbnail shows the clock at its own size.
  ui.comboBox()->setItemData(5, QVariant(), XT::PresetsComboUI::kImageRole);
  ui.showPreviewPopup(5);
  EXPECT_NE(ui.previewLabel()->pixmap(Qt::ReturnByValue).size(), QSize(115, 87));
  // Closing the list hides the popup through the event filter.
  ui.comboBox()->hidePopup();
  EXPECT_FALSE(ui.previewPopup()->isVisible());
}

}  // namespace

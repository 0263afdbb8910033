// The thumbnail queue under the race checker: runs started, cancelled and
// restarted while workers render and the preparation thread hands its
// reduced image over, the cancel flag read by every worker.

#include "presets/PresetsComboUI.h"

#include "gui/TavroComboBox.h"
#include "storage/PixelPlane.h"

#include <QCoreApplication>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

// Hands the panel what the ended runs have posted: a result comes in two
// posted events (the watcher's, then the queued slot call), and one timed
// wait may make one pass of the event loop only.
void deliverPosted() {
  for (int pass = 0; pass < 4; ++pass) QCoreApplication::sendPostedEvents();
}

namespace XT = Tavro::XmlTools;
using Tavro::DataStorage::kTypeU8;
using Tavro::DataStorage::PixelPlane;
using Tavro::DataStorage::ProgressData;

QApplication& application() {
  static int argc = 1;
  static char name[] = "test_presets_tsan";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(argc, argv);
  return app;
}

TEST(ThumbnailQueueRace, RestartsAndCancelsWhileRendering) {
  application();
  QList<XT::Preset> builtIns;
  for (int i = 0; i < 24; ++i) {
    XT::Preset p;
    p.name = QStringLiteral("P%1").arg(i);
    p.version = QStringLiteral("1.1");
    builtIns.append(p);
  }
  XT::PresetsComboUI panel;
  panel.loadPresets(QStringLiteral("Race/Presets"), builtIns, nullptr);
  const std::atomic<uint8_t>* cancel = &panel.progress().cancelled;
  // While the runs churn, the even presets' renders wait for the cancel flag:
  // every run is still rendering when the next start cancels it, whatever the
  // machine's speed, and the odd presets' pictures meanwhile reach the items.
  struct Counts {
    std::atomic<bool> hold{true};
    std::atomic<int> renders{0};
    std::atomic<int> held{0};
    std::atomic<int> cancelledWhileHeld{0};
  };
  auto counts = std::make_shared<Counts>();
  panel.setRenderFunction([cancel, counts](const XT::CalcItem& job) {
    ++counts->renders;
    XT::CalcItem out = job;
    if (counts->hold.load() && job.preset.id % 2 == 0) {
      ++counts->held;
      // Bounded, so that a cancel that never comes fails the test instead of
      // hanging it.
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (counts->hold.load() && !(cancel->load() & 1) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (cancel->load() & 1) {
        ++counts->cancelledWhileHeld;
        return out;
      }
    }
    for (int i = 0; i < 3 && !(cancel->load() & 1); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (cancel->load() & 1) return out;
    out.image = QImage(8, 6, QImage::Format_ARGB32);
    out.image.fill(QColor::fromHsv(job.preset.id * 13 % 360, 200, 200));
    return out;
  });
  // A later start or queue cancels most preparations; the count only gives
  // the callback something to write on the preparation thread.
  auto handed = std::make_shared<std::atomic<int>>(0);
  constexpr int kRounds = 12;
  int heldRuns = 0;  // runs seen rendering before the next round cancels them
  for (int round = 0; round < kRounds; ++round) {
    const int heldBefore = counts->held.load();
    if (round % 3 == 0) {
      panel.startMakeCalcData(
          PixelPlane(0x1C, kTypeU8, 1200, 900),
          [handed](PixelPlane& p, ProgressData*) { handed->fetch_add(p.width() > 0); }, 100, 100);
      QTest::qWait(2 + round % 4);
    } else {
      panel.queueRenders();
      // The even presets never got a picture, so the run has held renders:
      // wait until one is under way.
      ASSERT_TRUE(QTest::qWaitFor([&] { return counts->held.load() > heldBefore; }, 60000)) << round;
      if (round + 1 < kRounds) ++heldRuns;
    }
    if (round % 4 == 3) panel.queueRender(round);
  }
  counts->hold.store(false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.isRendering() && !panel.isPreparing() && panel.pendingCount() == 0; },
                              60000));
  deliverPosted();
  // Whatever was cancelled, the last run leaves every preset its own picture.
  panel.queueRenders();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.isRendering() && panel.pendingCount() == 0; }, 60000));
  deliverPosted();
  for (int i = 0; i < 24; ++i) {
    const QImage image = panel.comboBox()->itemData(i, XT::PresetsComboUI::kImageRole).value<QImage>();
    ASSERT_FALSE(image.isNull()) << i;
    EXPECT_EQ(image.pixelColor(0, 0).rgb(), QColor::fromHsv(panel.presets()[i].id * 13 % 360, 200, 200).rgb()) << i;
  }
  // Each run but the last was cancelled with a render under way, and those
  // renders gave no picture: the pictures came from renders of their own.
  EXPECT_GE(counts->cancelledWhileHeld.load(), heldRuns);
  EXPECT_GE(counts->renders.load(), 24 + heldRuns);
  panel.stopRendering();
}

}  // namespace

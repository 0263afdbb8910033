// The thumbnail queue under the race checker: runs started, cancelled and
// restarted while workers render and the preparation thread hands its
// reduced image over, the cancel flag read by every worker.

#include "presets/PresetsComboUI.h"

#include "gui/TavroComboBox.h"
#include "storage/PixelPlane.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

namespace XT = Tavro::XmlTools;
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
  auto renders = std::make_shared<std::atomic<int>>(0);
  panel.setRenderFunction([cancel, renders](const XT::CalcItem& job) {
    ++*renders;
    XT::CalcItem out = job;
    for (int i = 0; i < 3 && !(cancel->load() & 1); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (cancel->load() & 1) return out;
    out.image = QImage(8, 6, QImage::Format_ARGB32);
    out.image.fill(QColor::fromHsv(job.preset.id * 13 % 360, 200, 200));
    return out;
  });
  // A later start or queue cancels most preparations; the count only gives
  // the callback something to write on the preparation thread.
  auto handed = std::make_shared<std::atomic<int>>(0);
  for (int round = 0; round < 12; ++round) {
    if (round % 3 == 0)
      panel.startMakeCalcData(PixelPlane(0x1C, -1, 1200, 900),
                              [handed](PixelPlane& p, ProgressData*) { handed->fetch_add(p.width() > 0); }, 100, 100);
    else
      panel.queueRenders();
    QTest::qWait(2 + round % 4);
    if (round % 4 == 3) panel.queueRender(round);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.isRendering() && !panel.isPreparing() && panel.pendingCount() == 0; },
                              20000));
  QTest::qWait(50);
  // Whatever was cancelled, the last run leaves every preset its own picture.
  panel.queueRenders();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.isRendering() && panel.pendingCount() == 0; }, 20000));
  QTest::qWait(50);
  for (int i = 0; i < 24; ++i) {
    const QImage image = panel.comboBox()->itemData(i, XT::PresetsComboUI::kImageRole).value<QImage>();
    ASSERT_FALSE(image.isNull()) << i;
    EXPECT_EQ(image.pixelColor(0, 0).rgb(), QColor::fromHsv(panel.presets()[i].id * 13 % 360, 200, 200).rgb()) << i;
  }
  EXPECT_GT(renders->load(), 24);
  panel.stopRendering();
}

}  // namespace

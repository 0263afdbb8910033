// The filter destroyed with its workspace while the work thread runs a
// whole-image job: the job is cancelled and awaited before the members it
// uses go, so nothing reads or writes freed memory.
#include "retouch/filter/Brisel.h"

#include "document/WorkSpace.h"
#include "gui/TavroParam.h"
#include "presets/PresetsComboUI.h"
#include "retouch/pipeline/StartupCache.h"
#include "retouch/panel/BriselPanel.h"
#include "retouch/panel/ui_BriselUI.h"
#include "storage/ChannelCopy.h"

#include "tests/retouch/FilterTestSupport.h"

#include <QApplication>
#include <QSignalBlocker>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Tavro::DataStorage::kTypeU8;
using Tavro::DataStorage::PixelPlane;
using Tavro::Document::WorkSpaceFilter;
using Filter = Tavro::Document::Filters::Brisel;
using Rect = Tavro::Detail::RectT<int>;

void ensureApplication() {
  if (qApp) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "test_retouch_tsan";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// Skin-like tones with grain, so the smoothing has work to do.
PixelPlane skin(int w, int h) {
  PixelPlane p(0x1Cu, kTypeU8, w, h);
  std::vector<uint8_t> v(size_t(w) * h);
  for (int k = 0; k < 3; ++k) {
    for (size_t i = 0; i < v.size(); ++i)
      v[i] = uint8_t(150 + 25 * (2 - k) + ((i * 2654435761u) >> 27) + (i / size_t(w)) % 13);
    Tavro::DataStorage::setData(*p.writableChannel(2 + k), Rect(0, 0, w, h), v.data(), w);
  }
  return p;
}

// The job's begin and end as the log shows them.
std::atomic<int> g_started{0};
std::atomic<int> g_cancelled{0};
std::atomic<int> g_finished{0};

void handler(QtMsgType, const QMessageLogContext&, const QString& msg) {
  if (msg == QLatin1String("RunCore() started")) g_started.fetch_add(1);
  if (msg == QLatin1String("RunCore() canceled")) g_cancelled.fetch_add(1);
  if (msg == QLatin1String("RunCore() finished")) g_finished.fetch_add(1);
}

// A deadline that only guards against a hang: the race build runs slowly.
constexpr int kHangMs = 300000;

TEST(BriselDestroyRace, TheFilterGoesWithItsWorkspaceWhileAJobRuns) {
  ensureApplication();
  const QtMessageHandler previous = qInstallMessageHandler(&handler);
  for (bool cacheReady : {false, true}) {
    SCOPED_TRACE(cacheReady ? "computing cells" : "waiting for the start-up");
    g_started = g_cancelled = g_finished = 0;
    auto ws = Tavro::Test::openPlaneDocument(skin(640, 480), QStringLiteral("skin"));
    auto* raw = new Filter;
    ws->SetFilter(WorkSpaceFilter::ptr_t(raw));
    // Only the work thread is under test here: the preset thumbnails, whose
    // workers share one progress object, are stopped before they start.
    raw->presetsCombo()->stopRendering();
    if (cacheReady) {
      ASSERT_TRUE(Tavro::Test::waitFor([&] { return Tavro::Document::Filters::isCacheValid(raw->m_cache); }, kHangMs));
    }
    {
      const QSignalBlocker quiet(raw->panel()->form().smoothAmount);
      raw->panel()->form().smoothAmount->setIntValue(25);
    }
    raw->OnCalcResult();
    ASSERT_TRUE(Tavro::Test::waitFor([&] { return g_started.load() > 0; }, kHangMs));
    ws.reset();
    // The job saw the cancel before the filter was gone; nothing ran on.
    EXPECT_EQ(g_cancelled.load() + g_finished.load(), 1);
  }
  qInstallMessageHandler(previous);
}

}  // namespace

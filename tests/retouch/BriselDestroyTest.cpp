// Destroying the filter while its work thread runs a whole-image job: the
// job is cancelled and has returned before the filter's members go.

#include "retouch/filter/Brisel.h"

#include "core/SettingsGroup.h"
#include "core/SettingsMap.h"
#include "document/WorkSpace.h"
#include "gui/TavroParam.h"
#include "retouch/pipeline/StartupCache.h"
#include "retouch/panel/BriselPanel.h"
#include "retouch/panel/ui_BriselUI.h"
#include "tests/retouch/FilterTestSupport.h"
#include "tests/retouch/RunFixtures.h"
#include "tests/retouch/ToolTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QSignalBlocker>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Lines = Tavro::Test::FilterLog;
using Tavro::Test::waitFor;

using Tavro::DataStorage::PixelPlane;
using Tavro::Document::WorkSpace;
using Tavro::Document::WorkSpaceFilter;
using Filter = Tavro::Document::Filters::Brisel;

TEST(BriselDestroy, ARunningWholeImageJobIsCancelledAndAwaitedFirst) {
  Tavro::Test::EnsureApplication();
  struct Case {
    const char *name;
    bool cacheReady;  // the job computes cells (true) or waits for the start-up
                      // (false)
  };
  for (const Case &c : {Case{"waiting for the start-up", false}, Case{"computing cells", true}}) {
    SCOPED_TRACE(c.name);
    Lines lines;
    // The job is held at its start until the filter's destruction has asked
    // it to stop, so it can be neither done nor yet to start when the filter
    // goes; the start-up, where the job is to wait for it, is held at its
    // start too.
    lines.holdAt("RunCore() started");
    if (!c.cacheReady) lines.holdAt("cacheThread: run() start\n");
    std::unique_ptr<WorkSpace> ws =
        Tavro::Test::openPlaneDocument(Tavro::Test::skinPlane(1800, 1200), QStringLiteral("skin"));
    auto *raw = new Filter;
    ws->SetFilter(WorkSpaceFilter::ptr_t(raw));
    if (c.cacheReady) {
      ASSERT_TRUE(waitFor([&] { return Tavro::Document::Filters::isCacheValid(raw->m_cache); }));
    }
    // Other smoothing than the start-up computed: every cell is stale.
    {
      const QSignalBlocker quiet(raw->panel()->form().smoothAmount);
      raw->panel()->form().smoothAmount->setIntValue(25);
    }
    raw->OnCalcResult();
    ASSERT_TRUE(waitFor([&] { return lines.indexOf("RunCore() started") >= 0; }));
    // Let the job go once the filter has cancelled it (the filter's members
    // stand until the job has returned, which it cannot before), and the
    // start-up once the job has seen the cancel.
    std::thread letGo([&] {
      QElapsedTimer t;
      t.start();
      while (!raw->Progress().isCancelled() && t.elapsed() < 60000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      lines.release("RunCore() started");
      while (!lines.contains("RunCore() canceled") && !lines.contains("RunCore() finished") && t.elapsed() < 60000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      lines.release();
    });
    // The workspace holds the only reference: the filter goes with it.
    ws.reset();
    letGo.join();
    lines.add("destroyed");
    const int cancelled = lines.indexOf("RunCore() canceled");
    ASSERT_GE(cancelled, 0);
    EXPECT_LT(cancelled, lines.indexOf("destroyed"));
    EXPECT_LT(lines.indexOf("RunCore() finished"), 0);
    // Nothing arrives from a thread that outlived the filter.
    QThread::msleep(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(lines.lines().back(), "destroyed");
  }
}

}  // namespace

// Destroying the filter while its work thread runs a whole-image job: the
// job is cancelled and has returned before the filter's members go.

#include "retouch/Brisel.h"

#include "core/SettingsGroup.h"
#include "core/SettingsMap.h"
#include "document/CreateDocument.h"
#include "document/WorkSpace.h"
#include "gui/TavroParam.h"
#include "retouch/StartupCache.h"
#include "retouch/ui_BriselUI.h"
#include "tests/retouch/RunFixtures.h"
#include "tests/retouch/ToolTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QSignalBlocker>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using Tavro::DataStorage::PixelPlane;
using Tavro::Document::CreateDocument;
using Tavro::Document::UndoRedoTree;
using Tavro::Document::WorkSpace;
using Tavro::Document::WorkSpaceFilter;
using Filter = Tavro::Document::Filters::Brisel;

// The lines logged from any thread, in order.
class Lines {
public:
  Lines() {
    s_current = this;
    m_previous = qInstallMessageHandler(&Lines::handler);
  }
  ~Lines() {
    qInstallMessageHandler(m_previous);
    s_current = nullptr;
  }
  std::vector<std::string> all() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
  }
  // Index of the first line equal to text, or -1.
  int indexOf(const std::string& text) {
    const std::vector<std::string> v = all();
    const auto it = std::find(v.begin(), v.end(), text);
    return it == v.end() ? -1 : int(it - v.begin());
  }
  void add(const std::string& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.push_back(text);
  }

private:
  static void handler(QtMsgType, const QMessageLogContext&, const QString& msg) {
    if (s_current) s_current->add(msg.toStdString());
  }
  static inline Lines* s_current = nullptr;
  QtMessageHandler m_previous = nullptr;
  std::mutex m_mutex;
  std::vector<std::string> m_lines;
};

template <class F>
bool waitFor(F done, int ms = 60000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return true;
}

std::unique_ptr<WorkSpace> openDocument(const PixelPlane& image) {
  auto ws = std::make_unique<WorkSpace>(3, false);
  PixelPlane::ptr_t plane(new PixelPlane(image));
  UndoRedoTree::States states;
  int index = 0;
  Tavro::SettingsMap store;
  Tavro::SettingsGroupRO settings(&store, QString());
  CreateDocument(states, index, plane, QImage(), -1, &settings);
  ws->OpenDocument(states, index, QStringLiteral("skin"), 1);
  ws->Selection().layerIds = {1};
  return ws;
}

TEST(BriselDestroy, ARunningWholeImageJobIsCancelledAndAwaitedFirst) {
  Tavro::Test::EnsureApplication();
  struct Case {
    const char* name;
    bool cacheReady;  // the job computes cells (true) or waits for the start-up (false)
  };
  for (const Case& c : {Case{"waiting for the start-up", false}, Case{"computing cells", true}}) {
    SCOPED_TRACE(c.name);
    Lines lines;
    std::unique_ptr<WorkSpace> ws = openDocument(Tavro::Test::skinPlane(1800, 1200));
    auto* raw = new Filter;
    ws->SetFilter(WorkSpaceFilter::ptr_t(raw));
    if (c.cacheReady) {
      ASSERT_TRUE(waitFor([&] { return Tavro::Document::Filters::isCacheValid(raw->m_cache); }));
    }
    // Other smoothing than the start-up computed: every cell is stale.
    {
      const QSignalBlocker quiet(raw->m_ui->smoothAmount);
      raw->m_ui->smoothAmount->setIntValue(25);
    }
    raw->OnCalcResult();
    ASSERT_TRUE(waitFor([&] { return lines.indexOf("RunCore() started") >= 0; }));
    ASSERT_LT(lines.indexOf("RunCore() finished"), 0) << "the job ended before the filter went";
    // The workspace holds the only reference: the filter goes with it.
    ws.reset();
    lines.add("destroyed");
    const int cancelled = lines.indexOf("RunCore() canceled");
    ASSERT_GE(cancelled, 0);
    EXPECT_LT(cancelled, lines.indexOf("destroyed"));
    EXPECT_LT(lines.indexOf("RunCore() finished"), 0);
    // Nothing arrives from a thread that outlived the filter.
    QThread::msleep(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(lines.all().back(), "destroyed");
  }
}

}  // namespace

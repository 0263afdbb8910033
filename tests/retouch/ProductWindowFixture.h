#pragma once
// A shown product window on the portrait, with its real filter, panel, tool
// palette and image view, the application's settings kept in memory and a
// port that hands over the image (or holds the load open with a progress
// that can be cancelled).

#include "core/AppServices.h"
#include "core/ProgressData.h"
#include "core/SettingsMap.h"
#include "document/EvalProgressBar.h"
#include "retouch/filter/Brisel.h"
#include "retouch/window/PluginUI.h"
#include "retouch/pipeline/RetouchHarness.h"
#include "tests/retouch/MemoryServices.h"
#include "tests/retouch/ToolTestSupport.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewWaits.h"
#include "view/ImageWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>

namespace Tavro::Test {

class PortraitPort : public Tavro::HostExchangePort {
public:
  struct State {
    bool holdLoad = false;
    bool busy = false;
    LoadedCallback loaded;
    Tavro::DataStorage::ProgressData progress;
    // What Apply handed over; the save itself never ends.
    Tavro::DataStorage::PixelPlane saved;
    int saves = 0;
    // Handed over instead of the sample portrait when set.
    QImage image;
    // Asked when the window closes with changes not applied; answers
    // whether it may close. Without it the window closes unasked.
    std::function<bool(QWidget* parent)> closeQuestion;
  };
  explicit PortraitPort(std::shared_ptr<State> s) : m(std::move(s)) {}

  void startLoad(StartedCallback started, LoadedCallback loaded, Tavro::Document::EvalProgressBar* bar) override {
    if (m->busy) return;
    m->busy = true;
    m->progress.reset();
    if (bar) {
      // Cancellable, so that the bar's own button reaches the window.
      bar->SetProgressData(&m->progress);
      bar->SetMode(Tavro::Document::EvalProgressBar::kCancel);
    }
    if (started) started(QString());
    m->loaded = std::move(loaded);
    if (!m->holdLoad) finishLoad();
  }
  void startSave(StartedCallback, SavedCallback, Tavro::Document::EvalProgressBar*,
                 const Tavro::DataStorage::PixelPlane& image) override {
    m->saved = image;
    ++m->saves;
  }
  bool waitForSave() override { return true; }
  bool confirmClose(QWidget* parent, bool ask, const std::function<bool()>&) override {
    return !ask || !m->closeQuestion || m->closeQuestion(parent);
  }
  void stop() override {}
  bool isBusy() const override { return m->busy; }
  QString interfaceLanguage() const override { return QStringLiteral("en"); }

  // Ends the pending load; a cancelled one fails as the real threads do.
  void finishLoad() {
    m->busy = false;
    auto cb = std::move(m->loaded);
    if (!cb) return;
    const QImage image = m->image.isNull() ? QImage(QString::fromStdString(sourcePath("samples/portrait-512.png")))
                                           : m->image;
    Tavro::DataStorage::PixelPlane plane =
        Tavro::Document::Filters::planeFromImage(image.convertToFormat(QImage::Format_RGB32));
    Tavro::HostDocumentInfo info;
    info.fileName = QStringLiteral("/home/user/pictures/portrait-512.png");
    info.width = image.width();
    info.height = image.height();
    Tavro::DataStorage::PixelPlane first;
    const bool ok = !m->progress.isCancelled();
    if (!ok) plane = Tavro::DataStorage::PixelPlane();
    cb(ok, QString(), info, first, plane);
  }

  std::shared_ptr<State> m;
};

inline void settle(int ms = 50) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents();
    QThread::msleep(1);
  }
}

template <class F>
bool waitUntil(F done, int ms = 60000) {
  return pumpUntil(std::function<bool()>(std::move(done)), ms);
}

// From the screen: a widget grab leaves the OpenGL view black.
inline QImage screenshotOf(QWidget& w, const QString& file) {
  const QString dir = screenshotDir(QString());
  QDir().mkpath(dir);
  QWidget* top = w.window();
  QScreen* screen = top->screen();
  const QImage shot = (screen ? screen->grabWindow(top->winId()) : top->grab()).toImage();
  Tavro::Test::savePicture(shot, dir + QLatin1Char('/') + file);
  return shot;
}

class ProductWindow : public ::testing::Test {
protected:
  using Filter = Tavro::Document::Filters::Brisel;
  static void SetUpTestSuite() { EnsureApplication(); }

  void TearDown() override {
    window.reset();
    settle(20);
  }

  // Opens the window and waits until the filter sits idle on the portrait.
  PluginUI& open(bool holdLoad = false) {
    state->holdLoad = holdLoad;
    window = std::make_unique<PluginUI>(nullptr, &status, std::make_unique<PortraitPort>(state));
    window->resize(1100, 760);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get(), 60000));
    settle(100);  // the load is queued behind the first show
    if (!holdLoad) idle();
    return *window;
  }

  // Opens the window as a run request does: construct, hand over the
  // master's parameters, show; then waits until the filter sits idle.
  void openWith(const Tavro::Document::Filters::BriselParams& params) {
    window = std::make_unique<PluginUI>(nullptr, &status, std::make_unique<PortraitPort>(state));
    window->setParameters(params);
    window->resize(1100, 760);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 60000));
    settle(100);
    idle();
  }

  Filter& filter() { return *window->filter(); }
  PortraitPort& port() { return static_cast<PortraitPort&>(window->port()); }

  void idle() {
    settle(50);
    ASSERT_TRUE(waitUntil([&] {
      Filter& f = filter();
      return !f.IsWorking() && !f.m_inTransaction.load() && (!window->hasDocument() || f.m_cache.isReady);
    }));
    settle(50);
  }

  // Chooses a tool through its palette action, as a click on it does.
  void choose(int id) {
    QAction* action = filter().m_tools.at(id).action;
    ASSERT_NE(action, nullptr);
    if (!action->isChecked()) action->trigger();
    ASSERT_EQ(filter().m_currentTool, id);
  }

  // Fires the window's action bound to the key, as the shortcut would; the
  // shortcut dispatch itself needs an active window, which parallel test
  // runs on one display cannot promise.
  void pressShortcut(const QKeySequence& key) {
    QList<QAction*> bound;
    for (QAction* a : window->actions())
      if (a->isEnabled() && a->shortcuts().contains(key)) bound << a;
    ASSERT_EQ(bound.size(), 1) << key.toString().toStdString();
    bound.front()->trigger();
    settle(20);
  }

  MemoryServices services;
  std::shared_ptr<PortraitPort::State> state = std::make_shared<PortraitPort::State>();
  int16_t status = 99;
  std::unique_ptr<PluginUI> window;
};

}  // namespace Tavro::Test

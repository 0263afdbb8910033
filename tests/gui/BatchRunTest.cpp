// The batch branch of the image run in process, with spy stages and a spy
// host: the progress window it shows, cancelling by closing that window,
// failures, and message boxes that never wait where no one can answer.
#include "engine/BatchRun.h"

#include "engine/RunImage.h"
#include "gui/TavroProgressWindow.h"
#include "storage/PlaneCopy.h"
#include "style/StyleRegistry.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <sys/wait.h>

namespace {

using Tavro::BatchHost;
using Tavro::CalcStages;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::kTypeU8;
using Tavro::DataStorage::PixelPlane;
using Tavro::DataStorage::ProgressData;
using Tavro::Document::Filters::BriselParams;

bool displayAnswers() {
  const QString p = QGuiApplication::platformName();
  return p != "offscreen" && p != "minimal";
}

// Answers every message box that comes up while it lives and keeps its text.
struct BoxAnswerer {
  QStringList texts;
  // Whether each box was wide enough for its whole title.
  QList<bool> titleFits;
  QTimer timer;
  BoxAnswerer() {
    QObject::connect(&timer, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
          texts << box->text();
          // The title with room for a window manager's icon and buttons.
          titleFits << (box->width() >= box->fontMetrics().horizontalAdvance(box->windowTitle()) + 120);
          box->accept();
        }
    });
    timer.start(20);
  }
};

// Closes the progress window once the given stage is running.
struct WindowCloser {
  std::atomic<bool>* armed;
  QTimer timer;
  bool closed = false;
  explicit WindowCloser(std::atomic<bool>* a) : armed(a) {
    QObject::connect(&timer, &QTimer::timeout, [this] {
      if (!armed->load() || closed) return;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* win = qobject_cast<TavroProgressWindow*>(w); win && win->isVisible()) {
          win->close();  // the title bar's close button: the dialog is rejected
          closed = true;
        }
    });
    timer.start(10);
  }
};

PixelPlane image() {
  PixelPlane p(0x1C, kTypeU8, 40, 30);
  const uint8_t v = 90;
  for (int id = 2; id <= 4; ++id) p.writableChannel(id)->fill(Tavro::Detail::RectT<int>(0, 0, 40, 30), &v);
  return p;
}

// Pass-through stages; smoothing marks the plane so a result is visible.
CalcStages passThrough(std::atomic<bool>* smoothRunning = nullptr, bool waitForCancel = false,
                       bool smoothFails = false) {
  CalcStages s;
  s.makeInnerRgb = [](const PixelPlane& in, PixelPlane& rgb, Tavro::CMM::ProfilePtr&) { rgb = in; };
  auto ok = [](const PixelPlane&, PixelPlane&, const CalcStages::Rect&, ProgressData*) { return true; };
  s.convertRGBtoYUV = ok;
  s.convertYUVtoRGB = ok;
  s.convertRGBtoHSI = ok;
  s.masking = [](const CalcStages::Rect&, PixelPlane&, PixelPlane&, const BriselParams&, DataChannel&, ProgressData*,
                 QString*) { return true; };
  s.highpass = [=](const CalcStages::Rect&, const QSize&, PixelPlane&, DataChannel&, const DataChannel&,
                   const BriselParams&, PixelPlane& dst, ProgressData* progress, QString* error,
                   const CalcStages::RowsDone&) {
    const uint8_t v = 200;
    dst.writableChannel(2)->fill(CalcStages::Rect(0, 0, 40, 30), &v);
    if (smoothRunning) smoothRunning->store(true);
    if (waitForCancel) {
      QElapsedTimer t;
      t.start();
      while (!progress->isCancelled() && t.elapsed() < 60000) QThread::msleep(5);
    }
    if (smoothFails) *error = "smoothing gave up";
    return !smoothFails;
  };
  s.copyBack = [](PixelPlane& img, const PixelPlane& rgb, const CalcStages::Rect& r) {
    Tavro::DataStorage::copy(img, rgb, img.channelMask(), r, r.topLeft());
    return true;
  };
  return s;
}

struct SpyHost {
  PixelPlane master = image();
  int puts = 0;
  bool fetchWorks = true;
  bool putWorks = true;
  BatchHost host() {
    BatchHost h;
    h.fetch = [this](PixelPlane& p) {
      if (!fetchWorks) return false;
      p = master;
      return true;
    };
    h.put = [this](const PixelPlane& p) {
      ++puts;
      if (putWorks) master = p;
      return putWorks;
    };
    return h;
  }
};

uint8_t firstRed(const PixelPlane& p) {
  DataChannel::TileReadOnly t(*p.channel(2), 0);
  return t.as<uint8_t>()[0];
}

TEST(BatchRun, SuccessShowsTheProgressWindowAndSendsTheResult) {
  // Another style than the product's, as in an engine that has opened no
  // product window yet; given back afterwards.
  const QString before = QApplication::style()->objectName();
  QApplication::setStyle(QStringLiteral("Fusion"));
  struct Restore {
    QString name;
    ~Restore() {
      if (Tavro::Style::styleNames().contains(name))
        Tavro::Style::installStyle(Tavro::Style::createStyle(name));
      else
        QApplication::setStyle(name);
    }
  } restore{before};
  QString styleName;
  SpyHost spy;
  BriselParams params;  // smoothing on
  QString error;
  std::atomic<int> shown{0};
  QString title, text;
  int lastValue = -1;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* win = qobject_cast<TavroProgressWindow*>(w); win && win->isVisible()) {
        ++shown;
        title = win->windowTitle();
        styleName = win->style()->objectName();
        text = win->findChild<QLabel*>("statusText")->text();
        lastValue = win->findChild<QProgressBar*>("progressBar")->maximum();
      }
  });
  watch.start(1);
  std::atomic<bool> running{false};
  CalcStages stages = passThrough(&running);
  auto slow = stages.highpass;
  // A stage that goes on only once the window has been seen; the limit
  // only keeps a window that never shows from hanging the test.
  stages.highpass = [slow, &shown](auto&&... a) {
    QElapsedTimer t;
    t.start();
    while (shown.load() == 0 && t.elapsed() < 60000) QThread::msleep(1);
    return slow(a...);
  };
  const int result = Tavro::runBatch(spy.host(), params, stages, error);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(spy.puts, 1);
  EXPECT_EQ(firstRed(spy.master), 200);
  EXPECT_GT(shown.load(), 0);
  EXPECT_EQ(title, "TAVRO Brisel v.1.0");
  EXPECT_EQ(text, "Brisel processing image");
  EXPECT_EQ(styleName, "ModernGray");
  EXPECT_EQ(lastValue, 10000);
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<TavroProgressWindow*>(w));
}

TEST(BatchRun, ClosingTheWindowDuringSmoothCancelsAndLeavesTheMastersImage) {
  SpyHost spy;
  BriselParams params;
  params.glowIntensity = 30;
  QString error;
  std::atomic<bool> running{false};
  BoxAnswerer boxes;
  WindowCloser closer(&running);
  const int result = Tavro::runBatch(spy.host(), params, passThrough(&running, true), error);
  EXPECT_TRUE(closer.closed);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(spy.puts, 0);
  EXPECT_EQ(firstRed(spy.master), 90);
  if (displayAnswers()) {
    EXPECT_EQ(boxes.texts, QStringList({"Canceled by user"}));
    EXPECT_EQ(boxes.titleFits, QList<bool>({true}));
  }
}

TEST(BatchRun, AFailingStageIsAnErrorNotACancellation) {
  SpyHost spy;
  BriselParams params;
  QString error;
  BoxAnswerer boxes;
  const int result = Tavro::runBatch(spy.host(), params, passThrough(nullptr, false, true), error);
  EXPECT_EQ(result, 2);
  EXPECT_EQ(error, "smoothing gave up");
  EXPECT_EQ(spy.puts, 0);
  EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST(BatchRun, ResultThatCannotBeSentIsResultOne) {
  SpyHost spy;
  spy.putWorks = false;
  BriselParams params;
  QString error;
  EXPECT_EQ(Tavro::runBatch(spy.host(), params, passThrough(), error), 1);
  EXPECT_EQ(spy.puts, 1);
}

TEST(BatchRun, ImageThatCannotBeFetchedRaisesAfterItsMessage) {
  SpyHost spy;
  spy.fetchWorks = false;
  BriselParams params;
  QString error;
  BoxAnswerer boxes;
  EXPECT_THROW(Tavro::runBatch(spy.host(), params, passThrough(), error), Tavro::HostFetchFailure);
  if (displayAnswers()) {
    EXPECT_EQ(boxes.texts, QStringList({"Error loading image data from host application"}));
  }
}

// Run again as a child on the offscreen platform, where a modal box could
// never be answered: every message must go to the log and the run return.
TEST(BatchRun, WithoutADisplayMessagesGoToTheLogAndNothingWaits) {
  if (std::getenv("BRISEL_OFFSCREEN_CHILD")) {
    ASSERT_FALSE(displayAnswers());
    SpyHost spy;
    BriselParams params;
    QString error;
    spy.fetchWorks = false;
    EXPECT_THROW(Tavro::runBatch(spy.host(), params, passThrough(), error), Tavro::HostFetchFailure);
    spy.fetchWorks = true;
    // A cancel from the thread's own side: the "Canceled by user" path.
    CalcStages cancelling = passThrough();
    cancelling.highpass = [](const CalcStages::Rect&, const QSize&, PixelPlane&, DataChannel&, const DataChannel&,
                             const BriselParams&, PixelPlane&, ProgressData* progress, QString*,
                             const CalcStages::RowsDone&) {
      progress->cancel();
      return false;
    };
    EXPECT_EQ(Tavro::runBatch(spy.host(), params, cancelling, error), 1);
    Tavro::criticalMessage("title", "a message nobody can answer");
    return;
  }
  const std::string log = Tavro::Test::buildPath("test_gui.offscreen.log");
  Tavro::Test::ChildSpec child;
  child.test = "BatchRun.WithoutADisplayMessagesGoToTheLogAndNothingWaits";
  child.env = {{"BRISEL_OFFSCREEN_CHILD", "1"}, {"QT_QPA_PLATFORM", "offscreen"}};
  child.errPath = log;
  child.timeoutMs = 60000;
  const int raw = Tavro::Test::runTestChild(child);
  ASSERT_TRUE(WIFEXITED(raw)) << "see " << log << " (killed: a message box waited)";
  EXPECT_EQ(WEXITSTATUS(raw), 0) << "see " << log;
}

}  // namespace

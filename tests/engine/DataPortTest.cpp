// The data port: one transfer at a time, results on the interface thread,
// nothing after stop, the close question's answers, and the document
// description a load reports over a real link.

#include "engine/DataPort.h"
#include "storage/ChannelTraits.h"
#include "tests/engine/HostLink.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QThread>

#include <atomic>
#include <memory>

using namespace Tavro;
using Tavro::DataStorage::PixelPlane;
using Tavro::DataStorage::ProgressData;

namespace {

// A load or save stand-in that holds until released (or cancelled).
struct Gate {
  // Atomic, as the test thread opens the gate and reads the counter while a transfer's thread
  // polls the one and raises the other.
  std::atomic<bool> open{false};
  std::atomic<int> runs{0};
  bool hold(ProgressData* progress) {
    // Counted before the wait, so a transfer still held at the gate has already been counted.
    ++runs;
    while (!open.load() && !(progress && progress->isCancelled())) QThread::msleep(1);
    // Cancelling wins over an open gate: a transfer cancelled by this point reports false even if
    // it was released as well.
    return !(progress && progress->isCancelled());
  }
};

// Runs the port's own load and save threads but replaces their work functions, so a test decides
// through the gates when a transfer ends and how.
class Port : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!QCoreApplication::instance()) {
      // Static, because QCoreApplication keeps references to argc and argv for as long as it
      // lives.
      static int argc = 1;
      static char name[] = "test_engine";
      static char* argv[] = {name, nullptr};
      static QCoreApplication app(argc, argv);
    }
  }
  // Also called again in the middle of a test to get a fresh port; the gates, results and counters
  // keep their values then.
  void SetUp() override {
    port = std::make_unique<DataPort>();
    port->loadThread()->work = [this](PixelPlane& full, PixelPlane&, const HostTransferOptions&, ProgressData* p) {
      full = PixelPlane(DataStorage::ChannelSet(0x1C), DataStorage::kTypeU8, 4, 3);
      return loadGate.hold(p);
    };
    port->saveThread()->work = [this](const PixelPlane& plane, const HostTransferOptions&, ProgressData* p) {
      savedWidth = plane.width();
      // saveResult counts only for a save that was released; a cancelled one is false whatever it
      // says.
      return saveGate.hold(p) && saveResult;
    };
  }
  // Pumps events until the port is idle (a few seconds at most).
  void settle() {
    QElapsedTimer t;
    t.start();
    while (port->isBusy() && t.elapsed() < 60000) {
      QCoreApplication::processEvents();
      QThread::msleep(1);
    }
    // One more round delivers what is still queued when the port turns idle, or was idle from the
    // start and the loop never ran.
    QCoreApplication::processEvents();
  }
  void startLoad() {
    // The first callback counts the transfers that really start, so a refused call leaves the
    // number unchanged.
    port->startLoad([this](const QString&) { ++started; },
                    [this](bool ok, const QString& error, HostDocumentInfo&, PixelPlane& full, PixelPlane&) {
                      loads.push_back(ok);
                      loadedWidth = full.width();
                      EXPECT_TRUE(error.isEmpty());
                    },
                    nullptr);
  }
  void startSave() {
    // The width of 7 differs from the loaded plane's 4, so neither can pass for the other in the
    // checks.
    port->startSave([this](const QString&) { ++started; }, [this](bool ok, const QString&) { saves.push_back(ok); },
                    nullptr, PixelPlane(DataStorage::ChannelSet(0x1C), DataStorage::kTypeU8, 7, 5));
  }

  std::unique_ptr<DataPort> port;
  Gate loadGate, saveGate;
  bool saveResult = true;
  int started = 0;
  int loadedWidth = 0;
  int savedWidth = 0;
  std::vector<bool> loads, saves;
};

TEST_F(Port, OneTransferAtATimeAndResultsOnTheInterfaceThread) {
  startLoad();
  EXPECT_TRUE(port->isBusy());
  startSave();  // ignored: the load is pending
  startLoad();  // ignored as well
  EXPECT_EQ(started, 1);
  // Opened only after the refused calls, so the load was certainly pending while they were made.
  loadGate.open = true;
  settle();
  EXPECT_EQ(loads, std::vector<bool>({true}));
  EXPECT_EQ(loadedWidth, 4);
  EXPECT_TRUE(saves.empty());
  EXPECT_EQ(saveGate.runs.load(), 0);
  // The hand-over is cleared so that the planes are not kept twice.
  EXPECT_EQ(port->loadThread()->full.width(), 0);

  saveGate.open = true;
  startSave();
  settle();
  EXPECT_EQ(saves, std::vector<bool>({true}));
  EXPECT_EQ(savedWidth, 7);
  EXPECT_EQ(port->saveThread()->plane.width(), 0);
  EXPECT_EQ(started, 2);
}

TEST_F(Port, AFailedOrCancelledSaveReportsFalse) {
  saveGate.open = true;
  saveResult = false;
  startSave();
  // The result is checked without settle(), so waitForSave() must have run the finish callback by
  // the time it returns.
  EXPECT_FALSE(port->waitForSave());
  EXPECT_EQ(saves, std::vector<bool>({false}));

  saveResult = true;
  saveGate.open = false;
  startSave();
  // The gate stays shut here, so only the cancellation can end this save.
  port->saveThread()->progress.cancel();
  EXPECT_FALSE(port->waitForSave());
  EXPECT_EQ(saves, std::vector<bool>({false, false}));
}

TEST_F(Port, NoCallbackAfterStop) {
  startLoad();
  port->stop();  // cancels the held load and waits for it
  EXPECT_TRUE(port->isStopped());
  EXPECT_EQ(port->loadThread(), nullptr);
  settle();
  // Deferred deletions are sent explicitly, since processEvents() outside a running event loop
  // leaves them in the queue.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(loads.empty());
  EXPECT_FALSE(port->isBusy());
  startLoad();  // a stopped port starts nothing
  EXPECT_EQ(started, 1);
  port->stop();  // only the first call does anything
}

TEST_F(Port, CloseQuestionAnswers) {
  struct Case {
    const char* name;
    bool ask;
    int answer;
    bool saveOk;
    bool mayClose;
    int saves;
  };
  const Case cases[] = {
      {"no question", false, 0, true, true, 0},
      {"apply, save succeeds", true, QMessageBox::Save, true, true, 1},
      {"apply, save fails", true, QMessageBox::Save, false, false, 1},
      {"cancel", true, QMessageBox::Cancel, true, false, 0},
      {"don't apply", true, QMessageBox::Discard, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new port for each case, so no question or transfer carries over from the case before.
    SetUp();
    saves.clear();
    saveGate.open = true;
    saveResult = c.saveOk;
    int asked = 0;
    port->setQuestion([&](QWidget*) {
      ++asked;
      return c.answer;
    });
    int saveCalls = 0;
    // No settle() follows: confirmClose() itself has to wait for the save. With a failing save the
    // callback runs once, saves holds one false and closing is refused.
    const bool may = port->confirmClose(nullptr, c.ask, [&] {
      ++saveCalls;
      startSave();
      return true;
    });
    EXPECT_EQ(may, c.mayClose);
    EXPECT_EQ(asked, c.ask ? 1 : 0);
    EXPECT_EQ(saveCalls, c.saves);
    EXPECT_EQ(int(saves.size()), c.saves);
    EXPECT_FALSE(port->isBusy());
  }
}

TEST_F(Port, ClosingWhileLoadingStopsTheLoadFirst) {
  startLoad();
  // This answer would refuse the close, so the true below shows that the question was not asked.
  port->setQuestion([](QWidget*) { return int(QMessageBox::Cancel); });
  EXPECT_TRUE(port->confirmClose(nullptr, false, {}));
  EXPECT_FALSE(port->loadThread()->isRunning());
  settle();
  // Unlike after stop(), the cancelled load's result is still delivered.
  EXPECT_EQ(loads, std::vector<bool>({false}));  // cancelled loads report failure
}

TEST_F(Port, LoadOverTheLinkReportsTheDocumentAndNoNameWithoutAFileName) {
  using namespace Tavro::Test;
  const HostImage source = Tavro::Test::makeImage(HostRGB, 2, false, 70, 40);
  struct Seen {
    bool ok = false;
    HostDocumentInfo info;
    int width = 0;
  };
  for (const char* fileName : {"", "/some/dir/portrait.tif"}) {
    SCOPED_TRACE(fileName);
    Seen seen;
    HostImage target = source;
    Master::RunOrder order = batchOrder();
    order.fileName = fileName;
    runWithEngine(source, target, order, [&] {
      QEventLoop loop;  // gives this thread an event dispatcher
      DataPort port;
      // The callbacks write to locals by reference; the loop below keeps those alive until the
      // port is idle.
      port.startLoad(
          {},
          [&](bool ok, const QString&, HostDocumentInfo& info, PixelPlane& full, PixelPlane&) {
            seen.ok = ok;
            seen.info = info;
            seen.width = full.width();
          },
          nullptr);
      while (port.isBusy()) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
      }
    });
    EXPECT_TRUE(seen.ok);
    EXPECT_EQ(seen.width, 70);
    EXPECT_EQ(seen.info.width, 70);
    EXPECT_EQ(seen.info.height, 40);
    // A given path comes through whole, not cut to its last part; only the empty one becomes
    // "NoName".
    EXPECT_EQ(seen.info.fileName, *fileName ? QStringLiteral("/some/dir/portrait.tif") : QStringLiteral("NoName"));
    EXPECT_FALSE(seen.info.hasAlpha);
  }
}

}  // namespace

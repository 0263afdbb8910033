/*
 * Runs queued program builds through compileWithProgress and checks the bar's steps, the fake
 * table's call counts, the log and the layer's state afterwards. That call blocks while the
 * dialog's own event loop runs, so whatever touches the dialog meanwhile is armed first, as a
 * timer, and finds the dialog from its callback. Atomics pace the build callback against the
 * dialog. The last two tests drive the dialog alone, with the confirmation answered by a subclass
 * instead of a box.
 */
#include "GPGPU/OpenCLlayout.h"
#include "GPGPU/ProgramSet.h"
#include "GPGPU/compileprogressui.h"
#include "tests/GPGPU/GpgpuFixtures.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Tavro::GPGPU::compileprogressui;
using Tavro::GPGPU::ProgramSet;
using Tavro::GPGPU::testing::Binder;
using Tavro::Test::GpgpuTest;
using Tavro::Test::LogCapture;

// Walks the top-level widgets, so a test needs no pointer from the layer. Hidden dialogs are
// passed over, and null means that none is on screen.
compileprogressui* openDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<compileprogressui*>(w))
      if (d->isVisible()) return d;
  return nullptr;
}

class CompileTest : public GpgpuTest {
protected:
  // Three programs whose builds the cache cannot serve.
  void queueThree() {
    for (int i = 0; i < 3; ++i) {
      ProgramSet set(":/Resources/Box.cl", "Queue" + std::to_string(i));
      // Mask 1 gives the kernel to the 8-bit record alone, so a set queues one job and three
      // rounds give three.
      set.addKernel("QueueKernel" + std::to_string(i), 1);
      set.submit();
    }
    ASSERT_EQ(layer().compileThread().jobCount(), 3);
  }
};

TEST_F(CompileTest, ThreeBuildsMoveTheBarToItsEnd) {
  openFake();
  // Each test registers under the same source: the slots are shared, so
  // the queue is only filled while the cache holds nothing.
  queueThree();
  // Each build after the first waits until the bar has shown the one
  // before, so every step is seen (the bar shows the position it finds).
  std::vector<int> values;
  std::atomic<int> shown{0};
  std::atomic<int> builds{0};
  fakeCl().onBuild = [&] {
    // n counts the builds before this one: the first gets 0 and passes at once, the second gets 1
    // and waits for one bar change.
    const int n = builds++;
    // 6000 rounds of 10 ms cap the wait at about a minute, so a bar that never moves ends in a
    // failed expectation and not in a hang.
    for (int i = 0; i < 6000 && shown.load() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  QTimer::singleShot(0, [&] {
    compileprogressui* d = openDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Compilation Progress");
    EXPECT_EQ(d->label()->text(), "Preparing for GPU acceleration...");
    EXPECT_EQ(d->bar()->maximum(), 10000);
    QObject::connect(d->bar(), &QProgressBar::valueChanged, [&](int v) {
      values.push_back(v);
      ++shown;
    });
  });
  layer().compileWithProgress(nullptr);
  // Thirds of the maximum 10000, rounded to the nearest: 6666.67 becomes 6667.
  EXPECT_EQ(values, std::vector<int>({3333, 6667, 10000}));
  EXPECT_EQ(fakeCl().count("clBuildProgram"), 3u);
  EXPECT_EQ(layer().compileThread().jobCount(), 0);
  EXPECT_TRUE(layer().isAvailable());
  EXPECT_FALSE(layer().isRejected());
}

TEST_F(CompileTest, ConfirmedCancelStopsAfterTheCurrentBuildAndRejects) {
  openFake();
  queueThree();
  auto& progress = layer().compileThread().progress;
  // The first build waits until the cancel is confirmed.
  std::atomic<bool> building{false};
  // Holding the first build until the cancel arrives keeps the second from starting, which the
  // count of one clBuildProgram call below depends on.
  fakeCl().onBuild = [&progress, &building] {
    building = true;
    for (int i = 0; i < 6000 && !progress.isCancelled(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  std::vector<int> values;
  bool asked = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // The box is looked for first, because this timer also fires inside the box's own loop, while
    // the dialog behind it may still be visible.
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      EXPECT_EQ(box->text(), "Process will be canceled, you are assured ?");
      box->button(QMessageBox::Yes)->click();
      return;
    }
    compileprogressui* d = openDialog();
    // Waiting for building puts the cancel in the middle of a build; asked keeps later ticks from
    // clicking again.
    if (!d || asked || !building) return;
    asked = true;
    QObject::connect(d->bar(), &QProgressBar::valueChanged, [&](int v) { values.push_back(v); });
    // Queued: the question's own loop must see this timer fire again.
    QMetaObject::invokeMethod(d->cancelButton(), "click", Qt::QueuedConnection);
  });
  poll.start(20);
  LogCapture log;
  layer().compileWithProgress(nullptr);
  poll.stop();
  EXPECT_TRUE(asked);
  EXPECT_EQ(fakeCl().count("clBuildProgram"), 1u);
  EXPECT_TRUE(values.empty());
  EXPECT_TRUE(log.texts(QtWarningMsg, "default").contains("Error: opencl compillation rejected\n"));
  EXPECT_TRUE(layer().isRejected());
  EXPECT_FALSE(layer().isAvailable());
  EXPECT_FALSE(layer().isGPUEnabled());
  EXPECT_EQ(fakeCl().count("clReleaseCommandQueue"), 1u);
  EXPECT_TRUE(Binder::kernels().empty());
  // The guard then stays false for the next start.
  services.store.events.clear();
  layer().storeInitOK();
  EXPECT_EQ(services.store.events, QStringList({"InitOK=false", "sync"}));
}

TEST_F(CompileTest, NothingQueuedOrNoDeviceShowsNothing) {
  openFake();
  bool shown = false;
  // Had either call opened the dialog, its loop would fire this timer while it is visible.
  // Otherwise processEvents below fires it, and it finds none.
  QTimer::singleShot(0, [&] { shown = openDialog() != nullptr; });
  layer().compileWithProgress(nullptr);  // nothing queued
  Binder::restore();
  Binder::installFake();
  layer().compileWithProgress(nullptr);  // unavailable
  QApplication::processEvents();
  EXPECT_FALSE(shown);
  EXPECT_TRUE(fakeCl().calls.empty());
}

// Answers the confirmation without a box.
class AnsweringDialog : public compileprogressui {
public:
  bool answer = false;
  int asked = 0;

protected:
  bool confirmCancel() override {
    ++asked;
    return answer;
  }
};

TEST_F(CompileTest, TheDialogAsksBeforeCancellingAndStartsOnce) {
  Tavro::DataStorage::ProgressData progress;
  AnsweringDialog d;
  EXPECT_EQ(d.objectName(), "compileprogressuiClass");
  EXPECT_EQ(d.size(), QSize(450, 71));
  EXPECT_EQ(d.findChild<QPushButton*>("btnCancel")->text(), "Cancel");
  EXPECT_NE(d.findChild<QProgressBar*>("progressBar"), nullptr);
  d.setProgress(&progress);
  QSignalSpy started(&d, &compileprogressui::processStarted);
  d.show();
  d.hide();
  d.show();
  EXPECT_EQ(started.count(), 1);

  d.setCancel();  // answered No
  EXPECT_EQ(d.asked, 1);
  EXPECT_FALSE(progress.isCancelled());
  EXPECT_TRUE(d.cancelButton()->isEnabled());
  d.answer = true;
  d.setCancel();
  EXPECT_EQ(d.asked, 2);
  EXPECT_TRUE(progress.isCancelled());
  EXPECT_FALSE(d.cancelButton()->isEnabled());
  EXPECT_EQ(d.label()->text(), "Process is canceled, wait for end...");
  d.setCancel();  // already cancelled: not asked again
  EXPECT_EQ(d.asked, 2);
  d.processFinished();
  EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_F(CompileTest, WithoutProgressTheDialogEndsRejected) {
  AnsweringDialog d;
  d.setProgress(nullptr);
  EXPECT_EQ(d.bar()->value(), 0);
  d.show();
  // With no progress object there is nothing to cancel, so the dialog ends at once without the
  // question.
  d.setCancel();
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(d.asked, 0);
}

}  // namespace

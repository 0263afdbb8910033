#include "engine/BatchRun.h"

#include "core/Product.h"
#include "engine/CalcThread.h"
#include "engine/RunImage.h"
#include "gui/TavroProgressWindow.h"
#include "GPGPU/OpenCLlayout.h"
#include "retouch/kernels/BriselGPUFilter.h"
#include "retouch/kernels/StageClock.h"
#include "style/StyleRegistry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>

#include <memory>
#include <optional>

namespace Tavro {

namespace {

constexpr int kDisplayRange = 10000;
constexpr unsigned long kPollMs = 25;
constexpr int kTitleRoom = 160;

bool widgetsAvailable() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// The offscreen and minimal platforms draw nowhere: a modal box there would
// wait for an answer that never comes.
bool someoneCanAnswer() {
  if (!widgetsAvailable()) return false;
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

QString runTitle() {
  return QStringLiteral("%1 %2 v.%3")
      .arg(QLatin1String(organizationName), QLatin1String(productName), QLatin1String(productVersion));
}

}  // namespace

void criticalMessage(const QString& title, const QString& text) {
  if (!someoneCanAnswer()) {
    qCritical("%s: %s", qPrintable(title), qPrintable(text));
    return;
  }
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
  // A short text makes a box narrower than its title, which the window
  // manager then cuts ("TAVR... v.1.0"): room for the title, the window's
  // icon and its buttons.
  const int titleWidth = box.fontMetrics().horizontalAdvance(title) + kTitleRoom;
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
  box.exec();
}

int runBatch(const BatchHost& host, const Document::Filters::BriselParams& params, const CalcStages& stages,
             QString& errorText) {
  const QString title = runTitle();
  int16_t status = 0;
  DataStorage::PixelPlane plane;
  std::optional<Document::Filters::StageClock::Scope> fetchTime(std::in_place, "fetch");
  if (!host.fetch(plane)) {
    criticalMessage(title, QCoreApplication::translate("QObject", "Error loading image data from host application"));
    throw HostFetchFailure();
  }

  fetchTime.reset();
  // The graphics device is only opened for a run with work to do: its
  // kernels take a while to prepare.
  if (!CalcThread::leavesImageAsItIs(params)) {
    Document::Filters::StageClock::Scope gpuTime("initGPU");
    Document::Filters::initGPU();
  }
  GPGPU::OpenCLlayout* layer = GPGPU::OpenCLlayout::instance();

  CalcThread thread(stages);
  thread.progress.setDisplayRange(0, kDisplayRange);
  thread.progress.reset();
  std::unique_ptr<TavroProgressWindow> window;

  do {
    thread.image = &plane;
    thread.params = &params;
    thread.start(QThread::InheritPriority);
    qWarning("Launch of thread\n");
    // Made while the run goes: building and showing the window takes
    // longer than a small image's whole run.
    if (!window && widgetsAvailable()) {
      // In the product's style, as its window would be: the batch branch
      // opens no product window to install it.
      Style::applyStartupStyle();
      window = std::make_unique<TavroProgressWindow>(QCoreApplication::translate("QObject", "Brisel processing image"),
                                                     title, 0, kDisplayRange, nullptr);
      QObject::connect(window.get(), &QDialog::finished, &thread, &CalcThread::setCancel);
      window->show();
      window->setValue(thread.progress.displayValue());
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    while (!thread.wait(kPollMs)) {
      if (window) window->setValue(thread.progress.displayValue());
      QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  } while (layer->takeErrorFlag());
  layer->release();

  bool failed = false;
  if (!thread.succeeded || thread.isCancelled()) {
    if (thread.failed()) {
      // A stage gave up on its own: an error of the run, not a cancellation.
      failed = true;
      errorText = thread.errorText;
    } else {
      if (window) window->hide();
      criticalMessage(title, QCoreApplication::translate("QObject", "Canceled by user"));
    }
    status = -128;
  } else {
    Document::Filters::StageClock::Scope putTime("put");
    status = host.put(plane) ? 0 : -128;
  }
  if (window) window->hide();
  if (failed) return 2;
  return status == 0 ? 0 : status == -128 ? 1 : 2;
}

}  // namespace Tavro

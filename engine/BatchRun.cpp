#include "engine/BatchRun.h"

#include "core/Product.h"
#include "engine/CalcThread.h"
#include "engine/RunImage.h"
#include "gui/TavroProgressWindow.h"
#include "GPGPU/OpenCLlayout.h"
#include "retouch/BriselGPUFilter.h"
#include "retouch/StageClock.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace Tavro {

namespace {

constexpr int kDisplayRange = 10000;
constexpr unsigned long kPollMs = 25;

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

// The host's fetch on a thread of its own. finish() waits for it with the
// event loop running and gives its answer, or rethrows what it threw (a
// broken link); the destructor waits too, on every way out.
class ImageFetch {
public:
  ImageFetch(const BatchHost& host, DataStorage::PixelPlane& plane) {
    m_thread = std::thread([this, &host, &plane] {
      bool fetched = false;
      std::exception_ptr failure;
      try {
        Document::Filters::StageClock::Scope fetchTime("fetch");
        fetched = host.fetch(plane);
      } catch (...) {
        failure = std::current_exception();
      }
      std::lock_guard<std::mutex> lock(m_mutex);
      m_fetched = fetched;
      m_failure = failure;
      m_done = true;
      m_doneChanged.notify_all();
    });
  }
  ~ImageFetch() {
    if (m_thread.joinable()) m_thread.join();
  }
  ImageFetch(const ImageFetch&) = delete;
  ImageFetch& operator=(const ImageFetch&) = delete;

  bool finish() {
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_doneChanged.wait_for(lock, std::chrono::milliseconds(kFetchPumpMs), [this] { return m_done; })) break;
      }
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    m_thread.join();
    if (m_failure) std::rethrow_exception(m_failure);
    return m_fetched;
  }

private:
  static constexpr int kFetchPumpMs = 10;
  std::thread m_thread;
  std::mutex m_mutex;
  std::condition_variable m_doneChanged;
  bool m_done = false;
  bool m_fetched = false;
  std::exception_ptr m_failure;
};

}  // namespace

void criticalMessage(const QString& title, const QString& text) {
  if (!someoneCanAnswer()) {
    qCritical("%s: %s", qPrintable(title), qPrintable(text));
    return;
  }
  QMessageBox::critical(nullptr, title, text, QMessageBox::Ok);
}

int runBatch(const BatchHost& host, const Document::Filters::BriselParams& params, const CalcStages& stages,
             QString& errorText) {
  const QString title = runTitle();
  int16_t status = 0;
  DataStorage::PixelPlane plane;
  // The image comes over the link on a thread of its own while this thread
  // builds the progress window and opens the graphics device: neither has
  // to wait for the other. The window is shown only once the image is here.
  ImageFetch fetch(host, plane);
  std::unique_ptr<TavroProgressWindow> window;
  if (widgetsAvailable())
    window = std::make_unique<TavroProgressWindow>(QCoreApplication::translate("QObject", "Brisel processing image"),
                                                   title, 0, kDisplayRange, nullptr);
  // The graphics device is only opened for a run with work to do: its
  // kernels take a while to prepare.
  if (!CalcThread::leavesImageAsItIs(params)) {
    Document::Filters::StageClock::Scope gpuTime("initGPU");
    Document::Filters::initGPU();
  }
  if (!fetch.finish()) {
    window.reset();
    criticalMessage(title, QCoreApplication::translate("QObject", "Error loading image data from host application"));
    throw HostFetchFailure();
  }
  if (window) {
    window->show();
    window->setValue(0);
  }
  GPGPU::OpenCLlayout* layer = GPGPU::OpenCLlayout::instance();

  CalcThread thread(stages);
  thread.progress.setDisplayRange(0, kDisplayRange);
  thread.progress.reset();
  if (window) QObject::connect(window.get(), &QDialog::finished, &thread, &CalcThread::setCancel);

  do {
    thread.image = &plane;
    thread.params = &params;
    thread.start(QThread::InheritPriority);
    qWarning("Launch of thread\n");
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

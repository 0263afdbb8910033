/*
 * Moves the image between the interface thread and two worker threads, one for loading and one for
 * saving. A start call stores the callbacks, hands the thread its options and progress and starts
 * it; the thread's finished signal comes back through the event loop to a slot, which clears the
 * port's fields and calls the stored callback. m_busy spans the time from start to that slot, and
 * m_stopped silences everything once stop() has run.
 */
#include "engine/DataPort.h"

#include "document/EvalProgressBar.h"
#include "engine/TavroApplication.h"
#include "gui/QuitDialog.h"
#include "gui/docking/StandardButtonText.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>
#include <QWidget>

#include <functional>

namespace Tavro {

namespace {

// Pause between two passes of the wait loop: a save of 200 ms takes about 20 passes.
constexpr unsigned long kSaveWaitMs = 10;

void attachBar(Document::EvalProgressBar* bar, DataStorage::ProgressData& progress) {
  if (!bar) return;
  bar->SetProgressData(&progress);
  bar->SetMode(Document::EvalProgressBar::kNoCancel);
  bar->SetInnerVisible(false);
}

// Cancels a running thread and waits for it to end, however long it takes:
// the stages stop at their next look at the flag.
void cancelAndWait(QThread* thread, DataStorage::ProgressData& progress) {
  // An idle thread's flag is left alone: saveSucceeded() reads it later, and cancelling after the
  // end would turn a finished save into a failed one.
  if (!thread || !thread->isRunning()) return;
  progress.cancel();
  // Blocks without handling events, so the thread's finished slot runs only after control is back
  // in an event loop.
  thread->wait();
}

}  // namespace

DataPort::DataPort(QObject* parent)
    : QObject(parent),
      m_loadThread(new HostLoadThread(this)),
      m_saveThread(new HostSaveThread(this)),
      m_question([](QWidget* parent) { return GUI::quitDialog(parent, QString()); }) {
  // finished() is emitted on the worker; the queued connection makes the slots, and so the
  // callbacks, run on the port's thread.
  connect(m_loadThread.data(), SIGNAL(finished()), this, SLOT(hostLoadFinished()), Qt::QueuedConnection);
  connect(m_saveThread.data(), SIGNAL(finished()), this, SLOT(hostSaveFinished()), Qt::QueuedConnection);
  if (TavroApplication* app = TavroApplication::instance())
    connect(app, SIGNAL(languageChanged(const QString&)), this, SLOT(Retranslate()));
}

DataPort::~DataPort() {
  qWarning("~DataPort()\n");
  stop();
}

QString DataPort::interfaceLanguage() const {
  const TavroApplication* app = TavroApplication::instance();
  return app ? app->currentLanguage() : QStringLiteral("en");
}

void DataPort::startLoad(StartedCallback started, LoadedCallback loaded, Document::EvalProgressBar* bar) {
  // A refused start is silent: neither callback is stored or called. Callers that need to know
  // check isBusy() and isStopped() first.
  if (m_busy || m_stopped) return;
  m_busy = true;
  m_startedCallback = std::move(started);
  m_loadedCallback = std::move(loaded);
  m_loadThread->options = m_options;
  m_loadThread->progress.reset();
  attachBar(bar, m_loadThread->progress);
  // Called directly, before the thread starts, so it comes ahead of the loaded callback.
  if (m_startedCallback) m_startedCallback(QString());
  m_loadThread->start(QThread::LowPriority);
}

void DataPort::startSave(StartedCallback started, SavedCallback saved, Document::EvalProgressBar* bar,
                         const DataStorage::PixelPlane& image) {
  if (m_busy || m_stopped) return;
  m_busy = true;
  m_startedCallback = std::move(started);
  m_savedCallback = std::move(saved);
  m_saveThread->options = m_options;
  m_saveThread->progress.reset();
  attachBar(bar, m_saveThread->progress);
  m_saveThread->plane = image;
  if (m_startedCallback) m_startedCallback(QString());
  m_saveThread->start(QThread::LowPriority);
}

void DataPort::hostLoadFinished() {
  // A finished signal queued before stop() may still be delivered after it; the check keeps the
  // callback from running then.
  if (!m_stopped && m_loadThread) {
    HostLoadThread& t = *m_loadThread;
    // Moved out first: a callback that starts the next transfer finds the
    // port's fields already cleared.
    LoadedCallback loaded = std::move(m_loadedCallback);
    m_loadedCallback = nullptr;
    m_startedCallback = nullptr;
    m_busy = false;
    // A cancelled load counts as failed even if the thread had set its result to true.
    if (loaded) loaded(t.result && !t.progress.isCancelled(), QString(), t.info, t.full, t.preview);
    t.info.clear();
    t.full = DataStorage::PixelPlane();
    t.preview = DataStorage::PixelPlane();
  }
  m_busy = false;
}

void DataPort::hostSaveFinished() {
  if (!m_stopped && m_saveThread) {
    HostSaveThread& t = *m_saveThread;
    SavedCallback saved = std::move(m_savedCallback);
    m_savedCallback = nullptr;
    m_startedCallback = nullptr;
    m_busy = false;
    // The port lets go of its copy of the image before the callback runs.
    t.plane = DataStorage::PixelPlane();
    if (saved) saved(t.result && !t.progress.isCancelled(), QString());
  }
  m_busy = false;
}

// Also false after stop(), which clears the thread pointer.
bool DataPort::saveSucceeded() const {
  return m_saveThread && m_saveThread->result && !m_saveThread->progress.isCancelled();
}

void DataPort::pumpWhileSaving() {
  QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents;
  // Both conditions are needed: the thread can have ended while its finished slot is still queued,
  // and m_busy stays set until that slot has run. A load sets m_busy too, so the loop also waits
  // for one.
  while ((m_saveThread && m_saveThread->isRunning()) || m_busy) {
    QCoreApplication::processEvents(flags);
    // Only the first pass holds back user input. Later ones deliver all events, so other slots and
    // callbacks can run before this method returns.
    flags = QEventLoop::AllEvents;
    QThread::msleep(kSaveWaitMs);
  }
  // The finished signal is queued: make sure its slot ran.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool DataPort::waitForSave() {
  pumpWhileSaving();
  return saveSucceeded();
}

bool DataPort::confirmClose(QWidget* parent, bool ask, const std::function<bool()>& save) {
  // A running load is ended first, even when no question is asked and whatever the answer will be.
  if (m_loadThread) cancelAndWait(m_loadThread, m_loadThread->progress);
  if (!ask) return true;
  const int answer = m_question ? m_question(parent) : QMessageBox::Cancel;
  if (answer == QMessageBox::Save) {
    if (!save) throw std::bad_function_call();
    // The return value of save() is not used; the thread's result and cancel flag decide whether
    // the window may close.
    save();
    pumpWhileSaving();
    return saveSucceeded();
  }
  // Any answer other than Save and Cancel closes without saving.
  if (answer == QMessageBox::Cancel) return false;
  return true;
}

void DataPort::stop() {
  if (m_stopped) return;
  // Set before the waits, so finished signals arriving later call nothing and a second call, such
  // as the destructor's after an explicit stop, returns at once.
  m_stopped = true;
  if (m_loadThread) {
    cancelAndWait(m_loadThread, m_loadThread->progress);
    m_loadThread->deleteLater();
  }
  if (m_saveThread) {
    cancelAndWait(m_saveThread, m_saveThread->progress);
    m_saveThread->deleteLater();
  }
  // deleteLater() leaves the objects alive until the event loop deletes them; clearing the
  // pointers makes loadThread() and saveThread() null right away.
  m_loadThread.clear();
  m_saveThread.clear();
  m_startedCallback = nullptr;
  m_loadedCallback = nullptr;
  m_savedCallback = nullptr;
}

void DataPort::Retranslate() {
  for (const auto& entry : m_tipEntries) {
    if (!entry->widget) continue;
    // Command id 0 marks a control with its own tip texts, looked up again in its translation
    // context. Any other id names a standard button text and applies only to buttons.
    if (entry->commandId == 0) {
      entry->widget->setToolTip(QCoreApplication::translate(entry->context, entry->toolTip));
      entry->widget->setStatusTip(QCoreApplication::translate(entry->context, entry->statusTip));
    } else if (auto* button = qobject_cast<QAbstractButton*>(entry->widget)) {
      GUI::setStandardButtonText(button, entry->commandId);
    }
  }
}

void DataPort::closePrintPanel() {}
void DataPort::closeCropPanel(bool) {}
void DataPort::fileLoadFinished() {}
void DataPort::fileSaveFinished() {}

}  // namespace Tavro

#include "document/ThreadFilterUI.h"

#include "document/EvalProgressBar.h"
#include "document/WorkSpace.h"
#include "document/scenegraph/cSceneGraph.h"
#include "view/ImageWindow.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QThread>
#include <QTimerEvent>
#include <QWidget>

namespace Tavro::Document::Filters {

namespace {
// Alpha and the three extra channels: a single one of them can be edited on
// any layer kind.
constexpr uint32_t kLockAll = 0x10;

QString text(const char* source) {
  return QCoreApplication::translate("DocumentFilters", source);
}
}  // namespace

ThreadFilterUI::ThreadFilterUI(int layerKind) : m_layerKind(layerKind) {
  // The application object announces a new interface language; it is found
  // by its signal, as this library sits below the application.
  if (QCoreApplication* app = QCoreApplication::instance()) {
    const int signal = app->metaObject()->indexOfSignal("languageChanged(QString)");
    const int slot = metaObject()->indexOfMethod("Retranslate()");
    if (signal >= 0 && slot >= 0) connect(app, app->metaObject()->method(signal), this, metaObject()->method(slot));
  }
}

ThreadFilterUI::~ThreadFilterUI() {
  if (m_timerId != -1) killTimer(m_timerId);
  for (QWidget* w : {m_propertyPanel.data(), m_toolPalette.data()}) {
    if (w && !w->parentWidget()) {
      w->hide();
      w->deleteLater();
    }
  }
  StopThread();
}

QString ThreadFilterUI::NotApplicableReason(const WorkSpace* workSpace) const {
  QString reason = WorkSpaceFilter::NotApplicableReason(workSpace);
  if (!reason.isEmpty()) return reason;
  auto* ws = const_cast<WorkSpace*>(workSpace);
  const auto& ids = ws->Selection().layerIds;
  if (ids.empty()) return text(QT_TRANSLATE_NOOP("DocumentFilters", "No layer selected"));
  if (ids.size() > 1 || ids.front() == 0)
    return text(QT_TRANSLATE_NOOP("DocumentFilters", "More than one layer selected"));
  const uint32_t id = ids.front();
  const DocumentData* doc = ws->Document().get();
  if (!doc) return text(QT_TRANSLATE_NOOP("DocumentFilters", "Layer inaccessible"));
  if (m_layerKind != kAnyLayerKind) {
    const Layer::ptr_t& layer = doc->FindLayer(id);
    if (layer && int(layer->Kind()) != m_layerKind) {
      const uint32_t set = ws->CurrentChannelSet();
      const bool single = set && !(set & (set - 1));
      if (!(single && (set & DataStorage::kAlphaExtraBits)))
        return text(QT_TRANSLATE_NOOP("DocumentFilters", "Layer data has non-raster type"));
    }
  }
  if (!doc->IsLayerAccessible(id)) return text(QT_TRANSLATE_NOOP("DocumentFilters", "Layer inaccessible"));
  if (doc->TotalLocks(id) & kLockAll) return text(QT_TRANSLATE_NOOP("DocumentFilters", "All layer data locked"));
  return QString();
}

void ThreadFilterUI::OnConnectWorkSpace() {
  StartThread(this, "1SignalFromWorkThread( int, const void* )", false, QThread::LowPriority);
}

void ThreadFilterUI::OnDisconnectWorkSpace() {
  StopThread();
}

void ThreadFilterUI::OnAttachImageWindow() {
  m_progressBar = new EvalProgressBar(&Progress(), ImageWindow());
  connect(m_progressBar, &EvalProgressBar::Canceled, this, &ThreadFilterUI::CancelEval);
}

void ThreadFilterUI::OnDetachImageWindow() {
  if (Tavro::DataView::ImageWindow* window = ImageWindow()) window->SetProgressWidget(nullptr, 0);
  if (m_progressBar) m_progressBar->deleteLater();
  m_progressBar = nullptr;
}

void ThreadFilterUI::ScheduleDeferredUpdate() {
  if (m_timerId == -1) m_timerId = startTimer(kDeferredMs, Qt::CoarseTimer);
}

void ThreadFilterUI::SetActive(bool active) {
  if (IsActive() == active) return;
  if (!active && m_timerId != -1 && QThread::currentThread() == thread()) {
    killTimer(m_timerId);
    m_timerId = -1;
  }
  Progress().cancelled.store(active ? 0 : 1);
  WorkJobContext::SetActive(active);
}

void ThreadFilterUI::Retranslate() {
  if (m_progressBar) m_progressBar->retranslateUi();
}

void ThreadFilterUI::CancelEval() {
  SetActive(false);
}

void ThreadFilterUI::SignalFromWorkThread(int, const void*) {}

void ThreadFilterUI::timerEvent(QTimerEvent* event) {
  if (event->timerId() != m_timerId) return;
  killTimer(m_timerId);
  m_timerId = -1;
  OnDeferredTimer();
}

}  // namespace Tavro::Document::Filters

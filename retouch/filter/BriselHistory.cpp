// The filter's undo and redo: which of its three histories a command acts
// on, and what applying an entry does to the include mask, the result image
// and the views.

#include "retouch/filter/Brisel.h"

#include "retouch/brushes/EffectMaskMerge.h"
#include "retouch/filter/HistoryCommand.h"
#include "storage/PlaneCopy.h"
#include "view/ImageWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QMutexLocker>
#include <QTimer>

namespace Tavro::Document::Filters {

namespace {

// ChannelIds 1 to 16: what an image snapshot may restore.

// For the availability a full job's transaction is no stroke: its end
// moves the histories itself, and a command given meanwhile waits in the
// window for it. The command itself never runs beside a job.
HistoryContextInput contextInput(const Brisel& f, bool forCommand) {
  HistoryContextInput in;
  if (Tavro::DataView::ImageWindow* w = f.ImageWindow()) {
    in.hasImageWindow = true;
    in.splitMode = w->SplitMode();
    in.tabIndex = w->SplitTabbedIndex();
  }
  in.showMask = f.m_showMask;
  if (const ToolEntry* e = f.checkedTool()) {
    in.checkedTool = e->id;
    in.checkedToolEnabled = e->action && e->action->isEnabled();
  }
  const bool open = f.m_inTransaction.load();
  in.strokeOpen = forCommand ? open || f.IsWorking() : open && f.threadTask() == eTaskRunPen;
  return in;
}

QRect toQRect(const Rect& r) {
  return QRect(r.left, r.top, r.width(), r.height());
}

}  // namespace

int Brisel::undoRedoState() const {
  const int mask = historyAvailability(m_maskHistory.index, m_maskHistory.count());
  const int stroke = historyAvailability(m_strokeHistory.index, m_strokeHistory.count());
  switch (historyContext(contextInput(*this, false))) {
  case HistoryContext::Mask: return mask;
  case HistoryContext::Stroke: return stroke;
  case HistoryContext::MaskThenStroke: return mask | stroke;
  case HistoryContext::None: break;
  }
  return 0;
}

int Brisel::undoRedo(int bits) {
  const HistoryContext context = historyContext(contextInput(*this, true));
  if (context == HistoryContext::None) return 0;
  Tavro::DataView::ImageWindow* window = ImageWindow();

  HistoryActions act;
  act.applyMask = [this, window] {
    m_includeMask = m_maskHistory.current();
    m_includeMaskStep = m_maskHistory.currentId();
    m_resultReady = false;
    if (window) window->SetClickSwitchesTab(m_resultReady);
    const QSize size = m_includeMask.size();
    if (m_maskPyramid.levelCount() > 0 && m_maskPyramid.level(0).size() == size && m_cache.mergedMask.size() == size) {
      const Rect all(0, 0, size.width(), size.height());
      mergeIncludeMask(all, m_cache.mergedMask, m_includeMask, m_cache.toneMask);
      m_maskPyramid.setData(m_cache.mergedMask, kMaskChannel, all, Point(0, 0));
      m_maskPyramid.clearDirty();
      if (window && window->SplitMode() != kSplitTabbed) later(&Brisel::OnViewAreaChanged);
    }
    emit stackStateChanged();
  };
  act.applySnapshot = [this](const QRect& q) {
    const Rect area(q.left(), q.top(), q.left() + q.width(), q.top() + q.height());
    const DataStorage::PixelPlane& snapshot = m_imageHistory.current();
    if (!area.isEmpty() && snapshot.width() > 0) {
      DataStorage::copy(m_resultPlane, snapshot, DataStorage::kIdBits, area, area.topLeft());
      if (m_resultPyramid.levelCount() > 0) {
        const uint32_t mask = m_resultPyramid.level(0).channelMask(DataStorage::kIdBits);
        m_resultPyramid.setData(snapshot, mask, area, area.topLeft());
        m_resultPyramid.clearDirty();
      }
    }
    emit stackStateChanged();
  };
  act.resultReady = [this] { return m_resultReady; };
  act.askForResult = [this, window] {
    showMessage(window, QCoreApplication::translate("PluginUIClass", "Warning"),
                QCoreApplication::translate("BriselUIClass", "Result must be ready. Press 'Run', please."));
  };
  act.postRedo = [this](int historyIndex) {
    const StrokeRecord& record = m_strokeHistory.current();
    StrokeJob job;
    job.tool = record.tool;
    job.action = StrokeJob::kReplay;
    job.x = 0;
    job.y = 0;
    job.serial = ++m_strokes.serial;
    job.historyIndex = historyIndex;
    job.brushSize = 0;
    job.hardness = 0.0f;
    job.pressure = 1.0f;
    {
      QMutexLocker lock(&m_strokes.optionsLock);
      m_strokes.options[job.serial] = record.options;
    }
    m_threadTask.store(eTaskRunPen);
    qWarning("setParamValue(stackState): m_threadTask = eTaskRunPen");
    if (!IsActive()) SetActive(true);
    StartJob(&job);
  };
  const std::function<QRect(const StrokeRecord&)> areaOf = [](const StrokeRecord& r) { return toQRect(r.area); };
  const int answer = runHistoryCommand(context, bits, m_maskHistory, m_strokeHistory, m_imageHistory, areaOf, act);
  // Redone up to the last one: nothing is set aside any more.
  if (m_strokeHistory.index >= m_strokeHistory.count() - 1) m_strokesSetAside = false;
  return answer;
}

}  // namespace Tavro::Document::Filters

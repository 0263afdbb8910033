// The filter's task machine: the request handlers choose the work thread's
// task, stop what runs and post the job; the work-context hooks take stroke
// jobs over and run the chosen job on the work thread.

#include "retouch/filter/Brisel.h"

#include "document/WorkSpace.h"
#include "gpu/FastViewport.h"
#include "retouch/pipeline/InteractiveRuns.h"
#include "retouch/pipeline/StartupCache.h"
#include "view/ImageWindow.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QMutexLocker>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Tavro::Document::Filters {

namespace {
// The lookup goes by context and source text, so a string passed here must be the same literal
// that QT_TRANSLATE_NOOP marks under BriselUIClass. Qt hands back the source text when it has no
// translation.
QString uiText(const char* source) {
  return QCoreApplication::translate("BriselUIClass", source);
}
}  // namespace

bool Brisel::hasDocument() const {
  const WorkSpace* ws = GetWorkSpace();
  return ws && ws->Document();
}

// Gives an empty rectangle while the source pyramid has no levels, since level(0) exists only
// after that check.
Rect Brisel::imageRect() const {
  if (m_sourcePyramid.levelCount() == 0) return Rect(0, 0, 0, 0);
  const QSize s = m_sourcePyramid.level(0).size();
  return Rect(0, 0, s.width(), s.height());
}

// m_stopDepth is above zero for the whole of CancelEval(), which is how OnViewAreaChanged() knows
// it was called from inside a stop and must put itself off. It is a counter, so nested stops keep
// the mark until the outermost one ends.
void Brisel::stopRunning() {
  if (!IsWorking() && !m_inTransaction.load()) return;
  ++m_stopDepth;
  CancelEval();
  --m_stopDepth;
}

void Brisel::startTask(int task, const char* line) {
  if (m_viewAreaDeferred) {
    m_viewAreaDeferred = false;
    // A view change that came during the stop runs after this request,
    // unless this run covers the view: the whole image, or a mask run,
    // whose end asks for the view again.
    const bool covered = task == eTaskRunVArea || task == eTaskRun || task == eTaskRunAndRedo || task == eTaskRunMask;
    if (!covered) later(&Brisel::OnViewAreaChanged);
  }
  // Stored before StartJob(), because HasJob() and DoJob() choose their work from m_threadTask.
  // The null job means there is no stroke to queue.
  m_threadTask.store(task);
  qWarning("%s", line);
  SetActive(true);
  StartJob(nullptr);
}

void Brisel::OnCalcResult() {
  fromScreenTo(m_params);
  if (!hasDocument()) return;
  stopRunning();
  startTask(eTaskRun, "OnCalcResult(): m_threadTask = eTaskRun");
}

void Brisel::OnCalcResultAndRedo() {
  fromScreenTo(m_params);
  if (!hasDocument()) return;
  stopRunning();
  startTask(eTaskRunAndRedo, "OnCalcResultAndRedo(): m_threadTask = eTaskRunAndRedo");
}

void Brisel::OnCalcPreview() {
  qWarning("OnCalcPreview() exec");
  recalcPreview();
}

void Brisel::recalcPreview() {
  if (!hasDocument() || !ImageWindow()) return;
  qWarning("recalcPreview() exec");
  m_previewRect = m_previewTool.effectRect;
  stopRunning();
  startTask(eTaskRunPreview, "recalcPreview(): m_threadTask = eTaskRunPreview");
}

void Brisel::OnCalcMask() {
  qWarning("OnCalcMask() exec");
  recalcMask();
}

void Brisel::recalcMask() {
  if (!hasDocument() || !ImageWindow()) return;
  qWarning("recalcMask() exec");
  stopRunning();
  startTask(eTaskRunMask, "recalcMask(): m_threadTask = eTaskRunMask");
}

void Brisel::OnViewAreaChanged() {
  Tavro::DataView::ImageWindow* window = ImageWindow();
  if (!hasDocument() || !window || m_resultReady) return;
  // Arrived while a request waits for the running job to stop (from that
  // wait's event processing): a second wait inside the first would only
  // stack; the change is taken up once the stop has ended.
  if (m_stopDepth > 0) {
    m_viewAreaDeferred = true;
    return;
  }
  qWarning("OnViewAreaChanged() exec");
  stopRunning();
  m_viewAreaDeferred = false;  // the view is mapped below, after the stop
  // The view may have moved while the old job was stopped: map it now.
  window = ImageWindow();
  Tavro::GPU::FastViewport* vp = window ? window->MasterViewport() : nullptr;
  if (vp) {
    // The far edges are built as left + width because QRect::right() is one less: a viewport at 0
    // with width 800 must map up to 800, not 799. Without a viewport, m_viewAreaRect keeps its
    // last value.
    const QRect local = vp->LocalRect();
    const Tavro::GPU::DRect area = vp->MapViewportToImage(
        Tavro::GPU::DRect(local.left(), local.top(), local.left() + local.width(), local.top() + local.height()));
    m_viewAreaRect = Rect(int(std::trunc(area.left)), int(std::trunc(area.top)), int(std::trunc(area.right)),
                          int(std::trunc(area.bottom)));
  }
  startTask(eTaskRunVArea, "OnViewAreaChanged(): m_threadTask = eTaskRunVArea");
}

// Through pOk, which may be null, the caller learns whether the user let the request go on. It is
// set before the run is requested and says nothing about the run's outcome.
void Brisel::OnCheckAndCalcResult(bool* pOk) {
  const int n = m_strokeHistory.count();
  const int i = m_strokeHistory.index;
  // True only when there is no stroke to repeat. Index 0 of 1 entry passes (0 >= 0) and runs at
  // once; index 0 of 3 fails (0 >= 2), as does index 2 of 3, so both go on to the question.
  if (i < 1 && i >= n - 1) {
    if (pOk) *pOk = true;
    OnCalcResult();
    return;
  }
  // An earlier answer is reused without asking: 1 stands for Yes, 2 for No. Cancel is not stored,
  // so the next request asks again.
  if (m_redoAnswer == 1 || m_redoAnswer == 2) {
    if (pOk) *pOk = true;
    if (m_redoAnswer == 1)
      OnCalcResultAndRedo();
    else
      OnCalcResult();
    return;
  }
  const int answer = askRepeatStrokes();
  if (answer == QMessageBox::Yes) {
    m_redoAnswer = 1;
    if (pOk) *pOk = true;
    OnCalcResultAndRedo();
  } else if (answer == QMessageBox::No) {
    m_redoAnswer = 2;
    if (pOk) *pOk = true;
    OnCalcResult();
  } else if (pOk) {
    *pOk = false;
  }
}

int Brisel::askRepeatStrokes() {
  QWidget* parent = ImageWindow();
  const QString title = uiText(QT_TRANSLATE_NOOP("BriselUIClass", "Warning"));
  const QString text = uiText(QT_TRANSLATE_NOOP("BriselUIClass", "Repeat the changes made with Retouching Tools ?"));
  // A set hook replaces the message box. Its result must be a QMessageBox button value, as the
  // callers compare it with Yes and No and treat the rest as Cancel.
  if (m_askHook) return m_askHook(parent, title, text);
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
  return box.exec();
}

bool Brisel::strokesSetAside() const {
  return m_strokesSetAside && m_strokeHistory.index < m_strokeHistory.count() - 1;
}

// Returns 1 when a run with redo was requested, 0 when nothing is set aside or the answer is No,
// and -1 on Cancel. Unlike OnCheckAndCalcResult(), No starts no run here, so the caller has to
// carry on itself.
int Brisel::askAboutSetAsideStrokes() {
  if (!strokesSetAside()) return 0;
  const int answer = m_redoAnswer == 1   ? int(QMessageBox::Yes)
                     : m_redoAnswer == 2 ? int(QMessageBox::No)
                                         : askRepeatStrokes();
  if (answer == QMessageBox::Yes) {
    m_redoAnswer = 1;
    OnCalcResultAndRedo();
    return 1;
  }
  if (answer == QMessageBox::No) {
    m_redoAnswer = 2;
    return 0;
  }
  return -1;
}

void Brisel::OnExitAccepted() {
  if (panelExists()) m_propertyPanel->setEnabled(false);
  OnCalcResult();
  // The full run goes on in the work thread, so the isolation group may be closed only after this
  // wait. User input is held back meanwhile.
  WaitForIdle(QEventLoop::ExcludeUserInputEvents);
  if (m_isolationGroup != 0) {
    const int group = m_isolationGroup;
    // Cleared before the group is ended, so a second call arriving in between finds 0 and does not
    // end it twice.
    m_isolationGroup = 0;
    if (WorkSpace* ws = GetWorkSpace()) ws->EndIsolationGroup(group, true);
  }
}

void Brisel::OnExitCanceled() {
  if (panelExists()) m_propertyPanel->setEnabled(false);
  stopRunning();
  // Otherwise the next startTask() could post a view run left over from the cancelled session.
  m_viewAreaDeferred = false;
  if (m_isolationGroup != 0) {
    const int group = m_isolationGroup;
    m_isolationGroup = 0;
    WorkSpace* ws = GetWorkSpace();
    if (ws && ws->History().FindNode(group)) ws->EndIsolationGroup(group, false);
  }
}

// The preview is clipped to the image size and either centred, kept around its old middle, or put
// at the top left corner when there was no old rectangle.
void Brisel::updatePreviewSize(bool centre, bool recalc) {
  if (m_sourcePyramid.levelCount() == 0) return;
  qWarning("updatePreviewSize() exec");
  const QSize image = m_sourcePyramid.level(0).size();
  const int w = image.width();
  const int h = image.height();
  const int pw = std::min(m_previewSize, w);
  const int ph = std::min(m_previewSize, h);
  const Rect old = m_previewTool.effectRect;
  int left = 0;
  int top = 0;
  if (centre) {
    left = (w - pw) / 2;
    top = (h - ph) / 2;
  } else if (!old.isEmpty()) {
    left = (old.left + old.right) / 2 - pw / 2;
    top = (old.top + old.bottom) / 2 - ph / 2;
    // Shifts the rectangle back inside without shrinking it. With an image 1000 wide, a preview of
    // 500 and an old span of 700 to 900, left is 800 - 250 = 550, which would end at 1050, so it
    // becomes 500.
    if (left + pw > w) left = w - pw;
    if (top + ph > h) top = h - ph;
    left = std::max(left, 0);
    top = std::max(top, 0);
  }
  m_previewTool.SetEffectRect(Rect(left, top, left + pw, top + ph), true);
  Tavro::DataView::ImageWindow* window = ImageWindow();
  if (recalc && window && window->Tool() == &m_previewTool && m_previewTool.rectVisible) recalcPreview();
}

void Brisel::startStartup() {
  if (m_cache.thread.busy()) return;
  startCache(m_cache, false, nullptr);
}

void Brisel::PrepareJob(const void* job) {
  if (!job) return;
  QMutexLocker lock(&m_strokes.queueLock);
  m_strokes.pending.push_back(*static_cast<const StrokeJob*>(job));
}

bool Brisel::HasJob() {
  const int task = m_threadTask.load();
  // Relies on the run tasks being contiguous in the enum. For them the queue is not touched, and
  // queued strokes stay pending.
  if (task >= eTaskRunPreview && task <= eTaskRunVArea) return true;
  QMutexLocker lock(&m_strokes.queueLock);
  if (m_strokes.pending.empty()) return false;
  // Moves the list nodes without copying, in press order, behind jobs already taken over, and
  // leaves pending empty.
  m_strokes.running.splice(m_strokes.running.end(), m_strokes.pending);
  return true;
}

void Brisel::DoJob() {
  const int task = m_threadTask.load();
  if (task == eTaskNone) return;
  // Strokes leave before kReportBegin, so the begin, commit and rollback reports below belong to
  // the other tasks.
  if (task == eTaskRunPen) {
    runStrokeJob();
    return;
  }
  SignalToGUI(kReportBegin, nullptr);
  DataStorage::ProgressData& progress = Progress();
  progress.reset();
  bool ok = false;
  switch (task) {
  case eTaskRunPreview: ok = RunPreview(m_run, m_previewRect, m_previewPlane, &progress); break;
  case eTaskRunMask: ok = RunMask(m_run, &progress); break;
  case eTaskRun:
  // Both tasks compute the same result here; the repeating of strokes is not part of this step.
  case eTaskRunAndRedo: ok = RunCore(m_run, imageRect(), &progress); break;
  case eTaskRunVArea: ok = RunCore(m_run, m_viewAreaRect, &progress); break;
  default: break;
  }
  // A run that succeeded is still rolled back if it was cancelled or the thread was deactivated
  // meanwhile. An unknown task leaves ok false and ends in a rollback too, so the begin report is
  // always followed by one of the two.
  ok = ok && !progress.isCancelled() && IsActive();
  SignalToGUI(ok ? kReportCommit : kReportRollback, nullptr);
}

}  // namespace Tavro::Document::Filters

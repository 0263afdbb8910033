// The filter's transactions and the handling of its work thread's reports:
// each stroke and each full job runs inside a filter transaction; the end
// report applies a job's result to the display pyramids and records brush
// work in the filter's histories.

#include "retouch/filter/Brisel.h"

#include "GPGPU/OpenCLlayout.h"
#include "core/Product.h"
#include "document/EvalProgressBar.h"
#include "document/WorkSpace.h"
#include "processing/blur/GaussianKernel.h"
#include "retouch/brushes/EffectMaskMerge.h"
#include "retouch/pipeline/PresetPreview.h"
#include "storage/ChannelCopy.h"
#include "storage/ChannelTraits.h"
#include "storage/ColorExchange.h"
#include "storage/Tile.h"
#include "storage/TileGrid.h"
#include "storage/TileMemory.h"
#include "view/ImageWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QMessageBox>
#include <QMetaClassInfo>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <unordered_set>

Q_LOGGING_CATEGORY(lcBriselMemory, "lib.brisel.memory", QtWarningMsg)

namespace Tavro::Document::Filters {

namespace {

// Bytes of tile arrays not counted before: a tile that several channels
// share belongs to the first that names it.
class TileTally {
public:
  // The set's insert reports whether the tile is new, so a second channel naming the same tile
  // adds 0 bytes. Tiles without data are skipped and not remembered.
  std::size_t add(const DataStorage::DataChannel& c) {
    std::size_t bytes = 0;
    for (uint32_t i = 0; i < c.tileCount(); ++i) {
      const DataStorage::Detail::Tile* t = c.tileIdentity(i);
      if (t && t->data() && m_seen.insert(t).second)
        bytes += std::size_t(DataStorage::TileGrid::kTileSize) * DataStorage::TileGrid::kTileSize * t->elementSize();
    }
    return bytes;
  }
  // The levels' channels as they are: an empty rectangle brings nothing up
  // to date.
  std::size_t add(DataStorage::DataPyramid& pyramid) {
    std::size_t bytes = 0;
    for (int level = 0; level < pyramid.levelCount(); ++level)
      for (int id = 0; id < DataStorage::DataPyramid::kLevelSlots; ++id)
        if (const DataStorage::DataChannel* c = pyramid.level(level).channel(Rect(0, 0, 0, 0), id)) bytes += add(*c);
    return bytes;
  }
  std::size_t add(const DataStorage::PixelPlane& p) {
    std::size_t bytes = 0;
    for (int id = 0; id < DataStorage::kPlaneIdEnd; ++id)
      if (const DataStorage::DataChannel* c = p.channel(id)) bytes += add(*c);
    return bytes;
  }

private:
  // Tile addresses serve only as identities and are never followed, so a tally makes sense only
  // while the counted channels stay alive.
  std::unordered_set<const void*> m_seen;
};

constexpr int kBlurLevels = 255;
constexpr int kBlurTaps = 30;
constexpr int kProgressDelayMs = 500;
constexpr int kProgressHideMs = 1000;
// Stroke options beside those the tool table binds.
constexpr int kOptColour = 12;
constexpr int kOptCloneFromOriginal = 22;
// A clone tool id without a palette entry.
constexpr int kToolVexlarAlt = 9;

QString taskName(int task) {
  return task == 0 ? QStringLiteral("eTaskNone") : QStringLiteral("current tool");
}

bool isMaskBrush(int tool) {
  return strokeKind(tool) == StrokeKind::MaskBrush;
}

bool isImageBrush(int tool) {
  return strokeKind(tool) == StrokeKind::ImageBrush;
}

bool isPointTool(int tool) {
  return strokeKind(tool) == StrokeKind::PointTool;
}

}  // namespace

// An installed hook replaces the box entirely; otherwise the call blocks until the user closes the
// modal box.
void Brisel::showMessage(QWidget* parent, const QString& title, const QString& text) {
  if (m_messageHook) {
    m_messageHook(parent, title, text);
    return;
  }
  QMessageBox::warning(parent, title, text, QMessageBox::Ok);
}

void Brisel::postMessage(QWidget* parent, const QString& title, const QString& text) {
  // Shown after the report handler returns: a modal box must not keep the
  // work thread blocked in its report while a cancel waits for it.
  QPointer<QWidget> guard(parent);
  // A null guard alone could mean either that no parent was given or that the parent has since
  // been destroyed. Only the second case drops the message.
  const bool hadParent = parent != nullptr;
  // With this as the context object, the pending call is dropped if the filter is destroyed first.
  QTimer::singleShot(0, this, [this, guard, hadParent, title, text] {
    if (hadParent && !guard) return;
    showMessage(guard.data(), title, text);
  });
}

// Clears the traces of the previous stroke, then prepares by tool kind. Mask brushes and point
// tools need nothing more, image brushes get a backup and an effect plane, and other tools open a
// workspace transaction, the one place where flags is used. Returns false only for a null job.
bool Brisel::TransactionBegin(const StrokeJob* job, int flags) {
  qWarning("TransactionBegin().+\n");
  if (!job) {
    qWarning("TransactionBegin( null ).-\n");
    return false;
  }
  m_inTransaction.store(true);
  m_strokes.dirtyRegion.clear();
  m_strokes.changedRegion.clear();
  m_changedRect = Rect(0, 0, 0, 0);
  m_errMess.clear();
  m_strokes.dabs.clear();
  const int tool = job->tool;
  if (isMaskBrush(tool)) {
    qWarning("TransactionBegin( eToolPen-before ).-\n");
    return true;
  }
  if (isPointTool(tool)) {
    qWarning("TransactionBegin( eToolSpot ).-\n");
    return true;
  }
  if (isImageBrush(tool)) {
    // This copy is what TransactionRollback puts back, so it must be taken before the stroke
    // paints.
    m_strokes.base = m_resultPlane;
    const int w = m_resultPlane.width();
    const int h = m_resultPlane.height();
    const int type = m_resultPlane.colorChannelType();
    if (m_strokes.alpha.width() != w || m_strokes.alpha.height() != h || m_strokes.alpha.type() != type)
      m_strokes.alpha = DataStorage::DataChannel(w, h, type);
    if (m_strokes.coverage.width() != w || m_strokes.coverage.height() != h)
      m_strokes.coverage = DataStorage::DataChannel(w, h, DataStorage::kTypeU16);
    const uint16_t zero = 0;
    // Coverage starts at zero for every stroke, even when the channel is reused, because the
    // commit stores it as that stroke's mask.
    m_strokes.coverage.fill(m_strokes.coverage.bounds(), &zero);
    QMap<int, QVariant> options;
    {
      QMutexLocker lock(&m_strokes.optionsLock);
      // Copied out under the lock so that the lock is not held during the plane work below. An
      // unknown serial yields an empty map, and its options then read as 0 or false.
      options = m_strokes.options.value(job->serial);
    }
    if (tool == kToolHistoryBrush) {
      // Option value 0, also the result of a missing option, restores from level 0 of the source
      // pyramid; other values take the original plane.
      if (options.value(kOptRestoreFrom).toInt() == 0)
        m_strokes.effect = m_sourcePyramid.levelCount() ? DataStorage::PixelPlane(m_sourcePyramid.level(0))
                                                        : DataStorage::PixelPlane();
      else
        m_strokes.effect = m_originalPlane;
    } else if (tool == kToolVexlar || tool == kToolVexlarAlt) {
      if (options.value(kOptCloneFromOriginal).toBool()) {
        m_strokes.effect = m_originalPlane;
      } else {
        // Cloning from the current image reads the state before the stroke. The clone area is
        // invalidated and its flags, one per tile of the image, go back to 0.
        m_strokes.effect = m_strokes.base;
        m_strokes.cloneArea.valid = false;
        const size_t tiles = size_t(DataStorage::TileGrid::tilesFor(w)) * size_t(DataStorage::TileGrid::tilesFor(h));
        m_strokes.cloneArea.tiles.assign(tiles, 0);
      }
      m_strokes.cloneArea.region.clear();
    } else if (tool == kToolBlur) {
      m_strokes.previousCoverage = m_strokes.coverage;
      // The option holds tenths. A value of 50 gives s = 5.0, so level 51 gets 51 * 5 / 255 = 1.0
      // and level 255 gets the full 5.0. Level k sits at index k - 1.
      const float s = float(options.value(kOptBlurRadius).toInt()) / 10.0f;
      for (int k = 1; k <= kBlurLevels; ++k)
        DataStorage::gaussianKernel(m_strokes.blurKernels[k - 1], kBlurTaps, float(k) * s / float(kBlurLevels));
      m_strokes.effect = m_resultPlane;
    } else if (tool == kToolTeeth || (tool >= 14 && tool <= 16)) {
      const QVariant v = options.value(kOptColour);
      // A missing or unconvertible option leaves an invalid QColor here instead of failing.
      const QColor colour = v.canConvert<QColor>() ? v.value<QColor>() : QColor();
      // A fresh plane: the fill must not reach the result the copy shares.
      m_strokes.effect =
          DataStorage::PixelPlane(m_resultPlane.channelMask(DataStorage::kIdBits), type, w, h, m_resultPlane.profile());
      fillPlaneColour(m_strokes.effect, Rect(0, 0, w, h), DataStorage::ColorExchange(colour));
    }
    qWarning("TransactionBegin( eToolPen-after ).-\n");
    return true;
  }
  if (WorkSpace* ws = GetWorkSpace()) {
    // The undo step carries the untranslated name; the history translates it.
    const QMetaObject* mo = metaObject();
    const QString name = QString::fromLatin1(mo->classInfo(mo->indexOfClassInfo("FilterName")).value());
    ws->TransactionBegin(name, FilterIcon(), flags);
  }
  qWarning("TransactionBegin().-\n");
  return true;
}

// Publishes what was painted since the last update: the dirty areas join the stroke's total and
// are copied to the matching display pyramid. The dirty region is cleared last because the copy
// still reads it.
void Brisel::TransactionUpdate(const StrokeJob* job) {
  if (!job || m_strokes.dirtyRegion.isEmpty()) return;
  if (m_strokes.changedRegion.isEmpty()) {
    m_strokes.changedRegion = m_strokes.dirtyRegion;
  } else {
    for (const Rect& r : m_strokes.dirtyRegion) m_strokes.changedRegion.add(r);
  }
  const int tool = job->tool;
  if (isMaskBrush(tool)) {
    if (m_maskPyramid.levelCount() > 0) {
      // Mask brushes show the merged mask, that is the tone mask combined with the brushed one,
      // not the brushed mask alone.
      m_maskPyramid.setData(m_cache.mergedMask, kMaskChannel, m_strokes.dirtyRegion, Point(0, 0));
      m_maskPyramid.clearDirty();
    }
  } else if (isImageBrush(tool) || isPointTool(tool)) {
    if (m_resultPyramid.levelCount() > 0) {
      const uint32_t mask = m_resultPyramid.level(0).channelMask(DataStorage::kIdBits);
      m_resultPyramid.setData(m_resultPlane, mask, m_strokes.dirtyRegion, Point(0, 0));
      m_resultPyramid.clearDirty();
    }
  }
  m_strokes.dirtyRegion.clear();
}

// Ends a stroke by recording it in the histories. The open flag is dropped at once, so a second
// commit or a late rollback finds nothing to do.
void Brisel::TransactionCommit(const StrokeJob* job) {
  qWarning("TransactionCommit().+\n");
  if (!m_inTransaction.load()) return;
  m_inTransaction.store(false);
  if (!job) {
    qWarning("TransactionCommit( null ).-\n");
    return;
  }
  // The last dabs may still be only in the dirty region. Without this flush a short stroke that
  // had no update would look unchanged below and never reach the history.
  if (!m_strokes.dirtyRegion.isEmpty()) TransactionUpdate(job);
  if (m_strokes.changedRegion.isEmpty()) {
    // A point tool that found nothing to change tells why.
    if (!m_errMess.isEmpty()) postMessage(nullptr, QString::fromLatin1(productName), m_errMess);
    {
      QMutexLocker lock(&m_strokes.optionsLock);
      m_strokes.options.remove(job->serial);
    }
    // The buttons were read while the stroke was open.
    emit stackStateChanged();
    qWarning("TransactionCommit( rg.empty ).-\n");
    return;
  }
  const int tool = job->tool;
  if (isMaskBrush(tool)) {
    m_maskHistory.push(m_includeMask);
    // Read after the push, so the id names the new mask step; the view-area commit compares cell
    // states built from this id.
    m_includeMaskStep = m_maskHistory.currentId();
    // The mask has changed, so the computed result no longer belongs to it.
    m_resultReady = false;
    if (Tavro::DataView::ImageWindow* window = ImageWindow()) window->SetClickSwitchesTab(m_resultReady);
  } else if (isImageBrush(tool) || isPointTool(tool)) {
    // A replayed stroke already has its record in the history; pushing it again would duplicate it
    // while the replay walks that same history.
    if (job->action != StrokeJob::kReplay) {
      StrokeRecord record;
      record.tool = tool;
      {
        QMutexLocker lock(&m_strokes.optionsLock);
        record.options = m_strokes.options.value(job->serial);
      }
      // The recorded area is clipped to the image. For a 1000 by 800 result, a change starting at
      // 950, 780 and 100 square keeps only 50 by 20.
      Rect area = m_changedRect;
      if (!area.isEmpty() && m_resultPyramid.levelCount() > 0) {
        const QSize s = m_resultPyramid.level(0).size();
        area = area.intersected(Rect(0, 0, s.width(), s.height()));
      }
      record.area = area;
      if (isImageBrush(tool)) record.mask = m_strokes.coverage;
      if (tool == kToolTeeth) record.dabs = std::move(m_strokes.dabs);
      // Brings the list to a known empty state, whether or not it was just moved into the record.
      m_strokes.dabs.clear();
      m_strokeHistory.push(record);
      m_strokesSetAside = false;
    }
    // Replays push here too. The first image is the full job's result and the first stroke record
    // is an empty one, so each committed stroke adds its image at the matching position.
    m_imageHistory.push(m_resultPlane);
  }
  if (tool == 0) {
    qWarning("TransactionCommit().-\n");
    return;
  }
  // Replays stay silent; fullJobReport emits the signal once after the whole series.
  if (job->action != StrokeJob::kReplay) emit stackStateChanged();
  {
    QMutexLocker lock(&m_strokes.optionsLock);
    m_strokes.options.remove(job->serial);
  }
  qWarning("TransactionCommit().-\n");
}

// Undoes an open stroke: closes the transaction, restores pixels or mask over all touched areas,
// then reports the error text if there is one. Nothing is pushed to a history.
void Brisel::TransactionRollback(const StrokeJob* job) {
  qWarning("TransactionRollback().+\n");
  if (!job) return;
  if (!m_inTransaction.load()) {
    qWarning("TransactionRollback().-???\n");
    return;
  }
  m_inTransaction.store(false);
  // A stopped stroke takes no late release.
  if (job->serial == m_strokes.pressedSerial) m_strokes.pressedSerial = -1;
  WorkSpace* ws = GetWorkSpace();
  if (ws && ws->InTransaction()) {
    ws->TransactionRollback();
    qWarning("TransactionRollback().rollback\n");
  }
  // What the stroke already painted goes, so the display and the history
  // agree: image brushes from the copy taken at the begin, mask brushes
  // from the mask history.
  for (const Rect& r : m_strokes.dirtyRegion) m_strokes.changedRegion.add(r);
  // The dirty areas were added to the changed region first, because paint not yet displayed has to
  // be undone as well.
  m_strokes.dirtyRegion.clear();
  const int tool = job->tool;
  if (!m_strokes.changedRegion.isEmpty()) {
    // The backup is used only if it has the size of the present result; one taken from an image of
    // another size must not replace it.
    if (isImageBrush(tool) && m_strokes.base.width() == m_resultPlane.width() &&
        m_strokes.base.height() == m_resultPlane.height()) {
      m_resultPlane = m_strokes.base;
      if (m_resultPyramid.levelCount() > 0) {
        const uint32_t mask = m_resultPyramid.level(0).channelMask(DataStorage::kIdBits);
        m_resultPyramid.setData(m_resultPlane, mask, m_strokes.changedRegion, Point(0, 0));
        m_resultPyramid.clearDirty();
      }
    } else if (isMaskBrush(tool) && m_maskHistory.count() > 0) {
      // A stroke's mask is pushed only at its commit, so the current history entry is still the
      // mask from before this stroke.
      m_includeMask = m_maskHistory.current();
      // Merging needs all three masks at one size. If they differ, the brushed mask is still
      // restored, but the merged mask and its view stay as they are.
      const bool merged = m_cache.mergedMask.size() == m_includeMask.size() &&
                          m_cache.toneMask.size() == m_includeMask.size();
      for (const Rect& r : m_strokes.changedRegion) {
        const Rect c = r.intersected(m_includeMask.bounds());
        if (merged && !c.isEmpty()) mergeIncludeMask(c, m_cache.mergedMask, m_includeMask, m_cache.toneMask);
      }
      if (merged && m_maskPyramid.levelCount() > 0) {
        m_maskPyramid.setData(m_cache.mergedMask, kMaskChannel, m_strokes.changedRegion, Point(0, 0));
        m_maskPyramid.clearDirty();
      }
    }
  }
  if (!m_errMess.isEmpty()) {
    postMessage(nullptr, QString::fromLatin1(productName), m_errMess);
    qWarning("m_errMess = '%s'\n", m_errMess.toLocal8Bit().constData());
  }
  {
    QMutexLocker lock(&m_strokes.optionsLock);
    // Options are stored per serial, and this serial is finished, so its entry would otherwise
    // stay in the map.
    m_strokes.options.remove(job->serial);
  }
  emit stackStateChanged();
  qWarning("TransactionRollback().-\n");
}

// Gives the first entry in the table whose action is checked, or null when none is. Entries
// without an action are passed over.
const ToolEntry* Brisel::checkedTool() const {
  for (const auto& kv : m_tools) {
    const ToolEntry& e = kv.second;
    if (e.action && e.action->isChecked()) return &e;
  }
  return nullptr;
}

void Brisel::writeMaskView() {
  if (m_maskPyramid.levelCount() == 0 || m_cache.mergedMask.width() == 0) return;
  const QSize s = m_maskPyramid.level(0).size();
  m_maskPyramid.setData(m_cache.mergedMask, kMaskChannel, Rect(0, 0, s.width(), s.height()), Point(0, 0));
  m_maskPyramid.clearDirty();
}

// Copies one rectangle of the result to the same position in the display pyramid; an empty
// rectangle or a pyramid without levels is ignored.
void Brisel::writeResultView(const Rect& rect) {
  if (m_resultPyramid.levelCount() == 0 || rect.isEmpty()) return;
  const uint32_t mask = m_resultPyramid.level(0).channelMask(DataStorage::kIdBits);
  m_resultPyramid.setData(m_resultPlane, mask, rect, rect.topLeft());
  m_resultPyramid.clearDirty();
}

// The current task decides how a report is read. Only pen jobs have their user data cast to a
// StrokeJob, so the task must already be eTaskRunPen when such a job reports.
void Brisel::SignalFromWorkThread(int tag, const void* userData) {
  if (m_threadTask.load() == eTaskRunPen) {
    penJobReport(tag, static_cast<const StrokeJob*>(userData));
    return;
  }
  fullJobReport(tag);
}

void Brisel::penJobReport(int tag, const StrokeJob* job) {
  // Tags 0 and 1 lie inside the accepted range but have no case, so they fall through to the
  // default and do nothing.
  if (!job || tag < kReportUpdate || tag > kReportBusyEnd) return;
  Tavro::DataView::ImageWindow* window = ImageWindow();
  WorkSpace* ws = GetWorkSpace();
  switch (tag) {
  case kReportUpdate: TransactionUpdate(job); break;
  case kReportRollback: TransactionRollback(job); break;
  case kReportCommit:
    TransactionCommit(job);
    // Outside split mode 1 a changed mask also calls for a new calculation of the visible area,
    // which is put off until after this report.
    if (isMaskBrush(job->tool) && window && window->SplitMode() != 1) later(&Brisel::OnViewAreaChanged);
    break;
  case kReportBegin: TransactionBegin(job, 6); break;
  case kReportBusy:
    if (window) {
      window->SetProgressWidget(ProgressBar(), 0);
      if (ProgressBar()) ProgressBar()->SetMode(0);
      // The window loses its tool while the job is busy. kReportBusyEnd hands back whichever tool
      // is checked by then, which need not be the same one.
      if (window->Tool()) window->SetTool(nullptr);
    }
    if (ws) ws->SetBusy(true, kBusyLong);
    break;
  case kReportBusyEnd:
    // Must name the same busy word as the matching kReportBusy.
    if (ws) ws->SetBusy(false, kBusyLong);
    if (window) {
      window->SetProgressWidget(nullptr, kProgressHideMs);
      if (const ToolEntry* e = checkedTool()) window->SetTool(e->tool);
    }
    break;
  default: break;
  }
}

// Handles begin and end of the non-pen jobs. The begin report sets up progress and busy state; a
// commit publishes the result by task; then both endings share the clean-up, and a rollback may
// queue the job again.
void Brisel::fullJobReport(int tag) {
  if (tag != kReportBegin && tag != kReportCommit && tag != kReportRollback) return;
  const int task = m_threadTask.load();
  // True for the jobs over the whole image, which take the tool away and use the long busy word.
  // Preview and view-area jobs use the short one.
  const bool P = task == eTaskRunMask || task == eTaskRun || task == eTaskRunAndRedo;
  const uint32_t B = P ? kBusyLong : kBusyShort;
  Tavro::DataView::ImageWindow* window = ImageWindow();
  WorkSpace* ws = GetWorkSpace();

  if (tag == kReportBegin) {
    m_inTransaction.store(true);
    if (window) {
      window->SetProgressWidget(ProgressBar(), kProgressDelayMs);
      if (ProgressBar()) ProgressBar()->SetMode(P ? 1 : 0);
      if (P) window->SetTool(nullptr);
    }
    // Preview and view-area jobs leave these fields alone; the view-area commit reads
    // m_changedRect to know what to copy.
    if (P) {
      m_strokes.dirtyRegion.clear();
      m_strokes.changedRegion.clear();
      m_changedRect = Rect(0, 0, 0, 0);
      m_errMess.clear();
    }
    if (ws) ws->SetBusy(true, B);
    return;
  }

  const bool commit = tag == kReportCommit;
  if (commit) {
    switch (task) {
    case eTaskRunPreview: m_previewTool.SetPreviewImage(m_previewPlane); break;
    case eTaskRunMask:
      writeMaskView();
      m_maskViewReady = true;
      if (window) {
        if (window->SplitMode() != 1)
          later(&Brisel::OnViewAreaChanged);
        else
          window->SetSplitTabbedIndex(1, true);
      }
      break;
    case eTaskRun:
    case eTaskRunAndRedo:
    case eTaskRunVArea: {
      // A view-area job copies only its changed rectangle, the other two the whole image.
      writeResultView(task == eTaskRunVArea ? m_changedRect : imageRect());
      bool ready = task != eTaskRunVArea;
      if (!ready) {
        // An area job completes the result only if the cached cells and glow match the present
        // parameters and mask step. Otherwise the display is updated but the result is not marked
        // ready.
        const CellState now = cellStateOf(m_params, m_includeMaskStep);
        ready = now == m_cache.coreState && m_params.glowIntensity == m_cache.glowState.kGOp &&
                m_params.glowRadius == m_cache.glowState.size;
      }
      if (ready) {
        // Remembers which parameters the finished result was made with; a later vignette change is
        // copied into this record as well.
        m_resultParams = m_params;
        m_resultReady = true;
        m_resultStale = false;
        if (window) window->SetClickSwitchesTab(true);
      }
      if (task != eTaskRunVArea) ++m_wholeResultsTaken;
      // Earlier images were painted on the previous result, so the history restarts with the new
      // one as its first entry.
      m_imageHistory.clear();
      m_imageHistory.push(m_resultPlane);
      // The empty record stands for the state before any stroke. With a count of 2 or more there
      // are real strokes: they are kept, but the index returns to 0 because the new result does
      // not contain them.
      if (m_strokeHistory.count() == 0) {
        m_strokeHistory.push(StrokeRecord());
      } else if (m_strokeHistory.count() >= 2) {
        m_strokeHistory.index = 0;
        m_strokesSetAside = true;
      }
      if (task != eTaskRunVArea && !m_maskViewReady) {
        writeMaskView();
        m_maskViewReady = true;
      }
      // Must follow the history reset above, since every replayed stroke pushes its image onto the
      // new first entry.
      if (task == eTaskRunAndRedo) replayStrokes();
      // With three strokes the count is 4. After a replay the index is 3 and the flag clears;
      // after a plain run it is 0 and the strokes stay set aside.
      if (m_strokeHistory.index >= m_strokeHistory.count() - 1) m_strokesSetAside = false;
      if (task != eTaskRunVArea) {
        const ToolEntry* e = checkedTool();
        // Queued, so the trigger runs after this handler has stored the next thread task below.
        if (e && e->id == 1 && e->action) QMetaObject::invokeMethod(e->action, &QAction::trigger, Qt::QueuedConnection);
      }
      if (m_strokeHistory.count() >= 2) emit stackStateChanged();
      break;
    }
    default: break;
    }
  }

  // End of the job, committed or not.
  if (window) window->SetProgressWidget(nullptr, kProgressHideMs);
  if (P && checkedTool()) updateToolVisibility();
  if (window && (task == eTaskRun || task == eTaskRunAndRedo) && window->SplitMode() == 1)
    window->SetSplitTabbedIndex(commit ? 0 : 1, true);
  // A failed mask job has no mask to show, so the mask button's handler is called with 0, after
  // this report has returned.
  if (!commit && task == eTaskRunMask)
    QMetaObject::invokeMethod(
        this, [this] { maskBtnClicked(0); }, Qt::QueuedConnection);
  if (ws) ws->SetBusy(false, B);
  m_inTransaction.store(false);

  if (!commit) {
    if (!m_errMess.isEmpty()) postMessage(window, QCoreApplication::translate("PluginUIClass", "Warning"), m_errMess);
    Tavro::GPGPU::OpenCLlayout* gpu = Tavro::GPGPU::OpenCLlayout::instance();
    // Only a rollback with a GPU error on record starts the same job again. A plain cancel leaves
    // the pointer unused and ends here.
    if (gpu && gpu->takeErrorFlag()) {
      void (Brisel::*again)() = nullptr;
      switch (task) {
      case eTaskRunPreview: again = &Brisel::OnCalcPreview; break;
      case eTaskRunMask: again = &Brisel::OnCalcMask; break;
      case eTaskRun: again = &Brisel::OnCalcResult; break;
      case eTaskRunAndRedo: again = &Brisel::OnCalcResultAndRedo; break;
      case eTaskRunVArea: again = &Brisel::OnViewAreaChanged; break;
      default: break;
      }
      if (again) later(again);
    }
  }

  // The tally walks every tile, so it runs only when the logging category is enabled for debug
  // output.
  if (commit && lcBriselMemory().isDebugEnabled()) logTileOwners();

  // The finished task was read into a local at the top, so the member can now pass to the checked
  // tool's own task. This is what sends the next brush reports to penJobReport.
  const ToolEntry* e = checkedTool();
  m_threadTask.store(e ? e->task : eTaskNone);
  qWarning("SignalFromWorkThread( %s ): m_threadTask = %s", commit ? "ST_Commit" : "ST_Rollback",
           qPrintable(taskName(m_threadTask.load())));
  if (!IsActive()) SetActive(true);
}

// Applies the recorded strokes after the index to the new result, one at a time, each with its own
// begin and commit.
void Brisel::replayStrokes() {
  // The full job's open flag is dropped first; from here each replayed stroke raises and clears it
  // itself.
  m_inTransaction.store(false);
  for (;;) {
    const int n = m_strokeHistory.count();
    // With 4 records and index 0 the loop replays 1, 2 and 3, then stops. An empty history ends it
    // at once for an index of -1 or above.
    if (n > 0 ? m_strokeHistory.index >= n - 1 : m_strokeHistory.index > -2) break;
    m_strokeHistory.index += 1;
    const StrokeRecord R = m_strokeHistory.current();
    StrokeJob job;
    job.tool = R.tool;
    job.action = StrokeJob::kReplay;
    // A fresh serial gives the replay its own options entry. It must be filled before
    // TransactionBegin, which looks the options up by serial, and the commit removes it again.
    job.serial = ++m_strokes.serial;
    job.historyIndex = m_strokeHistory.index;
    {
      QMutexLocker lock(&m_strokes.optionsLock);
      m_strokes.options[job.serial] = R.options;
    }
    TransactionBegin(&job, 6);
    const Rect clip = m_layerGeometry.clip();
    if (!isPointTool(R.tool)) {
      // The coverage comes from the record, and only after TransactionBegin, which has just set it
      // to zero.
      replayCoverage(R, job.serial);
      applyStroke(job, false, true);
    } else {
      applyStroke(job, false, true);
      if (!m_changedRect.isEmpty()) {
        // Widened to whole tiles, then cut to the layer. If tiles were 256 wide, a change from 300
        // to 400 would cover 256 to 512. Adding it to the dirty region lets the commit see and
        // display the change.
        const Rect wide = DataStorage::TileGrid::roundOut(m_changedRect).intersected(clip);
        if (!wide.isEmpty()) m_strokes.dirtyRegion.add(wide);
      }
    }
    TransactionCommit(&job);
  }
}

// Logs how the tile memory divides among its holders. One tally serves all lines, so a shared tile
// counts for the first owner noted, and the order of the note calls shapes the figures.
void Brisel::logTileOwners() {
  // The start-up thread writes the cache's planes while it runs.
  if (m_cache.thread.busy()) return;
  TileTally tally;
  const double mib = 1048576.0;
  const std::size_t held = DataStorage::tileBytesInUse();
  std::size_t counted = 0;
  QStringList parts;
  // Adds to the running total as well as the text, because the last entry is worked out from that
  // total.
  auto note = [&](const char* owner, std::size_t bytes) {
    counted += bytes;
    parts << QStringLiteral("%1 %2").arg(QLatin1String(owner)).arg(double(bytes) / mib, 0, 'f', 1);
  };
  note("image", m_layerImage ? tally.add(*m_layerImage) : 0);
  // The additions in one line may run in either order; a tile shared between them still counts
  // once, so the sum stays the same.
  note("working", tally.add(m_cache.rgb) + tally.add(m_cache.hsi) + tally.add(m_cache.yuv));
  note("blurs", tally.add(m_cache.blurFine) + tally.add(m_cache.blurMedium) + tally.add(m_cache.blurCoarse));
  note("grain", tally.add(m_cache.grain));
  note("masks", tally.add(m_cache.toneMask) + tally.add(m_cache.mergedMask) + tally.add(m_run.includeMask));
  note("cells", tally.add(m_cache.result));
  note("result", tally.add(m_run.resultImage) + tally.add(m_run.referenceImage));
  // Images in the history often share tiles with the result noted earlier, so this shows only what
  // the history holds beyond that.
  std::size_t history = tally.add(m_imageHistory.base);
  for (const DataStorage::PixelPlane& p : m_imageHistory.items) history += tally.add(p);
  note("history", history);
  note("glow", tally.add(m_run.glowBlur.blurred));
  std::size_t preview = tally.add(m_previewPlane) + tally.add(m_run.previewReuse.mask);
  // The kept layers are optional, and a null pointer adds nothing.
  if (const s_briselPrecalc* kept = m_run.previewReuse.layers.get())
    preview += tally.add(kept->rgb) + tally.add(kept->blurFine) + tally.add(kept->blurMedium) +
               tally.add(kept->blurCoarse) + tally.add(kept->grain);
  note("preview", preview);
  note("views", tally.add(m_sourcePyramid) + tally.add(m_resultPyramid) + tally.add(m_maskPyramid) +
                    tally.add(m_overlayPyramid));
  // Transaction copies and whatever a job still holds.
  note("other", held > counted ? held - counted : 0);
  qCDebug(lcBriselMemory, "tile MiB held %.1f: %s", double(held) / mib, qPrintable(parts.join(QStringLiteral(", "))));
}

}  // namespace Tavro::Document::Filters

/*
 * Turns pointer events into retouching of the mask or the result plane. The tool's signals become
 * jobs, each carrying the serial of its stroke, and the options chosen at the press are kept under
 * that serial behind a lock. runStrokeJob() takes the queued jobs as a batch, lays evenly spaced
 * dabs between successive events, and has applyStroke() compose what the dabs touched. Dabs
 * collect dirty regions and a changed rectangle, which StrokeBinding lends to the brushes' context
 * and takes back. A stroke ends in a commit at its release or in a rollback when the work is
 * stopped.
 */
#include "retouch/filter/BriselStrokes.h"

#include "retouch/filter/Brisel.h"
#include "retouch/brushes/CloneTransfer.h"
#include "retouch/brushes/EffectMaskMerge.h"
#include "retouch/brushes/RedEye.h"
#include "retouch/brushes/SeamlessHeal.h"
#include "retouch/brushes/SpotRemover.h"
#include "retouch/brushes/StrokeComposite.h"
#include "retouch/brushes/StrokeDabs.h"
#include "retouch/brushes/TeethDab.h"
#include "storage/ChannelCopy.h"
#include "storage/ChannelTraits.h"
#include "storage/TileGrid.h"
#include "view/ImageWindow.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QTimer>

#include <iterator>

#include <algorithm>
#include <cmath>

namespace Tavro::Document::Filters {

namespace {

constexpr int32_t kToolCloneAlt = 9;
constexpr int32_t kLastImageTool = 16;
// The press of a point tool is stored under the keys that applyStroke() reads as the target and
// the box, so a first run and a replay share one path.
constexpr int32_t kKeyPressSize = kKeySpotBox;
constexpr int32_t kKeyPressPoint = kKeySpotTo;
// Ctrl at the press and the restore flag are one entry: applyStroke() reads it as kKeyCloneRestore
// and then leaves out the healing.
constexpr int32_t kKeyCloneCtrl = kKeyCloneRestore;
constexpr int32_t kKeyCloneOffset = kKeyCloneAnchor;

// A dab every tenth of the brush...
constexpr float kSpacingPerSize = 0.1f;
// ...and never closer than half a pixel along the dominant axis.
constexpr float kMinimumAxisStep = 0.5f;

bool isCloneTool(int32_t tool) {
  return tool == kToolCloneAlt || tool == kToolClone;
}
bool isPointTool(int32_t tool) {
  return tool == kToolRedEye || tool == kToolSpotRemover;
}

// The brush of the tool that sent a press or a move; false for any other sender.
bool brushOf(QObject* from, int32_t& brushSize, float& hardness) {
  if (auto* pen = qobject_cast<BriselPenTool*>(from)) {
    brushSize = pen->size;
    hardness = pen->innerRatio;
  } else if (auto* stamp = qobject_cast<StampTool*>(from)) {
    brushSize = stamp->brushSize();
    hardness = stamp->innerFactor();
  } else {
    // The sender is neither kind of tool: both outputs stay as the caller set them, and the
    // callers drop the event.
    return false;
  }
  return true;
}

}  // namespace

// The kind decides what a stroke needs and when it acts. Mask brushes need the mask view, the
// other tools a ready result; point tools act at the press alone. An unlisted tool gives None, for
// which applyStroke() does nothing.
StrokeKind strokeKind(int32_t tool) {
  switch (tool) {
  case kToolEffectArea:
  case kToolNoEffectArea:
  case kToolEraser: return StrokeKind::MaskBrush;
  case kToolRedEye:
  case kToolSpotRemover: return StrokeKind::PointTool;
  case kToolTeeth:
  case kToolCloneAlt:
  case kToolClone:
  case kToolBlur:
  case kToolHistory:
  case 14:
  case 15:
  case kLastImageTool: return StrokeKind::ImageBrush;
  default: return StrokeKind::None;
  }
}

// A snapshot taken at the press, so that later changes in the panel do not reach a stroke under
// way. Apart from the entries set by tool, an option goes in only when the tool is bound to it;
// readers must therefore cope with a missing key, as teethOptionsOf() does with its default of 0.
StrokeParams makeStrokeOptions(int32_t tool, const QVector<int32_t>& boundOptions, const BrushState& brush,
                               const CloneOptions& clone, const QPointF& press, int32_t brushSize) {
  const auto bound = [&](int32_t key) { return boundOptions.contains(key); };
  StrokeParams map;
  map.insert(kKeyTool, tool);
  if (bound(kKeyOpacity)) map.insert(kKeyOpacity, brush.opacity);
  if (bound(kKeyEdgeSmooth)) map.insert(kKeyEdgeSmooth, brush.edgeSmooth);
  if (bound(kKeyTolerance)) map.insert(kKeyTolerance, brush.tolerance);
  if (bound(kKeyMode)) map.insert(kKeyMode, brush.mode);
  if (bound(kKeyRestoreSource)) map.insert(kKeyRestoreSource, brush.source);
  if (bound(kKeyPupilSize)) map.insert(kKeyPupilSize, brush.pupilSize);
  if (bound(kKeyLipGloss)) map.insert(kKeyLipGloss, brush.lipGloss);
  // Whitening always paints with its own colour.
  if (tool == kToolTeeth)
    map.insert(kKeyColour, brush.teethColour);
  else if (bound(kKeyColour))
    map.insert(kKeyColour, brush.colour);
  if (isPointTool(tool)) {
    map.insert(kKeyPressPoint, press);
    map.insert(kKeyPressSize, brushSize);
  }
  if (bound(kKeyBlurRadius)) map.insert(kKeyBlurRadius, brush.blurRadius);
  if (isCloneTool(tool)) {
    map.insert(kKeyCloneScale, double(clone.scale));
    map.insert(kKeyCloneCtrl, clone.ctrlHeld);
    map.insert(kKeyCloneFlip, clone.flip);
    map.insert(kKeyCloneSource, clone.source);
    map.insert(kKeyCloneOffset, clone.offset);
  }
  return map;
}

// The larger of the two limits wins. A brush of 50 gives 5 pixels in any direction. A brush of 4
// would give 0.4, so the axis limit applies: 0.5 along a row, and 0.5 / 0.707, about 0.71, on a
// diagonal. The divisor cannot fall below about 0.707, since one of sine and cosine is at least
// that large.
float dabSpacing(float theta, int32_t brushSize) {
  const float axis = std::max(std::fabs(std::cos(theta)), std::fabs(std::sin(theta)));
  const float alongAxis = kMinimumAxisStep / axis;
  const float bySize = float(brushSize) * kSpacingPerSize;
  return std::max(alongAxis, bySize);
}

// Carry is the length walked since the last dab. Moving from x = 100 to 110 with a spacing of 5
// and a carry of 3 gives a total of 13: the start moves back to 97, dabs fall at 102 and 107, and
// 3 is carried on. A segment too short for a dab just adds its length.
void layStrokeSegment(const StrokeJob& previous, const StrokeJob& current, float& carry,
                      const std::function<bool()>& active, const std::function<void(const StrokeJob&)>& dab) {
  const double dx = current.x - previous.x, dy = current.y - previous.y;
  // An event on the same spot leaves the carry alone, and the divisions by the length below need
  // it to be above zero.
  if (dx == 0.0 && dy == 0.0) return;
  const float theta = float(std::atan2(dy, dx));
  const float s = dabSpacing(theta, current.brushSize);
  const float d = float(std::hypot(dx, dy));
  float a = carry + d;
  if (a >= s) {
    // The carried length lies behind previous: dabs continue the spacing of
    // the segments before.
    const double back = double(carry / d);
    const double startX = previous.x - back * dx, startY = previous.y - back * dy;
    const double unit = double(s / d);
    const double stepX = unit * dx, stepY = unit * dy;
    for (int i = 1; a >= s; ++i) {
      if (!active()) {
        // A stop drops the carried length as well, so nothing of the broken segment shifts later
        // dabs.
        a = 0.0f;
        break;
      }
      // Size, hardness, pressure and action come from the event that ends the segment; only the
      // position is interpolated. As the action is then a move or a release, strokeDab() does
      // nothing for a point tool here.
      StrokeJob at = current;
      at.x = startX + double(i) * stepX;
      at.y = startY + double(i) * stepY;
      a -= s;
      dab(at);
    }
  }
  carry = a;
}

// ---- the filter's stroke handling ----

namespace {

constexpr int kTileEdge = DataStorage::TileGrid::kTileSize;
constexpr int32_t kKeyPupil = kKeyPupilSize;
constexpr int kDefaultPupil = 50;
// Events are still processed during the wait, but user input is held back, so no second press can
// come in through it.
constexpr QEventLoop::ProcessEventsFlags kWaitFlags = QEventLoop::ExcludeUserInputEvents;

// The blend weighs an effect without alpha by a channel at the full value
// of the result's type; the transaction's working channel serves as that.
void fillFullValue(DataStorage::DataChannel& channel) {
  // An empty channel has nothing to fill. Below, each type other than the two integer ones is
  // filled as float.
  if (channel.width() <= 0 || channel.height() <= 0) return;
  const uint8_t u8 = 0xFF;
  const uint16_t u16 = 0xFFFF;
  const float f32 = 1.0f;
  const void* full = channel.type() == DataStorage::kTypeU8    ? static_cast<const void*>(&u8)
                     : channel.type() == DataStorage::kTypeU16 ? static_cast<const void*>(&u16)
                                                               : static_cast<const void*>(&f32);
  channel.fill(channel.bounds(), full);
}

// Grows a rectangle outwards to whole tiles. If the tile edge were 256, left -1 would become -256
// and right 257 would become 512, while an edge already on a multiple stays. Negative values need
// their own branch because integer division rounds towards zero.
Rect widenedToTiles(const Rect& r) {
  const auto down = [](int v) {
    return v >= 0 ? v / kTileEdge * kTileEdge : -((-v + kTileEdge - 1) / kTileEdge) * kTileEdge;
  };
  const auto up = [&](int v) { return -down(-v); };
  return Rect(down(r.left), down(r.top), up(r.right), up(r.bottom));
}

// The cast cuts towards zero, so the half is added away from it: 2.5 gives 3, -2.5 gives -3 and
// -2.4 gives -2.
int roundHalfAway(double v) {
  return int(v < 0.0 ? v - 0.5 : v + 0.5);
}

}  // namespace

// Points the brushes' context at the filter's planes and the options of
// one stroke; the regions and the changed rectangle travel in and out.
namespace {

// While a binding lives, the regions and the changed rectangle belong to the context: additions
// must go through ctx(), since a value written to m_changedRect would be overwritten at the end of
// the scope. Bindings must not be nested, because the inner one would swap the regions back out.
class StrokeBinding {
public:
  StrokeBinding(Brisel& f, int32_t serial) : m_f(f), m_ctx(f.m_strokes.context) {
    m_ctx.includeMask = &f.m_includeMask;
    m_ctx.coverage = &f.m_strokes.coverage;
    m_ctx.previousCoverage = &f.m_strokes.previousCoverage;
    m_ctx.output = &f.m_resultPlane;
    m_ctx.base = &f.m_strokes.base;
    m_ctx.effect = &f.m_strokes.effect;
    m_ctx.fullAlpha = &f.m_strokes.alpha;
    m_ctx.imageRect = f.m_layerGeometry.clip();
    m_ctx.documentHasAlpha = f.m_hasAlpha;
    m_ctx.documentAlphaUniform = f.m_alphaOpaque;
    m_ctx.lockFlags = f.m_layerFlags;
    m_ctx.progress = &f.Progress();
    StrokeParams options;
    {
      QMutexLocker lock(&f.m_strokes.optionsLock);
      // An unknown serial gives an empty set of options. The copy lets this lock go before the
      // context's mutex is taken, so the two are not held together.
      options = f.m_strokes.options.value(serial);
    }
    {
      std::lock_guard<std::mutex> lock(m_ctx.paramsMutex);
      m_ctx.params.clear();
      m_ctx.params[serial] = options;
    }
    // A swap hands the regions over without copying them; the destructor's swap puts both sides
    // back, including what was added in between.
    m_ctx.updateRegion.swap(f.m_strokes.dirtyRegion);
    m_ctx.strokeArea.swap(f.m_strokes.cloneArea.region);
    m_ctx.strokeRect = f.m_changedRect;
  }
  ~StrokeBinding() {
    m_ctx.updateRegion.swap(m_f.m_strokes.dirtyRegion);
    m_ctx.strokeArea.swap(m_f.m_strokes.cloneArea.region);
    m_f.m_changedRect = m_ctx.strokeRect;
  }
  // A copy would run the destructor's swaps a second time and undo the return of the regions.
  StrokeBinding(const StrokeBinding&) = delete;
  StrokeBinding& operator=(const StrokeBinding&) = delete;
  StrokeContext& ctx() { return m_ctx; }

private:
  Brisel& m_f;
  StrokeContext& m_ctx;
};

// The edge smoothing and tolerance a teeth stroke was pressed with.
struct TeethOptions {
  int32_t smooth = 0, tolerance = 0;
};
TeethOptions teethOptionsOf(StrokeState& strokes, int32_t serial) {
  QMutexLocker lock(&strokes.optionsLock);
  const StrokeParams options = strokes.options.value(serial);
  return {options.value(kKeyEdgeSmooth, 0).toInt(), options.value(kKeyTolerance, 0).toInt()};
}

}  // namespace

void Brisel::pen_key_pressed(QObject* from, bool pressed, QPointF pt) {
  // The work thread opens the transaction only when it takes the press, which
  // a quick click releases before: the release of a queued press belongs to
  // its stroke all the same, or the transaction would stay open for good.
  const bool pressQueued = m_strokes.pressedSerial >= 0 && m_strokes.pressedSerial == m_strokes.serial;
  if (!pressed && (m_threadTask.load() != eTaskRunPen || (!m_inTransaction.load() && !pressQueued))) {
    qWarning("pen_key_pressed( no ): exit by no transaction");
    return;
  }
  int32_t brushSize = 0;
  float hardness = 0.0f;
  if (!brushOf(from, brushSize, hardness)) return;
  const auto entry = m_tools.find(m_currentTool);
  if (entry == m_tools.end()) return;

  if (pressed) {
    const int task = m_threadTask.load();
    if (strokeKind(m_currentTool) == StrokeKind::MaskBrush) {
      if (IsWorking() || m_inTransaction.load()) {
        // A view evaluation can be given up for the stroke, but a mask calculation is waited for,
        // as the brush paints on its outcome.
        if (task == eTaskRunVArea)
          CancelEval();
        else if (task == eTaskRunMask)
          WaitForIdle(kWaitFlags);
      }
      // The mask is painted where the user sees it.
      if (!m_maskViewReady) return;
    } else {
      if (task == eTaskRun || task == eTaskRunAndRedo) WaitForIdle(kWaitFlags);
      if (!m_resultReady) {
        later(&Brisel::showMsgBox);
        return;
      }
      // A new stroke drops the strokes a new result set aside, as any new
      // action drops what could be redone: a question here would take the
      // pointer from the stroke the user is drawing. Run asks afresh.
      m_redoAnswer = 0;
    }
    // Raised after the checks that can refuse a press, so a refused one uses up no serial. Moves
    // and the release that follow carry this same number.
    ++m_strokes.serial;
  }

  StrokeJob job;
  job.tool = m_currentTool;
  job.action = pressed ? StrokeJob::kPress : StrokeJob::kRelease;
  job.x = pt.x();
  job.y = pt.y();
  job.serial = m_strokes.serial;
  job.historyIndex = -1;
  job.brushSize = brushSize;
  job.hardness = hardness;
  job.pressure = m_brushState.pressure;

  if (pressed) {
    QVector<int32_t> bound;
    for (const OptionBinding& b : entry->second.options) bound.append(b.optionId);
    CloneOptions clone;
    clone.ctrlHeld = m_cloneLink.ctrlHeld;
    clone.flip = m_cloneLink.flip;
    clone.scale = m_cloneLink.scale;
    clone.source = m_cloneLink.source;
    clone.offset = m_cloneLink.anchor;
    const StrokeParams options = makeStrokeOptions(job.tool, bound, m_brushState, clone, pt, brushSize);
    QMutexLocker lock(&m_strokes.optionsLock);
    // The options have to be in place before StartJob(): the work thread looks them up by serial
    // and would otherwise paint with an empty set.
    m_strokes.options[job.serial] = options;
  }

  m_strokes.pressedSerial = pressed ? job.serial : -1;
  m_threadTask.store(eTaskRunPen);
  qWarning("pen_key_pressed( %s ): m_threadTask = eTaskRunPen", pressed ? "yes" : "no");
  if (!IsActive()) SetActive(true);
  StartJob(&job);
}

void Brisel::pen_mouse_moved(QObject* from, QPointF to) {
  int32_t brushSize = 0;
  float hardness = 0.0f;
  if (!brushOf(from, brushSize, hardness)) return;
  // The point tools act on the click alone.
  if (strokeKind(m_currentTool) == StrokeKind::PointTool) return;
  // No check for an open transaction is made here; runStrokeJob() skips moves that reach it
  // outside one.
  StrokeJob job;
  job.tool = m_currentTool;
  job.action = StrokeJob::kMove;
  job.x = to.x();
  job.y = to.y();
  job.serial = m_strokes.serial;
  job.brushSize = brushSize;
  job.hardness = hardness;
  job.pressure = m_brushState.pressure;
  StartJob(&job);
}

void Brisel::interruptStroke() {
  Tavro::DataView::ImageWindow* window = ImageWindow();
  if (!window) return;
  Tavro::DataView::AbstractTool* tool = window->Tool();
  if (!tool) return;
  // Ends the stroke on whichever of the filter's own tools the window is using. A tool of another
  // owner matches none of the comparisons and is left alone.
  for (BriselPenTool* pen : {&m_maskPen, &m_retouchPen, &m_spotPen})
    if (tool == static_cast<Tavro::DataView::AbstractTool*>(pen)) pen->EndStroke();
  if (tool == static_cast<Tavro::DataView::AbstractTool*>(&m_cloneTool)) m_cloneTool.endStroke();
}

void Brisel::showMsgBox() {
  showMessage(ImageWindow(), QCoreApplication::translate("PluginUIClass", "Warning"),
              QCoreApplication::translate("BriselUIClass", "Result must be ready. Press 'Run', please."));
}

void Brisel::runStrokeJob() {
  std::list<StrokeJob> batch;
  {
    QMutexLocker lock(&m_strokes.queueLock);
    // The last event of the batch before goes in front, so the first new event has a predecessor
    // and a stroke split over batches continues without a gap. It serves as a start point and is
    // not run again. The swap empties the shared queue, and painting happens outside the lock.
    m_strokes.running.push_front(m_strokes.sentinel);
    batch.swap(m_strokes.running);
  }
  auto previous = batch.begin();
  StrokeJob last = *previous;
  for (auto it = std::next(batch.begin()); it != batch.end(); previous = it, ++it) {
    if (!IsActive()) break;
    StrokeJob& event = *it;
    switch (event.action) {
    case StrokeJob::kPress:
      SignalToGUI(kReportBegin, &event);
      // A new stroke starts its spacing at the press itself, which gets a dab of its own.
      m_strokes.carry = 0.0f;
      strokeDab(event);
      break;
    case StrokeJob::kMove:
      if (m_inTransaction.load()) strokeSegment(*previous, event);
      break;
    case StrokeJob::kRelease:
      if (m_inTransaction.load()) {
        strokeSegment(*previous, event);
        // When the work was stopped during the segment, the commit is left out and the
        // transaction, still open, is rolled back after the loop.
        if (IsActive()) {
          applyStroke(event, true, false);
          SignalToGUI(kReportCommit, &event);
        }
      }
      break;
    case StrokeJob::kReplay: {
      StrokeJob replay = event;
      SignalToGUI(kReportBegin, &replay);
      const bool known = replay.historyIndex >= 0 && replay.historyIndex < m_strokeHistory.count();
      // An index outside the history falls back to the base record.
      StrokeRecord R = m_strokeHistory.base;
      if (known) {
        auto at = m_strokeHistory.items.begin();
        std::advance(at, replay.historyIndex);
        R = *at;
      }
      const Rect clip = m_layerGeometry.clip();
      // Brushes get their coverage back from the record and are composed from it; a point tool
      // keeps its input in the options and simply runs again. Both pass force, since a replay's
      // action is not a press.
      if (strokeKind(replay.tool) != StrokeKind::PointTool) {
        replayCoverage(R, replay.serial);
        applyStroke(replay, true, true);
      } else {
        applyStroke(replay, true, true);
        if (!m_changedRect.isEmpty()) {
          const Rect wide = widenedToTiles(m_changedRect).intersected(clip);
          if (!wide.isEmpty()) m_strokes.dirtyRegion.add(wide);
        }
      }
      SignalToGUI(kReportCommit, &replay);
      emit stackStateChanged();
      break;
    }
    default: break;
    }
    last = event;
  }
  // Holds the last event that was finished, not one that a stop cut off before it ran.
  m_strokes.sentinel = last;
  batch.clear();  // events after a stop are dropped

  // Still open after the batch means the stroke has no release yet: what was painted so far is
  // composed and shown as an update, or taken back when the work was stopped.
  if (m_inTransaction.load()) {
    if (IsActive()) {
      // A point tool did all its work at the press; running it again on its
      // own result would correct the corrected pixels.
      if (strokeKind(m_strokes.sentinel.tool) != StrokeKind::PointTool) applyStroke(m_strokes.sentinel, true, false);
      SignalToGUI(kReportUpdate, &m_strokes.sentinel);
    } else {
      SignalToGUI(kReportRollback, &m_strokes.sentinel);
    }
  }
}

// A record holds either dabs, painted again with the options stored under the serial, or a
// coverage mask, copied back. With neither, nothing is touched and the result is false.
bool Brisel::replayCoverage(const StrokeRecord& record, int32_t serial) {
  const Rect clip = m_layerGeometry.clip();
  if (!record.dabs.empty()) {
    const TeethOptions teeth = teethOptionsOf(m_strokes, serial);
    StrokeBinding bind(*this, serial);
    for (const StrokeRecord::Dab& d : record.dabs)
      paintTeethDab(bind.ctx(), teeth.smooth, teeth.tolerance, d.x, d.y, d.r);
    return true;
  }
  if (record.mask.width() <= 0 || record.mask.height() <= 0) return false;
  // No dab runs on this path to set the changed rectangle, and applyStroke() clips its work to it,
  // so it comes from the record.
  m_changedRect = record.area;
  if (m_strokes.coverage.size() == record.mask.size())
    DataStorage::copy(m_strokes.coverage, record.mask, record.area, record.area.topLeft());
  const Rect wide = widenedToTiles(record.area).intersected(clip);
  if (!wide.isEmpty()) {
    m_strokes.dirtyRegion.add(wide);
    // The clone area is marked too, because applyStroke() fetches the clone's source pixels just
    // for that region.
    m_strokes.cloneArea.region.add(wide);
  }
  return true;
}

void Brisel::strokeSegment(const StrokeJob& previous, const StrokeJob& current) {
  Filters::layStrokeSegment(
      previous, current, m_strokes.carry, [this] { return IsActive(); },
      [this](const StrokeJob& dab) { strokeDab(dab); });
}

void Brisel::strokeDab(const StrokeJob& job) {
  const float r = float(job.brushSize) * 0.5f;
  const float x = float(job.x), y = float(job.y);
  switch (job.tool) {
  case kToolEffectArea:
  case kToolNoEffectArea:
  case kToolEraser: {
    // The three mask brushes share one dab routine and differ only in the value they paint
    // towards.
    const uint16_t target = job.tool == kToolEffectArea     ? kIncludeFull
                            : job.tool == kToolNoEffectArea ? kIncludeExclude
                                                            : kIncludeNeutral;
    StrokeBinding bind(*this, job.serial);
    paintIncludeMaskDab(bind.ctx(), target, x, y, r, job.hardness, job.pressure);
    break;
  }
  case kToolTeeth: {
    const TeethOptions teeth = teethOptionsOf(m_strokes, job.serial);
    StrokeBinding bind(*this, job.serial);
    paintTeethDab(bind.ctx(), teeth.smooth, teeth.tolerance, x, y, r);
    // Kept in order so that a replay can paint the same dabs again instead of copying a mask.
    m_strokes.dabs.push_back({x, y, r});
    break;
  }
  case 7:
  case kToolSpotRemover:
    if (job.action != StrokeJob::kPress) break;
    // Emptied first: if the correction fails, the rectangle of an earlier stroke is not marked
    // dirty again.
    m_changedRect = Rect(0, 0, 0, 0);
    applyStroke(job, false, false);
    if (!m_changedRect.isEmpty()) {
      const Rect clipped = m_changedRect.intersected(m_layerGeometry.clip());
      if (!clipped.isEmpty()) m_strokes.dirtyRegion.add(clipped);
    }
    break;
  case 9:
  case kToolClone:
  case kToolBlur:
  case kToolHistory:
  case 14:
  case 15:
  case 16: {
    StrokeBinding bind(*this, job.serial);
    paintCoverageDab(bind.ctx(), x, y, r, job.hardness, job.pressure);
    break;
  }
  default: break;
  }
}

void Brisel::applyStroke(const StrokeJob& job, bool withProgress, bool force) {
  const Rect image = imageRect();
  const bool pressOrForced = job.action == StrokeJob::kPress || force;
  switch (strokeKind(job.tool)) {
  case StrokeKind::MaskBrush: {
    // The merge needs both cached masks at the size of the painted one. Until they match, the
    // brush changes m_includeMask alone.
    const bool merged = m_cache.mergedMask.size() == m_includeMask.size() &&
                        m_cache.toneMask.size() == m_includeMask.size();
    if (!merged) break;
    for (const Rect& r : m_strokes.dirtyRegion) {
      const Rect part = r.intersected(m_changedRect).intersected(image);
      if (!part.isEmpty()) mergeIncludeMask(part, m_cache.mergedMask, m_includeMask, m_cache.toneMask);
    }
    break;
  }
  case StrokeKind::PointTool: {
    if (!pressOrForced) break;
    // Worked on as a copy, so the lock is not held during the pixel work.
    StrokeParams options;
    {
      QMutexLocker lock(&m_strokes.optionsLock);
      options = m_strokes.options.value(job.serial);
    }
    Tavro::Detail::Region filled;
    if (job.tool == kToolSpotRemover) {
      SpotRequest request;
      request.to = QPoint(roundHalfAway(job.x), roundHalfAway(job.y));
      request.from = QPoint(0, 0);
      request.boxSize = job.brushSize;
      if (options.contains(kKeySpotFrom)) request.from = options.value(kKeySpotFrom).toPoint();
      // The entry is a QPointF from the press but a QPoint once a run has written it back;
      // QVariant converts either one here.
      if (options.contains(kKeySpotTo)) request.to = options.value(kKeySpotTo).toPointF().toPoint();
      if (options.contains(kKeySpotBox)) request.boxSize = options.value(kKeySpotBox).toInt();
      const DataStorage::PixelPlane input(m_resultPlane);
      // A source of (0, 0) counts as not chosen, and only then is the random generator passed. The
      // request is stored after a success, so a replay with any other source takes the second call
      // and repeats the same spot.
      const bool spotted = m_spotRandom && request.from == QPoint(0, 0)
                               ? BriselSpot(request, input, m_resultPlane, filled, *m_spotRandom)
                               : BriselSpot(request, input, m_resultPlane, filled);
      if (spotted) {
        m_changedRect = filled.bounds();
        QMutexLocker lock(&m_strokes.optionsLock);
        auto it = m_strokes.options.find(job.serial);
        // Looked up again, as the lock was released in between; find() does not bring back an
        // entry removed meanwhile.
        if (it != m_strokes.options.end()) {
          it->insert(kKeySpotFrom, request.from);
          it->insert(kKeySpotTo, request.to);
          it->insert(kKeySpotBox, request.boxSize);
        }
      }
    } else {
      float cx = float(job.x), cy = float(job.y);
      int size = job.brushSize;
      int pupil = kDefaultPupil;
      if (options.contains(kKeySpotTo)) {
        const QPointF c = options.value(kKeySpotTo).toPointF();
        cx = float(c.x());
        cy = float(c.y());
      }
      if (options.contains(kKeySpotBox)) size = options.value(kKeySpotBox).toInt();
      if (options.contains(kKeyPupil)) pupil = options.value(kKeyPupil).toInt();
      QString failure;
      if (correctRedEye(m_resultPlane, pupil, filled, failure, cx, cy, float(size) * 0.5f)) {
        m_changedRect = filled.bounds();
        m_errMess.clear();
      } else {
        // The reason is kept for the message, and m_changedRect stays as it was before the
        // attempt.
        m_errMess = failure;
      }
    }
    break;
  }
  case StrokeKind::ImageBrush: {
    fillFullValue(m_strokes.alpha);
    StrokeBinding bind(*this, job.serial);
    StrokeContext& ctx = bind.ctx();
    if (job.tool == kToolBlur) {
      // Entry 0 stays empty and the stored kernels move up by one: entry 1 takes blurKernels[0],
      // entry 255 takes blurKernels[254].
      ctx.blurKernels.assign(256, {});
      for (int k = 1; k <= 255; ++k) ctx.blurKernels[size_t(k)] = m_strokes.blurKernels[k - 1];
    }
    if (!ctx.strokeArea.isEmpty()) {
      if (job.tool == 9 || job.tool == kToolClone) {
        const Rect box = ctx.strokeArea.bounds();
        CloneSourceTransfer(ctx, job.serial, QPoint(box.left, box.top), QPoint(box.right, box.bottom), m_strokes.base,
                            m_strokes.effect);
      }
      // Cleared after the transfer, so the next pass fetches source pixels just for newly painted
      // parts. Other tools have no use for the area and drop it unread.
      ctx.strokeArea.clear();
    }
    for (const Rect& r : ctx.updateRegion) {
      const Rect part = r.intersected(ctx.strokeRect).intersected(image);
      if (!part.isEmpty()) composeStrokeRegion(ctx, job.serial, part);
    }
    // Healing works on the whole stroke, so it waits for the release or a replay; the passes
    // before show the plain composed clone.
    if (job.tool != kToolClone) break;
    if (!(job.action == StrokeJob::kRelease || force)) break;
    if (ctx.params[job.serial].value(kKeyCloneRestore, false).toBool()) break;
    // The busy reports carry the job: pen reports without one are dropped.
    StrokeJob* report = const_cast<StrokeJob*>(&job);
    if (withProgress) {
      SignalToGUI(kReportBusy, report);
      Progress().reset();
    }
    const Rect healed = SeamlessHeal(ctx.strokeRect, m_strokes.coverage, m_strokes.base, m_strokes.effect, &Progress());
    if (!healed.isEmpty()) {
      const DataStorage::ChannelSet ids = m_resultPlane.channelMask(kColourChannels);
      for (int id = 1; id <= 12; ++id) {
        // Bit n of the set stands for channel n: a set of binary 1110 copies channels 1, 2 and 3.
        // Channels the effect plane lacks are skipped.
        if (!((ids >> id) & 1u) || !m_strokes.effect.channel(id)) continue;
        DataStorage::copy(*m_resultPlane.writableChannel(id), *m_strokes.effect.channel(id), healed, healed.topLeft());
      }
      const Rect clipped = healed.intersected(m_layerGeometry.clip());
      // Added through the context, as the binding still holds the region; its destructor hands it
      // back to the filter.
      if (!clipped.isEmpty()) ctx.updateRegion.add(clipped);
    }
    // Sent even when nothing was healed, so each busy report gets its end.
    if (withProgress) SignalToGUI(kReportBusyEnd, report);
    break;
  }
  case StrokeKind::None: break;
  }
}

}  // namespace Tavro::Document::Filters

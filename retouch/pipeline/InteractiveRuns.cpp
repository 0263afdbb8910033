#include "retouch/pipeline/InteractiveRuns.h"

#include "core/StageWeights.h"
#include "retouch/pipeline/CellGrid.h"
#include "retouch/kernels/ColorConversions.h"
#include "retouch/kernels/Correction.h"
#include "retouch/kernels/Glow.h"
#include "retouch/brushes/IncludeMask.h"
#include "retouch/kernels/SkinSmoothing.h"
#include "retouch/pipeline/StageTable.h"
#include "retouch/pipeline/StartupCache.h"
#include "retouch/kernels/TileJob.h"
#include "storage/PlaneCopy.h"
#include "storage/TileGrid.h"

#include <QtGlobal>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace Tavro::Document::Filters {

using DataStorage::DataChannel;
using DataStorage::kTypeF32;
using DataStorage::kTypeU16;
using DataStorage::kTypeU8;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;
using DataStorage::StageWeights;
using Detail::isCancelled;

namespace {

constexpr double kStartupWaitShare = 0.5;
constexpr double kGlowShare = 0.2;
constexpr double kToneMaskShare = 0.2;

bool isGreyPlane(const PixelPlane& p) {
  return (p.channelMask(kColourChannels) & kColourChannels) == kGreyOnly;
}

bool includeNeutral(const DataChannel& include, const Rect& r) {
  if (include.width() <= 0 || include.height() <= 0) return true;
  uint16_t v = 0;
  return include.isUniform(r, &v) && v == kIncludeNeutral;
}

// A channel of the cache handed to a frame while its stages run, and back
// on every way out.
class Lent {
public:
  Lent(DataChannel& owner, DataChannel& borrower) : m_owner(owner), m_borrower(borrower) { swap(m_owner, m_borrower); }
  ~Lent() { swap(m_owner, m_borrower); }
  Lent(const Lent&) = delete;
  Lent& operator=(const Lent&) = delete;

private:
  DataChannel& m_owner;
  DataChannel& m_borrower;
};

Rect imageRect(BriselRunState& F) {
  if (F.sourcePyramid.levelCount() == 0) return Rect(0, 0, 0, 0);
  const auto& l = F.sourcePyramid.level(0);
  return Rect(0, 0, l.width(), l.height());
}

void clearToneGroup(ToneMaskParams& t) {
  t = ToneMaskParams{};
}

}  // namespace

void resetVintageState(VintageState& s) {
  s.colour = QColor(Qt::transparent);
  s.kVAm = 0;
  s.kVMi = 1000;
  s.kVRn = 1000;
  s.kVFe = 1000;
  s.kVSH = 0;
  s.kVSV = 0;
}

namespace {

bool masksOver(BriselRunState& F, const Rect& area, ProgressData* progress);

// The layers are the record's own or, where it keeps none, made for one
// run (see RunCore).
bool holdsLayers(const s_briselPrecalc& C) {
  return C.blurFine.width() > 0;
}

// The stages of a cell from the masks on, into the cache's result; with no
// CS only its masks, as a run of the cell makes them.
bool cellStages(BriselRunState& F, const Rect& cell, ToneMaskState& MS, CellState* CS, ProgressData* progress) {
  s_briselCache& C = F.cache;
  const BriselParams& p = F.params;
  const Rect image = imageRect(F);
  const StageSwitches on = stageSwitchesOf(p, isGreyPlane(C.rgb));
  Rect G = cell;
  if (on.sharpening) G = sharpenReach().around(cell, image);
  const bool neutral = includeNeutral(F.includeMask, G);
  const CellState S = cellStateOf(p, F.includeVersion);
  const ToneMaskParams tone = toneMaskParamsOf(p);
  const bool maskNeeded = on.maskNeeded;
  const bool toneCurrent = toneParamsEqual(MS.params, tone);
  const bool maskStale = MS.includeVersion != F.includeVersion || !toneCurrent;
  if (CS ? *CS == S && !(maskNeeded && maskStale) : !(maskNeeded && maskStale)) return true;

  ProgressData::RangeScope range(progress);
  if (CS) ++F.cellsComputed;
  StageCalls calls = StageCalls::cells(C);
  if (!holdsLayers(C)) {
    // The smoothing makes the blurs and the grain as the batch does, band
    // by band, over the whole image (RunCore asks for no less), with the
    // luminance of a colour image made from the working plane as the blurs
    // come to read it: the cache holds none.
    const bool grey = isGreyPlane(C.rgb);
    calls.highpass = [grey](const Rect& r, const QSize& size, PixelPlane& src, DataChannel& guide,
                            const DataChannel& mask, const BriselParams& p, PixelPlane& dst, ProgressData* steps,
                            QString* error, const StageCalls::RowsDone& rows) {
      const DataChannel none;
      return BriselHighpass(r, size.width(), size.height(), nullptr, src, grey ? guide : none, mask, p, dst, steps,
                            *error, nullptr, rows);
    };
  }
  StageFrame f(Driver::Cells, p, calls);
  f.on = on;
  f.on.fromCache = true;
  f.on.merge = !neutral;
  // Sharpening, the correction blurs the smoothed luminance as far as its
  // blur reads; only the cell of the result is written.
  f.rect = G;
  f.kept = cell;
  f.imageSize = QSize(image.width(), image.height());
  f.progress = progress;
  f.error = &F.errorText;
  f.keep = kToneMaskPlane | kMaskPlane;
  f.working = C.rgb;
  f.hsi = C.hsi;
  f.yuv = C.yuv;
  f.include = F.includeMask;
  f.output = &C.result;
  // The cache's masks are the frame's while it runs. With the tone-mask
  // switch off the smoothing gets an all-zero mask, as in the batch run,
  // not what an earlier run left in the cache.
  Lent toneMask(C.toneMask, f.toneMask);
  std::optional<Lent> merged;
  if (maskNeeded) merged.emplace(C.mergedMask, f.mask);
  f.take = [&](StageId id) {
    if (id == StageId::Mask) return toneCurrent ? StageTake::Skip : StageTake::Run;
    if (id == StageId::Merge) return maskStale ? StageTake::Run : StageTake::Skip;
    return StageTake::Run;
  };
  f.starting = [&](StageId id) {
    if (id == StageId::Mask && f.on.toneMask) MS = ToneMaskState{};
    if (id == StageId::Merge && f.on.merge) MS.includeVersion = -1;
  };
  f.finished = [&](StageId id) {
    if (id == StageId::Mask) MS.params = tone;
    if (id == StageId::Merge) MS.includeVersion = F.includeVersion;
  };
  if (!walkStages(f, StageId::Mask, CS ? StageId::Copy : StageId::Merge)) return false;
  if (CS) *CS = S;
  return true;
}

// Makes the record's layers for one run and lets them go after it.
class LayersForARun {
public:
  LayersForARun(s_briselCache& C, ProgressData* progress) : m_cache(C) { made = makeLayers(C, progress); }
  ~LayersForARun() {
    m_cache.blurFine = PixelPlane();
    m_cache.blurMedium = PixelPlane();
    m_cache.blurCoarse = PixelPlane();
    m_cache.grain = DataChannel();
  }
  LayersForARun(const LayersForARun&) = delete;
  LayersForARun& operator=(const LayersForARun&) = delete;
  bool made = false;

private:
  s_briselCache& m_cache;
};

}  // namespace

bool runCell(BriselRunState& F, const Rect& cell, ToneMaskState& MS, CellState& CS, ProgressData* progress) {
  return cellStages(F, cell, MS, &CS, progress);
}

namespace {

// The smallest rectangle of cells of range that holds every stale one.
Rect staleBounds(const s_briselCache& C, const Rect& range, const CellState& S, int nx) {
  Rect cells(0, 0, 0, 0);
  for (int y = range.top; y < range.bottom; ++y)
    for (int x = range.left; x < range.right; ++x)
      if (C.cellStates[size_t(y) * size_t(nx) + size_t(x)] != S)
        cells = cells.isEmpty() ? Rect(x, y, x + 1, y + 1) : cells.united(Rect(x, y, x + 1, y + 1));
  return cells;
}

// The pixels of the cells of maskCells whose tone mask is stale, as one
// rectangle; empty when none is.
Rect staleToneArea(const BriselRunState& F, const Rect& maskCells, const CellState& S, int nx, bool sharpened,
                   const Rect& image) {
  const s_briselCache& C = F.cache;
  const BriselParams& p = F.params;
  Rect toneArea(0, 0, 0, 0);
  for (int y = maskCells.top; y < maskCells.bottom; ++y)
    for (int x = maskCells.left; x < maskCells.right; ++x) {
      const size_t i = size_t(y) * size_t(nx) + size_t(x);
      if (C.cellStates[i] == S || toneParamsEqual(C.cellMaskStates[i].params, toneMaskParamsOf(p))) continue;
      const Rect& cell = C.cellRects[i];
      toneArea = toneArea.isEmpty() ? cell : toneArea.united(cell);
    }
  // Sharpened, a cell's smoothing reads the masks as far into the cells
  // around it as the sharpening reads.
  if (!toneArea.isEmpty() && sharpened) toneArea = sharpenReach().around(toneArea, image);
  return toneArea;
}

// The runs of the stale cells of one core run, and the states they leave.
class CellRuns {
public:
  CellRuns(BriselRunState& F, const Rect& range, const CellState& S, bool banded, ProgressData* progress)
      : F(F),
        C(F.cache),
        p(F.params),
        S(S),
        range(range),
        banded(banded),
        progress(progress),
        nx(C.cellBounds[2]),
        currentTone(toneMaskParamsOf(p)),
        on(stageSwitchesOf(p, isGreyPlane(C.rgb))),
        maskNeeded(on.maskNeeded) {}

  // Runs every stale cell, sharpCells as one rectangle when not empty; false
  // when a run failed or was cancelled.
  bool run(const Rect& sharpCells, std::optional<LayersForARun>& layers) {
    const Tavro::Detail::Region stale = staleCells();
    ProgressData::RangeScope scope(progress);
    m_total = runArea(stale, sharpCells);
    const int64_t computedBefore = F.cellsComputed;
    if (!holdsLayers(C) && !banded && !stale.isEmpty()) {
      layers.emplace(C, progress);
      if (!layers->made) return false;
    }
    if (!findWholeRange()) return false;
    bool failed;
    if (!sharpCells.isEmpty())
      failed = !runGroup(sharpCells, true);
    else if (m_wholeRange)
      failed = !runGroup(range);
    else
      failed = !runRows();
    // The glow's blurred copy stands only for the result it was made from.
    const uint32_t startups = C.thread.completedRuns();
    if (F.cellsComputed != computedBefore || F.glowBlurStartups != startups) {
      F.glowBlur.clear();
      F.glowBlurStartups = startups;
    }
    noteStates();
    return !(failed || isCancelled(progress));
  }

  // Whether every cell holds the run's states now.
  bool allCurrent() const { return m_allCurrent; }

private:
  size_t index(int x, int y) const { return size_t(y) * size_t(nx) + size_t(x); }
  bool isStale(size_t i) const { return C.cellStates[i] != S; }
  // Without sharpening a cell's stages read and write only its own pixels
  // (the tone mask aside, which is made per cell as before), so stale cells
  // that hold the same states give the same values run as one rectangle,
  // whose rows spread over more workers than one cell's do.
  bool joinable(size_t i, size_t j) const {
    const ToneMaskState &a = C.cellMaskStates[i], &b = C.cellMaskStates[j];
    return !on.sharpening && !(maskNeeded && !toneParamsEqual(a.params, currentTone)) &&
           C.cellStates[i] == C.cellStates[j] && toneParamsEqual(a.params, b.params) &&
           a.includeVersion == b.includeVersion;
  }

  Tavro::Detail::Region staleCells() const {
    Tavro::Detail::Region stale;
    for (int y = range.top; y < range.bottom; ++y)
      for (int x = range.left; x < range.right; ++x) {
        const size_t i = index(x, y);
        if (C.cellStates[i] != S) stale.add(C.cellRects[i]);
      }
    return stale;
  }

  // The pixels the runs cover, the whole of this run's progress.
  double runArea(const Tavro::Detail::Region& stale, const Rect& sharpCells) const {
    double T = 0.0;
    for (const Rect& r : stale) T += double(r.width()) * double(r.height());
    if (!sharpCells.isEmpty()) {
      const Rect first = C.cellRects[index(sharpCells.left, sharpCells.top)];
      const Rect last = C.cellRects[index(sharpCells.right - 1, sharpCells.bottom - 1)];
      T = double(last.right - first.left) * double(last.bottom - first.top);
    }
    return T;
  }

  // Whether the whole range runs as one rectangle. Banded, it does when any
  // cell is stale, from the first stale cell's states (m_lead), once every
  // stale cell's merged mask is made; false when that was cancelled.
  bool findWholeRange() {
    m_wholeRange = !range.isEmpty();
    if (!banded) {
      for (int y = range.top; y < range.bottom && m_wholeRange; ++y)
        for (int x = range.left; x < range.right && m_wholeRange; ++x) {
          const size_t i = index(x, y);
          m_wholeRange = isStale(i) && joinable(index(range.left, range.top), i);
        }
      return true;
    }
    m_wholeRange = false;
    bool failed = false;
    for (int y = range.top; y < range.bottom && !failed; ++y)
      for (int x = range.left; x < range.right && !failed; ++x) {
        const size_t i = index(x, y);
        if (!isStale(i)) continue;
        if (!m_wholeRange) m_lead = i;
        m_wholeRange = true;
        if (maskNeeded && !cellStages(F, C.cellRects[i], C.cellMaskStates[i], nullptr, progress)) failed = true;
      }
    return !(failed || isCancelled(progress));
  }

  // Each row's stale cells, in runs of joinable neighbours.
  bool runRows() {
    for (int y = range.top; y < range.bottom; ++y)
      for (int x = range.left; x < range.right;) {
        const size_t i = index(x, y);
        if (!isStale(i)) {
          ++x;
          continue;
        }
        int x1 = x + 1;
        while (x1 < range.right && isStale(index(x1, y)) && joinable(i, index(x1, y))) ++x1;
        if (!runGroup(Rect(x, y, x1, y + 1))) return false;
        x = x1;
      }
    return true;
  }

  // Runs a rectangle of cells; every cell of it takes the states the run left.
  bool runGroup(const Rect& cells, bool withCurrent = false) {
    const size_t first = m_wholeRange && banded ? m_lead : index(cells.left, cells.top);
    Rect pixels;
    for (int y = cells.top; y < cells.bottom; ++y)
      for (int x = cells.left; x < cells.right; ++x)
        pixels = pixels.isEmpty() ? C.cellRects[index(x, y)] : pixels.united(C.cellRects[index(x, y)]);
    if (progress && m_total > 0.0) progress->setProgress(double(pixels.width()) * double(pixels.height()) / m_total);
    ToneMaskState ms = C.cellMaskStates[first];
    // Current cells run with the stale ones take a state no run left.
    CellState cs = withCurrent ? CellState{} : C.cellStates[first];
    const bool ok = runCell(F, pixels, ms, cs, progress);
    for (int y = cells.top; y < cells.bottom; ++y)
      for (int x = cells.left; x < cells.right; ++x) {
        const size_t i = index(x, y);
        C.cellMaskStates[i] = ms;
        C.cellStates[i] = cs;
      }
    F.cellsComputed += int64_t(cells.width()) * cells.height() - 1;
    if (!ok || isCancelled(progress)) return false;
    for (int y = cells.top; y < cells.bottom; ++y)
      for (int x = cells.left; x < cells.right; ++x) C.cellGlowStates[index(x, y)] = GlowState{0, 0};
    return true;
  }

  // The cache's own states: those the cells all hold, cleared group by
  // group where they differ.
  void noteStates() {
    const ToneMaskParams tone = toneMaskParamsOf(p);
    bool masksCurrent = true;
    m_allCurrent = true;
    for (size_t i = 0; i < C.cellStates.size(); ++i) {
      if (C.cellStates[i] != S) m_allCurrent = false;
      const ToneMaskState& m = C.cellMaskStates[i];
      if (!toneParamsEqual(m.params, tone) || m.includeVersion != F.includeVersion) masksCurrent = false;
    }
    if (m_allCurrent) {
      C.coreState = S;
    } else {
      CellState& k = C.coreState;
      if (!smoothingGroupEqual(k, S)) {
        k.kSSm = k.kSDe = k.kSBi = k.kSNs = 0;
        k.toneMaskOn = 0;
        k.kSMO = 0.0f;
      }
      if (!correctionGroupEqual(k, S)) k.kESh = k.kEBr = k.kECo = k.kEHu = k.kESa = 0;
      if (!toneParamsEqual(k.mask, S.mask)) clearToneGroup(k.mask);
      if (k.includeVersion != F.includeVersion) k.includeVersion = -1;
    }
    if (masksCurrent) {
      C.maskState.params = tone;
      C.maskState.includeVersion = F.includeVersion;
    } else {
      if (!toneParamsEqual(C.maskState.params, tone)) clearToneGroup(C.maskState.params);
      if (C.maskState.includeVersion != F.includeVersion) C.maskState.includeVersion = -1;
    }
  }

  BriselRunState& F;
  s_briselCache& C;
  const BriselParams& p;
  const CellState S;
  const Rect range;
  const bool banded;
  ProgressData* const progress;
  const int nx;
  const ToneMaskParams currentTone;
  const StageSwitches on;
  const bool maskNeeded;
  double m_total = 0.0;
  // The cell whose states a banded run of all cells starts from: the first
  // stale one, its masks now made.
  size_t m_lead = 0;
  bool m_wholeRange = false;
  bool m_allCurrent = true;
};

// The glow over glowArea of the cells' result, then the changed pixels of
// rect into the result image; false when cancelled.
bool glowAndCopy(BriselRunState& F, const Rect& glowArea, const Rect& rect, ProgressData* progress) {
  const s_briselCache& C = F.cache;
  const BriselParams& p = F.params;
  const StageCalls calls = StageCalls::core(F);
  StageFrame f(Driver::Core, p, calls);
  f.on = stageSwitchesOf(p, isGreyPlane(C.rgb));
  f.rect = glowArea;
  f.kept = rect;
  f.progress = progress;
  f.error = &F.errorText;
  f.working = C.result;
  f.output = &F.resultImage;
  if (stageRuns(f, StageId::Glow) && progress) progress->setProgress(kGlowShare);
  if (!runStage(f, StageId::Glow)) return false;
  runStage(f, StageId::Copy);
  return true;
}

// The cells inside rect hold the current glow; once all do, and every cell
// is current too, the result shows the reference image over rect's grid.
void noteGlow(BriselRunState& F, const Rect& rect, int nx, bool allCurrent) {
  s_briselCache& C = F.cache;
  const BriselParams& p = F.params;
  const GlowState current{p.glowIntensity, p.glowRadius};
  const Rect inside = cellsInRect(C, rect);
  for (int y = inside.top; y < inside.bottom; ++y)
    for (int x = inside.left; x < inside.right; ++x) {
      const size_t i = size_t(y) * size_t(nx) + size_t(x);
      if (rect.contains(C.cellRects[i])) C.cellGlowStates[i] = current;
    }
  const bool glowCurrent = std::all_of(C.cellGlowStates.begin(), C.cellGlowStates.end(), [&](const GlowState& s) {
    return s.kGOp == current.kGOp && s.size == current.size;
  });
  if (glowCurrent) {
    C.glowState = current;
    if (allCurrent) {
      const Rect ref(0, 0, F.referenceImage.width(), F.referenceImage.height());
      const auto down = [](int v) { return DataStorage::TileGrid::roundDown(v); };
      const auto up = [&](int v) { return -down(-v); };
      const Rect aligned = Rect(down(rect.left), down(rect.top), up(rect.right), up(rect.bottom)).intersected(ref);
      if (!aligned.isEmpty())
        DataStorage::copy(F.referenceImage, F.resultImage, F.referenceImage.channelMask(), aligned, aligned.topLeft());
    }
  } else {
    C.glowState = GlowState{0, 0};
  }
}

}  // namespace

bool RunCore(BriselRunState& F, const Rect& rect, ProgressData* progress) {
  qWarning("RunCore() started");
  s_briselCache& C = F.cache;
  const BriselParams& p = F.params;
  const Rect image = imageRect(F);
  const bool valid = isCacheValid(C);
  Rect E = rect;
  // The glow blurs the cells' result over rect, reading the cells as far
  // around it as its blur reads, and mixes only into rect.
  const StageSwitches on = stageSwitchesOf(p, isGreyPlane(C.rgb));
  Rect glowArea = rect;
  double g = 0.0;
  if (on.glow) {
    glowArea = rect.intersected(image);
    E = glowReach(p).around(glowArea, image);
    g = kGlowShare;
  }
  const auto canceled = [] {
    qWarning("RunCore() canceled");
    return false;
  };
  ProgressData::RangeScope scope(progress);
  double c = 0.0;
  if (!valid) {
    if (progress) progress->setProgress(kStartupWaitShare);
    const bool ready = startCache(C, true, progress);
    if (isCancelled(progress)) return canceled();
    // A start-up that ended without being cancelled (a failed conversion,
    // say) leaves nothing to compute from.
    if (!ready) {
      qWarning("RunCore() failed: the start-up cache is not valid");
      return false;
    }
    c = kStartupWaitShare;
  }
  // With the start-up cache there, no preview reads the layers one made for
  // its window without it: they would only hold the memory.
  if (F.previewReuse.layers && !F.previewReuse.fromCache) F.previewReuse.layers.reset();

  // Without kept layers the smoothing makes its blurs band by band over
  // the whole image, so every cell runs at once, as one rectangle, after
  // the merged masks of the cells that need them made cell by cell as a
  // run of each cell makes them. Sharpening reads a margin past each cell:
  // then the layers are made for the run and the cells run as they do with
  // kept layers.
  const bool banded = !C.keepLayers && !on.sharpening;
  const Rect range = cellsInRect(C, banded ? image : E);
  const CellState S = cellStateOf(p, F.includeVersion);
  const int nx = C.cellBounds[2];
  // The stale tone masks are made in one run over their cells, whose
  // blur gives each pixel the whole image's bits; the merge with the
  // include mask is pixel by pixel and stays per cell.
  const bool masked = on.maskNeeded;
  // Sharpened, a cell reads the smoothing of the cells around it as far as
  // the sharpening's blur reads: the stale cells run as one rectangle, so
  // that their margins are made once.
  const bool sharpened = on.sharpening;
  const Rect sharpCells = sharpened ? staleBounds(C, range, S, nx) : Rect(0, 0, 0, 0);
  const Rect maskCells = sharpened ? sharpCells : range;
  const Rect toneArea = masked ? staleToneArea(F, maskCells, S, nx, sharpened, image) : Rect(0, 0, 0, 0);
  double m = 0.0;
  if (!toneArea.isEmpty()) {
    m = kToneMaskShare;
    if (progress) progress->setProgress(m);
    if (!masksOver(F, toneArea, progress)) return canceled();
  }
  if (progress) progress->setProgress(1.0 - c - g - m);
  // Layers made for the run are let go when it ends.
  std::optional<LayersForARun> layers;
  CellRuns runs(F, range, S, banded, progress);
  if (!runs.run(sharpCells, layers)) return canceled();
  if (!glowAndCopy(F, glowArea, rect, progress)) return canceled();
  noteGlow(F, rect, nx, runs.allCurrent());
  F.changedRect = F.changedRect.isEmpty() ? rect : F.changedRect.united(rect);
  qWarning("RunCore() finished");
  return true;
}

namespace {

// The tone and merged masks over area: the whole image, or a rectangle
// whose cells take the values the whole image's masks hold there (the
// mask's blur reads past the area as far as it reaches).
bool masksOver(BriselRunState& F, const Rect& area, ProgressData* progress) {
  qWarning("RunMask() started");
  s_briselCache& C = F.cache;
  const Rect image = imageRect(F);
  const bool whole = area.contains(image);
  ProgressData::RangeScope range(progress);
  const bool needCache = !isCacheValid(C);
  const ToneMaskParams tone = toneMaskParamsOf(F.params);
  const bool toneCurrent = whole && toneParamsEqual(C.maskState.params, tone);
  const bool versionCurrent = C.maskState.includeVersion == F.includeVersion;
  if (toneCurrent && versionCurrent) {
    qWarning("RunMask() exit (cache is actual)");
    return true;
  }
  auto canceled = [&]() {
    qWarning("RunMask() canceled");
    return false;
  };
  // The whole-image masks whatever the smoothing parameters: what the
  // window shows, and what the cells take.
  BriselParams p = F.params;
  if (!smoothingOn(p)) p.baseBlur = 1;
  p.smoothingOn = true;
  const StageCalls calls = StageCalls::cells(C);
  StageFrame f(Driver::MaskRun, p, calls);
  f.on = stageSwitchesOf(p, isGreyPlane(C.rgb));
  f.on.fromCache = true;
  const Rect r = area.intersected(image);
  f.on.merge = !includeNeutral(F.includeMask, r);
  f.rect = f.kept = r;
  f.progress = progress;
  f.error = &F.errorText;
  f.keep = kToneMaskPlane | kMaskPlane;
  f.include = F.includeMask;
  // The cells the run writes; only a run of the whole image makes the
  // whole image's states current.
  std::vector<ToneMaskState*> cells;
  for (size_t i = 0; i < C.cellMaskStates.size() && i < C.cellRects.size(); ++i)
    if (whole || r.contains(C.cellRects[i])) cells.push_back(&C.cellMaskStates[i]);
  f.take = [&](StageId id) { return id == StageId::Mask && toneCurrent ? StageTake::Skip : StageTake::Run; };
  f.starting = [&](StageId id) {
    if (id == StageId::Mask && f.on.toneMask) {
      C.maskState = ToneMaskState{};
      for (ToneMaskState* m : cells) *m = ToneMaskState{};
    }
    if (id == StageId::Merge && f.on.merge) {
      C.maskState.includeVersion = -1;
      for (ToneMaskState* m : cells) m->includeVersion = -1;
    }
  };
  f.finished = [&](StageId id) {
    if (id == StageId::Mask) {
      if (whole) C.maskState.params = tone;
      for (ToneMaskState* m : cells) m->params = tone;
    }
    if (id == StageId::Merge) {
      if (whole) C.maskState.includeVersion = F.includeVersion;
      for (ToneMaskState* m : cells) m->includeVersion = F.includeVersion;
    }
  };
  DataStorage::StageWeights weights = stageWeights(f, StageId::Mask, StageId::Merge);
  const bool wait = needCache && stageRuns(f, StageId::Mask) && f.on.toneMask;
  weights.add(QStringLiteral("startup"), wait ? 0.5 : 0.0);
  if (wait) {
    // Grey images wait too: masking needs the cache's planes.
    if (progress) progress->setProgress(weights.fraction(QStringLiteral("startup")));
    const bool ready = startCache(C, true, progress);
    if (isCancelled(progress)) return canceled();
    if (!ready) {
      qWarning("RunMask() failed: the start-up cache is not valid");
      return false;
    }
  }
  // The planes as the start-up left them.
  f.working = C.rgb;
  f.hsi = C.hsi;
  Lent toneMask(C.toneMask, f.toneMask);
  Lent merged(C.mergedMask, f.mask);
  if (!walkStages(f, StageId::Mask, StageId::Merge, weights)) return canceled();
  qWarning("RunMask() finished");
  return true;
}

}  // namespace

bool RunMask(BriselRunState& F, ProgressData* progress) {
  return masksOver(F, imageRect(F), progress);
}

bool RunPreview(BriselRunState& F, const Rect& r, PixelPlane& out, ProgressData* progress) {
  qWarning("RunPreview() started");
  s_briselCache& C = F.cache;
  const BriselParams& p = F.params;
  const bool hasLevel = F.sourcePyramid.levelCount() > 0;
  const DataStorage::PixelFormat format = hasLevel ? F.sourcePyramid.level(0).pixelFormat(DataStorage::kIdBits)
                                                   : DataStorage::PixelFormat();
  const CMM::ProfilePtr docProfile = hasLevel ? F.sourcePyramid.level(0).profile() : CMM::ProfilePtr();
  const QSize imageSize = hasLevel ? F.sourcePyramid.level(0).size() : QSize(0, 0);
  const bool grey = hasLevel && F.sourcePyramid.level(0).channelMask(kColourChannels) == kGreyOnly;
  if (out.width() != r.width() || out.height() != r.height() || !(out.pixelFormat(DataStorage::kIdBits) == format) ||
      out.profile() != docProfile)
    out = PixelPlane(format, r.width(), r.height(), docProfile);

  ProgressData::RangeScope range(progress);
  const bool valid = isCacheValid(C);
  const Rect local(0, 0, r.width(), r.height());
  PreviewReuse& keep = F.previewReuse;
  const StageCalls calls = StageCalls::preview(F, r);
  StageFrame f(Driver::Preview, p, calls);
  f.on = stageSwitchesOf(p, grey);
  f.on.fromCache = valid;
  f.on.merge = f.on.maskNeeded && !includeNeutral(F.includeMask, r);
  if (!f.on.smoothing && !f.on.correction && !f.on.glow && !f.on.vignette) {
    if (hasLevel) DataStorage::copy(out, F.sourcePyramid, out.channelMask(), r, Point(0, 0));
    qWarning("RunPreview() copy original");
    return true;
  }
  auto canceled = [&]() {
    qWarning("RunPreview() canceled");
    return false;
  };
  if (hasLevel) DataStorage::copy(out, F.sourcePyramid, out.channelMask(), r, Point(0, 0));

  // A holder of its own: the start-up thread may be writing the cache's.
  CMM::ProfilePtr profile;
  f.rect = f.kept = local;
  f.imageSize = imageSize;
  f.progress = progress;
  f.error = &F.errorText;
  f.profile = &profile;
  f.source = out;
  f.output = &out;
  if (grey) {
    f.working = f.hsi = f.yuv = out;
  } else if (valid) {
    // The rectangle of the cache's working plane, without its HSI: the mask
    // forms it from the working plane as it reads. The cache keeps no
    // luminance, so the window's, which guides its own blurs, is converted
    // here, pixel by pixel as the start-up converts the whole image.
    f.working = PixelPlane(C.rgb.pixelFormat(), r.width(), r.height(), C.rgb.profile());
    DataStorage::copy(f.working, C.rgb, f.working.channelMask(), r, Point(0, 0));
    if (HsiTiles::isHsiPlane(C.hsi)) {
      f.hsi = PixelPlane(kHsiChannels, kTypeF32, r.width(), r.height());
      DataStorage::copy(f.hsi, C.hsi, f.hsi.channelMask(), r, Point(0, 0));
    }
    f.yuv = PixelPlane(1u << kChannelY, kTypeF32, r.width(), r.height());
    if (!convertRGBtoYUV(f.working, f.yuv, local, nullptr) || isCancelled(progress)) return canceled();
  }
  if (f.on.merge) {
    DataChannel I(r.width(), r.height(), kTypeU16);
    PixelPlane ip(I, kChannelScratch);
    const PixelPlane src(F.includeMask, kChannelScratch);
    DataStorage::copy(ip, src, 1u << kChannelScratch, r, Point(0, 0));
    f.include = *ip.channel(kChannelScratch);
  }

  // A preview of the same rectangle from the same working pixels reuses
  // what depends on those pixels alone.
  const uint32_t startups = C.thread.completedRuns();
  if (!keep.sameWindow(r, valid, startups)) {
    keep.clear();
    keep.rect = r;
    keep.fromCache = valid;
    keep.startups = startups;
  }
  const ToneMaskParams tone = toneMaskParamsOf(p);
  const bool maskKept = keep.hasMask && toneParamsEqual(keep.tone, tone) && keep.mask.width() == out.width() &&
                        keep.mask.height() == out.height();
  if (maskKept) f.toneMask = keep.mask;
  f.take = [&](StageId id) { return id == StageId::Mask && maskKept ? StageTake::Pass : StageTake::Run; };
  f.starting = [&](StageId id) {
    if (id == StageId::Mask) keep.hasMask = false;
  };
  f.finished = [&](StageId id) {
    if (id != StageId::Mask) return;
    keep.mask = f.toneMask;
    keep.tone = tone;
    keep.hasMask = true;
  };
  try {
    if (!walkStages(f, StageId::Rgb, StageId::Copy)) return canceled();
  } catch (const std::exception& e) {
    qWarning("RunPreview() failed: %s", e.what());
    return false;
  }
  qWarning("RunPreview() finished");
  return true;
}

}  // namespace Tavro::Document::Filters

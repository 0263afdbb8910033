/*
 * Keeps an interactively edited image current while recomputing as little as possible, by
 * comparing the state each cache cell was computed with against the current parameters. RunCore
 * sends the differing cells of a rectangle through runCell, adds glow and copies the outcome to
 * the result image. RunMask makes the masks for the whole image, and RunPreview computes one
 * window in planes of its own. They share BriselRunState and its cache, whose start-up must be
 * complete before RunCore reads its planes. Mask states are reset before a cancellable mask stage
 * and set again after it, so a cancelled stage is repeated later.
 */
#include "retouch/InteractiveRuns.h"

#include "core/StageWeights.h"
#include "retouch/CellGrid.h"
#include "retouch/ColorConversions.h"
#include "retouch/Correction.h"
#include "retouch/EffectMaskMerge.h"
#include "retouch/Glow.h"
#include "retouch/GuidedBlur.h"
#include "retouch/SkinSmoothing.h"
#include "retouch/StartupCache.h"
#include "retouch/TileJob.h"
#include "retouch/ToneMask.h"
#include "retouch/Vignette.h"
#include "retouch/WorkingCopyBack.h"
#include "storage/ColorManagedCopy.h"
#include "storage/PlaneCopy.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <exception>

namespace Tavro::Document::Filters {

using Detail::isCancelled;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;
using DataStorage::StageWeights;
using DataStorage::kTypeF32;
using DataStorage::kTypeU16;
using DataStorage::kTypeU8;

namespace {

// An include mask holding this value throughout a rectangle changes nothing there, so the merge is
// replaced by a plain copy of the tone mask.
constexpr uint16_t kNeutralInclude = 32767;
// Pixels added on each side of a cell when sharpening is on, so that the stages before it also
// cover the neighbourhood.
constexpr int kSharpenMargin = 4;
// Multiplied by the glow radius to get the margin RunCore keeps current around its rectangle:
// radius 10 gives 30 pixels.
constexpr int kGlowMarginFactor = 3;
constexpr int kGridStep = 64;
// Channel id under which a lone DataChannel is wrapped in a PixelPlane, because the copy routine
// works on planes and picks channels by mask bit.
constexpr int kScratchId = 14;
constexpr uint32_t kAllIds = 0x1FFFEu;  // ChannelIds 1..16
constexpr double kStartupWaitShare = 0.5;
constexpr double kGlowShare = 0.2;

bool isGreyPlane(const PixelPlane& p) { return (p.channelMask(kColourChannels) & kColourChannels) == kGreyOnly; }

// An include mask without any size counts as neutral too, so callers need no separate test for a
// missing one.
bool includeNeutral(const DataChannel& include, const Rect& r) {
  if (include.width() <= 0 || include.height() <= 0) return true;
  uint16_t v = 0;
  return include.isUniform(r, &v) && v == kNeutralInclude;
}

// dst over r takes src's values (channels of one size and type).
void copyChannelRect(DataChannel& dst, const DataChannel& src, const Rect& r) {
  // The copy writes into the channel held by d, so that channel has to be assigned back to dst
  // afterwards.
  PixelPlane d(dst, kScratchId);
  const PixelPlane s(src, kScratchId);
  DataStorage::copy(d, s, 1u << kScratchId, r, r.topLeft());
  dst = *d.channel(kScratchId);
}

// Without a pyramid level the result is an empty rectangle, which keeps callers from asking for
// level 0.
Rect imageRect(BriselRunState& F) {
  if (F.sourcePyramid.levelCount() == 0) return Rect(0, 0, 0, 0);
  const auto& l = F.sourcePyramid.level(0);
  return Rect(0, 0, l.width(), l.height());
}

// Grows r by m on each side and clips it to bounds. With m = 4 and bounds starting at 0, a span of
// 0 to 64 becomes -4 to 68 and then 0 to 68.
Rect grown(const Rect& r, int m, const Rect& bounds) {
  const Rect g(r.left - m, r.top - m, r.right + m, r.bottom + m);
  return g.isEmpty() ? g : g.intersected(bounds);
}

void clearToneGroup(ToneMaskParams& t) { t = ToneMaskParams{}; }

}  // namespace

// RunPreview calls this when the vignette pyramid and the display pyramid differ in size. The
// rebuild that follows there overwrites all of these fields with the parameters in use.
void resetVintageState(VintageState& s) {
  s.colour = QColor(Qt::transparent);
  s.kVAm = 0;
  s.kVMi = 1000;
  s.kVRn = 1000;
  s.kVFe = 1000;
  s.kVSH = 0;
  s.kVSV = 0;
}

// Brings one rectangle of the cached result up to date: tone mask, merged mask, smoothing,
// correction, each skipped when off or still current. MS and CS describe the rectangle on entry
// and are updated to match what was done. False means cancelled or failed, and the caller must
// still store MS, since a mask stage may have reset it.
bool runCell(BriselRunState& F, const Rect& cell, ToneMaskState& MS, CellState& CS, ProgressData* progress) {
  s_briselCache& C = F.cache;
  const BriselParams& p = F.params;
  const Rect image = imageRect(F);
  Rect G = cell;
  // Smoothing and masks run over G, correction and the final copy over cell alone. The extra
  // border gives sharpening finished neighbours to read without changing the results of adjoining
  // cells.
  if (p.correctSharpness != 0) G = grown(cell, kSharpenMargin, image);
  const bool neutral = includeNeutral(F.includeMask, G);
  const CellState S = cellStateOf(p, F.includeVersion);
  const ToneMaskParams tone = toneMaskParamsOf(p);
  const bool smoothing = smoothingOn(p);
  const bool correction = correctionOn(p);
  const bool maskNeeded = smoothing && p.smoothingOn;
  const bool toneCurrent = toneParamsEqual(MS.params, tone);
  // The merged mask depends on both the tone mask and the include mask, so a change in either
  // makes it stale, whereas the tone mask is remade just for a change of tone parameters.
  const bool maskStale = MS.includeVersion != F.includeVersion || !toneCurrent;
  if (CS == S && !(maskNeeded && maskStale)) return true;

  ProgressData::RangeScope range(progress);
  const bool manualEmpty = isManualWithoutColours(tone);
  StageWeights weights;
  // A skipped stage gets weight 0, so the remaining ones divide the progress range among
  // themselves. With smoothing and correction alone the weights are 15 and 5.
  weights.add(QStringLiteral("masking"), maskNeeded && !toneCurrent && !manualEmpty ? 5 : 0);
  weights.add(QStringLiteral("merging"), maskNeeded && maskStale && !neutral ? 1 : 0);
  weights.add(QStringLiteral("smooth"), smoothing ? 15 : 0);
  weights.add(QStringLiteral("correct"), correction ? 5 : 0);
  auto share = [&](const char* name) {
    if (progress) progress->setProgress(weights.fraction(QLatin1String(name)));
  };
  // Counted before the stages run, so a cancelled attempt counts as well. RunCore compares the
  // total to learn whether its kept glow blur may be out of date.
  ++F.cellsComputed;

  if (maskNeeded && !toneCurrent) {
    if (manualEmpty) {
      C.toneMask.fill(G, nullptr);
    } else {
      share("masking");
      // Dropped before masking starts to overwrite the pixels: if it is cancelled halfway, the old
      // parameters must not vouch for a half-written mask.
      MS = ToneMaskState{};
      if (!BriselMasking(nullptr, G.topLeft(), Point(G.right, G.bottom), &C, C.hsi, C.rgb, tone, C.toneMask,
                         progress, F.errorText) ||
          isCancelled(progress))
        return false;
    }
    // Set before the merge, so a cancel during merging costs the merge alone and the finished tone
    // mask is kept.
    MS.params = tone;
  }
  if (maskNeeded && maskStale) {
    if (!neutral) {
      share("merging");
      // Marks the merged mask as belonging to no include version until the merge has finished.
      MS.includeVersion = -1;
      mergeIncludeMask(G, C.mergedMask, F.includeMask, C.toneMask);
      if (isCancelled(progress)) return false;
    } else {
      copyChannelRect(C.mergedMask, C.toneMask, G);
    }
    MS.includeVersion = F.includeVersion;
  }

  if (!smoothing && !correction) {
    DataStorage::copy(C.result, C.rgb, C.result.channelMask(), cell, cell.topLeft());
  } else {
    const bool grey = isGreyPlane(C.rgb);
    // P takes the smoothed pixels over all of G, border included. C.result is then filled from P,
    // or from the corrected Y, over cell alone.
    PixelPlane P = C.result;
    if (smoothing) {
      const DataChannel* luminance = C.yuv.channel(grey ? kChannelGrey : kChannelY);
      if (!luminance) return false;
      // With the tone-mask switch off the smoothing gets an all-zero mask,
      // as in the batch run, not what an earlier run left in the cache.
      const DataChannel zero(image.width(), image.height(), kTypeU8);
      share("smooth");
      if (!BriselHighpass(G, image.width(), image.height(), &C, C.rgb, *luminance, maskNeeded ? C.mergedMask : zero,
                          p, P, progress, F.errorText) ||
          isCancelled(progress))
        return false;
    } else {
      DataStorage::copy(P, C.rgb, P.channelMask(), G, G.topLeft());
    }
    if (!correction) {
      DataStorage::copy(C.result, P, C.result.channelMask(), cell, cell.topLeft());
    } else {
      PixelPlane Y = C.yuv;
      // The correction has to start from the smoothed colours in P, so Y is derived again over G
      // and the luminance taken from the cache earlier is not enough.
      if (!grey) convertRGBtoYUV(P, Y, G, nullptr);
      else DataStorage::copy(Y, P, Y.channelMask(), G, G.topLeft());
      share("correct");
      if (!MakeCorrection(cell, Y, p, Y, progress) || isCancelled(progress)) return false;
      if (!grey) convertYUVtoRGB(Y, C.result, cell, nullptr);
      else DataStorage::copy(C.result, Y, C.result.channelMask(), cell, cell.topLeft());
    }
  }
  // Reached after the last stage that can cancel, so an early return leaves CS as it was and the
  // caller does not take the rectangle for finished.
  CS = S;
  return true;
}

// Makes the result image current over rect. The order matters: start-up cache, stale cells,
// image-wide states, then glow and copy-back. It returns false when cancelled or when the cache
// cannot be made valid; cells finished before a cancel keep their new states, so the next call
// resumes from them.
bool RunCore(BriselRunState& F, const Rect& rect, ProgressData* progress) {
  qWarning("RunCore() started");
  s_briselCache& C = F.cache;
  const BriselParams& p = F.params;
  const Rect image = imageRect(F);
  const bool valid = isCacheValid(C);
  Rect E = rect;
  double g = 0.0;
  if (p.glowIntensity > 0) {
    // Glow at the edge of rect draws on pixels beyond it, so the cells there must be current too,
    // although only rect is copied back.
    E = grown(rect, kGlowMarginFactor * p.glowRadius, image);
    g = kGlowShare;
  }
  auto canceled = [&]() {
    qWarning("RunCore() canceled");
    if (progress) progress->popRange();
    return false;
  };
  if (progress) progress->pushRange();
  double c = 0.0;
  if (!valid) {
    if (progress) progress->setProgress(kStartupWaitShare);
    const bool ready = startCache(C, true, progress);
    if (isCancelled(progress)) return canceled();
    // A start-up that ended without being cancelled (a failed conversion,
    // say) leaves nothing to compute from.
    if (!ready) {
      qWarning("RunCore() failed: the start-up cache is not valid");
      if (progress) progress->popRange();
      return false;
    }
    c = kStartupWaitShare;
  }
  // What start-up and glow leave over goes to the cells: 1.0 - 0.5 - 0.2 = 0.3 with both, 0.8 with
  // glow alone, 1.0 with neither.
  if (progress) progress->setProgress(1.0 - c - g);

  // This range counts cells, not pixels. The cell arrays are stored row by row with nx cells in a
  // row, so cell (3, 2) with nx = 10 has index 23.
  const Rect range = cellsInRect(C, E);
  const CellState S = cellStateOf(p, F.includeVersion);
  const int nx = C.cellBounds[2];
  Tavro::Detail::Region stale;
  for (int y = range.top; y < range.bottom; ++y)
    for (int x = range.left; x < range.right; ++x) {
      const size_t i = size_t(y) * size_t(nx) + size_t(x);
      if (C.cellStates[i] != S) stale.add(C.cellRects[i]);
    }
  if (progress) progress->pushRange();
  double T = 0.0;
  for (const Rect& r : stale) T += double(r.width()) * double(r.height());
  bool failed = false;
  const int64_t computedBefore = F.cellsComputed;
  // Without sharpening a cell's stages read and write only its own pixels
  // (the tone mask aside, which is made per cell as before), so stale cells
  // that hold the same states give the same values run as one rectangle,
  // whose rows spread over more workers than one cell's do.
  const ToneMaskParams currentTone = toneMaskParamsOf(p);
  const bool maskNeeded = smoothingOn(p) && p.smoothingOn;
  const auto isStale = [&](size_t i) { return C.cellStates[i] != S; };
  // Joined cells go through runCell with the states of the first one, so all three kinds of state
  // have to match. Sharpening rules joining out because it needs a border, and so does a tone mask
  // that has yet to be made.
  const auto joinable = [&](size_t i, size_t j) {
    const ToneMaskState &a = C.cellMaskStates[i], &b = C.cellMaskStates[j];
    return p.correctSharpness == 0 && !(maskNeeded && !toneParamsEqual(a.params, currentTone)) &&
           C.cellStates[i] == C.cellStates[j] && toneParamsEqual(a.params, b.params) &&
           a.includeVersion == b.includeVersion;
  };
  const auto index = [nx](int x, int y) { return size_t(y) * size_t(nx) + size_t(x); };
  // Comparing each cell with the top left one is enough, since cells equal to the same cell are
  // equal to each other. A single current cell in the range ends the attempt.
  bool wholeRange = !range.isEmpty();
  for (int y = range.top; y < range.bottom && wholeRange; ++y)
    for (int x = range.left; x < range.right && wholeRange; ++x) {
      const size_t i = index(x, y);
      wholeRange = isStale(i) && joinable(index(range.left, range.top), i);
    }
  // Runs a rectangle of cells; every cell of it takes the states the run left.
  const auto runGroup = [&](const Rect& cells) {
    const size_t first = index(cells.left, cells.top);
    Rect pixels;
    for (int y = cells.top; y < cells.bottom; ++y)
      for (int x = cells.left; x < cells.right; ++x) pixels = pixels.isEmpty() ? C.cellRects[index(x, y)]
                                                                             : pixels.united(C.cellRects[index(x, y)]);
    // Each group takes the part of the range that its pixels make up of the stale area T; T is
    // checked to avoid dividing by zero.
    if (progress && T > 0.0) progress->setProgress(double(pixels.width()) * double(pixels.height()) / T);
    ToneMaskState ms = C.cellMaskStates[first];
    CellState cs = C.cellStates[first];
    const bool ok = runCell(F, pixels, ms, cs, progress);
    // Written back before the outcome is checked, so that a mask state reset inside runCell also
    // reaches the cells when the run was cancelled.
    for (int y = cells.top; y < cells.bottom; ++y)
      for (int x = cells.left; x < cells.right; ++x) {
        const size_t i = index(x, y);
        C.cellMaskStates[i] = ms;
        C.cellStates[i] = cs;
      }
    // runCell counted the rectangle once, so the other cells are added here: a group of 4 by 3
    // cells adds 11 and comes to 12 in total.
    F.cellsComputed += int64_t(cells.width()) * cells.height() - 1;
    if (!ok || isCancelled(progress)) return false;
    // New core pixels have not been through the glow and copy-back below, so these cells lose
    // their claim to it.
    for (int y = cells.top; y < cells.bottom; ++y)
      for (int x = cells.left; x < cells.right; ++x) C.cellGlowStates[index(x, y)] = GlowState{0, 0};
    return true;
  };
  if (wholeRange) {
    failed = !runGroup(range);
  } else {
    // Walks each row, extending a run to the right for as long as cells are stale and joinable. If
    // cells 2, 3 and 5 are stale and alike, the runs are 2 to 3 and then 5. Runs do not continue
    // on the next row.
    for (int y = range.top; y < range.bottom && !failed; ++y)
      for (int x = range.left; x < range.right;) {
        const size_t i = index(x, y);
        if (!isStale(i)) {
          ++x;
          continue;
        }
        int x1 = x + 1;
        while (x1 < range.right && isStale(index(x1, y)) && joinable(i, index(x1, y))) ++x1;
        if (!runGroup(Rect(x, y, x1, y + 1))) {
          failed = true;
          break;
        }
        x = x1;
      }
  }
  // The glow's blurred copy stands only for the result it was made from.
  const uint32_t startups = C.thread.completedRuns();
  // A cell attempted since the blur was made, or another completed start-up, means the blur may
  // rest on old pixels.
  if (F.cellsComputed != computedBefore || F.glowBlurStartups != startups) {
    F.glowBlur.clear();
    F.glowBlurStartups = startups;
  }

  const ToneMaskParams tone = toneMaskParamsOf(p);
  // Both flags cover every cell of the cache, not just those in range, because the image-wide
  // states below speak for the whole image.
  bool allCurrent = true;
  bool masksCurrent = true;
  for (size_t i = 0; i < C.cellStates.size(); ++i) {
    if (C.cellStates[i] != S) allCurrent = false;
    const ToneMaskState& m = C.cellMaskStates[i];
    if (!toneParamsEqual(m.params, tone) || m.includeVersion != F.includeVersion) masksCurrent = false;
  }
  if (allCurrent) {
    C.coreState = S;
  } else {
    // Some cells still hold older results, so the image-wide state may not claim S. Each group
    // that differs from S is cleared, while groups that already agree are left alone.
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
  // RunMask relies on this state to decide whether it has any work, so it takes the current tone
  // and version only when every cell's mask has them.
  if (masksCurrent) {
    C.maskState.params = tone;
    C.maskState.includeVersion = F.includeVersion;
  } else {
    if (!toneParamsEqual(C.maskState.params, tone)) clearToneGroup(C.maskState.params);
    if (C.maskState.includeVersion != F.includeVersion) C.maskState.includeVersion = -1;
  }
  // Tested after the states are gathered, so they also take in the cells finished before a cancel.
  // Two ranges are open here: this pops the inner one and canceled() pops the outer.
  if (failed || isCancelled(progress)) {
    if (progress) progress->popRange();
    return canceled();
  }
  if (progress) progress->popRange();

  if (p.glowIntensity <= 0) {
    copyBackChanged(F.resultImage, C.result, &C.rgb, C.source, rect);
  } else {
    // Glow is blended into P, and P is what goes to the result image. The kept blur is handed over
    // for reuse and was cleared above if any cell ran.
    PixelPlane P = C.result;
    if (progress) progress->setProgress(kGlowShare);
    if (!MakeGlowReusing(rect, p, P, progress, &F.glowBlur) || isCancelled(progress)) return canceled();
    copyBackChanged(F.resultImage, P, &C.rgb, C.source, rect);
  }

  const GlowState current{p.glowIntensity, p.glowRadius};
  const Rect inside = cellsInRect(C, rect);
  for (int y = inside.top; y < inside.bottom; ++y)
    for (int x = inside.left; x < inside.right; ++x) {
      const size_t i = size_t(y) * size_t(nx) + size_t(x);
      // A cell that rect covers only in part still shows its former glow outside rect, so it is
      // not marked as current.
      if (rect.contains(C.cellRects[i])) C.cellGlowStates[i] = current;
    }
  const bool glowCurrent = std::all_of(C.cellGlowStates.begin(), C.cellGlowStates.end(), [&](const GlowState& s) {
    return s.kGOp == current.kGOp && s.size == current.size;
  });
  if (glowCurrent) {
    C.glowState = current;
    // The reference image is updated only when every cell has both the current core result and the
    // current glow, so it does not take in a mixture of settings.
    if (allCurrent) {
      const Rect ref(0, 0, F.referenceImage.width(), F.referenceImage.height());
      // Rounds down to a multiple of 64, also below zero, where plain integer division would round
      // towards zero: 100 gives 64 and -1 gives -64. The up lambda mirrors it, so 100 gives 128.
      // The copied area therefore grows outward to whole grid steps before being clipped to the
      // image.
      const auto down = [](int v) { return v >= 0 ? v / kGridStep * kGridStep : -((-v + kGridStep - 1) / kGridStep) * kGridStep; };
      const auto up = [&](int v) { return -down(-v); };
      const Rect aligned = Rect(down(rect.left), down(rect.top), up(rect.right), up(rect.bottom)).intersected(ref);
      if (!aligned.isEmpty())
        DataStorage::copy(F.referenceImage, F.resultImage, F.referenceImage.channelMask(), aligned,
                          aligned.topLeft());
    }
  } else {
    C.glowState = GlowState{0, 0};
  }
  // Successive runs add to this rectangle, and a cancelled run does not reach it.
  F.changedRect = F.changedRect.isEmpty() ? rect : F.changedRect.united(rect);
  qWarning("RunCore() finished");
  if (progress) progress->popRange();
  return true;
}

// Brings the tone mask and the merged mask up to date for the whole image and marks all cells
// accordingly, so a later RunCore can skip its mask stages. The cells' result states are left
// alone, as no result pixels are computed here.
bool RunMask(BriselRunState& F, ProgressData* progress) {
  qWarning("RunMask() started");
  s_briselCache& C = F.cache;
  const Rect image = imageRect(F);
  ProgressData::RangeScope range(progress);
  const bool grey = F.sourcePyramid.levelCount() > 0 &&
                    (F.sourcePyramid.level(0).channelMask(kColourChannels) == kGreyOnly);
  const bool needCache = !isCacheValid(C);
  const ToneMaskParams tone = toneMaskParamsOf(F.params);
  const bool toneCurrent = toneParamsEqual(C.maskState.params, tone);
  const bool versionCurrent = C.maskState.includeVersion == F.includeVersion;
  if (toneCurrent && versionCurrent) {
    qWarning("RunMask() exit (cache is actual)");
    return true;
  }
  const bool neutral = includeNeutral(F.includeMask, image);
  const bool manualEmpty = isManualWithoutColours(tone);
  // The weights are divided by their sum to fill the range. With the cache ready, 0.4 and 0.1 add
  // up to 0.5, so masking gets 0.8 and merging 0.2. The sum falls back to 1.0 when no stage has
  // any weight.
  const double cacheW = needCache && !toneCurrent && !manualEmpty ? 0.5 : 0.0;
  const double toneW = !toneCurrent && !manualEmpty ? 0.4 : 0.0;
  const double mergeW = !neutral ? 0.1 : 0.0;
  const double sum = cacheW + toneW + mergeW > 0.0 ? cacheW + toneW + mergeW : 1.0;
  auto canceled = [&]() {
    qWarning("RunMask() canceled");
    return false;
  };
  (void)grey;
  if (!toneCurrent) {
    if (!manualEmpty) {
      if (needCache) {
        // Grey images wait too: masking needs the cache's planes.
        if (progress) progress->setProgress(cacheW / sum);
        const bool ready = startCache(C, true, progress);
        if (isCancelled(progress)) return canceled();
        if (!ready) {
          qWarning("RunMask() failed: the start-up cache is not valid");
          return false;
        }
      }
      if (progress) progress->setProgress(toneW / sum);
      C.maskState = ToneMaskState{};
      // The mask is about to be overwritten across all cells, so each one has to give up its claim
      // first; otherwise a cancel would leave RunCore trusting partly written pixels.
      for (ToneMaskState& m : C.cellMaskStates) m = ToneMaskState{};
      BriselMasking(nullptr, Point(0, 0), Point(image.right, image.bottom), &C, C.hsi, C.rgb, tone, C.toneMask,
                    progress, F.errorText);
      if (isCancelled(progress)) return canceled();
    } else {
      C.toneMask.fill(image, nullptr);
    }
    C.maskState.params = tone;
    for (ToneMaskState& m : C.cellMaskStates) m.params = tone;
  }
  if (!toneCurrent || !versionCurrent) {
    if (!neutral) {
      if (progress) progress->setProgress(mergeW / sum);
      const DataChannel I = F.includeMask;
      // The tone parameters stay set while the version is withdrawn, so after a cancelled merge
      // the next run repeats only the merge.
      C.maskState.includeVersion = -1;
      for (ToneMaskState& m : C.cellMaskStates) m.includeVersion = -1;
      mergeIncludeMask(image, C.mergedMask, I, C.toneMask);
      if (isCancelled(progress)) return canceled();
    } else {
      copyChannelRect(C.mergedMask, C.toneMask, image);
    }
    C.maskState.includeVersion = F.includeVersion;
    for (ToneMaskState& m : C.cellMaskStates) m.includeVersion = F.includeVersion;
  }
  qWarning("RunMask() finished");
  return true;
}

// Computes rectangle r into out, in window coordinates starting at (0, 0), without waiting for the
// start-up cache. It reads the cache's planes when they are valid and otherwise converts the
// window itself. After a false return, out must not be taken as a finished preview.
bool RunPreview(BriselRunState& F, const Rect& r, PixelPlane& out, ProgressData* progress) {
  qWarning("RunPreview() started");
  s_briselCache& C = F.cache;
  const BriselParams& p = F.params;
  const bool hasLevel = F.sourcePyramid.levelCount() > 0;
  const DataStorage::PixelFormat format =
      hasLevel ? F.sourcePyramid.level(0).pixelFormat(kAllIds) : DataStorage::PixelFormat();
  const CMM::ProfilePtr docProfile = hasLevel ? F.sourcePyramid.level(0).profile() : CMM::ProfilePtr();
  const QSize imageSize = hasLevel ? F.sourcePyramid.level(0).size() : QSize(0, 0);
  const bool grey = hasLevel && F.sourcePyramid.level(0).channelMask(kColourChannels) == kGreyOnly;
  // The caller's plane is reused when size, format and profile all fit the document; any
  // difference replaces it.
  if (out.width() != r.width() || out.height() != r.height() || !(out.pixelFormat(kAllIds) == format) ||
      out.profile() != docProfile)
    out = PixelPlane(format, r.width(), r.height(), docProfile);

  ProgressData::RangeScope range(progress);
  const bool valid = isCacheValid(C);
  const bool smoothing = smoothingOn(p);
  const bool masking = toneMaskOn(p);
  const bool correction = correctionOn(p);
  const bool glow = p.glowIntensity >= 1;
  const bool vignette = p.vignetteAmount != 0;
  const bool merge = smoothing && p.smoothingOn && !includeNeutral(F.includeMask, r);
  const Rect local(0, 0, r.width(), r.height());
  if (!smoothing && !correction && !glow && !vignette) {
    if (hasLevel) DataStorage::copy(out, F.sourcePyramid, out.channelMask(), r, Point(0, 0));
    qWarning("RunPreview() copy original");
    return true;
  }
  StageWeights weights;
  weights.add(QStringLiteral("masking"), masking ? 5 : 0);
  weights.add(QStringLiteral("merging"), merge ? 1 : 0);
  weights.add(QStringLiteral("smooth"), smoothing ? 9 : 0);
  weights.add(QStringLiteral("correct"), correction ? 5 : 0);
  weights.add(QStringLiteral("glow"), glow ? 5 : 0);
  weights.add(QStringLiteral("rgb2yuv"), !valid && !grey ? 2 : 0);
  auto share = [&](const char* name) {
    if (progress) progress->setProgress(weights.fraction(QLatin1String(name)));
  };
  auto canceled = [&]() {
    qWarning("RunPreview() canceled");
    return false;
  };
  // Starts out all zero and stays so when masking is off, which the smoothing below treats as an
  // empty mask.
  DataChannel M(r.width(), r.height(), kTypeU8);
  // Has to come first: for grey images, and while the cache is not valid, the working planes are
  // made from these pixels.
  if (hasLevel) DataStorage::copy(out, F.sourcePyramid, out.channelMask(), r, Point(0, 0));

  PixelPlane W, H, Y;
  // A grey image needs no colour conversion, so the same pixels serve as all three working planes.
  if (grey) {
    W = out;
    H = out;
    Y = out;
  } else if (!valid) {
    // A holder of its own: the start-up thread may be writing the cache's.
    CMM::ProfilePtr profile;
    try {
      makeInnerRgb(out, W, profile);
    } catch (const std::exception& e) {
      qWarning("RunPreview() failed: %s", e.what());
      return false;
    }
    H = PixelPlane(kHsiChannels, kTypeF32, W.width(), W.height());
    // The two conversions split the weight of this stage evenly.
    if (progress) progress->setProgress(0.5 * weights.fraction(QStringLiteral("rgb2yuv")));
    convertRGBtoHSI(W, H, Rect(0, 0, W.width(), W.height()), progress);
    Y = PixelPlane(kHsiChannels, kTypeF32, W.width(), W.height());
    if (progress) progress->setProgress(0.5 * weights.fraction(QStringLiteral("rgb2yuv")));
    convertRGBtoYUV(W, Y, Rect(0, 0, W.width(), W.height()), progress);
  } else {
    W = PixelPlane(C.rgb.pixelFormat(), r.width(), r.height(), C.rgb.profile());
    DataStorage::copy(W, C.rgb, W.channelMask(), r, Point(0, 0));
    H = PixelPlane(kHsiChannels, kTypeF32, r.width(), r.height());
    // The cached plane may be in another form than plain HSI; the window is then converted afresh
    // from its RGB pixels.
    if (HsiTiles::isHsiPlane(C.hsi))
      DataStorage::copy(H, C.hsi, H.channelMask(), r, Point(0, 0));
    else
      convertRGBtoHSI(W, H, Rect(0, 0, W.width(), W.height()), progress);
    Y = PixelPlane(C.yuv.pixelFormat(), r.width(), r.height());
    DataStorage::copy(Y, C.yuv, Y.channelMask(), r, Point(0, 0));
  }
  if (isCancelled(progress)) return canceled();
  const Rect wr(0, 0, W.width(), W.height());

  // A preview of the same rectangle from the same working pixels reuses
  // what depends on those pixels alone.
  PreviewReuse& keep = F.previewReuse;
  const uint32_t startups = C.thread.completedRuns();
  // The window is identified by its rectangle, the source of its pixels and the number of
  // completed start-ups, so a new start-up discards the kept mask and layers.
  if (!keep.sameWindow(r, valid, startups)) {
    keep.clear();
    keep.rect = r;
    keep.fromCache = valid;
    keep.startups = startups;
  }
  if (masking) {
    const ToneMaskParams tone = toneMaskParamsOf(p);
    share("masking");
    if (keep.hasMask && toneParamsEqual(keep.tone, tone) && keep.mask.width() == out.width() &&
        keep.mask.height() == out.height()) {
      M = keep.mask;
    } else {
      // Withdrawn until the new mask is complete, so a cancelled attempt is not reused by the next
      // preview.
      keep.hasMask = false;
      M = DataChannel(out.width(), out.height(), kTypeU8);
      if (!BriselMasking(nullptr, Point(0, 0), Point(W.width(), W.height()), nullptr, H, W, tone, M, progress,
                         F.errorText) ||
          isCancelled(progress))
        return canceled();
      keep.mask = M;
      keep.tone = tone;
      keep.hasMask = true;
    }
  }
  // Reached only if the include mask is not neutral within r. Its part under r is cut out first,
  // since the merge needs both masks in window coordinates.
  if (merge) {
    DataChannel R(out.width(), out.height(), kTypeU8);
    DataChannel I(out.width(), out.height(), kTypeU16);
    {
      PixelPlane ip(I, kScratchId);
      const PixelPlane src(F.includeMask, kScratchId);
      DataStorage::copy(ip, src, 1u << kScratchId, r, Point(0, 0));
      I = *ip.channel(kScratchId);
    }
    share("merging");
    mergeIncludeMask(local, R, I, M);
    if (isCancelled(progress)) return canceled();
    M = R;
  }
  if (smoothing) {
    DataChannel* luminance = Y.writableChannel(grey ? kChannelGrey : kChannelY);
    if (!luminance) return canceled();
    share("smooth");
    uint8_t maskValue = 0;
    // With an all-zero mask the costly blur layers are not built, and the smoothing gets a null
    // pointer unless an earlier preview of this window left some behind.
    const bool unmasked = M.isUniform(wr, &maskValue) && maskValue == 0;
    if (!keep.layers && !unmasked) {
      // The window's own blur layers and grain, as the smoothing makes them
      // without a cache, kept for the next preview of this window.
      auto layers = std::make_unique<s_briselPrecalc>();
      // Alpha is left out, so the blur layers hold only the remaining channels.
      const uint32_t ids = W.channelMask() & ~(1u << kChannelAlpha);
      layers->blurFine = PixelPlane(ids, kTypeF32, W.width(), W.height());
      layers->blurMedium = PixelPlane(ids, kTypeF32, W.width(), W.height());
      layers->blurCoarse = PixelPlane(ids, kTypeF32, W.width(), W.height());
      layers->grain = DataChannel(W.width(), W.height(), kTypeF32);
      if (progress) progress->pushRange();
      if (progress) progress->setProgress(0.8);
      const bool made = MakeBlurViaGuided(wr, imageSize.width(), imageSize.height(), true, W, *luminance,
                                          layers->blurFine, layers->blurMedium, layers->blurCoarse, layers->grain,
                                          progress);
      if (progress) progress->popRange();
      if (!made || isCancelled(progress)) return canceled();
      // Stored only once complete. They are made from the window's pixels before smoothing changes
      // W, which is why later previews with other settings can use them.
      keep.layers = std::move(layers);
    }
    if (!BriselHighpass(wr, imageSize.width(), imageSize.height(), keep.layers.get(), W, *luminance, M, p, W,
                        progress, F.errorText) ||
        isCancelled(progress))
      return canceled();
  }
  if (correction) {
    // Smoothing may have changed W, so the Y made earlier no longer matches it and is derived
    // again before the correction.
    if (!grey) convertRGBtoYUV(W, Y, wr, nullptr);
    else DataStorage::copy(Y, W, Y.channelMask(), wr, Point(0, 0));
    share("correct");
    if (!MakeCorrection(wr, Y, p, Y, progress) || isCancelled(progress)) return canceled();
    if (!grey) convertYUVtoRGB(Y, W, wr, nullptr);
    else DataStorage::copy(W, Y, W.channelMask(), wr, Point(0, 0));
  }
  if (glow) {
    share("glow");
    if (!MakeGlow(wr, p, W, progress) || isCancelled(progress)) return canceled();
  }
  if (vignette) {
    const QSize display =
        F.displayPyramid.levelCount() > 0 ? F.displayPyramid.level(0).size() : QSize(0, 0);
    const QSize have =
        F.vignettePyramid.levelCount() > 0 ? F.vignettePyramid.level(0).size() : QSize(0, 0);
    if (have != display) resetVintageState(F.vintage);
    VintageState& v = F.vintage;
    // Only settings compared here lead to a rebuild. Amount and colour are absent because they
    // take effect through the tint further down.
    if (have != display || v.kVMi != p.vignetteDistance || v.kVRn != p.vignetteShape ||
        v.kVFe != p.vignetteSmoothing || v.kVSH != p.vignetteShiftX || v.kVSV != p.vignetteShiftY) {
      makeVintagePyramid(p, F.vignettePyramid, display);
      v.colour = p.vignetteColor;
      v.kVAm = p.vignetteAmount;
      v.kVMi = p.vignetteDistance;
      v.kVRn = p.vignetteShape;
      v.kVFe = p.vignetteSmoothing;
      v.kVSH = p.vignetteShiftX;
      v.kVSV = p.vignetteShiftY;
    }
    PixelPlane vp(1u << kScratchId, kTypeU8, r.width(), r.height());
    DataStorage::copy(vp, F.vignettePyramid, 1u << kScratchId, r, Point(0, 0));
    const DataChannel V = *vp.channel(kScratchId);
    // A negative amount darkens with black, a positive one uses the chosen colour, and the size
    // sets the opacity: -40 gives black at 0.4. The amount has to stay within -100 to 100, as Qt
    // expects an alpha between 0 and 1.
    QColor tint = p.vignetteAmount < 0 ? QColor(Qt::black) : p.vignetteColor;
    tint.setAlphaF(std::abs(p.vignetteAmount) / 100.0);
    blendColorThroughMask(W, V, tint);
  }
  DataStorage::copy(out, W, local, Point(0, 0));
  qWarning("RunPreview() finished");
  return true;
}

}  // namespace Tavro::Document::Filters

/*
 * Composes an adjustment layer in two stages that share the dirty regions of the node's pyramid.
 * CollectChanges turns changes from below and from the mask into dirty regions and fetches the
 * adjustment and blend state that Compose reads, so it has to run first. Compose copies the dirty
 * part of the target into the own plane, runs the adjustment there and combines the result back
 * onto the target. SetFormat either builds the pyramid anew or takes over another node's state and
 * marks what differs.
 */
#include "document/scenegraph/cAdjustLayerSG.h"

#include "document/layers/AdjustLayer.h"
#include "storage/ColorManagedCopy.h"
#include "storage/PlaneCopy.h"

namespace Tavro::Document::Detail {

using namespace Tavro::DataStorage;

namespace {
constexpr uint8_t kOpaque = 255;

Adjustment* adjustmentOf(Layer* l) {
  auto* a = dynamic_cast<AdjustLayer*>(l);
  return a ? a->adjustment().get() : nullptr;
}

// Gives every level that has the extra channel an opaque one and clears its dirty bit, so that
// this constant alpha is not taken for content still to be computed.
void fillOpaqueExtra(Tavro::GPU::PlanePyramid& p) {
  for (int i = 0; i < p.LevelCount(); ++i) {
    auto& l = p.level(i);
    if (!l.plane.hasChannel(cBaseNodeSG::kExtraId)) continue;
    DataChannel* c = l.plane.writableChannel(cBaseNodeSG::kExtraId);
    const PixelFormat f(cBaseNodeSG::kExtraBit, -1);
    fill(l.plane, l.bounds(), &kOpaque, f);
    (void)c;
    l.dirty.clear(cBaseNodeSG::kExtraBit);
  }
}
}  // namespace

cAdjustLayerSG::~cAdjustLayerSG() = default;

void cAdjustLayerSG::SetFormat(const Format& format, const QSize& size, const ProfilePtr& profile,
                               cBaseNodeSG* previous, int shift) {
  if (!previous) {
    Format f = format;
    Adjustment* a = adjustmentOf(currentLayer.data());
    // The extra channel stands in for alpha when the adjustment leaves alpha alone. It gets the
    // type of the alpha channel, with which it trades places in Compose.
    if (!(a && a->ProcessesAlpha()) && format.has(kAlphaId))
      f.append(kExtraId, format.channels[format.position(kAlphaId)].type);
    ResetPyramid(f, size, profile);
    fillOpaqueExtra(pyramid);
    return;
  }
  if (previous != this) SwapState(*previous);
  const int r = CompareLayers(previous, shift != 0);
  if (r == 0) {
    Layer* prev = previous == this ? validatedLayer.data() : previous->currentLayer.data();
    Adjustment* now = adjustmentOf(currentLayer.data());
    Adjustment* before = adjustmentOf(prev);
    if (now == before) return;
    // A different adjustment object that yields the same result keeps the cached pixels; otherwise
    // the whole level is recomputed.
    if (now && currentLayer && now->SameResultAs(before, *currentLayer, prev)) return;
    MarkAllChanged();
  } else if (r == -1 && shift != 0) {
    MarkAllChanged();
  }
}

void cAdjustLayerSG::SwapState(cBaseNodeSG& other) {
  cBaseNodeSG::SwapState(other);
  if (auto* a = dynamic_cast<cAdjustLayerSG*>(&other)) {
    workPyramid.swap(a->workPyramid);
    std::swap(adjustmentState, a->adjustmentState);
  }
}

void cAdjustLayerSG::CollectChanges(ChannelRegions& changes, bool visibleArg, bool, bool&) {
  adjustment = adjustmentOf(currentLayer.data());
  TakeBlendState();
  ChannelRegions own = changes;
  // Passing pending as the output too makes a mask change come back as an alpha change in the same
  // set, which is then merged into own.
  UpdateMaskLevels(pending);
  // CollectCommon applies stale masks and visibility changes over bounds. An adjustment can reach
  // the whole document, so bounds is the full level for this call and empty afterwards.
  bounds = Level0();
  own.unite(pending);
  pending = ChannelRegions();
  if (own.mask() && adjustment && pyramid.LevelCount()) {
    uint32_t M = PyramidChannels();
    int t = pyramid.level(0).plane.channelType(0);
    ProfilePtr P = PyramidProfile(pyramid);
    adjustment->WorkingFormat(M, t, P);
    // One changed channel can alter the others when the adjustment mixes channels or works in
    // another channel set, and a change of alpha is treated likewise. The dirty area then spreads
    // to the colour channels, plus alpha if the adjustment processes it.
    if (adjustment->MixesChannels() || M != PyramidChannels() || (own.mask() & kAlphaBit)) {
      uint32_t M2 = pyramid.level(0).plane.channelMask(kColourBits);
      if (adjustment->ProcessesAlpha()) M2 |= kAlphaBit;
      AddToChannels(own, M2, own.region(1));
    }
  }
  CollectCommon(changes, own, visibleArg);
  bounds = Rect();
}

void cAdjustLayerSG::Compose(Level& target, const ChannelRegions& request, bool, Rect& painted, const Cancel& cancel,
                             WorkingCaches& cache) {
  if (!visible || !adjustment) return;
  const int L = int(target.index);
  if (L >= pyramid.LevelCount()) return;
  ++composeCount;
  const Rect maskRectL = ScaleToLevel(maskRect, L);
  ChannelRegions Q = request;
  if (hasMask) Q.intersect(maskRectL);
  Level& ownLevel = pyramid.level(L);
  ChannelRegions R = ownLevel.dirty;
  IntersectRegions(R, Q);
  R.clear(kExtraBit);
  PixelPlane& ownPlane = ownLevel.plane;
  PixelPlane& targetPlane = target.plane;
  if (R.mask()) {
    const Region alphaArea = (R.mask() & kAlphaBit) ? R.region(kAlphaId) : Region();
    if (!alphaArea.isEmpty() && !maskRectL.isEmpty() && hasMask && L < maskLevels.levelCount()) {
      // Own alpha becomes target alpha times mask. Its bit leaves R so that the copy below does
      // not overwrite the product, and returns before the adjustment runs.
      MaskOwnAlpha(L, ownPlane, targetPlane, alphaArea);
      if (cancel.load()) return;
      R.clear(kAlphaBit);
    }
    copyRegion(ownPlane, R, targetPlane, Point());
    if (cancel.load()) return;
    // Dissolve honours opacity also when the adjustment keeps alpha: the
    // source alpha (own 13, or the opaque 16) is dithered first.
    if (combiner && combiner->mode == LayerCombiner::kModeDissolve) {
      const bool pa = adjustment->ProcessesAlpha();
      const int id = (pa || (hasMask && !maskRectL.isEmpty())) ? kAlphaId : kExtraId;
      const Region area = alphaArea.isEmpty() ? R.region(1) : alphaArea;
      if (ownPlane.hasChannel(id) && !area.isEmpty()) DissolveOwnAlpha(ownPlane, id, area);
      if (cancel.load()) return;
    }
    ApplyOwnBlendIf(ownPlane, R, targetPlane);
    if (cancel.load()) return;
    if (!(R.mask() & kAlphaBit) && !alphaArea.isEmpty()) R.addRegion(kAlphaBit, alphaArea);
    uint32_t M = PyramidChannels();
    int t = ownPlane.channelType(0);
    ProfilePtr P = ownPlane.profile();
    adjustment->WorkingFormat(M, t, P);
    // WorkingFormat may rewrite M, t and P. If none of them changed, the adjustment runs in place
    // and the work pyramid is released.
    if (ownPlane.channelType(0) == t && M == PyramidChannels() && ownPlane.profile() == P) {
      if (workPyramid.LevelCount()) workPyramid.Clear();
      adjustment->Apply(ownPlane, ownPlane, R, L, 0, adjustmentState);
    } else {
      const PixelPlane& l0 = pyramid.level(0).plane;
      bool rebuild = !workPyramid.LevelCount();
      if (!rebuild) {
        const PixelPlane& w0 = workPyramid.level(0).plane;
        rebuild = w0.width() != l0.width() || w0.height() != l0.height() || w0.channelType(0) != t ||
                  w0.channelMask(kIdBits) != M;
      }
      if (rebuild)
        workPyramid = Tavro::GPU::PlanePyramid(M, t, l0.width(), l0.height(), P, kMinimumLevelSize);
      else if (workPyramid.level(0).plane.profile() != P)
        workPyramid.SetProfile(P);
      PixelPlane& workPlane = workPyramid.level(L).plane;
      if (M == PyramidChannels()) {
        copyRegion(workPlane, R, ownPlane, Point());
        if (cancel.load()) return;
        adjustment->Apply(workPlane, workPlane, R, L, 0, adjustmentState);
        if (cancel.load()) return;
        copyRegion(ownPlane, R, workPlane, Point());
      } else {
        const Region area = R.region(1);
        ChannelRegions R2;
        AddToChannels(R2, workPlane.channelMask(kIdBits), area);
        // Into the adjustment's own colour space and back, through the
        // colour engine (the layouts differ).
        copy(workPlane, ownPlane, area, Point());
        if (cancel.load()) return;
        adjustment->Apply(workPlane, workPlane, R2, L, 0, adjustmentState);
        if (cancel.load()) return;
        // The way back writes each own channel over area, so all of them join R and lose their
        // dirty mark there.
        AddToChannels(R, PyramidChannels(), area);
        copy(ownPlane, workPlane, area, Point());
      }
    }
    if (cancel.load()) return;
    // Dirty regions are removed after the last step. Each cancelled return above leaves them in
    // place, so a later Compose does the work again.
    SubtractRegions(ownLevel.dirty, R);
  }
  const Region area = ClippedTo(Q.region(1), painted);
  if (area.isEmpty() || !combiner) return;
  const bool pa = adjustment->ProcessesAlpha();
  uint32_t channels = channelMask & request.mask();
  if (!pa) channels &= ~kAlphaBit;
  if (!(combiner->opacity > 0.0f) || !channels) return;
  const int alphaId = pa || (!maskRectL.isEmpty() && hasMask) ? kAlphaId : kExtraId;
  DataChannel* sourceAlpha = ownPlane.channel(alphaId);
  if (!sourceAlpha) return;
  // While the adjustment keeps alpha, the blend sees an opaque backdrop.
  struct Guard {
    PixelPlane& a;
    PixelPlane& b;
    bool on;
    ~Guard() {
      if (on) a.swapChannels(kAlphaId, b, kExtraId);
    }
  } guard{targetPlane, ownPlane, false};
  if (!pa && ownPlane.hasChannel(kExtraId)) {
    targetPlane.swapChannels(kAlphaId, ownPlane, kExtraId);
    guard.on = true;
    // After the swap the opaque channel sits in the target's alpha slot, so the pointer must
    // follow it. The guard repeats the swap on leaving, which puts the real target alpha back.
    if (alphaId == kExtraId) sourceAlpha = targetPlane.channel(kAlphaId);
  }
  const Point origin;
  combiner->Combine(targetPlane, area, channels, ownPlane, sourceAlpha, &origin, false, &cache.planes);
}

}  // namespace Tavro::Document::Detail

/*
 * Keeps the image of a layer that has its own pixels current and draws it onto a target level.
 * SetFormat runs first: it takes over the caches of the node being replaced and lets DiffContent
 * mark the tiles that differ as pending. CollectChanges then gathers mask and content changes, and
 * Compose rebuilds the part of one level that is both dirty and requested before blending it. A
 * cancelled rebuild returns before the dirty regions are reduced, so the next run does that work
 * again.
 */
#include "document/scenegraph/cBaseRasterLayerSG.h"

#include "storage/PlaneCopy.h"

namespace Tavro::Document::Detail {

using namespace Tavro::DataStorage;

namespace {

// Tells Compose whether the layer's own alpha must survive in channel 16. The flag is set by
// cEffectNodeSG's constructor, and a disabled effect does not count.
bool kindOneLayerAlpha(const cBaseNodeSG& n) {
  for (auto& e : n.effects[1])
    if (!e->disabled && e->layerAlpha) return true;
  return false;
}

// Exchanges channels 13 and 16 of a plane for as long as it lives, so an
// early return or an exception cannot leave them swapped.
class ChannelSwapGuard {
public:
  ChannelSwapGuard(PixelPlane& a, int i, PixelPlane& b, int j, bool active)
      : m_a(a), m_b(b), m_i(i), m_j(j), m_on(active) {
    if (m_on) m_a.swapChannels(m_i, m_b, m_j);
  }
  ~ChannelSwapGuard() { Restore(); }
  // Clearing m_on makes a second call do nothing, so the destructor does not swap the channels
  // back again after an explicit Restore.
  void Restore() {
    if (m_on) m_a.swapChannels(m_i, m_b, m_j);
    m_on = false;
  }

private:
  PixelPlane& m_a;
  PixelPlane& m_b;
  int m_i, m_j;
  bool m_on;
};

}  // namespace

void cBaseRasterLayerSG::SetFormat(const Format& format, const QSize& size, const ProfilePtr& profile,
                                   cBaseNodeSG* previous, int) {
  SyncEffects(format, size, profile, previous);
  if (!previous) {
    Format f = format;
    // The extra channel takes the alpha channel's type, since Compose swaps the two and copies one
    // into the other.
    if (NeedsLayerAlphaChannel() && format.has(kAlphaId))
      f.append(kExtraId, format.channels[format.position(kAlphaId)].type);
    ResetPyramid(f, size, profile);
    return;
  }
  if (previous != this) SwapState(*previous);
  DiffContent(previous);
  if (currentLayer && currentLayer->combiner()) {
    combiner = currentLayer->combiner();
    SyncExtraChannel(format);
  }
}

// Compares tile identity instead of pixels, so an edit costs only the tiles it replaced.
void cBaseRasterLayerSG::DiffContent(cBaseNodeSG* previous) {
  if (CompareLayers(previous, false) != 0) return;
  Layer* cur = currentLayer.data();
  // A node that is its own predecessor compares with the layer last committed; otherwise the
  // predecessor's current layer is the older state.
  Layer* old = previous == this ? validatedLayer.data() : previous->currentLayer.data();
  if (!cur || !old) return;
  const PixelPlane& now = cur->Plane();
  const PixelPlane& before = old->Plane();
  if (&now == &before) return;
  const Point origin = cur->dataOrigin();
  for (int c = 1; c <= kLastPlaneId; ++c) {
    Region region;
    const DataChannel* a = now.channel(c);
    const DataChannel* b = before.channel(c);
    if (!a && !b) continue;
    if (!a) {
      // A channel the new plane lost (an emptied layer) changes where it was.
      region = b->bounds();
      TranslateRegion(region, old->dataOrigin());
      region = ClippedTo(region, Level0());
      AddRegionToChannel(pending, c, region);
      continue;
    }
    // Tiles of channels that differ in size do not correspond, so a new or resized channel counts
    // as changed over its whole present bounds.
    if (!b || a->width() != b->width() || a->height() != b->height())
      region = a->bounds();
    else
      changedTiles(*a, *b, region);
    if (region.isEmpty()) continue;
    // Tile regions are in the plane's coordinates. With a data origin of (100, 50), a tile at (0,
    // 0) is marked at (100, 50), and what falls outside the document is dropped.
    TranslateRegion(region, origin);
    region = ClippedTo(region, Level0());
    AddRegionToChannel(pending, c, region);
  }
}

void cBaseRasterLayerSG::CollectChanges(ChannelRegions& changes, bool visibleArg, bool, bool&) {
  TakeBlendState();
  ChannelRegions own;
  UpdateMaskLevels(own);
  // A node whose layer is gone is brought up to date against an empty plane.
  static const PixelPlane kEmpty;
  UpdateContentLevels(currentLayer ? currentLayer->Plane() : kEmpty, own);
  CollectCommon(changes, own, visibleArg);
}

void cBaseRasterLayerSG::Compose(Level& target, const ChannelRegions& request, bool, Rect& painted,
                                 const Cancel& cancel, WorkingCaches& cache) {
  if (!visible || !contentLevels.levelCount()) return;
  const int L = int(target.index);
  if (L >= pyramid.LevelCount() || L >= contentLevels.levelCount()) return;
  ++composeCount;
  const Rect maskRectL = ScaleToLevel(maskRect, L);
  Level& ownLevel = pyramid.level(L);
  // Only the overlap is rebuilt: with columns 0 to 100 dirty and 50 to 150 requested, 50 to 100 is
  // redone and 0 to 50 stays dirty.
  ChannelRegions R = ownLevel.dirty;
  IntersectRegions(R, request);
  PixelPlane& content = contentLevels.level(L).validate(R);
  Rect box = ScaleToLevel(bounds, L);
  // Saved now because the mask step below takes alpha out of R.
  Region alphaArea = (R.mask() & kAlphaBit) ? R.region(kAlphaId) : Region();
  PixelPlane& ownPlane = ownLevel.plane;
  PixelPlane& targetPlane = target.plane;
  if (R.mask()) {
    R.clear(kExtraBit);
    // While the channels are swapped, alpha written under id 13 ends up in channel 16 once they
    // are swapped back.
    ChannelSwapGuard swapped(ownPlane, kAlphaId, ownPlane, kExtraId,
                             kindOneLayerAlpha(*this) && ownPlane.hasChannel(kExtraId));
    bool alphaMade = false;
    if (!alphaArea.isEmpty() && !maskRectL.isEmpty() && hasMask && L < maskLevels.levelCount()) {
      // Alpha must leave R before copyRegion, which would otherwise overwrite the masked alpha
      // with the unmasked one.
      R.clear(kAlphaBit);
      MaskOwnAlpha(L, ownPlane, content, alphaArea);
      if (cancel.load()) return;
      if (!box.isEmpty()) box = box.intersected(maskRectL);
      alphaMade = true;
    }
    copyRegion(ownPlane, R, content, Point());
    if (cancel.load()) return;
    if (combiner && combiner->mode == LayerCombiner::kModeDissolve && !alphaArea.isEmpty()) {
      DissolveOwnAlpha(ownPlane, kAlphaId, alphaArea);
      if (cancel.load()) return;
    }
    ApplyOwnBlendIf(ownPlane, R, targetPlane);
    if (cancel.load()) return;
    (void)alphaMade;
    const bool wasSwapped = kindOneLayerAlpha(*this) && ownPlane.hasChannel(kExtraId);
    // The swap has to end before the copy below, which reads the finished alpha from channel 16
    // and gives channel 13 a working copy.
    swapped.Restore();
    // Channel 16 keeps the layer's own alpha for the effects that change 13.
    if (wasSwapped && !alphaArea.isEmpty())
      copyChannel(ownPlane, alphaArea, *ownPlane.channel(kExtraId), kAlphaId, Point());
  }
  ApplyEffects(0, 1, target, request, box, cancel, cache);
  if (cancel.load()) return;
  // Alpha made by the mask step counts as rebuilt too; without this it would stay dirty and be
  // made again on each run.
  if (!(R.mask() & kAlphaBit) && !alphaArea.isEmpty()) R.addRegion(kAlphaBit, alphaArea);
  if (!margin.isEmpty()) {
    // Pixels in the margin are taken out of R, so they stay dirty and are rebuilt by a later run.
    SubtractRegion(R, kIdBits, margin);
    margin.clear();
  }
  SubtractRegions(ownLevel.dirty, R);
  const Region area = ClippedTo(request.region(1), box);
  const uint32_t channels = channelMask & request.mask();
  if (!area.isEmpty() && combiner && combiner->opacity > 0.0f && channels) {
    const Point origin;
    combiner->Combine(targetPlane, area, channels, ownPlane, ownPlane.channel(kAlphaId), &origin, false, &cache.planes);
  }
  // The last effect list is drawn after the layer itself has been combined, the first two before
  // it.
  ApplyEffects(2, 2, target, request, box, cancel, cache);
  if (!cancel.load() && !box.isEmpty()) painted = painted.isEmpty() ? box : painted.united(box);
}

}  // namespace Tavro::Document::Detail

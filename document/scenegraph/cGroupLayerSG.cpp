/*
 * Composes a group of child nodes in one of three ways, chosen by its combiner and mask. A
 * pass-through group without a mask draws its children straight onto the target; one with a mask
 * draws them over a copy of the backdrop and mixes that back through the mask; any other group
 * draws them into a cleared buffer and blends it as a single layer. SetFormat hands the caches of
 * matching old children to the new ones, and CollectChanges must run before Compose, since it
 * settles the combiner, the dirty regions and cacheStart.
 */
#include "document/scenegraph/cGroupLayerSG.h"

#include "processing/ipol/Ipol3.h"
#include "processing/ipol/Ipol5.h"
#include "processing/ops/ChannelDrivers.h"
#include "storage/PlaneCopy.h"
#include "storage/PlaneDrivers.h"

namespace Tavro::Document::Detail {

using namespace Tavro::DataStorage;

namespace {

// A missing combiner counts as pass-through, so code that relies on this test must still allow for
// a null one.
bool isPassThrough(const LayerCombiner::ptr_t& c) {
  return !c || c->mode == LayerCombiner::kModePassThrough;
}
}  // namespace

// The snapshot can stand in for everything below the node only if no part of the regions is dirty
// in it at this level. The subtraction works on a copy and leaves the caller's regions as they
// were. cClippingMaskSG uses this test as well.
bool SnapshotValid(cBaseNodeSG& node, int level, const ChannelRegions& regions) {
  if (!node.HasSnapshot() || level >= node.pyramid.LevelCount()) return false;
  ChannelRegions copy = regions;
  return !SubtractRegions(copy, node.pyramid.level(level).dirty);
}

cGroupLayerSG::~cGroupLayerSG() {
  children.clear();
}

cBaseNodeSG* cGroupLayerSG::FindNode(uint32_t id) {
  // The group answers for its own id only while it has a layer; its children are searched either
  // way.
  if (id == layerId && currentLayer) return this;
  for (auto& c : children)
    if (cBaseNodeSG* n = c->FindNode(id)) return n;
  return nullptr;
}

void cGroupLayerSG::Invalidate(uint32_t mask, int changeKind) {
  // Kind -4 marks the whole document area pending in the pyramid's channels and notes the mask as
  // stale blending; other kinds get the base class's handling.
  if (changeKind == -4) {
    pending.set(PyramidChannels(), Level0());
    staleBlend |= mask;
  } else {
    cBaseNodeSG::Invalidate(mask, changeKind);
  }
}

void cGroupLayerSG::CommitLayer() {
  if (validatedLayer.data() == currentLayer.data()) return;
  validatedLayer = currentLayer;
  for (auto& c : children) c->CommitLayer();
}

void cGroupLayerSG::RebindLayer(const DocumentData& document) {
  cBaseNodeSG::RebindLayer(document);
  for (auto& c : children) c->RebindLayer(document);
}

void cGroupLayerSG::SetFormat(const Format& format, const QSize& size, const ProfilePtr& profile, cBaseNodeSG* previous,
                              int) {
  SyncEffects(format, size, profile, previous);
  if (!previous) {
    for (auto& c : children) c->SetFormat(format, size, profile, nullptr, 0);
    Format f = format;
    if (NeedsLayerAlphaChannel() && format.has(kAlphaId))
      f.append(kExtraId, format.channels[format.position(kAlphaId)].type);
    ResetPyramid(f, size, profile);
    // The painted area is not known yet, so the whole document stands in for it until Compose
    // stores a measured one.
    bounds = Level0();
    return;
  }
  bool changed = false;
  if (previous != this) {
    auto* prev = static_cast<cGroupLayerSG*>(previous);
    // A child added, removed or moved alters the composite even if no child's own pixels changed,
    // so this flag can have the whole group marked below.
    changed = children.size() != prev->children.size();
    for (std::size_t i = 0; i < children.size(); ++i) {
      cBaseNodeSG* match = nullptr;
      std::size_t j = 0;
      for (; j < prev->children.size(); ++j)
        if (prev->children[j]->layerId == children[i]->layerId) {
          match = prev->children[j].get();
          break;
        }
      // The kinds must match as well as the ids, because a child's SetFormat may cast its
      // predecessor to its own type. A child without a match starts with fresh caches.
      if (match && match->kind == children[i]->kind) {
        // The last argument is how far the child moved: from index 1 to index 3 gives 2.
        children[i]->SetFormat(format, size, profile, match, int(i) - int(j));
        if (i != j) changed = true;
      } else {
        children[i]->SetFormat(format, size, profile, nullptr, 0);
      }
    }
    SwapState(*previous);
  } else {
    for (auto& c : children) c->SetFormat(format, size, profile, c.get(), 0);
  }
  const int r = CompareLayers(previous, changed);
  if (changed && r != 1) MarkAllChanged();
  if (currentLayer && currentLayer->combiner()) {
    combiner = currentLayer->combiner();
    SyncExtraChannel(format);
  }
  // With changes outstanding, the bounds measured earlier may be too small, so they are widened to
  // the whole document until the next Compose.
  if (pending.mask() || staleContent || staleBlend || staleOwn) bounds = Level0();
}

void cGroupLayerSG::CollectChanges(ChannelRegions& changes, bool visibleArg, bool, bool&) {
  cacheStart = -1;
  TakeBlendState();
  ChannelRegions own;
  UpdateMaskLevels(own);
  if (children.empty()) return;
  // Pending changes move into own and are then reset, so that they are reported once.
  own.unite(pending);
  pending = ChannelRegions();
  // Children of a hidden group are collected as not visible, whatever their own flags say.
  const bool childVisible = visibleArg && currentLayer && (currentLayer->flags() & Layer::kVisible);
  const bool passThrough = combiner && combiner->mode == LayerCombiner::kModePassThrough;
  for (std::size_t i = 0; i < children.size(); ++i) {
    bool flag = false;
    // Only the first child of a pass-through group is told that it comes first.
    children[i]->CollectChanges(own, childVisible, i == 0 && passThrough, flag);
    // A later child that raises its flag replaces an earlier one, so Compose can start as high up
    // as possible.
    if (flag) cacheStart = int32_t(i);
  }
  const int n = CollectCommon(changes, own, visibleArg);
  // A positive count turns a pass-through group into a Normal one at full opacity, which sends
  // Compose into the buffered branch, the one that applies effects. A new combiner is made because
  // the current one may be the layer's own object, which must keep its mode.
  if (n > 0 && isPassThrough(combiner)) {
    combiner = LayerCombiner::ptr_t(new LayerCombiner);
    combiner->SetMode(LayerCombiner::kModeNormal);
    combiner->opacity = 1.0f;
  }
  ChannelRegions extra;
  // The buffer of a masked pass-through group holds a copy of the backdrop. Changes collected so
  // far, including those from below the group, therefore make it stale wherever they fall inside
  // the mask.
  if (hasMask && isPassThrough(combiner)) {
    extra = changes;
    extra.intersect(maskRect);
  }
  const Region maskRegion = extra.region(kMaskId);
  if ((extra.mask() & kMaskBit) && !maskRegion.isEmpty()) extra.addRegion(kAlphaBit, maskRegion);
  if (extra.mask()) {
    pyramid.Update(extra);
    changes.unite(extra);
  }
}

void cGroupLayerSG::ExpandForEffects(int level, const Rect& request, Rect& area) {
  if (!visible || children.empty()) return;
  cBaseNodeSG::ExpandForEffects(level, request, area);
  for (auto& c : children) c->ExpandForEffects(level, request, area);
}

// box collects what the children paint. The cancel checks stand before the dirty regions are
// reduced, so an interrupted run leaves its area marked.
void cGroupLayerSG::Compose(Level& target, const ChannelRegions& request, bool, Rect& painted, const Cancel& cancel,
                            WorkingCaches& cache) {
  if (!visible || children.empty()) return;
  const int L = int(target.index);
  if (L >= pyramid.LevelCount()) return;
  ++composeCount;
  const Rect maskRectL = ScaleToLevel(maskRect, L);
  Level& own = pyramid.level(L);
  PixelPlane& ownPlane = own.plane;
  ChannelRegions R = own.dirty;
  IntersectRegions(R, request);
  Rect box;
  // With cacheStart 2 and a valid snapshot in child 2, children 0 and 1 are not drawn at all.
  // Validity is tested for the regions about to be drawn, so it can differ between calls.
  auto startAt = [&](const ChannelRegions& X) {
    if (cacheStart >= 0 && std::size_t(cacheStart) < children.size() && SnapshotValid(*children[cacheStart], L, X))
      return std::size_t(cacheStart);
    return std::size_t(0);
  };
  auto runChildren = [&](Level& T, const ChannelRegions& X, bool firstAlways) {
    const std::size_t start = startAt(X);
    // Only the child at which drawing starts can be told that it comes first: when the caller asks
    // for it, or when a snapshot let the earlier children be skipped.
    for (std::size_t i = start; i < children.size() && !cancel.load(); ++i)
      children[i]->Compose(T, X, i == start && (firstAlways || start > 0), box, cancel, cache);
  };
  const bool passThrough = isPassThrough(combiner);
  if (passThrough && !hasMask) {
    box = painted;
    runChildren(target, request, false);
    if (cancel.load()) return;
    // Nothing was drawn into the group's own buffer here; its marks are dropped because the
    // children have already painted the request onto the target.
    SubtractRegions(own.dirty, request);
  } else if (passThrough) {
    box = painted;
    AddToChannels(R, PyramidChannels(), R.region(1));
    // The children blend against what lies below the group, so the buffer starts as a copy of the
    // target rather than empty.
    copyRegion(ownPlane, R, target.plane, Point());
    runChildren(own, R, false);
    if (cancel.load()) return;
    if (!box.isEmpty()) box = box.intersected(maskRectL);
    if (L >= maskLevels.levelCount()) return;
    const Region area = ClippedTo(request.region(1), box);
    DataChannel* backdropAlpha = target.plane.writableChannel(kAlphaId);
    PixelPlane& maskPlane = maskLevels.level(L).validate(R.region(kAlphaId), kMaskId, true);
    const DataChannel* mask = maskPlane.channel(kMaskId);
    const DataChannel* ownAlpha = ownPlane.channel(kAlphaId);
    const float opacity = combiner ? combiner->opacity : 1.0f;
    if (!area.isEmpty() && backdropAlpha && mask && ownAlpha) {
      // Colour is mixed before alpha: ipol5 needs the backdrop's alpha as it was, and the ipol3
      // step below writes the new alpha to the target.
      const DataChannel a1w1(*backdropAlpha);
      BaseDataProcessing::ptr_t ipol5 = createIpol5(target.plane.colorChannelType(), target.plane.colorChannelType(),
                                                    ownPlane.colorChannelType(), int(mask->type()));
      if (ipol5) {
        ipol5->setOpacity(opacity);
        const uint32_t cm = channelMask & request.mask();
        for (int c = 1; c <= 12 && !cancel.load(); ++c) {
          // A channel is mixed only if it is enabled for the layer, requested, and present in both
          // planes.
          if (!(cm & (1u << c)) || !target.plane.hasChannel(c) || !ownPlane.hasChannel(c)) continue;
          const DataChannel a1(*target.plane.channel(c));
          ProcessTarget t{*target.plane.writableChannel(c), area};
          applyToPlanes5(*ipol5, t, ProcessSource{a1, {0, 0}}, ProcessSource{a1w1, {0, 0}},
                         ProcessSource{*ownPlane.channel(c), {0, 0}}, ProcessSource{*ownAlpha, {0, 0}},
                         ProcessSource{*mask, {0, 0}});
        }
      }
      if (cancel.load()) return;
      BaseDataProcessing::ptr_t ipol3 = createIpol3(target.plane.colorChannelType(), target.plane.colorChannelType(),
                                                    ownPlane.colorChannelType(), int(mask->type()));
      if (ipol3) {
        ipol3->setOpacity(opacity);
        ChannelTarget t;
        t.channel = backdropAlpha;
        t.region = area;
        applyToChannels3(ipol3.get(), t, ChannelSource{&a1w1}, ChannelSource{ownAlpha}, ChannelSource{mask});
      }
    }
    SubtractRegions(own.dirty, R);
  } else {
    const Region alphaArea = (R.mask() & kAlphaBit) ? R.region(kAlphaId) : Region();
    if (!R.mask()) {
      // Nothing needs redrawing, so the cached buffer is used as it is and the painted area comes
      // from the bounds an earlier run stored.
      box = ScaleToLevel(bounds, L);
    } else {
      // The buffer is cleared before drawing, so the area dirty in channel 1 is redrawn in the
      // other pyramid channels too.
      AddToChannels(R, PyramidChannels(), R.region(1));
      // The extra channel is not drawn by the children; it gets its content through the swap
      // below.
      R.clear(kExtraBit);
      bool swapped = false;
      for (auto& e : effects[1])
        if (!e->disabled && e->layerAlpha) swapped = true;
      swapped = swapped && ownPlane.hasChannel(kExtraId);
      struct Guard {
        PixelPlane& p;
        bool on;
        ~Guard() {
          if (on) p.swapChannels(kAlphaId, p, kExtraId);
        }
      } guard{ownPlane, false};
      if (swapped) {
        ownPlane.swapChannels(kAlphaId, ownPlane, kExtraId);
        // Set only after the swap has happened, so the guard undoes it on a cancelled return and
        // does nothing when there was no swap.
        guard.on = true;
      }
      fill(ownPlane, R, nullptr, ownPlane.pixelFormat(kIdBits));
      // The buffer is empty at this point, so the child drawn first is told so even when no
      // snapshot is used.
      runChildren(own, R, true);
      if (cancel.load()) return;
      if (!alphaArea.isEmpty() && !maskRectL.isEmpty() && hasMask && L < maskLevels.levelCount()) {
        // Source and destination are the same plane, since the children have already drawn their
        // combined alpha there.
        MaskOwnAlpha(L, ownPlane, ownPlane, alphaArea);
        if (cancel.load()) return;
        if (!box.isEmpty()) box = box.intersected(maskRectL);
      }
      // Dissolve dithers the group's own alpha first, as content nodes do,
      // so the opacity shows as coverage.
      if (combiner && combiner->mode == LayerCombiner::kModeDissolve && !alphaArea.isEmpty()) {
        DissolveOwnAlpha(ownPlane, kAlphaId, alphaArea);
        if (cancel.load()) return;
      }
      ApplyOwnBlendIf(ownPlane, R, target.plane);
      if (cancel.load()) return;
      if (guard.on) {
        ownPlane.swapChannels(kAlphaId, ownPlane, kExtraId);
        // Switched off once the channels are back, or the guard would swap them again on leaving
        // the block.
        guard.on = false;
        // Channel 16 now holds the group's finished alpha; channel 13 gets a copy that the effects
        // may change.
        if (!alphaArea.isEmpty()) copyChannel(ownPlane, alphaArea, *ownPlane.channel(kExtraId), kAlphaId, Point());
      }
    }
    ApplyEffects(0, 1, target, request, box, cancel, cache);
    if (cancel.load()) return;
    if (!margin.isEmpty()) {
      // Margin pixels stay dirty because they are taken out of R before R is removed from the
      // dirty regions.
      SubtractRegion(R, kIdBits, margin);
      margin.clear();
    }
    SubtractRegions(own.dirty, R);
    const Region area = ClippedTo(request.region(1), box);
    const uint32_t channels = channelMask & request.mask();
    if (!area.isEmpty() && combiner && combiner->opacity > 0.0f && channels) {
      const Point origin;
      combiner->Combine(target.plane, area, channels, ownPlane, ownPlane.channel(kAlphaId), &origin, false,
                        &cache.planes);
    }
    ApplyEffects(2, 2, target, request, box, cancel, cache);
    if (cancel.load()) return;
  }
  if (!box.isEmpty()) {
    painted = painted.isEmpty() ? box : painted.united(box);
    // The painted box is stored in level 0 coordinates, so a later run at another level can scale
    // it to its own size. An empty result leaves the earlier bounds in place.
    Rect b = ScaleToLevelZero(box, L).intersected(Level0());
    if (!b.isEmpty()) bounds = b;
  }
}

}  // namespace Tavro::Document::Detail

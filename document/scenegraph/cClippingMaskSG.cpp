/*
 * Draws a base layer and the layers clipped to it as one unit. Tree operations go to the base and
 * the clipped nodes, while the set keeps a buffer pyramid of its own. CollectChanges gathers their
 * changes into that pyramid and notes in cacheStart where a snapshot may save work. Compose relies
 * on both: it redraws the dirty part of the buffer, cuts its alpha by the base's and blends the
 * result with the base's mode and opacity.
 */
#include "document/scenegraph/cClippingMaskSG.h"

#include "document/scenegraph/cGroupLayerSG.h"
#include "processing/ops/ChannelDrivers.h"
#include "processing/ops/Multiply.h"
#include "storage/PlaneCopy.h"

namespace Tavro::Document::Detail {

using namespace Tavro::DataStorage;

namespace {}  // namespace

// Compose does not blend with this combiner; it takes the mode and opacity from the base's.
cClippingMaskSG::cClippingMaskSG() : cBaseNodeSG(kClipping) {
  combiner = LayerCombiner::ptr_t(new LayerCombiner);
  combiner->SetMode(LayerCombiner::kModeNormal);
}

cClippingMaskSG::~cClippingMaskSG() {
  clipped.clear();
  base.reset();
}

// The set never returns itself: a layer id leads to a node inside the base or the clipped list, or
// to null.
cBaseNodeSG* cClippingMaskSG::FindNode(uint32_t id) {
  if (base)
    if (cBaseNodeSG* n = base->FindNode(id)) return n;
  for (auto& c : clipped)
    if (cBaseNodeSG* n = c->FindNode(id)) return n;
  return nullptr;
}

void cClippingMaskSG::CommitLayer() {
  if (base) {
    base->CommitLayer();
    validatedLayer = base->validatedLayer;
  }
  for (auto& c : clipped) c->CommitLayer();
}

void cClippingMaskSG::RebindLayer(const DocumentData& document) {
  if (base) {
    base->RebindLayer(document);
    // Copied after the base has been rebound, so the set's layer pointers follow the base's new
    // ones.
    validatedLayer = base->validatedLayer;
    currentLayer = base->currentLayer;
  }
  for (auto& c : clipped) c->RebindLayer(document);
}

// Without a predecessor everything starts afresh; with itself as predecessor each child is only
// refreshed in place; with another node, caches are taken over child by child.
void cClippingMaskSG::SetFormat(const Format& format, const QSize& size, const ProfilePtr& profile,
                                cBaseNodeSG* previous, int) {
  if (!previous) {
    if (base) base->SetFormat(format, size, profile, nullptr, 0);
    for (auto& c : clipped) c->SetFormat(format, size, profile, nullptr, 0);
    ResetPyramid(format, size, profile);
    return;
  }
  if (previous == this) {
    if (base) base->SetFormat(format, size, profile, base.get(), 0);
    for (auto& c : clipped) c->SetFormat(format, size, profile, c.get(), 0);
    return;
  }
  // The cast needs a predecessor of the same kind, which cGroupLayerSG checks before passing one
  // on.
  auto* prev = static_cast<cClippingMaskSG*>(previous);
  if (base) {
    cBaseNodeSG* pb = prev->base.get();
    const bool same = pb && pb->layerId == base->layerId && pb->kind == base->kind;
    base->SetFormat(format, size, profile, same ? pb : nullptr, 0);
  }
  // Clipped layers are matched by layer id, not position, so a reordered layer keeps its caches.
  // The last argument is the distance moved: a layer now at index 0 that was at index 2 gets -2.
  for (std::size_t i = 0; i < clipped.size(); ++i) {
    cBaseNodeSG* match = nullptr;
    std::size_t j = 0;
    for (; j < prev->clipped.size(); ++j)
      if (prev->clipped[j]->layerId == clipped[i]->layerId) {
        match = prev->clipped[j].get();
        break;
      }
    if (match && match->kind == clipped[i]->kind)
      clipped[i]->SetFormat(format, size, profile, match, int(i) - int(j));
    else
      clipped[i]->SetFormat(format, size, profile, nullptr, 0);
  }
  pyramid.swap(prev->pyramid);
  std::swap(visible, prev->visible);
}

void cClippingMaskSG::CollectChanges(ChannelRegions& changes, bool visibleArg, bool first, bool&) {
  cacheStart = -1;
  if (!base) return;
  bool local = false;
  base->CollectChanges(changes, visibleArg, first, local);
  visible = base->visible;
  // Starting from the base's dirty area makes a change in the base redraw the set's buffer as
  // well.
  ChannelRegions own = base->pyramid.LevelCount() ? base->pyramid.level(0).dirty : ChannelRegions();
  // Clipped layers count as visible only while the base layer's own visible flag is set.
  const bool clippedVisible = visibleArg && base->currentLayer && (base->currentLayer->flags() & Layer::kVisible);
  for (std::size_t i = 0; i < clipped.size(); ++i) {
    bool flag = false;
    clipped[i]->CollectChanges(own, clippedVisible, i == 0, flag);
    // The last clipped node to raise its flag wins, as it lets Compose skip the most layers.
    if (flag) cacheStart = int32_t(i);
  }
  const Region maskRegion = own.region(kMaskId);
  // A changed mask changes coverage, so its area is marked as an alpha change too.
  if ((own.mask() & kMaskBit) && !maskRegion.isEmpty()) own.addRegion(kAlphaBit, maskRegion);
  pyramid.Update(own);
  changes.unite(own);
}

void cClippingMaskSG::ExpandForEffects(int level, const Rect& request, Rect& area) {
  if (!visible) return;
  if (base) base->ExpandForEffects(level, request, area);
  for (auto& c : clipped) c->ExpandForEffects(level, request, area);
}

void cClippingMaskSG::Compose(Level& target, const ChannelRegions& request, bool first, Rect& painted,
                              const Cancel& cancel, WorkingCaches& cache) {
  if (!visible || !base) return;
  const int L = int(target.index);
  // The base needs this level as well, because its alpha is read from there further down.
  if (L >= pyramid.LevelCount() || L >= base->pyramid.LevelCount()) return;
  ++composeCount;
  Level& own = pyramid.level(L);
  PixelPlane& ownPlane = own.plane;
  ChannelRegions R = own.dirty;
  IntersectRegions(R, request);
  // The buffer is cleared and redrawn as a whole, so an area dirty in channel 1 is widened to the
  // other pyramid channels; otherwise new colour would meet old alpha.
  AddToChannels(R, PyramidChannels(), R.region(1));
  fill(ownPlane, R, nullptr, ownPlane.pixelFormat(kIdBits));
  Rect box;
  // The base is drawn into the buffer at Normal and full opacity: its own
  // mode and opacity act once, in the final combine below. A pass-through
  // base draws as Normal; a base without a combiner draws nothing.
  LayerCombiner::ptr_t baseCombiner = base->combiner;
  LayerCombiner::ptr_t plain;
  if (baseCombiner) {
    plain = LayerCombiner::ptr_t(new LayerCombiner);
    base->combiner = plain;
  }
  // A destructor puts the base's combiner back, so the early returns on cancel cannot leave the
  // temporary one in place.
  struct Restore {
    cBaseNodeSG& n;
    LayerCombiner::ptr_t c;
    ~Restore() { n.combiner = c; }
  } restore{*base, baseCombiner};
  base->Compose(own, R, first, box, cancel, cache);
  if (cancel.load()) return;
  // Kept before the clipped layers enlarge box, because the result may not reach beyond the base.
  const Rect baseBox = box;
  std::size_t start = 0;
  // With cacheStart 3 and a valid snapshot, clipped layers 0 to 2 are skipped and drawing resumes
  // at 3, which is told that it comes first. If part of R is dirty in the snapshot, drawing starts
  // at 0.
  if (cacheStart >= 0 && std::size_t(cacheStart) < clipped.size() && SnapshotValid(*clipped[cacheStart], L, R))
    start = std::size_t(cacheStart);
  for (std::size_t i = start; i < clipped.size() && !cancel.load(); ++i)
    clipped[i]->Compose(own, R, i == start && start > 0, box, cancel, cache);
  if (cancel.load()) return;
  const Region alphaArea = (R.mask() & kAlphaBit) ? R.region(kAlphaId) : Region();
  if (!alphaArea.isEmpty()) {
    // The buffer's alpha is multiplied by the base's: 1.0 over a base alpha of 0.5 becomes 0.5,
    // and where the base has none the set disappears.
    const DataChannel* baseAlpha = base->pyramid.level(L).plane.channel(kAlphaId);
    BaseDataProcessing::ptr_t op =
        baseAlpha ? createMul(ownPlane.channelType(kAlphaId), ownPlane.channelType(kAlphaId), int(baseAlpha->type()))
                  : BaseDataProcessing::ptr_t();
    if (op) {
      ChannelTarget t;
      t.channel = ownPlane.writableChannel(kAlphaId);
      t.region = alphaArea;
      const DataChannel in(*t.channel);
      applyToChannels2(op.get(), t, ChannelSource{&in}, ChannelSource{baseAlpha});
    }
    if (cancel.load()) return;
    if (!box.isEmpty()) box = box.intersected(baseBox);
  }
  // Reached only by a run that was not cancelled, so dirty marks go only when their pixels are
  // finished.
  SubtractRegions(own.dirty, R);
  const Region area = ClippedTo(request.region(1), box);
  // The saved combiner is used, since base->combiner still holds the temporary one until the
  // function ends.
  LayerCombiner* finalCombiner = baseCombiner.get();
  LayerCombiner::ptr_t asNormal;
  if (finalCombiner && finalCombiner->mode == LayerCombiner::kModePassThrough) {
    // A pass-through base has no combine of its own: the set lands as Normal.
    asNormal = LayerCombiner::ptr_t(new LayerCombiner);
    asNormal->SetOpacity(finalCombiner->opacity);
    finalCombiner = asNormal.get();
  }
  if (!area.isEmpty() && finalCombiner && finalCombiner->opacity > 0.0f && request.mask()) {
    const Point origin;
    finalCombiner->Combine(target.plane, area, request.mask(), ownPlane, ownPlane.channel(kAlphaId), &origin, false,
                           &cache.planes);
  }
  if (!box.isEmpty()) painted = painted.isEmpty() ? box : painted.united(box);
}

}  // namespace Tavro::Document::Detail

/*
 * Holds the caches and change tracking that layer nodes share. Changes gather in pending and in
 * three stale masks; the mask and content updates turn pending into cached levels, and
 * CollectCommon turns the rest into dirty regions of the pyramid plus the changes reported to the
 * caller. Composition helpers then redo the dirty areas. When a layer is replaced, CompareLayers
 * and SyncEffects compare old and new so that unchanged caches survive; until then the old layer
 * has to stay reachable through validatedLayer or the previous node's currentLayer.
 */
#include "document/scenegraph/cBaseNodeSG.h"

#include "document/combiner/ApplyBlendIf.h"

#include "document/DocumentData.h"
#include "processing/ops/AlphaDissolve.h"
#include "processing/ops/ChannelDrivers.h"
#include "processing/ops/Multiply.h"
#include "storage/ColorManagedCopy.h"
#include "storage/PlaneCopy.h"
#include "storage/TileGrid.h"

#include <algorithm>

namespace Tavro::Document::Detail {

using namespace Tavro::DataStorage;

namespace {

constexpr uint32_t kVisibleFlag = Layer::kVisible;
constexpr uint32_t kEffectsHiddenFlag = Layer::kEffectsHidden;

bool alive(const QPointer<Layer>& p) {
  return !p.isNull();
}

// A node updated in place has been pointed at its new layer by RebindLayer, which keeps the old
// one in validatedLayer. A separate previous node still has it in currentLayer.
Layer* oldLayerOf(cBaseNodeSG* self, cBaseNodeSG* previous) {
  return previous == self ? previous->validatedLayer.data() : previous->currentLayer.data();
}

// Level 0 is full size and each further level halves it: level 3 gives 1 / 8 = 0.125.
float levelScale(int level) {
  return level == 0 ? 1.0f : 1.0f / float(1 << level);
}

// A layer plane in another profile than the document's is converted on its
// way into the content levels; alpha and the extra channels are copied as
// they are, each over its own region.
void copyContent(PixelPlane& level0, const ChannelRegions& pending, const PixelPlane& plane, const Point& origin) {
  if (plane.profile() == level0.profile()) {
    copyRegion(level0, pending, plane, origin);
    return;
  }
  const uint32_t colours = pending.mask() & kColourBits;
  if (colours) {
    // One region serves all colour channels here, that of the lowest pending colour bit; colours
    // is non-zero, which __builtin_ctz requires.
    Region source = pending.region(__builtin_ctz(colours));
    // Regions are in document coordinates while the plane starts at origin: with origin (10, 5),
    // document x 10 to 50 becomes plane x 0 to 40.
    TranslateRegion(source, Point(-origin.x, -origin.y));
    source.intersect(Rect(0, 0, plane.width(), plane.height()));
    copy(level0, plane, source, origin);
  }
  ChannelRegions extras;
  for (int id = kAlphaId; id <= kLastExtraId; ++id)
    if (pending.mask() & channelBit(id)) extras.addRegion(channelBit(id), pending.region(id));
  if (extras.mask()) copyRegion(level0, extras, plane, origin);
}

}  // namespace

cBaseNodeSG::~cBaseNodeSG() = default;

Rect cBaseNodeSG::Level0() const {
  return pyramid.LevelCount() ? pyramid.level(0).bounds() : Rect();
}

// Matches by id and also needs a living layer, so a node whose layer has been deleted is reported
// as not found.
cBaseNodeSG* cBaseNodeSG::FindNode(uint32_t id) {
  return id == layerId && alive(currentLayer) ? this : nullptr;
}

bool cBaseNodeSG::AddChanges(uint32_t mask, const Rect& rect) {
  return pending.add(mask, rect);
}

bool cBaseNodeSG::AddChangesRegion(uint32_t mask, const Region& region) {
  return pending.addRegion(mask, region);
}

// Sorts a change by how much work it causes: -3 redoes the own pixels within bounds, -2 merely
// reports bounds as changed, and any other kind redoes the whole level. CollectCommon consumes the
// three masks.
void cBaseNodeSG::Invalidate(uint32_t mask, int changeKind) {
  if (changeKind == -3)
    staleOwn |= mask;
  else if (changeKind == -2)
    staleBlend |= mask;
  else
    staleContent |= mask;
}

void cBaseNodeSG::CommitLayer() {
  validatedLayer = currentLayer;
}

// Must come before CompareLayers on the same node, which needs the old layer in validatedLayer.
// Calling it twice in a row would lose that old layer.
void cBaseNodeSG::RebindLayer(const DocumentData& document) {
  validatedLayer = currentLayer;
  const Layer::ptr_t& l = document.FindLayer(layerId);
  currentLayer = l.get();
}

// Grows area by the NeededRect of each enabled effect, clipped to the level, and records the added
// part in margin. With area x 10 to 50 and a need of 0 to 60, area becomes 0 to 60 and margin
// holds 0 to 10 and 50 to 60. ApplyEffects keeps the margin dirty.
void cBaseNodeSG::ExpandForEffects(int level, const Rect& request, Rect& area) {
  if (!visible || effectsHidden || level >= pyramid.LevelCount() || pyramid.level(level).dirty.mask() == 0) return;
  const float scale = levelScale(level);
  Rect r = area;
  for (auto& list : effects)
    for (auto& e : list) {
      if (e->disabled || !e->effect) continue;
      const Rect need = e->effect->NeededRect(request, scale);
      if (need.isEmpty()) continue;
      r = r.isEmpty() ? need : r.united(need);
    }
  if (!r.isEmpty()) r = r.intersected(pyramid.level(level).bounds());
  margin.clear();
  if (!r.isEmpty()) {
    margin = r;
    SubtractRect(margin, area);
  }
  area = r;
}

// Exchanges caches and pending work but not the layer pointers, the id or the effect lists.
// CompareLayers still has to find the old layer in the other node, and SyncEffects moves the
// effects.
void cBaseNodeSG::SwapState(cBaseNodeSG& o) {
  pyramid.swap(o.pyramid);
  margin.swap(o.margin);
  pending.swap(o.pending);
  std::swap(staleContent, o.staleContent);
  std::swap(staleBlend, o.staleBlend);
  std::swap(staleOwn, o.staleOwn);
  std::swap(visible, o.visible);
  std::swap(effectsHidden, o.effectsHidden);
  maskLevels.swap(o.maskLevels);
  std::swap(maskRect, o.maskRect);
  contentLevels.swap(o.contentLevels);
  std::swap(bounds, o.bounds);
}

uint32_t cBaseNodeSG::PyramidChannels() const {
  if (!pyramid.LevelCount()) return 0;
  return pyramid.level(0).plane.channelMask(kIdBits) & ~kExtraBit;
}

bool cBaseNodeSG::ResetPyramid(const Format& format, const QSize& size, const ProfilePtr& profile) {
  validatedLayer = currentLayer;
  pyramid = Tavro::GPU::PlanePyramid(format, size.width(), size.height(), profile, kMinimumLevelSize);
  uint32_t mask = PyramidChannels();
  if (alive(currentLayer) && currentLayer->mask()) mask |= kMaskBit;
  pending = ChannelRegions();
  pending.set(mask, Level0());
  staleContent = staleBlend = staleOwn = 0;
  return true;
}

void cBaseNodeSG::MarkAllChanged() {
  // A waiting mask change has to survive, since UpdateMaskLevels runs off that bit; hence the add
  // in that case.
  if (pending.mask() & kMaskBit)
    pending.add(PyramidChannels(), Level0());
  else
    pending.set(PyramidChannels(), Level0());
}

// Finds what differs between the old and the new layer and queues it. Returns -1 for the same
// layer or, with maskOnly, when the mask gives nothing to do; 1 when everything was queued for
// lack of an old or new layer, or when maskOnly found a mask change; 0 after a full comparison,
// whatever it found.
int cBaseNodeSG::CompareLayers(cBaseNodeSG* previous, bool maskOnly) {
  Layer* cur = currentLayer.data();
  Layer* old = previous ? oldLayerOf(this, previous) : nullptr;
  // QPointer becomes null when its object is deleted, so a freed old layer leads to a full refresh
  // instead of a comparison.
  const bool prevOk = previous && alive(previous->validatedLayer) && alive(previous->currentLayer);
  if (!prevOk || !cur || !old) {
    if (maskOnly && (!cur || !cur->mask())) return -1;
    uint32_t mask = PyramidChannels();
    if (cur && cur->mask()) mask |= kMaskBit;
    pending.add(mask, Level0());
    return 1;
  }
  if (cur == old) return -1;
  int answer = -1;
  // Mask.
  const DataChannel* m1 = cur->mask().get();
  const DataChannel* m0 = old->mask().get();
  if (m1 == m0) {
    if (m1 && cur->maskOffset() != old->maskOffset()) {
      pending.add(kMaskBit, Level0());
      answer = 1;
    }
  } else if (m1 && m0 && cur->maskOffset() == old->maskOffset()) {
    // With equal offsets the tile comparison narrows the update to the tiles that differ. The
    // result is in mask coordinates and is moved into the document by the offset.
    Region changed;
    changedTiles(*m1, *m0, changed);
    TranslateRegion(changed, cur->maskOffset());
    changed = ClippedTo(changed, Level0());
    if (!changed.isEmpty()) {
      pending.addRegion(kMaskBit, changed);
      answer = 1;
    }
  } else {
    pending.add(kMaskBit, Level0());
    answer = 1;
  }
  if (maskOnly) return answer;
  if (cur->dataOrigin() != old->dataOrigin()) {
    MarkAllChanged();
    return 0;
  }
  // Blend state.
  const LayerCombiner* c1 = cur->combiner().get();
  const LayerCombiner* c0 = old->combiner().get();
  const LayerCombinerFilter* f1 = cur->combinerFilter().get();
  const LayerCombinerFilter* f0 = old->combinerFilter().get();
  // A filter over the full range has no effect, so it counts the same as no filter.
  if (f1 && IsFullRange(*f1)) f1 = nullptr;
  if (f0 && IsFullRange(*f0)) f0 = nullptr;
  if (c1 != c0 && (!c1 || !c0 || *c1 != *c0)) {
    // A blend change starts as one of the result alone (-2). Switching Dissolve on or off is -3
    // because the dither is written into the own alpha, and switching pass-through on or off is
    // -4, a full redo. If both switch, as from Dissolve to pass-through, -4 wins.
    int k = -2;
    if (c1 && c0) {
      const bool pass1 = c1->mode == LayerCombiner::kModePassThrough,
                 pass0 = c0->mode == LayerCombiner::kModePassThrough;
      const bool dis1 = c1->mode == LayerCombiner::kModeDissolve, dis0 = c0->mode == LayerCombiner::kModeDissolve;
      if (pass1 != pass0)
        k = -4;
      else if (dis1 != dis0)
        k = -3;
    }
    Invalidate(PyramidChannels(), k);
  } else if ((f1 || f0) && (!f1 || !f0 || *f1 != *f0)) {
    // Blend-if rewrites the own alpha, so a changed filter makes the own pixels stale, not just
    // the blend.
    Invalidate(PyramidChannels(), -3);
  } else if (cur->channels() != old->channels()) {
    const uint32_t diff = cur->channels() ^ old->channels();
    if (diff & kMaskBit)
      staleOwn |= diff;
    else
      staleBlend |= diff;
  }
  // Effects.
  const auto& e1 = cur->effects();
  const auto& e0 = old->effects();
  bool differ = e1.size() != e0.size() || ((cur->flags() ^ old->flags()) & kEffectsHiddenFlag);
  for (std::size_t i = 0; !differ && i < e1.size(); ++i)
    differ = e1[i]->disabled != e0[i]->disabled || (e1[i] != e0[i] && !e1[i]->IsEqual(*e0[i]));
  if (differ) staleContent = PyramidChannels();
  return 0;
}

// own collects what this node must recompute, changes what is reported to the caller. The order
// matters: stale masks and effect state feed own, own goes through the effects, then marks the
// pyramid and joins changes. Returns the number of enabled effects, or 0 while hidden.
int cBaseNodeSG::CollectCommon(ChannelRegions& changes, ChannelRegions& own, bool visibleArg) {
  margin.clear();
  Layer* layer = currentLayer.data();
  const bool nowVisible = visibleArg && layer && (layer->flags() & kVisibleFlag);
  if (nowVisible != visible) {
    const bool wasVisible = visible;
    visible = nowVisible;
    ChannelRegions c = own;
    // Appearing and disappearing both alter the area the node covers, so bounds is reported as an
    // alpha change either way.
    if (!bounds.isEmpty()) c.add(kAlphaBit, bounds);
    if (!effectsHidden)
      for (auto& list : effects)
        for (auto& e : list) {
          if (e->disabled || !e->effect) continue;
          ChannelRegions m = c;
          e->effect->MapChanges(Level0(), c.mask(), m);
          if (e->layerAlpha)
            c.unite(m);
          else
            changes.unite(m);
        }
    changes.unite(c);
    // A node that has just been hidden leaves at the next test, so its own changes are marked
    // dirty here or they would be lost.
    if (wasVisible && own.mask()) {
      const Region mask = own.region(kMaskId);
      if (!mask.isEmpty()) own.addRegion(kAlphaBit, mask);
      pyramid.Update(own);
    }
  }
  // The stale masks stay set while the node is hidden and are applied once it shows again.
  if (!visible) return 0;
  if (staleOwn && !bounds.isEmpty()) own.add(staleOwn & kIdBits, bounds);
  staleOwn = 0;
  if (staleBlend && !bounds.isEmpty()) changes.add(staleBlend & kIdBits, bounds);
  staleBlend = 0;
  bool structural = false;
  const bool hidden = layer && (layer->flags() & kEffectsHiddenFlag);
  if (hidden != effectsHidden) {
    effectsHidden = hidden;
    structural = true;
  }
  if (!effectsHidden && layer)
    for (auto& list : effects)
      for (auto& e : list) {
        LayerEffect* found = nullptr;
        // Effects are looked up by id, since the layer may have been replaced while the node still
        // points at the old layer's effect.
        for (const auto& le : layer->effects())
          if (le && le->EffectId() == e->effectId) found = le.get();
        // An effect that has gone counts as disabled until the next rebuild.
        const bool dis = !found || found->disabled != 0;
        if (dis != e->disabled) {
          e->disabled = dis;
          structural = true;
        }
        if (dis) {
          e->effect.reset();
          e->effectCombiner.reset();
        } else {
          if (e->effect.get() != found) {
            e->effect = found;
            e->effectCombiner = found->MakeCombiner();
          } else if (!e->effectCombiner) {
            e->effectCombiner = found->MakeCombiner();
          }
        }
      }
  if (structural) staleContent = PyramidChannels();
  if (staleContent) own.add(staleContent & kIdBits, Level0());
  staleContent = 0;
  int enabled = 0;
  if (!effectsHidden)
    for (int k = 0; k < 3; ++k)
      for (auto& e : effects[k]) {
        if (e->disabled) continue;
        ++enabled;
        if (!own.mask() || !e->effect) continue;
        ChannelRegions copy = own;
        e->pyramid.Update(copy);
        e->effect->MapChanges(Level0(), channelMask, copy);
        // Kind 1 effects are combined into the own plane, so their spread joins own and also
        // reaches the effects after them. Kinds 0 and 2 are drawn on the target, and their spread
        // goes into changes alone.
        if (k == 1)
          own.unite(copy);
        else
          changes.unite(copy);
      }
  const Region maskRegion = own.region(kMaskId);
  // The mask acts through alpha, so a mask region has to dirty alpha as well.
  if ((own.mask() & kMaskBit) && !maskRegion.isEmpty()) own.addRegion(kAlphaBit, maskRegion);
  pyramid.Update(own);
  changes.unite(own);
  return enabled;
}

void cBaseNodeSG::ApplyOwnBlendIf(PixelPlane& ownPlane, const ChannelRegions& R, const PixelPlane& underlying) const {
  if (!blendIf || !ownPlane.hasChannel(kAlphaId)) return;
  ApplyBlendIf(*blendIf, ownPlane.writableChannel(kAlphaId), R.region(1), ownPlane, Point(), underlying, Point());
}

// Writes source alpha times mask into the own alpha over area. validate supplies the mask level
// for that area first; if no operation is created, the alpha stays as it was.
void cBaseNodeSG::MaskOwnAlpha(int level, PixelPlane& ownPlane, const PixelPlane& source, const Region& area) {
  PixelPlane& maskPlane = maskLevels.level(level).validate(area, kMaskId, true);
  BaseDataProcessing::ptr_t op =
      createMul(ownPlane.channelType(kAlphaId), source.channelType(kAlphaId), maskPlane.channelType(kMaskId));
  if (!op) return;
  ChannelTarget t;
  t.channel = ownPlane.writableChannel(kAlphaId);
  t.region = area;
  if (&source == &ownPlane) {
    // Read from a copy of the alpha being written.
    const DataChannel in(*t.channel);
    applyToChannels2(op.get(), t, ChannelSource{&in}, ChannelSource{maskPlane.channel(kMaskId)});
  } else {
    applyToChannels2(op.get(), t, ChannelSource{source.channel(kAlphaId)}, ChannelSource{maskPlane.channel(kMaskId)});
  }
}

// The combiner must be set, as its opacity is read without a test. The dither reads from a copy of
// the channel because it writes to the same one.
void cBaseNodeSG::DissolveOwnAlpha(PixelPlane& ownPlane, int id, const Region& area) const {
  BaseDataProcessing::ptr_t op = createAlphaDissolve(ownPlane.channelType(id), ownPlane.channelType(id), 0);
  if (!op) return;
  op->setOpacity(combiner->opacity);
  ChannelTarget t;
  t.channel = ownPlane.writableChannel(id);
  t.region = area;
  const DataChannel in(*t.channel);
  applyToChannels1(op.get(), t, ChannelSource{&in});
}

bool cBaseNodeSG::IsFullRange(const LayerCombinerFilter& f) {
  return f.IsNeutral();
}

// Returns a reference, so an empty pyramid needs a null profile that outlives the call; the static
// one provides it.
const cBaseNodeSG::ProfilePtr& cBaseNodeSG::PyramidProfile(const Tavro::GPU::PlanePyramid& p) {
  static const ProfilePtr kNone;
  return p.LevelCount() ? p.level(0).plane.profile() : kNone;
}

// Takes the blend settings from the layer; without a layer, channelMask is 0. hasMask follows the
// channel bit, so a mask that is present but switched off does not count.
void cBaseNodeSG::TakeBlendState() {
  Layer* layer = currentLayer.data();
  combiner = layer ? layer->combiner() : LayerCombiner::ptr_t();
  blendIf = layer ? layer->combinerFilter() : LayerCombinerFilter::ptr_t();
  if (blendIf && IsFullRange(*blendIf)) blendIf.reset();
  channelMask = layer ? layer->channels() & ~kMaskBit : 0;
  hasMask = layer && (layer->channels() & kMaskBit);
}

bool cBaseNodeSG::NeedsLayerAlphaChannel() const {
  for (auto& e : effects[1])
    if (e->layerAlpha) return true;
  return false;
}

// Does nothing until a combiner has been taken from the layer. Adding or removing the channel
// marks the whole content stale.
void cBaseNodeSG::SyncExtraChannel(const Format& format) {
  if (!pyramid.LevelCount() || !combiner) return;
  const bool need = NeedsLayerAlphaChannel();
  const bool has = pyramid.level(0).plane.hasChannel(kExtraId);
  if (need == has) return;
  staleContent = PyramidChannels();
  const int alphaType = format.has(kAlphaId) ? format.channels[format.position(kAlphaId)].type : kTypeU8;
  if (need)
    pyramid.AddChannel(kExtraId, alphaType);
  else
    pyramid.RemoveChannel(kExtraId);
}

// Rebuilds the effect nodes kind by kind and carries over their caches where the id survives. From
// old ids 5, 7 to new ids 7, 9, effect 7 takes its cache from slot 1 to slot 0 and 9 starts with a
// fresh pyramid. Both count as a change, since a new order alters the combined result too.
void cBaseNodeSG::SyncEffects(const Format& format, const QSize& size, const ProfilePtr& profile,
                              cBaseNodeSG* previous) {
  Layer* cur = currentLayer.data();
  auto fresh = [&](cEffectNodeSG& e) {
    e.pyramid = Tavro::GPU::PlanePyramid(format, size.width(), size.height(), profile, kMinimumLevelSize);
  };
  auto build = [&](int k, std::vector<cEffectNodeSG::ptr_t>& list) {
    list.clear();
    if (!cur) return;
    for (const auto& le : cur->effects())
      if (le && le->EffectKind() == k) list.push_back(cEffectNodeSG::ptr_t(new cEffectNodeSG(*le)));
  };
  bool changed = false;
  if (!previous) {
    for (int k = 0; k < 3; ++k) {
      const bool had = !effects[k].empty();
      build(k, effects[k]);
      for (auto& e : effects[k]) fresh(*e);
      changed |= had || !effects[k].empty();
    }
  } else {
    Layer* old = oldLayerOf(this, previous);
    if (old && old == cur) {
      if (previous != this)
        for (int k = 0; k < 3; ++k) effects[k].swap(previous->effects[k]);
      return;
    }
    for (int k = 0; k < 3; ++k) {
      std::vector<const LayerEffect*> now, before;
      if (cur)
        for (const auto& le : cur->effects())
          if (le && le->EffectKind() == k) now.push_back(le.get());
      if (old)
        for (const auto& le : old->effects())
          if (le && le->EffectKind() == k) before.push_back(le.get());
      bool match = old && now.size() == before.size();
      for (std::size_t j = 0; match && j < now.size(); ++j)
        match = now[j]->EffectId() == before[j]->EffectId() && (now[j] == before[j] || now[j]->IsEqual(*before[j]));
      // Matching lists keep their nodes; those may still point at the old layer's effects until
      // CollectCommon looks them up again.
      if (match) {
        if (previous != this) effects[k] = previous->effects[k];
        for (std::size_t j = 0; j < now.size(); ++j)
          if ((now[j]->disabled != 0) != (before[j]->disabled != 0)) changed = true;
        continue;
      }
      std::vector<cEffectNodeSG::ptr_t> oldList = previous->effects[k];
      std::vector<cEffectNodeSG::ptr_t> list;
      // build applies the same filter and order as the loop that filled now, so list[i] and now[i]
      // belong to the same effect.
      build(k, list);
      if (list.size() != oldList.size()) changed = true;
      for (std::size_t i = 0; i < list.size(); ++i) {
        bool taken = false;
        for (std::size_t j = 0; j < oldList.size(); ++j)
          if (oldList[j] && oldList[j]->effectId == list[i]->effectId) {
            SwapEffectCache(*list[i], *oldList[j]);
            // The cache was swapped away; the state of the new node follows its effect.
            list[i]->disabled = now[i]->disabled != 0;
            list[i]->layerAlpha = k == 1 && now[i]->NeedsLayerAlpha();
            if (i != j) changed = true;
            taken = true;
            break;
          }
        if (!taken) {
          fresh(*list[i]);
          changed = true;
        }
      }
      effects[k].swap(list);
    }
  }
  if (changed) staleContent = format.channelMask() & kIdBits;
}

// Renders and combines kinds f to l in ascending order. Kind 1 goes into the own plane, limited to
// its dirty area; the others go onto the target. An empty range or hidden effects do nothing.
void cBaseNodeSG::ApplyEffects(int f, int l, Level& target, const ChannelRegions& request, const Rect& covered,
                               const Cancel& cancel, WorkingCaches& cache) {
  if (effectsHidden || f > l) return;
  const int L = int(target.index);
  if (L >= pyramid.LevelCount()) return;
  const float scale = levelScale(L);
  Plane& own = pyramid.level(L).plane;
  bool useExtra = false;
  if (f < 2)
    for (auto& e : effects[1])
      if (!e->disabled && e->layerAlpha) useExtra = true;
  // While an enabled kind 1 effect uses the layer alpha, rendering starts from the alpha in the
  // extra channel. Once such an effect has rendered, the following ones read the regular alpha.
  const DataChannel* alpha = own.channel(useExtra ? kExtraId : kAlphaId);
  const Region q = UnionOfRegions(request, kIdBits);
  for (int k = f; k <= l && cancel.load() == 0; ++k) {
    if (effects[k].empty()) continue;
    Plane* kindPlane = &target.plane;
    Region area = q;
    uint32_t channels = request.mask();
    if (k == 1) {
      const ChannelRegions& dirty = pyramid.level(L).dirty;
      channels = dirty.mask() & ~(kAlphaBit | kExtraBit);
      area = IntersectedCopy(UnionOfRegions(dirty, channels), q);
      kindPlane = &own;
    }
    for (auto& e : effects[k]) {
      if (e->disabled || !e->effect || L >= e->pyramid.LevelCount()) continue;
      Level& el = e->pyramid.level(L);
      ChannelRegions ex = el.dirty;
      if (request.mask()) IntersectRegions(ex, request);
      e->effect->Render(ex, alpha, el.plane, covered, cancel, scale, cache);
      if (e->layerAlpha) alpha = own.channel(kAlphaId);
      if (cancel.load() != 0) return;
      // The margin is held back from the clean-up, so it remains dirty for a later request that
      // really covers it.
      if (!margin.isEmpty()) SubtractRegion(ex, kIdBits, margin);
      SubtractRegions(el.dirty, ex);
      if (e->effectCombiner && !area.isEmpty()) {
        const Point origin;
        e->effectCombiner->Combine(*kindPlane, area, channels, el.plane, el.plane.channel(kAlphaId), &origin, false,
                                   &cache.planes);
      }
    }
  }
}

// Brings mask level 0 up to date and reports the affected area as alpha changes in own. own may be
// pending itself, so just the mask bit is cleared at the end and the rest of pending is left
// alone.
void cBaseNodeSG::UpdateMaskLevels(ChannelRegions& own) {
  if (!(pending.mask() & kMaskBit)) return;
  Layer* layer = currentLayer.data();
  const DataChannel* mask = layer ? layer->mask().get() : nullptr;
  if (!mask) {
    pending.clear(kMaskBit);
    if (maskLevels.levelCount()) {
      if (!Level0().isEmpty()) own.add(kAlphaBit, Level0());
      maskLevels.clear();
      maskRect = Rect();
    }
    return;
  }
  const Rect l0 = Level0();
  const Format f(kMaskBit, int(mask->type()));
  if (EnsureLevelSet(maskLevels, f, QSize(l0.width(), l0.height()), ProfilePtr()) == 1) maskRect = Rect();
  const Rect previous = maskRect;
  const Point off = layer->maskOffset();
  const Rect m = layer->MaskRect().translated(off.x, off.y);
  if (!m.isEmpty())
    maskRect = m.intersected(Rect(0, 0, maskLevels.level(0).plane().width(), maskLevels.level(0).plane().height()));
  // The adjustment node reads an empty maskRect as no mask, so a mask without content keeps a
  // one-pixel rectangle.
  if (maskRect.isEmpty()) maskRect = Rect(0, 0, 1, 1);
  Region c = pending.region(kMaskId);
  // If the mask moves from x 0 to 100 to x 20 to 120, d is the strip 0 to 20. It is filled,
  // reported, and taken out of pending, since the new mask rectangle does not reach it.
  if (!previous.isEmpty()) {
    Region d;
    d = previous;
    SubtractRect(d, maskRect);
    if (!d.isEmpty()) {
      UniteRegion(c, d);
      fillRegion(maskLevels.level(0).plane(), d, nullptr, f);
      pending.subtract(kMaskId, d);
    }
  }
  if (!c.isEmpty()) own.addRegion(kAlphaBit, c);
  Region p = ClippedTo(pending.region(kMaskId), maskRect);
  if (!m.isEmpty() && !p.isEmpty()) {
    // Mask tiles and level tiles line up when both offsets fall on a tile boundary. The region is
    // then aligned to the grid and clipped again, as alignment may cross the plane's edge.
    if (TileGrid::inTile(off.x) == 0 && TileGrid::inTile(off.y) == 0) {
      p.alignToGrid(DataStorage::Detail::kTileSize, false);
      p = ClippedTo(p, Rect(0, 0, maskLevels.level(0).plane().width(), maskLevels.level(0).plane().height()));
    }
    copyChannel(maskLevels.level(0).plane(), p, *mask, kMaskId, off);
  }
  pending.clear(kMaskBit);
  if (!c.isEmpty()) {
    ChannelRegions cr;
    cr.addRegion(kMaskBit, c);
    maskLevels.markDirty(cr, true);
  }
}

void cBaseNodeSG::UpdateContentLevels(const Plane& plane, ChannelRegions& own) {
  if (!pending.mask()) return;
  const Rect l0 = Level0();
  if (plane.width() < 1 || plane.height() < 1) {
    if (contentLevels.levelCount()) {
      // The area that vanishes is taken from the old bounds, so this comes before they are reset.
      own.add(contentLevels.level(0).plane().channelMask(kIdBits), bounds);
      contentLevels.clear();
    }
    pending = ChannelRegions();
    bounds = Rect();
    return;
  }
  Format f = pyramid.LevelCount() ? FormatOf(pyramid.level(0).plane, kIdBits & ~kExtraBit) : Format();
  if (EnsureLevelSet(contentLevels, f, QSize(l0.width(), l0.height()), PyramidProfile(pyramid)) == 1) bounds = Rect();
  Layer* layer = currentLayer.data();
  const Point origin = layer ? layer->dataOrigin() : Point();
  const Rect previous = bounds;
  Rect b = layer ? layer->Bounds().translated(origin.x, origin.y) : Rect();
  if (!b.isEmpty())
    bounds = b.intersected(Rect(0, 0, contentLevels.level(0).plane().width(), contentLevels.level(0).plane().height()));
  ChannelRegions c = pending;
  Region d;
  if (!previous.isEmpty()) {
    d = previous;
    SubtractRect(d, b);
    if (!d.isEmpty()) {
      // The vacated area is rewritten in alpha alone; the colours there stay as they are in the
      // content levels.
      c.addRegion(kAlphaBit, d);
      PixelPlane& p0 = contentLevels.level(0).plane();
      const Format a(kAlphaBit, p0.channelType(kAlphaId));
      fillRegion(p0, d, nullptr, a);
      pending.subtract(kAlphaId, d);
    }
  }
  if (pending.mask()) {
    if (TileGrid::inTile(origin.x) == 0 && TileGrid::inTile(origin.y) == 0)
      pending.alignToGrid(DataStorage::Detail::kTileSize, false);
    pending.intersect(Rect(0, 0, contentLevels.level(0).plane().width(), contentLevels.level(0).plane().height()));
    // The pending areas are in document coordinates; the plane's pixel
    // (0, 0) lies at the data origin.
    copyContent(contentLevels.level(0).plane(), pending, plane, origin);
  }
  pending = ChannelRegions();
  contentLevels.markDirty(c, true);
  // Added after markDirty: the content colours did not change in d, but the own pyramid has to
  // redo them there.
  if (!d.isEmpty()) c.addRegion(kColourBits & contentLevels.level(0).plane().channelMask(kColourBits), d);
  own.unite(c);
}

// Returns 0 when the set can be kept, -1 when its profile alone was replaced, and 1 when it was
// built anew. In the last case the callers reset their stored rectangle, because the old pixels
// are gone.
int EnsureLevelSet(PlaneUpdatePyramid& levels, const PixelFormat& format, const QSize& size,
                   const Tavro::CMM::ProfilePtr& profile) {
  if (levels.levelCount()) {
    const PixelPlane& p = levels.level(0).plane();
    if (p.width() == size.width() && p.height() == size.height() && p.pixelFormat(0x7FFFFFFF) == format) {
      if (p.profile() == profile) return 0;
      levels.setProfile(profile);
      return -1;
    }
  }
  levels = PlaneUpdatePyramid(format, size, profile, cBaseNodeSG::kMinimumLevelSize);
  return 1;
}

PixelFormat FormatOf(const PixelPlane& plane, uint32_t mask) {
  return plane.pixelFormat(mask);
}

}  // namespace Tavro::Document::Detail

/*
 * Copies the composite below into its own pyramid and plays it back later. CollectChanges decides
 * which happens: with nothing pending and no changes it sets cacheValid, and Compose, when this
 * node comes first, copies the snapshot to the target and returns. Otherwise Compose refreshes the
 * dirty part of the snapshot and remembers the painted rectangle.
 */
#include "document/scenegraph/cAnchorBgrSG.h"

#include "storage/PlaneCopy.h"

#include <utility>

namespace Tavro::Document::Detail {

using namespace Tavro::DataStorage;

void cAnchorBgrSG::SetFormat(const Format& format, const QSize& size, const ProfilePtr& profile, cBaseNodeSG* previous,
                             int shift) {
  if (!previous) {
    ResetPyramid(format, size, profile);
    return;
  }
  if (previous != this) SwapState(*previous);
  if (shift != 0) pending.set(PyramidChannels(), Level0());
}

void cAnchorBgrSG::CollectChanges(ChannelRegions& changes, bool visibleArg, bool, bool& reportCache) {
  cacheValid = false;
  if (visibleArg != visible) {
    visible = visibleArg;
    if (!visible) {
      if (changes.mask()) pyramid.Update(changes);
      return;
    }
  }
  if (!visible) return;
  if (pending.mask()) {
    changes.unite(pending);
    pending = ChannelRegions();
  } else {
    cacheValid = reportCache = (changes.mask() == 0);
  }
  pyramid.Update(changes);
}

void cAnchorBgrSG::SwapState(cBaseNodeSG& other) {
  pyramid.swap(other.pyramid);
  pending.swap(other.pending);
  std::swap(visible, other.visible);
  std::swap(bounds, other.bounds);
  if (auto* a = dynamic_cast<cAnchorBgrSG*>(&other)) std::swap(cacheValid, a->cacheValid);
}

void cAnchorBgrSG::Compose(Level& target, const ChannelRegions& request, bool first, Rect& painted, const Cancel&,
                           WorkingCaches&) {
  if (!visible) return;
  const int L = int(target.index);
  if (L >= pyramid.LevelCount()) return;
  ++composeCount;
  Level& snap = pyramid.level(L);
  if (cacheValid && first) {
    painted = ScaleToLevel(bounds, L);
    copyRegion(target.plane, request, snap.plane, Point());
    return;
  }
  // The painted area is kept in level-zero coordinates, since playback may ask for it at another
  // level.
  Rect b = ScaleToLevelZero(painted, L);
  if (!b.isEmpty()) {
    b = b.intersected(Level0());
    bounds = b;
  } else {
    bounds = Rect();
  }
  ChannelRegions R = snap.dirty;
  IntersectRegions(R, request);
  // The union of the colour regions is copied for all channels the snapshot has, so a change in
  // one colour channel refreshes the others there too.
  const Region colour = UnionOfRegions(R, kColourBits);
  if (!colour.isEmpty()) {
    ChannelRegions all;
    all.addRegion(snap.plane.channelMask(kIdBits), colour);
    copyRegion(snap.plane, all, target.plane, Point());
  }
  SubtractRegions(snap.dirty, R);
}

}  // namespace Tavro::Document::Detail

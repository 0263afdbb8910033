#pragma once
// The node of a layer group: isolated (children into its own buffer, then
// combined like one layer) or pass-through (children straight onto the
// target, or through the group's mask onto a copy of the backdrop).

#include "document/scenegraph/cBaseNodeSG.h"

namespace Tavro::Document::Detail {

class cGroupLayerSG : public cBaseNodeSG {
public:
  cGroupLayerSG() : cBaseNodeSG(kGroup) {}
  ~cGroupLayerSG() override;

  cBaseNodeSG* FindNode(uint32_t id) override;
  void Invalidate(uint32_t mask, int changeKind) override;
  void CommitLayer() override;
  void RebindLayer(const DocumentData& document) override;
  void SetFormat(const Format& format, const QSize& size, const ProfilePtr& profile, cBaseNodeSG* previous,
                 int shift) override;
  void CollectChanges(ChannelRegions& changes, bool visible, bool first, bool& reportCache) override;
  void ExpandForEffects(int level, const Rect& request, Rect& area) override;
  void Compose(Level& target, const ChannelRegions& request, bool first, Rect& painted, const Cancel& cancel,
               WorkingCaches& cache) override;

  List children;
  int32_t cacheStart = -1;
};

// True when the node holds a snapshot and none of the regions is dirty at
// that level of its own pyramid.
bool SnapshotValid(cBaseNodeSG& node, int level, const ChannelRegions& regions);

}  // namespace Tavro::Document::Detail

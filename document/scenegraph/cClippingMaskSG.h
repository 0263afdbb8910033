#pragma once
// A base layer with the run of layers clipped to it: all drawn into a
// cleared buffer, the buffer's alpha cut by the base's own alpha, the result
// combined with the base layer's mode and opacity.

#include "document/scenegraph/cBaseNodeSG.h"

namespace Tavro::Document::Detail {

class cClippingMaskSG : public cBaseNodeSG {
public:
  cClippingMaskSG();
  ~cClippingMaskSG() override;

  cBaseNodeSG* FindNode(uint32_t id) override;
  void CommitLayer() override;
  void RebindLayer(const DocumentData& document) override;
  void SetFormat(const Format& format, const QSize& size, const ProfilePtr& profile, cBaseNodeSG* previous,
                 int shift) override;
  void CollectChanges(ChannelRegions& changes, bool visible, bool first, bool& reportCache) override;
  void ExpandForEffects(int level, const Rect& request, Rect& area) override;
  void Compose(Level& target, const ChannelRegions& request, bool first, Rect& painted, const Cancel& cancel,
               WorkingCaches& cache) override;

  ptr_t base;
  List clipped;
  int32_t cacheStart = -1;
};

}  // namespace Tavro::Document::Detail

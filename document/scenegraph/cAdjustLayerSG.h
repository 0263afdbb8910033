#pragma once
// The node of an adjustment layer: a copy of the composite below, processed
// by the layer's adjustment (in place or in a pyramid of the format it asks
// for) and blended back onto the target through the layer's mask.

#include "document/layers/Adjustment.h"
#include "document/scenegraph/cBaseNodeSG.h"

namespace Tavro::Document::Detail {

class cAdjustLayerSG : public cBaseNodeSG {
public:
  cAdjustLayerSG() : cBaseNodeSG(kAdjust) {}
  ~cAdjustLayerSG() override;

  void SetFormat(const Format& format, const QSize& size, const ProfilePtr& profile, cBaseNodeSG* previous,
                 int shift) override;
  void CollectChanges(ChannelRegions& changes, bool visible, bool first, bool& reportCache) override;
  void SwapState(cBaseNodeSG& other) override;
  void Compose(Level& target, const ChannelRegions& request, bool first, Rect& painted, const Cancel& cancel,
               WorkingCaches& cache) override;

  Adjustment::ptr_t adjustment;
  Tavro::GPU::PlanePyramid workPyramid;
  WorkingCaches adjustmentState;
};

}  // namespace Tavro::Document::Detail

#pragma once
// The node of a layer with pixels of its own (raster, shapes, text, text on
// a path): the layer's plane kept in levels, copied into the node's buffer
// with mask, dissolve, "Blend If" and effects, then combined onto the target.

#include "document/scenegraph/cBaseNodeSG.h"

namespace Tavro::Document::Detail {

class cBaseRasterLayerSG : public cBaseNodeSG {
public:
  explicit cBaseRasterLayerSG(uint32_t kind) : cBaseNodeSG(kind) {}

  void SetFormat(const Format& format, const QSize& size, const ProfilePtr& profile, cBaseNodeSG* previous,
                 int shift) override;
  void CollectChanges(ChannelRegions& changes, bool visible, bool first, bool& reportCache) override;
  void Compose(Level& target, const ChannelRegions& request, bool first, Rect& painted, const Cancel& cancel,
               WorkingCaches& cache) override;

  // Marks pending the tiles whose identity differs between the layer shown
  // now and the one shown before.
  void DiffContent(cBaseNodeSG* previous);
};

}  // namespace Tavro::Document::Detail

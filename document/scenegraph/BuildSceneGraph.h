#pragma once
// Turns the layer tree of one document version into node lists: one node
// per drawable layer, a group node per nested group, clipped runs folded
// into clipping-mask nodes, unsupported adjustments and empty groups left out.

#include "document/layers/LayerVisitor.h"
#include "document/scenegraph/cBaseNodeSG.h"
#include "document/scenegraph/cGroupLayerSG.h"

#include <utility>
#include <vector>

namespace Tavro::Document::Detail {

class BuildSceneGraph : public LayerVisitor {
public:
  BuildSceneGraph(int colourSpace, cBaseNodeSG::List* list);
  ~BuildSceneGraph() override;

  void EnterGroup(LayerGroup* group) override;
  void LeaveGroup(LayerGroup* group) override;
  void VisitAdjust(AdjustLayer* layer) override;
  void VisitRaster(RasterLayer* layer) override;
  void VisitShapes(ShapesLayer* layer) override;
  void VisitText(TextLayer* layer) override;
  void VisitTextOnPath(TextOnPathLayer* layer) override;

  // The colour-space code of a document's channel set (1 grey ... 5 indexed, 0 other).
  static int ColourSpaceOf(uint32_t channels);

  int32_t colourSpace;
  cBaseNodeSG::List* currentList;
  Tavro::Ptr<cGroupLayerSG> currentGroup;
  int32_t clippedCount = 0;
  std::vector<std::pair<Tavro::Ptr<cGroupLayerSG>, int32_t>> groupStack;

private:
  void add(cBaseNodeSG* node, Layer* layer);
};

}  // namespace Tavro::Document::Detail

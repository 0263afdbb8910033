#pragma once
// The scene-graph node of a shapes layer; it composes as every content node.

#include "document/scenegraph/cBaseRasterLayerSG.h"

namespace Tavro::Document::Detail {

class cShapesLayerSG : public cBaseRasterLayerSG {
public:
  cShapesLayerSG() : cBaseRasterLayerSG(kShapes) {}
};

}  // namespace Tavro::Document::Detail

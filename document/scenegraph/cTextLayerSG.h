#pragma once
// The scene-graph node of a text layer; it composes as every content node.

#include "document/scenegraph/cBaseRasterLayerSG.h"

namespace Tavro::Document::Detail {

class cTextLayerSG : public cBaseRasterLayerSG {
public:
  cTextLayerSG() : cBaseRasterLayerSG(kText) {}
};

}  // namespace Tavro::Document::Detail

#pragma once
// The scene-graph node of a textonpath layer; it composes as every content node.

#include "document/scenegraph/cBaseRasterLayerSG.h"

namespace Tavro::Document::Detail {

class cTextOnPathLayerSG : public cBaseRasterLayerSG {
public:
  cTextOnPathLayerSG() : cBaseRasterLayerSG(kTextOnPath) {}
};

}  // namespace Tavro::Document::Detail

#pragma once
// The scene-graph node of a raster layer; it composes as every content node.

#include "document/scenegraph/cBaseRasterLayerSG.h"

namespace Tavro::Document::Detail {

class cRasterLayerSG : public cBaseRasterLayerSG {
public:
  cRasterLayerSG() : cBaseRasterLayerSG(kRaster) {}
};

}  // namespace Tavro::Document::Detail

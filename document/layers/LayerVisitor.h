#pragma once
// Every walk of the layer tree is a visitor offered to the root group.
// A group reports itself on entering (groups first) or on leaving, visits
// its children forward (top first) or in reverse, stops before the next
// child once stop is set, and always reports its leaving, also after a stop.

#include <cstdint>

namespace Tavro::Document {

class Layer;
class LayerGroup;
class AdjustLayer;
class RasterLayer;
class ShapesLayer;
class TextLayer;
class TextOnPathLayer;

class LayerVisitor {
public:
  LayerVisitor(bool groupsFirst = true, bool forward = true) : groupsFirst(groupsFirst), forward(forward) {}
  virtual ~LayerVisitor();

  virtual void EnterGroup(LayerGroup* group);
  virtual void LeaveGroup(LayerGroup* group);
  virtual void VisitGroup(LayerGroup* group);
  virtual void VisitAdjust(AdjustLayer* layer);
  virtual void VisitRaster(RasterLayer* layer);
  virtual void VisitShapes(ShapesLayer* layer);
  virtual void VisitText(TextLayer* layer);
  virtual void VisitTextOnPath(TextOnPathLayer* layer);
  virtual void VisitLayer(Layer* layer);

  uint8_t stop = 0;
  uint8_t groupsFirst = 1;
  uint8_t forward = 1;
};

}  // namespace Tavro::Document

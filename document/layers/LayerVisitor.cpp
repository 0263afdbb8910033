#include "document/layers/LayerVisitor.h"

#include "document/layers/AdjustLayer.h"
#include "document/layers/LayerGroup.h"
#include "document/layers/RasterLayer.h"

namespace Tavro::Document {

LayerVisitor::~LayerVisitor() = default;

void LayerVisitor::EnterGroup(LayerGroup* group) {
  if (groupsFirst) VisitGroup(group);
}

void LayerVisitor::LeaveGroup(LayerGroup* group) {
  if (!groupsFirst) VisitGroup(group);
}

void LayerVisitor::VisitGroup(LayerGroup* group) {
  VisitLayer(group);
}
void LayerVisitor::VisitAdjust(AdjustLayer* layer) {
  VisitLayer(layer);
}
void LayerVisitor::VisitRaster(RasterLayer* layer) {
  VisitLayer(layer);
}
// The vector kinds derive from Layer alone (it is their only base), so the
// pointer is the layer itself; their headers come with the vector layers.
void LayerVisitor::VisitShapes(ShapesLayer* layer) {
  VisitLayer(reinterpret_cast<Layer*>(layer));
}
void LayerVisitor::VisitText(TextLayer* layer) {
  VisitLayer(reinterpret_cast<Layer*>(layer));
}
void LayerVisitor::VisitTextOnPath(TextOnPathLayer* layer) {
  VisitLayer(reinterpret_cast<Layer*>(layer));
}
void LayerVisitor::VisitLayer(Layer*) {}

}  // namespace Tavro::Document

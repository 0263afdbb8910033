/*
 * Gathers rectangles during a tree walk, with m_skipping carrying the state between calls:
 * EnterGroup sets it at a hidden or omitted group, and everything beneath is passed over until
 * LeaveGroup clears it.
 */
#include "document/LayersBounds.h"

#include "document/layers/Layer.h"
#include "document/layers/LayerGroup.h"

namespace Tavro::Document {

bool LayersBounds::isOmitted(const Layer* layer) const {
  return omitted.contains(layer->id());
}

void LayersBounds::EnterGroup(LayerGroup* group) {
  if (m_skipping) return;
  // The root group is the document itself, not a layer of it.
  if (group->id() == 0) return;
  if (!group->IsVisible() || isOmitted(group)) {
    m_skipping = group;
    return;
  }
  VisitLayer(group);
}

void LayersBounds::LeaveGroup(LayerGroup* group) {
  // Groups nested in the skipped one also arrive here, so the comparison keeps them from ending
  // the skip early.
  if (m_skipping == group) m_skipping = nullptr;
}

void LayersBounds::VisitLayer(Layer* layer) {
  if (m_skipping || !layer->IsVisible() || isOmitted(layer)) return;
  const Layer::Point& origin = layer->dataOrigin();
  Layer::Rect r = layer->Bounds().translated(origin.x, origin.y);
  if (clipToMask && layer->mask()) r = r.intersected(layer->MaskPlacement());
  if (r.isEmpty()) return;
  rects.push_back(Tavro::GPU::DRect{double(r.left), double(r.top), double(r.right), double(r.bottom)});
}

}  // namespace Tavro::Document

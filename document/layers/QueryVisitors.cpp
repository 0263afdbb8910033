/*
 * Answers questions about the layer tree: a visitor is taken through one walk and its public
 * fields then hold the result. In the Helpers visitors the callback for the target sets stop, and
 * the layers reported after that are read as its ancestors.
 */
#include "document/layers/QueryVisitors.h"

#include "document/layers/TextOnPathLayer.h"

#include "document/layers/Layer.h"

namespace Tavro::Document {

void FnMakeLayerId::VisitLayer(Layer* layer) {
  if (layer->id() != 0) ids.push_back(layer->id());
}

void FnFindObserverForPath::VisitTextOnPath(TextOnPathLayer* layer) {
  const TextOnPathLayer::sDataHolder::ptr_t& data = layer->Data();
  if (data && data->pathLayerId == pathSource) ids.push_back(layer->id());
}

namespace Helpers {

void FindParentVisitor::VisitLayer(Layer* layer) {
  if (!stop) {
    if (layer->id() == target) {
      stop = 1;
      found = true;
    }
    // Leaves before the parent test, so a target that is itself a group is not taken for its own
    // parent.
    return;
  }
  if (!parentSet) {
    parentSet = true;
    parentId = layer->id();
  }
}

void GetParentsToLayerVisitor::VisitLayer(Layer* layer) {
  if (!stop) {
    if (layer->id() == target) stop = 1;
    return;
  }
  parents.push_back(layer);
}

void CalcTotalVisible::VisitLayer(Layer* layer) {
  if (!stop) {
    if (layer->id() == target) {
      stop = 1;
      found = true;
      visible = layer->flags() & Layer::kVisible;
    }
    return;
  }
  // A layer with id 0 does not count as a hidden ancestor, whatever its flags say.
  if (layer->id() != 0 && !(layer->flags() & Layer::kVisible)) hiddenAncestor = true;
}

void CalcTotalLocks::VisitLayer(Layer* layer) {
  if (!stop) {
    if (layer->id() == target) {
      stop = 1;
      found = true;
      ownLocks = layer->locks();
    }
    return;
  }
  if (!parent) parent = layer;
  if (layer->id() != 0) ancestorLocks |= layer->locks();
}

}  // namespace Helpers
}  // namespace Tavro::Document

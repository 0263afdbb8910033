/*
 * Builds the node tree of a layer tree as the visitor walks it. Visits append nodes to
 * currentList, EnterGroup makes that list stand for the new group's children, and LeaveGroup folds
 * clipped runs, then gives the outer list back. clippedCount belongs to the list being filled and
 * is saved on groupStack with the enclosing group, so enter and leave calls must pair up.
 */
#include "document/scenegraph/BuildSceneGraph.h"

#include "document/layers/AdjustLayer.h"
#include "document/layers/LayerGroup.h"
#include "document/layers/RasterLayer.h"
#include "document/scenegraph/cAdjustLayerSG.h"
#include "document/scenegraph/cClippingMaskSG.h"
#include "document/scenegraph/cRasterLayerSG.h"
#include "document/scenegraph/cShapesLayerSG.h"
#include "document/scenegraph/cTextLayerSG.h"
#include "document/scenegraph/cTextOnPathLayerSG.h"

namespace Tavro::Document::Detail {

namespace {
bool isClipped(const cBaseNodeSG::ptr_t& n) {
  return n->validatedLayer && (n->validatedLayer->flags() & Layer::kClippedToBelow);
}
}  // namespace

BuildSceneGraph::BuildSceneGraph(int space, cBaseNodeSG::List* list)
    : LayerVisitor(true, false), colourSpace(space), currentList(list) {
  stop = 0;
}

BuildSceneGraph::~BuildSceneGraph() {
  groupStack.clear();
  currentGroup.reset();
}

int BuildSceneGraph::ColourSpaceOf(uint32_t channels) {
  // The match is exact: 0x001C gives 2, but a part of it such as 0x000C gives 0.
  switch (channels & DataStorage::kColourBits) {
  case 0x0002: return 1;
  case 0x001C: return 2;
  case 0x01E0: return 3;
  case 0x0E00: return 4;
  case 0x1000: return 5;
  default: return 0;
  }
}

void BuildSceneGraph::EnterGroup(LayerGroup* group) {
  // A group with id 0 gets no node; its layers go straight into the list handed to the
  // constructor.
  if (group->id() == 0) return;
  if (group->flags() & Layer::kClippedToBelow) ++clippedCount;
  // Saved after the group's own clipping is counted, as that belongs to the outer list.
  groupStack.emplace_back(currentGroup, clippedCount);
  Tavro::Ptr<cGroupLayerSG> node(new cGroupLayerSG);
  node->parentId = currentGroup ? currentGroup->layerId : 0;
  node->layerId = group->id();
  node->validatedLayer = group;
  node->currentLayer = group;
  currentGroup = node;
  clippedCount = 0;
  currentList->push_back(cBaseNodeSG::ptr_t(node));
  // The pointer stays and the contents trade places: currentList is now the empty child list, and
  // node->children holds the outer list until LeaveGroup swaps back. The push has to come first,
  // or the node would land among its own children.
  currentList->swap(node->children);
}

void BuildSceneGraph::add(cBaseNodeSG* node, Layer* layer) {
  // Takes hold of the new node at once, so a push that throws does not lose it.
  cBaseNodeSG::ptr_t holder(node);
  node->parentId = currentGroup ? currentGroup->layerId : 0;
  node->layerId = layer->id();
  node->validatedLayer = layer;
  node->currentLayer = layer;
  if (layer->flags() & Layer::kClippedToBelow) ++clippedCount;
  currentList->push_back(holder);
}

void BuildSceneGraph::VisitAdjust(AdjustLayer* layer) {
  if (!layer->adjustment() || !layer->adjustment()->SupportsColorSpace(colourSpace)) return;
  add(new cAdjustLayerSG, layer);
}

void BuildSceneGraph::VisitRaster(RasterLayer* layer) {
  add(new cRasterLayerSG, layer);
}
void BuildSceneGraph::VisitShapes(ShapesLayer* layer) {
  add(new cShapesLayerSG, reinterpret_cast<Layer*>(layer));
}
void BuildSceneGraph::VisitText(TextLayer* layer) {
  add(new cTextLayerSG, reinterpret_cast<Layer*>(layer));
}
void BuildSceneGraph::VisitTextOnPath(TextOnPathLayer* layer) {
  add(new cTextOnPathLayerSG, reinterpret_cast<Layer*>(layer));
}

void BuildSceneGraph::LeaveGroup(LayerGroup* group) {
  cBaseNodeSG::List& list = *currentList;
  int i = int(list.size());
  // Scans from the top down, and clippedCount lets it stop early. For [A, B, C, D] with B and C
  // clipped, D is passed over, t = 2 and b = 0, and the list becomes [mask(A; B, C), D] with the
  // count back at 0.
  while (i > 0 && clippedCount >= 1) {
    const int t = i - 1;
    if (!isClipped(list[std::size_t(t)])) {
      i = t;
      continue;
    }
    if (t == 0) break;
    int b = t - 1;
    while (b >= 0 && isClipped(list[std::size_t(b)])) --b;
    // A clipped run with no base beneath it stays in the list as plain nodes.
    if (b < 0) break;
    Tavro::Ptr<cClippingMaskSG> clip(new cClippingMaskSG);
    clip->parentId = currentGroup ? currentGroup->layerId : 0;
    cBaseNodeSG::ptr_t baseNode = list[std::size_t(b)];
    Layer* baseLayer = baseNode->validatedLayer.data();
    clip->layerId = baseLayer ? baseLayer->id() : 0;
    clip->validatedLayer = baseLayer;
    clip->currentLayer = baseLayer;
    clip->base = baseNode;
    for (int k = b + 1; k <= t; ++k) clip->clipped.push_back(list[std::size_t(k)]);
    list[std::size_t(b)] = cBaseNodeSG::ptr_t(clip);
    list.erase(list.begin() + b + 1, list.begin() + t + 1);
    clippedCount -= t - b;
    i = b;
  }
  // Folding comes before this return so that clipped layers outside nested groups are handled too.
  if (group->id() == 0) return;
  if (!currentGroup || currentGroup->layerId != group->id()) return;
  Tavro::Ptr<cGroupLayerSG> node = currentGroup;
  currentList->swap(node->children);
  currentGroup = groupStack.back().first;
  clippedCount = groupStack.back().second;
  groupStack.pop_back();
  // Nothing was added to the outer list while the group was open, so its last entry is this
  // group's node. With a mask the node stays even without children.
  if (node->children.empty() && !group->mask()) currentList->pop_back();
}

}  // namespace Tavro::Document::Detail

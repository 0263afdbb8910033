#pragma once
// The document's query walks over the layer tree: parent and ancestors of a
// layer, the ids in use, visibility and locks along the path. All walk
// forward; the parent-finding ones report groups on leaving, so after the
// target sets stop they see its enclosing groups innermost first.

#include "document/layers/LayerVisitor.h"

#include <cstdint>
#include <vector>

namespace Tavro::Document {

// Collects every non-zero layer id, groups included.
class FnMakeLayerId : public LayerVisitor {
public:
  FnMakeLayerId() : LayerVisitor(true, true) {}
  void VisitLayer(Layer* layer) override;
  std::vector<uint32_t> ids;
};

// Collects, in tree order, the ids of the text-on-path layers that follow
// the outline of the layer with the given id.
class FnFindObserverForPath : public LayerVisitor {
public:
  explicit FnFindObserverForPath(uint32_t pathSource) : LayerVisitor(true, true), pathSource(pathSource) {}
  void VisitTextOnPath(TextOnPathLayer* layer) override;
  uint32_t pathSource;
  std::vector<uint32_t> ids;
};

namespace Helpers {

class FindParentVisitor : public LayerVisitor {
public:
  explicit FindParentVisitor(uint32_t target) : LayerVisitor(false, true), target(target) {}
  void VisitLayer(Layer* layer) override;
  uint32_t target;
  bool found = false;
  bool parentSet = false;
  uint32_t parentId = 0;
};

class GetParentsToLayerVisitor : public LayerVisitor {
public:
  explicit GetParentsToLayerVisitor(uint32_t target) : LayerVisitor(false, true), target(target) {}
  void VisitLayer(Layer* layer) override;
  uint32_t target;
  std::vector<Layer*> parents;
};

class CalcTotalVisible : public LayerVisitor {
public:
  explicit CalcTotalVisible(uint32_t target) : LayerVisitor(false, true), target(target) {}
  void VisitLayer(Layer* layer) override;
  uint32_t target;
  bool found = false;
  bool visible = false;
  bool hiddenAncestor = false;
};

class CalcTotalLocks : public LayerVisitor {
public:
  explicit CalcTotalLocks(uint32_t target) : LayerVisitor(false, true), target(target) {}
  void VisitLayer(Layer* layer) override;
  uint32_t target;
  bool found = false;
  Layer* parent = nullptr;
  uint32_t ownLocks = 0;
  uint32_t ancestorLocks = 0;
};

}  // namespace Helpers
}  // namespace Tavro::Document

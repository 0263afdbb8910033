#pragma once
// Collects the document-space rectangles of the visible layers for the
// view's snapping: each layer's content moved by its origin, clipped to its
// mask when asked. Hidden groups and omitted ids drop their whole subtree.

#include "document/DocumentSelection.h"
#include "document/layers/LayerVisitor.h"
#include "gpu/ViewTypes.h"

#include <vector>

namespace Tavro::Document {

class Layer;

class LayersBounds : public LayerVisitor {
public:
  LayersBounds() : LayerVisitor(true, true) {}

  void EnterGroup(LayerGroup* group) override;
  void LeaveGroup(LayerGroup* group) override;
  void VisitLayer(Layer* layer) override;

  std::vector<Tavro::GPU::DRect> rects;
  bool clipToMask = false;
  DocumentSelection omitted;

private:
  bool isOmitted(const Layer* layer) const;

  // The group whose subtree is being skipped, if any.
  LayerGroup* m_skipping = nullptr;
};

}  // namespace Tavro::Document

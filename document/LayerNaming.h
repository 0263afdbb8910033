#pragma once
// Default names of new layers and groups ("Layer 4", "Group 10"), and the
// checks every version of a freshly opened document receives.

#include "document/layers/LayerVisitor.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Tavro::Document {

class DocumentData;
namespace Detail {
class cSceneGraph;
}

// Keeps the largest number that ends a name ("... 7"), ignoring a copy
// suffix and everything after it.
class sMaxNameProcessing {
public:
  sMaxNameProcessing();
  void Offer(const QString& name);
  int largest = 0;
  int suffixLength;
  QString suffix;
};

// Offers the names of one kind class: groups (class 0) or other layers.
class FindMaxLayerNameId : public LayerVisitor, public sMaxNameProcessing {
public:
  explicit FindMaxLayerNameId(uint32_t kindClass) : LayerVisitor(true, true), kindClass(kindClass) {}
  void VisitGroup(LayerGroup* group) override;
  void VisitLayer(Layer* layer) override;
  uint32_t kindClass;
};

// "Layer %1" / "Group %1" with the next free number of the kind's class.
QString MakeDefaultLayerName(const DocumentData& document, uint32_t kind);

// Fits masks and planes to the document, collects unnamed layers and asks
// the scene graph (when given) for missing thumbnails.
class InitValidations : public LayerVisitor {
public:
  InitValidations(DocumentData* document, Detail::cSceneGraph* sceneGraph)
      : LayerVisitor(true, true), document(document), sceneGraph(sceneGraph) {}
  void VisitGroup(LayerGroup* group) override;
  void VisitLayer(Layer* layer) override;

  std::vector<Layer*> unnamed;
  std::vector<Layer*> textOnPath;
  DocumentData* document;
  Detail::cSceneGraph* sceneGraph;
};

}  // namespace Tavro::Document

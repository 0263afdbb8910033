#pragma once
// A layer that holds child layers: the tree of a document. Index 0 is the
// top of the stack, the last index the bottom.

#include "document/layers/Layer.h"

#include <vector>

namespace Tavro::Document {

class LayerGroup : public Layer {
  Q_OBJECT
public:
  using ptr_t = Tavro::Ptr<LayerGroup>;
  static constexpr int kBelowSibling = 2;

  LayerGroup();
  // Shares every child.
  LayerGroup(const LayerGroup& other);
  ~LayerGroup() override;

  LayerGroup* Clone() const override;
  uint32_t Kind() const override { return kGroup; }
  uint32_t ContentFlags() const override { return 0; }
  bool IsVisible() const override;
  void UpdateBounds(const Rect* changed) override;
  const Layer::ptr_t& FindLayer(uint32_t id) const override;
  Layer::ptr_t& FindLayerForEdit(uint32_t id) override;
  void Accept(LayerVisitor& visitor) override;

  // Above the child with that id, below it when where is 2; at the top for
  // id 0 or an id no child has.
  void InsertChild(const Layer::ptr_t& layer, uint32_t siblingId, int where);

  const std::vector<Layer::ptr_t>& children() const { return m_children; }
  std::vector<Layer::ptr_t>& children() { return m_children; }

private:
  std::vector<Layer::ptr_t> m_children;
};

}  // namespace Tavro::Document

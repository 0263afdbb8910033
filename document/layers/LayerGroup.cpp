/*
 * Keeps an ordered list of child layers and answers lookups, visibility and visitor walks by
 * recursing into it. Copies of a group share their children, so the lookup for editing detaches
 * the groups on the way down to the layer it returns.
 */
#include "document/layers/LayerGroup.h"

#include "document/layers/LayerVisitor.h"

namespace Tavro::Document {

LayerGroup::LayerGroup() {
  setObjectName(QStringLiteral("LayerGroup"));
}

LayerGroup::LayerGroup(const LayerGroup& other) : Layer(other), m_children(other.m_children) {}

LayerGroup::~LayerGroup() = default;

LayerGroup* LayerGroup::Clone() const {
  return new LayerGroup(*this);
}

// A group with no visible child counts as hidden, and so does an empty one.
bool LayerGroup::IsVisible() const {
  if (!Layer::IsVisible()) return false;
  for (const Layer::ptr_t& child : m_children)
    if (child && child->IsVisible()) return true;
  return false;
}

void LayerGroup::UpdateBounds(const Rect*) {
  SetBounds(Rect(), true);
}

const Layer::ptr_t& LayerGroup::FindLayer(uint32_t id) const {
  if (id != 0) {
    for (const Layer::ptr_t& child : m_children) {
      if (!child) continue;
      if (child->id() == id) return child;
      const Layer::ptr_t& below = child->FindLayer(id);
      if (below) return below;
    }
  }
  return Layer::FindLayer(id);
}

Layer::ptr_t& LayerGroup::FindLayerForEdit(uint32_t id) {
  if (id != 0) {
    for (Layer::ptr_t& child : m_children) {
      if (!child) continue;
      if (child->id() == id) return child;
      // The read-only search comes first so that only the branch holding the id is detached.
      // Detaching must precede the recursion, or the returned reference would point into a child
      // list still shared with another copy. The found layer itself is returned undetached.
      if (child->FindLayer(id)) {
        child.detach();
        return child->FindLayerForEdit(id);
      }
    }
  }
  return Layer::FindLayerForEdit(id);
}

void LayerGroup::Accept(LayerVisitor& visitor) {
  if (visitor.stop) return;
  visitor.EnterGroup(this);
  // The count is read once, so a visitor must not add or remove children of this group during the
  // walk.
  const int n = int(m_children.size());
  for (int k = 0; k < n; ++k) {
    if (visitor.stop) break;
    const Layer::ptr_t& child = m_children[visitor.forward ? k : n - 1 - k];
    if (child) child->Accept(visitor);
  }
  visitor.LeaveGroup(this);
}

void LayerGroup::InsertChild(const Layer::ptr_t& layer, uint32_t siblingId, int where) {
  if (siblingId != 0) {
    for (size_t i = 0; i < m_children.size(); ++i) {
      if (m_children[i] && m_children[i]->id() == siblingId) {
        // With the sibling at index 1, kBelowSibling inserts at 2; other values insert at 1 and
        // push the sibling down.
        m_children.insert(m_children.begin() + i + (where == kBelowSibling ? 1 : 0), layer);
        return;
      }
    }
  }
  m_children.insert(m_children.begin(), layer);
}

}  // namespace Tavro::Document

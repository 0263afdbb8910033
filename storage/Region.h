#pragma once
// A list of non-empty, pairwise disjoint rectangles with a cached bounding box.

#include "storage/Geometry.h"

#include <cstddef>
#include <vector>

namespace Tavro::Detail {

class Region {
public:
  using Rect = RectT<int>;

  Region() = default;

  // Unites r into the region; true when the region changed.
  bool add(const Rect& r);
  // The region becomes exactly r (empty for an empty r).
  Region& operator=(const Rect& r);
  void intersect(const Rect& clip);
  bool intersects(const Rect& r);
  // Snaps every member outward to the grid.
  void alignToGrid(int grid, bool clipToBounds);

  bool isEmpty() const { return m_rects.empty(); }
  std::size_t size() const { return m_rects.size(); }
  void clear();
  void swap(Region& o) noexcept;

  const std::vector<Rect>& rects() const { return m_rects; }
  std::vector<Rect>::const_iterator begin() const { return m_rects.begin(); }
  std::vector<Rect>::const_iterator end() const { return m_rects.end(); }

  // The bounding box, recomputed first when stale.
  const Rect& bounds();
  bool isStale() const { return m_stale; }

  // Direct access for the rectangle-list helpers, which keep the members
  // disjoint themselves and mark the box stale when they change the list.
  std::vector<Rect>& rectList() { return m_rects; }
  void markStale() { m_stale = true; }
  void setBounds(const Rect& b) {
    m_bounds = b;
    m_stale = false;
  }

private:
  void refreshBounds();

  std::vector<Rect> m_rects;
  Rect m_bounds;
  bool m_stale = false;
};

}  // namespace Tavro::Detail

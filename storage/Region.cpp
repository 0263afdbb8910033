/*
 * Keeps a set of pixels as disjoint rectangles. Insertion does the real work: it drops covered
 * members, splits partly covered input and joins neighbours, and clipping and grid snapping
 * rebuild the list through it to stay disjoint. The bounding box is computed lazily, so changes
 * just mark it stale and asking for it may write to the object.
 */
#include "storage/Region.h"

#include <utility>

namespace Tavro::Detail {

bool Region::add(const Rect& r) {
  if (r.isEmpty()) return false;
  if (m_rects.empty()) {
    m_bounds = r;
    m_stale = false;
    m_rects.push_back(r);
    return true;
  }
  // Set before the scan because several paths return early; if r proves to be covered, the cost is
  // one needless recomputation.
  m_stale = true;
  Rect c = r;
  for (std::size_t i = 0; i < m_rects.size();) {
    const Rect m = m_rects[i];
    const Rect overlap = c.intersected(m);
    if (!overlap.isEmpty()) {
      // The united box equals m when m covers c, and equals c when c covers m. Otherwise c is
      // split: adding (5, 5, 15, 15) to (0, 0, 10, 10) adds (10, 5, 15, 10) and (5, 10, 15, 15).
      const Rect u = c.united(m);
      if (u == m) return false;
      if (u == c) {
        m_rects.erase(m_rects.begin() + std::ptrdiff_t(i));
        continue;
      }
      // Add the parts of c outside m, each from the start of the list.
      const Rect pieces[4] = {{c.left, c.top, c.right, overlap.top},
                              {c.left, overlap.top, overlap.left, overlap.bottom},
                              {overlap.right, overlap.top, c.right, overlap.bottom},
                              {c.left, overlap.bottom, c.right, c.bottom}};
      bool changed = false;
      for (const Rect& p : pieces)
        if (!p.isEmpty()) changed |= add(p);
      return changed;
    }
    // Joining needs a whole shared side, so that the union is exactly a rectangle. The scan then
    // restarts, since the larger c may now line up with members already passed.
    if (m.top == c.top && m.bottom == c.bottom && (m.right == c.left || m.left == c.right)) {
      c = {std::min(m.left, c.left), c.top, std::max(m.right, c.right), c.bottom};
      m_rects.erase(m_rects.begin() + std::ptrdiff_t(i));
      i = 0;
      continue;
    }
    if (m.left == c.left && m.right == c.right && (m.bottom == c.top || m.top == c.bottom)) {
      c = {c.left, std::min(m.top, c.top), c.right, std::max(m.bottom, c.bottom)};
      m_rects.erase(m_rects.begin() + std::ptrdiff_t(i));
      i = 0;
      continue;
    }
    ++i;
  }
  m_rects.push_back(c);
  return true;
}

// Built aside and swapped in, so r may refer to a member of this very region.
Region& Region::operator=(const Rect& r) {
  Region tmp;
  tmp.add(r);
  swap(tmp);
  return *this;
}

void Region::intersect(const Rect& clip) {
  if (m_rects.empty()) return;
  if (clip.isEmpty()) {
    clear();
    return;
  }
  Region rebuilt;
  for (auto it = m_rects.rbegin(); it != m_rects.rend(); ++it) {
    const Rect c = it->intersected(clip);
    if (!c.isEmpty()) rebuilt.add(c);
  }
  swap(rebuilt);
}

bool Region::intersects(const Rect& r) {
  if (m_rects.empty() || r.isEmpty()) return false;
  // The box gives a quick rejection; refreshing it is why this method is not const.
  if (!bounds().intersects(r)) return false;
  for (const Rect& m : m_rects)
    if (m.intersects(r)) return true;
  return false;
}

namespace {
// By division, so grids that are not powers of two (the coarsened dirty
// grids reach 6400) snap right too.
int floorToGrid(int v, int grid) {
  // Division truncates toward zero, so a negative remainder needs one more step down: -5 on a grid
  // of 4 gives -1, then -2, then -8.
  const int q = v / grid;
  return (q - ((v % grid) < 0 ? 1 : 0)) * grid;
}
int ceilToGrid(int v, int grid) {
  return -floorToGrid(-v, grid);
}
}  // namespace

void Region::alignToGrid(int grid, bool clipToBounds) {
  if (grid <= 0) return;
  if (m_rects.empty()) return;
  // A copy, taken while the list is still in place: the lines below empty the list and reset the
  // box that bounds() refers to.
  const Rect b = bounds();
  std::vector<Rect> old;
  old.swap(m_rects);
  m_bounds = Rect();
  m_stale = false;
  for (const Rect& m : old) {
    Rect s{floorToGrid(m.left, grid), floorToGrid(m.top, grid), ceilToGrid(m.right, grid), ceilToGrid(m.bottom, grid)};
    if (clipToBounds && !s.isEmpty()) s = s.intersected(b);
    // Snapped members can overlap or coincide, which add() resolves.
    add(s);
  }
}

void Region::clear() {
  m_rects.clear();
  m_bounds = Rect();
  m_stale = false;
}

void Region::swap(Region& o) noexcept {
  m_rects.swap(o.m_rects);
  std::swap(m_bounds, o.m_bounds);
  std::swap(m_stale, o.m_stale);
}

const Region::Rect& Region::bounds() {
  if (m_stale) refreshBounds();
  return m_bounds;
}

void Region::refreshBounds() {
  // The first member is taken even when empty, as a lone rectangle may be after its edges were
  // moved; later empty ones are skipped.
  m_bounds = m_rects.empty() ? Rect() : m_rects.front();
  for (std::size_t i = 1; i < m_rects.size(); ++i)
    if (!m_rects[i].isEmpty()) m_bounds = m_bounds.united(m_rects[i]);
  m_stale = false;
}

}  // namespace Tavro::Detail

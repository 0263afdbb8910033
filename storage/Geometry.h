/*
 * Supplies the small value types used to address and clip pixels. The usual path is to intersect
 * two rectangles and then test the result for emptiness, because nothing here reorders swapped
 * edges.
 */
#pragma once
// Integer points and rectangles of the pixel storage. Rectangles are
// half-open: right and bottom are exclusive.

#include <algorithm>
#include <ostream>

namespace Tavro::Detail {

template <class T>
struct PointT {
  T x{};
  T y{};

  constexpr PointT() = default;
  constexpr PointT(T x, T y) : x(x), y(y) {}

  friend constexpr bool operator==(const PointT& a, const PointT& b) { return a.x == b.x && a.y == b.y; }
  friend constexpr bool operator!=(const PointT& a, const PointT& b) { return !(a == b); }
  friend std::ostream& operator<<(std::ostream& os, const PointT& p) { return os << "(" << p.x << ", " << p.y << ")"; }
};

template <class T>
struct RectT {
  T left{};
  T top{};
  T right{};
  T bottom{};

  constexpr RectT() = default;
  constexpr RectT(T l, T t, T r, T b) : left(l), top(t), right(r), bottom(b) {}

  // Inverted edges count as empty too, so width and height are usable as sizes only when this is
  // false.
  constexpr bool isEmpty() const { return right <= left || bottom <= top; }
  constexpr T width() const { return right - left; }
  constexpr T height() const { return bottom - top; }
  constexpr PointT<T> topLeft() const { return {left, top}; }

  // The common part; may come out empty (then with right <= left or bottom <= top).
  constexpr RectT intersected(const RectT& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
  }
  // Touching rectangles do not intersect: 0 to 4 and 4 to 8 give left 4 and right 4, which is
  // empty.
  constexpr bool intersects(const RectT& o) const { return !intersected(o).isEmpty(); }
  // Bounding rectangle of both, empty or not.
  constexpr RectT united(const RectT& o) const {
    // An empty operand still counts: a default rectangle united with (5, 5, 8, 8) gives (0, 0, 8,
    // 8).
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
  }
  // Compares edges only, so an empty rectangle lying outside is not contained.
  constexpr bool contains(const RectT& o) const {
    return o.left >= left && o.top >= top && o.right <= right && o.bottom <= bottom;
  }
  constexpr RectT translated(T dx, T dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }

  // Two empty rectangles with different edges are unequal.
  friend constexpr bool operator==(const RectT& a, const RectT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
  friend constexpr bool operator!=(const RectT& a, const RectT& b) { return !(a == b); }
  friend std::ostream& operator<<(std::ostream& os, const RectT& r) {
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
  }
};

}  // namespace Tavro::Detail

/*
 * Narrows a rectangle to the elements of a channel that differ from zero, tile by tile.
 * nonZeroBounds clips the request and picks a Scanner for the element type; its run() scans down
 * for top, up for bottom, then only the strips outside the current left and right. The four bounds
 * are members that the scans widen in place, so their order matters: the later scans limit
 * themselves by what the earlier ones found. A tile holding one value is judged by that value,
 * without a walk over its elements.
 */
#include "storage/NonZeroBounds.h"

#include "storage/ChannelTraits.h"

#include <algorithm>
#include <cstring>

namespace Tavro::DataStorage {

using Rect = Tavro::Detail::RectT<int>;
using Detail::kTileSize;

namespace {

// One body per element type. Integers compare as integers, floats with IEEE
// inequality: NaN counts as non-zero, a negative zero as zero.
template <class E>
class Scanner {
public:
  Scanner(const DataChannel& channel, const Rect& clip, const E* background)
      : m_channel(channel), m_clip(clip), m_background(background ? *background : E(0)), m_cursor(channel) {}

  // Needs a non-empty clip. The bounds start inside out, so the first hit sets left, right and top
  // through plain min and max, and found() stays false until then.
  Rect run() {
    left = m_clip.right;
    top = m_clip.bottom;
    right = m_clip.left;
    bottom = m_clip.top;
    const int firstRow = m_clip.top / kTileSize, lastRow = (m_clip.bottom - 1) / kTileSize;
    const int firstCol = m_clip.left / kTileSize, lastCol = (m_clip.right - 1) / kTileSize;

    // 1. Top scan: the first tile row with content decides top.
    int topRow = -1;
    // All columns of a tile row are scanned before found() is asked, since a tile further right
    // may have content in a higher row.
    for (int ty = firstRow; ty <= lastRow && topRow < 0; ++ty) {
      for (int tx = firstCol; tx <= lastCol; ++tx) scanRows(tx, ty, true);
      if (found()) topRow = ty;
    }
    if (topRow < 0) return Rect(m_clip.right, m_clip.bottom, m_clip.left, m_clip.top);

    // 2. Bottom scan, upwards to the tile row of top.
    bottom = top + 1;
    // Ends in topRow at the latest, which is known to have content; bottom starts at top + 1
    // because row top itself counts.
    for (int ty = lastRow; ty >= topRow; --ty) {
      const int before = bottom;
      bool any = false;
      for (int tx = firstCol; tx <= lastCol; ++tx) any |= scanRows(tx, ty, false);
      if (any || bottom != before) break;
    }

    // 3 and 4. The rows between only need their parts beside the current
    // left and right.
    const int rowA = top / kTileSize, rowB = (bottom - 1) / kTileSize;
    // left shrinks during the walk and the column limit with it: with 64-pixel tiles, left at 130
    // means columns up to 129 / 64 = 2, and left at 64 only column 0.
    for (int ty = rowA; ty <= rowB && left > m_clip.left; ++ty)
      for (int tx = firstCol; tx <= (left - 1) / kTileSize && left > m_clip.left; ++tx) scanLeft(tx, ty);
    // right is exclusive, so the column at right itself is the first one not yet covered.
    for (int ty = rowA; ty <= rowB && right < m_clip.right; ++ty)
      for (int tx = lastCol; tx >= right / kTileSize && right < m_clip.right; --tx) scanRight(tx, ty);
    return Rect(left, top, right, bottom);
  }

private:
  bool found() const { return right > left; }

  Rect piece(int tx, int ty) const {
    return Rect(tx * kTileSize, ty * kTileSize, tx * kTileSize + kTileSize, ty * kTileSize + kTileSize)
        .intersected(m_clip);
  }

  // Enters the tile; true when it holds one value, which is then in *value.
  bool enter(int tx, int ty, E* value) {
    m_cursor.switchTo(uint32_t(ty) * m_channel.tilesAcross() + uint32_t(tx));
    if (m_cursor.uniformState() != 0) {
      m_cursor.value(value);
      return true;
    }
    return false;
  }

  // Valid only after enter() returned false for the tile of (x, y). The masks give the place
  // inside the tile and need a power-of-two tile size: with 64, x = 130 becomes 2.
  E at(int x, int y) const {
    return m_cursor.template as<E>()[(x & (kTileSize - 1)) + kTileSize * (y & (kTileSize - 1))];
  }
  bool nonZero(E v) const { return v != m_background; }

  // Top (downwards) or bottom (upwards) scan of one tile's piece: every row
  // with content extends left and right, and top or bottom.
  bool scanRows(int tx, int ty, bool downwards) {
    const Rect p = piece(tx, ty);
    if (p.isEmpty()) return false;
    E value;
    if (enter(tx, ty, &value)) {
      if (!nonZero(value)) return false;
      // One differing value fills the whole piece, so its edges are the bounds.
      left = std::min(left, p.left);
      right = std::max(right, p.right);
      if (downwards)
        top = std::min(top, p.top);
      else
        bottom = std::max(bottom, p.bottom);
      return true;
    }
    bool any = false;
    for (int k = 0; k < p.height(); ++k) {
      const int y = downwards ? p.top + k : p.bottom - 1 - k;
      int first = -1, last = -1;
      for (int x = p.left; x < p.right; ++x)
        if (nonZero(at(x, y))) {
          if (first < 0) first = x;
          last = x;
        }
      if (first < 0) continue;
      any = true;
      left = std::min(left, first);
      right = std::max(right, last + 1);
      if (downwards)
        top = std::min(top, y);
      else
        bottom = std::max(bottom, y + 1);
      // Once the scanned edge and both sides lie on the clip, no further row can widen anything.
      const bool edge = downwards ? top == m_clip.top : bottom == m_clip.bottom;
      if (edge && left == m_clip.left && right == m_clip.right) break;
    }
    return any;
  }

  void scanLeft(int tx, int ty) {
    // Rows outside top to bottom are known to be empty, and columns from left onwards cannot lower
    // it.
    const Rect p = piece(tx, ty).intersected(Rect(m_clip.left, top, left, bottom));
    if (p.isEmpty()) return;
    E value;
    if (enter(tx, ty, &value)) {
      if (nonZero(value)) left = p.left;
      return;
    }
    // Each hit lowers left, which also shortens the rows still to be walked.
    for (int y = p.top; y < p.bottom; ++y)
      for (int x = p.left; x < std::min(p.right, left); ++x)
        if (nonZero(at(x, y))) {
          left = x;
          break;
        }
  }

  void scanRight(int tx, int ty) {
    const Rect p = piece(tx, ty).intersected(Rect(right, top, m_clip.right, bottom));
    if (p.isEmpty()) return;
    E value;
    if (enter(tx, ty, &value)) {
      if (nonZero(value)) right = p.right;
      return;
    }
    for (int y = p.top; y < p.bottom; ++y)
      for (int x = p.right - 1; x >= std::max(p.left, right); --x)
        if (nonZero(at(x, y))) {
          // Exclusive bound: content at x = 70 gives 71.
          right = x + 1;
          break;
        }
  }

  const DataChannel& m_channel;
  const Rect m_clip;
  const E m_background;
  DataChannel::TileReadOnly m_cursor;
  int left = 0, top = 0, right = 0, bottom = 0;
};

template <class E>
Rect scan(const DataChannel& channel, const Rect& clip, const E* background = nullptr) {
  return Scanner<E>(channel, clip, background).run();
}

}  // namespace

Rect nonZeroBounds(const DataChannel& channel, const Rect& rect) {
  const Rect clip = rect.intersected(channel.bounds());
  // run() derives its last tile row and column from bottom - 1 and right - 1, which an empty clip
  // would make meaningless.
  if (clip.isEmpty()) return Rect();
  switch (channel.type()) {
  case kTypeU8: return scan<uint8_t>(channel, clip);
  case kTypeU16: return scan<uint16_t>(channel, clip);
  case kTypeF32: return scan<float>(channel, clip);
  case kTypeF64: return scan<double>(channel, clip);
  default: return Rect();
  }
}

}  // namespace Tavro::DataStorage

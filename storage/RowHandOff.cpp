/*
 * Tracks row counts per tile column so that chained filters can tell which rows may be read, let
 * go or passed on. Column ranges in pixels are first turned into tile columns clipped to the
 * image, and questions about several columns are answered by the one furthest behind. The mark
 * methods take a maximum, so a late or repeated call cannot move a count back.
 */
#include "storage/RowHandOff.h"

namespace Tavro::DataStorage {

RowHandOff::RowHandOff(int width, int height, const Rect& output) : m_width(width), m_height(height), m_readyTo(0) {
  const std::size_t n = std::size_t(TileGrid::tilesFor(std::max(width, 0)));
  m_ready.assign(n, 0);
  m_read.assign(n, 0);
  m_released.assign(n, 0);
  m_final.assign(n, height);
  if (output.isEmpty()) return;
  const TileGrid::Span covered = columnsOf(output.left, output.right);
  for (int tc = covered.first; tc < covered.last; ++tc) m_final[std::size_t(tc)] = std::max(output.top, 0);
}

// Both ends are clamped to the image, and last never falls below first, so a range wholly outside
// it yields an empty span.
TileGrid::Span RowHandOff::columnsOf(int x0, int x1) const {
  const int first = std::min(columns(), TileGrid::tileOf(std::max(x0, 0)));
  if (x1 <= x0) return {first, first};
  const int last = std::min(columns(), TileGrid::tilesFor(std::min(x1, m_width)));
  return {first, std::max(first, last)};
}

void RowHandOff::markReady(int y, int x0, int x1) {
  const TileGrid::Span span = columnsOf(x0, x1);
  if (span.first >= span.last) return;
  for (int tc = span.first; tc < span.last; ++tc) m_ready[std::size_t(tc)] = std::max(m_ready[std::size_t(tc)], y);
  // The cached minimum must follow each change to m_ready, as readyTo() returns it without looking
  // at the columns.
  m_readyTo = leastOf(m_ready, 0, columns());
}

void RowHandOff::markRead(int tc, int y) {
  m_read[std::size_t(tc)] = std::max(m_read[std::size_t(tc)], y);
}

RowHandOff::Rect RowHandOff::releasable(int tc) const {
  const int from = m_released[std::size_t(tc)];
  int to = std::min(m_read[std::size_t(tc)], m_height);
  // Before the image's end a partly read tile row is held back: with one and a half tile rows
  // read, just the first is offered. Once read reaches the height, the remainder goes too.
  if (to < m_height) to = TileGrid::roundDown(to);
  if (to <= from) return Rect();
  return columnsRect(tc, tc + 1, from, to);
}

void RowHandOff::markFinal(int y, int x0, int x1) {
  const TileGrid::Span span = columnsOf(x0, x1);
  for (int tc = span.first; tc < span.last; ++tc) m_final[std::size_t(tc)] = std::max(m_final[std::size_t(tc)], y);
}

int RowHandOff::leastOf(const std::vector<int>& rows, int first, int last) const {
  // No columns means nothing to wait for, hence the image's end rather than zero.
  if (first >= last) return m_height;
  return *std::min_element(rows.begin() + first, rows.begin() + last);
}

int RowHandOff::leastIn(const std::vector<int>& rows, int x0, int x1) const {
  const TileGrid::Span span = columnsOf(x0, x1);
  return leastOf(rows, span.first, span.last);
}

RowHandOff::Rect RowHandOff::columnsRect(int first, int last, int top, int bottom) const {
  // The last tile column may reach past the image, so its right edge is cut to the width.
  return Rect(TileGrid::tileStart(first), top, std::min(m_width, TileGrid::tileStart(last)), bottom);
}

}  // namespace Tavro::DataStorage

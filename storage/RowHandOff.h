#pragma once
// The rows a banded filter takes from the filter before it and hands to
// the one after, per tile column of the image: a band flow moves one
// window down one column, this keeps how far the filter has got in every
// column. Four rows a tile column, each only ever moving down:
//   ready     rows of the input above it may be read (the filter before,
//             or the filter itself, has made them);
//   read      rows of the input above it are read by no one any more;
//   released  rows of the input above it are let go;
//   final     rows of the output above it are final: the filter after may
//             read them.
// The rule between them: rows are let go only once no one reads them, in
// whole tile rows (a row inside a tile keeps that tile, which the rows
// after it share) but for a column's last rows, so released never passes
// read. Columns the output does not cover are final from the start, as
// nothing is made there. The counts hold no pixels: the filter moves them
// as it makes, reads and lets go of rows, and asks them what it may do.
#include <algorithm>
#include <vector>

#include "storage/Geometry.h"
#include "storage/TileGrid.h"

namespace Tavro::DataStorage {

class RowHandOff {
public:
  using Rect = Tavro::Detail::RectT<int>;

  RowHandOff() = default;
  // The tile columns of a width x height image whose output is made over
  // output: nothing ready, read or released; final from output.top in the
  // columns output covers, everywhere else to the image's end.
  RowHandOff(int width, int height, const Rect& output);

  int width() const { return m_width; }
  int height() const { return m_height; }
  int columns() const { return int(m_ready.size()); }
  // The tile columns [first, last) that columns x0..x1 touch, within the
  // image (none when x0 >= x1).
  TileGrid::Span columnsOf(int x0, int x1) const;

  // Input rows above this are ready in tile column tc, in every column, or
  // in every column columns x0..x1 touch (the image's end when none).
  int ready(int tc) const { return m_ready[std::size_t(tc)]; }
  int readyTo() const { return m_readyTo; }
  int readyIn(int x0, int x1) const { return leastIn(m_ready, x0, x1); }
  // Rows above y are ready in the tile columns x0..x1 touch.
  void markReady(int y, int x0, int x1);
  // Makes ready to y the tile columns of x0..x1 that are not: make(rows)
  // for each run of neighbouring ones ready to the same row, rows the
  // rectangle of those columns (within the image) from that row to y; the
  // run is then ready to y. False from make stops, and answers false.
  template <class Make>
  bool makeReady(int y, int x0, int x1, Make&& make);

  // Input rows above this are read by no one in tile column tc.
  int read(int tc) const { return m_read[std::size_t(tc)]; }
  void markRead(int tc, int y);

  // Input rows above this are let go in tile column tc.
  int released(int tc) const { return m_released[std::size_t(tc)]; }
  // The rows of tile column tc the rule lets go now (empty when none): from
  // released(tc) to read(tc), whole tile rows but for the column's last.
  Rect releasable(int tc) const;
  // Lets those rows go: let(rows) hears of them first.
  template <class Let>
  void release(int tc, Let&& let);

  // Output rows above this are final in tile column tc, in every column,
  // or in every column columns x0..x1 touch (the image's end when none).
  int final(int tc) const { return m_final[std::size_t(tc)]; }
  int finalTo() const { return leastOf(m_final, 0, columns()); }
  int finalIn(int x0, int x1) const { return leastIn(m_final, x0, x1); }
  void markFinal(int y, int x0, int x1);

private:
  int leastOf(const std::vector<int>& rows, int first, int last) const;
  int leastIn(const std::vector<int>& rows, int x0, int x1) const;
  // Columns x0..x1 of the image as pixels of the tile columns [first, last).
  Rect columnsRect(int first, int last, int top, int bottom) const;

  int m_width = 0, m_height = 0;
  std::vector<int> m_ready, m_read, m_released, m_final;
  int m_readyTo = 0;
};

template <class Make>
bool RowHandOff::makeReady(int y, int x0, int x1, Make&& make) {
  const TileGrid::Span span = columnsOf(x0, x1);
  for (int tc = span.first; tc < span.last;) {
    const int from = m_ready[std::size_t(tc)];
    int end = tc + 1;
    while (end < span.last && m_ready[std::size_t(end)] == from) ++end;
    if (from < y) {
      if (!make(columnsRect(tc, end, from, y))) return false;
      markReady(y, TileGrid::tileStart(tc), TileGrid::tileStart(end));
    }
    tc = end;
  }
  return true;
}

template <class Let>
void RowHandOff::release(int tc, Let&& let) {
  const Rect rows = releasable(tc);
  if (rows.isEmpty()) return;
  let(rows);
  m_released[std::size_t(tc)] = rows.bottom;
}

}  // namespace Tavro::DataStorage

#pragma once
// The flow of rows a banded filter goes down a column with, in the manner
// of a filter engine: the flow owns the rows, the filter supplies a column
// part and a row part. A vertical window of radius r moves down from an
// output row `top`; at the image's top and bottom its border rows are cut
// off (a row above 0 or from height on is never read). The flow starts the
// window with the rows above `top` it holds, then at each output row hands
// the column part the row leaving and the row entering, a chunk of rows at
// a time, and the row part the chunk's rows after it. The rows above
// readFrom() are read by no output row to come and may be let go. A RowRing
// says where a row the filter keeps lives in its buffer of rows.
// The flow holds no pixels and does no arithmetic: the parts do, so every
// value stays what the filter's own order of operations gives.
#include <algorithm>
#include <functional>

#include "storage/Geometry.h"

namespace Tavro::DataStorage {

// What a banded filter asks of the filter before it and tells the one after
// it, one shape each: the rows above y of its input made readable in
// columns x0 .. x1 (whole tile columns), and rows of its output final. False
// from either stops the filter.
using RowsWanted = std::function<bool(int y, int x0, int x1)>;
using RowsDone = std::function<bool(const Tavro::Detail::RectT<int>& rows)>;

// Rows i of a buffer of rows() rows, row i in slot(i): the buffer holds
// the rows of a column still read, each coming round again once the row
// rows() above it is no longer needed.
class RowRing {
public:
  RowRing() = default;
  // A ring of rows rows, row i in slot i % rows.
  explicit RowRing(int rows) : m_rows(std::max(rows, 1)) {}
  // The power of two of rows at least atLeast, the ring of a filter whose
  // kernels find a row by its mask, unless a column of length rows fits in
  // it: then the buffer holds the column's own rows (wholeRows, at least
  // length), each in its own slot, and the mask is -1.
  static RowRing powerOfTwo(int atLeast, int length, int wholeRows);

  int rows() const { return m_rows; }
  // Whether rows come round again (false: each row has a slot of its own).
  bool wraps() const { return m_modulo || m_mask != -1; }
  // The mask of a power-of-two ring, or -1 when every row has its own
  // slot (a ring of powerOfTwo only).
  int mask() const { return m_mask; }
  int slot(int i) const { return m_modulo ? i % m_rows : i & m_mask; }

private:
  int m_rows = 1;
  int m_mask = 0;
  bool m_modulo = true;
};

class BandFlow {
public:
  BandFlow() = default;
  // Output rows from top on of a column of height rows, window radius r.
  BandFlow(int top, int radius, int height);

  int top() const { return m_top; }
  int radius() const { return m_radius; }
  int height() const { return m_height; }
  // The window of output row top holds rows first() .. top + r; the rows
  // first() .. primeEnd() - 1 are entered before the first step.
  int first() const { return m_first; }
  int primeEnd() const { return std::min(m_top + m_radius, m_height); }
  // The row that leaves the window at output row y, or -1 at the top
  // border; the row that enters, or -1 at the bottom border.
  int leaving(int y) const { return y - m_radius - 1 >= m_first ? y - m_radius - 1 : -1; }
  int entering(int y) const { return y + m_radius < m_height ? y + m_radius : -1; }

  // The next output row the flow steps to, and whether it has started.
  int next() const { return m_next; }
  bool started() const { return m_started; }
  // No row above this is read by the output rows from next() on: the
  // leaving row of next() and every row after it (cut at the image's top).
  int readFrom() const { return readFrom(m_next); }
  int readFrom(int y) const { return std::max(0, y - m_radius - 1); }

  // The column part of one piece of columns for output rows next() .. to:
  // enter(y) for the rows the window starts with when the flow has not
  // started, then step(y, leaving, entering) for each row, top to bottom
  // (leaving and entering as above). A filter that goes across in pieces
  // hands each piece the same rows, then moves the flow on (moveTo).
  template <class Enter, class Step>
  void columnPart(int to, Enter&& enter, Step&& step) const {
    if (!m_started)
      for (int y = m_first, end = primeEnd(); y < end; ++y) enter(y);
    // The rows leaving and entering move on with y, until the borders.
    int out = m_next - m_radius - 1, in = m_next + m_radius;
    for (int y = m_next; y < to; ++y, ++out, ++in) step(y, out >= m_first ? out : -1, in < m_height ? in : -1);
  }
  // The flow is started and at output row to.
  void moveTo(int to) {
    m_started = true;
    m_next = std::max(m_next, to);
  }

  // Output rows next() .. to, chunk rows at a time: columns(ya, yb) and
  // then rows(ya, yb) for each chunk, the flow moved on after each.
  template <class Columns, class Rows>
  void proceed(int to, int chunk, Columns&& columns, Rows&& rows) {
    while (m_next < to) {
      const int ya = m_next, yb = std::min(to, ya + chunk);
      columns(ya, yb);
      rows(ya, yb);
      moveTo(yb);
    }
  }

private:
  int m_top = 0, m_radius = 0, m_height = 0, m_first = 0;
  int m_next = 0;
  bool m_started = false;
};

}  // namespace Tavro::DataStorage

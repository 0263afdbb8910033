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
#include <cstddef>
#include <cstdint>
#include <functional>

#include "storage/Geometry.h"

namespace Tavro::DataStorage {

// What a banded filter asks of the filter before it and tells the one after
// it, one shape each: the rows above y of its input made readable in
// columns x0 .. x1 (whole tile columns), and rows of its output final. False
// from either stops the filter.
using RowsWanted = std::function<bool(int y, int x0, int x1)>;
using RowsDone = std::function<bool(const Tavro::Detail::RectT<int>& rows)>;
// The same for a filter of several channels: rows of the channels ids
// (a bit per channel id) final.
using ChannelRowsDone = std::function<bool(std::uint32_t ids, const Tavro::Detail::RectT<int>& rows)>;
// Channel id of such a filter complete: nothing more comes of it, and the
// callee may let go of the planes of that channel it was lent. A shape of
// its own: rows final over the whole output say less, as a band may cover
// all of it and the callee reads a band's rows only until the next.
using ChannelDone = std::function<bool(int id)>;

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
  // The ring of rows parts times finer, for a filter that steps whole
  // bands of parts rows: fine row i lives in slot
  // slot(i / parts) * parts + i % parts. A mask stays a mask where parts
  // is a power of two; otherwise the rows come round by their count.
  RowRing finer(int parts) const;

private:
  int m_rows = 1;
  int m_mask = 0;
  bool m_modulo = true;
};

// How a window meets the column's ends. Cut: a row above 0 or from height
// on is never read (a box sum counts the rows inside). Repeat: such a row
// reads as the end row it lies beyond (the extended box passes).
enum class BandBorder { Cut, Repeat };

// Where the rows a flow keeps live: a buffer of rows stride elements apart,
// row i in the flow's ring slot.
template <class T>
struct RingRows {
  T* base = nullptr;
  std::ptrdiff_t stride = 0;
  RowRing ring;
  T* row(int i) const { return base + std::ptrdiff_t(ring.slot(i)) * stride; }
  // The mask a kernel finds a row by (a ring of RowRing::powerOfTwo).
  int mask() const { return ring.mask(); }
};

class BandFlow {
public:
  BandFlow() = default;
  // Output rows from top on of a column of height rows, window radius r;
  // the rows it keeps in ring, or in one more than a window holds.
  BandFlow(int top, int radius, int height, BandBorder border, RowRing ring);
  BandFlow(int top, int radius, int height, BandBorder border = BandBorder::Cut)
      : BandFlow(top, radius, height, border, RowRing(2 * radius + 2)) {}

  int top() const { return m_top; }
  int radius() const { return m_radius; }
  int height() const { return m_height; }
  BandBorder border() const { return m_border; }

  // The ring the flow keeps its rows in, and those rows in a buffer the
  // filter lends (its workspace keeps the memory from call to call).
  const RowRing& ring() const { return m_ring; }
  template <class T>
  RingRows<T> rows(T* base, std::ptrdiff_t stride) const {
    return {base, stride, m_ring};
  }
  // The row of the column that row i of a window reads: i itself, or past
  // an end, the end row (Repeat).
  int source(int i) const { return std::min(std::max(i, 0), m_height - 1); }
  // Whether row i may take its ring slot now: the row that held it is read
  // by no output row from next() on (or every row has a slot of its own).
  bool mayEnter(int i) const { return mayEnter(i, m_next); }
  // The same at output row y of a step.
  bool mayEnter(int i, int y) const { return !m_ring.wraps() || i - m_ring.rows() < readFrom(y); }
  // The window of output row top holds rows first() .. top + r; the rows
  // first() .. primeEnd() - 1 are entered before the first step.
  int first() const { return m_first; }
  int primeEnd() const {
    return m_border == BandBorder::Repeat ? m_top + m_radius : std::min(m_top + m_radius, m_height);
  }
  // The row that leaves the window at output row y, or -1 at the top
  // border; the row that enters, or -1 at the bottom border.
  // Under Repeat the rows past an end are the end row: only the row before
  // the first window is none.
  int leaving(int y) const {
    if (y - m_radius - 1 < m_first) return -1;
    return m_border == BandBorder::Repeat ? source(y - m_radius - 1) : y - m_radius - 1;
  }
  int entering(int y) const {
    if (m_border == BandBorder::Repeat) return source(y + m_radius);
    return y + m_radius < m_height ? y + m_radius : -1;
  }
  // The rows the window of output row y counts: 2r + 1, less those past
  // the column's ends under Cut (a box mean's divisor).
  int span(int y) const {
    if (m_border == BandBorder::Repeat) return 2 * m_radius + 1;
    return std::min(y + m_radius, m_height - 1) - std::max(y - m_radius, 0) + 1;
  }
  // From output row steadyFrom() to steadyTo() - 1 every step has a row
  // leaving and a row entering a window of 2r + 1 rows: a filter may take
  // those rows in a form without the borders' cases.
  int steadyFrom() const { return m_first + m_radius + 1; }
  int steadyTo() const { return m_border == BandBorder::Repeat ? m_height : m_height - m_radius; }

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
  // (leaving and entering as above; under Repeat every row is handed as
  // the row it reads, so the end rows come again). A filter that goes across in pieces
  // hands each piece the same rows, then moves the flow on (moveTo).
  template <class Enter, class Step>
  void columnPart(int to, Enter&& enter, Step&& step) const {
    if (!m_started)
      for (int y = m_first, end = primeEnd(); y < end; ++y) enter(m_border == BandBorder::Repeat ? source(y) : y);
    if (m_border == BandBorder::Repeat) {
      for (int y = m_next; y < to; ++y) step(y, leaving(y), entering(y));
      return;
    }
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
  BandBorder m_border = BandBorder::Cut;
  RowRing m_ring;
  int m_next = 0;
  bool m_started = false;
};

}  // namespace Tavro::DataStorage

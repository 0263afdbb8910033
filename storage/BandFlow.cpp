/*
 * Sets up what a banded filter needs to keep rows: RowRing settles the buffer's row count and slot
 * rule, BandFlow the first row of its window.
 */
#include "storage/BandFlow.h"

namespace Tavro::DataStorage {

RowRing RowRing::powerOfTwo(int atLeast, int length, int wholeRows) {
  int rows = 1;
  while (rows < atLeast) rows *= 2;
  RowRing ring;
  ring.m_modulo = false;
  if (rows < length) {
    ring.m_rows = rows;
    ring.m_mask = rows - 1;
  } else {
    ring.m_rows = std::max({wholeRows, length, 1});
    // i & -1 is i, so row i takes slot i.
    ring.m_mask = -1;
  }
  return ring;
}

RowRing RowRing::finer(int parts) const {
  RowRing ring = *this;
  ring.m_rows = m_rows * parts;
  if (!m_modulo && m_mask != -1) {
    if ((parts & (parts - 1)) == 0) {
      ring.m_mask = ring.m_rows - 1;
    } else {
      // Eight rows in 3 parts make 24, which no mask can wrap.
      ring.m_modulo = true;
      ring.m_mask = 0;
    }
  }
  return ring;
}

BandFlow::BandFlow(int top, int radius, int height, BandBorder border, RowRing ring)
    : m_top(top),
      m_radius(radius),
      m_height(height),
      m_first(border == BandBorder::Repeat ? top - radius : std::max(top - radius, 0)),
      m_border(border),
      m_ring(ring),
      m_next(top) {}

}  // namespace Tavro::DataStorage

#pragma once
// The round dab image shared by the mask and coverage brushes: a square of
// 16-bit values with a smooth falloff between an inner and an outer radius,
// cached per radius pair and placed at sub-pixel positions by bilinear
// weights in units of 1/10000.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tavro::Document::Filters {

class BrushDab {
public:
  static constexpr int32_t kEmpty = 0;
  static constexpr int32_t kGenerated = 2;
  // Full weight of the placement weights.
  static constexpr int32_t kWeightOne = 10000;

  // Builds the dab for the two radii unless it already holds them.
  void prepare(float inner, float outer);
  void generate(float inner, float outer);
  // Computes the anchor, steps and weights for a dab centred at (x, y).
  void place(float x, float y);
  // Dab value (0..65535) under image pixel (col, row) for the last placement.
  uint32_t valueAt(int col, int row) const;

  int32_t kind() const { return m_kind; }
  int32_t side() const { return m_side; }
  float innerRadius() const { return m_inner; }
  float outerRadius() const { return m_outer; }
  uint16_t cell(int bx, int by) const { return m_values[size_t(by) * size_t(m_side) + size_t(bx)]; }
  int32_t anchorX() const { return m_ix; }
  int32_t anchorY() const { return m_iy; }
  int32_t stepX() const { return m_sx; }
  int32_t stepY() const { return m_sy; }
  // w00, w01, w10, w11.
  const int32_t* weights() const { return m_w; }
  // Row `by` of the dab with one zero cell on every side, so that cells
  // -1..side of rows -1..side read without tests (outside is zero); a read
  // of up to kPaddedSlack cells past any of these rows stays in the buffer.
  const uint16_t* paddedRow(int by) const { return m_padded.data() + size_t(by + 1) * size_t(m_side + 2) + 1; }
  static constexpr int kPaddedSlack = 64;
  // The cells of row `by` (0..side - 1) that are not zero lie in
  // [rowFirst, rowEnd); rowFirst >= rowEnd where the whole row is zero.
  int32_t rowFirst(int by) const { return m_rowFirst[size_t(by)]; }
  int32_t rowEnd(int by) const { return m_rowEnd[size_t(by)]; }
  // The same for every row at once, by row index.
  const int32_t* rowFirsts() const { return m_rowFirst.data(); }
  const int32_t* rowEnds() const { return m_rowEnd.data(); }

private:
  uint16_t cellOrZero(int bx, int by) const;

  int32_t m_kind = kEmpty;
  float m_inner = 0.0f;
  float m_outer = 0.0f;
  int32_t m_side = 0;
  std::vector<uint16_t> m_values;
  std::vector<uint16_t> m_padded;
  std::vector<int32_t> m_rowFirst, m_rowEnd;
  float m_lastX = 0.0f, m_lastY = 0.0f;
  int32_t m_ix = 0, m_iy = 0;
  int32_t m_sx = 1, m_sy = 1;
  int32_t m_w[4] = {kWeightOne, 0, 0, 0};
};

}  // namespace Tavro::Document::Filters

#pragma once
// The converter of 16-bit RGB to 16-bit RGB through a precalculated grid:
// the general per-pixel path's arithmetic (the table's input curves, the
// grid position along each axis, the tetrahedral step) with the table's
// stages known when it is made, so nothing is dispatched per pixel and the
// three outputs of the tetrahedral step are computed together.

#include "cmm/CMMProcessing.h"

#include <vector>

namespace Tavro::DataStorage {

class cRgb16Processing : public cOwningProcessing {
public:
  // Null unless both of the transform's words are plain 16-bit RGB and the
  // transform evaluates a pixel as one tetrahedral grid lookup of three
  // outputs, behind an input curve on every channel or on none.
  static CMM::cProcessing* create(const CMM::cXForm::ptr_t& xf);

  void Process(const void* input, void* output, int32_t count) override;

private:
  explicit cRgb16Processing(const CMM::cXForm::ptr_t& xf);
  // kLanes: the grid step in vector lanes, or one output at a time;
  // apart: the output does not overlap the input.
  template <bool kLanes>
  void runAny(const uint8_t* src, uint8_t* dst, int32_t count, bool apart) const;
  // wholeStores: the output does not overlap the input, so a pixel may be
  // written as eight bytes, the last two overwritten by the next pixel.
  template <bool kLanes, bool curves, bool wholeStores>
  void run(const uint8_t* src, uint8_t* dst, int32_t count) const;

  // Each input curve's samples with the last one repeated, so that the
  // interpolation at the curve's end reads a neighbour of the same value.
  std::vector<uint16_t> m_curve[3];
  uint32_t m_curveRange = 0;
  bool m_curves = false;
  uint32_t m_range[3] = {};
  // Index steps along each axis, in samples of m_grid.
  uint32_t m_stride[3] = {};
  std::vector<uint16_t> m_grid;
};

}  // namespace Tavro::DataStorage

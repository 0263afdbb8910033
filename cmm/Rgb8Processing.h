#pragma once
// The converter of 8-bit RGB to 8-bit RGB through a precalculated grid: the
// same 16-bit arithmetic as the general per-pixel path, with everything that
// depends on one input channel alone (the 8-to-16-bit widening, the table's
// input curves and the grid cell and position along that axis) looked up per
// byte value, and the three-output tetrahedral step written out.

#include "cmm/CMMProcessing.h"

namespace Tavro::DataStorage {

class cRgb8Processing : public cOwningProcessing {
public:
  // Null unless both words are plain 8-bit RGB and the transform evaluates
  // a pixel as one tetrahedral grid lookup of three outputs, with or without
  // input curves before it.
  static CMM::cProcessing* create(const CMM::cXForm::ptr_t& xf);

  void Process(const void* input, void* output, int32_t count) override;

private:
  explicit cRgb8Processing(const CMM::cXForm::ptr_t& xf);

  // Where one input byte falls on its grid axis: the index step to the
  // cell's first node, the 16.16 position inside the cell and the step to
  // the far node (0 at the last node, which has no neighbour).
  struct sAxisStep {
    uint32_t offset;
    uint32_t rest;
    uint32_t step;
  };
  static constexpr int kLevels = 256;
  sAxisStep m_axis[3][kLevels];
  const uint16_t* m_clut = nullptr;
};

}  // namespace Tavro::DataStorage

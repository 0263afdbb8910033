#pragma once
// The converter of 8-bit RGB to 8-bit RGB through a precalculated grid: the
// same 16-bit arithmetic as the general per-pixel path, with everything that
// depends on one input channel alone (the 8-to-16-bit widening, the table's
// input curves and the grid cell and position along that axis) looked up per
// byte value, and the three-output tetrahedral step written out. It also
// serves the interface's 32-bit pixels (blue, green, red, alpha in memory),
// whose alpha passes through as the general path passes it.

#include "cmm/CMMProcessing.h"

#include <vector>

namespace Tavro::DataStorage {

class cRgb8Processing : public cOwningProcessing {
public:
  // Null unless both words are plain 8-bit RGB, or both the 32-bit display
  // word (blue, green, red, alpha), and the transform evaluates
  // a pixel as one tetrahedral grid lookup of three outputs, with or without
  // input curves before it.
  static CMM::cProcessing* create(const CMM::cXForm::ptr_t& xf);

  void Process(const void* input, void* output, int32_t count) override;

private:
  explicit cRgb8Processing(const CMM::cXForm::ptr_t& xf);
  // wholeStores: the output does not overlap the input, so a pixel may be
  // written as four bytes, the fourth overwritten by the next pixel.
  template <bool wholeStores>
  void run(const uint8_t* src, uint8_t* dst, int32_t count) const;
  void runBgra(const uint8_t* src, uint8_t* dst, int32_t count) const;
  uint32_t convert(uint32_t r, uint32_t g, uint32_t b) const;

  // Where one input byte falls on its grid axis: the position inside the
  // cell (16.16 rest) in the high half of its key beside the step to the far
  // node (0 at the last node, which has no neighbour) in the low half, so that
  // the larger key is the axis of the larger rest; and the index step to the
  // cell's first node. Steps count samples of m_grid.
  static constexpr int kLevels = 256;
  // The grid's nodes with a fourth, unused sample each, so that one 8-byte
  // load reads a node whole and never straddles a cache line.
  static constexpr int kNodeSamples = 4;
  uint64_t m_key[3][kLevels];
  uint32_t m_offset[3][kLevels];
  std::vector<uint16_t> m_grid;
  bool m_bgra = false;
};

}  // namespace Tavro::DataStorage

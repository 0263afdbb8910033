#pragma once
// The converter of 8-bit RGB to 8-bit RGB through a precalculated grid: the
// same 16-bit arithmetic as the general per-pixel path, with everything that
// depends on one input channel alone (the 8-to-16-bit widening, the table's
// input curves and the grid cell and position along that axis) looked up per
// byte value, and the three-output tetrahedral step written out. The samples
// may be stored red first or blue first, three to a pixel or four with alpha
// last (the interface's and the display's 32-bit pixels are blue, green, red,
// alpha in memory); alpha passes through as the general path passes it.

#include "cmm/CMMProcessing.h"

#include <vector>

namespace Tavro::DataStorage {

class cRgb8Processing : public cOwningProcessing {
public:
  // Null unless both of the transform's words are plain 8-bit RGB, or both
  // the 32-bit display word (blue, green, red, alpha), and the transform
  // evaluates a pixel as one tetrahedral grid lookup of three outputs, with
  // or without input curves before it.
  static CMM::cProcessing* create(const CMM::cXForm::ptr_t& xf);
  // The same for a converter between the given words, whatever the
  // transform's own: each of them 8-bit RGB, 8-bit RGB with alpha or one of
  // the two display words, both with alpha or both without.
  static CMM::cProcessing* create(const CMM::cXForm::ptr_t& xf, uint32_t src, uint32_t dst);

  void Process(const void* input, void* output, int32_t count) override;

private:
  cRgb8Processing(const CMM::cXForm::ptr_t& xf, uint32_t src, uint32_t dst);
  // kLanes: the grid step in vector lanes, or one output at a time.
  template <bool kLanes>
  void runAny(const uint8_t* src, uint8_t* dst, int32_t count) const;
  // wholeStores: the output does not overlap the input, so a pixel may be
  // written as four bytes, the fourth overwritten by the next pixel.
  template <bool kLanes, bool wholeStores>
  void run(const uint8_t* src, uint8_t* dst, int32_t count) const;
  template <bool kLanes>
  void runWithAlpha(const uint8_t* src, uint8_t* dst, int32_t count) const;
  // The three stored colour bytes of a pixel, in memory order, to the three
  // stored bytes of the result, in memory order from the lowest byte up.
  template <bool kLanes>
  uint32_t convert(uint32_t s0, uint32_t s1, uint32_t s2) const;

  // Per stored byte position and value: where the byte falls on its channel's
  // grid axis (Detail::axisKey) and the index step to the cell's first node.
  // Steps count samples of m_grid, whose nodes hold their samples in the
  // output's memory order.
  static constexpr int kLevels = 256;
  uint64_t m_key[3][kLevels];
  uint32_t m_offset[3][kLevels];
  std::vector<uint16_t> m_grid;
  bool m_alpha = false;
};

}  // namespace Tavro::DataStorage

#pragma once
// The converter of float RGB (the retouch's working plane) to 8-bit CMYK
// through a precalculated grid of three inputs and four outputs: the
// general per-pixel path's arithmetic (each float widened to a 16-bit word
// as its unpacker widens it, the grid position along each axis, the
// tetrahedral step, the 16-bit results narrowed as the 8-bit packer narrows
// them), with the widening of many pixels in vector lanes and the four
// outputs of the tetrahedral step computed together.

#include "cmm/CMMProcessing.h"

namespace Tavro::DataStorage {

class cRgbFloatCmyk8Processing : public cOwningProcessing {
public:
  // Null unless the transform's words are plain float RGB and plain 8-bit
  // CMYK and it evaluates a pixel as one tetrahedral grid lookup of three
  // inputs and four outputs and nothing else.
  static CMM::cProcessing* create(const CMM::cXForm::ptr_t& xf);

  void Process(const void* input, void* output, int32_t count) override;

  // count pixels of three rows of floats (red, green, blue) into four bytes
  // a pixel, cyan first: the bytes Process gives for the same pixels.
  void convertRows(const float* red, const float* green, const float* blue, uint8_t* inks, int32_t count) const;

private:
  explicit cRgbFloatCmyk8Processing(const CMM::cXForm::ptr_t& xf);
  // The pixels' floats every step samples apart, from.
  template <bool kLanes>
  void run(const float* const from[3], int step, uint8_t* inks, int32_t count) const;
  // One pixel's three words to its four ink bytes, cyan lowest.
  template <bool kLanes>
  uint32_t convert(uint32_t r, uint32_t g, uint32_t b) const;

  uint32_t m_range[3] = {};
  // Index steps along each axis, in samples of the grid (four a node).
  uint32_t m_stride[3] = {};
  const uint16_t* m_grid = nullptr;
};

}  // namespace Tavro::DataStorage

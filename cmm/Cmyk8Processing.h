#pragma once
// The converter of 8-bit CMYK to 8-bit RGB (red first, or blue first as the
// display stores it), or to float RGB (the retouch's working plane), through
// a precalculated grid: the general per-pixel
// path's arithmetic with everything that depends on one input channel alone
// (the 8-to-16-bit widening, the grid cell and position along that axis)
// looked up per byte value; the tetrahedral step
// over magenta, yellow and black written out for the two cyan layers of the
// cell, then the step between them along cyan.

#include "cmm/CMMProcessing.h"

#include <memory>
#include <vector>

namespace Tavro::DataStorage {

class cCmyk8Processing : public cOwningProcessing {
public:
  // Null unless the transform's words are plain 8-bit CMYK and plain 8-bit
  // RGB and the transform evaluates a pixel as one grid lookup of four
  // inputs and three outputs and nothing else.
  static CMM::cProcessing* create(const CMM::cXForm::ptr_t& xf);
  // The same for a converter from plain 8-bit CMYK into the given word,
  // whatever the transform's own: plain 8-bit RGB or the display's BGR.
  static CMM::cProcessing* create(const CMM::cXForm::ptr_t& xf, uint32_t src, uint32_t dst);
  // The same for a transform from plain 8-bit CMYK into plain float RGB:
  // the general path's 16-bit results, each taken to float as its packer
  // takes them.
  static CMM::cProcessing* createToFloat(const CMM::cXForm::ptr_t& xf);

  void Process(const void* input, void* output, int32_t count) override;

  // Whether this is the converter into float RGB.
  bool toFloat() const { return m_toFloat; }
  // For the converter into float RGB: count pixels of four rows of ink
  // bytes (cyan, magenta, yellow, black) into three rows of floats (red,
  // green, blue), the values Process gives for the same pixels.
  void toFloatRows(const uint8_t* const inks[4], float* const rgb[3], int32_t count) const;

private:
  cCmyk8Processing(const CMM::cXForm::ptr_t& xf, bool blueFirst, bool toFloat = false);
  // kLanes: the grid step in vector lanes, or one output at a time.
  template <bool kLanes>
  void runAny(const uint8_t* src, void* output, int32_t count) const;
  // wholeStores: a pixel may be written as four bytes, the fourth
  // overwritten by the next pixel.
  template <bool kLanes, bool wholeStores>
  void run(const uint8_t* src, uint8_t* dst, int32_t count) const;
  template <bool kLanes>
  void runToFloat(const uint8_t* src, float* dst, int32_t count) const;
  template <bool kLanes>
  void runToFloatRows(const uint8_t* const inks[4], float* const rgb[3], int32_t count) const;
  // The three float results of one pixel's four ink bytes (cyan lowest).
  template <bool kLanes>
  void toFloatPixel(uint32_t px, float* out) const;
  template <bool kLanes>
  uint32_t convert(uint32_t c, uint32_t m, uint32_t y, uint32_t k) const;

  static constexpr int kLevels = 256;
  // Cyan: the rest inside the cell and the step to the next layer (0 at the
  // last node). Magenta, yellow and black: their axis keys. All four: the
  // index step to the cell's first node. Steps count samples of m_grid,
  // whose nodes hold their samples in the output's memory order.
  uint32_t m_cyanRest[kLevels];
  uint32_t m_cyanStep[kLevels];
  uint64_t m_key[3][kLevels];
  uint32_t m_offset[4][kLevels];
  std::vector<uint16_t> m_grid;
  // The nodes the lookups read: m_grid, or the transform's padded grid.
  std::shared_ptr<const std::vector<uint16_t>> m_shared;
  const uint16_t* m_nodes = nullptr;
  bool m_toFloat = false;
};

}  // namespace Tavro::DataStorage

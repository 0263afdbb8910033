#pragma once
// Samples of a float plane that hold no number or an infinity. One of them
// in a blur's running sums is carried along its whole row and column, so
// they are taken out before the retouch (each gets a finite stand-in made
// from its neighbours) and their pixels are put back as they came after it.

#include "storage/Geometry.h"
#include "storage/PixelPlane.h"

#include <cstdint>
#include <vector>

namespace Tavro::DataStorage {

class NonFiniteSamples {
public:
  // Notes every pixel of plane in which a float channel holds a sample that
  // is not finite (its samples of every float channel, bit for bit), then
  // gives each such sample the mean of the finite samples of its channel
  // among its eight neighbours. Where a whole area is not finite the means
  // are taken again, ring by ring inwards, from the samples given so far
  // (16 rings; what lies deeper takes the mean of the last ring); a channel
  // with no finite sample at all gets 0. Channels of 8 or 16 bits are never
  // read.
  static NonFiniteSamples takeOut(PixelPlane& plane);

  bool empty() const { return m_pixels.empty(); }
  // How many samples (pixels and channels) were not finite.
  uint64_t samples() const { return m_samples; }
  uint64_t pixels() const { return m_pixels.size(); }
  const std::vector<Tavro::Detail::PointT<int>>& positions() const { return m_pixels; }

  // Writes the noted pixels as they came into plane's float channels of the
  // noted ids; a plane of another size is left alone.
  void putBack(PixelPlane& plane) const;

private:
  int m_width = 0, m_height = 0;
  uint64_t m_samples = 0;
  std::vector<int> m_ids;                            // the float channels, ascending
  std::vector<Tavro::Detail::PointT<int>> m_pixels;  // in tile order, each tile's in rows
  std::vector<uint32_t> m_bits;                      // per pixel, one word per id
};

}  // namespace Tavro::DataStorage

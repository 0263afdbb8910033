#pragma once
// Red-eye correction around a click: finds the red pupils near the point,
// checks that each looks like a pupil (round, dark, in the white of an eye,
// surrounded by skin) and repaints it as a dark pupil whose rim takes the
// colour of the iris. Works in CIELab on a copy of a small square.

#include "storage/Geometry.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Tavro::Document::Filters {

// Region growing over the working square: breadth-first from a seed, four
// neighbours per point, each visitor deciding what is free, what belongs
// and how a point is marked.
class WaveEye14 {
public:
  WaveEye14(int width, int height) : m_width(width), m_height(height) {}
  virtual ~WaveEye14() = default;
  virtual void mark(int x, int y) = 0;
  virtual bool isFree(int x, int y) = 0;
  virtual bool accepts(int x, int y) = 0;
  // Marks the seed without a test, then grows front by front.
  void spread(int x, int y);

protected:
  int m_width, m_height;
};

// Repaints the red pupils found around (x, y) within radius (half the
// tool's pupil size); strength 0..100 sets how much of the pupil turns
// black. True when at least one pupil was repainted: the plane then holds
// the corrected square and changed is exactly that square. False leaves the
// plane as it was, with failure holding the reason when there is one.
bool correctRedEye(DataStorage::PixelPlane& image, int strength, Tavro::Detail::Region& changed, QString& failure,
                   float x, float y, float radius);

}  // namespace Tavro::Document::Filters

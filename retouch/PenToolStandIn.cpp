/*
 * Clamps the brush size to 1..kMaxBrushSize, so -3 is kept as 1 and 9000 as 5000, and returns the
 * size kept.
 */
#include "retouch/PenToolStandIn.h"

namespace Tavro::Document::Filters {

PenToolStandIn::PenToolStandIn(int index, QObject* parent) : QObject(parent), viewportIndex(uint8_t(index ? 1 : 0)) {}

PenToolStandIn::~PenToolStandIn() = default;

int PenToolStandIn::SetBrushSize(int s) {
  s = s > kMaxBrushSize ? kMaxBrushSize : s;
  size = s < 2 ? 1 : s;
  UpdateBrushOutline();
  return size;
}

}  // namespace Tavro::Document::Filters

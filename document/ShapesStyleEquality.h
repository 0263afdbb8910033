#pragma once
// Whether two shapes styles render alike: only the fields the fill and pen
// modes use take part (no fill colour under a gradient, no gradient under a
// solid fill, no pen colour without a pen, no dash list unless dashed).

#include "document/layers/sShapesStyle.h"

namespace Tavro::Document {

bool operator==(const sShapesStyle& a, const sShapesStyle& b);
inline bool operator!=(const sShapesStyle& a, const sShapesStyle& b) {
  return !(a == b);
}
// The stop lists and smoothness of two gradients agree (positions within
// the single-precision 1e-6).
bool sameGradient(const sGradient& a, const sGradient& b);

}  // namespace Tavro::Document

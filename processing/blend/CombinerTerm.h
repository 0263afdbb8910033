#pragma once
// What the mode terms of the separable blend frame share: the normalised
// values of one pixel, the source-over composite around a mode's overlap
// term, the overlay term (which hard light takes with its operands
// swapped), and the adapter for modes given as a blend function B(cb, cs).
// Every statement rounds once, in the order written (the build forbids
// contraction and reassociation).

namespace Tavro::DataStorage::Combiner {

// One pixel as the frame has read it: alphas (as already scaled by the
// opacity), colours (complemented when inverted), the premultiplied colours
// P = cb * ab and S = cs * as, and the product ab * as of the result alpha.
struct Pixel {
  float ab, as, cb, cs, P, S, abas;
  // The fifth input as stored, for the families that have one.
  float x3;
};

// co = W + T: the parts of source and backdrop outside each other, then the
// overlap term T.
inline float wPlusT(const Pixel& p, float T) {
  const float w = (p.S * (1.0f - p.ab)) + (p.P * (1.0f - p.as));
  return w + T;
}

// The overlay term on (alpha x, premultiplied X) as the side that picks the
// half and (y, Y) as the other: the multiply half 2XY while x >= 2X (the
// colour of the x side at most one half), else the screen half
// xy - 2(y - Y)(x - X). NaN takes the screen half.
inline float overlayTerm(float x, float X, float y, float Y, float xy) {
  if (x >= X + X) {
    const float t = Y * X;
    return t + t;
  }
  const float u = (y - Y) * (x - X);
  return xy - (u + u);
}

// Modes given as B(cb, cs): T = (B * ab) * as, never B times the product
// ab * as (the grouping fixes the bits).
template <class Blend>
struct BModeTerm {
  static float co(const Pixel& p) {
    const float b = Blend::blend(p.cb, p.cs);
    return wPlusT(p, (b * p.ab) * p.as);
  }
};

}  // namespace Tavro::DataStorage::Combiner

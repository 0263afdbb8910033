#pragma once
// The hard-light composite's closed formula in double precision, values as
// 0..1: the independent model the blend's and the glow's tests measure
// against.

namespace Tavro::Test {

// Backdrop x1 with alpha a1, source x2 with alpha a2, opacity k.
inline double hardLight(double x1, double a1, double x2, double a2, double k) {
  const double as = a2 * k;
  const double ar = a1 + as - a1 * as;
  if (ar == 0) return x1;
  const double P = a1 * x1, S = as * x2;
  const double term = as >= 2 * S ? 2 * P * S : a1 * as - 2 * (as - S) * (a1 - P);
  const double co = P * (1 - as) + S * (1 - a1) + term;
  return co >= ar ? 1.0 : co / ar;
}

}  // namespace Tavro::Test

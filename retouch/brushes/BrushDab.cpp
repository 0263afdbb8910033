/*
 * Renders a round brush image once per radius pair and then samples it at fractional positions.
 * The image is generated first, because placement depends on whether its side is even or odd;
 * placement then fixes an anchor pixel, a neighbour direction and four weights, and lookups blend
 * four cells with them. The padded copy and the row extents are derived from the same cells during
 * generation, so a change to the cells has to reach them too.
 */
#include "retouch/brushes/BrushDab.h"

#include <algorithm>
#include <cmath>

namespace Tavro::Document::Filters {

namespace {
// Brushes of 10 pixels radius and more never fall off over less than this.
constexpr float kMinFalloffLarge = 2.0f;
constexpr float kLargeRadius = 10.0f;
// Half-width of the band around the rim that is supersampled.
constexpr float kAntiAliasBand = 0.71f;
// Dabs whose falloff is wider than this need no supersampling.
constexpr float kNarrowFalloff = 10.0f;
constexpr int kSubsamples = 9;
constexpr float kSubsampleStep = 0.11111111f;
// Above this radius only half of the rows are computed.
constexpr float kMirrorRadius = 32.0f;

// Smooth step down from 1 at core to 0 at core + width, flat at both ends; halfway, t = 0.5 gives
// 0.25 - 0.75 + 1 = 0.5.
float profile(float d, float core, float width) {
  if (d <= core) return 1.0f;
  const float t = (d - core) / width;
  return 2.0f * t * t * t - 3.0f * t * t + 1.0f;
}

int32_t roundAway(float v) {
  return int32_t(std::lround(v));
}
}  // namespace

void BrushDab::prepare(float inner, float outer) {
  if (m_kind == kGenerated && inner == m_inner && outer == m_outer) return;
  generate(inner, outer);
}

void BrushDab::generate(float inner, float outer) {
  const float R = outer;
  const float r = inner;
  float W = R - r;
  if (R >= kLargeRadius && W < kMinFalloffLarge) W = kMinFalloffLarge;
  // Keeps the falloff at least a pixel wide, or as wide as the whole brush when that is smaller.
  // Radii 4.8 and 5 give W = 1 and a core of 4.
  if (W < 1.0f) W = std::min(R, 1.0f);
  const float core = R - W;
  // 0.71 is just over half a pixel's diagonal, so a pixel outside the band lies wholly on one side
  // of the rim. With a zero band the two tests below cover every distance and nothing is
  // supersampled.
  const float band = (R >= 1.0f && R - r <= kNarrowFalloff) ? kAntiAliasBand : 0.0f;

  const int32_t N = int32_t(std::floor(2.0f * R + 0.5f)) + 4;
  m_side = N;
  m_values.assign(size_t(N) * size_t(N), 0);
  const float c = float(N) * 0.5f;
  // For an odd side the middle row is computed here, as the mirroring below stops short of it.
  const int rows = R > kMirrorRadius ? (N + 1) / 2 : N;
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < N; ++i) {
      const float dx = float(i) + 0.5f - c, dy = float(j) + 0.5f - c;
      const float d = std::sqrt(dx * dx + dy * dy);
      float v = 0.0f;
      if (d > R + band) {
        v = 0.0f;
      } else if (d <= R - band) {
        v = profile(d, core, W);
      } else {
        float sum = 0.0f;
        for (int ky = 0; ky < kSubsamples; ++ky)
          for (int kx = 0; kx < kSubsamples; ++kx) {
            const float ex = float(i) + (float(kx) + 0.5f) * kSubsampleStep - c;
            const float ey = float(j) + (float(ky) + 0.5f) * kSubsampleStep - c;
            const float e = std::sqrt(ex * ex + ey * ey);
            if (e < R) sum += profile(e, core, W);
          }
        // Subsamples beyond the rim add nothing but still count among the 81, which gives the
        // pixel its partial coverage.
        v = sum / 81.0f;
      }
      m_values[size_t(j) * size_t(N) + size_t(i)] = uint16_t(v * 65535.0f + 0.5f);
    }
  if (R > kMirrorRadius)
    for (int k = 0; k < N / 2; ++k) {
      const uint16_t* src = &m_values[size_t(k) * size_t(N)];
      uint16_t* dst = &m_values[size_t(N - 1 - k) * size_t(N)];
      for (int i = 0; i < N; ++i) dst[i] = src[N - 1 - i];
    }
  const size_t P = size_t(N) + 2;
  m_padded.assign(P * P + size_t(kPaddedSlack), 0);
  // An empty row keeps first = N and end = 0, so a loop over its extent does not run.
  m_rowFirst.assign(size_t(N), N);
  m_rowEnd.assign(size_t(N), 0);
  for (int j = 0; j < N; ++j) {
    const uint16_t* row = &m_values[size_t(j) * size_t(N)];
    std::copy_n(row, size_t(N), &m_padded[(size_t(j) + 1) * P + 1]);
    int first = 0, end = N;
    while (first < N && row[first] == 0) ++first;
    while (end > first && row[end - 1] == 0) --end;
    if (first < end) {
      m_rowFirst[size_t(j)] = first;
      m_rowEnd[size_t(j)] = end;
    }
  }
  m_kind = kGenerated;
  m_inner = inner;
  m_outer = outer;
}

void BrushDab::place(float x, float y) {
  m_lastX = x;
  m_lastY = y;
  // Splits a position into an anchor and the blend weight of the neighbour cell. An even side has
  // its centre on a cell border, an odd one in the middle of a cell, hence the two cases. For an
  // even side, 10.3 gives anchor 10, step -1 and weight 3000, while 10.7 gives anchor 11, step 1
  // and weight 3000.
  auto axis = [&](float v, int32_t& anchor, int32_t& step) {
    anchor = int32_t(std::floor(v));
    float f = v - float(anchor);
    if (m_side % 2 == 0) {
      if (f >= 0.5f) {
        anchor += 1;
        f -= 1.0f;
      }
    } else {
      f -= 0.5f;
    }
    step = f < 0.0f ? 1 : -1;
    return roundAway(std::fabs(f) * float(kWeightOne));
  };
  const int32_t wx = axis(x, m_ix, m_sx);
  const int32_t wy = axis(y, m_iy, m_sy);
  m_w[0] = (kWeightOne - wy) * (kWeightOne - wx) / kWeightOne;
  m_w[1] = (kWeightOne - wy) * wx / kWeightOne;
  m_w[2] = (kWeightOne - wx) * wy / kWeightOne;
  m_w[3] = wy * wx / kWeightOne;
}

uint16_t BrushDab::cellOrZero(int bx, int by) const {
  if (bx < 0 || by < 0 || bx >= m_side || by >= m_side) return 0;
  return cell(bx, by);
}

uint32_t BrushDab::valueAt(int col, int row) const {
  const int bx = col - m_ix + m_side / 2;
  const int by = row - m_iy + m_side / 2;
  const int64_t sum = int64_t(m_w[0]) * cellOrZero(bx, by) + int64_t(m_w[1]) * cellOrZero(bx + m_sx, by) +
                      int64_t(m_w[2]) * cellOrZero(bx, by + m_sy) + int64_t(m_w[3]) * cellOrZero(bx + m_sx, by + m_sy);
  // Adding half the full weight rounds to nearest instead of down.
  return uint32_t((sum + kWeightOne / 2) / kWeightOne);
}

}  // namespace Tavro::Document::Filters

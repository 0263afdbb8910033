#pragma once
// Member definitions of GradientFiller, included only by the translation
// units that instantiate it (one per plane type).

#include "document/layers/GradientFiller.h"

#include "core/JobsPool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tavro::Document::Private {

namespace FillConstants {
constexpr int kAlphaId = 13;
constexpr int kTileShift = 6;
constexpr int kTileSize = 64;
constexpr float kPercent = 0.01f;
constexpr double kPercentD = 0.01;
constexpr double kTwoPi = 6.283185307179586;
// Dither offsets: eleven steps of ±0.4 sample.
constexpr int kDitherSteps = 11;
constexpr int kDitherCentre = 5;
constexpr float kDitherDivisor = 5.0f;
constexpr float kDitherAmplitude = 0.4f;
}  // namespace FillConstants

template <int MaskType, int DstType>
bool GradientFiller<MaskType, DstType>::MaskSet(Mask m) {
  if constexpr (std::is_floating_point_v<Mask>) return !(m == Mask(0));  // NaN counts as set
  else return m != 0;
}

template <int MaskType, int DstType>
typename GradientFiller<MaskType, DstType>::Sample GradientFiller<MaskType, DstType>::Store(double v) {
  if constexpr (std::is_integral_v<Sample>) {
    constexpr float full = float(std::numeric_limits<Sample>::max());
    const float f = float(v);
    const float r = f < 0.0f ? f - 0.5f : f + 0.5f;
    if (!(r > 0.0f)) return 0;  // negatives and NaN
    if (r >= full) return Sample(std::numeric_limits<Sample>::max());
    return Sample(int32_t(r));
  } else {
    float f = float(v);
    if (!(f > 0.0f)) f = 0.0f;
    if (f > 1.0f) f = 1.0f;
    return Sample(f);
  }
}

template <int MaskType, int DstType>
void GradientFiller<MaskType, DstType>::Init(Tavro::DataStorage::PixelPlane& plane, const sGradient& gradient,
                                             const sGradientGeometry& geometry,
                                             const Tavro::DataStorage::DataChannel* mask, int level) {
  using namespace Tavro::DataStorage;
  m_stops = gradient.stops;
  m_smoothness = gradient.smoothness;
  m_geometry = geometry;
  m_s = float(m_smoothness) * FillConstants::kPercent;
  m_someNotColor = !gradient.AllColorStops();
  m_someNotOpacity = !gradient.AllOpacityStops();
  m_levelFactor = level > 0 ? float(std::ldexp(1.0, -level)) : 1.0f;

  const PixelFormat format = plane.pixelFormat();
  const ChannelSet m = format.channelMask();
  m_channels = __builtin_popcount(m);
  const size_t n = m_stops.size();
  m_table.assign(n * size_t(m_channels), Sample(0));
  // Stops go through a float pixel of the plane's channels; the samples are
  // then rounded the way every fill sample is.
  const PixelFormat floatFormat(m, kTypeF32);
  std::vector<float> pixel(size_t(std::max(1, floatFormat.count)), 0.0f);
  m_alphaIndex = (m & (1u << FillConstants::kAlphaId)) ? format.position(FillConstants::kAlphaId) : -1;
  for (size_t i = 0; i < n; ++i) {
    std::fill(pixel.begin(), pixel.end(), 0.0f);
    m_stops[i].color.convert(floatFormat, plane.profile(), pixel.data());
    for (int c = 0; c < m_channels; ++c) {
      const int id = format.channels[c].id;
      const float f = pixel[size_t(floatFormat.position(id))];
      Sample s;
      if constexpr (std::is_integral_v<Sample>) {
        constexpr double full = double(std::numeric_limits<Sample>::max());
        s = Store(double(f) * full);
      } else {
        s = Sample(f);
      }
      m_table[i * size_t(m_channels) + size_t(c)] = s;
    }
    if (m_alphaIndex >= 0) {
      Sample a;
      if constexpr (std::is_integral_v<Sample>) {
        constexpr double full = double(std::numeric_limits<Sample>::max());
        a = Sample(std::trunc(double(m_stops[i].opacity) * FillConstants::kPercentD * full));
      } else {
        a = Sample(double(m_stops[i].opacity) * FillConstants::kPercentD);
      }
      m_table[i * size_t(m_channels) + size_t(m_alphaIndex)] = a;
    }
  }
  m_tableD.assign(m_table.begin(), m_table.end());
  // Targets in ascending ChannelId, the format's order.
  m_targets.clear();
  m_targets.reserve(size_t(m_channels));
  for (int c = 0; c < m_channels; ++c) {
    const int id = format.channels[c].id;
    DataChannel* ch = fullOverwrite ? plane.resetChannel(id) : plane.writableChannel(id);
    m_targets.push_back(ch);
    m_tilesAcross = ch->tilesAcross();
  }
  m_mask = mask;

  const double ex = double(m_levelFactor) * (m_geometry.endX - m_geometry.startX);
  const double ey = double(m_levelFactor) * (m_geometry.endY - m_geometry.startY);
  m_length = std::sqrt(ex * ex + ey * ey);
  const double l2 = m_length * m_length;
  m_dir[0] = ex / l2;
  m_dir[1] = ey / l2;
  m_angle = std::atan2(m_dir[1], m_dir[0]);
  // Offsets of ±0.4 sample: (step − 5) / 5 × 0.4 in float.
  for (int i = 0; i < FillConstants::kDitherSteps; ++i) {
    const float step = float(i - FillConstants::kDitherCentre);
    m_ditherOffsets[i] = step / FillConstants::kDitherDivisor * FillConstants::kDitherAmplitude;
  }
  m_startX = double(m_levelFactor) * m_geometry.startX;
  m_startY = double(m_levelFactor) * m_geometry.startY;
}

template <int MaskType, int DstType>
void GradientFiller<MaskType, DstType>::Run(const Tavro::Detail::Region& region,
                                            Tavro::DataStorage::ProgressData* progress) {
  if (progress) progress->pushRange();
  for (const Rect& r : region) {
    if (progress && progress->isCancelled()) break;
    if (!FillRect(r, progress)) break;
  }
  if (progress) progress->popRange();
}

template <int MaskType, int DstType>
bool GradientFiller<MaskType, DstType>::FillRect(const Rect& r, Tavro::DataStorage::ProgressData* progress) {
  m_rect = r;
  m_tileRange[0] = uint32_t(r.left >> FillConstants::kTileShift);
  m_tileRange[1] = uint32_t(r.top >> FillConstants::kTileShift);
  m_tileRange[2] = uint32_t((r.right + FillConstants::kTileSize - 1) >> FillConstants::kTileShift);
  m_tileRange[3] = uint32_t((r.bottom + FillConstants::kTileSize - 1) >> FillConstants::kTileShift);
  if (m_tileRange[2] == m_tileRange[0]) m_tileRange[2] = m_tileRange[0] + 1;
  if (m_tileRange[3] == m_tileRange[1]) m_tileRange[3] = m_tileRange[1] + 1;
  if (!progress) return FillTiles(r, nullptr);
  progress->pushRange();
  progress->beginSteps(int32_t((m_tileRange[2] - m_tileRange[0]) * (m_tileRange[3] - m_tileRange[1])));
  const bool more = FillTiles(r, progress);
  progress->popRange();
  return more;
}

template <int MaskType, int DstType>
int GradientFiller<MaskType, DstType>::SetupTile(Walker& walker, uint32_t tileNumber,
                                                 Tavro::DataStorage::ProgressData* progress) {
  if (progress) progress->step();
  int mode = kAll;
  if (m_mask) {
    walker.maskReader.switchTo(tileNumber);
    mode = kMasked;
    if (walker.maskReader.uniformState() != 0) {
      Mask v{};
      walker.maskReader.value(&v);
      if (!MaskSet(v)) return kSkip;
    }
  }
  for (auto& w : walker.writers) w.switchTo(tileNumber);
  return mode;
}

template <int MaskType, int DstType>
bool GradientFiller<MaskType, DstType>::FillTileRow(Walker& walker, const Rect& r, uint32_t row,
                                                    Tavro::DataStorage::ProgressData* progress) {
  // Every row of tiles starts its segment search afresh, so what a band
  // writes does not depend on which bands ran before it on the same thread.
  walker.segment = -1;
  const int ty = int(row) * FillConstants::kTileSize;
  for (uint32_t col = m_tileRange[0]; col < m_tileRange[2]; ++col) {
    const int tx = int(col) * FillConstants::kTileSize;
    const Rect part(std::max(r.left, tx), std::max(r.top, ty), std::min(r.right, tx + FillConstants::kTileSize),
                    std::min(r.bottom, ty + FillConstants::kTileSize));
    if (part.isEmpty()) continue;
    const uint32_t tileNumber = row * m_tilesAcross + col;
    const int mode = SetupTile(walker, tileNumber, progress);
    if (mode != kSkip) {
      const Mask* maskData = mode == kMasked ? walker.maskReader.template as<Mask>() : nullptr;
      for (int y = part.top; y < part.bottom; ++y) FillSpan(walker, tx, ty, y, part.left, part.right, maskData);
    }
    if (progress && progress->isCancelled()) return false;
  }
  return true;
}

template <int MaskType, int DstType>
bool GradientFiller<MaskType, DstType>::FillTiles(const Rect& r, Tavro::DataStorage::ProgressData* progress) {
  auto makeWalker = [this](Walker& w) {
    w.writers.reserve(m_targets.size());
    for (Tavro::DataStorage::DataChannel* ch : m_targets) w.writers.emplace_back(ch);
    w.maskReader.reset(m_mask);
  };
  if (progress) {
    // Steps and cancellation are counted tile by tile in order.
    Walker walker;
    makeWalker(walker);
    for (uint32_t row = m_tileRange[1]; row < m_tileRange[3]; ++row)
      if (!FillTileRow(walker, r, row, progress)) return false;
    return true;
  }
  // One job per row of tiles at most: a band's pixels come out the same
  // whichever thread fills it and however many there are.
  Tavro::MT::parallelFor(m_tileRange[1], m_tileRange[3], [&](uint32_t begin, uint32_t end) {
    Walker walker;
    makeWalker(walker);
    for (uint32_t row = begin; row < end; ++row) FillTileRow(walker, r, row, nullptr);
  });
  return true;
}

template <int MaskType, int DstType>
void GradientFiller<MaskType, DstType>::ParameterRow(int y, int x0, int count, double* t) const {
  const double dy = double(y) - m_startY;
  const int type = m_geometry.gradientType;
  int i = 0;
#if defined(__SSE2__)
  if (type == 0 || type == 1 || type == 3 || type == 4) {
    // Two lanes of the same double operations as ParameterAt, in the same
    // order, two vectors per step.
    const __m128d sx = _mm_set1_pd(m_startX);
    const __m128d d0 = _mm_set1_pd(m_dir[0]);
    const __m128d d1 = _mm_set1_pd(m_dir[1]);
    const __m128d dyd1 = _mm_set1_pd(dy * m_dir[1]);
    const __m128d dyd0 = _mm_set1_pd(dy * m_dir[0]);
    const __m128d dyy = _mm_set1_pd(dy * dy);
    const __m128d len = _mm_set1_pd(m_length);
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d two = _mm_set1_pd(2.0);
    __m128d xa = _mm_set_pd(double(x0 + 1), double(x0));
    __m128d xb = _mm_add_pd(xa, two);
    const __m128d four = _mm_set1_pd(4.0);
    auto one = [&](__m128d x) {
      const __m128d dx = _mm_sub_pd(x, sx);
      switch (type) {
        case 0:
          return _mm_add_pd(_mm_mul_pd(dx, d0), dyd1);
        case 1:
          return _mm_div_pd(_mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dx, dx), dyy)), len);
        case 3:
          return _mm_andnot_pd(sign, _mm_add_pd(_mm_mul_pd(dx, d0), dyd1));
        default:
          return _mm_add_pd(_mm_andnot_pd(sign, _mm_add_pd(_mm_mul_pd(dx, d0), dyd1)),
                            _mm_andnot_pd(sign, _mm_sub_pd(_mm_mul_pd(dx, d1), dyd0)));
      }
    };
    for (; i + 4 <= count; i += 4) {
      _mm_storeu_pd(t + i, one(xa));
      _mm_storeu_pd(t + i + 2, one(xb));
      xa = _mm_add_pd(xa, four);
      xb = _mm_add_pd(xb, four);
    }
  }
#endif
  for (; i < count; ++i) t[i] = ParameterAt(double(x0 + i), double(y));
}

template <int MaskType, int DstType>
double GradientFiller<MaskType, DstType>::MixWeight(double t, int lo, int hi) const {
  const float span = m_stops[size_t(hi)].position - m_stops[size_t(lo)].position;
  // Two stops at one place have no slope: the lower one holds.
  const double u = span != 0.0f ? (t - double(m_stops[size_t(lo)].position)) / double(span) : 0.0;
  const double linear = (1.0 - double(m_s)) * u;
  const double curved = double(SmoothStep(float(u))) * double(m_s);
  return linear + curved;
}

namespace FillDither {
// The dither draws of one pixel: a hash of its position, so that the
// pattern does not depend on the order or the threads the pixels are filled
// in. Each 16-bit quarter gives one channel's step.
inline uint64_t Draws(int x, int y, uint64_t salt) {
  uint64_t h = (uint64_t(uint32_t(y)) << 32 | uint32_t(x)) + salt * 0x9E3779B97F4A7C15ull;
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 31;
  return h;
}
// One of the eleven steps 0..10 from a 16-bit quarter of the draws.
inline int Step(uint64_t draws, int c) {
  return int((((draws >> (16 * (c & 3))) & 0xFFFFu) * uint64_t(FillConstants::kDitherSteps)) >> 16);
}
}  // namespace FillDither

template <int MaskType, int DstType>
void GradientFiller<MaskType, DstType>::FillSpan(Walker& walker, int tx, int ty, int y, int x0, int x1,
                                                 const Mask* mask) {
  constexpr int kMaxChannels = 32;
  const int count = x1 - x0;
  double t[FillConstants::kTileSize];
  ParameterRow(y, x0, count, t);
  Sample* dst[kMaxChannels];
  const int channels = std::min(m_channels, kMaxChannels);
  const int rowBase = FillConstants::kTileSize * (y - ty) - tx;
  for (int c = 0; c < channels; ++c) dst[c] = walker.writers[size_t(c)].template as<Sample>() + rowBase;
  const int n = int(m_stops.size());
  const size_t stride = size_t(m_channels);
  const bool lengthOk = m_length > 0.0;
  const bool reverse = m_geometry.reverse != 0;
  bool dither = false;
  if constexpr (std::is_integral_v<Sample>) dither = m_geometry.dither != 0;
  for (int i = 0; i < count; ++i) {
    const int x = x0 + i;
    if (mask && !MaskSet(mask[rowBase + x])) continue;
    double ti = t[i];
    if (reverse) ti = 1.0 - ti;
    // A gradient of no length or a parameter with no value takes the first
    // stop, like the start of the gradient.
    if (!lengthOk || !std::isfinite(ti) || n < 2 || ti <= 0.0 || ti >= 1.0) {
      const size_t rowIndex = (n >= 2 && std::isfinite(ti) && lengthOk && ti >= 1.0) ? size_t(n - 1) : 0;
      const Sample* row = &m_table[rowIndex * stride];
      for (int c = 0; c < channels; ++c) dst[c][x] = row[c];
      continue;
    }
    FindSegment(walker, ti);
    const int cLo = walker.colorLow, cHi = walker.colorHigh;
    const double wColor = MixWeight(ti, cLo, cHi);
    double wAlpha = wColor;
    if (m_alphaIndex >= 0 && (walker.opacityLow != cLo || walker.opacityHigh != cHi))
      wAlpha = MixWeight(ti, walker.opacityLow, walker.opacityHigh);
    uint64_t draws = dither ? FillDither::Draws(x, y, 0) : 0;
    for (int c = 0; c < channels; ++c) {
      const bool alpha = c == m_alphaIndex;
      const int lo = alpha ? walker.opacityLow : cLo;
      const int hi = alpha ? walker.opacityHigh : cHi;
      const double w = alpha ? wAlpha : wColor;
      double v = (1.0 - w) * m_tableD[size_t(lo) * stride + size_t(c)] + w * m_tableD[size_t(hi) * stride + size_t(c)];
      if (dither) {
        if (c > 0 && (c & 3) == 0) draws = FillDither::Draws(x, y, uint64_t(c));
        v += double(m_ditherOffsets[FillDither::Step(draws, c)]);
      }
      dst[c][x] = Store(v);
    }
  }
}

template <int MaskType, int DstType>
double GradientFiller<MaskType, DstType>::ParameterAt(double x, double y) const {
  const double dx = x - m_startX;
  const double dy = y - m_startY;
  const double along = dx * m_dir[0] + dy * m_dir[1];
  switch (m_geometry.gradientType) {
    case 0:
      return along;
    case 1:
      return std::sqrt(dx * dx + dy * dy) / m_length;
    case 2: {
      double t = (std::atan2(dy, dx) - m_angle) / FillConstants::kTwoPi;
      if (t < 0.0) t += 1.0;
      return t;
    }
    case 3:
      return std::fabs(along);
    case 4:
      return std::fabs(along) + std::fabs(dx * m_dir[1] - dy * m_dir[0]);
    default:
      return 0.0;
  }
}

template <int MaskType, int DstType>
void GradientFiller<MaskType, DstType>::FindSegment(Walker& walker, double t) const {
  const int n = int(m_stops.size());
  auto pos = [this](int i) { return double(m_stops[size_t(i)].position); };
  int k;
  bool recompute = false;
  if (walker.segment < 0) {
    walker.segment = 0;
    k = 0;
    recompute = true;
    if (t > pos(0) && 0 < n - 2 && t > pos(1)) {
      int j = 1;
      while (j < n - 2 && !(t <= pos(j + 1))) ++j;
      k = j;
      walker.segment = k;
    }
  } else if (t > pos(walker.segment)) {
    if (walker.segment < n - 2 && t > pos(walker.segment + 1)) {
      int j = walker.segment + 1;
      while (j < n - 2 && !(t <= pos(j + 1))) ++j;
      k = j;
      walker.segment = k;
      recompute = true;
    } else {
      return;
    }
  } else {
    if (walker.segment <= 0) return;
    k = 0;
    for (int j = walker.segment - 1; j >= 0; --j)
      if (pos(j) < t) {
        k = j;
        break;
      }
    walker.segment = k;
    recompute = true;
  }
  if (!recompute) return;
  walker.colorLow = k;
  walker.colorHigh = k + 1;
  if (m_someNotColor) {
    int lo = 0;
    for (int j = k; j >= 0; --j)
      if (pos(j) < t && m_stops[size_t(j)].isColorStop) {
        lo = j;
        break;
      }
    int hi = n - 1;
    for (int j = k + 1; j < n; ++j)
      if (pos(j) >= t && m_stops[size_t(j)].isColorStop) {
        hi = j;
        break;
      }
    walker.colorLow = lo;
    walker.colorHigh = hi;
  }
  walker.opacityLow = k;
  walker.opacityHigh = k + 1;
  if (m_someNotOpacity) {
    int lo = 0;
    for (int j = k; j >= 0; --j)
      if (pos(j) < t && m_stops[size_t(j)].isOpacityStop) {
        lo = j;
        break;
      }
    int hi = n - 1;
    for (int j = k + 1; j < n; ++j)
      if (pos(j) >= t && m_stops[size_t(j)].isOpacityStop) {
        hi = j;
        break;
      }
    walker.opacityLow = lo;
    walker.opacityHigh = hi;
  }
}

}  // namespace Tavro::Document::Private

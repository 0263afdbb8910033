#pragma once
// Member definitions of GradientFiller, included only by the translation
// units that instantiate it (one per plane type).

#include "document/layers/GradientFiller.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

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
  m_segment = -1;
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
  // Writers in ascending ChannelId, the format's order.
  m_writers.clear();
  m_writers.reserve(size_t(m_channels));
  for (int c = 0; c < m_channels; ++c) {
    const int id = format.channels[c].id;
    DataChannel* ch = fullOverwrite ? plane.resetChannel(id) : plane.writableChannel(id);
    m_writers.emplace_back(ch);
    m_tilesAcross = ch->tilesAcross();
  }
  m_mask = mask;
  m_maskReader.reset(mask);

  const double ex = double(m_levelFactor) * (m_geometry.endX - m_geometry.startX);
  const double ey = double(m_levelFactor) * (m_geometry.endY - m_geometry.startY);
  m_length = std::sqrt(ex * ex + ey * ey);
  const double l2 = m_length * m_length;
  m_dir[0] = ex / l2;
  m_dir[1] = ey / l2;
  m_angle = std::atan2(m_dir[1], m_dir[0]);
  m_colorLow = m_opacityLow = 0;
  m_colorHigh = m_opacityHigh = int32_t(n) - 1;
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
int GradientFiller<MaskType, DstType>::SetupTile(uint32_t column, uint32_t row, uint32_t tileNumber,
                                                 Tavro::DataStorage::ProgressData* progress) {
  if (progress) progress->step();
  m_tile[0] = column;
  m_tile[1] = row;
  int mode = kAll;
  if (m_mask) {
    m_maskReader.switchTo(tileNumber);
    mode = kMasked;
    if (m_maskReader.uniformState() != 0) {
      Mask v{};
      m_maskReader.value(&v);
      if (!MaskSet(v)) return kSkip;
    }
  }
  m_origin[0] = int32_t(column) * FillConstants::kTileSize;
  m_origin[1] = int32_t(row) * FillConstants::kTileSize;
  for (auto& w : m_writers) w.switchTo(tileNumber);
  return mode;
}

template <int MaskType, int DstType>
bool GradientFiller<MaskType, DstType>::FillTiles(const Rect& r, Tavro::DataStorage::ProgressData* progress) {
  for (uint32_t row = m_tileRange[1]; row < m_tileRange[3]; ++row) {
    for (uint32_t col = m_tileRange[0]; col < m_tileRange[2]; ++col) {
      const int tx = int(col) * FillConstants::kTileSize, ty = int(row) * FillConstants::kTileSize;
      const Rect part(std::max(r.left, tx), std::max(r.top, ty), std::min(r.right, tx + FillConstants::kTileSize),
                      std::min(r.bottom, ty + FillConstants::kTileSize));
      if (part.isEmpty()) continue;
      const uint32_t tileNumber = row * m_tilesAcross + col;
      const int mode = SetupTile(col, row, tileNumber, progress);
      if (mode != kSkip) {
        const Mask* maskData = mode == kMasked ? m_maskReader.template as<Mask>() : nullptr;
        for (int y = part.top; y < part.bottom; ++y) {
          for (int x = part.left; x < part.right; ++x) {
            const int index = (x - tx) + FillConstants::kTileSize * (y - ty);
            if (maskData && !MaskSet(maskData[index])) continue;
            FillPixel(index);
          }
        }
      }
      if (progress && progress->isCancelled()) return false;
    }
  }
  return true;
}

template <int MaskType, int DstType>
double GradientFiller<MaskType, DstType>::ParameterAt(double x, double y) const {
  const double dx = x - double(m_levelFactor) * m_geometry.startX;
  const double dy = y - double(m_levelFactor) * m_geometry.startY;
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
void GradientFiller<MaskType, DstType>::FindSegment(double t) {
  const int n = int(m_stops.size());
  auto pos = [this](int i) { return double(m_stops[size_t(i)].position); };
  int k;
  bool recompute = false;
  if (m_segment < 0) {
    m_segment = 0;
    k = 0;
    recompute = true;
    if (t > pos(0) && 0 < n - 2 && t > pos(1)) {
      int j = 1;
      while (j < n - 2 && !(t <= pos(j + 1))) ++j;
      k = j;
      m_segment = k;
    }
  } else if (t > pos(m_segment)) {
    if (m_segment < n - 2 && t > pos(m_segment + 1)) {
      int j = m_segment + 1;
      while (j < n - 2 && !(t <= pos(j + 1))) ++j;
      k = j;
      m_segment = k;
      recompute = true;
    } else {
      return;
    }
  } else {
    if (m_segment <= 0) return;
    k = 0;
    for (int j = m_segment - 1; j >= 0; --j)
      if (pos(j) < t) {
        k = j;
        break;
      }
    m_segment = k;
    recompute = true;
  }
  if (!recompute) return;
  m_colorLow = k;
  m_colorHigh = k + 1;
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
    m_colorLow = lo;
    m_colorHigh = hi;
  }
  m_opacityLow = k;
  m_opacityHigh = k + 1;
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
    m_opacityLow = lo;
    m_opacityHigh = hi;
  }
}

template <int MaskType, int DstType>
void GradientFiller<MaskType, DstType>::FillPixel(int index) {
  const int column = index % FillConstants::kTileSize, row = index / FillConstants::kTileSize;
  double t = ParameterAt(double(m_origin[0] + column), double(m_origin[1] + row));
  if (m_geometry.reverse) t = 1.0 - t;
  const int n = int(m_stops.size());
  const size_t stride = size_t(m_channels);
  // A gradient of no length or a parameter with no value takes the first
  // stop, like the start of the gradient.
  if (!(m_length > 0.0) || !std::isfinite(t) || n < 2 || t <= 0.0 || t >= 1.0) {
    const size_t rowIndex = (n >= 2 && std::isfinite(t) && m_length > 0.0 && t >= 1.0) ? size_t(n - 1) : 0;
    for (int c = 0; c < m_channels; ++c)
      m_writers[size_t(c)].template as<Sample>()[index] = m_table[rowIndex * stride + size_t(c)];
    return;
  }
  FindSegment(t);
  for (int c = 0; c < m_channels; ++c) {
    const bool alpha = c == m_alphaIndex;
    const int lo = alpha ? m_opacityLow : m_colorLow;
    const int hi = alpha ? m_opacityHigh : m_colorHigh;
    const float span = m_stops[size_t(hi)].position - m_stops[size_t(lo)].position;
    // Two stops at one place have no slope: the lower one holds.
    const double u = span != 0.0f ? (t - double(m_stops[size_t(lo)].position)) / double(span) : 0.0;
    const double linear = (1.0 - double(m_s)) * u;
    const double curved = double(SmoothStep(float(u))) * double(m_s);
    const double w = linear + curved;
    double v = (1.0 - w) * double(m_table[size_t(lo) * stride + size_t(c)]) +
               w * double(m_table[size_t(hi) * stride + size_t(c)]);
    if constexpr (std::is_integral_v<Sample>) {
      if (m_geometry.dither) {
        const int r = std::rand();
        const float step = float((r % FillConstants::kDitherSteps) - FillConstants::kDitherCentre);
        const float offset = step / FillConstants::kDitherDivisor * FillConstants::kDitherAmplitude;
        v += double(offset);
      }
    }
    m_writers[size_t(c)].template as<Sample>()[index] = Store(v);
  }
}

}  // namespace Tavro::Document::Private

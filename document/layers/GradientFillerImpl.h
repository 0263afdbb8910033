#pragma once
// Member definitions of GradientFiller, included only by the translation
// units that instantiate it (one per plane type, written by
// document/extra.cmake).

#include "document/layers/GradientFiller.h"

#include "core/JobsPool.h"
#include "storage/TileGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include <atomic>

namespace Tavro::Document::Private {

namespace FillConstants {
constexpr float kPercent = 0.01f;
constexpr double kPercentD = 0.01;
}  // namespace FillConstants

template <int MaskType, int DstType>
bool GradientFiller<MaskType, DstType>::MaskSet(Mask m) {
  if constexpr (std::is_floating_point_v<Mask>)
    return !(m == Mask(0));  // NaN counts as set
  else
    return m != 0;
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
  m_alphaIndex = (m & DataStorage::kAlphaBit) ? format.position(DataStorage::kAlphaId) : -1;
  for (size_t i = 0; i < n; ++i) {
    std::fill(pixel.begin(), pixel.end(), 0.0f);
    m_stops[i].color.convert(floatFormat, plane.profile(), pixel.data());
    for (int c = 0; c < m_channels; ++c) {
      const int id = format.channels[c].id;
      const float f = pixel[size_t(floatFormat.position(id))];
      Sample s;
      if constexpr (std::is_integral_v<Sample>) {
        constexpr double full = double(std::numeric_limits<Sample>::max());
        s = GradientKernels::storeSample<Sample>(double(f) * full);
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
  m_row.type = m_geometry.gradientType;
  m_row.length = std::sqrt(ex * ex + ey * ey);
  const double l2 = m_row.length * m_row.length;
  m_row.dir0 = ex / l2;
  m_row.dir1 = ey / l2;
  m_row.angle = std::atan2(m_row.dir1, m_row.dir0);
  m_row.startX = double(m_levelFactor) * m_geometry.startX;
  m_row.startY = double(m_levelFactor) * m_geometry.startY;
  m_row.reverse = m_geometry.reverse != 0;
  m_positions.clear();
  m_positionsFinite = true;
  for (const sGradientStop& stop : m_stops) {
    m_positions.push_back(double(stop.position));
    m_positionsFinite = m_positionsFinite && std::isfinite(stop.position);
  }
  m_level = GradientKernels::level();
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
  m_tileRange[0] = uint32_t(Tavro::DataStorage::TileGrid::tileOf(r.left));
  m_tileRange[1] = uint32_t(Tavro::DataStorage::TileGrid::tileOf(r.top));
  m_tileRange[2] = uint32_t(Tavro::DataStorage::TileGrid::tilesFor(r.right));
  m_tileRange[3] = uint32_t(Tavro::DataStorage::TileGrid::tilesFor(r.bottom));
  if (m_tileRange[2] == m_tileRange[0]) m_tileRange[2] = m_tileRange[0] + 1;
  if (m_tileRange[3] == m_tileRange[1]) m_tileRange[3] = m_tileRange[1] + 1;
  PlanMirror(r, progress);
  if (!progress) return FillTiles(r, nullptr);
  progress->pushRange();
  progress->beginSteps(int32_t((m_tileRange[2] - m_tileRange[0]) * (m_tileRange[3] - m_tileRange[1])));
  const bool more = FillTiles(r, progress);
  progress->popRange();
  return more;
}

template <int MaskType, int DstType>
int GradientFiller<MaskType, DstType>::SetupTile(Walker& walker, uint32_t tileNumber, bool overwrite,
                                                 Tavro::DataStorage::ProgressData* progress) {
  using Cursor = Tavro::DataStorage::DataChannel::TileReadWrite;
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
  // A tile written whole need not copy what a shared tile held.
  const uint32_t flags = overwrite ? Cursor::kOverwrite : 0;
  for (auto& w : walker.writers) w.switchTo(tileNumber, flags);
  return mode;
}

namespace FillEnds {
// Which end stop a parameter takes: 0 the first, 1 the last, -1 neither (it
// is mixed). A gradient of no length or a parameter with no value takes the
// first stop, like the start of the gradient.
inline int EndOf(double t, bool lengthOk) {
  if (!lengthOk || !std::isfinite(t) || t <= 0.0) return 0;
  return t >= 1.0 ? 1 : -1;
}
}  // namespace FillEnds

template <int MaskType, int DstType>
int GradientFiller<MaskType, DstType>::CommonEnd(const double* t, int n) const {
  // A gradient of no length takes the first stop everywhere.
  if (!(m_row.length > 0.0)) return 0;
  const int end = GradientKernels::sharedEnd(m_level, t, n);
  if (end < 0) return -1;
  return end == 0 ? 0 : int(m_stops.size()) - 1;
}

template <int MaskType, int DstType>
bool GradientFiller<MaskType, DstType>::FillTileRow(Walker& walker, const Rect& r, uint32_t row,
                                                    Tavro::DataStorage::ProgressData* progress) {
  constexpr int kSize = DataStorage::Detail::kTileSize;
  // Every row of tiles starts its segment search afresh, so what a band
  // writes does not depend on which bands ran before it on the same thread.
  walker.segment = -1;
  if (m_mirror) std::fill(walker.mirrorFilled.begin(), walker.mirrorFilled.end(), uint8_t(0));
  const int ty = int(row) * kSize;
  const size_t stride = size_t(m_channels);
  double* t = walker.t.data();
  for (const uint32_t col : m_order) {
    const int tx = int(col) * kSize;
    const Rect part(std::max(r.left, tx), std::max(r.top, ty), std::min(r.right, tx + kSize),
                    std::min(r.bottom, ty + kSize));
    if (part.isEmpty()) continue;
    const uint32_t tileNumber = row * m_tilesAcross + col;
    const bool whole = !m_mask && part.left == tx && part.top == ty && part.right == tx + kSize &&
                       part.bottom == ty + kSize;
    walker.drawsReady = false;
    walker.pieceCount = 0;
    if (whole) {
      // The parameters of the whole tile first: a tile wholly beyond one end
      // of the gradient holds that end's value in every channel, which a
      // uniform tile stores without memory of its own.
      TileParameters(walker, col, tx, ty);
      const int end = CommonEnd(t, kSize * kSize);
      if (end >= 0) {
        if (progress) progress->step();
        for (int c = 0; c < m_channels; ++c)
          m_targets[size_t(c)]->fillTile(tileNumber, &m_table[size_t(end) * stride + size_t(c)]);
        if (progress && progress->isCancelled()) return false;
        continue;
      }
    }
    const int mode = SetupTile(walker, tileNumber, whole, progress);
    if (mode != kSkip) {
      const Mask* maskData = mode == kMasked ? walker.maskReader.template as<Mask>() : nullptr;
      for (int y = part.top; y < part.bottom; ++y) {
        double* rowT = t;
        if (whole)
          rowT = t + kSize * (y - ty);
        else
          GradientKernels::parameterRow(m_level, m_row, y, part.left, part.right - part.left, rowT);
        FillSpan(walker, tx, ty, y, part.left, part.right, rowT, maskData);
      }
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
    w.t.resize(size_t(DataStorage::Detail::kTileSize) * DataStorage::Detail::kTileSize);
    if (DrawsWithParameters()) w.draws.resize(w.t.size());
    if (m_mirror) {
      w.mirror.resize(size_t(kMirrorSlots) * size_t(DataStorage::Detail::kTileSize) *
                      size_t(DataStorage::Detail::kTileSize));
      w.mirrorFilled.assign(m_tileRange[2] - m_tileRange[0], uint8_t(0));
      if (m_mirrorDraws) w.mirrorDraws.resize(w.mirror.size());
      w.mirrorWeights.resize(w.mirror.size());
    }
  };
  if (progress) {
    // Steps and cancellation are counted tile by tile in order.
    Walker walker;
    makeWalker(walker);
    for (uint32_t row = m_tileRange[1]; row < m_tileRange[3]; ++row)
      if (!FillTileRow(walker, r, row, progress)) return false;
    return true;
  }
  // Bands of one row of tiles, taken in order by whichever worker is free
  // (rows cost unequal amounts: those beyond the gradient's ends are
  // cheap). A band's pixels come out the same whichever thread fills it.
  const uint32_t last = m_tileRange[3];
  std::atomic<uint32_t> next{m_tileRange[1]};
  const uint32_t workers =
      std::min<uint32_t>(last - m_tileRange[1], uint32_t(std::max<int32_t>(1, Tavro::MT::workerCount)));
  Tavro::MT::parallelFor(0, workers, [&](uint32_t, uint32_t) {
    Walker walker;
    makeWalker(walker);
    for (uint32_t row = next++; row < last; row = next++) FillTileRow(walker, r, row, nullptr);
  });
  return true;
}

template <int MaskType, int DstType>
bool GradientFiller<MaskType, DstType>::DrawsWithParameters() const {
  if constexpr (std::is_integral_v<Sample>)
    return m_geometry.dither != 0 && GradientKernels::parametersWithDraws(m_level, m_row);
  return false;
}

template <int MaskType, int DstType>
void GradientFiller<MaskType, DstType>::PlanMirror(const Rect& r, const Tavro::DataStorage::ProgressData* progress) {
  constexpr int kSize = DataStorage::Detail::kTileSize;
  m_mirror = false;
  m_mirrorDraws = false;
  m_order.clear();
  for (uint32_t col = m_tileRange[0]; col < m_tileRange[2]; ++col) m_order.push_back(col);
  // The mirror serves the 128-bit form, where a square root and a division
  // cost as much for two lanes as the AVX2 ones for four; at 256 bits the
  // hash, which the mirror columns would then make apart, hides under
  // them. The plain form computes every parameter, as the reference the
  // vector forms are held to. The tiles go in another order than the plain
  // one: not where progress counts them, and only where the segment search
  // finds the same stops for a parameter whatever came before it (sorted,
  // finite positions).
  if (m_level != GradientKernels::k128 || m_row.type != 1 || m_mask || progress) return;
  if (!m_positionsFinite || !std::is_sorted(m_positions.begin(), m_positions.end())) return;
  const double sum = 2.0 * m_row.startX;
  if (!(sum >= 0.0 && sum <= 0x1p30) || sum != std::floor(sum)) return;
  const int s = int(sum);
  // x < s − x, and s − x inside r.
  const int high = std::min(r.right, (s + 1) / 2);
  const int low = std::max(r.left, s - r.right + 1);
  if (high - low < kSize) return;
  m_mirror = true;
  m_mirrorDraws = DrawsWithParameters();
  m_mirrorSum = s;
  m_mirrorLow = low;
  m_mirrorHigh = high;
  // The mirror columns' tiles from the centre out, each followed by the
  // tiles of images whose columns have all been made then; the others
  // after them. So a band keeps the columns of at most two image tiles
  // (a tile's columns have their images in two tiles at most) until they
  // are read.
  const uint32_t first = m_tileRange[0];
  std::vector<uint8_t> placed(m_tileRange[2] - first, uint8_t(0));
  m_order.clear();
  auto place = [&](int col) {
    if (placed[size_t(col) - first]) return;
    placed[size_t(col) - first] = 1;
    m_order.push_back(uint32_t(col));
  };
  int image = TileOf(s - high + 1);
  const int lastImage = TileOf(s - low);
  for (int col = TileOf(high - 1); col >= TileOf(low); --col) {
    place(col);
    // An image tile's lowest column has the highest mirror column.
    while (image <= lastImage && TileOf(s - std::min(image * kSize + kSize - 1, s - low)) >= col) place(image++);
  }
  for (uint32_t col = first; col < m_tileRange[2]; ++col) place(int(col));
}

template <int MaskType, int DstType>
void GradientFiller<MaskType, DstType>::TileParameters(Walker& walker, uint32_t col, int tx, int ty) {
  constexpr int kSize = DataStorage::Detail::kTileSize;
  const bool withDraws = DrawsWithParameters() && tx >= 0;
  walker.drawsReady = withDraws;
  // The tile's columns whose mirror image lies in a tile of this band that
  // has kept its parameters; the image of a piece lies within one tile.
  Piece pieces[4];
  int count = 0;
  auto add = [&](int begin, int end, bool mirrored) {
    if (begin >= end) return;
    if (count > 0 && !mirrored && !pieces[count - 1].mirrored)
      pieces[count - 1].end = end;
    else
      pieces[count++] = Piece{begin, end, mirrored};
  };
  const int s = m_mirrorSum;
  int a = tx, b = tx;
  if (m_mirror) {
    a = std::max(tx, s - m_mirrorHigh + 1);
    b = std::min(tx + kSize, s - m_mirrorLow + 1);
  }
  if (a >= b) {
    add(tx, tx + kSize, false);
  } else {
    add(tx, a, false);
    for (int x = a; x < b;) {
      const int source = TileOf(s - x);
      const int end = std::min(b, s - source * kSize + 1);
      add(x, end, walker.mirrorFilled[size_t(source) - m_tileRange[0]] != 0);
      x = end;
    }
    add(b, tx + kSize, false);
  }
  walker.pieceCount = m_mirror ? count : 0;
  std::copy(pieces, pieces + count, walker.pieces);
  for (int y = 0; y < kSize; ++y) {
    double* t = walker.t.data() + size_t(kSize) * size_t(y);
    uint64_t* d = withDraws ? walker.draws.data() + size_t(kSize) * size_t(y) : nullptr;
    const bool keepDraws = m_mirrorDraws && withDraws;
    for (int p = 0; p < count; ++p) {
      const int begin = pieces[p].begin, end = pieces[p].end;
      if (pieces[p].mirrored) {
        const int n = end - begin, i = begin - tx;
        const size_t at = StoreAt(begin, y);
        std::copy(walker.mirror.data() + at, walker.mirror.data() + at + n, t + i);
        if (keepDraws)
          std::copy(walker.mirrorDraws.data() + at, walker.mirrorDraws.data() + at + n, d + i);
        else if (withDraws)
          GradientKernels::draws(m_level, begin, ty + y, 0, n, d + i);
        continue;
      }
      // The piece's mirror columns [from, to) keep their parameters (and
      // their images' draws) in the images' places.
      const int from = m_mirror ? std::min(end, std::max(begin, m_mirrorLow)) : end;
      const int to = m_mirror ? std::max(from, std::min(end, m_mirrorHigh)) : end;
      uint64_t images[kSize];
      const int cuts[4] = {begin, from, to, end};
      for (int c = 0; c < 3; ++c) {
        const int a = cuts[c], b = cuts[c + 1];
        if (a >= b) continue;
        const int n = b - a, i = a - tx;
        if (keepDraws && c == 1)
          GradientKernels::parameterMirrorDrawsRow(m_level, m_row, ty + y, a, n, t + i, 0, d + i, s, images);
        else if (withDraws)
          GradientKernels::parameterDrawsRow(m_level, m_row, ty + y, a, n, t + i, 0, d + i);
        else
          GradientKernels::parameterRow(m_level, m_row, ty + y, a, n, t + i);
      }
      KeepImages(walker.mirror.data(), t + (from - tx), from, to, y);
      if (keepDraws) KeepImages(walker.mirrorDraws.data(), images, from, to, y);
    }
  }
  if (m_mirror) walker.mirrorFilled[col - m_tileRange[0]] = 1;
}

template <int MaskType, int DstType>
size_t GradientFiller<MaskType, DstType>::StoreAt(int image, int y) {
  constexpr int kSize = DataStorage::Detail::kTileSize;
  // Each image tile's rows one after another, as the image tile reads them
  // back, in one of kMirrorSlots places.
  return (size_t(TileOf(image) % kMirrorSlots) * kSize + size_t(y & (kSize - 1))) * kSize + size_t(image & (kSize - 1));
}

template <int MaskType, int DstType>
template <class T>
void GradientFiller<MaskType, DstType>::KeepImages(T* store, const T* v, int from, int to, int y) const {
  constexpr int kSize = DataStorage::Detail::kTileSize;
  // Columns x of one image tile, from the last one down: their images
  // s − x run up through it.
  for (int x = to; x > from;) {
    const int image = m_mirrorSum - (x - 1);
    const int n = std::min(x - from, (TileOf(image) + 1) * kSize - image);
    GradientKernels::mirrored(m_level, v + (x - 1 - from), n, store + StoreAt(image, y));
    x -= n;
  }
}

template <int MaskType, int DstType>
void GradientFiller<MaskType, DstType>::ColorWeights(Walker& walker, const GradientKernels::Weight& k, int y, int x0,
                                                     int n, const double* t, double* w) const {
  if (walker.pieceCount == 0) {
    GradientKernels::weights(m_level, k, t, n, w);
    return;
  }
  // A mirrored pixel's parameter, and so its segment and its weight, are
  // those of its mirror column.
  const int x1 = x0 + n;
  for (int p = 0; p < walker.pieceCount; ++p) {
    const Piece& piece = walker.pieces[p];
    const int a = std::max(x0, piece.begin), b = std::min(x1, piece.end);
    if (a >= b) continue;
    double* out = w + (a - x0);
    if (piece.mirrored) {
      const double* from = walker.mirrorWeights.data() + StoreAt(a, y);
      std::copy(from, from + (b - a), out);
      continue;
    }
    GradientKernels::weights(m_level, k, t + (a - x0), b - a, out);
    const int from = std::max(a, m_mirrorLow), to = std::min(b, m_mirrorHigh);
    if (from < to) KeepImages(walker.mirrorWeights.data(), w + (from - x0), from, to, y);
  }
}

template <int MaskType, int DstType>
GradientKernels::Weight GradientFiller<MaskType, DstType>::WeightOf(int lo, int hi) const {
  GradientKernels::Weight k;
  const float span = m_stops[size_t(hi)].position - m_stops[size_t(lo)].position;
  // Two stops at one place have no slope: the lower one holds.
  k.flat = span == 0.0f;
  k.low = double(m_stops[size_t(lo)].position);
  k.span = double(span);
  k.inverse = GradientKernels::exactInverse(k.span);
  k.linear = 1.0 - double(m_s);
  k.curved = double(m_s);
  return k;
}

template <int MaskType, int DstType>
void GradientFiller<MaskType, DstType>::MixRun(Walker& walker, const Brackets& brackets, Sample* const* dst, int y,
                                               int x0, int a, int b, const double* t, const uint64_t* given) {
  constexpr int kSize = DataStorage::Detail::kTileSize;
  const int count = b - a;
  const int cLo = brackets.colorLow, cHi = brackets.colorHigh;
  const int oLo = brackets.opacityLow, oHi = brackets.opacityHigh;
  double wColor[kSize], wAlpha[kSize];
  const bool ownAlpha = m_alphaIndex >= 0 && (oLo != cLo || oHi != cHi);
  // The weights of the run's segment, kept while the runs stay in it.
  RunWeights& rw = walker.runWeights;
  if (!rw.valid || rw.brackets.colorLow != cLo || rw.brackets.colorHigh != cHi || rw.brackets.opacityLow != oLo ||
      rw.brackets.opacityHigh != oHi) {
    rw.valid = true;
    rw.brackets = brackets;
    rw.color = WeightOf(cLo, cHi);
    rw.alpha = ownAlpha ? WeightOf(oLo, oHi) : rw.color;
    rw.steadyColor = GradientKernels::steadyWeights(rw.color);
    rw.steadyAlpha = ownAlpha ? GradientKernels::steadyWeights(rw.alpha) : rw.steadyColor;
  }
  const GradientKernels::Weight& colorWeight = rw.color;
  const GradientKernels::Weight& alphaWeight = rw.alpha;
  ColorWeights(walker, colorWeight, y, x0 + a, count, t + a, wColor);
  if (ownAlpha) GradientKernels::weights(m_level, alphaWeight, t + a, count, wAlpha);
  const size_t stride = size_t(m_channels);
  if constexpr (std::is_integral_v<Sample>) {
    if (m_geometry.dither != 0) {
      uint64_t draws[kSize];
      // The offsets of one group of four channels, which share their draws.
      float offsets[4 * kSize];
      // The mixed values of channels that others share.
      double values[4 * kSize];
      const bool steadyColor = rw.steadyColor;
      const bool steadyAlpha = rw.steadyAlpha;
      for (int c0 = 0; c0 < m_channels; c0 += 4) {
        GradientKernels::DitherChannel group[4];
        Sample* out[4];
        const int channels = std::min(4, m_channels - c0);
        for (int k = 0; k < channels; ++k) {
          const int c = c0 + k;
          const bool alpha = c == m_alphaIndex;
          GradientKernels::DitherChannel& g = group[k];
          g.w = alpha && ownAlpha ? wAlpha : wColor;
          g.low = m_tableD[size_t(alpha ? oLo : cLo) * stride + size_t(c)];
          g.high = m_tableD[size_t(alpha ? oHi : cHi) * stride + size_t(c)];
          g.steady = g.low == g.high && (alpha && ownAlpha ? steadyAlpha : steadyColor);
          out[k] = dst[c] + x0 + a;
        }
        GradientKernels::mixDithered<Sample>(m_level, out, group, channels, x0 + a, y, uint64_t(c0), count,
                                             c0 == 0 && given ? given + a : nullptr, draws, offsets, values, kSize);
      }
      return;
    }
  }
  for (int c = 0; c < m_channels; ++c) {
    const bool alpha = c == m_alphaIndex;
    const int lo = alpha ? oLo : cLo;
    const int hi = alpha ? oHi : cHi;
    GradientKernels::mix<Sample>(m_level, dst[c] + x0 + a, alpha && ownAlpha ? wAlpha : wColor, nullptr, count,
                                 m_tableD[size_t(lo) * stride + size_t(c)], m_tableD[size_t(hi) * stride + size_t(c)]);
  }
}

template <int MaskType, int DstType>
void GradientFiller<MaskType, DstType>::FillSpan(Walker& walker, int tx, int ty, int y, int x0, int x1, const double* t,
                                                 const Mask* mask) {
  constexpr int kMaxChannels = 32;
  enum { kRunNone = -1, kRunSkip, kRunFirst, kRunLast, kRunMix };
  const int count = x1 - x0;
  Sample* dst[kMaxChannels];
  const int channels = std::min(m_channels, kMaxChannels);
  const int rowBase = DataStorage::Detail::kTileSize * (y - ty) - tx;
  for (int c = 0; c < channels; ++c) dst[c] = walker.writers[size_t(c)].template as<Sample>() + rowBase;
  const bool lengthOk = m_row.length > 0.0;
  const size_t stride = size_t(m_channels);
  const size_t last = m_stops.size() - 1;
  const uint64_t* rowDraws = walker.drawsReady
                                 ? walker.draws.data() + size_t(DataStorage::Detail::kTileSize) * size_t(y - ty) +
                                       size_t(x0 - tx)
                                 : nullptr;
  // The pixels go in order through the segment search (its state carries
  // from pixel to pixel); runs of pixels that share their brackets or an end
  // stop are then written a run at a time.
  int runKind = kRunNone, runStart = 0;
  Brackets brackets;
  auto flush = [&](int end) {
    if (runKind == kRunFirst || runKind == kRunLast) {
      const Sample* row = &m_table[(runKind == kRunLast ? last : 0) * stride];
      for (int c = 0; c < channels; ++c) std::fill(dst[c] + x0 + runStart, dst[c] + x0 + end, row[c]);
    } else if (runKind == kRunMix) {
      MixRun(walker, brackets, dst, y, x0, runStart, end, t, rowDraws);
    }
  };
  auto sameBrackets = [&]() {
    const Brackets& now = walker.brackets;
    return brackets.colorLow == now.colorLow && brackets.colorHigh == now.colorHigh &&
           brackets.opacityLow == now.opacityLow && brackets.opacityHigh == now.opacityHigh;
  };
  const int n = int(m_stops.size());
  constexpr double kInf = std::numeric_limits<double>::infinity();
  for (int i = 0; i < count; ++i) {
    if (!mask && runKind == kRunMix && m_positionsFinite) {
      // Pixels that stay in the open segment keep its brackets; the segment
      // search would leave everything as it is for them.
      const int cur = walker.segment;
      const double low = m_positions[size_t(cur)];
      const double high = cur < n - 2 ? m_positions[size_t(cur) + 1] : kInf;
      i += cur <= 0 ? GradientKernels::stayIn(m_level, t, i, count, -kInf, std::max(low, high))
                    : GradientKernels::stayIn(m_level, t, i, count, low, high);
      if (i >= count) break;
    } else if (!mask && (runKind == kRunFirst || runKind == kRunLast)) {
      const int end = runKind == kRunFirst ? 0 : 1;
      while (i < count && FillEnds::EndOf(t[i], lengthOk) == end) ++i;
      if (i >= count) break;
    }
    int kind;
    if (mask && !MaskSet(mask[rowBase + x0 + i])) {
      kind = kRunSkip;
    } else {
      const int end = FillEnds::EndOf(t[i], lengthOk);
      if (end >= 0) {
        kind = end == 0 ? kRunFirst : kRunLast;
      } else {
        FindSegment(walker, t[i]);
        kind = kRunMix;
      }
    }
    if (kind == runKind && (kind != kRunMix || sameBrackets())) continue;
    flush(i);
    runKind = kind;
    runStart = i;
    if (kind == kRunMix) brackets = walker.brackets;
  }
  flush(count);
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
  walker.brackets.colorLow = k;
  walker.brackets.colorHigh = k + 1;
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
    walker.brackets.colorLow = lo;
    walker.brackets.colorHigh = hi;
  }
  walker.brackets.opacityLow = k;
  walker.brackets.opacityHigh = k + 1;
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
    walker.brackets.opacityLow = lo;
    walker.brackets.opacityHigh = hi;
  }
}

}  // namespace Tavro::Document::Private

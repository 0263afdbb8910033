/*
 * Splits the work between a driver and a per-tile footprint. The driver derives the geometry,
 * fills the background or clears alpha, and for each tile decides whether to skip it, fill it
 * flat, or have the footprint read the source and draw. The footprint reads the shared geometry by
 * reference and writes through the driver's tile cursors, so the driver must finish its set-up and
 * switch the cursors to the tile before drawing starts. Opaque footprints wholly inside the source
 * take a shorter path without alpha weights, clamping or coverage.
 */
#pragma once
// The frame both matrix resamplers share: a destination rectangle drawn tile
// by tile through a transform from destination to source positions, with
// block pre-averaging of the source footprint when an affine transform
// shrinks by two or more, alpha-weighted taps, a coverage fade at the edges
// of the source, uniform footprints filled without per-pixel work, and
// progress with cancellation. A Mode supplies what differs: the colour set,
// the footprint widening, the tile size of the simple path, the taps and the
// store.
//
// Palette indices (ChannelId 12) are never blended: that channel takes the
// source sample under each mapped pixel centre. A transform that is singular
// or not finite draws nothing.

#include "core/ProgressData.h"
#include "processing/resample/BlockAverage.h"
#include "processing/resample/ResampleTraits.h"
#include "processing/resample/SamplingGeometry.h"
#include "storage/ChannelCopy.h"
#include "storage/InterleavedExchange.h"
#include "storage/PixelPlane.h"
#include "storage/TileGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Tavro::DataStorage::Detail {

// What a run works out once from its planes and transform and every tile's
// steps read: the source size, the colours drawn, the block pre-averaging
// and the footprint's scale.
template <class T>
struct MatrixGeometry {
  struct Position {
    double x, y;
  };

  const DAffineTransform* m = nullptr;
  int W = 0, H = 0;
  int n = 0;                   // colour channels drawn, the index channel apart
  std::vector<T> backgrounds;  // theirs, in that order
  // srcAlphaMatters is false when the source has no alpha or a uniformly opaque one, and alpha is
  // then not read at all.
  bool srcAlphaMatters = false, dstHasAlpha = false;
  bool affine = true, reduce = false;
  double fx = 1, fy = 1;               // the scale of each axis
  int kx = 1, ky = 1, dx = 1, dy = 1;  // the pre-averaging blocks

  Position mapped(double x, double y) const {
    const DPoint p = m->map(x, y);
    return {p.x, p.y};
  }
};

// The source footprint of one destination tile, pre-averaged in blocks
// when the transform shrinks, and the taps that draw the tile from it into
// the colour cursors (and alpha's, on the careful path).
template <class T, class Mode>
class MatrixFootprint {
public:
  using Rect = Tavro::Detail::RectT<int>;
  using Position = typename MatrixGeometry<T>::Position;

  // Stores references only. The geometry and the cursors are still empty here and are filled
  // before the first read.
  MatrixFootprint(const MatrixGeometry<T>& g, std::vector<DataChannel::TileReadWrite>& cursors,
                  DataChannel::TileReadWrite& alphaCursor)
      : m_g(g), m_cursors(&cursors), m_alphaCursor(&alphaCursor) {}

  // Reads s of the source (alpha as well on the careful path, where it
  // weights the taps) and makes the float grid the taps read.
  void read(const PixelPlane& src, const DataChannel* srcAlpha, const PixelFormat& format, const Rect& s,
            bool careful) {
    m_srcRect = s;
    m_acc.resize(size_t(m_g.n));
    const int w = s.width(), h = s.height();
    // At least one sample per pixel, so the buffer is not empty when no blended channel exists.
    m_buffer.resize(size_t(w) * size_t(h) * size_t(std::max(m_g.n, 1)));
    if (m_g.n > 0) tGetData<PixelPlane>(src, s, m_buffer.data(), uint32_t(size_t(w) * m_g.n * sizeof(T)), format);
    // Remembered for carefulPath, which uses plain kernel weights and a weight sum without alpha
    // when this is false.
    m_alphaRead = m_g.srcAlphaMatters && careful;
    if (m_alphaRead) {
      m_alphaBuffer.resize(size_t(w) * size_t(h));
      getData(*srcAlpha, s, m_alphaBuffer.data(), int32_t(size_t(w) * sizeof(T)));
    }
    if (m_g.reduce) {
      // The colours need alpha at full resolution as weights, so they are averaged first. Reducing
      // alpha first would pair source samples with block means.
      if (m_alphaRead) {
        blockAverageInterleavedWeighted<T>(m_g.kx, m_g.ky, w, h, m_buffer.data(), m_fsums, m_alphaBuffer.data(),
                                           m_weights, m_g.n);
        // Alpha goes through the interleaved form with one channel, so its blocks end up in the
        // same layout as those of the colours.
        blockAverageInterleaved<T>(m_g.kx, m_g.ky, w, h, m_alphaBuffer.data(), m_sums, 1);
      } else {
        blockAverageInterleaved<T>(m_g.kx, m_g.ky, w, h, m_buffer.data(), m_sums, m_g.n);
      }
      m_Wr = (w + m_g.kx - 1) / m_g.kx;
      m_Hr = (h + m_g.ky - 1) / m_g.ky;
    } else {
      m_Wr = w;
      m_Hr = h;
    }
    // Averaged blocks stay where their pixels were: a footprint 40 wide with kx = 4 has 10 cells
    // per row, but rows are still 40 apart.
    m_stride = w;
    // The grid as floats, converted once per tile instead of once per tap.
    if constexpr (ResampleTraits<T>::kIsFloat) {
      // Float samples are used in place, so the pointer holds until the next read resizes the
      // buffer.
      m_samples = m_buffer.data();
    } else {
      const size_t n = size_t(m_g.n), rowLength = size_t(m_Wr) * n;
      m_floats.resize(size_t(m_stride) * size_t(m_Hr) * n);
      for (int j = 0; j < m_Hr; ++j) {
        const T* from = m_buffer.data() + size_t(j) * size_t(m_stride) * n;
        float* to = m_floats.data() + size_t(j) * size_t(m_stride) * n;
        // Converts just the m_Wr cells in use and leaves the unused tail of each row alone.
        for (size_t e = 0; e < rowLength; ++e) to[e] = static_cast<float>(from[e]);
      }
      m_samples = m_floats.data();
    }
  }

  static constexpr int kTaps = Mode::kTaps;
  // ChannelIds 1 to 16 but alpha.
  static constexpr int kMaxChannels = 16;

  // Row-major over the taps from (i + kFirst, j + kFirst), every product
  // added to a sum that starts at 0.
  void simplePath(const Rect& tr, const Rect& tile) const {
    // Source position counted from sample centres. Under an identity transform pixel 3 has its
    // centre at 3.5 and yields 3.0, which is cell 3 with fraction 0.
    auto p = [this](int x, int y) {
      const Position q = m_g.mapped(x + 0.5, y + 0.5);
      return Position{q.x - 0.5, q.y - 0.5};
    };
    const Position p00 = p(tr.left, tr.top);
    Position ex{0, 0}, ey{0, 0};
    if (m_g.affine) {
      const Position p10 = p(tr.right - 1, tr.top), p01 = p(tr.left, tr.bottom - 1);
      // One pixel's step, taken from the first and last pixel of the tile's edge. This divides by
      // width - 1 and height - 1, so both sides must be at least 2, which the kSimpleMin test in
      // drawTiles has to guarantee.
      ex = {(p10.x - p00.x) / (tr.width() - 1), (p10.y - p00.y) / (tr.width() - 1)};
      ey = {(p01.x - p00.x) / (tr.height() - 1), (p01.y - p00.y) / (tr.height() - 1)};
    }
    const size_t pixelStride = size_t(m_g.n), rowStride = size_t(m_stride) * size_t(m_g.n);
    // One pixel from its grid cell (i, j) and the tap weights of both axes.
    auto draw = [&](size_t offset, int i, int j, const float* cw, const float* rw) {
      float w[kTaps * kTaps];
      // The kernel is separable, so a tap's weight is its column weight times its row weight.
      for (int r = 0; r < kTaps; ++r)
        for (int c = 0; c < kTaps; ++c) w[r * kTaps + c] = cw[c] * rw[r];
      const float* origin = m_samples + size_t(j + Mode::kFirst) * rowStride + size_t(i + Mode::kFirst) * pixelStride;
      float v[kMaxChannels];
      // Fixed counts for one to four channels let the compiler unroll the channel loop; other
      // counts use the general version.
      switch (m_g.n) {
      case 1: tapSums<1>(origin, rowStride, w, v); break;
      case 2: tapSums<2>(origin, rowStride, w, v); break;
      case 3: tapSums<3>(origin, rowStride, w, v); break;
      case 4: tapSums<4>(origin, rowStride, w, v); break;
      default: tapSums<0>(origin, rowStride, w, v); break;
      }
      for (int k = 0; k < m_g.n; ++k) (*m_cursors)[size_t(k)].template as<T>()[offset] = Mode::template store<T>(v[k]);
    };
    auto cell = [](float f, int& index, float* weights) {
      // The cast truncates towards zero and equals a floor here because drawTiles sends only
      // footprints inside the source this way and widens them for the taps.
      index = static_cast<int>(f);
      Mode::weights(f - static_cast<float>(index), weights);
    };
    if (m_g.affine && ex.y == 0.0 && ey.x == 0.0) {
      // No rotation: the walk gives every row the same columns and every
      // column the same rows, so each axis' cells and weights are found once.
      int ci[64], rj[64];
      float cws[64][kTaps], rws[64][kTaps];
      double qx = p00.x, qy = p00.y;
      // Advances by the same repeated addition as the general loop below.
      for (int x = 0; x < tr.width(); ++x, qx += ex.x)
        cell(static_cast<float>((qx - m_srcRect.left) / m_g.kx), ci[x], cws[x]);
      for (int y = 0; y < tr.height(); ++y, qy += ey.y)
        cell(static_cast<float>((qy - m_srcRect.top) / m_g.ky), rj[y], rws[y]);
      for (int y = 0; y < tr.height(); ++y)
        for (int x = 0; x < tr.width(); ++x)
          draw(size_t(tr.top + y - tile.top) * TileGrid::kTileSize + size_t(tr.left + x - tile.left), ci[x], rj[y],
               cws[x], rws[y]);
      return;
    }
    float cw[kTaps], rw[kTaps];
    // Rows and pixels of an affine map advance by constant steps from the first pixel, which saves
    // a full mapping each time.
    Position rowStart = p00;
    for (int y = tr.top; y < tr.bottom; ++y) {
      Position q = rowStart;
      for (int x = tr.left; x < tr.right; ++x) {
        // Under perspective the step changes from pixel to pixel, so each centre is mapped anew.
        if (!m_g.affine) q = p(x, y);
        const float fx = static_cast<float>((q.x - m_srcRect.left) / m_g.kx);
        const float fy = static_cast<float>((q.y - m_srcRect.top) / m_g.ky);
        // Only a perspective mapped pixel by pixel can leave the grid.
        if (m_g.affine || tapsInside(fx, fy)) {
          int i, j;
          cell(fx, i, cw);
          cell(fy, j, rw);
          draw(size_t(y - tile.top) * TileGrid::kTileSize + size_t(x - tile.left), i, j, cw, rw);
        }
        if (m_g.affine) q = {q.x + ex.x, q.y + ex.y};
      }
      if (m_g.affine) rowStart = {rowStart.x + ey.x, rowStart.y + ey.y};
    }
  }

  // Each channel's sum of sample x weight over the taps in row-major order
  // from 0. Channels innermost, so that the independent sums overlap; a
  // fixed count N keeps them in registers (0: any count).
  template <int N>
  void tapSums(const float* origin, size_t rowStride, const float* w, float* out) const {
    const int n = N > 0 ? N : m_g.n;
    const size_t pixelStride = size_t(n);
    // Sums are kept in a local array, which cannot alias the samples, and copied out at the end.
    float v[N > 0 ? N : kMaxChannels];
#pragma GCC unroll 4
    for (int k = 0; k < n; ++k) v[k] = 0.0f;
#pragma GCC unroll 4
    for (int r = 0; r < kTaps; ++r)
#pragma GCC unroll 4
      for (int c = 0; c < kTaps; ++c) {
        const float wt = w[r * kTaps + c];
        const float* px = origin + size_t(r) * rowStride + size_t(c) * pixelStride;
#pragma GCC unroll 4
        for (int k = 0; k < n; ++k) v[k] = v[k] + px[k] * wt;
      }
#pragma GCC unroll 4
    for (int k = 0; k < n; ++k) out[k] = v[k];
  }

  bool tapsInside(float fx, float fy) const {
    // Fails for NaN as well, and the upper bound keeps the integer casts below within range.
    if (!(fx >= 0.0f && fy >= 0.0f && fx < 1e8f && fy < 1e8f)) return false;
    const int i = static_cast<int>(fx), j = static_cast<int>(fy);
    // With m_Wr = 10, kTaps = 2 and kFirst = 0, column 8 passes because 8 + 2 = 10, and column 9
    // fails.
    return i + Mode::kFirst >= 0 && j + Mode::kFirst >= 0 && i + Mode::kFirst + kTaps <= m_Wr &&
           j + Mode::kFirst + kTaps <= m_Hr;
  }

  // Coverage of one axis: the part of the footprint s about q inside [0, S].
  static float axisCoverage(double q, double s, int S) {
    // For q = 0.25, s = 1 and S = 100 the footprint runs from -0.25 to 0.75, so a quarter lies
    // outside and the coverage is 0.75.
    const float lo = static_cast<float>(q - s / 2), hi = static_cast<float>(q + s / 2);
    const float sf = static_cast<float>(s), Sf = static_cast<float>(S);
    float out = 0.0f;
    if (hi > Sf)
      out = (hi - Sf) / sf;
    else if (lo < 0.0f)
      out = -lo / sf;
    const float c = 1.0f - out;
    return c < 0.0f ? 0.0f : std::min(1.0f, c);
  }

  void carefulPath(const Rect& tr, const Rect& tile, bool careful) {
    float cw[kTaps], rw[kTaps], w[kTaps * kTaps];
    int col[kTaps], row[kTaps];
    for (int y = tr.top; y < tr.bottom; ++y)
      for (int x = tr.left; x < tr.right; ++x) {
        const Position p = m_g.mapped(x + 0.5, y + 0.5);
        // Pixels landing more than one block outside the source keep the pre-fill. The negated
        // form also drops NaN, and what passes is small enough for the integer casts.
        if (!(p.x >= -m_g.kx && p.y >= -m_g.ky && p.x <= m_g.W + m_g.kx && p.y <= m_g.H + m_g.ky)) continue;
        const float fx = static_cast<float>((p.x - 0.5 - m_srcRect.left) / m_g.dx);
        const float fy = static_cast<float>((p.y - 0.5 - m_srcRect.top) / m_g.dy);
        int i = static_cast<int>(fx), j = static_cast<int>(fy);
        float t = fx - static_cast<float>(i), s = fy - static_cast<float>(j);
        // Turns truncation into a floor: fx = -0.25 gives i = 0 and t = -0.25, corrected to i = -1
        // and t = 0.75.
        if (t < 0.0f) {
          --i;
          t += 1.0f;
        }
        if (s < 0.0f) {
          --j;
          s += 1.0f;
        }
        // One cell beyond the grid is still drawn through clamped taps; anything farther is left
        // alone.
        if (i < -1 || i > m_Wr || j < -1 || j > m_Hr) continue;
        const bool border = Mode::isBorder(i, j, m_Wr, m_Hr);
        for (int c = 0; c < kTaps; ++c) {
          col[c] = i + Mode::kFirst + c;
          row[c] = j + Mode::kFirst + c;
          // Clamping repeats the edge samples. With two taps and m_Wr = 10, cell 9 reads column 9
          // twice.
          if (border) {
            col[c] = std::clamp(col[c], 0, m_Wr - 1);
            row[c] = std::clamp(row[c], 0, m_Hr - 1);
          }
        }
        Mode::weights(t, cw);
        Mode::weights(s, rw);
        for (int r = 0; r < kTaps; ++r)
          for (int c = 0; c < kTaps; ++c) {
            float v = cw[c] * rw[r];
            // Weighting by alpha keeps the hidden colour of transparent samples from bleeding into
            // the result.
            if (m_alphaRead) v = v * alphaWeight(col[c], row[r]);
            w[r * kTaps + c] = v;
          }
        std::fill(m_acc.begin(), m_acc.end(), 0.0f);
        for (int r = 0; r < kTaps; ++r)
          for (int c = 0; c < kTaps; ++c) {
            const float* px = m_samples + (size_t(row[r]) * size_t(m_stride) + size_t(col[c])) * size_t(m_g.n);
            for (int k = 0; k < m_g.n; ++k) m_acc[size_t(k)] += px[k] * w[r * kTaps + c];
          }
        // The same weights that scaled the colours, so dividing by their sum below undoes the
        // alpha scaling.
        const float wsum = Mode::weightSum(w, border, m_alphaRead);
        float coverage = 1.0f;
        // Interior pixels lie fully on the source and keep coverage 1.
        if (border) {
          double su = m_g.fx, sv = m_g.fy;
          if (!m_g.affine) {
            // Perspective has no constant scale, so the footprint is measured as the source
            // distance to the next pixel right and below, capped at 1.
            const Position px = m_g.mapped(x + 1.5, y + 0.5), py = m_g.mapped(x + 0.5, y + 1.5);
            su = std::min(1.0, std::sqrt((px.x - p.x) * (px.x - p.x) + (px.y - p.y) * (px.y - p.y)));
            sv = std::min(1.0, std::sqrt((py.x - p.x) * (py.x - p.x) + (py.y - p.y) * (py.y - p.y)));
          }
          coverage = axisCoverage(p.x, su, m_g.W) * axisCoverage(p.y, sv, m_g.H);
        }
        float a = 0.0f;
        // A rejected pixel is not written, so it stays transparent or keeps the background from
        // the pre-fill. The test comes before the division by wsum.
        if (!Mode::keep(coverage, wsum, a)) continue;
        for (float& v : m_acc) v = v / wsum;
        const size_t offset = size_t(y - tile.top) * TileGrid::kTileSize + size_t(x - tile.left);
        // Skipped when not careful, because drawTiles has then already set alpha for the whole
        // tile rectangle.
        if (m_g.dstHasAlpha && careful)
          m_alphaCursor->template as<T>()[offset] = Mode::template store<T>(a * ResampleTraits<T>::kOpaqueF);
        const bool composite = Mode::composites(m_g.dstHasAlpha, careful);
        for (int k = 0; k < m_g.n; ++k) {
          // With sample 200, a = 0.25 and background 100 the stored value is 200 * 0.25 + 100 *
          // 0.75 = 125.
          const float v = composite ? m_acc[size_t(k)] * a + static_cast<float>(m_g.backgrounds[size_t(k)]) * (1.0f - a)
                                    : m_acc[size_t(k)];
          (*m_cursors)[size_t(k)].template as<T>()[offset] = Mode::template store<T>(v);
        }
      }
  }

  // i and j are grid cells, and alpha shares the row stride of the colours whether or not blocks
  // were averaged.
  float alphaWeight(int i, int j) const {
    return ResampleTraits<T>::alphaWeight(m_alphaBuffer[size_t(j) * size_t(m_stride) + size_t(i)]);
  }

private:
  const MatrixGeometry<T>& m_g;
  std::vector<DataChannel::TileReadWrite>* m_cursors;
  DataChannel::TileReadWrite* m_alphaCursor;
  // Set by read for the current tile, so read has to come before either drawing path.
  bool m_alphaRead = false;
  int m_Wr = 0, m_Hr = 0, m_stride = 0;
  Rect m_srcRect;
  // Members rather than locals, so their capacity carries over from tile to tile.
  std::vector<T> m_buffer, m_alphaBuffer;
  std::vector<float> m_floats;
  // Points into m_buffer for float samples and into m_floats otherwise.
  const float* m_samples = nullptr;
  std::vector<BlockSum<T>> m_sums;
  std::vector<float> m_fsums, m_weights, m_acc;
};

// Built for one draw: run appends to the id, background and cursor lists without clearing them
// first, so an object serves a single call.
template <class T, class Mode>
class MatrixResampler {
public:
  using Rect = Tavro::Detail::RectT<int>;
  static constexpr int kIndex = 12;

  MatrixResampler(const PixelPlane& source, PixelPlane& destination, const DAffineTransform& m, ProgressData* progress,
                  const T* background)
      : m_src(source), m_dst(destination), m_m(m), m_progress(progress), m_background(background) {
    // m_m is a reference, so this is the address of the caller's transform, which must outlive the
    // run.
    m_g.m = &m_m;
  }

  // The order is fixed: the inverse feeds setUp, setUp lists the channels that prefill opens, and
  // drawTiles relies on both. An empty or undrawable request counts as finished and returns true.
  bool run(const Rect& requested) {
    const Rect clip = requested.intersected(Rect(0, 0, m_dst.width(), m_dst.height()));
    if (clip.isEmpty()) return true;
    // A singular or non-finite transform has no source positions to draw.
    if (!m_m.isInvertible()) return true;
    m_inv = m_m.inverted();
    ProgressData::RangeScope range(m_progress);
    // Progress counts pixels, limited to what a 32-bit step count can hold.
    if (m_progress)
      m_progress->beginSteps(int32_t(std::min<int64_t>(int64_t(clip.width()) * clip.height(), INT32_MAX)));
    setUp();
    prefill(clip);
    const bool finished = drawTiles(clip);
    // Reached after a cancelled run too, so the cursors are released on both outcomes.
    destroyTileCursors(m_cursors);
    m_alphaCursor.release();
    m_indexCursor.release();
    return finished;
  }

private:
  using Position = typename MatrixGeometry<T>::Position;

  void setUp() {
    m_g.W = m_src.width();
    m_g.H = m_src.height();
    PixelFormat colours = m_src.pixelFormat(Mode::kColourMask);
    // Alpha is read, weighted and written separately, so it must not appear among the blended
    // channels.
    colours.remove(kAlphaId);
    // The background follows the colour set including the index channel.
    int b = 0;
    for (int i = 0; i < colours.count; ++i) {
      const int id = colours.channels[i].id;
      // b also advances for the index channel. With channels 1 and 12 the caller passes two
      // values, and the second becomes the index background.
      const T value = m_background ? m_background[b] : ResampleTraits<T>::kOpaque;
      ++b;
      if (id == kIndex) {
        m_indexBackground = value;
        m_hasIndex = m_dst.hasChannel(kIndex);
        continue;
      }
      m_ids.push_back(id);
      m_g.backgrounds.push_back(value);
    }
    m_format = colours;
    // Without the index the format lists just the channels in m_ids, so interleaved samples line
    // up with the cursors.
    m_format.remove(kIndex);
    m_g.n = int(m_ids.size());
    const DataChannel* alpha = m_src.channel(kAlphaId);
    T a{};
    m_srcAlpha = alpha;
    // Fully opaque alpha would weight every sample by the same amount, so it is treated like no
    // alpha.
    m_g.srcAlphaMatters = alpha && !(alpha->isUniform(&a) && a == ResampleTraits<T>::kOpaque);
    m_g.dstHasAlpha = m_dst.hasChannel(kAlphaId);

    m_g.affine = std::fabs(m_m.m[2]) <= DAffineTransform::kEpsilon && std::fabs(m_m.m[5]) <= DAffineTransform::kEpsilon;
    m_g.fx = m_g.fy = 1.0;
    if (m_g.affine) {
      double lx = 0, ly = 0;
      unitStepLengths(m_inv, &lx, &ly);
      // The scale is the reciprocal of the step length measured on the inverse: 0.25 gives fx = 4
      // and blocks of kx = 4. A length near zero falls back to 1.
      m_g.fx = std::fabs(lx) <= DAffineTransform::kEpsilon ? 1.0 : 1.0 / lx;
      m_g.fy = std::fabs(ly) <= DAffineTransform::kEpsilon ? 1.0 : 1.0 / ly;
    }
    // Limited before the cast so that a huge scale fits an int. The fraction is dropped, so 2.7
    // gives blocks of 2, and enlargements give 1.
    m_g.kx = std::max(1, int(std::min(std::fabs(m_g.fx), 1e6)));
    m_g.ky = std::max(1, int(std::min(std::fabs(m_g.fy), 1e6)));
    m_g.reduce = m_g.kx >= 2 || m_g.ky >= 2;
    // Repeats kx or ky when blocks are averaged and is 1 otherwise.
    m_g.dx = m_g.reduce ? m_g.kx : 1;
    m_g.dy = m_g.reduce ? m_g.ky : 1;
  }

  void prefill(const Rect& clip) {
    // A destination with alpha starts transparent and its colours are left as they were; one
    // without alpha starts as background. Pixels that later steps skip keep this state.
    if (m_g.dstHasAlpha) {
      const T zero{};
      m_dst.writableChannel(kAlphaId)->fill(clip, &zero);
    } else {
      for (int k = 0; k < m_g.n; ++k) m_dst.writableChannel(m_ids[size_t(k)])->fill(clip, &m_g.backgrounds[size_t(k)]);
      if (m_hasIndex) m_dst.writableChannel(kIndex)->fill(clip, &m_indexBackground);
    }
    // Cursors are added in the order of m_ids, so index k means the same channel in ids,
    // backgrounds, channels and cursors.
    m_cursors.reserve(m_ids.size());
    for (int id : m_ids) {
      DataChannel* c = m_dst.writableChannel(id);
      m_channels.push_back(c);
      m_cursors.emplace_back(c, ~0u, 0);
    }
    if (m_g.dstHasAlpha) m_alphaCursor.reset(m_dst.writableChannel(kAlphaId));
    if (m_hasIndex) {
      m_srcIndex = m_src.channel(kIndex);
      m_indexCursor.reset(m_dst.writableChannel(kIndex));
    }
  }

  void setOver(DataChannel* c, const Rect& tileRect, uint32_t tileNumber, T value) {
    // A rectangle of full tile size covers the whole tile, which can then be filled by number.
    if (tileRect.width() == 64 && tileRect.height() == 64)
      c->fillTile(tileNumber, &value);
    else
      c->fill(tileRect, &value);
  }

  void step(const Rect& r) {
    if (m_progress) m_progress->step(r.width() * r.height());
  }

  bool drawTiles(const Rect& clip) {
    const Rect sourceRect(0, 0, m_g.W, m_g.H);
    // The drawn area does not meet the source at all, so the pre-fill is already the result.
    if (projectiveBounds(clip, sourceRect, m_m, m_inv).intersected(sourceRect).isEmpty()) return true;
    const uint32_t across = uint32_t(m_dst.tilesX());
    for (int ty = TileGrid::tileOf(clip.top); ty <= TileGrid::tileOf(clip.bottom - 1); ++ty)
      for (int tx = TileGrid::tileOf(clip.left); tx <= TileGrid::tileOf(clip.right - 1); ++tx) {
        const Rect tile = TileGrid::tileRect(tx, ty);
        const Rect tileRect = tile.intersected(clip);
        const uint32_t tileNumber = uint32_t(ty) * across + uint32_t(tx);
        const Rect B = projectiveBounds(tileRect, sourceRect, m_m, m_inv);
        // Nothing of the source falls on this tile, yet its pixels still count as progress.
        if (B.intersected(sourceRect).isEmpty()) {
          step(tileRect);
          continue;
        }
        const int kx = m_g.kx, ky = m_g.ky;
        // Widened by whole blocks so that taps beside the mapped area are read too. With kWiden =
        // 1 and kx = 4, a left edge of 10 becomes 6 and is then aligned to 4.
        Rect s(B.left - Mode::kWiden * kx, B.top - Mode::kWiden * ky, B.right + Mode::kWiden * kx,
               B.bottom + Mode::kWiden * ky);
        // Blocks start at multiples of k in the source, so neighbouring tiles average the same
        // groups of samples and meet without a seam.
        if (m_g.reduce && kx >= 2) alignToBlocks(s.left, s.right, kx);
        if (m_g.reduce && ky >= 2) alignToBlocks(s.top, s.bottom, ky);
        // Footprints reaching past the source stay careful, since their edge pixels need clamping
        // and coverage.
        bool careful = true;
        const bool inside = s.left >= 0 && s.top >= 0 && s.right <= m_g.W && s.bottom <= m_g.H;
        if (inside) {
          bool readSource = false;
          if (m_g.srcAlphaMatters) {
            T a{};
            if (!m_srcAlpha->isUniform(s, &a)) {
              readSource = true;
            } else {
              // Wholly transparent source leaves the pre-fill in place.
              if (a == T(0)) {
                step(tileRect);
                continue;
              }
              // Sets alpha for the whole rectangle at once. Partial opacity still goes on to the
              // careful path, which weights the colours and composites where the destination has
              // no alpha.
              if (m_g.dstHasAlpha) setOver(m_dst.writableChannel(kAlphaId), tileRect, tileNumber, a);
              if (a != ResampleTraits<T>::kOpaque) readSource = true;
            }
          } else if (m_g.dstHasAlpha) {
            setOver(m_dst.writableChannel(kAlphaId), tileRect, tileNumber, ResampleTraits<T>::kOpaque);
          }
          // The source is opaque throughout s from here on, so equal samples in each colour
          // channel allow a flat fill.
          if (!readSource) {
            m_values.resize(size_t(m_g.n));
            bool uniform = true;
            for (int k = 0; k < m_g.n && uniform; ++k)
              uniform = m_src.channel(m_ids[size_t(k)])->isUniform(s, &m_values[size_t(k)]);
            if (uniform) {
              for (int k = 0; k < m_g.n; ++k) setOver(m_channels[size_t(k)], tileRect, tileNumber, m_values[size_t(k)]);
              // Palette indices are outside the uniform test and may still vary across the tile.
              pickIndices(tileRect, tileNumber, B);
              step(tileRect);
              continue;
            }
            // Opaque and wholly inside: alpha is already set and no tap needs clamping.
            careful = false;
          }
        }
        m_footprint.read(m_src, m_srcAlpha, m_format, s.intersected(sourceRect), careful);
        for (auto& c : m_cursors) c.switchTo(tileNumber);
        if (m_g.dstHasAlpha && careful) m_alphaCursor.switchTo(tileNumber);
        // A strip one pixel wide or high has no second pixel to derive a step from, so it takes
        // the other path even though it is opaque.
        if (!careful && tileRect.width() >= Mode::kSimpleMin && tileRect.height() >= Mode::kSimpleMin)
          m_footprint.simplePath(tileRect, tile);
        else
          m_footprint.carefulPath(tileRect, tile, careful);
        pickIndices(tileRect, tileNumber, B);
        if (m_progress) {
          // Checked once the tile is complete, so a cancelled call leaves whole tiles drawn and
          // the rest pre-filled.
          if (m_progress->isCancelled()) return false;
          step(tileRect);
        }
      }
    return true;
  }

  // For k = 4, the range 13 to 30 grows to 12 to 32. A negative edge has no positive remainder and
  // stays put; the caller later clips it to 0, which is a block boundary too.
  static void alignToBlocks(int& lo, int& hi, int k) {
    int r = lo % k;
    if (r > 0) lo -= r;
    r = hi % k;
    if (r > 0) hi += k - r;
  }

  // Nearest source sample under each pixel centre for the index channel.
  void pickIndices(const Rect& tr, uint32_t tileNumber, const Rect& bounds) {
    // Needs the index channel on both sides: m_hasIndex is set only when the source lists it and
    // the destination holds it.
    if (!m_hasIndex || !m_srcIndex) return;
    const Rect b = bounds.intersected(Rect(0, 0, m_g.W, m_g.H));
    if (b.isEmpty()) return;
    m_indexBuffer.resize(size_t(b.width()) * size_t(b.height()));
    getData(*m_srcIndex, b, m_indexBuffer.data(), int32_t(size_t(b.width()) * sizeof(T)));
    m_indexCursor.switchTo(tileNumber);
    T* out = m_indexCursor.template as<T>();
    for (int y = tr.top; y < tr.bottom; ++y)
      for (int x = tr.left; x < tr.right; ++x) {
        const Position p = m_g.mapped(x + 0.5, y + 0.5);
        // Keeps the lookup inside the buffer; NaN fails the test as well, and such pixels keep
        // their index.
        if (!(p.x >= b.left && p.x < b.right && p.y >= b.top && p.y < b.bottom)) continue;
        // p is not negative after the test above, so the cast picks the sample whose cell contains
        // the point.
        const int sx = int(p.x) - b.left, sy = int(p.y) - b.top;
        out[size_t(TileGrid::elementInTile(x, y))] = m_indexBuffer[size_t(sy) * size_t(b.width()) + size_t(sx)];
      }
  }

  const PixelPlane& m_src;
  PixelPlane& m_dst;
  const DAffineTransform& m_m;
  DAffineTransform m_inv;
  ProgressData* m_progress;
  const T* m_background;

  MatrixGeometry<T> m_g;
  std::vector<int> m_ids;
  // One constant per blended channel, valid only while the current tile is tested and filled.
  std::vector<T> m_values;
  PixelFormat m_format;
  const DataChannel* m_srcAlpha = nullptr;
  bool m_hasIndex = false;
  T m_indexBackground{};
  const DataChannel* m_srcIndex = nullptr;
  std::vector<T> m_indexBuffer;
  std::vector<DataChannel*> m_channels;
  std::vector<DataChannel::TileReadWrite> m_cursors;
  DataChannel::TileReadWrite m_alphaCursor, m_indexCursor;
  // Holds a reference and pointers to the members declared before it, so the resampler must stay
  // where it was built; a copy would still point at the original.
  MatrixFootprint<T, Mode> m_footprint{m_g, m_cursors, m_alphaCursor};
};

}  // namespace Tavro::DataStorage::Detail

/*
 * Smooths a picture in three passes of a guided filter and then has noise data made for it.
 * MakeBlurViaGuided leads: src is filtered into A, A into B, and B into C, the last pass guided by
 * the grey or luminance of B. guidedFilter breaks each pass into box means and per-pixel tile
 * jobs; boxMean gets its means from running sums over rows that StripCache fetches. The tile jobs
 * report a stop by returning false, but boxMean returns nothing, so its callers ask isCancelled
 * after it. Scratch channels are reused for different quantities within a pass, so the order of
 * the steps matters.
 */
#include "retouch/GuidedBlur.h"

#include "core/StageWeights.h"
#include "retouch/GpuHooks.h"
#include "retouch/NoiseField.h"
#include "retouch/TileJob.h"
#include "storage/ChannelCopy.h"

#include <QString>
#include <QtGlobal>

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tavro::Document::Filters {

using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;
using namespace Detail;

namespace Detail {

// Strips of 64 whole rows of a float channel, read and written back through
// packed buffers; the strip loaded longest ago makes room for a new one.
class StripCache {
public:
  StripCache(DataChannel& channel, int capacity, bool writable)
      : m_channel(channel), m_width(channel.width()), m_height(channel.height()),
        m_strips((channel.height() + 63) / 64), m_writable(writable) {
    // At least one slot, even for an empty channel, and no more slots than strips. The strip count
    // is rounded up: 130 rows make 3 strips, the last with 2 rows.
    capacity = std::max(1, std::min(capacity, m_strips));
    m_slots.resize(size_t(capacity));
    m_index.assign(size_t(m_strips), -1);
  }
  ~StripCache() { flush(); }

  // Row 130 is row 2 of strip 2. The pointer holds only until a later call loads another strip
  // into the same slot, so use it before asking for further rows.
  const float* row(int y) { return slot(y >> 6).data.data() + size_t(y & 63) * size_t(m_width); }
  // The strip is loaded before it is changed, so pixels the caller doesn't write go back with the
  // values they had.
  float* writableRow(int y) {
    Slot& s = slot(y >> 6);
    s.modified = true;
    return s.data.data() + size_t(y & 63) * size_t(m_width);
  }
  void flush() {
    for (Slot& s : m_slots) writeBack(s);
  }

private:
  // A strip of -1 marks a slot that has held nothing yet; writeBack and the eviction in slot()
  // both test for it.
  struct Slot {
    int strip = -1;
    bool modified = false;
    std::vector<float> data;
  };
  Rect stripRect(int strip) const { return Rect(0, strip * 64, m_width, std::min(m_height, strip * 64 + 64)); }
  // Without m_writable nothing reaches the channel, which is what lets boxMean open its const
  // source through this class. Clearing the flag keeps a second flush, such as the one in the
  // destructor, from storing the same strip again.
  void writeBack(Slot& s) {
    if (s.strip >= 0 && s.modified && m_writable)
      DataStorage::setData(m_channel, stripRect(s.strip), s.data.data(), m_width * 4);
    s.modified = false;
  }
  // m_index maps a strip to its slot, or to -1 when it isn't loaded. On a miss the slot at m_next
  // is reused: its old strip must be written back and struck from m_index before the new data
  // overwrites it, or changes would be lost and the old strip would be found with the wrong rows.
  Slot& slot(int strip) {
    const int k = m_index[size_t(strip)];
    if (k >= 0) return m_slots[size_t(k)];
    Slot& s = m_slots[size_t(m_next)];
    writeBack(s);
    if (s.strip >= 0) m_index[size_t(s.strip)] = -1;
    s.data.resize(size_t(m_width) * 64);
    DataStorage::getData(m_channel, stripRect(strip), s.data.data(), m_width * 4);
    s.strip = strip;
    m_index[size_t(strip)] = m_next;
    // Slots are taken in a circle, so the next victim is the oldest load, not the least recently
    // used one.
    m_next = (m_next + 1) % int(m_slots.size());
    return s;
  }

  DataChannel& m_channel;
  int m_width, m_height, m_strips;
  bool m_writable;
  std::vector<Slot> m_slots;
  std::vector<int> m_index;
  int m_next = 0;
};

}  // namespace Detail

namespace {

// Column sums move by one row: element by element, four at a time.
void addRow(float* c, const float* row, int from, int to) {
  // The loads and stores are the unaligned kind because from may be any column. The second loop
  // takes up to three leftover elements: for 0 to 10, columns 0 to 7 go by fours and 8 and 9
  // singly.
  int x = from;
  for (; x + 4 <= to; x += 4) _mm_storeu_ps(c + x, _mm_add_ps(_mm_loadu_ps(c + x), _mm_loadu_ps(row + x)));
  for (; x < to; ++x) c[x] += row[x];
}
void subRow(float* c, const float* row, int from, int to) {
  int x = from;
  for (; x + 4 <= to; x += 4) _mm_storeu_ps(c + x, _mm_sub_ps(_mm_loadu_ps(c + x), _mm_loadu_ps(row + x)));
  for (; x < to; ++x) c[x] -= row[x];
}

// Only for a tile already known to be uniform in a float channel, since the value is received in a
// float.
float uniformValue(const DataChannel& c, uint32_t t) {
  float v = 0.0f;
  c.tileValue(t, &v);
  return v;
}

// A per-pixel job over float channels with the uniform-tile shortcut: when
// every input tile is uniform the output tile becomes uniform.
template <size_t N, class F>
bool floatJob(const Rect& rect, ProgressData* progress, const DataChannel* (&inputs)[N], DataChannel& out, F&& f) {
  // An input may also be the output, as X is in guidedFilter: each pixel's inputs are gathered
  // into v before its result is stored, and f sees no neighbours.
  DataChannel::TileReadOnly cursors[N];
  for (size_t k = 0; k < N; ++k) cursors[k].reset(inputs[k]);
  DataChannel::TileReadWrite w(out);
  return forEachTile(rect, progress, [&](int tx, int ty, const Rect& part) {
    if (part.isEmpty()) return;
    const uint32_t t = tileNumber(out, tx, ty);
    bool uniform = true;
    for (size_t k = 0; k < N && uniform; ++k) uniform = inputs[k]->isTileUniform(t);
    if (uniform) {
      float v[N];
      for (size_t k = 0; k < N; ++k) v[k] = uniformValue(*inputs[k], t);
      const float r = f(v);
      // The write cursor may still hold a tile from an earlier call, so it lets go before the tile
      // is filled. The fill covers the whole tile, not just part.
      w.release();
      out.fillTile(t, &r);
      return;
    }
    const float* p[N];
    for (size_t k = 0; k < N; ++k) {
      cursors[k].switchTo(t);
      p[k] = cursors[k].template as<float>();
    }
    w.switchTo(t);
    float* q = w.as<float>();
    for (int y = part.top; y < part.bottom; ++y)
      for (int x = part.left; x < part.right; ++x) {
        const int i = tileIndex(x, y);
        float v[N];
        for (size_t k = 0; k < N; ++k) v[k] = p[k][i];
        q[i] = f(v);
      }
  });
}

// Last step of the filter: a * g + b for each pixel, clamped to 0..1 before fromFraction turns it
// into the output type. The clamp is needed because a line fitted to averaged coefficients can
// overshoot: a = 1.5, g = 0.9, b = -0.2 gives 1.15, stored as 1.
template <class T>
bool resultJob(const Rect& rect, ProgressData* progress, const DataChannel& meanA, const DataChannel& meanB,
               const DataChannel& G, DataChannel& out) {
  DataChannel::TileReadOnly ra(&meanA), rb(&meanB), rg(&G);
  DataChannel::TileReadWrite w(out);
  auto q = [](float a, float b, float g) { return std::min(std::max(a * g + b, 0.0f), 1.0f); };
  return forEachTile(rect, progress, [&](int tx, int ty, const Rect& part) {
    if (part.isEmpty()) return;
    const uint32_t t = tileNumber(out, tx, ty);
    if (meanA.isTileUniform(t) && meanB.isTileUniform(t) && G.isTileUniform(t)) {
      const T v = fromFraction<T>(q(uniformValue(meanA, t), uniformValue(meanB, t), uniformValue(G, t)));
      w.release();
      out.fillTile(t, &v);
      return;
    }
    ra.switchTo(t), rb.switchTo(t), rg.switchTo(t), w.switchTo(t);
    const float* a = ra.as<float>();
    const float* b = rb.as<float>();
    const float* g = rg.as<float>();
    T* o = w.as<T>();
    for (int y = part.top; y < part.bottom; ++y)
      for (int x = part.left; x < part.right; ++x) {
        const int i = tileIndex(x, y);
        o[i] = fromFraction<T>(q(a[i], b[i], g[i]));
      }
  });
}

// Luminance with the Rec. 601 weights, which add up to 1, so a grey pixel keeps its value; pure
// red gives 0.299. The source must have red, green and blue channels, all of type T.
template <class T>
bool lumJob(const Rect& rect, ProgressData* progress, const PixelPlane& src, DataChannel& dst) {
  DataChannel::TileReadOnly cr(src.channel(kChannelRed)), cg(src.channel(kChannelGreen)), cb(src.channel(kChannelBlue));
  DataChannel::TileReadWrite w(dst);
  return forEachTile(rect, progress, [&](int tx, int ty, const Rect& part) {
    if (part.isEmpty()) return;
    const uint32_t t = tileNumber(dst, tx, ty);
    cr.switchTo(t), cg.switchTo(t), cb.switchTo(t), w.switchTo(t);
    float* o = w.as<float>();
    for (int y = part.top; y < part.bottom; ++y)
      for (int x = part.left; x < part.right; ++x) {
        const int i = tileIndex(x, y);
        const float r = float(fraction<T>(cr.as<T>()[i]));
        const float g = float(fraction<T>(cg.as<T>()[i]));
        const float b = float(fraction<T>(cb.as<T>()[i]));
        o[i] = 0.299f * r + 0.587f * g + 0.114f * b;
      }
  });
}

// An empty result is returned before clipping. Near the border the growth is cut off: left 2 grown
// by 8 becomes 0, not -6.
Rect grow(const Rect& r, int by, int width, int height) {
  Rect g(r.left - by, r.top - by, r.right + by, r.bottom + by);
  if (!g.isEmpty()) g = g.intersected(Rect(0, 0, width, height));
  return g;
}

}  // namespace

// Radii grow with the shorter side between 500 and 2500 pixels and stay constant outside that
// range. Up to 500 they are r 3, s 1, M 7; at 1500, t is 0.5 and they are 6, 5 and 26; from 2500
// on they are 8, 8 and 40.
GuidedRadii guidedRadii(int width, int height) {
  const int m = std::min(width, height);
  GuidedRadii g{3, 1, 0};
  if (m > 500) {
    const float t = std::min(float(m - 500) / 2000.0f, 1.0f);
    g.r = 3 + int(std::floor(5.0f * t + 0.5f));
    g.s = 1 + int(std::floor(7.0f * t + 0.5f));
  }
  g.M = 4 * g.s + g.r;
  return g;
}

// Writes the mean of each pixel's window, cut at the image border, for the pixels of region. dst
// must not be src: strips of the source are loaded while results are already being written back.
// After a cancel, dst is only partly filled.
void boxMean(DataChannel& dst, const DataChannel& src, int rx, int ry, const Tavro::Detail::Region& region,
             ProgressData* progress) {
  const int w = src.width(), h = src.height();
  // Keeps the window narrower than the image, so it never passes both borders at once; the window
  // counts below rely on this. Width 10 with rx 7 gives rx 4, a window of 9. For tiny images the
  // result can be -1, which the next lines raise to 0.
  rx = rx < w / 2 ? rx : w / 2 - 1;
  ry = ry < h / 2 ? ry : h / 2 - 1;
  rx = std::max(rx, 0);
  ry = std::max(ry, 0);
  int total = 0;
  for (const Rect& r : region) total += r.height();
  if (progress) {
    progress->pushRange();
    progress->beginSteps(total);
  }
  // A rectangle whose windows see one value gets that value exactly, as
  // uniform tiles; running sums would wobble in the last bits.
  std::vector<Rect> rects;
  for (const Rect& r : region) {
    const Rect reach = Rect(r.left - rx, r.top - ry, r.right + rx, r.bottom + ry).intersected(src.bounds());
    float value = 0.0f;
    if (src.isUniform(reach, &value)) {
      dst.fill(r, &value);
      if (progress) progress->step(r.height());
    } else {
      rects.push_back(r);
    }
  }
  if (rects.empty()) {
    if (progress) progress->popRange();
    return;
  }
  // Enough strips for the rows from y - ry - 1 to y + ry that the moving window touches, so none
  // is reloaded at every step. Radius 8 gives 2 strips, radius 40 gives 4. Too few would cost time
  // but not change the result, as each row is used as soon as it is fetched.
  const int capacity = (4 * std::max(rx, ry) + 1 + 63) / 64 + 1;
  StripCache in(const_cast<DataChannel&>(src), capacity, false);
  StripCache out(dst, capacity, true);
  // Up to four output rows at a time: each keeps its own column sums and
  // its own running row sum, in the same order as one row at a time, so the
  // four dependency chains overlap without changing a bit of the result.
  constexpr int kRows = 4;
  std::vector<float> cols(size_t(kRows) * size_t(w));
  std::vector<float> outRows(size_t(kRows) * size_t(w));
  bool stop = false;
  for (const Rect& r : rects) {
    if (stop) break;
    const int cl = std::max(r.left - rx, 0), cr = std::min(r.right + rx, w);
    const int first = std::max(r.top - ry, 0);
    float* current = cols.data();
    std::fill(current, current + w, 0.0f);
    // Stops one row short of the first window, because the loop below adds row y + ry itself. With
    // top 100 and ry 3, rows 97 to 102 are summed here; y = 100 adds 103, and y = 101 drops 97 and
    // adds 104.
    for (int y = first; y < std::min(r.top + ry, h); ++y) {
      addRow(current, in.row(y), cl, cr);
    }
    for (int y0 = r.top; y0 < r.bottom && !stop; y0 += kRows) {
      const int k = std::min(kRows, r.bottom - y0);
      float* c[kRows];
      int cy[kRows];
      for (int j = 0; j < k; ++j) {
        c[j] = cols.data() + size_t(j) * size_t(w);
        // Each row starts from the finished sums of the row above, so the copy must come before
        // the subtraction and addition. Row 0 of a group already finds its state in place.
        if (c[j] != current) std::copy(current + cl, current + cr, c[j] + cl);
        const int y = y0 + j;
        // Rows above first were never added, so they must not be subtracted; rows below the image
        // don't exist.
        if (y - ry - 1 >= first) subRow(c[j], in.row(y - ry - 1), cl, cr);
        if (y + ry < h) addRow(c[j], in.row(y + ry), cl, cr);
        current = c[j];
        // Number of image rows in the window: cut at the top, whole, or cut at the bottom. With h
        // 10 and ry 2, y = 0 gives min(3, 5, 12) = 3 and y = 9 gives min(12, 5, 3) = 3.
        cy[j] = std::min({y + ry + 1, 2 * ry + 1, h + ry - y});
      }
      float sum[kRows] = {0.0f, 0.0f, 0.0f, 0.0f};
      // Like the column sums, these stop one column short; the first step at r.left adds column
      // r.left + rx.
      for (int j = 0; j < k; ++j)
        for (int x = std::max(r.left - rx, cl); x < std::min(r.left + rx, cr); ++x) sum[j] += c[j][x];
      // This branch and the one for the last one to three rows must do the same operations in the
      // same order, subtracting before adding. Float sums depend on order, so otherwise a row's
      // result would depend on how the rows were grouped.
      if (k == kRows) {
        float s0 = sum[0], s1 = sum[1], s2 = sum[2], s3 = sum[3];
        float* o0 = outRows.data();
        float* o1 = o0 + w;
        float* o2 = o1 + w;
        float* o3 = o2 + w;
        for (int x = r.left; x < r.right; ++x) {
          const int cx = std::min({x + rx + 1, 2 * rx + 1, w + rx - x});
          if (x - rx - 1 >= cl) {
            const int i = x - rx - 1;
            s0 -= c[0][i], s1 -= c[1][i], s2 -= c[2][i], s3 -= c[3][i];
          }
          if (x + rx < cr) {
            const int i = x + rx;
            s0 += c[0][i], s1 += c[1][i], s2 += c[2][i], s3 += c[3][i];
          }
          o0[x] = s0 / float(cx * cy[0]);
          o1[x] = s1 / float(cx * cy[1]);
          o2[x] = s2 / float(cx * cy[2]);
          o3[x] = s3 / float(cx * cy[3]);
        }
      } else {
        for (int x = r.left; x < r.right; ++x) {
          const bool leaving = x - rx - 1 >= cl, entering = x + rx < cr;
          const int cx = std::min({x + rx + 1, 2 * rx + 1, w + rx - x});
          for (int j = 0; j < k; ++j) {
            if (leaving) sum[j] -= c[j][x - rx - 1];
            if (entering) sum[j] += c[j][x + rx];
            outRows[size_t(j) * size_t(w) + size_t(x)] = sum[j] / float(cx * cy[j]);
          }
        }
      }
      // The last state continues as the first of the next group.
      if (current != cols.data()) std::copy(current + cl, current + cr, cols.data() + cl);
      current = cols.data();
      for (int j = 0; j < k; ++j) {
        const float* src = outRows.data() + size_t(j) * size_t(w);
        // Only the rectangle's columns are copied, so neighbouring pixels in the strip stay as
        // they were. A row is stored before the cancel check, and the flush after the loops still
        // writes the finished rows out.
        std::copy(src + r.left, src + r.right, out.writableRow(y0 + j) + r.left);
        if (progress) progress->step();
        if (isCancelled(progress)) {
          stop = true;
          break;
        }
      }
    }
  }
  out.flush();
  if (progress) progress->popRange();
}

// The type codes select the sample type of src, while dst must be float. Another code returns true
// and leaves dst untouched.
bool MakeLum_PP(int type, const Rect& rect, ProgressData* progress, const PixelPlane& src, DataChannel& dst) {
  switch (type) {
    case -1: return lumJob<uint8_t>(rect, progress, src, dst);
    case -2: return lumJob<uint16_t>(rect, progress, src, dst);
    case -3: return lumJob<float>(rect, progress, src, dst);
    case -4: return lumJob<double>(rect, progress, src, dst);
    default: return true;
  }
}

// Fits p = a * guide + b in every window, averages a and b over the windows covering a pixel, and
// applies them to the guide. Alpha is left out.
bool guidedFilter(const PixelPlane& P, PixelPlane& O, const DataChannel& guide, int r, const Rect& R,
                  ProgressData* progress) {
  const int w = P.width(), h = P.height();
  // The means of a and b over R need a and b up to r outside it, which in turn need inputs r
  // further out. With r 8 and a left edge of 100, R1 starts at 92 and R2 at 84.
  const Rect R1 = grow(R, r, w, h);
  const Rect R2 = grow(R1, r, w, h);
  const uint32_t ids = P.channelMask() & ~(1u << kChannelAlpha);
  int n = 0;
  for (int id = 1; id < 31; ++id)
    if (ids & (1u << id)) ++n;
  if (progress) progress->pushRange();
  // Four stages come before the channel loop and seven belong to each channel, one per call of
  // next(); three channels make 25. Adding or removing a stage means changing this count.
  const double share = 1.0 / double(7 * n + 4);
  auto next = [&]() {
    if (progress) progress->setProgress(share);
  };
  auto cancelled = [&]() { return isCancelled(progress); };
  auto leave = [&](bool ok) {
    if (progress) progress->popRange();
    return ok;
  };
  Tavro::Detail::Region reg1, reg;
  reg1 = R1;
  reg = R;

  DataChannel G(w, h, -3), meanI(w, h, -3), X(w, h, -3), corrI(w, h, -3), V(w, h, -3);
  DataChannel p(w, h, -3), meanP(w, h, -3), corrIp(w, h, -3);
  DataStorage::copy(G, guide, R2, R2.topLeft());
  next();
  boxMean(meanI, G, r, r, reg1, progress);
  if (cancelled()) return leave(false);
  next();
  {
    const DataChannel* in[1] = {&G};
    if (!floatJob(R2, progress, in, X, [](const float* v) { return v[0] * v[0]; })) return leave(false);
  }
  next();
  boxMean(corrI, X, r, r, reg1, progress);
  if (cancelled()) return leave(false);
  next();
  {
    const DataChannel* in[2] = {&corrI, &meanI};
    // Variance as mean of squares minus square of mean. Rounding can push it just below zero in
    // flat areas, so it is clamped, and V, the divisor of a, never falls below kGuidedEpsilon.
    if (!floatJob(R1, progress, in, V,
                  [](const float* v) { return std::max(v[0] - v[1] * v[1], 0.0f) + kGuidedEpsilon; }))
      return leave(false);
  }
  for (int id = 1; id < 31; ++id) {
    if (!(ids & (1u << id))) continue;
    DataStorage::copy(p, *P.channel(id), R2, R2.topLeft());
    next();
    boxMean(meanP, p, r, r, reg1, progress);
    if (cancelled()) return leave(false);
    // X starts as a copy of p and is then multiplied by the guide in place, leaving p whole.
    DataStorage::copy(X, p, R2, R2.topLeft());
    next();
    {
      const DataChannel* in[2] = {&G, &X};
      if (!floatJob(R2, progress, in, X, [](const float* v) { return v[0] * v[1]; })) return leave(false);
    }
    next();
    boxMean(corrIp, X, r, r, reg1, progress);
    if (cancelled()) return leave(false);
    next();
    {
      // a into X, then b into the corrI channel; a is computed from the
      // same four inputs the b step reads, so both use one job per tile.
      const DataChannel* in[4] = {&corrIp, &meanP, &meanI, &V};
      // Covariance over variance. Where the guide is flat the covariance is about 0, so a is near
      // 0 and b near meanP, which smooths; where the guide varies strongly and p equals it, a
      // nears 1 and b nears 0, which keeps the edge.
      if (!floatJob(R1, progress, in, X, [](const float* v) { return (v[0] - v[1] * v[2]) / v[3]; }))
        return leave(false);
      const DataChannel* in2[3] = {&meanP, &X, &meanI};
      // corrI is free for b since V was finished before the loop. This step shares the stage of a,
      // so it gets no progress of its own.
      if (!floatJob(R1, nullptr, in2, corrI, [](const float* v) { return v[0] - v[1] * v[2]; })) return leave(false);
    }
    next();
    // From here meanP holds the mean of a, and below p holds the mean of b. Both overwrite values
    // that a and b were computed from, so these calls can't move up.
    boxMean(meanP, X, r, r, reg, progress);
    if (cancelled()) return leave(false);
    next();
    boxMean(p, corrI, r, r, reg, progress);
    if (cancelled()) return leave(false);
    next();
    DataChannel* out = O.detachChannel(0, id);
    bool ok = true;
    switch (out->type()) {
      case -1: ok = resultJob<uint8_t>(R, progress, meanP, p, G, *out); break;
      case -2: ok = resultJob<uint16_t>(R, progress, meanP, p, G, *out); break;
      case -3: ok = resultJob<float>(R, progress, meanP, p, G, *out); break;
      case -4: ok = resultJob<double>(R, progress, meanP, p, G, *out); break;
      default: break;
    }
    if (!ok || cancelled()) return leave(false);
  }
  return leave(true);
}

bool MakeBlurViaGuided(const Rect& rect, int width, int height, bool gpuForbidden, const PixelPlane& src,
                       const DataChannel& guide, PixelPlane& A, PixelPlane& B, PixelPlane& C, DataChannel& D,
                       ProgressData* progress) {
  const QString what = QStringLiteral("(%1,%2,%3,%4), %5 GPU")
                           .arg(rect.left)
                           .arg(rect.top)
                           .arg(rect.right)
                           .arg(rect.bottom)
                           .arg(gpuForbidden ? QStringLiteral("no") : QStringLiteral("use"));
  // Kept in a named variable because constData() points into it and the later messages, also those
  // from fail, still use it.
  const QByteArray label = what.toLatin1();
  qWarning("MakeBlurViaGuided(%s) started", label.constData());
  const GuidedRadii radii = guidedRadii(width, height);
  DataStorage::StageWeights weights;
  // begin() looks these up by name, so the strings here and there must match.
  weights.add(QStringLiteral("structure1"), 3.0);
  weights.add(QStringLiteral("structure2"), 3.0);
  weights.add(QStringLiteral("makeLum"), 1.0);
  weights.add(QStringLiteral("structure3"), 3.0);
  weights.add(QStringLiteral("makeNoise"), 1.0);
  if (progress) progress->pushRange();
  auto begin = [&](const char* name) {
    if (progress) progress->setProgress(weights.fraction(QString::fromLatin1(name)));
  };
  auto fail = [&]() {
    qWarning("MakeBlurViaGuided(%s) canceled", label.constData());
    if (progress) progress->popRange();
    return false;
  };
  if (!gpuForbidden) (void)Gpu::isGPUEnabled();  // never on: the processor path below runs
  do {
    // The third pass has radius M and reads B and L up to 2 * M outside rect, so the stages before
    // it work on this larger area; M 40 means 80 pixels on each side, less at the border.
    const Rect ext = grow(rect, 2 * radii.M, width, height);
    begin("structure1");
    if (!guidedFilter(src, A, guide, radii.r, ext, progress) || isCancelled(progress)) return fail();
    begin("structure2");
    if (!guidedFilter(A, B, guide, radii.s + radii.r, ext, progress) || isCancelled(progress)) return fail();
    begin("makeLum");
    DataChannel L(guide.width(), guide.height(), -3);
    if (B.hasChannel(kChannelGrey)) {
      // The copy reports no progress itself, so it counts as a single step in a range of its own.
      if (progress) {
        progress->pushRange();
        progress->beginSteps(1);
      }
      DataStorage::copy(L, *B.channel(kChannelGrey), L.bounds(), Point(0, 0));
      if (progress) {
        progress->step();
        progress->popRange();
      }
    } else if (!MakeLum_PP(B.channelType(kChannelRed), ext, progress, B, L)) {
      return fail();
    }
    if (isCancelled(progress)) return fail();
    begin("structure3");
    // Only this pass is confined to rect; A and B hold results over the wider ext.
    if (!guidedFilter(B, C, L, radii.M, rect, progress) || isCancelled(progress)) return fail();
  } while (Gpu::takeErrorFlag());
  begin("makeNoise");
  if (!MakeNoiseData(rect, width, height, D, progress)) return fail();
  qWarning("MakeBlurViaGuided(%s) finished", label.constData());
  if (progress) progress->popRange();
  return true;
}

}  // namespace Tavro::Document::Filters

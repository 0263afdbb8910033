#include "retouch/kernels/GuidedBlur.h"

#include "core/StageWeights.h"
#include "GPGPU/OpenCLlayout.h"
#include "retouch/kernels/BriselGPUFilter.h"
#include "retouch/kernels/GuidedBands.h"
#include "retouch/kernels/NoiseField.h"
#include "retouch/kernels/RowSums.h"
#include "retouch/kernels/StageClock.h"
#include "retouch/kernels/TileJob.h"
#include "storage/BandFlow.h"
#include "storage/ChannelCopy.h"
#include "storage/RowHandOff.h"
#include "storage/TileGrid.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace Tavro::Document::Filters {

using DataStorage::TileGrid::elementInTile;

using DataStorage::ChannelDone;
using DataStorage::ChannelRowsDone;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;
using namespace Detail;

namespace {

// The regularisation the GPU guided filter is given.
constexpr float kGpuGuidedEpsilon = 0.01f;
constexpr int kTileRows = DataStorage::TileGrid::kTileSize;
// A box mean goes in bands of this many rows (whole tile rows); a job takes
// this many columns of the band's column sums and of its writing into the
// tiles, or this many of its rows' running sums, four interleaved at a time.
constexpr int kBandRows = 256;
constexpr int kBandColumns = 256;
constexpr int kBandSumRows = 16;

std::atomic<bool> g_blurChain{true};

float uniformValue(const DataChannel& c, uint32_t t) {
  float v = 0.0f;
  c.tileValue(t, &v);
  return v;
}

// A per-pixel job over float channels with the uniform-tile shortcut: when
// every input tile is uniform the output tile becomes uniform.
template <size_t N, class F>
bool floatJob(const Rect& rect, ProgressData* progress, const DataChannel* (&inputs)[N], DataChannel& out, F&& f) {
  return forEachTileParallel(rect, progress, [&]() {
    return [&, cursors = std::array<DataChannel::TileReadOnly, N>(), w = DataChannel::TileReadWrite(out)](
               int tx, int ty, const Rect& part) mutable {
      if (part.isEmpty()) return;
      const uint32_t t = tileNumber(out, tx, ty);
      bool uniform = true;
      for (size_t k = 0; k < N && uniform; ++k) uniform = inputs[k]->isTileUniform(t);
      if (uniform) {
        float v[N];
        for (size_t k = 0; k < N; ++k) v[k] = uniformValue(*inputs[k], t);
        const float r = f(v);
        w.release();
        out.fillTile(t, &r);
        return;
      }
      const float* p[N];
      for (size_t k = 0; k < N; ++k) {
        if (!cursors[k].channel()) cursors[k].reset(inputs[k]);
        cursors[k].switchTo(t);
        p[k] = cursors[k].template as<float>();
      }
      w.switchTo(t);
      float* q = w.as<float>();
      for (int y = part.top; y < part.bottom; ++y)
        for (int x = part.left; x < part.right; ++x) {
          const int i = elementInTile(x, y);
          float v[N];
          for (size_t k = 0; k < N; ++k) v[k] = p[k][i];
          q[i] = f(v);
        }
    };
  });
}

template <class T>
bool resultJob(const Rect& rect, ProgressData* progress, const DataChannel& meanA, const DataChannel& meanB,
               const DataChannel& G, DataChannel& out) {
  auto q = [](float a, float b, float g) { return std::min(std::max(a * g + b, 0.0f), 1.0f); };
  return forEachTileParallel(rect, progress, [&]() {
    return [&, ra = DataChannel::TileReadOnly(&meanA), rb = DataChannel::TileReadOnly(&meanB),
            rg = DataChannel::TileReadOnly(&G),
            w = DataChannel::TileReadWrite(out)](int tx, int ty, const Rect& part) mutable {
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
          const int i = elementInTile(x, y);
          o[i] = fromFraction<T>(q(a[i], b[i], g[i]));
        }
    };
  });
}

template <class T>
bool lumJob(const Rect& rect, ProgressData* progress, const PixelPlane& src, DataChannel& dst) {
  return forEachTileParallel(rect, progress, [&]() {
    return [&, cr = DataChannel::TileReadOnly(src.channel(kChannelRed)),
            cg = DataChannel::TileReadOnly(src.channel(kChannelGreen)),
            cb = DataChannel::TileReadOnly(src.channel(kChannelBlue)),
            w = DataChannel::TileReadWrite(dst)](int tx, int ty, const Rect& part) mutable {
      if (part.isEmpty()) return;
      const uint32_t t = tileNumber(dst, tx, ty);
      cr.switchTo(t), cg.switchTo(t), cb.switchTo(t);
      enterToWrite(w, t, part);
      float* o = w.as<float>();
      for (int y = part.top; y < part.bottom; ++y)
        for (int x = part.left; x < part.right; ++x) {
          const int i = elementInTile(x, y);
          const float r = float(fraction<T>(cr.as<T>()[i]));
          const float g = float(fraction<T>(cg.as<T>()[i]));
          const float b = float(fraction<T>(cb.as<T>()[i]));
          o[i] = 0.299f * r + 0.587f * g + 0.114f * b;
        }
    };
  });
}

}  // namespace

namespace Detail {
void setBlurChain(bool on) {
  g_blurChain.store(on);
}
}  // namespace Detail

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

namespace {

// Whether src x factor, as the float products a per-pixel step would store,
// holds one value over r (bit for bit, as DataChannel::isUniform compares);
// value gets it. Stops at the first pixel that differs.
bool productUniform(const DataChannel& src, const DataChannel& factor, const Rect& r, float* value) {
  if (r.isEmpty()) return true;
  const Rect clipped = r.intersected(src.bounds());
  if (clipped.isEmpty()) return true;
  bool known = false;
  uint32_t ref = 0;
  auto same = [&](float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    if (!known) {
      ref = bits;
      known = true;
      return true;
    }
    return bits == ref;
  };
  const DataChannel::TileRange range = DataChannel::tileRange(clipped);
  DataChannel::TileReadOnly a(&src), b(&factor);
  for (uint32_t ty = range.row0; ty < range.row1; ++ty)
    for (uint32_t tx = range.col0; tx < range.col1; ++tx) {
      const uint32_t t = ty * src.tilesAcross() + tx;
      if (src.isTileUniform(t) && factor.isTileUniform(t)) {
        if (!same(uniformValue(src, t) * uniformValue(factor, t))) return false;
        continue;
      }
      a.switchTo(t), b.switchTo(t);
      const float* pa = a.as<float>();
      const float* pb = b.as<float>();
      const Rect part = src.tileRect(t).intersected(clipped);
      for (int y = part.top; y < part.bottom; ++y)
        for (int x = part.left; x < part.right; ++x) {
          const int i = elementInTile(x, y);
          if (!same(pa[i] * pb[i])) return false;
        }
    }
  if (value) std::memcpy(value, &ref, sizeof ref);
  return true;
}

// boxMean of src, or with a factor of src x factor: the products are formed
// as the column sums read them, so no plane of them is stored.
void boxMeanOf(DataChannel& dst, const DataChannel& src, const DataChannel* factor, int rx, int ry,
               const Tavro::Detail::Region& region, ProgressData* progress) {
  const int w = src.width(), h = src.height();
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
    if (factor ? productUniform(src, *factor, reach, &value) : src.isUniform(reach, &value)) {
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
  // Bands of whole tile rows. Each column keeps one running sum from the
  // top of the rectangle down, so the column sums of a band are computed one
  // tile column per job; then every row's running sum across, a few rows per
  // job, each in the order of a single pass; then the band into the tiles.
  const uint32_t across = src.tilesAcross();
  // A run makes dozens of box means on one thread: their band buffers stay
  // with the thread instead of being allocated and faulted in each time.
  // Every element is written before it is read, so nothing is cleared.
  // A box mean that starts while this thread waits inside another (a pool
  // job run meanwhile) takes buffers of its own.
  thread_local std::vector<float> t_buffers;
  thread_local bool t_buffersInUse = false;
  std::vector<float> own;
  const bool nested = t_buffersInUse;
  std::vector<float>& buffers = nested ? own : t_buffers;
  struct InUse {
    bool& flag;
    bool was;
    ~InUse() { flag = was; }
  } inUse{t_buffersInUse, t_buffersInUse};
  t_buffersInUse = true;
  const size_t bandFloats = size_t(kBandRows) * size_t(w);
  if (buffers.size() < 2 * bandFloats + size_t(w)) buffers.resize(2 * bandFloats + size_t(w));
  float* const colBandData = buffers.data();
  float* const outBandData = colBandData + bandFloats;
  float* const colsData = outBandData + bandFloats;
  auto groups = [](int from, int to, int per) { return (to - from + per - 1) / per; };
  bool stop = false;
  for (const Rect& r : rects) {
    if (stop) break;
    // The rows of the rectangle's column sums, top to bottom, and the
    // columns of its rows' running sums across, left to right: those sum
    // the columns cl .. cr - 1.
    DataStorage::BandFlow rows(r.top, ry, h);
    const DataStorage::BandFlow columns(r.left, rx, w);
    const int cl = columns.first(), cr = std::min(r.right + rx, w);
    // Column pieces start on tile columns so a piece reads whole tile rows.
    const int pieceLeft = cl / kTileRows * kTileRows;
    for (int y0 = r.top; y0 < r.bottom && !stop;) {
      const int y1 = std::min(r.bottom, (y0 / kBandRows + 1) * kBandRows);
      const int k = y1 - y0;
      runTileRows(0, groups(pieceLeft, cr, kBandColumns), [&](uint32_t a, uint32_t b) {
        DataChannel::TileReadOnly leaving(&src), entering(&src), leavingFactor(factor), enteringFactor(factor);
        float products[kTileRows];
        // Row y of tile column tc, indexed by x; with a factor the row's
        // products, formed for x0 <= x < x1.
        auto row = [&](DataChannel::TileReadOnly& cursor, DataChannel::TileReadOnly& factorCursor, int y, int tc,
                       int x0, int x1) -> const float* {
          const uint32_t t = uint32_t(y / kTileRows) * across + uint32_t(tc);
          const size_t offset = size_t(y % kTileRows) * size_t(kTileRows);
          cursor.switchTo(t);
          const float* in = cursor.as<float>() + offset - size_t(tc) * size_t(kTileRows);
          if (!factor) return in;
          factorCursor.switchTo(t);
          const float* f = factorCursor.as<float>() + offset - size_t(tc) * size_t(kTileRows);
          float* q = products - size_t(tc) * size_t(kTileRows);
          for (int x = x0; x < x1; ++x) q[x] = in[x] * f[x];
          return q;
        };
        for (int tc = pieceLeft / kTileRows + int(a) * (kBandColumns / kTileRows);
             tc <
             std::min(pieceLeft / kTileRows + int(b) * (kBandColumns / kTileRows), DataStorage::TileGrid::tilesFor(cr));
             ++tc) {
          const int x0 = std::max(cl, tc * kTileRows), x1 = std::min(cr, tc * kTileRows + kTileRows);
          float* c = colsData;
          if (!rows.started()) std::fill(c + x0, c + x1, 0.0f);
          rows.columnPart(
              y1, [&](int y) { nextColumnSums(c, c, nullptr, row(entering, enteringFactor, y, tc, x0, x1), x0, x1); },
              [&](int y, int out, int in) {
                if (out >= 0) {
                  const float* l = row(leaving, leavingFactor, out, tc, x0, x1);
                  for (int x = x0; x < x1; ++x) c[x] -= l[x];
                }
                if (in >= 0) nextColumnSums(c, c, nullptr, row(entering, enteringFactor, in, tc, x0, x1), x0, x1);
                std::copy(c + x0, c + x1, colBandData + size_t(y - y0) * size_t(w) + size_t(x0));
              });
        }
      });
      rows.moveTo(y1);
      runTileRows(0, groups(0, k, kBandSumRows), [&](uint32_t a, uint32_t b) {
        for (int j0 = int(a) * kBandSumRows; j0 < std::min(k, int(b) * kBandSumRows); j0 += kSumRows) {
          runningRowSums(colBandData + size_t(j0) * size_t(w), outBandData + size_t(j0) * size_t(w),
                         std::min(kSumRows, k - j0), y0 + j0, r.right, rows, columns);
        }
      });
      const int outLeft = r.left / kTileRows * kTileRows;
      runTileRows(0, groups(outLeft, r.right, kBandColumns), [&](uint32_t a, uint32_t b) {
        for (int tc = outLeft / kTileRows + int(a) * (kBandColumns / kTileRows);
             tc < std::min(outLeft / kTileRows + int(b) * (kBandColumns / kTileRows),
                           DataStorage::TileGrid::tilesFor(r.right));
             ++tc) {
          const int x0 = std::max(r.left, tc * kTileRows), x1 = std::min(r.right, tc * kTileRows + kTileRows);
          for (int ya = y0; ya < y1; ya = (ya / kTileRows + 1) * kTileRows) {
            const int yb = std::min(y1, (ya / kTileRows + 1) * kTileRows);
            DataChannel::TileReadWrite out(dst, uint32_t(ya / kTileRows) * across + uint32_t(tc));
            float* q = out.as<float>();
            for (int y = ya; y < yb; ++y) {
              const float* from = outBandData + size_t(y - y0) * size_t(w);
              std::copy(from + x0, from + x1,
                        q + size_t(y % kTileRows) * size_t(kTileRows) + size_t(x0 - tc * kTileRows));
            }
          }
        }
      });
      if (progress) {
        progress->step(k);
        if (isCancelled(progress)) stop = true;
      }
      y0 = y1;
    }
  }
  if (progress) progress->popRange();
}

}  // namespace

void boxMean(DataChannel& dst, const DataChannel& src, int rx, int ry, const Tavro::Detail::Region& region,
             ProgressData* progress) {
  boxMeanOf(dst, src, nullptr, rx, ry, region, progress);
}

bool MakeLum_PP(int type, const Rect& rect, ProgressData* progress, const PixelPlane& src, DataChannel& dst) {
  switch (type) {
  case DataStorage::kTypeU8: return lumJob<uint8_t>(rect, progress, src, dst);
  case DataStorage::kTypeU16: return lumJob<uint16_t>(rect, progress, src, dst);
  case DataStorage::kTypeF32: return lumJob<float>(rect, progress, src, dst);
  case DataStorage::kTypeF64: return lumJob<double>(rect, progress, src, dst);
  default: return true;
  }
}

namespace {

// The float channels of one guided filter. The calls of one blur share them:
// each call writes every pixel it later reads, so nothing is cleared between
// calls, and the channels' own tiles are written in place instead of being
// allocated and faulted in again. The products I x I and I x p are formed
// inside their box means, and a, b and the variance are written over the
// box means they come from, so five planes serve where eight were.
struct GuidedChannels {
  GuidedChannels(int w, int h)
      : G(w, h, DataStorage::kTypeF32),
        meanI(w, h, DataStorage::kTypeF32),
        V(w, h, DataStorage::kTypeF32),
        meanP(w, h, DataStorage::kTypeF32),
        corrIp(w, h, DataStorage::kTypeF32),
        meanA(w, h, DataStorage::kTypeF32) {}
  // G shares the guide's tiles.
  DataChannel G, meanI, V, meanP, corrIp, meanA;
  // The float copy of an integer input channel, only while a call needs it.
  DataChannel p;
};

// The working memory of a run's guided filters: their band buffers, and
// the planes of the rare filter that needs them.
struct GuidedWork {
  GuidedWork(int w, int h) : channels(w, h) {}
  GuidedChannels channels;
  GuidedBands bands;
};

// band(ids, rows), when given, hears of the rows of the channels ids as
// they are final, and after(id) of each channel once all are complete;
// false from either stops the filter.
bool guidedFilterWith(const PixelPlane& P, PixelPlane& O, const DataChannel& guide, int r, const Rect& R,
                      ProgressData* progress, GuidedWork& work, const ChannelDone& after = {},
                      const ChannelRowsDone& band = {});

}  // namespace

bool guidedFilter(const PixelPlane& P, PixelPlane& O, const DataChannel& guide, int r, const Rect& R,
                  ProgressData* progress) {
  GuidedWork work(P.width(), P.height());
  return guidedFilterWith(P, O, guide, r, R, progress, work);
}

namespace {

// The filter over whole planes, for the channels ids: the box means of a
// window whose input holds one value get that value exactly.
bool planeGuided(const PixelPlane& P, PixelPlane& O, const DataChannel& guide, int r, const Rect& R,
                 ProgressData* progress, GuidedChannels& channels, uint32_t ids);

// Band by band; a channel the bands leave unfinished goes through the
// planes. after(id), when given, runs for each channel once all are
// complete.
bool guidedFilterWith(const PixelPlane& P, PixelPlane& O, const DataChannel& guide, int r, const Rect& R,
                      ProgressData* progress, GuidedWork& work, const ChannelDone& after, const ChannelRowsDone& band) {
  const uint32_t ids = P.channelMask() & ~(1u << kChannelAlpha);
  if (progress) progress->pushRange();
  auto leave = [&](bool ok) {
    if (progress) progress->popRange();
    return ok;
  };
  auto part = [&](uint32_t some, double share, const DataStorage::RowsDone& bandDone) {
    if (progress) progress->setProgress(share);
    uint32_t planeIds = 0;
    if (work.bands.run(P, O, guide, r, R, some, progress, &planeIds, bandDone) == GuidedBands::Outcome::Cancelled)
      return false;
    if (planeIds && !planeGuided(P, O, guide, r, R, nullptr, work.channels, planeIds)) return false;
    // Through the planes the rows come all at once.
    if (planeIds && bandDone && !bandDone(R)) return false;
    return !isCancelled(progress);
  };
  if (!after) return leave(part(ids, 1.0, {}));
  // Every channel at once, so each band's jobs carry all of their work.
  // While the bands run, the channels left for the planes are those
  // known before the first band: the bands hear of the others only.
  if (progress) progress->setProgress(1.0);
  uint32_t planeIds = 0;
  DataStorage::RowsDone bandDone;
  if (band) bandDone = [&](const Rect& rows) { return band(ids & ~planeIds, rows); };
  if (work.bands.run(P, O, guide, r, R, ids, progress, &planeIds, bandDone) == GuidedBands::Outcome::Cancelled)
    return leave(false);
  if (planeIds && !planeGuided(P, O, guide, r, R, nullptr, work.channels, planeIds)) return leave(false);
  if (planeIds && band && !band(planeIds, R)) return leave(false);
  if (isCancelled(progress)) return leave(false);
  for (int id = 1; id < DataStorage::kPlaneIdEnd; ++id)
    if ((ids & (1u << id)) && (!after(id) || isCancelled(progress))) return leave(false);
  return leave(true);
}

bool planeGuided(const PixelPlane& P, PixelPlane& O, const DataChannel& guide, int r, const Rect& R,
                 ProgressData* progress, GuidedChannels& channels, uint32_t ids) {
  const int w = P.width(), h = P.height();
  const Rect R1 = grow(R, r, w, h);
  const Rect R2 = grow(R1, r, w, h);
  int n = 0;
  for (int id = 1; id < DataStorage::kPlaneIdEnd; ++id)
    if (ids & (1u << id)) ++n;
  if (progress) progress->pushRange();
  const double share = 1.0 / double(7 * n + 4);
  auto next = [&]() {
    if (progress) progress->setProgress(share);
  };
  // The products I x I and I x p are formed inside the box means that
  // follow them; their shares of the progress, counted above, pass at once.
  auto skip = [&]() { passShare(progress); };
  auto cancelled = [&]() { return isCancelled(progress); };
  auto leave = [&](bool ok) {
    if (progress) progress->popRange();
    return ok;
  };
  Tavro::Detail::Region reg1, reg;
  reg1 = R1;
  reg = R;

  if (channels.G.width() != w || channels.G.height() != h) channels = GuidedChannels(w, h);
  DataChannel& G = channels.G;
  DataChannel& meanI = channels.meanI;
  DataChannel& V = channels.V;
  DataChannel& meanP = channels.meanP;
  DataChannel& corrIp = channels.corrIp;
  DataChannel& meanA = channels.meanA;
  DataStorage::copy(G, guide, R2, R2.topLeft());
  next();
  boxMean(meanI, G, r, r, reg1, progress);
  if (cancelled()) return leave(false);
  next();
  skip();
  next();
  // The mean of I x I, then the variance over it.
  boxMeanOf(V, G, &G, r, r, reg1, progress);
  if (cancelled()) return leave(false);
  next();
  {
    const DataChannel* in[2] = {&V, &meanI};
    if (!floatJob(R1, progress, in, V,
                  [](const float* v) { return std::max(v[0] - v[1] * v[1], 0.0f) + kGuidedEpsilon; }))
      return leave(false);
  }
  struct DropCopy {
    DataChannel& p;
    ~DropCopy() { p = DataChannel(); }
  } dropCopy{channels.p};
  for (int id = 1; id < DataStorage::kPlaneIdEnd; ++id) {
    if (!(ids & (1u << id))) continue;
    // A float input is read as it is; any other is converted a tile at a
    // time on the pool: the same conversion, in pieces.
    const DataChannel source(*P.channel(id));
    const DataChannel* input = &source;
    if (source.type() != DataStorage::kTypeF32) {
      DataChannel& p = channels.p;
      if (p.width() != w || p.height() != h) p = DataChannel(w, h, DataStorage::kTypeF32);
      forEachTileParallel(R2, nullptr, [&]() {
        return [&](int, int, const Rect& part) {
          if (!part.isEmpty()) DataStorage::copy(p, source, part, part.topLeft());
        };
      });
      input = &p;
    }
    next();
    boxMean(meanP, *input, r, r, reg1, progress);
    if (cancelled()) return leave(false);
    next();
    skip();
    next();
    boxMeanOf(corrIp, G, input, r, r, reg1, progress);
    if (cancelled()) return leave(false);
    next();
    {
      // a over the mean of I x p, then b over the mean of p; both from the
      // same inputs, one job per tile each.
      const DataChannel* in[4] = {&corrIp, &meanP, &meanI, &V};
      if (!floatJob(R1, progress, in, corrIp, [](const float* v) { return (v[0] - v[1] * v[2]) / v[3]; }))
        return leave(false);
      const DataChannel* in2[3] = {&meanP, &corrIp, &meanI};
      if (!floatJob(R1, nullptr, in2, meanP, [](const float* v) { return v[0] - v[1] * v[2]; })) return leave(false);
    }
    next();
    boxMean(meanA, corrIp, r, r, reg, progress);
    if (cancelled()) return leave(false);
    next();
    // The mean of b goes where a was.
    boxMean(corrIp, meanP, r, r, reg, progress);
    if (cancelled()) return leave(false);
    next();
    DataChannel* out = O.detachChannel(0, id);
    bool ok = true;
    switch (out->type()) {
    case DataStorage::kTypeU8: ok = resultJob<uint8_t>(R, progress, meanA, corrIp, G, *out); break;
    case DataStorage::kTypeU16: ok = resultJob<uint16_t>(R, progress, meanA, corrIp, G, *out); break;
    case DataStorage::kTypeF32: ok = resultJob<float>(R, progress, meanA, corrIp, G, *out); break;
    case DataStorage::kTypeF64: ok = resultJob<double>(R, progress, meanA, corrIp, G, *out); break;
    default: break;
    }
    if (!ok || cancelled()) return leave(false);
  }
  return leave(true);
}

}  // namespace

namespace {

bool makeBlurs(const Rect& rect, int width, int height, bool gpuForbidden, const PixelPlane& src,
               const DataChannel& guide, DataChannel* spentGuide, PixelPlane& A, PixelPlane& B, PixelPlane& C,
               DataChannel& D, ProgressData* progress, const ChannelDone& coarseDone, const ChannelRowsDone& coarseBand,
               const DataStorage::RowsWanted& guideTo);

}  // namespace

bool MakeBlurViaGuided(const Rect& rect, int width, int height, bool gpuForbidden, const PixelPlane& src,
                       const DataChannel& guide, PixelPlane& A, PixelPlane& B, PixelPlane& C, DataChannel& D,
                       ProgressData* progress) {
  return makeBlurs(rect, width, height, gpuForbidden, src, guide, nullptr, A, B, C, D, progress, {}, {}, {});
}

bool MakeBlurViaGuided(const Rect& rect, int width, int height, bool gpuForbidden, const PixelPlane& src,
                       DataChannel& guide, PixelPlane& A, PixelPlane& B, PixelPlane& C, DataChannel& D,
                       ProgressData* progress, const ChannelDone& coarseDone, const ChannelRowsDone& coarseBand,
                       const DataStorage::RowsWanted& guideTo) {
  return makeBlurs(rect, width, height, gpuForbidden, src, guide, &guide, A, B, C, D, progress, coarseDone, coarseBand,
                   guideTo);
}

namespace {

enum class Chain { Done, Stopped, Fell };

// The fine, medium and coarse blurs and the luminance between them a band
// at a time: the coarse blur asks the luminance and the medium blur for the
// rows it reads, the medium blur asks the fine one, and every row each
// makes is the one the filters over whole images make. Only the rows still
// to be read stay in the fine and medium blurs, the luminance and the spent
// guide; the caller hears of each part of a band of the area once all four
// are final for it. Fell when a filter met an input of one value over its
// reach: nothing was handed on or dropped, and the filters over whole
// images must run.
class BlurChain {
public:
  BlurChain(const Rect& area, const Rect& ext, const GuidedRadii& radii, const PixelPlane& src,
            const DataChannel& guide, DataChannel* spentGuide, PixelPlane& fineOut, PixelPlane& mediumOut,
            PixelPlane& coarseOut, ProgressData* progress, const ChannelRowsDone& coarseBand,
            const DataStorage::RowsWanted& guideTo)
      : m_area(area),
        m_ext(ext),
        m_ids(src.channelMask() & ~(1u << kChannelAlpha)),
        m_spentGuide(spentGuide),
        m_fineOut(fineOut),
        m_mediumOut(mediumOut),
        m_progress(progress),
        m_coarseBand(coarseBand),
        m_luminance(src.width(), src.height(), DataStorage::kTypeF32),
        m_fine(m_fineBuffers, src, fineOut, guide, radii.r, ext, m_ids, progress, nullptr, guideTo),
        m_medium(m_mediumBuffers, fineOut, mediumOut, guide, radii.s + radii.r, ext, m_ids, progress, nullptr,
                 [this](int y, int x0, int x1) { return rowsOf(m_fine, y, x0, x1); }),
        m_coarse(m_coarseBuffers, mediumOut, coarseOut, m_luminance, radii.M, area, m_ids, progress, progress,
                 [this](int y, int x0, int x1) { return luminanceTo(y, x0, x1); }),
        m_fineRows(src.width(), src.height(), ext),
        m_mediumRows(m_fineRows),
        m_luminanceRows(m_fineRows),
        m_guideRows(m_fineRows),
        m_callerReads(std::size_t(m_fineRows.columns()), area.top) {
    // Columns outside the area are never the caller's.
    for (int tc = 0; tc < m_fineRows.columns(); ++tc)
      if (DataStorage::TileGrid::tileStart(tc) >= area.right || DataStorage::TileGrid::tileStart(tc + 1) <= area.left)
        m_callerReads[std::size_t(tc)] = src.height();
    m_coarse.handParts([this](const Rect& part) { return partDone(part); });
  }

  Chain run(const ChannelDone& coarseDone) {
    const bool ran = m_coarse.advanceTo(m_area.bottom) == GuidedBands::Outcome::Done;
    if (m_fell || (ran && m_coarse.fellToPlanes())) return Chain::Fell;
    if (!ran || isCancelled(m_progress)) return Chain::Stopped;
    for (int id = 1; id < DataStorage::kPlaneIdEnd; ++id)
      if ((m_ids & (1u << id)) && (!coarseDone(id) || isCancelled(m_progress))) return Chain::Stopped;
    return Chain::Done;
  }

private:
  // Rows above y of what pass makes over the extended area in columns
  // x0..x1; rows outside it are never made.
  bool rowsOf(GuidedBands::Pass& pass, int y, int x0, int x1) {
    const int to = std::min(y, m_ext.bottom);
    if (to <= m_ext.top) return true;
    if (pass.advanceTo(to, x0, x1) == GuidedBands::Outcome::Cancelled) return false;
    if (pass.fellToPlanes()) {
      m_fell = true;
      return false;
    }
    return pass.finalTo(x0, x1) >= to;
  }
  // The luminance of the medium blur tile column by tile column, as the
  // coarse blur's strips come to read it.
  bool luminanceTo(int y, int x0, int x1) {
    if (!rowsOf(m_medium, y, x0, x1)) return false;
    const int to = std::min(y, m_ext.bottom);
    m_luminanceRows.makeReady(to, x0, x1, [&](const Rect& rows) {
      const Rect cols = rows.intersected(m_ext);
      if (cols.isEmpty()) return true;
      if (m_mediumOut.hasChannel(kChannelGrey))
        DataStorage::copy(m_luminance, *m_mediumOut.channel(kChannelGrey), cols, cols.topLeft());
      else
        MakeLum_PP(m_mediumOut.channelType(kChannelRed), cols, nullptr, m_mediumOut, m_luminance);
      return true;
    });
    return !isCancelled(m_progress);
  }
  // A part of the coarse blur's band is final: the caller hears of it, may
  // read its rows of the fine and medium blurs until it hears of the next
  // part over its columns, and the rows no one reads any more go.
  bool partDone(const Rect& part) {
    if (!m_coarseBand(m_ids, part)) return false;
    // The part's columns: each comes once a round, as its strip's part does.
    const DataStorage::TileGrid::Span cols = m_fineRows.columnsOf(part.left, part.right);
    for (int tc = cols.first; tc < cols.last; ++tc) m_callerReads[std::size_t(tc)] = part.top;
    release(cols.first, cols.last);
    if (part.bottom >= m_area.bottom) m_lastParts.push_back(part);
    // Parts of the last band, whose columns no later part comes over: the
    // caller is done with one when it hears of the second part after it.
    for (; m_lastParts.size() > 2; m_lastParts.pop_front()) {
      const Rect& done = m_lastParts.front();
      // The current part's columns stay the caller's (none when the parts
      // are strips of one band).
      const DataStorage::TileGrid::Span was = m_fineRows.columnsOf(done.left, done.right);
      int from = was.first, to = was.last;
      if (from < cols.first)
        to = std::min(to, cols.first);
      else
        from = std::max(from, cols.last);
      for (int tc = from; tc < to; ++tc) m_callerReads[std::size_t(tc)] = m_fineRows.height();
      release(from, to);
    }
    return true;
  }
  // The rows of tile columns [from, to) the passes and the caller read no
  // more, let go of in the blurs, the luminance and the spent guide.
  void release(int from, int to) {
    const uint64_t zero = 0;
    auto drop = [&](PixelPlane& plane) {
      return [&](const Rect& rows) {
        for (int id = 1; id < 32; ++id)
          if ((m_ids & (1u << id)) && plane.hasChannel(id)) plane.writableChannel(id)->fill(rows, &zero);
      };
    };
    for (int tc = from; tc < to; ++tc) {
      const int x0 = DataStorage::TileGrid::tileStart(tc), x1 = std::min(m_fineRows.width(), x0 + kTileRows);
      const int caller = m_callerReads[std::size_t(tc)];
      m_fineRows.markRead(tc, std::min(m_medium.inputReadFrom(x0, x1), caller));
      m_fineRows.release(tc, drop(m_fineOut));
      m_mediumRows.markRead(tc, std::min(m_coarse.inputReadFrom(x0, x1), caller));
      m_mediumRows.release(tc, drop(m_mediumOut));
      m_luminanceRows.markRead(tc, m_coarse.guideReadFrom(x0, x1));
      m_luminanceRows.release(tc, [&](const Rect& rows) { m_luminance.fill(rows, &zero); });
      if (!m_spentGuide) continue;
      m_guideRows.markRead(tc, std::min(m_fine.guideReadFrom(x0, x1), m_medium.guideReadFrom(x0, x1)));
      m_guideRows.release(tc, [&](const Rect& rows) { m_spentGuide->fill(rows, &zero); });
    }
  }

  const Rect m_area, m_ext;
  const uint32_t m_ids;
  DataChannel* const m_spentGuide;
  PixelPlane& m_fineOut;
  PixelPlane& m_mediumOut;
  ProgressData* const m_progress;
  const ChannelRowsDone& m_coarseBand;
  DataChannel m_luminance;
  GuidedBands m_fineBuffers, m_mediumBuffers, m_coarseBuffers;
  GuidedBands::Pass m_fine, m_medium, m_coarse;
  // Per tile column, the rows of the fine and medium blurs, the luminance
  // and the spent guide read, let go (and, of the luminance, made).
  DataStorage::RowHandOff m_fineRows, m_mediumRows, m_luminanceRows, m_guideRows;
  // Per tile column, the rows of the fine and medium blurs above which the
  // caller reads no more: it may read a part's rows until it hears of the
  // next part over its columns.
  std::vector<int> m_callerReads;
  std::deque<Rect> m_lastParts;
  bool m_fell = false;
};

bool makeBlurs(const Rect& rect, int width, int height, bool gpuForbidden, const PixelPlane& src,
               const DataChannel& guide, DataChannel* spentGuide, PixelPlane& A, PixelPlane& B, PixelPlane& C,
               DataChannel& D, ProgressData* progress, const ChannelDone& coarseDone, const ChannelRowsDone& givenBand,
               const DataStorage::RowsWanted& guideTo) {
  const QString what = QStringLiteral("(%1,%2,%3,%4), %5 GPU")
                           .arg(rect.left)
                           .arg(rect.top)
                           .arg(rect.right)
                           .arg(rect.bottom)
                           .arg(gpuForbidden ? QStringLiteral("no") : QStringLiteral("use"));
  const QByteArray label = what.toLatin1();
  qWarning("MakeBlurViaGuided(%s) started", label.constData());
  const GuidedRadii radii = guidedRadii(width, height);
  DataStorage::StageWeights weights;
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
  GPGPU::OpenCLlayout* layer = GPGPU::OpenCLlayout::instance();
  // A caller that takes the coarse blur band by band on the processor gets
  // the grain the same way, made on a thread of its own a few bands ahead
  // of the bands it hears of; any other caller gets it first and whole, so
  // that a caller using each coarse channel as soon as it is done finds it
  // ready, and its passes run while the blurs' planes are not yet held.
  const bool banded = gpuForbidden && coarseDone && givenBand && g_blurChain.load();
  std::optional<GrainBands> grain;
  begin("makeNoise");
  if (banded) {
    grain.emplace(rect, width, height, D);
    passShare(progress);
  } else {
    StageClock::Scope noiseTime("noise");
    if (!MakeNoiseData(rect, width, height, D, progress)) return fail();
  }
  // The whole guide and grain, for the filters over whole planes.
  auto whole = [&]() {
    if (guideTo && !guideTo(src.height(), 0, src.width())) return false;
    return !grain || grain->waitTo(rect.bottom);
  };
  // The rows of A in a band the caller has used are not read again; the
  // caller may read them until it hears of the next band, so each band's go
  // then.
  ChannelRowsDone coarseBand;
  uint32_t usedIds = 0;
  Rect usedRows;
  if (givenBand)
    coarseBand = [&](uint32_t ids, const Rect& rows) {
      if (!givenBand(ids, rows)) return false;
      const Rect used = wholeTileRows(usedRows, src.width(), src.height());
      const float zero = 0.0f;
      if (!used.isEmpty())
        for (int id = 1; id < 32; ++id)
          if ((usedIds & (1u << id)) && A.hasChannel(id)) A.writableChannel(id)->fill(used, &zero);
      usedIds = ids;
      usedRows = rows;
      return true;
    };
  do {
    const bool gpu = !gpuForbidden && layer->isGPUEnabled();
    // The radii come from the whole image; a preview's plane is only a crop
    // of it, so the margin also stays inside the plane.
    const Rect ext = grow(rect, 2 * radii.M, width, height).intersected(Rect(0, 0, src.width(), src.height()));
    if (!gpu && coarseDone && givenBand && g_blurChain.load()) {
      // The coarse blur's bands carry the share of all four steps.
      if (progress) {
        double share = 0.0;
        for (const char* name : {"structure1", "structure2", "makeLum", "structure3"})
          share += weights.fraction(QString::fromLatin1(name));
        progress->setProgress(share);
      }
      StageClock::Scope chainTime("blurs");
      // Each band's grain is there before the caller hears of the band.
      const ChannelRowsDone chainBand = [&](uint32_t ids, const Rect& rows) {
        return (!grain || grain->waitTo(rows.bottom, rows.right)) && givenBand(ids, rows);
      };
      const Chain chain =
          BlurChain(rect, ext, radii, src, guide, spentGuide, A, B, C, progress, chainBand, guideTo).run(coarseDone);
      if (chain == Chain::Stopped) return fail();
      if (chain == Chain::Done) {
        if (spentGuide) *spentGuide = DataChannel();
        continue;
      }
    }
    if (!whole()) return fail();
    GuidedWork work(src.width(), src.height());
    auto structure = [&](const PixelPlane& in, PixelPlane& out, const DataChannel& g, int r, const Rect& area) {
      if (gpu) return BriselGPUFilter::guidedBlur(&in, &out, &g, r, kGpuGuidedEpsilon, area, progress);
      return guidedFilterWith(in, out, g, r, area, progress, work);
    };
    begin("structure1");
    std::optional<StageClock::Scope> blurTime(std::in_place, "fine blur");
    if (!structure(src, A, guide, radii.r, ext) || isCancelled(progress)) return fail();
    begin("structure2");
    blurTime.reset();
    blurTime.emplace("medium blur");
    if (!structure(A, B, guide, radii.s + radii.r, ext) || isCancelled(progress)) return fail();
    if (spentGuide && !gpu) {
      // G shares the guide's tiles until the coarse blur copies L over it;
      // both let go now, so L takes their memory. (A device run may fail and
      // be repeated on the processor, which needs the guide again.)
      *spentGuide = DataChannel();
      work.channels.G = DataChannel(src.width(), src.height(), DataStorage::kTypeF32);
    }
    begin("makeLum");
    blurTime.reset();
    blurTime.emplace("luminance");
    DataChannel L(src.width(), src.height(), DataStorage::kTypeF32);
    if (B.hasChannel(kChannelGrey)) {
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
    blurTime.reset();
    blurTime.emplace("coarse blur");
    if (gpu) {
      if (!structure(B, C, L, radii.M, rect) || isCancelled(progress)) return fail();
      // The device blurs every channel at once: the caller hears of each after.
      if (coarseDone)
        for (int id = 1; id < 32; ++id)
          if (C.hasChannel(id) && ((coarseBand && !coarseBand(1u << id, rect)) || !coarseDone(id))) return fail();
    } else if (!guidedFilterWith(B, C, L, radii.M, rect, progress, work, coarseDone, coarseBand) ||
               isCancelled(progress)) {
      return fail();
    }
  } while (layer->takeErrorFlag());
  qWarning("MakeBlurViaGuided(%s) finished", label.constData());
  if (progress) progress->popRange();
  return true;
}

}  // namespace

}  // namespace Tavro::Document::Filters

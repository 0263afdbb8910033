#include "retouch/kernels/PlaneBlur.h"

#include "processing/blur/ErodeBitRuns.h"
#include "retouch/kernels/LaneSamples.h"
#include "retouch/kernels/TileJob.h"
#include "storage/BandFlow.h"
#include "storage/ChannelCopy.h"
#include "storage/RowHandOff.h"
#include "storage/TileGrid.h"
#include "core/VectorLanes.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

namespace Tavro::Document::Filters {

using DataStorage::TileGrid::elementInTile;

using DataStorage::BoxParams;
using DataStorage::DataChannel;
using DataStorage::kTypeF32;
using DataStorage::kTypeU16;
using DataStorage::kTypeU8;
using DataStorage::ProgressData;
using DataStorage::TileGrid::kTileSize;
namespace TileGrid = DataStorage::TileGrid;
using namespace Detail;

namespace Detail {

BlurWorkspace::BlurWorkspace(int side) : longerSide(side) {
  const size_t tiles = size_t(TileGrid::tilesFor(side)) + 1;
  uniform.resize((tiles + 63) / 64);
  settled.resize(uniform.size());
  deep.resize(uniform.size());
  values.resize(tiles);
}

}  // namespace Detail

namespace {

// Tile columns of a blur direction one job takes: one, as a band's buffers
// are small and come from the pool, and small jobs even out the workers.
constexpr int kBandsPerJob = 1;
// Every driver asks for three passes; the band keeps a buffer for each.
constexpr int kMaxPasses = 7;
// An area this few tile columns wide is blurred a band of tile rows at a
// time (see blurInBands); its bands' height.
constexpr int kBandedColumnsMax = 2;
constexpr int kBandedTileRows = 8;

inline bool bit(const std::vector<uint64_t>& b, int i) {
  return (b[size_t(i) >> 6] >> (i & 63)) & 1u;
}
inline void setBit(std::vector<uint64_t>& b, int i) {
  b[size_t(i) >> 6] |= uint64_t(1) << (i & 63);
}

template <class T>
float elementValue(const DataChannel& c, uint32_t tile) {
  T v{};
  c.tileValue(tile, &v);
  return float(v);
}

template <class T>
T storeValue(float v, bool clamp) {
  if constexpr (std::is_same_v<T, float>) {
    if (clamp) v = std::min(std::max(v, 0.0f), 1.0f);
    return v;
  } else {
    return storeRounded<T>(v);
  }
}

namespace Simd = DataStorage::Simd;

const Simd::LaneKernelOf<128> kLoadRow("plane blur: rows in");
const Simd::LaneKernelOf<128> kStoreRow("plane blur: rows out");

// count samples of a tile row into a band row, times the weights when
// there are any; every lane gives what float(p[c]) * w[c] gives.
template <class T>
void loadRow(const T* p, const float* w, float* a, int count) {
  int c = Simd::runLanes(
      kLoadRow,
      [=](auto lanes) TAVRO_LANES {
        using F = typename decltype(lanes)::F;
        constexpr int N = lanes.kCount;
        int at = 0;
        for (; at + 2 * N <= count; at += 2 * N) {
          F lo, hi;
          loadValues<T, N>(p + at, lo, hi);
          if (w) lo = lo * F::load(w + at), hi = hi * F::load(w + at + N);
          lo.store(a + at);
          hi.store(a + at + N);
        }
        return at;
      },
      [] { return 0; });
  for (; c < count; ++c) a[c] = w ? float(p[c]) * w[c] : float(p[c]);
}

// n results into samples of T: divided by the weight where |weight| > 1e-6,
// then stored as storeValue stores them (the lanes pick as std::min and
// std::max do and round as storeRounded does).
template <class T>
void storeRow(const float* v, const float* w, T* q, int n, bool clamp) {
  int k = Simd::runLanes(
      kStoreRow,
      [=](auto lanes) TAVRO_LANES {
        using F = typename decltype(lanes)::F;
        constexpr int N = lanes.kCount;
        const F zero = F::zero(), one = F::splat(1.0f), tiny = F::splat(1e-6f);
        auto values = [=](int at) TAVRO_LANES {
          F x = F::load(v + at);
          if (w) {
            const F wk = F::load(w + at);
            x = select(abs(wk) > tiny, x / wk, x);
          }
          return x;
        };
        int at = 0;
        for (; at + 2 * N <= n; at += 2 * N) {
          F lo = values(at), hi = values(at + N);
          if constexpr (std::is_same_v<T, float>) {
            if (clamp) lo = min(max(lo, zero), one), hi = min(max(hi, zero), one);
            lo.store(q + at);
            hi.store(q + at + N);
          } else if constexpr (std::is_same_v<T, uint8_t>) {
            const F full = F::splat(255.0f);
            storeU8(q + at, roundedLanes(lo, full), roundedLanes(hi, full));
          } else {
            const F full = F::splat(65535.0f);
            storeU16(q + at, roundedLanes(lo, full), roundedLanes(hi, full));
          }
        }
        return at;
      },
      [] { return 0; });
  for (; k < n; ++k) {
    float x = v[k];
    if (w && std::fabs(w[k]) > 1e-6f) x = x / w[k];
    q[k] = storeValue<T>(x, clamp);
  }
}

// The workspaces of one blur's jobs: a job takes one and gives it back, so
// the large band buffers are made once per worker rather than once per job
// (each one a fresh mapping whose pages fault in again). A job never reads
// what an earlier band left in them.
class WorkspacePool {
public:
  explicit WorkspacePool(int longerSide) : m_side(longerSide) {}
  std::unique_ptr<BlurWorkspace> take() {
    {
      const std::lock_guard<std::mutex> hold(m_lock);
      if (!m_free.empty()) {
        std::unique_ptr<BlurWorkspace> ws = std::move(m_free.back());
        m_free.pop_back();
        return ws;
      }
    }
    return std::make_unique<BlurWorkspace>(m_side);
  }
  void give(std::unique_ptr<BlurWorkspace> ws) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_free.push_back(std::move(ws));
  }

private:
  const int m_side;
  std::mutex m_lock;
  std::vector<std::unique_ptr<BlurWorkspace>> m_free;
};

// One direction: always down the columns of the source, written transposed:
// source (x, y) lands on destination (y + ox, x + oy).
struct Direction {
  const DataChannel& src;
  Rect area;  // source rectangle; left and top on the tile grid
  DataChannel& dst;
  Rect out;  // destination rectangle to write
  int ox, oy;
  const DataChannel* weightIn;
  const DataChannel* weightOut;
  const BoxParams& axis;
  bool clamp;
  // The source itself when nothing reads its tiles after this pass (the
  // blur's own scratch plane, or an in-place blur's channel, which the
  // second pass rewrites): its tiles inside spendable go as soon as their
  // band is loaded, so the source shrinks as the output grows.
  DataChannel* spent = nullptr;
  Rect spendable = {};
  // Float sources only: the tiles whose part inside area lies within
  // madeArea are made by made rather than read.
  const RowMaker* made = nullptr;
  Rect madeArea = {};
  // A source of one tile column whose tiles are not all there when its
  // sweep starts: which of its tile rows hold one value, and that value,
  // as its tiles will hold them.
  const struct GivenTiles* given = nullptr;
  // The positions down the columns (from area.top) the output is read at:
  // the last pass leaves the tile rows outside them alone.
  int wantedFrom = 0, wantedTo = std::numeric_limits<int>::max();
};

struct GivenTiles {
  std::vector<uint8_t> uniform;
  std::vector<float> values;
};

// One tile column of a direction, a step at a time: at step s the column's
// tile row s is loaded and pass p works on tile row s - (p + 1) * lag, lag
// tile rows behind the one before, as far as one pass reaches. Each pass
// goes down the column's tile rows as a band flow of radius lag whose
// window repeats the end tile rows: the row entering its window at step s
// is the one the pass before made at that step (the loaded one, for pass
// 0). Buffer 0 holds the loaded band, buffer k what pass k - 1 wrote (the
// last pass's output transposed), each only the tile rows still read, in
// the slots of the flows' ring, a tile row's rows one after the other (the
// box passes find a row in the same ring, 64 times finer). A sweep stopped
// at some step goes on from there with the same rows, so a column stepped
// in pieces gives the values of one pass down it.
template <class TS, class TD>
class ColumnSweep {
public:
  ColumnSweep(const Direction& d, int bx, BlurWorkspace& ws, ProgressData* progress)
      : m_d(d), m_ws(ws), m_progress(progress), m_rs(&d.src), m_rw(d.weightIn), m_ro(d.weightOut), m_wd(&d.dst) {
    m_length = d.area.height();
    m_m = TileGrid::tilesFor(m_length);
    m_tileRow0 = TileGrid::tileOf(d.area.top);
    m_passes = d.axis.passes;
    m_lag = d.axis.bandsPerPass;
    if (m_passes < 1 || m_passes > kMaxPasses) qFatal("blurDirection: %d passes", m_passes);
    // A pass reads the 2 lag + 1 tile rows around its own, found by the
    // ring's mask in the box passes. A band shorter than the ring holds its
    // own rows, not the image's longer side: across a one-row image that is
    // 64 times the band, for every worker.
    const DataStorage::RowRing tileRows = DataStorage::RowRing::powerOfTwo(2 * m_lag + 1, m_m, m_m);
    for (int p = 0; p < m_passes; ++p)
      m_flows[p] = DataStorage::BandFlow(0, m_lag, m_m, DataStorage::BandBorder::Repeat, tileRows);
    m_ring = tileRows.finer(kTileSize);
    const int bufferRows = m_ring.rows();
    const size_t pairs = size_t(m_passes + 2) / 2;
    if (ws.bands.size() != pairs || ws.bands[0].length() != bufferRows) {
      ws.bands.clear();
      for (size_t k = 0; k < pairs; ++k) ws.bands.emplace_back(bufferRows);
    }
    m_stride = ws.bands[0].rowStride();
    // Tile rows of 64 rows of a tile's floats; the last pass's,
    // transposed, of 64 positions of rows m_stride floats apart.
    for (int k = 0; k <= m_passes; ++k) {
      DataStorage::Detail::sBlurBuffers& pair = ws.bands[size_t(k / 2)];
      m_bands[k] =
          m_flows[0].rows((k & 1) ? pair.second : pair.first, k < m_passes ? kTileSize * kTileSize : kTileSize);
    }
    m_x0 = TileGrid::tileStart(bx);
    m_bx = bx;
    m_count = std::min(kTileSize, d.area.right - m_x0);
    m_countPad = (m_count + 3) & ~3;
    classify();
  }

  // The steps that store the first tileRows tile rows of the result, with
  // the passes lag tile rows behind each other.
  static int stepsToStore(const BoxParams& axis, int tileRows) { return tileRows + axis.passes * axis.bandsPerPass; }
  int steps() const { return stepsToStore(m_d.axis, m_m); }
  int next() const { return m_s; }
  // Tile rows of the result stored: those the last pass is past.
  int storedTo() const { return m_flows[m_passes - 1].next(); }

  // Steps on up to (not including) step end; false when cancelled.
  bool stepTo(int end) {
    end = std::min(end, steps());
    for (; m_s < end; ++m_s) {
      if (m_s < m_m) load(m_s);
      for (int p = 0; p < m_passes; ++p) {
        // On to the tile row whose window's last row came in at this step.
        bool going = true;
        m_flows[p].proceed(
            std::min(m_s + 1 - (p + 1) * m_lag, m_m), 1, [&](int ty, int) { going = passRow(p, ty); }, [](int, int) {});
        if (!going) return false;
      }
    }
    return true;
  }

private:
  // Pass p over tile row ty of its buffer into the next; false when
  // cancelled. A settled tile row holds what the passes so far give a flat
  // stretch of its value, the bits the block passes would compute there.
  bool passRow(int p, int ty) {
    const DataStorage::BandFlow& flow = m_flows[p];
    if (flow.entering(ty) >= m_madeTo[p]) qFatal("blurDirection: tile row %d read before it is in", flow.entering(ty));
    const bool lastPass = p == m_passes - 1;
    if (!lastPass) enter(p + 1, ty);
    if (lastPass && !wanted(ty)) {
      if (m_progress) m_progress->step();
      return true;
    }
    if (bit(m_ws.settled, ty)) {
      if (!lastPass && !bit(m_ws.deep, ty)) {
        const float v = settledValue(ty, p + 1);
        float* rows = m_bands[p + 1].row(ty);
        for (int j = 0, e = std::min(kTileSize, m_length - TileGrid::tileStart(ty)); j < e; ++j)
          std::fill(rows + j * kTileSize, rows + j * kTileSize + m_countPad, v);
      }
      // Counted like a computed tile, so the bar reaches its end over
      // flat areas too.
      if (m_progress) m_progress->step();
      if (lastPass) store(ty);
      return true;
    }
    DataStorage::Detail::extBoxBlockPassInRing(m_bands[p].base, m_bands[p + 1].base, m_d.axis, ty, m_length, m_countPad,
                                               kTileSize, lastPass ? m_stride : kTileSize, lastPass, m_ring);
    if (isCancelled(m_progress)) return false;
    if (m_progress) m_progress->step();
    if (lastPass) store(ty);
    return true;
  }

  // Whether the last pass is wanted over tile row ty: it meets the
  // positions the direction's output is read at.
  bool wanted(int ty) const {
    return TileGrid::tileStart(ty) < m_d.wantedTo && TileGrid::tileStart(ty) + kTileSize > m_d.wantedFrom;
  }

  // The value the first passes passes leave in settled tile row ty.
  float settledValue(int ty, int passes) const {
    float v = m_ws.values[size_t(ty)];
    for (int k = 0; k < passes; ++k) v = DataStorage::Detail::extBoxBlockFlat(m_d.axis, v);
    return v;
  }

  // Tile row ty takes its slots in buffer k, which pass k reads: only once
  // the tile row that held them is read by none of its output rows to come.
  void enter(int k, int ty) {
    if (!m_flows[k].mayEnter(ty)) qFatal("blurDirection: tile row %d overwrites one still read", ty);
    m_madeTo[k] = ty + 1;
  }

  bool isMade(uint32_t t) const {
    if constexpr (std::is_same_v<TS, float>)
      return m_d.made && !m_d.weightIn && m_d.madeArea.contains(m_d.src.tileRect(t).intersected(m_d.area));
    return false;
  }

  // Which tiles hold one value, and which of those lie so deep in a run that
  // the passes' reach sees nothing else. A run holds one value exactly, and
  // a finite one: only then do its settled tiles hold the bits the passes
  // would compute there, so whether a tile is settled (which depends on
  // where the caller's area ends) never shows in the result.
  void classify() {
    std::fill(m_ws.uniform.begin(), m_ws.uniform.end(), 0);
    std::fill(m_ws.settled.begin(), m_ws.settled.end(), 0);
    std::fill(m_ws.deep.begin(), m_ws.deep.end(), 0);
    bool anyUniform = false;
    for (int ty = 0; ty < m_m; ++ty) {
      const uint32_t t = tileNumber(m_d.src, m_bx, m_tileRow0 + ty);
      bool uni = m_d.given ? m_d.given->uniform[size_t(ty)] != 0 : !isMade(t) && m_d.src.isTileUniform(t);
      float value = 0.0f;
      if (m_d.weightIn) {
        const bool wUni = m_d.weightIn->isTileUniform(t);
        float w = wUni ? elementValue<float>(*m_d.weightIn, t) : 0.0f;
        uni = wUni && (w == 0.0f || uni);
        if (uni) value = w == 0.0f ? 0.0f : elementValue<TS>(m_d.src, t) * w;
      } else if (uni) {
        value = m_d.given ? m_d.given->values[size_t(ty)] : elementValue<TS>(m_d.src, t);
      }
      if (uni && std::isfinite(value) &&
          (ty == 0 || !bit(m_ws.uniform, ty - 1) || value == m_ws.values[size_t(ty - 1)])) {
        setBit(m_ws.uniform, ty);
        m_ws.values[size_t(ty)] = value;
        anyUniform = true;
      }
    }
    if (anyUniform) {
      // Settled: every sample the passes read for the tile row, their
      // blocks' reach back included, lies in the run.
      const int reach = -DataStorage::Detail::extBoxBlockFirstRead(m_d.axis, m_passes, 0);
      DataStorage::Detail::erodeBitRuns(m_ws.settled.data(), m_ws.uniform.data(), m_m, TileGrid::tilesFor(reach));
      DataStorage::Detail::erodeBitRuns(m_ws.deep.data(), m_ws.settled.data(), m_m, m_d.axis.bandsPerPass);
    } else {
      std::fill(m_ws.uniform.begin(), m_ws.uniform.end(), 0);
    }
  }

  // Tile row ty into buffer A: read, filled with its value, or, deep inside
  // a run, left alone (no computed tile reaches it). A source nothing reads
  // after this pass lets the tile go then.
  void load(int ty) {
    const uint32_t t = tileNumber(m_d.src, m_bx, m_tileRow0 + ty);
    enter(0, ty);
    loadTile(ty, t);
    if (m_d.spent && m_d.spendable.contains(m_d.spent->tileRect(t))) {
      m_rs.reset(&m_d.src);
      m_d.spent->fillTile(t, nullptr);
    }
  }
  void loadTile(int ty, uint32_t t) {
    float* const A = m_bands[0].row(ty);
    const int i0 = TileGrid::tileStart(ty), i1 = std::min(i0 + kTileSize, m_length);
    if (bit(m_ws.uniform, ty)) {
      if (bit(m_ws.deep, ty)) return;
      const float v = m_ws.values[size_t(ty)];
      for (int i = i0; i < i1; ++i) std::fill(A + (i - i0) * kTileSize, A + (i - i0) * kTileSize + m_countPad, v);
      return;
    }
    if (isMade(t)) {
      for (int i = i0; i < i1; ++i) {
        float* a = A + (i - i0) * kTileSize;
        (*m_d.made)(m_x0, m_d.area.top + i, m_count, a);
        for (int c = m_count; c < m_countPad; ++c) a[c] = a[m_count - 1];
      }
      return;
    }
    m_rs.switchTo(t);
    if (m_d.weightIn) m_rw.switchTo(t);
    const TS* p = m_rs.as<TS>();
    const float* w = m_d.weightIn ? m_rw.as<float>() : nullptr;
    for (int i = i0; i < i1; ++i) {
      const int row = kTileSize * TileGrid::inTile(i);
      float* a = A + (i - i0) * kTileSize;
      loadRow(p + row, w ? w + row : nullptr, a, m_count);
      for (int c = m_count; c < m_countPad; ++c) a[c] = a[m_count - 1];
    }
  }

  // Tile row ty of the result into the destination tile it makes.
  void store(int ty) {
    const Direction& d = m_d;
    const int dx0 = d.area.top + TileGrid::tileStart(ty) + d.ox;
    const int dy0 = m_x0 + d.oy;
    const Rect tileRect(dx0, dy0, dx0 + kTileSize, dy0 + kTileSize);
    const Rect part = tileRect.intersected(d.out).intersected(d.dst.bounds());
    if (part.isEmpty()) return;
    const uint32_t t = tileNumber(d.dst, TileGrid::tileOf(dx0), TileGrid::tileOf(dy0));
    const bool weightUniform = !d.weightOut || d.weightOut->isTileUniform(t);
    if (bit(m_ws.settled, ty) && weightUniform) {
      float v = settledValue(ty, m_passes);
      if (d.weightOut) {
        const float w = elementValue<float>(*d.weightOut, t);
        if (std::fabs(w) > 1e-6f) v = v / w;
      }
      const TD value = storeValue<TD>(v, d.clamp);
      if (d.out.contains(d.dst.tileRect(t)))
        d.dst.fillTile(t, &value);
      else
        d.dst.fill(part, &value);
      return;
    }
    const bool settled = bit(m_ws.settled, ty);
    // The result from the part's left edge on, in each row of the buffer.
    const float* result = m_bands[m_passes].row(ty) + (part.left - d.ox - d.area.top - TileGrid::tileStart(ty));
    enterToWrite(m_wd, t, part);
    if (d.weightOut) m_ro.switchTo(t);
    TD* q = m_wd.as<TD>();
    const float* w = d.weightOut ? m_ro.as<float>() : nullptr;
    alignas(16) float flat[kTileSize];
    if (settled) std::fill(flat, flat + kTileSize, settledValue(ty, m_passes));
    for (int yd = part.top; yd < part.bottom; ++yd) {
      const int c = yd - d.oy - m_x0;
      const int k = elementInTile(part.left, yd);
      const float* v = settled ? flat : result + c * m_stride;
      storeRow(v, w ? w + k : nullptr, q + k, part.width(), d.clamp);
    }
    m_wd.release();
  }

  const Direction& m_d;
  BlurWorkspace& m_ws;
  ProgressData* m_progress;
  DataChannel::TileReadOnly m_rs, m_rw, m_ro;
  DataChannel::TileReadWrite m_wd;
  DataStorage::BandFlow m_flows[kMaxPasses];
  // The tile rows of each buffer, and the ring the box passes find a row in.
  DataStorage::RingRows<float> m_bands[kMaxPasses + 1];
  DataStorage::RowRing m_ring;
  // Tile rows made into each buffer.
  int m_madeTo[kMaxPasses + 1] = {};
  int m_length = 0, m_m = 0, m_tileRow0 = 0, m_passes = 0, m_lag = 0, m_stride = 0;
  int m_bx = 0, m_x0 = 0, m_count = 0, m_countPad = 0;
  int m_s = 0;
};

template <class TS, class TD>
bool blurDirection(const Direction& d, WorkspacePool& pool, ProgressData* progress) {
  const int m = TileGrid::tilesFor(d.area.height());
  const int bands0 = TileGrid::tileOf(d.area.left);
  const int bands1 = TileGrid::tilesFor(d.area.right);
  if (progress) {
    progress->pushRange();
    progress->beginSteps((bands1 - bands0) * m);
  }
  // Bands are independent: a few per job, each job with its own buffers.
  std::atomic<bool> stop{false};
  runTileRows(0, (bands1 - bands0 + kBandsPerJob - 1) / kBandsPerJob, [&](uint32_t g0, uint32_t g1) {
    std::unique_ptr<BlurWorkspace> held = pool.take();
    const int first = bands0 + int(g0) * kBandsPerJob;
    const int last = std::min(bands1, bands0 + int(g1) * kBandsPerJob);
    for (int bx = first; bx < last; ++bx) {
      if (stop.load(std::memory_order_relaxed)) break;
      ColumnSweep<TS, TD> sweep(d, bx, *held, progress);
      if (!sweep.stepTo(sweep.steps())) {
        stop.store(true);
        break;
      }
    }
    pool.give(std::move(held));
  });
  if (progress) progress->popRange();
  return !stop.load();
}

// The first pass of a blur: down the columns of `columns` (within the
// area's aligned rectangle) into the transposed scratch plane, the rows
// made by made taken from it, spent as a Direction says.
Direction downColumns(const DataChannel& src, const Rect& columns, DataChannel& scratch, const BlurArea& area,
                      const DataChannel* weightIn, const BoxParams& axis, DataChannel* spent, const RowMaker* made) {
  Direction down{src,  columns, scratch, scratch.bounds(), -area.aligned.top, -area.aligned.left, weightIn, nullptr,
                 axis, false,   spent,   area.written};
  down.made = made;
  down.madeArea = area.written;
  down.wantedFrom = area.written.top - columns.top;
  down.wantedTo = area.written.bottom - columns.top;
  return down;
}

// The second pass of a blur: along the rows of the scratch plane (its
// columns) into dst over the written area, from the scratch plane's columns
// area (default: the written rows).
Direction alongRows(DataChannel& scratch, const Rect& columns, DataChannel& dst, const BlurArea& area,
                    const DataChannel* weightOut, const BoxParams& axis, bool clamp, DataChannel* spent) {
  Direction across{scratch,   columns, dst,   area.written, area.aligned.left, area.aligned.top, nullptr,
                   weightOut, axis,    clamp, spent,        scratch.bounds()};
  across.wantedFrom = area.written.left - area.aligned.left;
  across.wantedTo = area.written.right - area.aligned.left;
  return across;
}

// The scratch plane's columns of the written rows, on the tile grid.
Rect writtenRowsOf(const BlurArea& area, const DataChannel& scratch) {
  return Rect(TileGrid::roundDown(area.written.top - area.aligned.top), 0,
              std::min(scratch.width(), TileGrid::roundUp(area.written.bottom - area.aligned.top)), scratch.height());
}

// A blur of an area a band of tile rows at a time, top to bottom: the first
// pass down each tile column (one sweep per column, stepped on as far as the
// band's rows need) and the second over the band's rows of the scratch
// plane, which then go. Bands and stepped sweeps give the values of the
// whole passes; the scratch plane, stored transposed in whole tiles,
// otherwise holds the whole image at a tile's width per column (across a
// one-column image, 64 floats a pixel). Between bands only each column's
// sweep (its rows of the passes) is kept: a sweep is made
// as its first step comes and let go after its last, since across a band
// of few rows every sweep is done in one band, and holding each column's
// buffers at once would take some 64 kB per tile column.
template <class T>
class BlurBands {
public:
  BlurBands(const DataChannel& src, DataChannel& dst, DataChannel& scratch, const BoxParams params[2], int longerSide,
            const BlurArea& area, bool clamp, const RowMaker* made)
      : m_dst(dst),
        m_scratch(scratch),
        m_params(params),
        m_area(area),
        m_clamp(clamp),
        m_side(longerSide),
        m_down(downColumns(src, area.aligned, scratch, area, nullptr, params[1], &src == &dst ? &dst : nullptr, made)),
        m_pool(longerSide),
        m_rows(area.aligned.right, area.aligned.bottom, area.written) {
    if (area.written.isEmpty()) return;
    const std::size_t columns =
        std::size_t(TileGrid::tilesFor(area.aligned.right) - TileGrid::tileOf(area.aligned.left));
    m_workspaces.resize(columns);
    m_sweeps.resize(columns);
  }

  // Rows of the written area above this are blurred.
  int doneTo() const {
    const Rect& written = m_area.written;
    return written.isEmpty() ? written.top : m_rows.finalIn(written.left, written.right);
  }

  // Blurs the rows of the written area from doneTo() to to (whole tile
  // rows, except at its end); false when a sweep or cancel stopped it.
  bool advanceTo(int to, ProgressData* cancel) {
    const Rect& written = m_area.written;
    const Rect& aligned = m_area.aligned;
    // The tile rows of the area above to, in the scratch plane.
    const int steps = ColumnSweep<T, float>::stepsToStore(m_params[1], TileGrid::tileOf(to - 1 - aligned.top) + 1);
    std::vector<int> stored(m_sweeps.size());
    std::atomic<bool> stop{false};
    runTileRows(0, int(m_sweeps.size()), [&](uint32_t a, uint32_t b) {
      for (uint32_t i = a; i < b; ++i)
        if (!sweep(i, steps, &stored[i])) stop.store(true);
    });
    for (std::size_t i = 0; i < stored.size(); ++i) {
      const int tc = TileGrid::tileOf(aligned.left) + int(i);
      m_rows.markReady(stored[i], TileGrid::tileStart(tc), TileGrid::tileStart(tc + 1));
    }
    if (stop.load() || isCancelled(cancel)) return false;
    const int from = doneTo();
    const Rect band(TileGrid::roundDown(from - aligned.top), 0, to - aligned.top, m_scratch.height());
    Direction across = alongRows(m_scratch, band, m_dst, m_area, nullptr, m_params[0], m_clamp, &m_scratch);
    across.out = Rect(written.left, from, written.right, to);
    across.spendable = band;
    if (!blurDirection<float, T>(across, m_pool, nullptr)) return false;
    m_rows.markFinal(to, written.left, written.right);
    return true;
  }

private:
  // Column i's sweep on to step `steps`, and *stored the area's rows it has
  // stored in the scratch plane; false when stopped. A sweep is let go
  // after its last step.
  bool sweep(std::size_t i, int steps, int* stored) {
    const Rect& aligned = m_area.aligned;
    const int tc = TileGrid::tileOf(aligned.left) + int(i);
    *stored = m_rows.ready(tc);
    if (*stored >= aligned.bottom) return true;
    if (!m_sweeps[i]) {
      m_workspaces[i] = std::make_unique<BlurWorkspace>(m_side);
      m_sweeps[i] = std::make_unique<ColumnSweep<T, float>>(m_down, tc, *m_workspaces[i], nullptr);
    }
    if (!m_sweeps[i]->stepTo(steps)) return false;
    *stored = std::min(aligned.bottom, aligned.top + TileGrid::tileStart(m_sweeps[i]->storedTo()));
    if (m_sweeps[i]->next() >= m_sweeps[i]->steps()) {
      m_sweeps[i].reset();
      m_workspaces[i].reset();
      *stored = aligned.bottom;
    }
    return true;
  }

  DataChannel& m_dst;
  DataChannel& m_scratch;
  const BoxParams* m_params;
  const BlurArea m_area;
  const bool m_clamp;
  const int m_side;
  const Direction m_down;
  WorkspacePool m_pool;
  std::vector<std::unique_ptr<BlurWorkspace>> m_workspaces;
  std::vector<std::unique_ptr<ColumnSweep<T, float>>> m_sweeps;
  // Per tile column, the rows of the area the first pass has stored in the
  // scratch plane (ready for the second), and the rows of the written area
  // blurred (final).
  DataStorage::RowHandOff m_rows;
};

// A blur of an area of few tile columns and many rows, in bands of
// kBandedTileRows tile rows.
template <class T>
void blurInBands(const DataChannel& src, DataChannel& dst, DataChannel& scratch, const BoxParams params[2],
                 int longerSide, const BlurArea& area, ProgressData* progress, bool clamp, const RowMaker* made) {
  const Rect& written = area.written;
  BlurBands<T> bands(src, dst, scratch, params, longerSide, area, clamp, made);
  const int bandRows = kBandedTileRows * kTileSize;
  if (progress) progress->beginSteps((written.bottom - TileGrid::roundDown(written.top) + bandRows - 1) / bandRows);
  while (bands.doneTo() < written.bottom) {
    const int to = std::min(written.bottom, TileGrid::roundDown(bands.doneTo()) + bandRows);
    if (!bands.advanceTo(to, progress) || isCancelled(progress)) return;
    if (progress) progress->step();
  }
}

// A blur of an area one tile row tall and many tile columns wide, a few
// tile columns at a time. The scratch plane is then one tile column of
// floats, a tile's height per pixel column (across a one-row image, 64
// floats a pixel), and the second pass is one sweep down it, which decides
// from the start which of its tiles hold one value. So the first pass goes
// twice, a chunk of columns at a time: once to learn what each scratch tile
// holds, letting it go at once, and again as the second pass steps on
// behind it, which lets each tile go as it reads it. Every value is that of
// the whole passes.
// done, when given, hears after each chunk of the columns of rect final
// (rect's columns left of x, all its rows); false from it stops the blur.
template <class T>
bool blurAlongOneBand(const DataChannel& src, DataChannel& dst, DataChannel& scratch, const BoxParams params[2],
                      int longerSide, const BlurArea& area, ProgressData* progress, bool clamp, const RowMaker* made,
                      const Rect& rect, const DataStorage::RowsDone& done) {
  const Rect& written = area.written;
  const Rect& aligned = area.aligned;
  const int col0 = TileGrid::tileOf(aligned.left), col1 = TileGrid::tilesFor(aligned.right);
  const int chunks = (col1 - col0 + kBandedTileRows - 1) / kBandedTileRows;
  WorkspacePool pool(longerSide);
  // The first pass over the chunk's columns into the scratch plane; an
  // in-place blur lets its source go only the second time.
  auto firstPass = [&](int chunk, bool spend) {
    const int c0 = col0 + chunk * kBandedTileRows, c1 = std::min(col1, c0 + kBandedTileRows);
    const Rect columns(TileGrid::tileStart(c0), aligned.top, std::min(aligned.right, TileGrid::tileStart(c1)),
                       aligned.bottom);
    const Direction down =
        downColumns(src, columns, scratch, area, nullptr, params[1], spend && &src == &dst ? &dst : nullptr, made);
    return blurDirection<T, float>(down, pool, nullptr) && !isCancelled(progress);
  };
  if (progress) progress->beginSteps(2 * chunks);
  GivenTiles given;
  given.uniform.resize(size_t(col1 - col0));
  given.values.resize(size_t(col1 - col0));
  for (int chunk = 0; chunk < chunks; ++chunk) {
    if (!firstPass(chunk, false)) return false;
    for (int r = chunk * kBandedTileRows; r < std::min(col1 - col0, (chunk + 1) * kBandedTileRows); ++r) {
      const uint32_t t = tileNumber(scratch, 0, r);
      given.uniform[size_t(r)] = scratch.isTileUniform(t);
      given.values[size_t(r)] = given.uniform[size_t(r)] ? elementValue<float>(scratch, t) : 0.0f;
      scratch.fillTile(t, nullptr);
    }
    if (progress) progress->step();
  }
  Direction across = alongRows(scratch, scratch.bounds(), dst, area, nullptr, params[0], clamp, &scratch);
  across.given = &given;
  BlurWorkspace workspace(longerSide);
  ColumnSweep<float, T> sweep(across, 0, workspace, nullptr);
  for (int chunk = 0; chunk < chunks; ++chunk) {
    if (!firstPass(chunk, true)) return false;
    // Step s of the sweep reads tile row s of the scratch plane, made up to
    // the chunk's end.
    const int end = chunk + 1 < chunks ? (chunk + 1) * kBandedTileRows : sweep.steps();
    if (!sweep.stepTo(end) || isCancelled(progress)) return false;
    if (progress) progress->step();
    const int finalTo = chunk + 1 < chunks ? std::min(written.right, TileGrid::tileStart(col0 + sweep.storedTo()))
                                           : written.right;
    if (done && finalTo > written.left && !done(Rect(rect.left, rect.top, finalTo, rect.bottom))) return false;
  }
  return true;
}

// ownScratch: the scratch plane is this call's alone and may be let go as
// the second pass reads it.
template <class T>
void blurTyped(const DataChannel& src, DataChannel& dst, const DataChannel* weightIn, const DataChannel* weightOut,
               DataChannel& scratch, const BoxParams params[2], int longerSide, const BlurArea& area,
               ProgressData* progress, bool clamp, bool ownScratch, const RowMaker* made = nullptr) {
  if (progress) progress->pushRange();
  const int columns = TileGrid::tilesFor(area.aligned.right) - TileGrid::tileOf(area.aligned.left);
  if (ownScratch && !weightIn && !weightOut && columns <= kBandedColumnsMax &&
      area.written.height() > kBandedTileRows * kTileSize) {
    if (!isCancelled(progress)) blurInBands<T>(src, dst, scratch, params, longerSide, area, progress, clamp, made);
    if (progress) progress->popRange();
    return;
  }
  if (ownScratch && !weightIn && !weightOut && area.aligned.height() <= kTileSize && columns > 2 * kBandedTileRows) {
    if (!isCancelled(progress))
      blurAlongOneBand<T>(src, dst, scratch, params, longerSide, area, progress, clamp, made, area.written, {});
    if (progress) progress->popRange();
    return;
  }
  WorkspacePool pool(longerSide);
  if (!isCancelled(progress)) {
    if (progress) progress->setProgress(0.5);
    // In place, the second pass rewrites every tile of the written area:
    // those go as the first reads them.
    const Direction down =
        downColumns(src, area.aligned, scratch, area, weightIn, params[1], &src == &dst ? &dst : nullptr, made);
    if (blurDirection<T, float>(down, pool, progress) && !isCancelled(progress)) {
      if (progress) progress->setProgress(0.5);
      const Direction across = alongRows(scratch, writtenRowsOf(area, scratch), dst, area, weightOut, params[0], clamp,
                                         ownScratch ? &scratch : nullptr);
      blurDirection<float, T>(across, pool, progress);
    }
  }
  if (progress) progress->popRange();
}

}  // namespace

BlurArea blurArea(const Rect& rect, const Rect& bounds, const BoxParams params[2]) {
  BlurArea a;
  a.written = rect.intersected(bounds);
  if (a.written.isEmpty()) {
    a.aligned = a.written;
    return a;
  }
  // Every sample the passes read for the written area, from the first the
  // blocks of its first rows and columns read back to: the rows and columns
  // past them hold nothing the written area's values depend on.
  using DataStorage::Detail::extBoxBlockFirstRead;
  const BoxParams &px = params[0], &py = params[1];
  const Rect g = Rect(bounds.left + extBoxBlockFirstRead(px, px.passes, a.written.left - bounds.left),
                      bounds.top + extBoxBlockFirstRead(py, py.passes, a.written.top - bounds.top),
                      a.written.right + px.passes * px.radius, a.written.bottom + py.passes * py.radius)
                     .intersected(bounds);
  const TileSpan span(g);
  a.aligned = Rect(TileGrid::tileStart(span.col0), TileGrid::tileStart(span.row0), TileGrid::tileStart(span.col1),
                   TileGrid::tileStart(span.row1))
                  .intersected(bounds);
  return a;
}

Rect BlurReach::around(const Rect& r, const Rect& bounds) const {
  const Rect g(r.left - before, r.top - before, r.right + after, r.bottom + after);
  return g.isEmpty() ? g : g.intersected(bounds);
}

BlurReach blurReach(float sigma) {
  BoxParams params[2];
  DataStorage::extBoxParams(params, 3, sigma, sigma);
  const BoxParams& p = params[0];
  return {DataStorage::Detail::extBoxBlockReachBefore(p, p.passes), p.passes * p.radius};
}

namespace {

// A whole blur of src into dst with its own scratch plane; made, when
// given, makes the source samples of the tiles the first pass reads.
template <class T>
void blurWithOwnScratch(const DataChannel& src, DataChannel& dst, float sigmaX, float sigmaY, const Rect& rect,
                        const Rect& bounds, ProgressData* progress, bool clamp, const RowMaker* made = nullptr) {
  BoxParams params[2];
  DataStorage::extBoxParams(params, 3, sigmaX, sigmaY);
  const BlurArea area = blurArea(rect, bounds, params);
  DataChannel scratch(area.aligned.height(), area.aligned.width(), kTypeF32);
  // The jobs make their own workspaces; only their size is settled here.
  const int side = std::max(bounds.width(), bounds.height());
  blurTyped<T>(src, dst, nullptr, nullptr, scratch, params, side, area, progress, clamp, true, made);
}

}  // namespace

void blurChannel(const DataChannel& src, DataChannel& dst, float sigmaX, float sigmaY, const Rect& rect,
                 const Rect& bounds, ProgressData* progress, bool clamp) {
  if (sigmaX <= 0.0f && sigmaY <= 0.0f) {
    if (&src != &dst) DataStorage::copy(dst, src, rect, rect.topLeft());
    return;
  }
  if (rect.intersected(bounds).isEmpty()) return;
  switch (src.type()) {
  case kTypeU8: blurWithOwnScratch<uint8_t>(src, dst, sigmaX, sigmaY, rect, bounds, progress, clamp); break;
  case kTypeU16: blurWithOwnScratch<uint16_t>(src, dst, sigmaX, sigmaY, rect, bounds, progress, clamp); break;
  case kTypeF32: blurWithOwnScratch<float>(src, dst, sigmaX, sigmaY, rect, bounds, progress, clamp); break;
  default: break;
  }
}

void blurChannelMade(DataChannel& channel, const RowMaker& rows, float sigmaX, float sigmaY, const Rect& rect,
                     const Rect& bounds, ProgressData* progress, bool clamp) {
  if (channel.type() != kTypeF32) qFatal("blurChannelMade: channel type %d", int(channel.type()));
  if (sigmaX <= 0.0f && sigmaY <= 0.0f) return;
  if (rect.intersected(bounds).isEmpty()) return;
  blurWithOwnScratch<float>(channel, channel, sigmaX, sigmaY, rect, bounds, progress, clamp, &rows);
}

bool blurChannelMadeAlong(DataChannel& channel, const RowMaker& rows, float sigmaX, float sigmaY, const Rect& rect,
                          const Rect& bounds, ProgressData* progress, bool clamp, const DataStorage::RowsDone& done) {
  if (channel.type() != kTypeF32) qFatal("blurChannelMadeAlong: channel type %d", int(channel.type()));
  const Rect written = rect.intersected(bounds);
  if (written.isEmpty()) return !isCancelled(progress);
  if (sigmaX <= 0.0f && sigmaY <= 0.0f)
    return (!done || done(Rect(rect.left, rect.top, written.right, rect.bottom))) && !isCancelled(progress);
  BoxParams params[2];
  DataStorage::extBoxParams(params, 3, sigmaX, sigmaY);
  const BlurArea area = blurArea(rect, bounds, params);
  if (area.aligned.height() > kTileSize) qFatal("blurChannelMadeAlong: %d rows", area.aligned.height());
  DataChannel scratch(area.aligned.height(), area.aligned.width(), kTypeF32);
  if (progress) progress->pushRange();
  const bool blurred = blurAlongOneBand<float>(channel, channel, scratch, params,
                                               std::max(bounds.width(), bounds.height()), area, progress, clamp, &rows,
                                               rect, done) &&
                       !isCancelled(progress);
  if (progress) progress->popRange();
  return blurred;
}

struct MadeBlurBands::Bands {
  const RowMaker rows;
  BoxParams params[2];
  BlurArea area;
  DataChannel scratch;
  std::optional<BlurBands<float>> bands;

  Bands(DataChannel& c, RowMaker r, float sigmaX, float sigmaY, const Rect& rect, const Rect& bounds, bool clamp)
      : rows(std::move(r)), params{} {
    DataStorage::extBoxParams(params, 3, sigmaX, sigmaY);
    area = blurArea(rect, bounds, params);
    scratch = DataChannel(area.aligned.height(), area.aligned.width(), kTypeF32);
    // As blurTyped's first pass of an in-place blur of a made source.
    bands.emplace(c, c, scratch, params, std::max(bounds.width(), bounds.height()), area, clamp, &rows);
  }
};

MadeBlurBands::MadeBlurBands(DataChannel& channel, RowMaker rows, float sigmaX, float sigmaY, const Rect& rect,
                             const Rect& bounds, bool clamp)
    : m_bands(std::make_unique<Bands>(channel, std::move(rows), sigmaX, sigmaY, rect, bounds, clamp)) {
  if (channel.type() != kTypeF32) qFatal("MadeBlurBands: channel type %d", int(channel.type()));
}

MadeBlurBands::~MadeBlurBands() = default;

int MadeBlurBands::doneTo() const {
  return m_bands->bands->doneTo();
}

bool MadeBlurBands::advanceTo(int y, ProgressData* progress) {
  Bands& st = *m_bands;
  const Rect& written = st.area.written;
  if (written.isEmpty() || y <= st.bands->doneTo()) return !isCancelled(progress);
  // Whole tile rows, except at the end.
  const int to = y >= written.bottom ? written.bottom : std::min(written.bottom, TileGrid::roundUp(y));
  return st.bands->advanceTo(to, progress) && !isCancelled(progress);
}

void blurChannelWeighted(const DataChannel& src, DataChannel& dst, const DataChannel* weightIn,
                         const DataChannel* weightOut, DataChannel& scratch, const BoxParams params[2],
                         BlurWorkspace& ws, const Rect& rect, const Rect& bounds, ProgressData* progress, bool clamp) {
  const BlurArea area = blurArea(rect, bounds, params);
  if (area.written.isEmpty()) return;
  blurTyped<float>(src, dst, weightIn, weightOut, scratch, params, ws.longerSide, area, progress, clamp, false);
}

}  // namespace Tavro::Document::Filters

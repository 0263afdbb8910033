#include "retouch/PlaneBlur.h"

#include "processing/blur/ErodeBitRuns.h"
#include "processing/blur/SimdSupport.h"
#include "retouch/LaneSamples.h"
#include "retouch/TileJob.h"
#include "storage/ChannelCopy.h"

#include <QtGlobal>

#include <emmintrin.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

namespace Tavro::Document::Filters {

using DataStorage::BoxParams;
using DataStorage::DataChannel;
using DataStorage::ProgressData;
using namespace Detail;

namespace Detail {

namespace {
std::atomic<bool> g_blurSse{true};
}

void setBlurSse(bool on) { g_blurSse.store(on); }

BlurWorkspace::BlurWorkspace(int side) : sums(64 * 3), longerSide(side) {
  const size_t tiles = size_t(side + 63) / 64 + 1;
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

inline bool bit(const std::vector<uint64_t>& b, int i) { return (b[size_t(i) >> 6] >> (i & 63)) & 1u; }
inline void setBit(std::vector<uint64_t>& b, int i) { b[size_t(i) >> 6] |= uint64_t(1) << (i & 63); }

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

// Eight samples at p as floats (their values, not fractions).
template <class T>
inline void loadValues8(const T* p, __m128* lo, __m128* hi) {
  if constexpr (std::is_same_v<T, float>) {
    *lo = _mm_loadu_ps(p);
    *hi = _mm_loadu_ps(p + 4);
  } else {
    __m128i words;
    if constexpr (std::is_same_v<T, uint8_t>)
      words = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
    else
      words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    *lo = _mm_cvtepi32_ps(_mm_unpacklo_epi16(words, _mm_setzero_si128()));
    *hi = _mm_cvtepi32_ps(_mm_unpackhi_epi16(words, _mm_setzero_si128()));
  }
}

// count samples of a tile row into a band row, times the weights when
// there are any; four lanes give what float(p[c]) * w[c] gives.
template <class T>
void loadRow(const T* p, const float* w, float* a, int count, bool sse) {
  int c = 0;
  if (sse) {
    for (; c + 8 <= count; c += 8) {
      __m128 lo, hi;
      loadValues8(p + c, &lo, &hi);
      if (w) lo = _mm_mul_ps(lo, _mm_loadu_ps(w + c)), hi = _mm_mul_ps(hi, _mm_loadu_ps(w + c + 4));
      _mm_storeu_ps(a + c, lo);
      _mm_storeu_ps(a + c + 4, hi);
    }
  }
  for (; c < count; ++c) a[c] = w ? float(p[c]) * w[c] : float(p[c]);
}

// n results into samples of T: divided by the weight where |weight| > 1e-6,
// then stored as storeValue stores them (the lanes pick as std::min and
// std::max do and round as storeRounded does).
template <class T>
void storeRow(const float* v, const float* w, T* q, int n, bool clamp, bool sse) {
  int k = 0;
  if (sse) {
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const __m128 tiny = _mm_set1_ps(1e-6f), magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    auto lanes = [&](int at) {
      __m128 x = _mm_loadu_ps(v + at);
      if (w) {
        const __m128 wk = _mm_loadu_ps(w + at);
        const __m128 use = _mm_cmpgt_ps(_mm_and_ps(wk, magnitude), tiny);
        x = _mm_or_ps(_mm_and_ps(use, _mm_div_ps(x, wk)), _mm_andnot_ps(use, x));
      }
      return x;
    };
    for (; k + 8 <= n; k += 8) {
      __m128 lo = lanes(k), hi = lanes(k + 4);
      if constexpr (std::is_same_v<T, float>) {
        if (clamp) {
          lo = _mm_min_ps(one, _mm_max_ps(zero, lo));
          hi = _mm_min_ps(one, _mm_max_ps(zero, hi));
        }
        _mm_storeu_ps(q + k, lo);
        _mm_storeu_ps(q + k + 4, hi);
      } else if constexpr (std::is_same_v<T, uint8_t>) {
        const __m128 full = _mm_set1_ps(255.0f);
        const __m128i words = _mm_packs_epi32(roundedLanes(lo, full), roundedLanes(hi, full));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(q + k), _mm_packus_epi16(words, words));
      } else {
        // Past 32767 a signed pack saturates: shifted down first, back after.
        const __m128 full = _mm_set1_ps(65535.0f);
        const __m128i bias = _mm_set1_epi32(32768);
        const __m128i a = _mm_sub_epi32(roundedLanes(lo, full), bias);
        const __m128i b = _mm_sub_epi32(roundedLanes(hi, full), bias);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q + k),
                         _mm_xor_si128(_mm_packs_epi32(a, b), _mm_set1_epi16(int16_t(-32768))));
      }
    }
  }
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
  Rect out;   // destination rectangle to write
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
  Rect spendable;
  // Float sources only: the tiles whose part inside area lies within
  // madeArea are made by made rather than read.
  const RowMaker* made = nullptr;
  Rect madeArea = {};
};

template <class TS, class TD>
bool blurDirection(const Direction& d, WorkspacePool& pool, ProgressData* progress) {
  const int length = d.area.height();
  const int m = (length + 63) / 64;
  const int bands0 = d.area.left / 64;
  const int bands1 = (d.area.right + 63) / 64;
  const int tileRow0 = d.area.top / 64;
  const bool sse = g_blurSse.load() && DataStorage::Simd::hasSSE();
  const int passes = d.axis.passes;
  const int reachAll = d.axis.bandsAllPasses;
  const int reachOne = d.axis.bandsPerPass;
  if (passes < 1 || passes > kMaxPasses) qFatal("blurDirection: %d passes", passes);
  // Pass p works on tile row s - (p + 1) * lag at step s: lag tile rows
  // behind the one before, as far as one pass reaches. The rows a pass reads
  // then span 2 lag + 1 tile rows of the buffer the pass before writes.
  const int lag = reachOne;
  int ringTiles = 1;
  while (ringTiles < 2 * lag + 1) ringTiles *= 2;
  const int ringRows = ringTiles * 64;
  const bool ring = ringRows < length;
  const int mask = ring ? ringRows - 1 : -1;

  auto isMade = [&](uint32_t t) {
    if constexpr (std::is_same_v<TS, float>)
      return d.made && !d.weightIn && d.madeArea.contains(d.src.tileRect(t).intersected(d.area));
    return false;
  };

  if (progress) {
    progress->pushRange();
    progress->beginSteps((bands1 - bands0) * m);
  }
  // Bands are independent: a few per job, each job with its own buffers.
  std::atomic<bool> stop{false};
  runTileRows(0, (bands1 - bands0 + kBandsPerJob - 1) / kBandsPerJob, [&](uint32_t g0, uint32_t g1) {
    std::unique_ptr<BlurWorkspace> held = pool.take();
    BlurWorkspace& ws = *held;
    // Buffer 0 holds the loaded band, buffer k what pass k - 1 wrote (the
    // last pass's output transposed). The passes run one behind the other,
    // so each buffer only holds the rows of the tile rows still read: row i
    // lives at i & mask.
    const int bufferRows = ring ? ringRows : ws.longerSide;
    const size_t pairs = size_t(passes + 2) / 2;
    if (ws.bands.size() != pairs || ws.bands[0].length() != bufferRows) {
      ws.bands.clear();
      for (size_t k = 0; k < pairs; ++k) ws.bands.emplace_back(bufferRows);
    }
    float* buffers[kMaxPasses + 1];
    for (int k = 0; k <= passes; ++k) {
      DataStorage::Detail::sBlurBuffers& pair = ws.bands[size_t(k / 2)];
      buffers[k] = (k & 1) ? pair.second : pair.first;
    }
    if (ws.sums.size() < size_t(64 * passes)) ws.sums.resize(size_t(64 * passes));
    const int stride = ws.bands[0].rowStride();
    DataChannel::TileReadOnly rs(&d.src), rw(d.weightIn), ro(d.weightOut);
    DataChannel::TileReadWrite wd(&d.dst);
    bool finished = !stop.load();
    const int first = bands0 + int(g0) * kBandsPerJob;
    const int last = std::min(bands1, bands0 + int(g1) * kBandsPerJob);
    for (int bx = first; bx < last && finished; ++bx) {
      if (stop.load(std::memory_order_relaxed)) break;
      const int x0 = bx * 64;
      const int count = std::min(64, d.area.right - x0);
      const int countPad = (count + 3) & ~3;
      float* A = buffers[0];

      // Classify the tiles.
      std::fill(ws.uniform.begin(), ws.uniform.end(), 0);
      std::fill(ws.settled.begin(), ws.settled.end(), 0);
      std::fill(ws.deep.begin(), ws.deep.end(), 0);
      bool anyUniform = false;
      for (int ty = 0; ty < m; ++ty) {
        const uint32_t t = tileNumber(d.src, bx, tileRow0 + ty);
        bool uni = !isMade(t) && d.src.isTileUniform(t);
        float value = 0.0f;
        if (d.weightIn) {
          const bool wUni = d.weightIn->isTileUniform(t);
          float w = wUni ? elementValue<float>(*d.weightIn, t) : 0.0f;
          uni = wUni && (w == 0.0f || uni);
          if (uni) value = w == 0.0f ? 0.0f : elementValue<TS>(d.src, t) * w;
        } else if (uni) {
          value = elementValue<TS>(d.src, t);
        }
        if (uni && (ty == 0 || !bit(ws.uniform, ty - 1) || std::fabs(value - ws.values[size_t(ty - 1)]) <= 1e-6f)) {
          setBit(ws.uniform, ty);
          ws.values[size_t(ty)] = value;
          anyUniform = true;
        }
      }
      if (anyUniform) {
        DataStorage::Detail::erodeBitRuns(ws.settled.data(), ws.uniform.data(), m, reachAll);
        DataStorage::Detail::erodeBitRuns(ws.deep.data(), ws.settled.data(), m, reachOne);
      } else {
        std::fill(ws.uniform.begin(), ws.uniform.end(), 0);
      }

      // Tile row ty into buffer A: read, filled with its value, or, deep
      // inside a run, left alone (no computed tile reaches it).
      auto load = [&](int ty) {
        const int i0 = ty * 64, i1 = std::min(i0 + 64, length);
        if (bit(ws.uniform, ty)) {
          if (bit(ws.deep, ty)) return;
          const float v = ws.values[size_t(ty)];
          for (int i = i0; i < i1; ++i) std::fill(A + (i & mask) * 64, A + (i & mask) * 64 + countPad, v);
          return;
        }
        const uint32_t t = tileNumber(d.src, bx, tileRow0 + ty);
        if (isMade(t)) {
          for (int i = i0; i < i1; ++i) {
            float* a = A + (i & mask) * 64;
            (*d.made)(x0, d.area.top + i, count, a);
            for (int c = count; c < countPad; ++c) a[c] = a[count - 1];
          }
          return;
        }
        rs.switchTo(t);
        if (d.weightIn) rw.switchTo(t);
        const TS* p = rs.as<TS>();
        const float* w = d.weightIn ? rw.as<float>() : nullptr;
        for (int i = i0; i < i1; ++i) {
          const int row = (i & 63) << 6;
          float* a = A + (i & mask) * 64;
          loadRow(p + row, w ? w + row : nullptr, a, count, sse);
          for (int c = count; c < countPad; ++c) a[c] = a[count - 1];
        }
      };

      // Tile row ty of the result into the destination tile it makes.
      const float* result = buffers[passes];
      auto store = [&](int ty) {
        const int dx0 = d.area.top + ty * 64 + d.ox;
        const int dy0 = x0 + d.oy;
        const Rect tileRect(dx0, dy0, dx0 + 64, dy0 + 64);
        const Rect part = tileRect.intersected(d.out).intersected(d.dst.bounds());
        if (part.isEmpty()) return;
        const uint32_t t = tileNumber(d.dst, dx0 >> 6, dy0 >> 6);
        const bool weightUniform = !d.weightOut || d.weightOut->isTileUniform(t);
        if (bit(ws.settled, ty) && weightUniform) {
          float v = ws.values[size_t(ty)];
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
        const bool settled = bit(ws.settled, ty);
        enterToWrite(wd, t, part);
        if (d.weightOut) ro.switchTo(t);
        TD* q = wd.as<TD>();
        const float* w = d.weightOut ? ro.as<float>() : nullptr;
        alignas(16) float flat[64];
        if (settled) std::fill(flat, flat + 64, ws.values[size_t(ty)]);
        for (int yd = part.top; yd < part.bottom; ++yd) {
          const int c = yd - d.oy - x0;
          const int k = tileIndex(part.left, yd);
          const float* v = settled ? flat : result + c * stride + ((part.left - d.ox - d.area.top) & mask);
          storeRow(v, w ? w + k : nullptr, q + k, part.width(), d.clamp, sse);
        }
        wd.release();
      };

      // The passes one behind the other, a tile row at a time, so each
      // reads rows the pass before has just written, still in the cache,
      // instead of the whole band again. Each pass's sums see the same rows
      // in the same order as when the passes run one after the other. A
      // tile row is stored as soon as the last pass is past it.
      bool started[kMaxPasses] = {};
      for (int s = 0; s < m + passes * lag && finished; ++s) {
        if (s < m) load(s);
        for (int p = 0; p < passes; ++p) {
          const int ty = s - (p + 1) * lag;
          if (ty < 0 || ty >= m) continue;
          const float* in = buffers[p];
          float* out = buffers[p + 1];
          const bool lastPass = p == passes - 1;
          if (bit(ws.settled, ty)) {
            if (!lastPass && !bit(ws.deep, ty)) {
              const float v = ws.values[size_t(ty)];
              for (int i = ty * 64, e = std::min(ty * 64 + 64, length); i < e; ++i)
                std::fill(out + (i & mask) * 64, out + (i & mask) * 64 + countPad, v);
            }
            // Counted like a computed tile, so the bar reaches its end over
            // flat areas too.
            if (progress) progress->step();
            if (lastPass) store(ty);
            continue;
          }
          float* sums = ws.sums.data() + 64 * p;
          if (!started[p]) {
            // Rows above the first computed tile count as its first row.
            DataStorage::Detail::extBoxStartSumInRing(in, sums, d.axis, ty * 64, length - ty * 64, countPad, 64,
                                                      mask);
            started[p] = true;
          }
          if (sse)
            DataStorage::Detail::extBoxPassInRing(in, out, sums, d.axis, ty, length, countPad, 64,
                                                  lastPass ? stride : 64, lastPass, mask);
          else
            DataStorage::Detail::extBoxPassAltInRing(in, out, sums, d.axis, ty, length, countPad, 64,
                                                     lastPass ? stride : 64, lastPass, mask);
          if (isCancelled(progress)) {
            finished = false;
            break;
          }
          if (progress) progress->step();
          if (lastPass) store(ty);
        }
      }
      if (d.spent) {
        rs.reset(&d.src);
        for (int ty = 0; ty < m; ++ty) {
          const uint32_t t = tileNumber(d.src, bx, tileRow0 + ty);
          if (d.spendable.contains(d.spent->tileRect(t))) d.spent->fillTile(t, nullptr);
        }
      }
    }
    if (!finished) stop.store(true);
    pool.give(std::move(held));
  });
  if (progress) progress->popRange();
  return !stop.load();
}

// ownScratch: the scratch plane is this call's alone and may be let go as
// the second pass reads it.
template <class T>
void blurTyped(const DataChannel& src, DataChannel& dst, const DataChannel* weightIn, const DataChannel* weightOut,
               DataChannel& scratch, const BoxParams params[2], int longerSide, const BlurArea& area,
               ProgressData* progress, bool clamp, bool ownScratch, const RowMaker* made = nullptr) {
  if (progress) progress->pushRange();
  WorkspacePool pool(longerSide);
  if (!isCancelled(progress)) {
    if (progress) progress->setProgress(0.5);
    // In place, the second pass rewrites every tile of the written area:
    // those go as the first reads them.
    Direction down{src,       area.aligned, scratch, scratch.bounds(), -area.aligned.top, -area.aligned.left,
                   weightIn,  nullptr,      params[1], false, &src == &dst ? &dst : nullptr, area.written};
    down.made = made;
    down.madeArea = area.written;
    if (blurDirection<T, float>(down, pool, progress) && !isCancelled(progress)) {
      if (progress) progress->setProgress(0.5);
      const Direction across{scratch, scratch.bounds(), dst,   area.written, area.aligned.left, area.aligned.top,
                             nullptr, weightOut,        params[0], clamp, ownScratch ? &scratch : nullptr,
                             scratch.bounds()};
      blurDirection<float, T>(across, pool, progress);
    }
  }
  if (progress) progress->popRange();
}

}  // namespace

BlurArea blurArea(const Rect& rect, const Rect& bounds, const BoxParams params[2]) {
  BlurArea a;
  a.written = rect.intersected(bounds);
  const int gx = params[0].passes * params[0].radius;
  const int gy = params[1].passes * params[1].radius;
  const Rect g =
      Rect(a.written.left - gx, a.written.top - gy, a.written.right + gx, a.written.bottom + gy).intersected(bounds);
  const TileSpan span(g);
  a.aligned = Rect(span.col0 * 64, span.row0 * 64, span.col1 * 64, span.row1 * 64).intersected(bounds);
  return a;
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
  DataChannel scratch(area.aligned.height(), area.aligned.width(), -3);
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
    case -1: blurWithOwnScratch<uint8_t>(src, dst, sigmaX, sigmaY, rect, bounds, progress, clamp); break;
    case -2: blurWithOwnScratch<uint16_t>(src, dst, sigmaX, sigmaY, rect, bounds, progress, clamp); break;
    case -3: blurWithOwnScratch<float>(src, dst, sigmaX, sigmaY, rect, bounds, progress, clamp); break;
    default: break;
  }
}

void blurChannelMade(DataChannel& channel, const RowMaker& rows, float sigmaX, float sigmaY, const Rect& rect,
                     const Rect& bounds, ProgressData* progress, bool clamp) {
  if (channel.type() != -3) qFatal("blurChannelMade: channel type %d", int(channel.type()));
  if (sigmaX <= 0.0f && sigmaY <= 0.0f) return;
  if (rect.intersected(bounds).isEmpty()) return;
  blurWithOwnScratch<float>(channel, channel, sigmaX, sigmaY, rect, bounds, progress, clamp, &rows);
}

void blurChannelWeighted(const DataChannel& src, DataChannel& dst, const DataChannel* weightIn,
                         const DataChannel* weightOut, DataChannel& scratch, const BoxParams params[2],
                         BlurWorkspace& ws, const Rect& rect, const Rect& bounds, ProgressData* progress, bool clamp) {
  const BlurArea area = blurArea(rect, bounds, params);
  if (area.written.isEmpty()) return;
  blurTyped<float>(src, dst, weightIn, weightOut, scratch, params, ws.longerSide, area, progress, clamp, false);
}

}  // namespace Tavro::Document::Filters

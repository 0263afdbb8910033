#include "retouch/kernels/ToneScan.h"

#include "retouch/kernels/ColorConversions.h"
#include "retouch/kernels/TileJob.h"
#include "storage/TileGrid.h"
#include "core/VectorLanes.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

namespace Tavro::Document::Filters {

using DataStorage::TileGrid::elementInTile;

using DataStorage::DataChannel;
using namespace Detail;

namespace {
constexpr double kPiD = 3.141592653589793;
constexpr float kTwoPiF = 6.2831855f;
constexpr float kBandTop = 0.5235988f;       // 30°
constexpr float kBandBottom = -0.08726647f;  // -5°
constexpr float kMinIntensity = 0.35f;
// No hue whose cosine is at most these can be a candidate, so its arc
// cosine is never formed: on the side b <= g the hue is the arc cosine,
// above 0.5548 for 0.85, far past the band's top; on the other it is 2π
// less the arc cosine, which for 0.99 lies 0.1415 below 2π, far under the
// band's bottom. The float arc cosine is within an ulp of the true one.
constexpr float kCosineUpperSide = 0.85f;
constexpr float kCosineLowerSide = 0.99f;
// Tiles whose terms one job forms: the terms wait in memory until every
// tile before them has been added, so the smaller the piece, the fewer
// fresh pages the waiting terms fill.
constexpr int kTilesPerPiece = 4;

float signedHue(float hue) {
  return double(hue) > kPiD ? hue - kTwoPiF : hue;
}

inline bool candidate(float hue, float intensity) {
  if (hue < 0.0f) return false;
  const float h = signedHue(hue);
  return ((h >= 0.0f && h < kBandTop) || (h <= 0.0f && h > kBandBottom)) && intensity > kMinIntensity;
}

// The terms of one counted pixel, as the sums take them.
struct ToneTerms {
  float intensity, sine, cosine;
};

inline void addTerms(std::vector<ToneTerms>& terms, float hue, float saturation, float intensity) {
  const float h = signedHue(hue);
  const float q = std::sqrt(saturation);
  const float sine = std::sin(h) * q;
  const float cosine = std::cos(h) * q;
  terms.push_back(ToneTerms{intensity, sine, cosine});
}

// The terms of the counted pixels of one tile's part, in the walk's order.
void tileTerms(HsiTiles& tiles, int tx, int ty, const Rect& part, std::vector<ToneTerms>& terms) {
  tiles.loadDeferred(tx, ty, part);
  const float* S = tiles.saturation();
  const float* I = tiles.intensity();
  if (!tiles.formed()) {
    const float* H = tiles.hue();
    for (int y = part.top; y < part.bottom; ++y)
      for (int x = part.left; x < part.right; ++x) {
        const int i = elementInTile(x, y);
        if (candidate(H[i], I[i])) addTerms(terms, H[i], S[i], I[i]);
      }
    return;
  }
  // Formed from RGB: the cheap parts pick out the pixels that may count,
  // and only those get their arc cosine.
  const float* C = tiles.cosine();
  const float* side = tiles.side();
  const int n = part.width();
  // The pixels that may count, in the walk's order, then their hues many
  // at a time.
  int at[4096];
  float hues[4096];
  int count = 0;
  for (int y = part.top; y < part.bottom; ++y)
    count += mayBeToneCandidates(C, side, I, elementInTile(part.left, y), n, at + count);
  huesAt(C, side, at, count, hues);
  for (int j = 0; j < count; ++j) {
    const int i = at[j];
    if (candidate(hues[j], I[i])) addTerms(terms, hues[j], S[i], I[i]);
  }
}

// Appends the indices of the set bits of the low n bits of bits, from i.
inline int appendSet(int bits, int i, int* at) {
  int count = 0;
  while (bits) {
    at[count++] = i + __builtin_ctz(unsigned(bits));
    bits &= bits - 1;
  }
  return count;
}

namespace Simd = DataStorage::Simd;

const Simd::LaneKernelOf<256> kCandidates("tone scan: pixels that may be candidates");

// mayBeToneCandidate for N pixels, bit l for pixel l.
template <int N>
TAVRO_LANES inline int mayBeCandidates(const float* cosine, const float* side, const float* intensity) {
  using F = Simd::Floats<N>;
  const F zero = F::zero();
  const F sd = F::load(side);
  const F least = select(sd > zero, F::splat(kCosineUpperSide), F::splat(kCosineLowerSide));
  return ((F::load(intensity) > F::splat(kMinIntensity)) & (sd != zero) & (F::load(cosine) > least)).bits();
}

// A row N pixels at a time, the rest four at a time.
template <int N>
TAVRO_LANES inline int candidatesRow(const float* cosine, const float* side, const float* intensity, int first, int n,
                                     int* at) {
  int count = 0, k = 0;
  for (; k + N <= n; k += N) {
    const int i = first + k;
    count += appendSet(mayBeCandidates<N>(cosine + i, side + i, intensity + i), i, at + count);
  }
  for (; k < n; k += 4) {
    const int i = first + k;
    count += appendSet(mayBeCandidates<4>(cosine + i, side + i, intensity + i) & ((1 << std::min(4, n - k)) - 1), i,
                       at + count);
  }
  return count;
}
}  // namespace

bool isToneCandidate(float hue, float intensity) {
  return candidate(hue, intensity);
}

namespace Detail {
bool mayBeToneCandidate(float cosine, float side, float intensity) {
  return intensity > kMinIntensity && side != 0.0f && cosine > (side > 0.0f ? kCosineUpperSide : kCosineLowerSide);
}

int mayBeToneCandidates(const float* cosine, const float* side, const float* intensity, int first, int n, int* at) {
  return Simd::runLanes(
      kCandidates, [=](auto w) TAVRO_LANES { return candidatesRow<w.kCount>(cosine, side, intensity, first, n, at); });
}
}  // namespace Detail

bool scanToneSums(const DataStorage::PixelPlane& hsi, const Rect& rect, DataStorage::ProgressData* progress,
                  ToneScanSums& sums) {
  const TileSpan span(rect);
  if (progress) {
    progress->pushRange();
    progress->beginSteps(span.count());
  }
  // The sine and cosine are the expensive part: each piece of the walk over
  // the tiles (a run of tiles row by row) forms the terms of its counted
  // pixels on the pool. The sums must take them in the walk's order, so
  // every addition is the one a single walk would make: a finished piece is
  // added as soon as every piece before it has been, by whichever worker
  // finds it next in line, while the other workers go on forming terms.
  const int across = span.col1 - span.col0;
  const int tileCount = span.count();
  const int pieceCount = (tileCount + kTilesPerPiece - 1) / kTilesPerPiece;
  std::vector<std::vector<ToneTerms>> pieces(static_cast<size_t>(pieceCount));
  std::vector<char> formed(static_cast<size_t>(pieceCount), 0);
  std::mutex lock;
  int nextToAdd = 0;
  bool adding = false;
  // Pieces already added hand their storage on to pieces still to be
  // formed, so the pages their terms filled are filled again.
  std::vector<std::vector<ToneTerms>> spare;
  std::atomic<bool> stop{false};
  ToneScanSums total = sums;
  auto addInOrder = [&](int finished) {
    {
      const std::lock_guard<std::mutex> hold(lock);
      formed[size_t(finished)] = 1;
      if (adding) return;
      adding = true;
    }
    for (;;) {
      int piece;
      {
        const std::lock_guard<std::mutex> hold(lock);
        if (nextToAdd == pieceCount || !formed[size_t(nextToAdd)]) {
          adding = false;
          return;
        }
        piece = nextToAdd;
      }
      std::vector<ToneTerms> terms;
      terms.swap(pieces[size_t(piece)]);
      // The additions are the one serial part: in locals, so each sum's
      // chain runs in a register rather than through memory.
      double sumI = total.sumI, sumSin = total.sumSin, sumCos = total.sumCos;
      for (const ToneTerms& t : terms) {
        sumI += t.intensity;
        sumSin += t.sine;
        sumCos += t.cosine;
      }
      total.sumI = sumI, total.sumSin = sumSin, total.sumCos = sumCos;
      total.count += int32_t(terms.size());
      terms.clear();
      const std::lock_guard<std::mutex> hold(lock);
      spare.push_back(std::move(terms));
      ++nextToAdd;
    }
  };
  runTileRows(0, pieceCount, [&](uint32_t first, uint32_t last) {
    HsiTiles tiles(hsi);
    for (uint32_t piece = first; piece < last; ++piece) {
      // Formed in a vector of this job's own, so the workers' appends never
      // share a cache line.
      std::vector<ToneTerms> terms;
      {
        const std::lock_guard<std::mutex> hold(lock);
        if (!spare.empty()) {
          terms.swap(spare.back());
          spare.pop_back();
        }
      }
      // Room for every pixel of the piece at once: growing it step by step
      // would copy the terms and fault fresh pages in again each time.
      terms.reserve(size_t(kTilesPerPiece) * 4096);
      const int end = std::min(tileCount, int(piece + 1) * kTilesPerPiece);
      for (int t = int(piece) * kTilesPerPiece; t < end; ++t) {
        if (stop.load(std::memory_order_relaxed)) return;
        if (progress) progress->step();
        const int tx = span.col0 + t % across, ty = span.row0 + t / across;
        const Rect part = DataStorage::TileGrid::tileRect(tx, ty).intersected(rect);
        if (!part.isEmpty()) tileTerms(tiles, tx, ty, part, terms);
        if (isCancelled(progress)) stop.store(true, std::memory_order_relaxed);
      }
      pieces[size_t(piece)] = std::move(terms);
      addInOrder(int(piece));
    }
  });
  if (progress) progress->popRange();
  if (stop.load()) return false;
  sums = total;
  return true;
}

ToneColour finishToneScan(const ToneScanSums& sums) {
  if (sums.count < 1) return {0.0f, 0.0f, 0.0f};
  ToneColour c;
  c.hue = float(std::atan2(sums.sumSin, sums.sumCos));
  if (c.hue < 0.0f) c.hue += kTwoPiF;
  const double n = double(sums.count);
  c.saturation = float((sums.sumSin * sums.sumSin + sums.sumCos * sums.sumCos) / (n * n));
  c.intensity = float(sums.sumI / n);
  return c;
}

ToneColour ScanAuto_PP(const DataStorage::PixelPlane& hsi, const Rect& rect, DataStorage::ProgressData* progress) {
  ToneScanSums sums;
  scanToneSums(hsi, rect, progress, sums);
  return finishToneScan(sums);
}

}  // namespace Tavro::Document::Filters

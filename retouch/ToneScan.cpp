#include "retouch/ToneScan.h"

#include "retouch/ColorConversions.h"
#include "retouch/TileJob.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

namespace Tavro::Document::Filters {

using DataStorage::DataChannel;
using namespace Detail;

namespace {
constexpr double kPiD = 3.141592653589793;
constexpr float kTwoPiF = 6.2831855f;
constexpr float kBandTop = 0.5235988f;       // 30°
constexpr float kBandBottom = -0.08726647f;  // -5°
constexpr float kMinIntensity = 0.35f;

float signedHue(float hue) { return double(hue) > kPiD ? hue - kTwoPiF : hue; }
}  // namespace

bool isToneCandidate(float hue, float intensity) {
  if (hue < 0.0f) return false;
  const float h = signedHue(hue);
  return ((h >= 0.0f && h < kBandTop) || (h <= 0.0f && h > kBandBottom)) && intensity > kMinIntensity;
}

namespace {

// The terms of one counted pixel, as the sums take them.
struct ToneTerms {
  float intensity, sine, cosine;
};

}  // namespace

bool scanToneSums(const DataStorage::PixelPlane& hsi, const Rect& rect, DataStorage::ProgressData* progress,
                  ToneScanSums& sums) {
  const TileSpan span(rect);
  if (progress) {
    progress->pushRange();
    progress->beginSteps(span.count());
  }
  // The sine and cosine are the expensive part: each tile row forms the
  // terms of its counted pixels on the pool, in the order of a walk over the
  // tiles. The sums must take them in that order, so every addition is the
  // one a single walk would make: a finished row is added as soon as every
  // row above it has been, by whichever worker finds it next in line, while
  // the other workers go on forming terms.
  const int rowCount = span.row1 - span.row0;
  std::vector<std::vector<ToneTerms>> rows(static_cast<size_t>(rowCount));
  std::vector<char> formed(static_cast<size_t>(rowCount), 0);
  std::mutex lock;
  int nextToAdd = 0;
  bool adding = false;
  // Rows already added hand their storage on to rows still to be formed.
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
      int row;
      {
        const std::lock_guard<std::mutex> hold(lock);
        if (nextToAdd == rowCount || !formed[size_t(nextToAdd)]) {
          adding = false;
          return;
        }
        row = nextToAdd;
      }
      std::vector<ToneTerms> terms;
      terms.swap(rows[size_t(row)]);
      for (const ToneTerms& t : terms) {
        total.sumI += t.intensity;
        total.sumSin += t.sine;
        total.sumCos += t.cosine;
        ++total.count;
      }
      terms.clear();
      const std::lock_guard<std::mutex> hold(lock);
      spare.push_back(std::move(terms));
      ++nextToAdd;
    }
  };
  runTileRows(span.row0, span.row1, [&](uint32_t first, uint32_t last) {
    for (uint32_t ty = first; ty < last; ++ty) {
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
      // Room for every pixel of the row at once: growing it step by step
      // would copy the terms and fault fresh pages in again each time.
      terms.reserve(size_t(rect.width()) * 64);
      HsiTiles tiles(hsi);
      for (int tx = span.col0; tx < span.col1; ++tx) {
        if (stop.load(std::memory_order_relaxed)) return;
        if (progress) progress->step();
        const Rect part = Rect(tx * 64, int(ty) * 64, tx * 64 + 64, int(ty) * 64 + 64).intersected(rect);
        if (!part.isEmpty()) {
          tiles.load(tx, int(ty), part);
          const float* H = tiles.hue();
          const float* S = tiles.saturation();
          const float* I = tiles.intensity();
          for (int y = part.top; y < part.bottom; ++y) {
            for (int x = part.left; x < part.right; ++x) {
              const int i = tileIndex(x, y);
              if (!isToneCandidate(H[i], I[i])) continue;
              const float h = signedHue(H[i]);
              const float q = std::sqrt(S[i]);
              const float sine = std::sin(h) * q;
              const float cosine = std::cos(h) * q;
              terms.push_back(ToneTerms{I[i], sine, cosine});
            }
          }
        }
        if (isCancelled(progress)) stop.store(true, std::memory_order_relaxed);
      }
      rows[size_t(int(ty) - span.row0)] = std::move(terms);
      addInOrder(int(ty) - span.row0);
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

#include "retouch/ToneScan.h"

#include "retouch/TileJob.h"

#include <cmath>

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

bool scanToneSums(const DataStorage::PixelPlane& hsi, const Rect& rect, DataStorage::ProgressData* progress,
                  ToneScanSums& sums) {
  const DataChannel* ch = hsi.channel(kChannelHue);
  DataChannel::TileReadOnly ch_(ch), cs(hsi.channel(kChannelSaturation)), ci(hsi.channel(kChannelIntensity));
  return forEachTile(rect, progress, [&](int tx, int ty, const Rect& part) {
    if (part.isEmpty()) return;
    const uint32_t t = tileNumber(*ch, tx, ty);
    ch_.switchTo(t), cs.switchTo(t), ci.switchTo(t);
    const float* H = ch_.as<float>();
    const float* S = cs.as<float>();
    const float* I = ci.as<float>();
    for (int y = part.top; y < part.bottom; ++y) {
      for (int x = part.left; x < part.right; ++x) {
        const int i = tileIndex(x, y);
        if (!isToneCandidate(H[i], I[i])) continue;
        const float h = signedHue(H[i]);
        const float q = std::sqrt(S[i]);
        sums.sumI += I[i];
        sums.sumSin += std::sin(h) * q;
        sums.sumCos += std::cos(h) * q;
        ++sums.count;
      }
    }
  });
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

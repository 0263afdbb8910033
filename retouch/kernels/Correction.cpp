/*
 * Corrects sharpness, brightness, contrast, hue and saturation of a grey or YUV plane.
 * MakeCorrection derives the factors once, blurs the luminance, sharpens against that blur and
 * then runs the colour step on the sharpened pixels. The work happens in a plane of its own that
 * is swapped into the output at the very end. Within a step a pixel depends only on its own
 * values, the factors and, for sharpening, the blur at the same place, so tiles can be handled in
 * any order.
 */
#include "retouch/kernels/Correction.h"

#include "core/StageWeights.h"
#include "retouch/kernels/ColorConversions.h"
#include "retouch/kernels/TileJob.h"

#include <algorithm>
#include <cmath>

namespace Tavro::Document::Filters {

using DataStorage::TileGrid::elementInTile;

using DataStorage::DataChannel;
using DataStorage::kTypeF32;
using DataStorage::kTypeU16;
using DataStorage::kTypeU8;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

// Shared by the blur and by sharpenReach, so the reach reported is that of the blur really
// applied.
constexpr float kSharpenSigma = 1.2f;
constexpr float kTwoPi = 6.2831855f;

// The argument order matters: std::max returns its first argument when the comparison fails, so a
// NaN comes out as 0.
float clamp01(float v) {
  return std::min(1.0f, std::max(0.0f, v));
}

template <class T>
constexpr int32_t fullScale() {
  return std::is_same_v<T, uint8_t> ? 255 : 65535;
}

// Unsharp masking in place: the difference between pixel and blur is doubled, scaled by the
// sharpness and added. A negative sharpness moves the pixel towards the blur; at -0.5 it becomes
// the blur itself.
template <class T>
void sharpenTiles(const Rect& area, ProgressData* progress, DataChannel& target, const DataChannel& blurred,
                  const CorrectionFactors& f, bool& finished) {
  finished = Detail::forEachTileParallel(area, progress, [&]() {
    return [&](int tx, int ty, const Rect& part) {
      if (part.isEmpty()) return;
      DataChannel::TileReadWrite out(target, Detail::tileNumber(target, tx, ty), 0);
      DataChannel::TileReadOnly blur(blurred, Detail::tileNumber(blurred, tx, ty));
      T* px = out.as<T>();
      const T* pb = blur.as<T>();
      for (int y = part.top; y < part.bottom; ++y)
        for (int x = part.left; x < part.right; ++x) {
          const int i = elementInTile(x, y);
          if constexpr (std::is_floating_point_v<T>) {
            const float v = px[i] + 2.0f * f.sharpness * (px[i] - pb[i]);
            px[i] = clamp01(v);
          } else {
            const int32_t xv = px[i], bv = pb[i];
            // Fixed point in thousandths. With sharpnessI 1000, a pixel of 100 over a blur of 90
            // gives 100000 + 2000 * 10 = 120000, stored as 120.
            const int32_t v = 1000 * xv + 2 * f.sharpnessI * (xv - bv);
            // Division truncates towards zero, so -1499 still gives -999 / 1000 = 0, while -1500
            // would give -1 and wrap in the unsigned type.
            px[i] = v < -1499 ? T(0) : T(std::min((v + 500) / 1000, fullScale<T>()));
          }
        }
    };
  });
}

void yuvToRgb(float y, float u, float v, float& r, float& g, float& b) {
  r = clamp01(y + 1.402f * v);
  g = clamp01(y - 0.34414f * u - 0.71414f * v);
  b = clamp01(y + 1.772f * u);
}

// The weights of u and of v each sum to zero, so a grey pixel gets no colour difference beyond
// rounding.
void rgbToYuv(float r, float g, float b, float& y, float& u, float& v) {
  y = 0.299f * r + 0.587f * g + 0.114f * b;
  u = -0.16874f * r - 0.33126f * g + 0.5f * b;
  v = 0.5f * r - 0.41869f * g - 0.08131f * b;
}

// The order is part of the result: brightness works on R, G and B, contrast on y with u and v
// scaled to follow, and hue and saturation on what those two leave.
void correctColourPixel(const CorrectionFactors& f, float& y, float& u, float& v) {
  if (f.brightness != 0.0f) {
    float r, g, b;
    yuvToRgb(y, u, v, r, g, b);
    r = correctBright(r, f.brightness);
    g = correctBright(g, f.brightness);
    b = correctBright(b, f.brightness);
    rgbToYuv(r, g, b, y, u, v);
  }
  if (f.contrast != 0.0f) {
    y = correctContrast(y, f.contrast);
    u = u * f.conCoeff;
    v = v * f.conCoeff;
  }
  if (f.hue != 0.0f || f.saturation != 0.0f) {
    float r, g, b;
    yuvToRgb(y, u, v, r, g, b);
    float h, s, i;
    rgbToHsi(&h, &s, &i, r, g, b);
    // Grey pixels have the hue -2 and no colour to turn or strengthen, so they keep their y, u and
    // v without the trip back through RGB.
    if (h >= 0.0f) {
      if (f.hue != 0.0f) h = correctHue(h, f.hueCoeff);
      if (f.saturation != 0.0f) s = correctSat(s, f.satCoeff);
      hsiToRgb(&r, &g, &b, h, s, i);
      rgbToYuv(r, g, b, y, u, v);
    }
  }
}

// Hue and saturation are ignored here. Both corrections work on the fraction, so integer pixels
// are rounded just once, at the end.
template <class T>
bool correctGrey(const Rect& area, ProgressData* progress, DataChannel& grey, const CorrectionFactors& f) {
  return Detail::forEachTileParallel(area, progress, [&]() {
    return [&](int tx, int ty, const Rect& part) {
      if (part.isEmpty()) return;
      DataChannel::TileReadWrite out(grey, Detail::tileNumber(grey, tx, ty), 0);
      T* p = out.as<T>();
      for (int y = part.top; y < part.bottom; ++y)
        for (int x = part.left; x < part.right; ++x) {
          const int i = elementInTile(x, y);
          float v = Detail::fraction<T>(p[i]);
          if (f.brightness != 0.0f) v = correctBright(v, f.brightness);
          if (f.contrast != 0.0f) v = correctContrast(v, f.contrast);
          if constexpr (std::is_floating_point_v<T>) {
            p[i] = clamp01(v);
          } else {
            const float s = v * float(fullScale<T>()) + 0.5f;
            p[i] = T(std::min<int32_t>(fullScale<T>(), std::max<int32_t>(0, int32_t(s))));
          }
        }
    };
  });
}

bool correctYuv(const Rect& area, ProgressData* progress, PixelPlane& plane, const CorrectionFactors& f) {
  DataChannel* cy = plane.writableChannel(kChannelY);
  DataChannel* cu = plane.writableChannel(kChannelU);
  DataChannel* cv = plane.writableChannel(kChannelV);
  if (!cy || !cu || !cv) return false;
  return Detail::forEachTileParallel(area, progress, [&]() {
    return [&](int tx, int ty, const Rect& part) {
      if (part.isEmpty()) return;
      // The tile number from Y serves all three channels, which must therefore share one tile
      // layout.
      const uint32_t n = Detail::tileNumber(*cy, tx, ty);
      DataChannel::TileReadWrite wy(*cy, n, 0), wu(*cu, n, 0), wv(*cv, n, 0);
      float* py = wy.as<float>();
      float* pu = wu.as<float>();
      float* pv = wv.as<float>();
      for (int y = part.top; y < part.bottom; ++y)
        for (int x = part.left; x < part.right; ++x) {
          const int i = elementInTile(x, y);
          correctColourPixel(f, py[i], pu[i], pv[i]);
        }
    };
  });
}

}  // namespace

// A zero parameter gives a factor of exactly 0, which the steps test to skip work.
CorrectionFactors correctionFactorsOf(const BriselParams& p) {
  CorrectionFactors f;
  // 50 gives 1.0 but -50 gives -0.5, the point where sharpening yields the plain blur.
  f.sharpness = p.correctSharpness >= 0 ? float(p.correctSharpness) / 50.0f : float(p.correctSharpness) / 100.0f;
  const float scaled = f.sharpness * 1000.0f;
  f.sharpnessI = int32_t(scaled < 0.0f ? scaled - 0.5f : scaled + 0.5f);
  f.brightness = float(p.correctBrightness) / 100.0f;
  f.contrast = p.correctContrast >= 0 ? float(double(p.correctContrast) * 1.2 / 50.0)
                                      : float(double(p.correctContrast) * 0.8 / 50.0);
  f.hue = float(p.correctHue) / 100.0f;
  f.saturation = float(p.correctSaturation) / 100.0f;
  // Below 1 for either sign, so u and v shrink: contrast 50 gives 1 - 1.44 * 0.25 = 0.64, and -50
  // gives 1 - 0.64 * 0.075 = 0.952.
  f.conCoeff = 1.0f - f.contrast * f.contrast * (f.contrast > 0.0f ? 0.25f : 0.075f);
  // An angle in radians: hue 100 turns by 0.3 pi, or 54 degrees.
  f.hueCoeff = float(double(0.3f * f.hue) * M_PI);
  // A curve through 0 at -100 (no colour left), 1 at 0 and 3 at 100.
  f.satCoeff = (f.saturation + 3.0f) * (0.5f * f.saturation) + 1.0f;
  return f;
}

// Brightening adds most at mid-grey and leaves 0 and 1 fixed: 0.25 with b = 1 becomes 0.25 + 0.5 *
// 0.5 = 0.5. It needs v within 0 to 1, or the root is taken of a negative number. Darkening fixes
// only 0 and takes a constant amount from 0.5 upwards.
float correctBright(float v, float b) {
  if (b > 0.0f)
    v = v + 0.5f * b * std::sqrt(v <= 0.5f ? v : 1.0f - v);
  else if (b < 0.0f)
    v = v + 0.5f * b * std::min(v, 0.5f);
  return clamp01(v);
}

// An S-curve that keeps 0, 0.5 and 1 in place, because the added term vanishes at t = 0, 1 and -1.
// With c = 1, 0.75 has t = 0.5 and rises by 1.5 * 0.125 to 0.9375.
float correctContrast(float v, float c) {
  const float t = 2.0f * v - 1.0f;
  if (t >= 0.0f)
    v = v + 1.5f * c * (t * t - t * t * t);
  else
    v = v - 1.5f * c * (t * t + t * t * t);
  return clamp01(v);
}

float correctHue(float h, float k) {
  h = h + k;
  if (h < 0.0f) h = h + kTwoPi;
  if (h > kTwoPi) h = h - kTwoPi;
  return h;
}

float correctSat(float s, float k) {
  return std::min(s * k, 1.0f);
}

bool Sharpen_PP(int type, const Rect& area, ProgressData* progress, DataChannel& target, const DataChannel& blurred,
                const CorrectionFactors& f) {
  bool finished = false;
  switch (type) {
  case kTypeU8: sharpenTiles<uint8_t>(area, progress, target, blurred, f, finished); break;
  case kTypeU16: sharpenTiles<uint16_t>(area, progress, target, blurred, f, finished); break;
  case kTypeF32: sharpenTiles<float>(area, progress, target, blurred, f, finished); break;
  default: return false;
  }
  return finished;
}

// A grey channel decides the path, whatever other channels the plane has.
bool Correct_PP(int type, const Rect& area, ProgressData* progress, PixelPlane& plane, const CorrectionFactors& f) {
  if (plane.hasChannel(kChannelGrey)) {
    DataChannel* grey = plane.writableChannel(kChannelGrey);
    switch (type) {
    case kTypeU8: return correctGrey<uint8_t>(area, progress, *grey, f);
    case kTypeU16: return correctGrey<uint16_t>(area, progress, *grey, f);
    case kTypeF32: return correctGrey<float>(area, progress, *grey, f);
    default: return false;
    }
  }
  // The pipeline hands the colour step float YUV planes only.
  if (type != kTypeF32) return false;
  return correctYuv(area, progress, plane, f);
}

BlurReach sharpenReach() {
  return blurReach(kSharpenSigma);
}

// Returns true without touching output when all five parameters are zero, so the caller must then
// go on using source. On false, output is also as it was.
bool MakeCorrection(const Rect& area, const PixelPlane& source, const BriselParams& params, PixelPlane& output,
                    ProgressData* progress) {
  if (params.correctSharpness == 0 && params.correctBrightness == 0 && params.correctContrast == 0 &&
      params.correctHue == 0 && params.correctSaturation == 0)
    return true;
  const CorrectionFactors f = correctionFactorsOf(params);
  ProgressData::RangeScope range(progress);
  const bool sharpen = f.sharpness != 0.0f;
  const bool colour = f.brightness != 0.0f || f.contrast != 0.0f || f.hue != 0.0f || f.saturation != 0.0f;
  // A skipped step weighs nothing, and the colour step counts as much as blur and sharpening
  // together.
  DataStorage::StageWeights weights;
  weights.add("blur", sharpen ? 1 : 0);
  weights.add("sharpen", sharpen ? 1 : 0);
  weights.add("colour", colour ? 2 : 0);
  auto share = [&](const char* step) {
    if (progress) progress->setProgress(weights.fraction(QLatin1String(step)));
  };

  PixelPlane P(source);
  const int luminance = P.hasChannel(kChannelGrey) ? kChannelGrey : kChannelY;
  const int type = P.channelType(luminance);
  if (sharpen) {
    if (type != kTypeU8 && type != kTypeU16 && type != kTypeF32) return false;
    const DataChannel* lum = source.channel(luminance);
    if (!lum) return false;
    // As large as the whole plane, not just area, so that the same coordinates address a pixel in
    // both D and P.
    DataChannel D(QSize(P.width(), P.height()), type);
    share("blur");
    blurChannel(*lum, D, kSharpenSigma, kSharpenSigma, area, Rect(0, 0, P.width(), P.height()), progress, true);
    // Checked before sharpening because a cancelled blur may leave D incomplete.
    if (Detail::isCancelled(progress)) return false;
    share("sharpen");
    if (!Sharpen_PP(type, area, progress, *P.writableChannel(luminance), D, f)) return false;
  }
  if (colour) {
    share("colour");
    if (!Correct_PP(type, area, progress, P, f)) return false;
  }
  output.swap(P);
  return true;
}

}  // namespace Tavro::Document::Filters

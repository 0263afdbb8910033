/*
 * Runs a preset's stages over a whole image and, separately, fills a rectangle of a plane with one
 * colour. The stages work on plane W in a fixed order: tone mask, smoothing, correction, glow,
 * vignette, with those the parameters leave off skipped. Colour images start from the planes held
 * in P, which must be ready; grey ones start from the input itself. A stage that fails or is
 * cancelled returns false before output is assigned.
 */
#include "retouch/PresetPreview.h"

#include "core/StageWeights.h"
#include "retouch/ColorConversions.h"
#include "retouch/Correction.h"
#include "retouch/Glow.h"
#include "retouch/SkinSmoothing.h"
#include "retouch/TileJob.h"
#include "retouch/ToneMask.h"
#include "retouch/Vignette.h"
#include "storage/ColorManagedCopy.h"
#include "storage/PlaneCopy.h"

#include <cmath>
#include <cstring>

namespace Tavro::Document::Filters {

using Detail::isCancelled;
using DataStorage::DataChannel;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {
// Room for 16 samples of the widest type, double: 128 bytes for one pixel.
constexpr size_t kMaxPixelBytes = 16 * sizeof(double);
}

bool makePresetPreview(const s_briselPrecalc& P, const BriselParams& params, const PixelPlane& input,
                       PixelPlane& output, ProgressData* progress, QString& error) {
  if (isCancelled(progress) || !P.isInit || !P.isReady || input.width() <= 0 || input.height() <= 0) return false;
  ProgressData::RangeScope range(progress);
  error.clear();
  // Grey only when grey is the sole colour channel; this picks both the start planes and the way W
  // and Y are exchanged below.
  const bool grey = (input.channelMask(kColourChannels) & kColourChannels) == kGreyOnly;
  const bool masking = toneMaskOn(params);
  const bool smoothing = smoothingOn(params);
  const bool correction = correctionOn(params);
  const bool glow = params.glowIntensity >= 1;
  const bool vignette = params.vignetteAmount != 0;
  // A stage that is off weighs 0. The vignette has no weight and sets no share of its own.
  DataStorage::StageWeights weights;
  weights.add(QStringLiteral("masking"), masking ? 5 : 0);
  weights.add(QStringLiteral("smooth"), smoothing ? 9 : 0);
  weights.add(QStringLiteral("correct"), correction ? 5 : 0);
  weights.add(QStringLiteral("glow"), glow ? 1 : 0);
  auto share = [&](const char* name) {
    if (progress) progress->setProgress(weights.fraction(QLatin1String(name)));
  };
  const QSize size(input.width(), input.height());
  const Rect whole(0, 0, input.width(), input.height());
  PixelPlane W = grey ? input : P.rgb;
  PixelPlane Y = grey ? input : P.yuv;
  // Without the tone mask the smoothing gets an all-zero mask, as in the
  // batch run, and leaves the image as it is.
  DataChannel M(size, DataStorage::kTypeU8);
  if (masking) {
    const PixelPlane& hsi = grey ? input : P.hsi;
    share("masking");
    if (!BriselMasking(nullptr, Point(0, 0), Point(W.width(), W.height()), nullptr, hsi, W,
                       toneMaskParamsOf(params), M, progress, error) ||
        isCancelled(progress))
      return false;
  }
  if (smoothing) {
    DataChannel* luminance = Y.writableChannel(grey ? kChannelGrey : kChannelY);
    if (!luminance) return false;
    share("smooth");
    if (!BriselHighpass(Rect(0, 0, W.width(), W.height()), W.width(), W.height(), &P, W, *luminance, M, params, W,
                        progress, error) ||
        isCancelled(progress))
      return false;
  }
  if (correction) {
    // Correction works on Y, while the other stages leave their result in W. So Y is made anew
    // from W first and W from Y afterwards; without the first step the correction would miss what
    // the smoothing did to W.
    if (grey) DataStorage::copy(Y, W, Y.channelMask(), whole, Point(0, 0));
    else convertRGBtoYUV(W, Y, whole, nullptr);
    share("correct");
    if (!MakeCorrection(Rect(0, 0, Y.width(), Y.height()), Y, params, Y, progress) || isCancelled(progress))
      return false;
    if (grey) DataStorage::copy(W, Y, W.channelMask(), whole, Point(0, 0));
    else convertYUVtoRGB(Y, W, whole, nullptr);
  }
  if (glow) {
    share("glow");
    if (!MakeGlow(Rect(0, 0, W.width(), W.height()), params, W, progress) || isCancelled(progress)) return false;
  }
  if (vignette) {
    DataChannel V(size, DataStorage::kTypeU8);
    makeVintageMask(params, V, size);
    if (isCancelled(progress)) return false;
    // The sign picks the colour and the size gives the opacity: -40 blends black at alpha 0.4, 40
    // blends vignetteColor at 0.4. Amounts must stay within -100..100 to give a valid alpha.
    QColor tint = params.vignetteAmount < 0 ? QColor(Qt::black) : params.vignetteColor;
    tint.setAlphaF(std::abs(params.vignetteAmount) / 100.0);
    blendColorThroughMask(W, V, tint);
    if (isCancelled(progress)) return false;
  }
  // Assigned last, so output keeps its old value whenever a stage above returns early.
  PixelPlane out = input;
  DataStorage::copy(out, W, whole, Point(0, 0));
  output = out;
  return true;
}

// Converts the colour once, into the plane's own colour format and profile, and fills the part of
// rect inside the plane with it; an alpha channel then gets a second fill at full opacity.
void fillPlaneColour(PixelPlane& plane, const Rect& rect, const DataStorage::ColorExchange& colour) {
  const Rect r = rect.intersected(Rect(0, 0, plane.width(), plane.height()));
  if (r.isEmpty()) return;
  const DataStorage::ChannelSet colours = plane.channelMask(kColourChannels);
  const PixelFormat format = plane.pixelFormat(colours);
  // Aligned for double, since the plane's sample type is known only at run time.
  alignas(double) unsigned char pixel[kMaxPixelBytes];
  std::memset(pixel, 0, sizeof(pixel));
  colour.convert(format, plane.profile(), pixel);
  DataStorage::fill(plane, r, pixel, format);
  if (!plane.hasChannel(kChannelAlpha)) return;
  const int type = plane.colorChannelType();
  alignas(double) unsigned char full[sizeof(double)];
  switch (type) {
    case DataStorage::kTypeU8: {
      const uint8_t v = 255;
      std::memcpy(full, &v, sizeof(v));
      break;
    }
    case DataStorage::kTypeU16: {
      const uint16_t v = 65535;
      std::memcpy(full, &v, sizeof(v));
      break;
    }
    case DataStorage::kTypeF32: {
      const float v = 1.0f;
      std::memcpy(full, &v, sizeof(v));
      break;
    }
    case DataStorage::kTypeF64: {
      const double v = 1.0;
      std::memcpy(full, &v, sizeof(v));
      break;
    }
    // The colour is already filled by now; only the alpha stays as it was.
    default: return;  // no one common channel type
  }
  DataStorage::fill(plane, r, full, PixelFormat(DataStorage::ChannelSet(1u << kChannelAlpha), type));
}

}  // namespace Tavro::Document::Filters

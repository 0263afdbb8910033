#pragma once
// The retouch stages the batch calculation thread runs, as one table of
// callables, so the thread's order, conditions and progress weights can be
// checked with spies and the pipeline's own functions are bound in one place.

#include "core/ProgressData.h"
#include "presets/BriselParams.h"
#include "storage/CMMInterface.h"
#include "storage/DataChannel.h"
#include "storage/Geometry.h"
#include "storage/PixelPlane.h"

#include <QColor>
#include <QSize>
#include <QString>

#include <functional>

namespace Tavro {

struct CalcStages {
  using Plane = DataStorage::PixelPlane;
  using Channel = DataStorage::DataChannel;
  using Rect = Tavro::Detail::RectT<int>;
  using Progress = DataStorage::ProgressData;
  using Params = Document::Filters::BriselParams;

  // Colour image into the working RGB space; the profile stays with the run.
  std::function<void(const Plane& image, Plane& rgb, CMM::ProfilePtr& workingProfile)> makeInnerRgb;
  std::function<bool(const Plane& rgb, Plane& yuv, const Rect&, Progress*)> convertRGBtoYUV;
  std::function<bool(const Plane& yuv, Plane& rgb, const Rect&, Progress*)> convertYUVtoRGB;
  std::function<bool(const Plane& rgb, Plane& hsi, const Rect&, Progress*)> convertRGBtoHSI;
  // Tone (skin) mask into the 8-bit mask channel.
  std::function<bool(const Rect&, Plane& hsi, Plane& rgb, const Params&, Channel& mask, Progress*, QString* error)>
      masking;
  // Skin smoothing from source into destination (one plane in the batch run);
  // the guide is the caller's to give up and may come back empty.
  std::function<bool(const Rect&, const QSize&, Plane& source, Channel& guide, const Channel& mask, const Params&,
                     Plane& destination, Progress*, QString* error)>
      highpass;
  // Sharpness, brightness, contrast, hue and saturation on the YUV (or grey) plane.
  std::function<bool(const Rect&, Plane& source, const Params&, Plane& output, Progress*)> correct;
  std::function<bool(const Rect&, const Params&, Plane& plane, Progress*)> glow;
  std::function<void(const Params&, Channel& mask, const QSize&)> makeVignetteMask;
  std::function<void(Plane& plane, const Channel& mask, const QColor& colour)> blendColorThroughMask;
  // The working plane back into the image's own format and profile.
  std::function<bool(Plane& image, const Plane& rgb, const Rect&)> copyBack;

  // The GPU variants, taken when GPU processing is on at the start of a run.
  // The mask is made from the RGB plane (no HSI plane); the correction of a
  // colour image writes its RGB result itself (rgb is null for grey). A GPU
  // failure ends the step as cancelled and raises the layer's error flag.
  std::function<bool(const Rect&, Plane& rgb, const Params&, Channel& mask, Progress*, QString* error)> gpuMasking;
  std::function<bool(const Rect&, Plane& yuv, const Params&, Plane* rgb, Progress*)> gpuCorrect;

  // The pipeline's stages. A stage the build does not have yet stays empty;
  // the thread then reports it as a failed stage instead of skipping it.
  static CalcStages pipeline();
};

}  // namespace Tavro

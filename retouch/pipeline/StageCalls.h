#pragma once
// The operations the retouch stages are made of, as one set of callables
// (StageTable.h says which stage calls which, in what order). A driver
// binds them to the pipeline's functions with the data it reuses (a cache
// record, a kept glow blur, its output); tests and benchmarks replace them
// with spies. An operation a run needs and finds empty ends the run as a
// stage that is not available.

#include "core/ProgressData.h"
#include "presets/BriselParams.h"
#include "storage/BandFlow.h"
#include "storage/CMMInterface.h"
#include "storage/DataChannel.h"
#include "storage/Geometry.h"
#include "storage/PixelPlane.h"

#include <QColor>
#include <QSize>
#include <QString>

#include <functional>

namespace Tavro::Document::Filters {

struct BriselRunState;
struct s_briselPrecalc;

struct StageCalls {
  using Plane = DataStorage::PixelPlane;
  using Channel = DataStorage::DataChannel;
  using Rect = Tavro::Detail::RectT<int>;
  using Progress = DataStorage::ProgressData;
  using Params = BriselParams;

  // Colour image into the working RGB space; the profile stays with the run.
  std::function<void(const Plane& image, Plane& rgb, CMM::ProfilePtr& workingProfile)> makeInnerRgb;
  std::function<bool(const Plane& rgb, Plane& yuv, const Rect&, Progress*)> convertRGBtoYUV;
  std::function<bool(const Plane& yuv, Plane& rgb, const Rect&, Progress*)> convertYUVtoRGB;
  std::function<bool(const Plane& rgb, Plane& hsi, const Rect&, Progress*)> convertRGBtoHSI;
  // Tone (skin) mask into the 8-bit mask channel.
  std::function<bool(const Rect&, Plane& hsi, Plane& rgb, const Params&, Channel& mask, Progress*, QString* error)>
      masking;
  // The include mask over the tone mask into the merged mask.
  std::function<void(const Rect&, Channel& merged, const Channel& include, const Channel& tone)> merge;
  // Rows of the destination whose smoothing is final, top to bottom; false
  // stops the smoothing.
  using RowsDone = DataStorage::RowsDone;
  // Skin smoothing from source into destination (one plane in the batch run);
  // the guide is the caller's to give up and may come back empty (an empty
  // guide: the smoothing makes the luminance of the source itself).
  // rowsDone, when given, hears of the final rows as the smoothing goes, or
  // of none: then all are final when it returns.
  std::function<bool(const Rect&, const QSize&, Plane& source, Channel& guide, const Channel& mask, const Params&,
                     Plane& destination, Progress*, QString* error, const RowsDone& rowsDone)>
      highpass;
  // Sharpness, brightness, contrast, hue and saturation on the YUV (or grey) plane.
  std::function<bool(const Rect&, Plane& source, const Params&, Plane& output, Progress*)> correct;
  std::function<bool(const Rect&, const Params&, Plane& plane, Progress*)> glow;
  std::function<void(const Params&, Channel& mask, const QSize&)> makeVignetteMask;
  std::function<void(Plane& plane, const Channel& mask, const QColor& colour)> blendColorThroughMask;
  // The working plane back into the output's own format and profile.
  std::function<bool(Plane& image, const Plane& rgb, const Rect&)> copyBack;

  // The GPU variants, taken when GPU processing is on at the start of a run.
  // The mask is made from the RGB plane (no HSI plane); the correction of a
  // colour image writes its RGB result itself (rgb is null for grey). A GPU
  // failure ends the step as cancelled and raises the layer's error flag.
  std::function<bool(const Rect&, Plane& rgb, const Params&, Channel& mask, Progress*, QString* error)> gpuMasking;
  std::function<bool(const Rect&, Plane& yuv, const Params&, Plane* rgb, Progress*)> gpuCorrect;

  // The pipeline's functions over whole planes, reusing nothing: the batch
  // run's calls. The smoothing empties the guide it is given once its blurs
  // no longer read it, and the copy back writes the changed pixels.
  static StageCalls pipeline();
  // A cell of the window's whole-image run: the automatic tone, the blur
  // layers and the grain from the start-up record; the copy back is a plain
  // copy into the record's result.
  static StageCalls cells(const s_briselPrecalc& cache);
  // The glow of the window's whole-image run, reusing the filter's blurred
  // copy of the result while it stands, and the copy of the changed pixels
  // into the filter's result image.
  static StageCalls core(BriselRunState& filter);
  // The window's preview of r: the blur layers and grain of the rectangle,
  // made once and kept for the next preview of it, the vignette from the
  // filter's vignette pyramid (rebuilt when its shape changes), a plain copy
  // into the preview plane.
  static StageCalls preview(BriselRunState& filter, const Rect& r);
  // A preset's thumbnail of input: the blur layers and grain of its record;
  // the output is made anew from the input.
  static StageCalls preset(const s_briselPrecalc& record, const Plane& input);
};

}  // namespace Tavro::Document::Filters

#pragma once
// Tone correction: sharpness on the luminance, then brightness, contrast,
// hue and saturation on the colour of each pixel, over the float YUV plane
// of a colour image or over a grey plane in its own channel type.

#include "core/ProgressData.h"
#include "presets/BriselParams.h"
#include "retouch/kernels/PlaneBlur.h"
#include "retouch/kernels/RetouchTypes.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"

namespace Tavro::Document::Filters {

// The five panel values as the factors the steps use.
struct CorrectionFactors {
  float sharpness;     // S: kESh / 50 (positive) or / 100 (negative)
  int32_t sharpnessI;  // S x 1000, rounded half away from zero
  float brightness;    // B
  float contrast;      // C
  float hue;           // H
  float saturation;    // Sa
  float conCoeff;
  float hueCoeff;  // radians
  float satCoeff;
};
CorrectionFactors correctionFactorsOf(const BriselParams& p);

float correctBright(float v, float b);
float correctContrast(float v, float c);
float correctHue(float h, float k);
float correctSat(float s, float k);

// How far past the area the sharpening reads the luminance: a source that
// holds the image's luminance over the area grown by this gives the area
// the whole image's sharpening.
BlurReach sharpenReach();

// Corrects area of source into output (they may be one plane; output takes
// the result by swap). True when done or nothing to do, false when cancelled
// or when sharpening meets a channel type other than 8-bit, 16-bit, float.
bool MakeCorrection(const Rect& area, const DataStorage::PixelPlane& source, const BriselParams& params,
                    DataStorage::PixelPlane& output, DataStorage::ProgressData* progress);

// target' = target + 2 S (target - blurred) inside area.
bool Sharpen_PP(int type, const Rect& area, DataStorage::ProgressData* progress, DataStorage::DataChannel& target,
                const DataStorage::DataChannel& blurred, const CorrectionFactors& f);
// Brightness, contrast, hue and saturation on the plane inside area.
bool Correct_PP(int type, const Rect& area, DataStorage::ProgressData* progress, DataStorage::PixelPlane& plane,
                const CorrectionFactors& f);

}  // namespace Tavro::Document::Filters

#pragma once
// The RGB and CMYK side of the hue, saturation, color and luminosity rules:
// the two pixels in YCbCr (ink samples complemented into RGB), the mode's mix
// of luma and chroma, the gamut fit, and back.

#include "document/combiner/ComponentFrame.h"
#include "document/combiner/ComponentPasses.h"
#include "document/combiner/YCbCr.h"

namespace Tavro::Document::Combiner {

struct Ycc {
  float y, cb, cr;
};

// Mix(b, s) gets the backdrop's and the source's RGB (three floats each) and
// returns the luma and the chroma to fit.
template <class Mix, bool kInk>
struct YccRule {
  Mix mix;
  void operator()(const float* b, const float* s, float* out) const {
    float rb[3], rs[3];
    for (int i = 0; i < 3; ++i) {
      rb[i] = kInk ? 1.0f - b[i] : b[i];
      rs[i] = kInk ? 1.0f - s[i] : s[i];
    }
    const Ycc c = mix(rb, rs);
    const std::pair<float, float> fitted = FitYCbCrGamut(c.y, c.cb, c.cr);
    const float rgb[3] = {redOf(c.y, fitted.second), greenOf(c.y, fitted.first, fitted.second),
                          blueOf(c.y, fitted.first)};
    for (int i = 0; i < 3; ++i) out[i] = kInk ? 1.0f - clampUnit(rgb[i]) : rgb[i];
  }
};

// Runs the mix over the colour channels of an RGB or CMYK backdrop (black
// takes no part).
template <class Mix>
void runYccPass(Model model, int type, Tavro::DataStorage::PixelPlane& x3, const Tavro::Detail::Region& region,
                const Tavro::DataStorage::PixelPlane& backdrop, const Tavro::DataStorage::PixelPlane& source, Mix mix) {
  const ModelChannels ch = passChannels(model);
  if (model == Model::Rgb)
    runPixelPassTyped<3>(type, x3, region, backdrop, source, ch.ids, YccRule<Mix, false>{mix});
  else if (model == Model::Cmyk)
    runPixelPassTyped<3>(type, x3, region, backdrop, source, ch.ids, YccRule<Mix, true>{mix});
}

}  // namespace Tavro::Document::Combiner

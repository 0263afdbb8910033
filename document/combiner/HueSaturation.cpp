// Hue and Saturation: the hue angle (Hue) or the chroma (Saturation) of the
// source with the rest of the backdrop. A hue donor that is not clearly
// chromatic gives no angle; its own chroma components are kept instead.

#include "document/combiner/YccRule.h"

#include <cmath>

namespace Tavro::Document {

using namespace Tavro::DataStorage;
using namespace Combiner;

namespace {

constexpr float kYccChromaThreshold = 0.0001f;
constexpr float kLabHueThreshold = 0.9f;
constexpr float kLabSaturationThreshold = 0.8f;
constexpr float kLabScale = 100.0f;
constexpr float kChromaSpan = 240.0f;
constexpr float kChromaMiddle = 120.0f;

float chromaOf(float a, float b) {
  return std::sqrt(a * a + b * b);
}

// kHue: the source donates the angle; otherwise the backdrop does and the
// source gives the chroma.
template <bool kHue>
struct YccMix {
  Ycc operator()(const float* b, const float* s) const {
    const float* donor = kHue ? s : b;
    const float* other = kHue ? b : s;
    const float y = lumaOf(b[0], b[1], b[2]);
    const float pCb = cbOf(donor[0], donor[1], donor[2]), pCr = crOf(donor[0], donor[1], donor[2]);
    const float c = chromaOf(pCb, pCr);
    if (c > kYccChromaThreshold) {
      const float h = atan2f(pCr, pCb);
      const float length = chromaOf(cbOf(other[0], other[1], other[2]), crOf(other[0], other[1], other[2]));
      return {y, cosf(h) * length, sinf(h) * length};
    }
    return {y, pCb, pCr};
  }
};

float labChroma(float v) {
  return kChromaSpan * v - kChromaMiddle;
}
float labStored(float v) {
  return (v + kChromaMiddle) / kChromaSpan;
}

// kHue: the source donates the angle (threshold 0.9); otherwise the
// backdrop does and the source gives the chroma (threshold 0.8).
template <bool kHue>
struct LabRule {
  void operator()(const float* b, const float* s, float* out) const {
    const float* donor = kHue ? s : b;
    const float* other = kHue ? b : s;
    const float pa = labChroma(donor[1]), pb = labChroma(donor[2]);
    const float c = chromaOf(pa, pb);
    float a = pa, bb = pb;
    if (c >= (kHue ? kLabHueThreshold : kLabSaturationThreshold)) {
      const float length = chromaOf(labChroma(other[1]), labChroma(other[2]));
      const float h = atan2f(pb, pa);
      a = cosf(h) * length;
      bb = sinf(h) * length;
    }
    const float l = kLabScale * b[0];
    out[0] = l / kLabScale;
    out[1] = labStored(a);
    out[2] = labStored(bb);
  }
};

template <bool kHue>
void hueSaturationPass(Model model, int type, PixelPlane& x3, const Tavro::Detail::Region& region,
                       const PixelPlane& backdrop, const PixelPlane& source) {
  if (model == Model::Lab) {
    runPixelPassTyped<3>(type, x3, region, backdrop, source, passChannels(model).ids, LabRule<kHue>{});
  } else {
    runYccPass(model, type, x3, region, backdrop, source, YccMix<kHue>{});
  }
}

}  // namespace

namespace Combiner {

void HuePass(Model model, int type, PixelPlane& x3, const Tavro::Detail::Region& region, const PixelPlane& backdrop,
             const PixelPlane& source) {
  hueSaturationPass<true>(model, type, x3, region, backdrop, source);
}

void SaturationPass(Model model, int type, PixelPlane& x3, const Tavro::Detail::Region& region,
                    const PixelPlane& backdrop, const PixelPlane& source) {
  hueSaturationPass<false>(model, type, x3, region, backdrop, source);
}

}  // namespace Combiner

TAVRO_COMBINE_FN(CombineHue) {
  static const ComponentMode kMode{&CombineNormal, &HuePass, true};
  combineComponent(kMode, dst, region, channels, backdrop, backdropAlpha, source, sourceAlpha, sourceOffset,
                   sourceAlphaOffset, opacity, cache);
}

TAVRO_COMBINE_FN(CombineSaturation) {
  static const ComponentMode kMode{&CombineNormal, &SaturationPass, true};
  combineComponent(kMode, dst, region, channels, backdrop, backdropAlpha, source, sourceAlpha, sourceOffset,
                   sourceAlphaOffset, opacity, cache);
}

}  // namespace Tavro::Document

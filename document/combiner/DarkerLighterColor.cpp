// Darker Color and Lighter Color: of the backdrop pixel and the source pixel
// the whole pixel with the lower (higher) luminance wins; ties take the
// source.

#include "document/combiner/ComponentPasses.h"
#include "document/combiner/YCbCr.h"

namespace Tavro::Document {

using namespace Tavro::DataStorage;
using namespace Combiner;

namespace {

float rgbLuminance(const float* v) {
  return lumaOf(v[0], v[1], v[2]);
}
float cmykLuminance(const float* v) {
  return ((kLumaR * (1.0f - v[0]) + kLumaG * (1.0f - v[1])) + kLumaB * (1.0f - v[2])) * (1.0f - v[3]);
}
// L is only compared with another L, so the normalised sample serves without being scaled to
// 0..100.
float labLuminance(const float* v) {
  return v[0];
}

template <int N, bool kDarker>
struct Pick {
  float (*luminance)(const float*);
  void operator()(const float* b, const float* s, float* out) const {
    const float lb = luminance(b), ls = luminance(s);
    // Both comparisons are strict, so equal luminances, and any NaN, go to the source. With a Lab
    // L of 0.4 in the backdrop and 0.6 in the source, Darker takes L, a and b all from the
    // backdrop.
    const float* won = (kDarker ? lb < ls : lb > ls) ? b : s;
    for (int i = 0; i < N; ++i) out[i] = won[i];
  }
};

// combineComponent sends neither Grey nor Other here; a direct call with one of them leaves x3 as
// it was.
template <bool kDarker>
void pickPass(Model model, int type, PixelPlane& x3, const Tavro::Detail::Region& region, const PixelPlane& backdrop,
              const PixelPlane& source) {
  const ModelChannels ch = passChannels(model);
  switch (model) {
  case Model::Rgb:
    runPixelPassTyped<3>(type, x3, region, backdrop, source, ch.ids, Pick<3, kDarker>{&rgbLuminance});
    break;
  case Model::Cmyk:
    runPixelPassTyped<4>(type, x3, region, backdrop, source, ch.ids, Pick<4, kDarker>{&cmykLuminance});
    break;
  case Model::Lab:
    runPixelPassTyped<3>(type, x3, region, backdrop, source, ch.ids, Pick<3, kDarker>{&labLuminance});
    break;
  default: break;
  }
}

}  // namespace

namespace Combiner {

void DarkerColorPass(Model model, int type, PixelPlane& x3, const Tavro::Detail::Region& region,
                     const PixelPlane& backdrop, const PixelPlane& source) {
  pickPass<true>(model, type, x3, region, backdrop, source);
}

void LighterColorPass(Model model, int type, PixelPlane& x3, const Tavro::Detail::Region& region,
                      const PixelPlane& backdrop, const PixelPlane& source) {
  pickPass<false>(model, type, x3, region, backdrop, source);
}

}  // namespace Combiner

TAVRO_COMBINE_FN(CombineDarkerColor) {
  // The pass already carries the winning pixel's black as its fourth sample, so copySourceBlack is
  // false; true would put the source's black even where the backdrop won. Grey backdrops go to
  // CombineDarken without running the pass.
  static const ComponentMode kMode{&CombineDarken, &DarkerColorPass, false};
  combineComponent(kMode, dst, region, channels, backdrop, backdropAlpha, source, sourceAlpha, sourceOffset,
                   sourceAlphaOffset, opacity, cache);
}

TAVRO_COMBINE_FN(CombineLighterColor) {
  static const ComponentMode kMode{&CombineLighten, &LighterColorPass, false};
  combineComponent(kMode, dst, region, channels, backdrop, backdropAlpha, source, sourceAlpha, sourceOffset,
                   sourceAlphaOffset, opacity, cache);
}

}  // namespace Tavro::Document

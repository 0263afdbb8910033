// Color and Luminosity: the backdrop's luma with the source's chroma
// (Color), or the source's luma with the backdrop's chroma (Luminosity).

#include "document/combiner/YccRule.h"

#include "storage/PlaneCopy.h"

namespace Tavro::Document {

using namespace Tavro::DataStorage;
using namespace Combiner;

namespace {

// kColor: luma from the backdrop; otherwise from the source.
template <bool kColor>
struct LumaChromaMix {
  Ycc operator()(const float* b, const float* s) const {
    const float* luma = kColor ? b : s;
    const float* chroma = kColor ? s : b;
    return {lumaOf(luma[0], luma[1], luma[2]), cbOf(chroma[0], chroma[1], chroma[2]),
            crOf(chroma[0], chroma[1], chroma[2])};
  }
};

template <bool kColor>
void colorLuminosityPass(Model model, int type, PixelPlane& x3, const Tavro::Detail::Region& region,
                         const PixelPlane& backdrop, const PixelPlane& source) {
  if (model == Model::Lab) {
    // In Lab the components are channels: L from one plane, a and b from
    // the other, converted to float as stored.
    const PixelPlane& luma = kColor ? backdrop : source;
    const PixelPlane& chroma = kColor ? source : backdrop;
    copyChannelRegion(*x3.writableChannel(kLabL), region, luma, kLabL, {0, 0});
    copyChannelRegion(*x3.writableChannel(kLabA), region, chroma, kLabA, {0, 0});
    copyChannelRegion(*x3.writableChannel(kLabB), region, chroma, kLabB, {0, 0});
    return;
  }
  runYccPass(model, type, x3, region, backdrop, source, LumaChromaMix<kColor>{});
}

}  // namespace

namespace Combiner {

void ColorPass(Model model, int type, PixelPlane& x3, const Tavro::Detail::Region& region, const PixelPlane& backdrop,
               const PixelPlane& source) {
  colorLuminosityPass<true>(model, type, x3, region, backdrop, source);
}

void LuminosityPass(Model model, int type, PixelPlane& x3, const Tavro::Detail::Region& region,
                    const PixelPlane& backdrop, const PixelPlane& source) {
  colorLuminosityPass<false>(model, type, x3, region, backdrop, source);
}

}  // namespace Combiner

TAVRO_COMBINE_FN(CombineColor) {
  static const ComponentMode kMode{&CombineNormal, &ColorPass, true};
  combineComponent(kMode, dst, region, channels, backdrop, backdropAlpha, source, sourceAlpha, sourceOffset,
                   sourceAlphaOffset, opacity, cache);
}

TAVRO_COMBINE_FN(CombineLuminosity) {
  static const ComponentMode kMode{&CombineNormal, &LuminosityPass, true};
  combineComponent(kMode, dst, region, channels, backdrop, backdropAlpha, source, sourceAlpha, sourceOffset,
                   sourceAlphaOffset, opacity, cache);
}

}  // namespace Tavro::Document

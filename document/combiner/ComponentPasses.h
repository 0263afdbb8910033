#pragma once
// The per-pixel passes of the component modes: each writes, for every pixel
// of the region, the mode's result at full opacity and coverage into the
// float plane x3 (values clamped to 0..1). They have the frame's PassFn
// form and are reachable here so that they can be checked on x3 alone.

#include "document/combiner/ComponentFrame.h"

#include <utility>

namespace Tavro::Document {

// Scales Cb and Cr together, Y kept, until green, then blue, then red fall
// into [0, 1]; returns (Cb', Cr').
std::pair<float, float> FitYCbCrGamut(float Y, float Cb, float Cr);

namespace Combiner {

void DarkerColorPass(Model model, int type, Tavro::DataStorage::PixelPlane& x3, const Tavro::Detail::Region& region,
                     const Tavro::DataStorage::PixelPlane& backdrop, const Tavro::DataStorage::PixelPlane& source);
void LighterColorPass(Model model, int type, Tavro::DataStorage::PixelPlane& x3, const Tavro::Detail::Region& region,
                      const Tavro::DataStorage::PixelPlane& backdrop, const Tavro::DataStorage::PixelPlane& source);
void HuePass(Model model, int type, Tavro::DataStorage::PixelPlane& x3, const Tavro::Detail::Region& region,
             const Tavro::DataStorage::PixelPlane& backdrop, const Tavro::DataStorage::PixelPlane& source);
void SaturationPass(Model model, int type, Tavro::DataStorage::PixelPlane& x3, const Tavro::Detail::Region& region,
                    const Tavro::DataStorage::PixelPlane& backdrop, const Tavro::DataStorage::PixelPlane& source);
void ColorPass(Model model, int type, Tavro::DataStorage::PixelPlane& x3, const Tavro::Detail::Region& region,
               const Tavro::DataStorage::PixelPlane& backdrop, const Tavro::DataStorage::PixelPlane& source);
void LuminosityPass(Model model, int type, Tavro::DataStorage::PixelPlane& x3, const Tavro::Detail::Region& region,
                    const Tavro::DataStorage::PixelPlane& backdrop, const Tavro::DataStorage::PixelPlane& source);

}  // namespace Combiner
}  // namespace Tavro::Document

#pragma once
// Glow: the image combined with a strongly blurred copy of itself in the
// Hard Light mode at the glow intensity, and the plane blur it is made with.

#include "core/ProgressData.h"
#include "presets/BriselParams.h"
#include "retouch/kernels/PlaneBlur.h"
#include "retouch/kernels/RetouchTypes.h"
#include "storage/PixelPlane.h"

namespace Tavro::Document::Filters {

// The blurred copy a glow blends with. It depends on the plane, the area
// and the glow size but not on the intensity, so a caller that runs the
// glow again over an unchanged plane keeps it; the caller clears it
// whenever the plane changes.
struct GlowBlur {
  DataStorage::PixelPlane blurred;
  Rect area;
  int32_t size = 0;
  bool valid = false;
  void clear() { *this = GlowBlur(); }
};

// kGOp (0..100; 0 or less: no glow) and the glow size (the blur's sigma)
// from the record. The plane changes in place inside area. False when
// cancelled.
bool MakeGlow(const Rect& area, const BriselParams& params, DataStorage::PixelPlane& plane,
              DataStorage::ProgressData* progress);
// MakeGlow that reuses keep's blurred copy when it was made for the same
// area and size, and otherwise stores the new one there (keep may be null).
bool MakeGlowReusing(const Rect& area, const BriselParams& params, DataStorage::PixelPlane& plane,
                     DataStorage::ProgressData* progress, GlowBlur* keep);

// How far past its area the glow reads the plane: a plane that holds the
// image's samples over the area grown by this gives the area the glow of
// the whole image.
BlurReach glowReach(const BriselParams& params);

// Blurs the channels of mask from source into destination (which may be the
// same plane) inside area, clipped to bounds. With weighted set and a
// varying source alpha the colours are blurred weighted by alpha, so
// transparent pixels do not darken them, and the destination alpha becomes
// the plain blurred alpha. False when cancelled.
bool blurPlane(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination, float sigmaX, float sigmaY,
               const Rect& area, DataStorage::ChannelSet mask, const Rect& bounds, DataStorage::ProgressData* progress,
               bool clamp, bool weighted);

}  // namespace Tavro::Document::Filters

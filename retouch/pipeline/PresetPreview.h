#pragma once
// The preset thumbnails: the retouch stages over a small copy of the image
// with one preset's parameters, reusing the planes prepared for that copy;
// and the solid-colour fill the colour brushes start their strokes with.
#include "core/ProgressData.h"
#include "retouch/kernels/RetouchTypes.h"
#include "storage/ColorExchange.h"

namespace Tavro::Document::Filters {

// P must be prepared (makeStartup) from input. The output gets the input's
// format and profile; it is written only on success.
bool makePresetPreview(const s_briselPrecalc& P, const BriselParams& params, const DataStorage::PixelPlane& input,
                       DataStorage::PixelPlane& output, DataStorage::ProgressData* progress, QString& error);

// Fills the colour channels inside rect (clipped) with the colour in the
// plane's own format and profile, and makes the alpha channel opaque.
void fillPlaneColour(DataStorage::PixelPlane& plane, const Rect& rect, const DataStorage::ColorExchange& colour);

}  // namespace Tavro::Document::Filters

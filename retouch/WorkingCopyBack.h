#pragma once
// The working RGB plane back into the image's own format.
#include "retouch/RetouchTypes.h"
#include "storage/PixelPlane.h"

namespace Tavro::Document::Filters {

// Writes working over rect into image (same size, same place). For a CMYK or
// Lab image a pixel keeps the original's bytes when its working values are
// within half a sample step of the image's depth (8-bit or 16-bit; for float
// images bit for bit) of what the way into the working space gave it, as
// rounding keeps them in a grey or RGB image of that depth; only the other
// pixels are converted back, so a retouch leaves the untouched parts of the
// image exactly as they were instead of separating them again.
//
// reference is the working plane as makeInnerRgb made it from original.
// Without one the way in is repeated tile by tile, which costs a conversion
// but holds no second whole working plane. image and original may be the
// same plane (the batch run writes into its input). Images whose working
// plane is in their own space (grey, RGB) and indexed images take the plain
// colour-managed copy.
void copyBackChanged(DataStorage::PixelPlane& image, const DataStorage::PixelPlane& working,
                     const DataStorage::PixelPlane* reference, const DataStorage::PixelPlane& original,
                     const Rect& rect);

}  // namespace Tavro::Document::Filters

#pragma once
// The working RGB plane back into the image's own format.
#include "retouch/kernels/RetouchTypes.h"
#include "storage/PixelPlane.h"

namespace Tavro::Document::Filters {

// Writes working over rect into image (same size, same place). For a CMYK or
// Lab image a pixel keeps the original's bytes when its working values are
// within half a sample step of the image's depth (8-bit or 16-bit; for float
// images bit for bit) of what the way into the working space gave it, as
// rounding keeps them in a grey or RGB image of that depth, so a retouch
// leaves the untouched parts of the image exactly as they were. A changed
// pixel is not separated again: its original samples move by the change of
// its separation (the conversion back of its new working colour less that
// of the old one), within the samples' range and, for inks, within the
// total ink the conversion gives black (or the pixel's own total, where that
// is more), so a file separated otherwise than the working profile does
// keeps its black generation.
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

#pragma once
// The one ladder of zoom factors every interactive zoom walks, its limits,
// and the mapping between a factor and a zoom slider position in [0, 1].
// A zoom factor counts image pixels per device pixel: 100 % puts one image
// pixel on one pixel of the screen whatever the scale factor, the scale at
// which sharpness and grain are judged. The view's geometry works in
// logical pixels, at a scale of zoom / ratio (ratio: device pixels per
// logical pixel); the two functions at the end convert.

namespace Tavro::Zoom {

// Smallest and largest zoom factor (image pixels to device pixels).
double minimum();
double maximum();

// The next larger / smaller ladder factor; a zoom within 0.001 of a ladder
// factor counts as that factor.
double next(double zoom);
double previous(double zoom);

// Slider position of a zoom factor: factor 1.0 sits at 0.5, the lower half
// spans 0.01..1.0 in 9 equal segments, the upper half 1.0..64 in 14.
double toSlider(double zoom);
double fromSlider(double position);

// The zoom a logical scale shows at ratio: scale x ratio, brought back to
// six decimals where it is that close to them, so that a zoom set as
// zoom / ratio reads back as it was set (1.0, not 0.9999999999999999).
double ofScale(double scale, double ratio);

// A requested logical scale settled as a zoom: with the range tested,
// limited to minimum()..maximum() and rounded to three decimals; without,
// cut to six decimals. The answer is a logical scale again.
double settleScale(double scale, double ratio, bool testZoomRange);

}  // namespace Tavro::Zoom

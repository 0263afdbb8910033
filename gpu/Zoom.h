#pragma once
// The one ladder of zoom factors every interactive zoom walks, its limits,
// and the mapping between a factor and a zoom slider position in [0, 1].

namespace Tavro::Zoom {

// Smallest and largest zoom factor (image pixels to screen pixels).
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

}  // namespace Tavro::Zoom

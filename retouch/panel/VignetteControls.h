#pragma once
// The vignette part of the retouch parameters as the settings panel's
// vignette controls hold it.

#include <QColor>

namespace Tavro::Document::Filters {

struct VignetteRecord {
  QColor colour = QColor(255, 255, 255);
  int amount = 0;
  int midpoint = 50;
  int roundness = 0;
  int feather = 35;
  int shiftX = 0;
  int shiftY = 0;
};

// A shift spin box value (-1 to 1) as the record's integer: times 100,
// halves rounded upwards (0.125 gives 13, -0.125 gives -12).
int vignetteShift(double value);

// The mask over the result must be built again: the shape changed (feather,
// midpoint, roundness or a shift). Colour and amount only repaint it.
bool vignetteMaskStale(const VignetteRecord& wanted, const VignetteRecord& built);

// The colour the viewport lays over the result: black for a negative
// amount, the vignette colour otherwise, with alpha |amount| / 100.
QColor vignetteOverlayColour(const VignetteRecord& r);

}  // namespace Tavro::Document::Filters

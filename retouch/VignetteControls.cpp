/*
 * Copies the vignette controls' values into a VignetteRecord, which keeps its defaults when the
 * colour control is absent.
 */
#include "retouch/VignetteControls.h"

#include "retouch/ui_BriselUI.h"

#include <cmath>

namespace Tavro::Document::Filters {

namespace {
constexpr double kShiftScale = 100.0;
}

int vignetteShift(double value) {
  // Halves round up, below zero too: 0.125 gives 13 and -0.125 gives -12.
  return int(std::floor(value * kShiftScale + 0.5));
}

VignetteRecord vignetteParams(const Ui::BriselUIClass& ui) {
  VignetteRecord r;
  if (!ui.effVintColor) return r;
  r.colour = ui.effVintColor->color();
  r.amount = ui.effVintAmount->value();
  r.midpoint = ui.effVintMidp->value();
  r.roundness = ui.effVintRndss->value();
  r.feather = ui.effVintFeather->value();
  r.shiftX = vignetteShift(ui.vintageShift_X->value());
  r.shiftY = vignetteShift(ui.vintageShift_Y->value());
  return r;
}

}  // namespace Tavro::Document::Filters

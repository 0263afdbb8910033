/*
 * Builds the rulers' colours from the style, passing each default as its own fallback; units keeps
 * its initial 0.
 */
#include "view/RulerScheme.h"

#include "style/StylePalette.h"

namespace Tavro::DataView {

RulerScheme RulerScheme::FromStyle() {
  RulerScheme s;
  s.background = Style::extendedColor(kBackgroundRole, s.background);
  s.marks = Style::extendedColor(kMarksRole, s.marks);
  s.mouseMark = Style::extendedColor(kMouseMarkRole, s.mouseMark);
  return s;
}

}  // namespace Tavro::DataView

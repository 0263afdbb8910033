#pragma once
// The navigator's zoom controls in words and numbers: the text shown for a
// zoom, the slider position, and the reading of a typed zoom.

#include <QLocale>
#include <QString>

namespace Tavro::DataView::NavigatorZoom {

constexpr int kSliderMinimum = 0;
constexpr int kSliderMaximum = 160000;

// "100%" for 1.0, "33.3%" for 0.333: tenths of a percent.
QString Text(double zoom);
int SliderValue(double zoom, int minimum = kSliderMinimum, int maximum = kSliderMaximum);
// A typed percentage ("250", "250%", "33.35%") rounded to one decimal; false
// for text that is not a finite number.
bool ReadPercent(const QString& text, const QLocale& locale, double* percent);
// Whether a typed percentage differs from the zoom by a tenth of a percent
// or more; compared in double so huge numbers cannot overflow.
bool Differs(double zoom, double percent);

}  // namespace Tavro::DataView::NavigatorZoom

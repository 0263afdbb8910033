#pragma once
// The thin colour-ramp slider of the colour-component rows: the general
// slider's behaviour, drawn by the style as a flat ramp with a small marker.

#include "gui/GeneralSlider.h"

namespace Tavro::GUI {

class ColorSliderNew : public GeneralSlider {
public:
  explicit ColorSliderNew(QWidget* parent = nullptr);
  ~ColorSliderNew() override;

  // The marker's distance in pixels from the groove's start: the inverse of
  // valueFromPosition, so the marker sits where a press puts the value.
  int markerOffset() const;

protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

private:
  static int scaledHalfHandle();
};

}  // namespace Tavro::GUI

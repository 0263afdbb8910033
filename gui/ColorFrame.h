#pragma once
// The frame of the colour palette and the colour well.

#include <QColor>

namespace Tavro::GUI {

struct ColorFrame {
  // The colour the palette and the well start with: rgb(131, 130, 129).
  static constexpr QRgb kDefaultColour = 0xff838281u;

  QColor frameColor;
  int frameWidth = 1;
  int cornerRadius = 0;
  unsigned char sunken = 0;
  unsigned char innerFrame = 1;

  // As it is drawn: a fully transparent frame takes no room.
  ColorFrame Shown() const {
    ColorFrame f = *this;
    if (f.frameColor.alpha() == 0) f.frameWidth = 0;
    return f;
  }
};

}  // namespace Tavro::GUI

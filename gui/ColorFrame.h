#pragma once
// The frame of the colour palette and the colour well.

#include <QColor>

namespace Tavro::GUI {

struct ColorFrame {
  QColor frameColor;
  int frameWidth = 1;
  int cornerRadius = 0;
  unsigned char sunken = 0;
  unsigned char innerFrame = 1;
};

}  // namespace Tavro::GUI

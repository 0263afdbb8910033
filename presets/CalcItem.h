#pragma once
// One preset thumbnail: a job (no image yet) and, after the render, its
// result. The preset's id finds the list entry the result belongs to.

#include "presets/Preset.h"

#include <QImage>
#include <QStringList>

namespace Tavro::XmlTools {

struct CalcItem {
  QImage image;
  Preset preset;
  QStringList warnings;
};

}  // namespace Tavro::XmlTools

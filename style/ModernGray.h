#pragma once
// The dark grey variant of the modern style and the look of a fresh
// installation: the modern drawing with its own resource root.

#include "style/ModernStyle.h"

namespace Tavro::Style {

class ModernGray : public ModernStyle {
  Q_OBJECT

public:
  ModernGray();
};

}  // namespace Tavro::Style

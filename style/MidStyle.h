#pragma once
// The classic style with another resource root: a medium grey scheme. Drawing and
// metrics are the classic style's.

#include "style/TavroStyle.h"

namespace Tavro::Style {

class MidStyle : public TavroStyle {
  Q_OBJECT

public:
  MidStyle();
};

}  // namespace Tavro::Style

#pragma once
// The classic style with another resource root: the darkest scheme. Drawing and
// metrics are the classic style's.

#include "style/TavroStyle.h"

namespace Tavro::Style {

class DarkStyle : public TavroStyle {
  Q_OBJECT

public:
  DarkStyle();
};

}  // namespace Tavro::Style

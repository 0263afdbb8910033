#pragma once
// What a colour control offers to whoever asks it for its colour.

#include "storage/ColorExchange.h"

#include <QtPlugin>

namespace Tavro::GUI {

class IColorExchanger {
public:
  virtual ~IColorExchanger();
  // The first two arguments serve other exchangers; a colour well ignores
  // them. True when a colour was written.
  virtual bool getColor(int what, const void* context, DataStorage::ColorExchange* out) const = 0;
};

}  // namespace Tavro::GUI

Q_DECLARE_INTERFACE(Tavro::GUI::IColorExchanger, "IColorExchanger")

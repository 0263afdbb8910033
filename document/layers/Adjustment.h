#pragma once
// What the layer model asks of an adjustment object; the adjustment classes
// and the scene graph's node add their own operations.

#include "document/Scriptable.h"

namespace Tavro::Document {

class Layer;

class Adjustment : public Scriptable {
  Q_OBJECT
public:
  using ptr_t = Tavro::Ptr<Adjustment>;

  Adjustment* Clone() const override = 0;
  // Colour-space codes: 1 grey, 2 RGB, 3 CMYK, 4 Lab, 5 indexed, 0 other.
  virtual bool SupportsColorSpace(int code) const = 0;
  virtual void Reset() = 0;
  // The panel of the layer that holds this adjustment; null by default.
  virtual BaseAutomationUI* CreatePropertyUI(Layer* owner);
  using Scriptable::CreatePropertyUI;
};

}  // namespace Tavro::Document

#pragma once
// Base of the layer effects: a disabled byte the scene graph honours and
// the effect's kind code; the effect classes add the rest.

#include "document/Scriptable.h"

#include <cstdint>

namespace Tavro::Document {

class LayerEffect : public Scriptable {
  Q_OBJECT
public:
  using ptr_t = Tavro::Ptr<LayerEffect>;

  LayerEffect* Clone() const override = 0;
  virtual int Kind() const = 0;

  uint8_t disabled = 0;
};

}  // namespace Tavro::Document

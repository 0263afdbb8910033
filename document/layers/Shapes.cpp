#include "document/layers/Shapes.h"

namespace Tavro::Document {

Shapes::Shapes(const char* name) : name(QString::fromUtf8(name)) {}

Shapes::Shapes(const Shapes& source)
    : RefCounted(source),
      Tagged(source),
      name(source.name),
      elements(source.elements),
      angle(source.angle),
      scale(source.scale),
      shear(source.shear),
      offset(source.offset) {}

Shapes::~Shapes() = default;

}  // namespace Tavro::Document

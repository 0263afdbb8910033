#include "document/layers/Shape_Elements.h"

namespace Tavro::Document {

Shape_Elements::~Shape_Elements() = default;

}  // namespace Tavro::Document

#include "document/layers/Adjustment.h"

namespace Tavro::Document {

BaseAutomationUI* Adjustment::CreatePropertyUI(Layer*) { return nullptr; }

}  // namespace Tavro::Document

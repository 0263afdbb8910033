/*
 * Defaults for adjustments that override nothing: no property UI, the working format left as
 * passed in, and a destination that Apply does not touch.
 */
#include "document/layers/Adjustment.h"

namespace Tavro::Document {

BaseAutomationUI* Adjustment::CreatePropertyUI(Layer*) {
  return nullptr;
}

// Without an override, even an adjustment compared with itself counts as different.
bool Adjustment::SameResultAs(const Adjustment*, const Layer&, const Layer*) const {
  return false;
}

void Adjustment::WorkingFormat(uint32_t&, int&, Tavro::CMM::ProfilePtr&) const {}

void Adjustment::Apply(Tavro::DataStorage::PixelPlane&, const Tavro::DataStorage::PixelPlane&,
                       const Tavro::DataStorage::ChannelRegions&, int, int, WorkingCaches&) const {}

}  // namespace Tavro::Document

// Static converters between the float words.
#include "cmm/StaticConverters.h"

namespace Tavro::DataStorage::Detail {

CMM::cProcessing* createFloatPair(uint32_t src, uint32_t dst, const CMM::cXForm::ptr_t& xf) {
  return createFromSources<tFloatWords>(src, dst, xf, tFloatWords());
}

}  // namespace Tavro::DataStorage::Detail

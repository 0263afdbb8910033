// Static converters from the integer Rgb words to every integer word.
#include "cmm/StaticConverters.h"

namespace Tavro::DataStorage::Detail {

CMM::cProcessing* createIntegerFromRgb(uint32_t src, uint32_t dst, const CMM::cXForm::ptr_t& xf) {
  return createFromSources<tIntegerWords>(src, dst, xf, tIntegerWordsOf<kCsRgb>());
}

}  // namespace Tavro::DataStorage::Detail

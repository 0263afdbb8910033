// Static converters from the integer Gray words to every integer word.
#include "cmm/StaticConverters.h"

namespace Tavro::DataStorage::Detail {

CMM::cProcessing* createIntegerFromGray(uint32_t src, uint32_t dst, const CMM::cXForm::ptr_t& xf) {
  return createFromSources<tIntegerWords>(src, dst, xf, tIntegerWordsOf<kCsGray>());
}

}  // namespace Tavro::DataStorage::Detail

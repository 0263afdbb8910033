// Static converters from the integer Cmyk words to every integer word.
#include "cmm/StaticConverters.h"

namespace Tavro::DataStorage::Detail {

CMM::cProcessing* createIntegerFromCmyk(uint32_t src, uint32_t dst, const CMM::cXForm::ptr_t& xf) {
  return createFromSources<tIntegerWords>(src, dst, xf, tIntegerWordsOf<kCsCmyk>());
}

}  // namespace Tavro::DataStorage::Detail

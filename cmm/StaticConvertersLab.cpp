// Static converters from the integer Lab words to every integer word.
#include "cmm/StaticConverters.h"

namespace Tavro::DataStorage::Detail {

CMM::cProcessing* createIntegerFromLab(uint32_t src, uint32_t dst, const CMM::cXForm::ptr_t& xf) {
  return createFromSources<tIntegerWords>(src, dst, xf, tIntegerWordsOf<kCsLab>());
}

}  // namespace Tavro::DataStorage::Detail

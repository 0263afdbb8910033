// Static converters into the display byte orders (BGR and BGRA, 8-bit).
#include "cmm/StaticConverters.h"

namespace Tavro::DataStorage::Detail {

CMM::cProcessing* createDisplayPair(uint32_t src, uint32_t dst, const CMM::cXForm::ptr_t& xf) {
  if (dst == CMM::Word::kDisplayBGRA)
    return createFromSources<tWordList<CMM::Word::kDisplayBGRA>>(src, dst, xf, tAlphaWords());
  if (dst == CMM::Word::kDisplayBGR)
    return createFromSources<tWordList<CMM::Word::kDisplayBGR>>(src, dst, xf, tOpaqueWords());
  return nullptr;
}

}  // namespace Tavro::DataStorage::Detail

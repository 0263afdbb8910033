/*
 * Maps a pair of run-time format words to a converter compiled for exactly that pair. The lists
 * carry the words as template arguments; createFromSources matches the source against one list,
 * then createFromSource matches the destination against the other and constructs the converter for
 * the two constants. A pair outside the lists gives null. A class is instantiated per pair, so a
 * longer list costs compile time and code in the units that use it.
 */
#pragma once
// The list of word pairs with a static converter, and the creators that the
// translation units instantiate (one unit per source family).

#include "cmm/CMMProcessing.h"

namespace Tavro::DataStorage::Detail {

using CMM::Word::canonical;
using CMM::Word::kCsCmyk;
using CMM::Word::kCsGray;
using CMM::Word::kCsLab;
using CMM::Word::kCsRgb;

// Passed by value as an empty tag, so that the creators below can deduce the words from its type.
template <uint32_t... Ws>
struct tWordList {
  static constexpr uint32_t words[] = {Ws...};
  static constexpr bool contains(uint32_t w) { return ((w == Ws) || ...); }
};

template <uint32_t Cs>
using tIntegerWordsOf = tWordList<canonical(Cs, 0, 1), canonical(Cs, 1, 1), canonical(Cs, 0, 2), canonical(Cs, 1, 2)>;

using tIntegerWords =
    tWordList<canonical(kCsLab, 0, 1), canonical(kCsLab, 1, 1), canonical(kCsLab, 0, 2), canonical(kCsLab, 1, 2),
              canonical(kCsGray, 0, 1), canonical(kCsGray, 1, 1), canonical(kCsGray, 0, 2), canonical(kCsGray, 1, 2),
              canonical(kCsRgb, 0, 1), canonical(kCsRgb, 1, 1), canonical(kCsRgb, 0, 2), canonical(kCsRgb, 1, 2),
              canonical(kCsCmyk, 0, 1), canonical(kCsCmyk, 1, 1), canonical(kCsCmyk, 0, 2), canonical(kCsCmyk, 1, 2)>;
using tFloatWords =
    tWordList<canonical(kCsLab, 0, 0), canonical(kCsLab, 1, 0), canonical(kCsGray, 0, 0), canonical(kCsGray, 1, 0),
              canonical(kCsRgb, 0, 0), canonical(kCsRgb, 1, 0), canonical(kCsCmyk, 0, 0), canonical(kCsCmyk, 1, 0)>;
// Sources of the display targets.
using tAlphaWords =
    tWordList<canonical(kCsLab, 1, 1), canonical(kCsLab, 1, 2), canonical(kCsLab, 1, 0), canonical(kCsGray, 1, 1),
              canonical(kCsGray, 1, 2), canonical(kCsGray, 1, 0), canonical(kCsRgb, 1, 1), canonical(kCsRgb, 1, 2),
              canonical(kCsRgb, 1, 0), canonical(kCsCmyk, 1, 1), canonical(kCsCmyk, 1, 2), canonical(kCsCmyk, 1, 0),
              CMM::Word::kDisplayBGRA>;
using tOpaqueWords =
    tWordList<canonical(kCsLab, 0, 1), canonical(kCsLab, 0, 2), canonical(kCsLab, 0, 0), canonical(kCsGray, 0, 1),
              canonical(kCsGray, 0, 2), canonical(kCsGray, 0, 0), canonical(kCsRgb, 0, 1), canonical(kCsRgb, 0, 2),
              canonical(kCsRgb, 0, 0), canonical(kCsCmyk, 0, 1), canonical(kCsCmyk, 0, 2), canonical(kCsCmyk, 0, 0)>;

// One source word to any of the listed destinations.
template <uint32_t Src, uint32_t... Dsts>
CMM::cProcessing* createFromSource(uint32_t dst, const CMM::cXForm::ptr_t& xf, tWordList<Dsts...>) {
  // Stays null without a match. The fold ends at the first match, so at most one object is made,
  // and the caller owns it.
  CMM::cProcessing* r = nullptr;
  (void)((dst == Dsts ? (r = new tDefCMMProcessing<Src, Dsts>(xf), true) : false) || ...);
  return r;
}
// Any listed source to any listed destination.
template <class DstList, uint32_t... Srcs>
CMM::cProcessing* createFromSources(uint32_t src, uint32_t dst, const CMM::cXForm::ptr_t& xf, tWordList<Srcs...>) {
  // The comma makes a matched source end the fold even when the inner call found no destination;
  // the result is then null.
  CMM::cProcessing* r = nullptr;
  (void)((src == Srcs ? (r = createFromSource<Srcs>(dst, xf, DstList()), true) : false) || ...);
  return r;
}

// Defined in one translation unit each.
CMM::cProcessing* createIntegerFromLab(uint32_t src, uint32_t dst, const CMM::cXForm::ptr_t& xf);
// Four sources to sixteen destinations, 64 converters; the next three creators have the same size.
CMM::cProcessing* createIntegerFromGray(uint32_t src, uint32_t dst, const CMM::cXForm::ptr_t& xf);
CMM::cProcessing* createIntegerFromRgb(uint32_t src, uint32_t dst, const CMM::cXForm::ptr_t& xf);
CMM::cProcessing* createIntegerFromCmyk(uint32_t src, uint32_t dst, const CMM::cXForm::ptr_t& xf);
CMM::cProcessing* createFloatPair(uint32_t src, uint32_t dst, const CMM::cXForm::ptr_t& xf);
// 13 sources into BGRA and 12 into BGR.
CMM::cProcessing* createDisplayPair(uint32_t src, uint32_t dst, const CMM::cXForm::ptr_t& xf);

}  // namespace Tavro::DataStorage::Detail

/*
 * Picks the pixel converter for a colour transform from its input and output format words.
 * createCMMProcessing handles general conversions and createDisplayProcessing those to screen
 * pixels; both try specialised converters first, whose create functions return null when they do
 * not apply, and then turn to the static pairs. The general path ends in cDefCMMProcessing when
 * nothing more specific fits. sInputConv and sOutputConv look up the unpacking and packing
 * functions for a single format word. The factories return raw pointers, which the callers wrap in
 * a ptr_t at once.
 */
#include "cmm/CMMProcessing.h"

#include "cmm/Cmyk8Processing.h"
#include "cmm/CmmLog.h"
#include "cmm/Rgb16Processing.h"
#include "cmm/Rgb8Processing.h"
#include "cmm/RgbFloatCmyk8Processing.h"
#include "cmm/Shaper8Processing.h"
#include "cmm/StaticConverters.h"

namespace Tavro::DataStorage {

namespace Detail {

namespace {
void logUnsupported(uint32_t w) {
  if (CMM::Word::colorSpace(w) == CMM::Word::kCsLab)
    qCCritical(lcCmm).nospace() << "Unsupported bytes size: " << ' ' << CMM::Word::sampleSize(w);
  else
    qCCritical(lcCmm).nospace() << "Unsupported bytes size:" << ' ' << CMM::Word::sampleSize(w);
}
}  // namespace

sInputConv::sInputConv(uint32_t w) : sCommonConv(w) {
  const int k = planeKind(w);
  if (k < 0) {
    // A negative kind means the word has no known layout. The constructor logs it and returns
    // without looking up an unpacker.
    logUnsupported(w);
    return;
  }
  // The last argument singles out one-channel formats, but only for kinds numbered below kLab8, so
  // the order of the kind constants matters here.
  unpack = CMM::Detail::unpackerFor(k, orderBits(), colorChannels() == 1 && k < CMM::Detail::kLab8);
}

sOutputConv::sOutputConv(uint32_t w) : sCommonConv(w) {
  const int k = planeKind(w);
  if (k < 0) {
    logUnsupported(w);
    return;
  }
  pack = CMM::Detail::packerFor(k, orderBits());
}

}  // namespace Detail

bool hasStaticProcessing(uint32_t src, uint32_t dst) {
  using namespace Detail;
  // Integer and float words pair only within their own group. The display words are the exception:
  // BGRA accepts the sources in the alpha list, BGR those in the opaque list.
  if (tIntegerWords::contains(src) && tIntegerWords::contains(dst)) return true;
  if (tFloatWords::contains(src) && tFloatWords::contains(dst)) return true;
  if (dst == CMM::Word::kDisplayBGRA) return tAlphaWords::contains(src);
  if (dst == CMM::Word::kDisplayBGR) return tOpaqueWords::contains(src);
  return false;
}

CMM::cProcessing* createStaticProcessing(uint32_t src, uint32_t dst, const CMM::cXForm::ptr_t& xf) {
  using namespace Detail;
  if (!hasStaticProcessing(src, dst)) return nullptr;
  // Display targets are settled before the float test, so a float source going to the screen
  // reaches createDisplayPair and not createFloatPair.
  if (dst == CMM::Word::kDisplayBGRA || dst == CMM::Word::kDisplayBGR) return createDisplayPair(src, dst, xf);
  if (tFloatWords::contains(src)) return createFloatPair(src, dst, xf);
  switch (CMM::Word::colorSpace(src)) {
  case kCsLab: return createIntegerFromLab(src, dst, xf);
  case kCsGray: return createIntegerFromGray(src, dst, xf);
  case kCsRgb: return createIntegerFromRgb(src, dst, xf);
  case kCsCmyk: return createIntegerFromCmyk(src, dst, xf);
  }
  return nullptr;
}

CMM::cProcessing::ptr_t createDisplayProcessing(const CMM::cXForm::ptr_t& xf) {
  if (!xf || !xf->isValid()) return {};
  const uint32_t w = xf->inputFormat();
  // Only the input word is read. The output is chosen below from whether the input has extra
  // channels, not from the transform's own output format.
  const uint32_t cs = CMM::Word::colorSpace(w);
  if (cs != CMM::Word::kCsLab && cs != CMM::Word::kCsGray && cs != CMM::Word::kCsRgb && cs != CMM::Word::kCsCmyk)
    return {};
  const bool alpha = CMM::Word::extraChannels(w) != 0;
  const uint32_t s = CMM::Word::sampleSize(w);
  // Sample sizes 1 and 2 are kept and any other becomes 0. A 16-bit CMYK input without alpha thus
  // gives size 2 and goes to kDisplayBGR.
  const uint32_t size = s == 1 ? 1u : s == 2 ? 2u : 0u;
  uint32_t src = CMM::Word::canonical(cs, alpha ? 1 : 0, size);
  // The canonical word is built without a channel order, so 8-bit RGB with alpha in reversed order
  // has to be given the BGRA word explicitly, or red and blue would be read swapped.
  if (alpha && size == 1 && cs == CMM::Word::kCsRgb && (w & CMM::Word::kReverse)) src = CMM::Word::kDisplayBGRA;
  const uint32_t dst = alpha ? CMM::Word::kDisplayBGRA : CMM::Word::kDisplayBGR;
  if (CMM::cProcessing* fast = cRgb8Processing::create(xf, src, dst)) return CMM::cProcessing::ptr_t(fast);
  if (CMM::cProcessing* fast = cCmyk8Processing::create(xf, src, dst)) return CMM::cProcessing::ptr_t(fast);
  return CMM::cProcessing::ptr_t(createStaticProcessing(src, dst, xf));
}

}  // namespace Tavro::DataStorage

namespace Tavro::CMM {

cProcessing::ptr_t createCMMProcessing(const cXForm::ptr_t& xf) {
  if (!xf || !xf->isValid()) {
    qCCritical(lcCmm, "XForm not valid\n");
    return {};
  }
  const uint32_t in = xf->inputFormat(), out = xf->outputFormat();
  // Either bit on either side refuses the whole conversion, before any converter is tried.
  constexpr uint32_t refused = Word::kUnsupported | Word::kFlavor;
  if ((in & refused) || (out & refused)) {
    qCCritical(lcCmm, "Pixel format not supported\n");
    return {};
  }
  // Only words that are exactly canonical take a static converter: any other
  // extra-channel count would meet a converter with the wrong pixel stride.
  if (!Word::orderBits(in) && !Word::orderBits(out) && DataStorage::hasStaticProcessing(in, out) &&
      out != Word::kDisplayBGR && out != Word::kDisplayBGRA) {
    // The order matters: the first non-null converter wins, and the static pair is used only after
    // all four have declined.
    if (cProcessing* fast = DataStorage::cRgb8Processing::create(xf)) return cProcessing::ptr_t(fast);
    if (cProcessing* fast = DataStorage::cRgb16Processing::create(xf)) return cProcessing::ptr_t(fast);
    if (cProcessing* fast = DataStorage::cCmyk8Processing::create(xf)) return cProcessing::ptr_t(fast);
    if (cProcessing* fast = DataStorage::cRgbFloatCmyk8Processing::create(xf)) return cProcessing::ptr_t(fast);
    return cProcessing::ptr_t(DataStorage::createStaticProcessing(in, out, xf));
  }
  // The interface's own pixels (palettes, swatches, thumbnails on screen).
  if (in == Word::kDisplayBGRA && out == Word::kDisplayBGRA) {
    if (cProcessing* fast = DataStorage::cRgb8Processing::create(xf)) return cProcessing::ptr_t(fast);
    if (cProcessing* fast = DataStorage::cShaper8Processing::create(xf)) return cProcessing::ptr_t(fast);
  }
  // The retouch's ways from 8-bit inks into its float working plane and back.
  if (cProcessing* fast = DataStorage::cCmyk8Processing::createToFloat(xf)) return cProcessing::ptr_t(fast);
  // Also tried above, but this call serves words that did not pass the canonical test.
  if (cProcessing* fast = DataStorage::cRgbFloatCmyk8Processing::create(xf)) return cProcessing::ptr_t(fast);
  // The general fallback, so a valid transform whose words were not refused still gets a converter
  // when no special one takes it.
  return cProcessing::ptr_t(new DataStorage::cDefCMMProcessing(xf));
}

}  // namespace Tavro::CMM

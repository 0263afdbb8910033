/*
 * Decides from the parameters which retouch stages have work to do, so that a caller can skip the
 * others. toneMaskOn() builds on smoothingOn() and on the mask fields that toneMaskParamsOf()
 * picks out.
 */
#include "retouch/RetouchTypes.h"

#include <QtGlobal>

namespace Tavro::Document::Filters {

s_briselPrecalc::~s_briselPrecalc() { qWarning("s_briselPrecalc() exec"); }
s_briselCache::~s_briselCache() { qWarning("s_briselCache() exec"); }

ToneMaskParams toneMaskParamsOf(const BriselParams& p) {
  ToneMaskParams t;
  t.kMFu = p.maskingFuzziness;
  t.kMLa = p.maskingLatitude;
  t.kMFe = p.maskingFeathering;
  t.kMAu = p.maskingMethod;
  t.kMC1 = p.maskingToneColor1;
  t.kMC2 = p.maskingToneColor2;
  t.kMC3 = p.maskingToneColor3;
  return t;
}

bool smoothingOn(const BriselParams& p) {
  return p.baseBlur + p.detailBlur + p.bigSpotBlur + p.noiseAmount != 0;
}

bool isManualWithoutColours(const ToneMaskParams& t) {
  return t.kMAu == 2 && t.kMC1 == 0 && t.kMC2 == 0 && t.kMC3 == 0;
}

// The mask needs a smoothing amount, the smoothingOn field and a tone choice: with baseBlur 10 and
// the field set, method 2 with all three colours at 0 still turns it off.
bool toneMaskOn(const BriselParams& p) {
  return smoothingOn(p) && p.smoothingOn && !isManualWithoutColours(toneMaskParamsOf(p));
}

bool correctionOn(const BriselParams& p) {
  return p.correctSharpness != 0 || p.correctBrightness != 0 || p.correctContrast != 0 || p.correctHue != 0 ||
         p.correctSaturation != 0;
}

bool glowOn(const BriselParams& p) { return p.glowIntensity > 0; }
bool vignetteOn(const BriselParams& p) { return p.vignetteAmount != 0; }

}  // namespace Tavro::Document::Filters

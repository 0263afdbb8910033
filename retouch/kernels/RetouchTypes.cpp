/*
 * Turns a parameter record into yes/no answers about which stages run, and into snapshots whose
 * comparison tells whether a computed cell still fits. A snapshot copies its values, so later
 * edits to the record leave it alone. Comparison skips settings that cannot matter in the current
 * mode, so changing one of those leaves two snapshots equal.
 */
#include "retouch/kernels/RetouchTypes.h"

#include <QtGlobal>

namespace Tavro::Document::Filters {

// The message is written before the members are destroyed, so the planes still exist at that
// point.
s_briselPrecalc::~s_briselPrecalc() {
  qWarning("s_briselPrecalc() exec");
}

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

bool toneMaskOn(const BriselParams& p) {
  return smoothingOn(p) && p.smoothingOn && !isManualWithoutColours(toneMaskParamsOf(p));
}

bool correctionOn(const BriselParams& p) {
  return p.correctSharpness != 0 || p.correctBrightness != 0 || p.correctContrast != 0 || p.correctHue != 0 ||
         p.correctSaturation != 0;
}

bool glowOn(const BriselParams& p) {
  return p.glowIntensity > 0;
}
// An amount of either sign switches this on, whereas a negative glow intensity counts as off.
bool vignetteOn(const BriselParams& p) {
  return p.vignetteAmount != 0;
}

CellState cellStateOf(const BriselParams& p, int32_t includeVersion) {
  CellState s;
  s.kSSm = p.baseBlur;
  s.kSDe = p.detailBlur;
  s.kSBi = p.bigSpotBlur;
  s.kSNs = p.noiseAmount;
  // This is the bare switch, not toneMaskOn(p): manual mode without colours still stores 1 here,
  // and toneParamsEqual deals with that case.
  s.toneMaskOn = p.smoothingOn ? 1 : 0;
  s.kSMO = p.smoothFade;
  s.kESh = p.correctSharpness;
  s.kEBr = p.correctBrightness;
  s.kECo = p.correctContrast;
  s.kEHu = p.correctHue;
  s.kESa = p.correctSaturation;
  s.mask = toneMaskParamsOf(p);
  s.includeVersion = includeVersion;
  return s;
}

bool toneParamsEqual(const ToneMaskParams& a, const ToneMaskParams& b) {
  const bool ma = isManualWithoutColours(a);
  const bool mb = isManualWithoutColours(b);
  if (ma || mb) return ma && mb;
  if (!(a.kMFu == b.kMFu && a.kMLa == b.kMLa && a.kMFe == b.kMFe && a.kMAu == b.kMAu)) return false;
  // Colours count only in mode 2: with kMAu 1 on both sides, kMC1 of 5 and 9 still compare equal.
  return a.kMAu != 2 || (a.kMC1 == b.kMC1 && a.kMC2 == b.kMC2 && a.kMC3 == b.kMC3);
}

namespace {
int32_t smoothingSum(const CellState& s) {
  return s.kSSm + s.kSDe + s.kSBi + s.kSNs;
}
bool correctionOff(const CellState& s) {
  return s.kESh == 0 && s.kEBr == 0 && s.kECo == 0 && s.kEHu == 0 && s.kESa == 0;
}
}  // namespace

bool smoothingGroupEqual(const CellState& a, const CellState& b) {
  if ((smoothingSum(a) == 0) != (smoothingSum(b) == 0)) return false;
  // With both sums zero, differing mask settings, fade or includeVersion do not matter.
  if (smoothingSum(a) == 0) return true;
  if (a.toneMaskOn != b.toneMaskOn || a.kSSm != b.kSSm || a.kSDe != b.kSDe || a.kSBi != b.kSBi || a.kSNs != b.kSNs)
    return false;
  // The switches are known to match by now, so testing one side is enough; kSMO, the mask and
  // includeVersion count only when it is on.
  if (!a.toneMaskOn) return true;
  return a.kSMO == b.kSMO && toneParamsEqual(a.mask, b.mask) && a.includeVersion == b.includeVersion;
}

bool correctionGroupEqual(const CellState& a, const CellState& b) {
  return a.kESh == b.kESh && a.kEBr == b.kEBr && a.kECo == b.kECo && a.kEHu == b.kEHu && a.kESa == b.kESa;
}

bool operator==(const CellState& a, const CellState& b) {
  const bool na = smoothingSum(a) == 0 && correctionOff(a);
  const bool nb = smoothingSum(b) == 0 && correctionOff(b);
  // A shortcut: the group comparisons below would give the same answer for neutral states.
  if (na || nb) return na && nb;
  return smoothingGroupEqual(a, b) && correctionGroupEqual(a, b);
}

}  // namespace Tavro::Document::Filters

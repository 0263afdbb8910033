// libFuzzer target: ICC profile bytes arrive from the master with every run
// request, so loadFromMemory must survive anything. Whatever loads is also
// evaluated once, so that parsed tables are proven safe to use, and made
// into transforms into and out of the PCS as the engine makes them for the
// document's profile: their set-up derives matrices, white and black points
// from the file's numbers. Its faults (curves, tables, header, ID) are
// looked for in its bytes as the launcher and the engine look for them.

#include "cmm/BuiltinProfiles.h"
#include "cmm/ColorFormat.h"
#include "cmm/Profile.h"
#include "cmm/ProfileFaults.h"
#include "cmm/XForm.h"

#include <QLoggingCategory>
#include <cstddef>
#include <cstdint>

using namespace Tavro::CMM;
using namespace Tavro::CMM::XFormFlags;

namespace {

const cProfile::ptr_t& labProfile() {
  static const cProfile::ptr_t lab = [] {
    const sxyY white = xyzToXyY(kD50);
    return createLabProfile(&white);
  }();
  return lab;
}

// Both directions between the profile and Lab. The rendering intent field
// picks the intent (its low bits) and the options (bit 8 black point
// compensation, bit 9 the precalculated grid at its lowest resolution):
// any intent and any options are the engine's to choose.
void transform(const cProfile& p) {
  const uint32_t cs = uint32_t(cProfile::colorSpaceCode(p.colorSpace));
  if (cs != Word::kCsLab && cs != Word::kCsGray && cs != Word::kCsRgb && cs != Word::kCsCmyk) return;
  const uint32_t format = Word::canonical(cs, 0, 2);
  const uint32_t lab = Word::canonical(Word::kCsLab, 0, 2);
  const uint32_t intent = p.renderingIntent % 4;
  uint32_t flags = (p.renderingIntent & 0x200) ? kLowResolution : kNoPrecalculation;
  if (p.renderingIntent & 0x100) flags |= kBlackPointCompensation;
  const uint16_t probes[4] = {0, 0x1234, 0x8000, 0xFFFF};
  const cXForm in(&p, format, labProfile().get(), lab, intent, flags, nullptr, 0);
  const cXForm out(labProfile().get(), lab, &p, format, intent, flags, nullptr, 0);
  for (uint16_t v : probes) {
    uint16_t pixel[16], result[16];
    for (uint16_t& x : pixel) x = v;
    if (in.isValid()) in.evalPixel(pixel, result);
    if (out.isValid()) out.evalPixel(pixel, result);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Refusals are expected by the million here.
  QLoggingCategory::setFilterRules(QStringLiteral("lib.cmm.critical=false"));
  labProfile();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cProfile::ptr_t p(new cProfile);
  if (!p->loadFromMemory(data, size)) return 0;
  // The faults are read from the raw bytes beside the parsed tags.
  (void)profileFaults(data, size, *p);
  const uint16_t probes[3] = {0, 32768, 65535};
  for (const auto& [sig, value] : p->tags()) {
    if (const auto* lut = std::get_if<cLUT>(value.get())) {
      for (uint16_t v : probes) {
        uint16_t in[16], out[16];
        for (uint16_t& x : in) x = v;
        lut->evaluate(in, out);
      }
    } else if (const auto* curve = std::get_if<sCurve>(value.get())) {
      for (uint16_t v : probes) (void)reverseEval16(*curve, eval16(*curve, v));
    }
  }
  sMat3 m;
  p->chromaticAdaptation(m);
  transform(*p);
  return 0;
}

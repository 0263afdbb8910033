// libFuzzer target: ICC profile bytes arrive from the master with every run
// request, so loadFromMemory must survive anything. Whatever loads is also
// evaluated once, so that parsed tables are proven safe to use.

#include "cmm/Profile.h"

#include <QLoggingCategory>
#include <cstddef>
#include <cstdint>

using namespace Tavro::CMM;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Refusals are expected by the million here.
  QLoggingCategory::setFilterRules(QStringLiteral("lib.cmm.critical=false"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cProfile::ptr_t p(new cProfile);
  if (!p->loadFromMemory(data, size)) return 0;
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
  return 0;
}

#pragma once
// The engine's own processing object: runs pixels through a transform it
// does not own, with the engine's formatters. Built on the stack beside the
// transform for samplers, black points and proofing tables.

#include "cmm/PixelFormatters.h"
#include "cmm/Processing.h"
#include "cmm/XForm.h"

namespace Tavro::CMM {

class cInternalProcessing : public cProcessing,
                            private Detail::tDynamicProcessor<Detail::sInputConv, Detail::sOutputConv> {
public:
  explicit cInternalProcessing(const cXForm& xf)
      : tDynamicProcessor(xf.inputFormat(), xf.outputFormat()), m_xform(&xf) {}
  void Process(const void* input, void* output, int32_t count) override {
    run(static_cast<const uint8_t*>(input), static_cast<uint8_t*>(output), count, *m_xform);
  }
  uint32_t inputFormat() const override { return Detail::sInputConv::word(); }
  uint32_t outputFormat() const override { return Detail::sOutputConv::word(); }

private:
  const cXForm* m_xform;
};

}  // namespace Tavro::CMM

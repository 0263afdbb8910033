#pragma once
// The colour engine's converter of runs of interleaved pixels, as its users
// hold it: the engine's converters (cmm/CMMProcessing.h) derive from it.

#include "core/RefCounted.h"

#include <cstdint>

namespace Tavro::CMM {

// A counted converter of runs of interleaved pixels from the layout of its
// input pixel-format word to the layout of its output word. Input and output
// may be the same memory when both words have the same pixel size.
class cProcessing : public Tavro::RefCounted<Tavro::MultiThreadedLocks> {
public:
  using ptr_t = Tavro::Ptr<cProcessing>;
  virtual void Process(const void* input, void* output, int32_t count) = 0;
  virtual uint32_t inputFormat() const = 0;
  virtual uint32_t outputFormat() const = 0;
};

}  // namespace Tavro::CMM

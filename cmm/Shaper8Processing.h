#pragma once
// The converter of the interface's 32-bit pixels (blue, green, red, alpha in
// memory) through a transform between two matrix-shaper RGB spaces: the
// transform's own combined shaper with each channel's entry looked up per
// byte value, the rest written out per colour, and the last colour's result
// kept (neighbouring pixels of a field or a swatch repeat). Long runs also
// look the curves and the narrowing to bytes up per 16-bit word, in tables
// made once on the first long run (a single swatch does not pay for them).
// Alpha passes through as the general path passes it.

#include "cmm/CMMProcessing.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace Tavro::DataStorage {

class cShaper8Processing : public cOwningProcessing {
public:
  // Null unless both words are the 32-bit display word and the transform
  // evaluates a pixel with its combined shaper.
  static CMM::cProcessing* create(const CMM::cXForm::ptr_t& xf);

  void Process(const void* input, void* output, int32_t count) override;

private:
  using RunFn = void (cShaper8Processing::*)(const uint8_t*, uint8_t*, int32_t) const;
  explicit cShaper8Processing(const CMM::cXForm::ptr_t& xf);
  template <uint32_t F>
  void run(const uint8_t* src, uint8_t* dst, int32_t count) const;
  template <uint32_t F>
  void runTabled(const uint8_t* src, uint8_t* dst, int32_t count) const;

  int32_t m_entry[3][256];
  RunFn m_run = nullptr;
  RunFn m_runTabled = nullptr;
  // Per channel, the byte of each 16-bit word after the matrix.
  std::once_flag m_exitMade;
  std::atomic<bool> m_exitReady{false};
  std::vector<uint8_t> m_exit;
};

}  // namespace Tavro::DataStorage

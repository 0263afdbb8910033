#pragma once
// DataProcessing_combiner_fn: the frame of every separable blend mode. It
// composites a source colour x2 (alpha a2, weighted by the opacity) over a
// backdrop colour x1 (alpha a1) and writes the colour co / ar into dst,
// where ar = ab + as' - ab as' and co is the mode tag Func's composite; it
// writes colour only. Operands in order dst, x1, a1, x2, a2 with channel
// types T0..T4 (-1 8-bit, -2 16-bit, -3 float), a1 always of x1's type.
//
// Per pixel: where ar is 0 the backdrop shows (x1 converted to T0); where
// co >= ar the maximum; else co / ar in T0. Integer results saturate to
// 0..full. With inverted set the colours are read as complements and every
// result is written as a complement (alphas never are).
//
// Kernel names the SSE2 kernels (processing/kernels/CombinerKernels.h) that
// take every extent whose width is a multiple of 16, or Simd::VoidFn for
// none. T5 is the type of a fifth input x3 that a family's term reads (the
// precomputed result of DataProcessingHSL, always float), or 0 for the
// four-input families; a five-input member answers only the five-input
// classify and process (the four-input ones keep the base's defaults).
// Members are instantiated in one translation unit per (family, destination
// type) with CombinerInstances.h; this header only declares.

#include "processing/ChannelTraits.h"
#include "processing/kernels/CombinerKernels.h"
#include "processing/ops/OperationSupport.h"
#include "storage/BaseDataProcessing.h"

#include <cstdint>

namespace Tavro::DataStorage {

template <class Func, class Kernel, int T0, int T1, int T2, int T3, int T4, int T5 = 0>
class DataProcessing_combiner_fn : public BaseDataProcessing {
  static_assert(T1 == T2, "the backdrop colour and alpha share one channel type");
  static_assert(T5 == 0 || !Kernel::kHasKernel, "five-input members have no kernel");

public:
  using BaseDataProcessing::classify;
  using BaseDataProcessing::process;

  // opacity as given; effectiveOpacity clamped to [0, 1], -0 made +0, NaN kept.
  void setOpacity(float v) override;
  // T0..T4 (and T5) for 0..4 (5), else 0 (negative indices included).
  int argType(int i) const override;
  // The effective opacity is 0: every tile is the backdrop.
  bool isTrivial() const override;
  // 1 at opacity 0 or for a uniform zero a2; -1 when all four are uniform;
  // else 0. Only a2's value is read.
  int classify(const void* x1, const void* a1, const void* x2, const void* a2) override;
  void process(void* dst, const void* x1, const void* a1, const void* x2, const void* a2, const std::int32_t* extent,
               std::int32_t tileNumber) override;
  // Five inputs (T5 != 0): 1 at opacity 0 or where a1 and a2 are both
  // uniform zero; -1 when all five are uniform; else 0.
  int classify(const void* x1, const void* a1, const void* x2, const void* a2, const void* x3) override;
  void process(void* dst, const void* x1, const void* a1, const void* x2, const void* a2, const void* x3,
               const std::int32_t* extent, std::int32_t tileNumber) override;

  // The opacity that classify and process use.
  float effectiveOpacity = 1.0f;
};

}  // namespace Tavro::DataStorage

#pragma once
// DataProcessing_ipol3<D, A, B, M>: a moved towards b by the weight m times
// the opacity. The arithmetic is the Normal blend's interpolating modes
// (NormalLerp.h):
//   mode 0 weight times opacity (maskedOpacity)
//   mode 1 weight at full opacity (masked)
//   mode 2 one uniform weight for the block (uniform)
// classify picks the mode for the process call that follows; process runs
// it and sets the mode back to 0. dst may be the block of a.

#include "processing/ChannelTraits.h"
#include "processing/blend/NormalLerp.h"
#include "core/LaneWidth.h"
#include "processing/ops/OperationSupport.h"
#include "storage/BaseDataProcessing.h"

namespace Tavro::DataStorage {

template <int D, int A, int B, int M>
class DataProcessing_ipol3 : public BaseDataProcessing {
public:
  using Lerp = NormalLerp<D, A, B, M>;
  static constexpr int W = Lerp::W;
  static constexpr int L = Lerp::L;

  DataProcessing_ipol3() { setOpacity(1.0f); }

  // The opacity is limited to [0, 1] (NaN to 0) before it is converted, so
  // a value just above 1 is full and never wraps.
  void setOpacity(float v) override {
    opacity = v;
    m_op = Ops::workingOpacity<W>(v >= 0.0f ? v : 0.0f);
  }

  int argType(int i) const override { return Ops::argTypeOf<D, A, B, M>(i); }

  bool isTrivial() const override { return opacityZero() || opacityFull(); }

  int classify(const void* a, const void* b, const void* m) override {
    if (opacityZero()) return 1;
    if (!m) {
      m_mode = opacityFull() ? 1 : 0;
      return 0;
    }
    if (Ops::isZero<M>(m)) return 1;
    if (Ops::isFull<M>(m) && opacityFull()) return 2;
    m_mode = 2;
    return a && b ? -1 : 0;
  }

  void process(void* dst, const void* a, const void* b, const void* m, const int32_t* extent, int32_t) override {
    const int mode = m_mode;
    m_mode = 0;
    auto* d = static_cast<Sample<D>*>(dst);
    auto* pa = static_cast<const Sample<A>*>(a);
    auto* pb = static_cast<const Sample<B>*>(b);
    auto* pm = static_cast<const Sample<M>*>(m);
    switch (mode) {
    case 1:
      // All-8-bit samples with an integer weight: where the kernel takes
      // any width, the narrow strips at a region's sides need not take the
      // loop.
      if constexpr (D == kTypeU8 && A == kTypeU8 && B == kTypeU8 && M != kTypeF32) {
        if (extent[0] >= 1 && Simd::lerpTakesAnyWidth()) return Simd::lerpMasked<D, A, B, M>(extent, d, pa, pb, pm);
      }
      Lerp::masked(extent, d, pa, pb, pm);
      return;
    case 2: Lerp::uniform(extent, d, pa, pb, pm, m_op); return;
    default: Lerp::maskedOpacity(extent, d, pa, pb, pm, m_op); return;
    }
  }

  Sample<W> effectiveOpacity() const { return m_op; }
  int mode() const { return m_mode; }

private:
  bool opacityZero() const { return m_op == Sample<W>(0); }
  bool opacityFull() const { return Ops::isFullValue<W>(m_op); }

  Sample<W> m_op{};
  int m_mode = 0;
};

namespace Ops {
// The 27 instances with destination D (one translation unit each).
template <int D>
BaseDataProcessing* newIpol3(int a, int b, int m);
}  // namespace Ops

}  // namespace Tavro::DataStorage

#define TAVRO_IPOL3_INSTANCES(D)                                                                      \
  template <>                                                                                         \
  Tavro::DataStorage::BaseDataProcessing* Tavro::DataStorage::Ops::newIpol3<D>(int a, int b, int m) { \
    return ChannelTypeDispatch<DataProcessing_ipol3, D>::make(a, b, m);                               \
  }

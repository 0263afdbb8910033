#pragma once
// DataProcessing_ipol3<D, A, B, M>: a moved towards b by the weight m times
// the opacity. The arithmetic is the Normal blend's interpolating modes:
//   mode 0 weight times opacity, in the opacity type W (A, B and M decide)
//   mode 1 weight at full opacity, in the lerp type L (A and B decide)
//   mode 2 one uniform weight for the block, kept in W, interpolated in L
// classify picks the mode for the process call that follows; process runs
// the mode's SSE2 kernel when the gate passes, else its element loop, and
// sets the mode back to 0. Every element is read before the destination
// element at the same place is written, so dst may be the block of a.

#include "processing/ChannelTraits.h"
#include "processing/blend/NormalBlendMath.h"
#include "processing/kernels/Kernels.h"
#include "processing/ops/OperationSupport.h"
#include "storage/BaseDataProcessing.h"

#include <cstddef>

namespace Tavro::DataStorage {

template <int D, int A, int B, int M>
class DataProcessing_ipol3 : public BaseDataProcessing {
public:
  static constexpr int W = Simd::workingPrecision(A, B, M);
  static constexpr int L = Simd::colourPrecision(A, B);

  DataProcessing_ipol3() { setOpacity(1.0f); }

  // The opacity is limited to [0, 1] (NaN to 0) before it is converted, so
  // a value just above 1 is full and never wraps.
  void setOpacity(float v) override {
    opacity = v;
    m_op = Ops::workingOpacity<W>(v >= 0.0f ? v : 0.0f);
  }

  int argType(int i) const override {
    switch (i) {
      case 0: return D;
      case 1: return A;
      case 2: return B;
      case 3: return M;
      default: return 0;
    }
  }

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
      case 1: masked(extent, d, pa, pb, pm); return;
      case 2: uniform(extent, d, pa, pb, pm); return;
      default: maskedOpacity(extent, d, pa, pb, pm); return;
    }
  }

  Sample<W> effectiveOpacity() const { return m_op; }
  int mode() const { return m_mode; }

private:
  bool opacityZero() const { return m_op == Sample<W>(0); }
  bool opacityFull() const {
    if constexpr (W == -3)
      return m_op == 1.0f;
    else
      return m_op == ChannelTraits<W>::kFull;
  }

  template <class F>
  static void rows(const int32_t* extent, F&& f) {
    const int w = extent[0], h = extent[1];
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) f(std::ptrdiff_t(64) * y + x);
  }

  void masked(const int32_t* e, Sample<D>* d, const Sample<A>* a, const Sample<B>* b, const Sample<M>* m) const {
    if (Ops::kernelGate(e)) return Simd::lerpMasked<D, A, B, M>(e, d, a, b, m);
    rows(e, [&](std::ptrdiff_t i) {
      d[i] = NormalBlendMath::interpolate<D, L, A, B>(a[i], b[i], Channel::convertSampleLoop<L, M>(m[i]));
    });
  }

  void uniform(const int32_t* e, Sample<D>* d, const Sample<A>* a, const Sample<B>* b, const Sample<M>* m) const {
    if (e[0] < 1 || e[1] < 1) return;
    const Sample<W> k = NormalBlendMath::maskTimesOpacity<W, M>(m[0], m_op);
    if (Ops::kernelGate(e)) return Simd::lerpUniform<D, A, B>(e, k, d, a, b);
    const Sample<L> w = Channel::convertSampleLoop<L, W>(k);
    rows(e, [&](std::ptrdiff_t i) { d[i] = NormalBlendMath::interpolate<D, L, A, B>(a[i], b[i], w); });
  }

  void maskedOpacity(const int32_t* e, Sample<D>* d, const Sample<A>* a, const Sample<B>* b,
                     const Sample<M>* m) const {
    if (Ops::kernelGate(e)) return Simd::lerpMaskedOpacity<D, A, B, M>(e, Simd::OpacityArg<A, B, M>(m_op), d, a, b, m);
    const Sample<W> o = m_op;
    rows(e, [&](std::ptrdiff_t i) {
      d[i] = NormalBlendMath::interpolate<D, W, A, B>(a[i], b[i], NormalBlendMath::maskTimesOpacity<W, M>(m[i], o));
    });
  }

  Sample<W> m_op{};
  int m_mode = 0;
};

namespace Ops {
// The 27 instances with destination D (one translation unit each).
template <int D>
BaseDataProcessing* newIpol3(int a, int b, int m);

template <int D>
BaseDataProcessing* newIpol3For(int a, int b, int m) {
  BaseDataProcessing* op = nullptr;
  forEachChannelType([&](auto ta) {
    forEachChannelType([&](auto tb) {
      forEachChannelType([&](auto tm) {
        constexpr int A = decltype(ta)::value, B = decltype(tb)::value, M = decltype(tm)::value;
        if (a == A && b == B && m == M) op = new DataProcessing_ipol3<D, A, B, M>();
      });
    });
  });
  return op;
}
}  // namespace Ops

}  // namespace Tavro::DataStorage

#define TAVRO_IPOL3_INSTANCES(D)                                                                               \
  template <>                                                                                                  \
  Tavro::DataStorage::BaseDataProcessing* Tavro::DataStorage::Ops::newIpol3<D>(int a, int b, int m) {          \
    return newIpol3For<D>(a, b, m);                                                                            \
  }

#pragma once
// DataProcessing_blend<T0, T1, T2, T3, T4>: the Normal blend for one
// combination of destination (T0), backdrop colour x1 and alpha a1 (T1 =
// T2), source colour x2 (T3) and source alpha or mask a2 (T4).
//
// classify sorts each piece into a shortcut or one of six modes; process
// runs the mode's kernel when the SSE2 gate passes, else its element loop,
// and sets the mode back to 0:
//   0 general compositing       k = a2 * opacity as set
//   1 uniform-alpha compositing one k for the piece from a2[0]
//   2 full-opacity compositing  k = a2
//   3 masked interpolation      opaque backdrop, weight a2, colour precision
//   4 uniform interpolation     opaque backdrop, one weight, working precision
//   5 masked interpolation with opacity, working precision

#include "processing/ChannelTraits.h"
#include "processing/blend/NormalBlendMath.h"
#include "processing/blend/NormalLerp.h"
#include "processing/kernels/Kernels.h"
#include "processing/ops/OperationSupport.h"
#include "storage/BaseDataProcessing.h"

namespace Tavro::DataStorage {

template <int T0, int T1, int T2, int T3, int T4>
class DataProcessing_blend : public BaseDataProcessing {
  static_assert(T1 == T2, "the backdrop colour and alpha share one type");

public:
  // Working precision (x1, x2 and a2 together) and colour precision (x1, x2).
  using Lerp = NormalLerp<T0, T1, T3, T4>;
  static constexpr int W = Lerp::W;
  static constexpr int CP = Lerp::L;

  DataProcessing_blend() {
    opacity = 1.0f;
    m_op = Ops::workingOpacity<W>(1.0f);
  }

  void setOpacity(float v) override {
    opacity = v;
    m_op = Ops::workingOpacity<W>(v);
  }

  int argType(int i) const override { return Ops::argTypeOf<T0, T1, T2, T3, T4>(i); }

  bool isTrivial() const override { return opacityZero() || opacityFull(); }

  int classify(const void* x1, const void* a1, const void* x2, const void* a2) override {
    if (opacityZero()) return 1;
    if (a1 && Ops::isZero<T2>(a1)) return 3;
    if (a1 && Ops::isFull<T2>(a1)) {
      // Opaque backdrop: the interpolation modes.
      if (!a2) {
        m_mode = opacityFull() ? 3 : 5;
        return 0;
      }
      if (Ops::isZero<T4>(a2)) return 1;
      if (Ops::isFull<T4>(a2) && opacityFull()) return 3;
      m_mode = 4;
      return x1 && x2 ? -1 : 0;
    }
    if (a2) {
      if (Ops::isZero<T4>(a2)) return 1;
      if (Ops::isFull<T4>(a2) && opacityFull()) return 3;
      m_mode = 1;
      return x1 && a1 && x2 ? -1 : 0;
    }
    m_mode = opacityFull() ? 2 : 0;
    return 0;
  }

  void process(void* dst, const void* x1, const void* a1, const void* x2, const void* a2, const int32_t* extent,
               int32_t) override {
    int mode = m_mode;
    m_mode = 0;
    if (mode < 0 || mode > 5) mode = 0;
    auto* d = static_cast<Sample<T0>*>(dst);
    auto* cb = static_cast<const Sample<T1>*>(x1);
    auto* ab = static_cast<const Sample<T2>*>(a1);
    auto* cs = static_cast<const Sample<T3>*>(x2);
    auto* m = static_cast<const Sample<T4>*>(a2);
    switch (mode) {
    case 1: uniformAlpha(extent, d, cb, ab, cs, m); return;
    case 2: fullOpacity(extent, d, cb, ab, cs, m); return;
    case 3: Lerp::masked(extent, d, cb, cs, m); return;
    case 4: Lerp::uniform(extent, d, cb, cs, m, m_op); return;
    case 5: Lerp::maskedOpacity(extent, d, cb, cs, m, m_op); return;
    default: general(extent, d, cb, ab, cs, m); return;
    }
  }

  Sample<W> workingOpacity() const { return m_op; }
  int mode() const { return m_mode; }
  void setMode(int mode) { m_mode = mode; }

  // Mode 1's weight from the first mask element, by the mask's own type, and
  // the opacity as set limited to 0..1.
  float tileWeight(Sample<T4> m0) const {
    if constexpr (T4 == kTypeF32)
      return m0 * Ops::clampedOpacity(opacity);
    else if constexpr (T4 == kTypeU8)
      return float(Channel::mul8(Ops::integerOpacity<kTypeU8>(opacity), m0)) * kC8;
    else
      return float(Channel::mul16(Ops::integerOpacity<kTypeU16>(opacity), m0)) * kC16;
  }

  // Mode 4's weight at the working precision.
  Sample<W> uniformWeight(Sample<T4> m0) const { return Lerp::uniformWeight(m0, m_op); }

private:
  bool opacityZero() const { return m_op == Sample<W>(0); }
  bool opacityFull() const { return Ops::isFullValue<W>(m_op); }

  void general(const int32_t* e, Sample<T0>* d, const Sample<T1>* cb, const Sample<T2>* ab, const Sample<T3>* cs,
               const Sample<T4>* m) const {
    const float o = opacity;
    if (Ops::kernelGate(e)) return Simd::blendMaskedOpacity<T0, T1, T3, T4>(e, d, cb, ab, cs, m, o);
    Ops::forEachTileElement(e, [&](std::ptrdiff_t i) {
      const float k = Channel::toUnit<T4>(m[i]) * o;
      d[i] = NormalBlendMath::composite<T0, T1, T3>(cb[i], ab[i], cs + i, k);
    });
  }

  void uniformAlpha(const int32_t* e, Sample<T0>* d, const Sample<T1>* cb, const Sample<T2>* ab, const Sample<T3>* cs,
                    const Sample<T4>* m) const {
    if (e[0] < 1 || e[1] < 1) return;
    const float k = tileWeight(m[0]);
    if (Ops::kernelGate(e)) return Simd::blendUniform<T0, T1, T3, T4>(e, d, cb, ab, cs, m, k);
    Ops::forEachTileElement(
        e, [&](std::ptrdiff_t i) { d[i] = NormalBlendMath::composite<T0, T1, T3>(cb[i], ab[i], cs + i, k); });
  }

  void fullOpacity(const int32_t* e, Sample<T0>* d, const Sample<T1>* cb, const Sample<T2>* ab, const Sample<T3>* cs,
                   const Sample<T4>* m) const {
    if (Ops::kernelGate(e)) return Simd::blendMasked<T0, T1, T3, T4>(e, d, cb, ab, cs, m);
    Ops::forEachTileElement(e, [&](std::ptrdiff_t i) {
      d[i] = NormalBlendMath::composite<T0, T1, T3>(cb[i], ab[i], cs + i, Channel::toUnit<T4>(m[i]));
    });
  }

  Sample<W> m_op;
  int m_mode = 0;
};

namespace Ops {
// The 27 instances with destination T0 (one translation unit each).
template <int T0>
BaseDataProcessing* newBlend(int x1, int x2, int a2);
}  // namespace Ops

}  // namespace Tavro::DataStorage

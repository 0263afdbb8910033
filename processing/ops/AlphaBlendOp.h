#pragma once
// DataProcessing_alpha_blend: the alpha blend for one type triple (T0
// destination, T1 input 1 coverage a, T2 input 2 coverage b). classify sorts
// each piece into a shortcut or one of five modes; process runs the mode's
// kernel under the kernel gate, else its element loop, and resets the mode.
//   0 general union            a + k b - k a b
//   1 union, uniform input 2   k b[0] quantised once in T2's own type
//   2 union at full opacity    a + b - a b
//   3 one uniform scaled value convert(scale(k, b[0])), no kernel
//   4 scaled input 2           convert(scale(k, b)); input 1 is 0

#include "processing/ops/AlphaBlendKernels.h"
#include "processing/ops/OperationSupport.h"
#include "storage/BaseDataProcessing.h"

namespace Tavro::DataStorage {

template <int T0, int T1, int T2>
class DataProcessing_alpha_blend : public BaseDataProcessing {
public:
  DataProcessing_alpha_blend() { opacity = 1.0f; }

  void setOpacity(float v) override {
    opacity = v;
    m_k = Ops::clampedOpacity(v);
  }

  int argType(int i) const override { return Ops::argTypeOf<T0, T1, T2>(i); }

  bool isTrivial() const override { return m_k == 0.0f || m_k == 1.0f; }

  int classify(const void* pa, const void* pb) override {
    if (m_k == 0.0f) return 1;
    if (pa && Ops::isFull<T1>(pa)) return 1;
    if (pa && Ops::isZero<T1>(pa)) {
      if (!pb) {
        m_mode = 4;
        return 0;
      }
      const Sample<T2> v = Ops::load<T2>(pb);
      if (AlphaRule::scale<T2>(v, integerK<T2>(), m_k) == v) return 2;
      m_mode = 3;
      return -1;
    }
    if (!pb) {
      m_mode = m_k == 1.0f ? 2 : 0;
      return 0;
    }
    if (Ops::isZero<T2>(pb)) return 1;
    if (Ops::isFull<T2>(pb) && m_k == 1.0f) return 2;
    m_mode = 1;
    return pa ? -1 : 0;
  }

  void process(void* dst, const void* a, const void* b, const int32_t* extent, int32_t) override {
    const int mode = m_mode;
    m_mode = 0;
    auto* d = static_cast<Sample<T0>*>(dst);
    auto* pa = static_cast<const Sample<T1>*>(a);
    auto* pb = static_cast<const Sample<T2>*>(b);
    if (mode != 3 && Ops::kernelGate(extent)) {
      switch (mode) {
      case 2: Simd::alphaUnion<T0, T1, T2>(extent, d, pa, pb); return;
      case 4: Simd::alphaScale<T0, T2>(extent, d, pb, m_k); return;
      default: Simd::alphaUnionOpacity<T0, T1, T2>(extent, d, pa, pb, m_k); return;
      }
    }
    const int w = extent[0], h = extent[1];
    if (w < 1 || h < 1) return;
    switch (mode) {
    case 1: {
      const float T = termT(pb[0]);
      for (int y = 0; y < h; ++y, d += 64, pa += 64)
        for (int x = 0; x < w; ++x) {
          const float A = Channel::toUnit<T1>(pa[x]);
          d[x] = dest((T + A) - (A * T));
        }
      return;
    }
    case 2:
      for (int y = 0; y < h; ++y, d += 64, pa += 64, pb += 64)
        for (int x = 0; x < w; ++x) {
          const float A = Channel::toUnit<T1>(pa[x]), B = Channel::toUnit<T2>(pb[x]);
          d[x] = dest((A + B) - (B * A));
        }
      return;
    case 3: {
      const Sample<T0> s = convertScaled(pb[0]);
      for (int y = 0; y < h; ++y, d += 64)
        for (int x = 0; x < w; ++x) d[x] = s;
      return;
    }
    case 4:
      for (int y = 0; y < h; ++y, d += 64, pb += 64)
        for (int x = 0; x < w; ++x) d[x] = convertScaled(pb[x]);
      return;
    default:
      for (int y = 0; y < h; ++y, d += 64, pa += 64, pb += 64)
        for (int x = 0; x < w; ++x) {
          const float A = Channel::toUnit<T1>(pa[x]), B = Channel::toUnit<T2>(pb[x]);
          const float T = B * m_k;
          d[x] = dest((A + T) - (T * A));
        }
      return;
    }
  }

  float workingOpacity() const { return m_k; }
  int mode() const { return m_mode; }
  void setMode(int mode) { m_mode = mode; }

private:
  // The element loops' integer opacity of type T: truncate(k * full + 0.5).
  template <int T>
  std::uint32_t integerK() const {
    if constexpr (T == kTypeF32)
      return 0;
    else
      return Ops::integerOpacity<T>(m_k);
  }
  static Sample<T0> dest(float r) { return Channel::convertSampleLoop<T0, kTypeF32>(r); }
  Sample<T0> convertScaled(Sample<T2> x) const {
    return Channel::convertSampleLoop<T0, T2>(AlphaRule::scale<T2>(x, integerK<T2>(), m_k));
  }
  // Mode 1's term: k b[0] quantised in T2's own type, then its fraction.
  float termT(Sample<T2> b0) const { return Channel::toUnit<T2>(AlphaRule::scale<T2>(b0, integerK<T2>(), m_k)); }

  float m_k = 1.0f;
  int m_mode = 0;
};

namespace Ops {
template <int T0>
BaseDataProcessing* newAlphaBlend(int t1, int t2);
}  // namespace Ops

}  // namespace Tavro::DataStorage

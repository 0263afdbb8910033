#pragma once
// DataProcessing_ipol5<D, P1, P2, M>:
//   t = m * opacity
//   dst = (a2 w2 t + a1 w1 (1 - t)) / (w2 t + w1 (1 - t))
// computed in 16-bit precision whatever the destination: the premultiplied
// colours Q1, Q2 and the mix factor t16 in 16 bits, the weights mixed in the
// type that wins between P1 and P2, the quotient saturated to 65535. A zero
// mask, a full mix and a zero weight are settled without the division; a
// mixed weight that comes out zero (float weights below half a step) gives
// the first colour. Float operands are converted saturated: outside [0, 1]
// they count as 0 or full, NaN as 0.

#include "processing/ChannelTraits.h"
#include "processing/ops/OperationSupport.h"
#include "storage/BaseDataProcessing.h"

#include <cstddef>
#include <cstdint>

namespace Tavro::DataStorage {

namespace Ipol5Math {

using Channel::convertSampleLoop;
using Channel::div255;
using Channel::div65535;

// A sample in 16-bit precision: x * 257, x, or round(x * 65535).
template <int T>
inline std::uint32_t to16(Sample<T> x) {
  return convertSampleLoop<kTypeU16, T>(x);
}

// A sample in 8-bit precision: x, (x + 127) / 257, or round(x * 255).
template <int T>
inline std::uint32_t to8(Sample<T> x) {
  return convertSampleLoop<kTypeU8, T>(x);
}

// The premultiplied colour of a pair in 16-bit precision; an 8-bit product
// is rounded to 8 bits first.
template <int T>
inline std::uint32_t premultiplied(Sample<T> a, Sample<T> w) {
  if constexpr (T == kTypeU8)
    return div255(std::uint32_t(a) * w + 127u) * 257u;
  else if constexpr (T == kTypeU16)
    return div65535(std::uint32_t(a) * w + 32767u);
  else
    return Channel::roundHalfUpSaturated<kTypeU16>((a * w) * 65535.0f);
}

// Which precision mixes the weights: an integer type wins over float, 16
// bits over 8, and two float weights mix in float.
constexpr int mixingType(int p1, int p2) {
  return (p1 == kTypeU16 || p2 == kTypeU16) ? kTypeU16 : (p1 == kTypeU8 || p2 == kTypeU8) ? kTypeU8 : kTypeF32;
}

// The mixed weight in 16-bit precision.
template <int P1, int P2>
inline std::uint32_t mixedWeight(Sample<P1> w1, Sample<P2> w2, std::uint32_t t16) {
  constexpr int X = mixingType(P1, P2);
  if constexpr (X == kTypeU8) {
    const std::uint32_t t8 = (t16 + 127u) / 257u;
    const std::uint32_t d8 = div255(t8 * to8<P2>(w2) + (255u - t8) * to8<P1>(w1) + 127u);
    return d8 * 257u;
  } else if constexpr (X == kTypeU16) {
    return div65535(t16 * to16<P2>(w2) + (65535u - t16) * to16<P1>(w1) + 32767u);
  } else {
    const float t = static_cast<float>(t16) * kC16;
    const float p = (1.0f - t) * w1;
    const float q = t * w2;
    return Channel::roundHalfUpSaturated<kTypeU16>((p + q) * 65535.0f);
  }
}

// A 16-bit quotient into the destination.
template <int D>
inline Sample<D> fromQuotient(std::uint32_t r) {
  if constexpr (D == kTypeU8)
    return Channel::narrow16to8(static_cast<std::uint16_t>(r));
  else if constexpr (D == kTypeU16)
    return static_cast<std::uint16_t>(r);
  else
    return static_cast<float>(r) * kC16;
}

}  // namespace Ipol5Math

template <int D, int P1, int P2, int M>
class DataProcessing_ipol5 : public BaseDataProcessing {
public:
  DataProcessing_ipol5() { setOpacity(1.0f); }

  // Stores the opacity as given; its 16-bit form is taken from the value
  // limited to [0, 1] (NaN as 0), so 1.00001 is full instead of wrapping.
  void setOpacity(float v) override {
    opacity = v;
    m_op16 = Ops::integerOpacity<kTypeU16>(v >= 0.0f ? v : 0.0f);
  }

  int argType(int i) const override {
    switch (i) {
    case 0: return D;
    case 1:
    case 2: return P1;
    case 3:
    case 4: return P2;
    case 5: return M;
    default: return 0;
    }
  }

  int classify(const void* a1, const void* w1, const void* a2, const void* w2, const void* m) override {
    if (m) {
      if (Ops::isZero<M>(m)) return 1;
      if (Ops::isFull<M>(m) && opacity == 1.0f) return 3;
    }
    if (w2 && Ops::isZero<P2>(w2)) return 1;
    if (w1 && Ops::isZero<P1>(w1)) return 3;
    if (a1 && a2 && convertSampleLoop<P1>(Ops::load<P1>(a1)) == convertSampleLoop<P2>(Ops::load<P2>(a2))) return 1;
    return a1 && w1 && a2 && w2 && m ? -1 : 0;
  }

  void process(void* dst, const void* a1, const void* w1, const void* a2, const void* w2, const void* m,
               const int32_t* extent, int32_t) override {
    auto* d = static_cast<Sample<D>*>(dst);
    auto* pa1 = static_cast<const Sample<P1>*>(a1);
    auto* pw1 = static_cast<const Sample<P1>*>(w1);
    auto* pa2 = static_cast<const Sample<P2>*>(a2);
    auto* pw2 = static_cast<const Sample<P2>*>(w2);
    auto* pm = static_cast<const Sample<M>*>(m);
    Ops::forEachTileElement(extent, [&](std::ptrdiff_t i) { d[i] = pixel(pa1[i], pw1[i], pa2[i], pw2[i], pm[i]); });
  }

  std::uint32_t opacity16() const { return m_op16; }

  Sample<D> pixel(Sample<P1> a1, Sample<P1> w1, Sample<P2> a2, Sample<P2> w2, Sample<M> m) const {
    using namespace Ipol5Math;
    if (m == Sample<M>(0)) return convertSampleLoop<P1>(a1);
    const std::uint32_t t16 = div65535(to16<M>(m) * m_op16 + 32767u);
    if (t16 == 65535u) return convertSampleLoop<P2>(a2);
    if (w2 == Sample<P2>(0)) return convertSampleLoop<P1>(a1);
    if (w1 == Sample<P1>(0)) return convertSampleLoop<P2>(a2);
    const std::uint32_t q1 = premultiplied<P1>(a1, w1), q2 = premultiplied<P2>(a2, w2);
    const std::uint32_t n = div65535(q2 * t16 + q1 * (65535u - t16) + 32767u);
    const std::uint32_t d16 = mixedWeight<P1, P2>(w1, w2, t16);
    // No weight left to divide by: the first colour.
    if (d16 == 0) return convertSampleLoop<P1>(a1);
    std::uint64_t r = std::uint64_t(n) * 65535u / d16;
    if (r > 65535u) r = 65535u;
    return fromQuotient<D>(static_cast<std::uint32_t>(r));
  }

private:
  template <int T>
  static Sample<D> convertSampleLoop(Sample<T> v) {
    return Channel::convertSampleLoop<D, T>(v);
  }

  std::uint32_t m_op16 = 65535;
};

namespace Ops {
template <int D>
BaseDataProcessing* newIpol5(int p1, int p2, int m);
}  // namespace Ops

}  // namespace Tavro::DataStorage

#define TAVRO_IPOL5_INSTANCES(D)                                                                        \
  template <>                                                                                           \
  Tavro::DataStorage::BaseDataProcessing* Tavro::DataStorage::Ops::newIpol5<D>(int p1, int p2, int m) { \
    return ChannelTypeDispatch<DataProcessing_ipol5, D>::make(p1, p2, m);                               \
  }

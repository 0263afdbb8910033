#pragma once
// DataProcessing_alpha_dissolve for one (destination, source) type pair. No
// vector path: the element loop is plain 32-bit integer arithmetic.

#include <cstdint>

#include "processing/ChannelTraits.h"
#include "processing/ops/OperationSupport.h"
#include "storage/BaseDataProcessing.h"

namespace Tavro::DataStorage {

namespace DissolveRule {

// The threshold of the element at column x with R rows left (counting the
// current one) in destination tile k; every step wraps modulo 2^32.
inline std::uint16_t threshold(std::uint32_t seed, std::uint32_t k, std::uint32_t R, std::uint32_t x) {
  const std::uint32_t S = seed * (23u * k + 23u);
  const std::uint32_t p = (R + x) % 67u + 1u;
  const std::uint32_t c = x + 1u;
  const std::uint32_t A = (c * 69069u + S + 5u) * p * 16807u;
  const std::uint32_t B = (p * 214013u + S + 2531011u) * c * 16807u;
  // Signed remainders keep the dividend's sign.
  const std::int32_t q = static_cast<std::int32_t>(A) % 13 + static_cast<std::int32_t>(B) % 31;
  return static_cast<std::uint16_t>((A + B) * static_cast<std::uint32_t>(q));
}

}  // namespace DissolveRule

template <int T0, int T1>
class DataProcessing_alpha_dissolve : public BaseDataProcessing {
public:
  DataProcessing_alpha_dissolve() { opacity = 0.0f; }

  void setOpacity(float v) override {
    opacity = v;
    m_op = Ops::workingOpacity<T1>(v);
  }

  int argType(int i) const override { return Ops::argTypeOf<T0, T1>(i); }

  bool isTrivial() const override { return m_op == Sample<T1>(0); }

  int classify(const void* u) override {
    if (u && Ops::isZero<T1>(u)) return 1;
    if (u && Ops::isFull<T1>(u) && opacityFull()) return 1;
    if (m_op == Sample<T1>(0)) return -1;
    return 0;
  }

  void process(void* dst, const void* src, const int32_t* extent, int32_t tileNumber) override {
    auto* d = static_cast<Sample<T0>*>(dst);
    auto* s = static_cast<const Sample<T1>*>(src);
    const int w = extent[0], h = extent[1];
    const Sample<T0> full = fullValue();
    const bool opFull = opacityFull();
    for (int r = 0; r < h; ++r, d += 64, s += 64) {
      const std::uint32_t R = std::uint32_t(h - r);
      for (int x = 0; x < w; ++x) {
        const std::uint16_t a16 = alpha16(s[x], opFull);
        d[x] = a16 != 0 && a16 >= DissolveRule::threshold(m_seed, std::uint32_t(tileNumber), R, std::uint32_t(x))
                   ? full
                   : Sample<T0>(0);
      }
    }
  }

  std::uint32_t seed() const { return m_seed; }
  void setSeed(std::uint32_t seed) { m_seed = seed; }
  Sample<T1> working() const { return m_op; }

private:
  bool opacityFull() const {
    if constexpr (T1 == kTypeF32)
      return m_op == 1.0f;
    else
      return m_op == ChannelTraits<T1>::kFull;
  }
  static Sample<T0> fullValue() {
    if constexpr (T0 == kTypeF32)
      return 1.0f;
    else
      return static_cast<Sample<T0>>(ChannelTraits<T0>::kFull);
  }
  // The source alpha, times the opacity, on the 16-bit scale. A float alpha
  // outside 0..1 saturates.
  std::uint16_t alpha16(Sample<T1> a, bool opFull) const {
    if constexpr (T1 == kTypeU8) {
      const std::uint32_t a8 = opFull ? a : Channel::mul8(a, m_op);
      return static_cast<std::uint16_t>(a8 * 257u);
    } else if constexpr (T1 == kTypeU16) {
      return opFull ? a : Channel::mul16(a, m_op);
    } else {
      const float v = opFull ? a : a * m_op;
      return Channel::roundHalfUpSaturated<kTypeU16>(v * 65535.0f);
    }
  }

  std::uint32_t m_seed = 1;
  Sample<T1> m_op = Sample<T1>(0);
};

}  // namespace Tavro::DataStorage

#pragma once
// The Blend If pixel operations: the destination is a layer's alpha, input 1
// the same alpha, the further inputs the colour channels of the tested
// plane (one channel, R G B, or C M Y K). Each pixel's alpha is weighted by
// where its tested value falls in one range: 0 outside, a linear ramp on
// either soft edge, unchanged inside. Integer types use integer arithmetic
// only. Used as stack values by ApplyBlendIf.

#include "document/combiner/LayerCombinerFilter.h"

#include "processing/ChannelTraits.h"
#include "storage/BaseDataProcessing.h"
#include "storage/TileGrid.h"

#include <cstdint>

namespace Tavro::Document::Detail {

template <int T>
struct BlendIfMath;

// The integer types share their arithmetic; they differ in the full scale
// and in how a range end given in bytes is widened.
template <class Element, uint32_t Full>
struct IntegerBlendIfMath {
  using E = Element;
  static constexpr uint32_t kFull = Full, kHalf = Full / 2;
  static E average3(E a, E b, E c) { return E((uint32_t(a) + b + c) / 3); }
  static E inkTest(E c, E m, E y, E k) {
    const int v = int(k) - int((uint32_t(c) + m + y) / 3);
    return E(v < 0 ? 0 : v);
  }
  static E rise(E x, E beg, E end, E a) {
    const uint32_t w = uint32_t(x - beg) * kFull / uint32_t(end - beg);
    return E((w * a + kHalf) / kFull);
  }
  static E fall(E x, E beg, E end, E a) {
    const uint32_t w = kFull - uint32_t(x - beg) * kFull / uint32_t(end - beg);
    return E((w * a + kHalf) / kFull);
  }
};

template <>
struct BlendIfMath<DataStorage::kTypeU8> : IntegerBlendIfMath<uint8_t, 255> {
  static E end(uint8_t v) { return v; }
};

template <>
struct BlendIfMath<DataStorage::kTypeU16> : IntegerBlendIfMath<uint16_t, 65535> {
  static constexpr uint32_t kByteToWord = 257;
  static E end(uint8_t v) { return E(v * kByteToWord); }
};

template <>
struct BlendIfMath<DataStorage::kTypeF32> {
  using E = float;
  static E end(uint8_t v) { return float(v) * Tavro::DataStorage::kC8; }
  static E average3(E a, E b, E c) { return ((a + b) + c) / 3.0f; }
  static E inkTest(E c, E m, E y, E k) {
    const float v = k + ((c + m) + y) / -3.0f;
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
  }
  static E rise(E x, E beg, E end, E a) { return a * ((x - beg) / (end - beg)); }
  static E fall(E x, E beg, E end, E a) { return a * (1.0f - (x - beg) / (end - beg)); }
};

template <int T>
class DP_BlendIf : public Tavro::DataStorage::BaseDataProcessing {
public:
  using Math = BlendIfMath<T>;
  using E = typename Math::E;

  explicit DP_BlendIf(const BlendIfRange& r)
      : m_minBeg(Math::end(r.MinBeg)),
        m_minEnd(Math::end(r.MinEnd)),
        m_maxBeg(Math::end(r.MaxBeg)),
        m_maxEnd(Math::end(r.MaxEnd)) {
    opacity = 0.0f;
  }

  int argType(int i) const override { return unsigned(i) <= kLastOperand ? T : 0; }

  // An alpha tile that is all zero stays as it is (input 1 is the alpha).
  int classify(const void* u1, const void* u2) override { return classifyAlpha(u1, u2 != nullptr); }
  void process(void* dst, const void* a, const void* x, const int32_t* extent, int32_t) override {
    E* d = static_cast<E*>(dst);
    const E* pa = static_cast<const E*>(a);
    const E* px = static_cast<const E*>(x);
    forEach(extent, [&](int e) { d[e] = weigh(px[e], pa[e]); });
  }

  // The per-pixel rule for a tested value x and alpha a.
  E weigh(E x, E a) const {
    if (x < m_minBeg || x > m_maxEnd) return E(0);
    if (m_minBeg != m_minEnd && x <= m_minEnd) return Math::rise(x, m_minBeg, m_minEnd, a);
    if (m_maxBeg != m_maxEnd && x >= m_maxBeg) return Math::fall(x, m_maxBeg, m_maxEnd, a);
    return a;
  }

protected:
  static constexpr int kLastOperand = 5;

  int classifyAlpha(const void* alpha, bool restUniform) const {
    if (alpha && *static_cast<const E*>(alpha) == E(0)) return 1;
    return alpha && restUniform ? -1 : 0;
  }

  template <class F>
  static void forEach(const int32_t* extent, F f) {
    for (int y = 0; y < extent[1]; ++y)
      for (int x = 0; x < extent[0]; ++x) f(y * DataStorage::Detail::kTileSize + x);
  }

private:
  E m_minBeg, m_minEnd, m_maxBeg, m_maxEnd;
};

template <int T>
class DP_BlendIf_RGB : public DP_BlendIf<T> {
public:
  using Base = DP_BlendIf<T>;
  using E = typename Base::E;
  using Base::Base;
  using Base::classify;
  using Base::process;

  int classify(const void* u1, const void* u2, const void* u3, const void* u4) override {
    return this->classifyAlpha(u1, u2 && u3 && u4);
  }
  void process(void* dst, const void* a, const void* r, const void* g, const void* b, const int32_t* extent,
               int32_t) override {
    E* d = static_cast<E*>(dst);
    const E *pa = static_cast<const E*>(a), *pr = static_cast<const E*>(r), *pg = static_cast<const E*>(g),
            *pb = static_cast<const E*>(b);
    Base::forEach(extent, [&](int e) { d[e] = this->weigh(Base::Math::average3(pr[e], pg[e], pb[e]), pa[e]); });
  }
};

template <int T>
class DP_BlendIf_CMYK : public DP_BlendIf<T> {
public:
  using Base = DP_BlendIf<T>;
  using E = typename Base::E;
  using Base::Base;
  using Base::classify;
  using Base::process;

  int classify(const void* u1, const void* u2, const void* u3, const void* u4, const void* u5) override {
    return this->classifyAlpha(u1, u2 && u3 && u4 && u5);
  }
  void process(void* dst, const void* a, const void* c, const void* m, const void* y, const void* k,
               const int32_t* extent, int32_t) override {
    E* d = static_cast<E*>(dst);
    const E *pa = static_cast<const E*>(a), *pc = static_cast<const E*>(c), *pm = static_cast<const E*>(m),
            *py = static_cast<const E*>(y), *pk = static_cast<const E*>(k);
    Base::forEach(extent, [&](int e) { d[e] = this->weigh(Base::Math::inkTest(pc[e], pm[e], py[e], pk[e]), pa[e]); });
  }
};

}  // namespace Tavro::Document::Detail

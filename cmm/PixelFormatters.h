#pragma once
// Unpacking stored pixels into 16-bit words and packing words back, for every
// sample kind and the four sample orders of the pixel-format word. The static
// converters and both dynamic formatter sets call the same per-pixel
// templates, so every pair both can serve gives the same bytes.
//
// Slot layout: input colour samples in words 0..c-1 (a grey sample also in
// words 1 and 2), extras from slot max(c, 3) on; output colour samples in
// words 0..c-1, extras from slot c on.

#include "cmm/CmmLog.h"
#include "cmm/ColorFormat.h"
#include "cmm/XForm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Tavro::CMM::Detail {

// Sample kinds: integer and float samples of any colour space, the planes'
// Lab encodings (8-bit, 16-bit version-4, float 0..1) and the engine's own
// float Lab (L* and a*, b* units).
enum Kind { kU8, kU16, kF32, kLab8, kLab16, kLabF, kEngineLabF, kKindCount };

constexpr float kInv65535 = 1.5259022e-05f;     // nearest single to 1/65535
constexpr float kInv65280 = 1.5318628e-05f;     // nearest single to 1/65280
constexpr float kLStarPerWord = 0.0015318628f;  // nearest single to 100/65280

// Memory position of logical sample i of n under the order bits.
constexpr int memIndex(uint32_t order, int n, int i) {
  switch (order) {
  case Word::kReverse: return n - 1 - i;
  case Word::kLastFirst: return i < n - 1 ? i + 1 : 0;
  case Word::kReverse | Word::kLastFirst: return i < n - 1 ? n - 2 - i : n - 1;
  default: return i;
  }
}

// x rounded half away from zero, limited to 0..65535; NaN gives 0.
inline uint16_t saturate16(float x) {
  if (!(x == x)) return 0;
  const float r = x >= 0.0f ? x + 0.5f : x - 0.5f;
  if (r <= 0.0f) return 0;
  if (r >= 65535.0f) return 65535;
  return static_cast<uint16_t>(static_cast<int32_t>(r));
}

template <class T>
inline T loadAt(const uint8_t* p, int i) {
  T v;
  std::memcpy(&v, p + i * sizeof(T), sizeof(T));
  return v;
}
template <class T>
inline void storeAt(uint8_t* p, int i, T v) {
  std::memcpy(p + i * sizeof(T), &v, sizeof(T));
}

// The per-sample arithmetic: `in` turns stored sample i into a slot value,
// `out` a slot value into stored sample i. Lab kinds treat samples 0..2 as
// L*, a*, b* and the rest as extras.
template <int K>
struct SampleArith;

template <>
struct SampleArith<kU8> {
  using T = uint8_t;
  static uint16_t in(T v, int) { return static_cast<uint16_t>(257u * v); }
  static T out(uint16_t w, int) { return static_cast<T>((w + 127u) / 257u); }
};
template <>
struct SampleArith<kU16> {
  using T = uint16_t;
  static uint16_t in(T v, int) { return v; }
  static T out(uint16_t w, int) { return w; }
};
template <>
struct SampleArith<kF32> {
  using T = float;
  static uint16_t in(T f, int) {
    const float p = f * 65535.0f;
    return saturate16(p);
  }
  static T out(uint16_t w, int) { return static_cast<float>(w) * kInv65535; }
};
template <>
struct SampleArith<kLab8> {
  using T = uint8_t;
  static uint16_t in(T v, int i) { return i < 3 ? static_cast<uint16_t>(256u * v) : SampleArith<kU8>::in(v, i); }
  static T out(uint16_t w, int i) {
    return i < 3 ? static_cast<T>((std::min<uint32_t>(w, 65280u) + 127u) >> 8) : SampleArith<kU8>::out(w, i);
  }
};
template <>
struct SampleArith<kLab16> {
  using T = uint16_t;
  static uint16_t in(T v, int i) { return i < 3 ? static_cast<uint16_t>((256u * v + 128u) / 257u) : v; }
  static T out(uint16_t w, int i) {
    return i < 3 ? static_cast<T>((std::min<uint32_t>(w, 65280u) * 257u + 128u) >> 8) : w;
  }
};
template <>
struct SampleArith<kLabF> {
  using T = float;
  // Float Lab samples are limited to the word range, so an overshoot gives
  // the nearest end instead of wrapping round to the other one.
  static uint16_t in(T f, int i) {
    if (i >= 3) return SampleArith<kF32>::in(f, i);
    const float p = f * 65280.0f;
    return saturate16(p);
  }
  static T out(uint16_t w, int i) {
    if (i >= 3) return SampleArith<kF32>::out(w, i);
    return w > 65280u ? 1.0f : static_cast<float>(w) * kInv65280;
  }
};
template <>
struct SampleArith<kEngineLabF> {
  using T = float;
  static uint16_t in(T f, int i) {
    if (i >= 3) return SampleArith<kF32>::in(f, i);
    if (!(f == f)) return 0;
    float v;
    if (i == 0) {
      if (f < 0.0f)
        v = 0.0f;
      else if (f > 100.0f)
        v = 65280.0f;
      else
        v = f * 652.8f;
    } else {
      if (f < -128.0f)
        v = 0.0f;
      else if (f > 127.9961f)
        v = 65535.0f;
      else
        v = (f + 128.0f) * 256.0f;
    }
    return static_cast<uint16_t>(static_cast<int32_t>(v + 0.5f));
  }
  static T out(uint16_t w, int i) {
    if (i >= 3) return SampleArith<kF32>::out(w, i);
    if (i == 0) return static_cast<float>(w) * kLStarPerWord;
    return static_cast<float>(w) * (1.0f / 256.0f) - 128.0f;
  }
};

template <int K, uint32_t Order, bool Grey>
inline const uint8_t* unpackPixel(const uint8_t* src, uint16_t* words, int n) {
  using A = SampleArith<K>;
  using T = typename A::T;
  if constexpr (Grey) {
    const uint16_t g = A::in(loadAt<T>(src, memIndex(Order, n, 0)), 0);
    words[0] = words[1] = words[2] = g;
    for (int i = 1; i < n; ++i) words[2 + i] = A::in(loadAt<T>(src, memIndex(Order, n, i)), i);
  } else {
    for (int i = 0; i < n; ++i) words[i] = A::in(loadAt<T>(src, memIndex(Order, n, i)), i);
  }
  return src + n * sizeof(T);
}

template <int K, uint32_t Order>
inline uint8_t* packPixel(const uint16_t* words, uint8_t* dst, int n) {
  using A = SampleArith<K>;
  using T = typename A::T;
  for (int i = 0; i < n; ++i) storeAt<T>(dst, memIndex(Order, n, i), A::out(words[i], i));
  return dst + n * sizeof(T);
}

using UnpackFn = const uint8_t* (*)(const uint8_t* src, uint16_t* words, int n);
using PackFn = uint8_t* (*)(const uint16_t* words, uint8_t* dst, int n);

UnpackFn unpackerFor(int kind, uint32_t order, bool grey);
PackFn packerFor(int kind, uint32_t order);

// The conversions of one word: the word and its converter (empty when the
// sample size has none).
struct sCommonConv : public cColorFormat {
  explicit sCommonConv(uint32_t w = 0) : cColorFormat(w) {}
};

// The engine's set: only a float Lab word gets Lab arithmetic (L* units).
struct sInputConv : public sCommonConv {
  explicit sInputConv(uint32_t w = 0);
  UnpackFn unpack = nullptr;
};
struct sOutputConv : public sCommonConv {
  explicit sOutputConv(uint32_t w = 0);
  PackFn pack = nullptr;
};

// The run shared by all dynamic processors. In and Out expose `unpack`,
// `pack` and the word readers.
template <class In, class Out>
class tDynamicProcessor : public In, public Out {
public:
  tDynamicProcessor(uint32_t inWord, uint32_t outWord) : In(inWord), Out(outWord) {}

  uint8_t* run(const uint8_t* src, uint8_t* dst, int32_t count, const cXForm& xf) const {
    const In& in = *this;
    const Out& out = *this;
    const int cIn = static_cast<int>(in.colorChannels()), eIn = static_cast<int>(in.extraChannels());
    const int cOut = static_cast<int>(out.colorChannels()), eOut = static_cast<int>(out.extraChannels());
    const int k = std::max(cIn, 3);
    uint16_t inSlots[kMaxLutChannels] = {};
    uint16_t outSlots[kMaxLutChannels] = {};
    for (int j = k + eIn; j < k + eOut && j < kMaxLutChannels; ++j) inSlots[j] = 0xFFFF;
    if (count < 1 || !in.unpack || !out.pack) return dst;
    const int nIn = cIn + eIn, nOut = cOut + eOut;
    for (int32_t p = 0; p < count; ++p) {
      src = in.unpack(src, inSlots, nIn);
      xf.evalPixel(inSlots, outSlots);
      for (int j = 0; j < eOut; ++j) outSlots[cOut + j] = inSlots[k + j];
      dst = out.pack(outSlots, dst, nOut);
    }
    return dst;
  }
};

}  // namespace Tavro::CMM::Detail

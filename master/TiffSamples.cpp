#include "master/TiffSamples.h"

#include "core/VectorLanes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Tavro::Master::TiffSamples {

namespace {

template <size_t Bytes>
void gatherOf(const uint8_t* in, size_t first, size_t stride, size_t count, uint8_t* out) {
  // Fixed-size copies the compiler turns into plain moves.
  for (size_t x = 0; x < count; ++x) std::memcpy(out + x * Bytes, in + (x * stride + first) * Bytes, Bytes);
}
template <size_t Bytes>
void scatterOf(const uint8_t* in, size_t first, size_t stride, size_t count, uint8_t* out) {
  for (size_t x = 0; x < count; ++x) std::memcpy(out + (x * stride + first) * Bytes, in + x * Bytes, Bytes);
}

// ---- Three samples a pixel (RGB, Lab), 8 or 16 bits: the file's
// interleaved rows split into three plane rows and joined back in one pass,
// a block of 16 bytes a lane step with byte shuffles where the lanes have
// them.

// The shuffle that takes, from 16-byte piece `piece` of 48 interleaved
// bytes (three samples of `unit` bytes a pixel), the bytes of sample `s`
// that go to each of the 16 bytes of its plane row; -1 where that piece
// has none.
struct SplitMask {
  int8_t lane[16];
  constexpr SplitMask(int unit, int s, int piece) : lane() {
    for (int i = 0; i < 16; ++i) {
      const int from = 3 * unit * (i / unit) + unit * s + i % unit;
      lane[i] = int8_t(from / 16 == piece ? from % 16 : -1);
    }
  }
};
// The reverse: from sample s's 16 plane bytes, the bytes of piece `piece`.
struct JoinMask {
  int8_t lane[16];
  constexpr JoinMask(int unit, int s, int piece) : lane() {
    for (int i = 0; i < 16; ++i) {
      const int at = 16 * piece + i;  // byte of the 48
      lane[i] = int8_t(at % (3 * unit) / unit == s ? at / (3 * unit) * unit + at % unit : -1);
    }
  }
};

template <int Unit>
struct ThreeMasks {
  static constexpr SplitMask split[3][3] = {{{Unit, 0, 0}, {Unit, 0, 1}, {Unit, 0, 2}},
                                            {{Unit, 1, 0}, {Unit, 1, 1}, {Unit, 1, 2}},
                                            {{Unit, 2, 0}, {Unit, 2, 1}, {Unit, 2, 2}}};
  static constexpr JoinMask join[3][3] = {{{Unit, 0, 0}, {Unit, 0, 1}, {Unit, 0, 2}},
                                          {{Unit, 1, 0}, {Unit, 1, 1}, {Unit, 1, 2}},
                                          {{Unit, 2, 0}, {Unit, 2, 1}, {Unit, 2, 2}}};
};

namespace Simd = Tavro::DataStorage::Simd;

// The byte shuffles in lanes of 256 or 512 bits, a piece of 48 bytes a
// block; the 128-bit lanes (SSE2) have no byte shuffle, and their form
// leaves every row to the loops.
const Simd::LaneKernelOf<512> kThreeSamples("tiff: three samples a pixel");

// The lane frame of the split and the join: step(lanes, done, mask) for
// each whole step of 48 bytes a block from done on, where the lanes have
// more than one block (the byte shuffles), mask(s, piece) the shuffle
// masks[s][piece] in every block; the bytes the steps took.
template <class Masks, class Step>
size_t threeSampleSteps(const Masks& masks, size_t length, const Step& step) {
  return Simd::runLanes(kThreeSamples, [&](auto lanes) TAVRO_LANES {
    // Locals the byte stores cannot touch, so they stay in registers.
    const auto body = step;
    const size_t bytes = length;
    using B = typename decltype(lanes)::B;
    constexpr int kBytes = int(sizeof(B)), kBlocks = kBytes / 16;
    constexpr size_t kStep = 48 * kBlocks;
    size_t done = 0;
    if constexpr (kBlocks > 1) {
      const auto mask = [&masks](int s, int piece) TAVRO_LANES {
        return Simd::splatBlock<kBytes>(reinterpret_cast<const uint8_t*>(masks[s][piece].lane));
      };
      for (; done + kStep <= bytes; done += kStep) body(lanes, done, mask);
    }
    return done;
  });
}

template <int Unit>
size_t splitThreeShuffled(const uint8_t* from, size_t length, uint8_t* const planes[3]) {
  const uint8_t* const in = from;
  uint8_t* const out[3] = {planes[0], planes[1], planes[2]};
  return threeSampleSteps(
      ThreeMasks<Unit>::split, length, [in, out](auto lanes, size_t done, const auto& mask) TAVRO_LANES {
        using B = typename decltype(lanes)::B;
        constexpr int kBytes = int(sizeof(B));
        const B a = Simd::loadBlocks<kBytes>(in + done, 48), b = Simd::loadBlocks<kBytes>(in + done + 16, 48);
        const B c = Simd::loadBlocks<kBytes>(in + done + 32, 48);
        for (int s = 0; s < 3; ++s)
          (Simd::shuffleInBlocks(a, mask(s, 0)) | Simd::shuffleInBlocks(b, mask(s, 1)) |
           Simd::shuffleInBlocks(c, mask(s, 2)))
              .store(out[s] + done / 3);
      });
}

template <int Unit>
size_t joinThreeShuffled(const uint8_t* const planes[3], size_t length, uint8_t* to) {
  const uint8_t* const in[3] = {planes[0], planes[1], planes[2]};
  uint8_t* const out = to;
  return threeSampleSteps(
      ThreeMasks<Unit>::join, length, [in, out](auto lanes, size_t done, const auto& mask) TAVRO_LANES {
        using B = typename decltype(lanes)::B;
        B v[3];
        for (int s = 0; s < 3; ++s) v[s] = B::load(in[s] + done / 3);
        for (int piece = 0; piece < 3; ++piece)
          Simd::storeBlocks(out + done + 16 * size_t(piece), 48,
                            Simd::shuffleInBlocks(v[0], mask(0, piece)) | Simd::shuffleInBlocks(v[1], mask(1, piece)) |
                                Simd::shuffleInBlocks(v[2], mask(2, piece)));
      });
}

// ---- Associated alpha.

// round(v × full / a), within [lo, hi]; 0 where a is 0.
int64_t unpremultiplied(int64_t v, int64_t a, int64_t full, int64_t lo, int64_t hi) {
  if (a <= 0) return 0;
  const int64_t m = (std::llabs(v) * full * 2 + a) / (2 * a);
  return std::clamp(v < 0 ? -m : m, lo, hi);
}

// round(c × a / full).
int64_t premultiplied(int64_t c, int64_t a, int64_t full) {
  const int64_t m = (std::llabs(c) * a * 2 + full) / (2 * full);
  return c < 0 ? -m : m;
}

template <class T>
int64_t loadInteger(const uint8_t* p, bool isSigned) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return isSigned ? int64_t(std::make_signed_t<T>(v)) : int64_t(v);
}

template <class T>
void storeInteger(uint8_t* p, int64_t v) {
  const T t = T(v);  // two's complement for the signed samples
  std::memcpy(p, &t, sizeof t);
}

template <class T>
void unpremultiplySamples(uint8_t* colour, const uint8_t* alpha, size_t count, size_t step, bool isSigned) {
  constexpr int64_t full = std::numeric_limits<T>::max();
  const int64_t lo = isSigned ? -(full + 1) / 2 : 0, hi = isSigned ? full / 2 : full;
  for (size_t x = 0; x < count; ++x, colour += step, alpha += step) {
    const int64_t v = loadInteger<T>(colour, isSigned), a = loadInteger<T>(alpha, false);
    storeInteger<T>(colour, unpremultiplied(v, a, full, lo, hi));
  }
}

template <class T>
void premultiplySamples(uint8_t* colour, const uint8_t* alpha, size_t count, size_t step, bool isSigned) {
  constexpr int64_t full = std::numeric_limits<T>::max();
  for (size_t x = 0; x < count; ++x, colour += step, alpha += step) {
    const int64_t c = loadInteger<T>(colour, isSigned), a = loadInteger<T>(alpha, false);
    storeInteger<T>(colour, premultiplied(c, a, full));
  }
}

// Each float colour sample replaced by f(colour, its alpha).
template <class F>
void mapFloatColours(uint8_t* colour, const uint8_t* alpha, size_t count, size_t step, F f) {
  for (size_t x = 0; x < count; ++x, colour += step, alpha += step) {
    float c, a;
    std::memcpy(&c, colour, 4);
    std::memcpy(&a, alpha, 4);
    c = f(c, a);
    std::memcpy(colour, &c, 4);
  }
}

template <>
void unpremultiplySamples<float>(uint8_t* colour, const uint8_t* alpha, size_t count, size_t step, bool) {
  mapFloatColours(colour, alpha, count, step, [](float v, float a) { return a != 0.0f ? v / a : 0.0f; });
}

template <>
void premultiplySamples<float>(uint8_t* colour, const uint8_t* alpha, size_t count, size_t step, bool) {
  mapFloatColours(colour, alpha, count, step, [](float c, float a) { return c * a; });
}

}  // namespace

void flipSignBit(uint8_t* p, size_t count, int bytes, size_t stride) {
  for (size_t i = 0; i < count; ++i) {
    if (bytes == 1)
      p[i * stride] ^= 0x80;
    else
      reinterpret_cast<uint16_t*>(p)[i * stride] ^= 0x8000;
  }
}

uint64_t iccLightnessToHost(uint8_t* p, size_t count) {
  uint64_t above = 0;
  for (size_t i = 0; i < count; ++i) {
    uint16_t v;
    std::memcpy(&v, p + 2 * i, 2);
    above += v > 0xFF00u;
    const uint16_t h = uint16_t((std::min<uint32_t>(v, 0xFF00u) * 0xFFFFu + 0x7F80u) / 0xFF00u);
    std::memcpy(p + 2 * i, &h, 2);
  }
  return above;
}

void hostLightnessToIcc(uint8_t* p, size_t count, size_t strideBytes) {
  for (size_t i = 0; i < count; ++i) {
    uint16_t h;
    std::memcpy(&h, p + i * strideBytes, 2);
    const uint16_t v = uint16_t((uint32_t(h) * 0xFF00u + 0x7FFFu) / 0xFFFFu);
    std::memcpy(p + i * strideBytes, &v, 2);
  }
}

void invert(uint8_t* p, size_t count, int bytes, size_t stride) {
  for (size_t i = 0; i < count * stride; i += stride) {
    if (bytes == 1)
      p[i] = uint8_t(255 - p[i]);
    else if (bytes == 2)
      reinterpret_cast<uint16_t*>(p)[i] = uint16_t(65535 - reinterpret_cast<uint16_t*>(p)[i]);
    else
      reinterpret_cast<float*>(p)[i] = 1.0f - reinterpret_cast<float*>(p)[i];
  }
}

void gather(const uint8_t* in, size_t first, size_t stride, size_t count, int bytes, uint8_t* out) {
  switch (bytes) {
  case 1: gatherOf<1>(in, first, stride, count, out); break;
  case 2: gatherOf<2>(in, first, stride, count, out); break;
  default: gatherOf<4>(in, first, stride, count, out); break;
  }
}

void scatter(const uint8_t* in, size_t first, size_t stride, size_t count, int bytes, uint8_t* out) {
  switch (bytes) {
  case 1: scatterOf<1>(in, first, stride, count, out); break;
  case 2: scatterOf<2>(in, first, stride, count, out); break;
  default: scatterOf<4>(in, first, stride, count, out); break;
  }
}

void splitThree(const uint8_t* in, size_t count, int unit, uint8_t* const out[3]) {
  const size_t bytes = count * 3 * size_t(unit);
  const size_t done = unit == 1 ? splitThreeShuffled<1>(in, bytes, out) : splitThreeShuffled<2>(in, bytes, out);
  for (size_t at = done; at < bytes; at += size_t(unit)) {
    const size_t pixel = at / (3 * size_t(unit)), s = at / size_t(unit) % 3;
    std::memcpy(out[s] + pixel * size_t(unit), in + at, size_t(unit));
  }
}

void joinThree(const uint8_t* const in[3], size_t count, int unit, uint8_t* out) {
  const size_t bytes = count * 3 * size_t(unit);
  const size_t done = unit == 1 ? joinThreeShuffled<1>(in, bytes, out) : joinThreeShuffled<2>(in, bytes, out);
  for (size_t at = done; at < bytes; at += size_t(unit)) {
    const size_t pixel = at / (3 * size_t(unit)), s = at / size_t(unit) % 3;
    std::memcpy(out + at, in[s] + pixel * size_t(unit), size_t(unit));
  }
}

void unpremultiply(uint8_t* colour, const uint8_t* alpha, size_t count, size_t step, int bytes, bool isSigned) {
  switch (bytes) {
  case 1: unpremultiplySamples<uint8_t>(colour, alpha, count, step, isSigned); break;
  case 2: unpremultiplySamples<uint16_t>(colour, alpha, count, step, isSigned); break;
  default: unpremultiplySamples<float>(colour, alpha, count, step, isSigned); break;
  }
}

void premultiply(uint8_t* colour, const uint8_t* alpha, size_t count, size_t step, int bytes, bool isSigned) {
  switch (bytes) {
  case 1: premultiplySamples<uint8_t>(colour, alpha, count, step, isSigned); break;
  case 2: premultiplySamples<uint16_t>(colour, alpha, count, step, isSigned); break;
  default: premultiplySamples<float>(colour, alpha, count, step, isSigned); break;
  }
}

}  // namespace Tavro::Master::TiffSamples

#include "cmm/RgbFloatCmyk8Processing.h"

#include "cmm/TetraCell.h"

#include <algorithm>
#include <cstring>

namespace Tavro::DataStorage {

namespace {

constexpr uint32_t kRgbFloat = CMM::Word::canonical(CMM::Word::kCsRgb, 0, 0);
constexpr uint32_t kCmyk8Out = CMM::Word::canonical(CMM::Word::kCsCmyk, 0, 1);
constexpr int kRgbIn = 3, kInksOut = 4;
// Pixels widened at a time, so the words stay in the first cache level.
constexpr int kWidenBlock = 256;
constexpr uint64_t kNoRgbWords = ~uint64_t(0);  // no three words pack to this

using FloatIn = CMM::Detail::SampleArith<CMM::Detail::kF32>;

// The widening of floats to words runs as wide as the lanes go; the grid
// step of one pixel fills 128 bits, or takes its scalar form where the
// lanes are capped at 0.
const Simd::LaneKernelOf<512> kWiden("colour converter: float rgb to words");
const Simd::LaneKernelOf<128> kInkCells("colour converter: rgb to cmyk8 grid cells");

// n floats to the words the float unpacker gives them: f 65535 rounded half
// away from zero, 0 below the range and for NaN, 65535 above it.
template <class W>
TAVRO_LANES inline int widenLanes(W, const float* f, uint32_t* out, int n) {
  using F = typename W::F;
  using I = typename W::I;
  constexpr int N = W::kCount;
  const F scale = F::splat(65535.0f), half = F::splat(0.5f), zero = F::zero(), top = F::splat(65535.0f);
  int at = 0;
  for (; at + N <= n; at += N) {
    const F p = F::load(f + at) * scale;
    const F r = select(p >= zero, p + half, p - half);
    // NaN fails both tests and gives 0, as the unpacker's NaN does.
    const auto inside = (r > zero) & (r < top);
    const I v = select(inside, toIntsTruncated(r), select(r >= top, I::splat(65535), I::zero()));
    v.store(reinterpret_cast<int32_t*>(out + at));
  }
  return at;
}

void widenScalar(const float* f, int step, uint32_t* out, int from, int n) {
  for (int i = from; i < n; ++i) out[i] = FloatIn::in(f[size_t(i) * size_t(step)], 0);
}

}  // namespace

CMM::cProcessing* cRgbFloatCmyk8Processing::create(const CMM::cXForm::ptr_t& xf) {
  if (!xf || !xf->isValid() || xf->inputFormat() != kRgbFloat || xf->outputFormat() != kCmyk8Out) return nullptr;
  const CMM::cLUT& link = xf->deviceLink();
  const CMM::cLUT::InterpParams& ip = link.interpParams();
  if (xf->pixelRoutine() != &CMM::cXForm::tetrahedralPixel || !link.isValid() || !link.interpolationRoutine())
    return nullptr;
  if (link.flags() != CMM::cLUT::kClut || ip.inputs != kRgbIn || ip.outputs != kInksOut || !ip.tetrahedral)
    return nullptr;
  for (int k = 0; k < kRgbIn; ++k)
    if (ip.range[k] > 0xFFFF) return nullptr;
  return new cRgbFloatCmyk8Processing(xf);
}

cRgbFloatCmyk8Processing::cRgbFloatCmyk8Processing(const CMM::cXForm::ptr_t& xf) : cOwningProcessing(xf) {
  const CMM::cLUT& link = xf->deviceLink();
  const CMM::cLUT::InterpParams& ip = link.interpParams();
  for (int k = 0; k < kRgbIn; ++k) {
    m_range[k] = ip.range[k];
    m_stride[k] = ip.stride[k];
  }
  // Four outputs fill a node's four samples: the table's own grid is read
  // as it is, held by the transform this converter keeps.
  static_assert(kInksOut == Detail::kCellNodeSamples, "a node of four inks is read whole");
  m_grid = link.clut().data();
}

template <bool kLanes>
[[gnu::always_inline]] inline uint32_t cRgbFloatCmyk8Processing::convert(uint32_t r, uint32_t g, uint32_t b) const {
  uint32_t first = 0;
  uint64_t keys[kRgbIn];
  const uint32_t w[kRgbIn] = {r, g, b};
  for (int k = 0; k < kRgbIn; ++k) {
    const uint32_t p = Detail::gridPosition(w[k], m_range[k]);
    first += (p >> 16) * m_stride[k];
    keys[k] = Detail::axisKey(p & 0xFFFF, w[k] == 65535 ? 0u : m_stride[k]);
  }
  return Detail::cellBytes<kLanes>(Detail::cellOf(m_grid + first, keys[0], keys[1], keys[2]), kInksOut);
}

template <bool kLanes>
void cRgbFloatCmyk8Processing::run(const float* const from[3], int step, uint8_t* inks, int32_t count) const {
  // Retouched skin still repeats its neighbour now and then: the last
  // result is kept.
  uint64_t last = kNoRgbWords;
  uint32_t out = 0;
  uint32_t words[kRgbIn][kWidenBlock];
  for (int32_t at = 0; at < count; at += kWidenBlock) {
    const int n = int(std::min<int32_t>(kWidenBlock, count - at));
    for (int k = 0; k < kRgbIn; ++k) {
      const float* f = from[k] + size_t(at) * size_t(step);
      int done = 0;
      if (kLanes && step == 1)
        done = Simd::runLanes(
            kWiden, [&](auto w) TAVRO_LANES { return widenLanes(w, f, words[k], n); }, [] { return 0; });
      widenScalar(f, step, words[k], done, n);
    }
    for (int i = 0; i < n; ++i, inks += kInksOut) {
      const uint64_t key = uint64_t(words[0][i]) | uint64_t(words[1][i]) << 16 | uint64_t(words[2][i]) << 32;
      if (key != last) {
        out = convert<kLanes>(words[0][i], words[1][i], words[2][i]);
        last = key;
      }
      std::memcpy(inks, &out, sizeof out);
    }
  }
}

void cRgbFloatCmyk8Processing::Process(const void* input, void* output, int32_t count) {
  if (count <= 0) return;
  const float* f = static_cast<const float*>(input);
  const float* const from[3] = {f, f + 1, f + 2};
  uint8_t* inks = static_cast<uint8_t*>(output);
  // The output is read nowhere in the block it is written from: four bytes
  // a pixel never overtake twelve read ahead of them, in place or apart.
  Simd::runLanes(
      kInkCells, [&](auto) TAVRO_LANES { run<true>(from, kRgbIn, inks, count); },
      [&] { run<false>(from, kRgbIn, inks, count); });
}

void cRgbFloatCmyk8Processing::convertRows(const float* red, const float* green, const float* blue, uint8_t* inks,
                                           int32_t count) const {
  if (count <= 0) return;
  const float* const from[3] = {red, green, blue};
  Simd::runLanes(
      kInkCells, [&](auto) TAVRO_LANES { run<true>(from, 1, inks, count); }, [&] { run<false>(from, 1, inks, count); });
}

}  // namespace Tavro::DataStorage

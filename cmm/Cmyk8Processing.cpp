/*
 * Converts 8-bit CMYK through a four-input grid: tetrahedral interpolation over magenta, yellow
 * and black on two neighbouring cyan layers, then a linear step between the layers. The create
 * functions refuse any transform whose result this shortcut could not reproduce. The constructor
 * tabulates, for each byte value of each ink, the grid offset and the position inside the cell, so
 * the loops do no per-axis arithmetic. Process and toFloatRows choose vector or scalar form, and
 * the loops under them look a pixel up only when it differs from the one before. Tables and nodes
 * are only read after construction.
 */
#include "cmm/Cmyk8Processing.h"

#include "cmm/TetraCell.h"

#include <cstring>

namespace Tavro::DataStorage {

namespace {

using Detail::kCellNodeSamples;
constexpr uint32_t kCmyk8 = CMM::Word::canonical(CMM::Word::kCsCmyk, 0, 1);
constexpr uint32_t kRgb8Out = CMM::Word::canonical(CMM::Word::kCsRgb, 0, 1);
constexpr uint32_t kRgbFloatOut = CMM::Word::canonical(CMM::Word::kCsRgb, 0, 0);
constexpr int kInks = 4, kOutputs = 3;
constexpr uint64_t kNoInks = ~uint64_t(0);  // no four bytes read to this

// The general lookup's step between the two layers of the cell for output
// k: l + ((h - l) w + 2^15) >> 16.
[[gnu::always_inline]] inline uint16_t betweenWord(uint64_t lo, uint64_t hi, uint32_t rest, int k) {
  // Signed 64-bit terms hold the full product and let the value fall as well as rise: from 200 to
  // 100 with rest 32768, the rounded shift gives -50 and the result is 150.
  const int64_t l = int64_t(lo >> (16 * k) & 0xFFFF), h = int64_t(hi >> (16 * k) & 0xFFFF);
  return uint16_t(l + (((h - l) * rest + 32768) >> 16));
}

// The step between the layers, narrowed to 8 bits.
[[gnu::always_inline]] inline uint32_t between(uint64_t lo, uint64_t hi, uint32_t rest) {
  // Output k lands in byte k, lowest first, which is the order run stores them in.
  uint32_t out = 0;
  for (int k = 0; k < kOutputs; ++k)
    out |= uint32_t(CMM::Detail::SampleArith<CMM::Detail::kU8>::out(betweenWord(lo, hi, rest, k), k)) << (8 * k);
  return out;
}

// Each run records the width it took: the grid step's 128-bit form, or
// the scalar one where the lanes are capped at 0.
const Simd::LaneKernelOf<128> kCmyk8Cells("colour converter: cmyk8 grid cells");

// Both forms place output k at bit 16k, where betweenWord looks for it. The lane form may also
// fill the top 16 bits, which are not read.
template <bool kLanes>
[[gnu::always_inline]] inline uint64_t layerWords(const Detail::sCell& c) {
  if constexpr (kLanes) {
    return Simd::firstFourWords(Detail::cellWords(Simd::Width<4>(), c));
  } else {
    uint16_t w[kOutputs];
    Detail::cellWords(c, w);
    return uint64_t(w[0]) | uint64_t(w[1]) << 16 | uint64_t(w[2]) << 32;
  }
}

}  // namespace

CMM::cProcessing* cCmyk8Processing::create(const CMM::cXForm::ptr_t& xf) {
  if (!xf || !xf->isValid() || xf->inputFormat() != kCmyk8 || xf->outputFormat() != kRgb8Out) return nullptr;
  return create(xf, kCmyk8, kRgb8Out);
}

CMM::cProcessing* cCmyk8Processing::create(const CMM::cXForm::ptr_t& xf, uint32_t src, uint32_t dst) {
  if (!xf || !xf->isValid() || src != kCmyk8 || (dst != kRgb8Out && dst != CMM::Word::kDisplayBGR)) return nullptr;
  const CMM::cLUT& link = xf->deviceLink();
  const CMM::cLUT::InterpParams& ip = link.interpParams();
  // The tables stand in for deviceLinkPixel alone, so a transform that evaluates pixels by another
  // routine has to be refused.
  if (xf->pixelRoutine() != &CMM::cXForm::deviceLinkPixel || !link.isValid() || !link.hasInterpolation())
    return nullptr;
  if (ip.inputs != kInks || ip.outputs != kOutputs) return nullptr;
  // Equality rather than a bit test: a table with any further stage flagged beside the grid would
  // lose that stage here.
  if (link.flags() != CMM::cLUT::kClut) return nullptr;
  return new cCmyk8Processing(xf, dst == CMM::Word::kDisplayBGR);
}

CMM::cProcessing* cCmyk8Processing::createToFloat(const CMM::cXForm::ptr_t& xf) {
  if (!xf || !xf->isValid() || xf->inputFormat() != kCmyk8 || xf->outputFormat() != kRgbFloatOut) return nullptr;
  const CMM::cLUT& link = xf->deviceLink();
  const CMM::cLUT::InterpParams& ip = link.interpParams();
  if (xf->pixelRoutine() != &CMM::cXForm::deviceLinkPixel || !link.isValid() || !link.hasInterpolation())
    return nullptr;
  if (ip.inputs != kInks || ip.outputs != kOutputs) return nullptr;
  // The padded grid is a condition here, so the float converter never builds a grid of its own,
  // while a red-first 8-bit one falls back to a copy when there is none.
  if (link.flags() != CMM::cLUT::kClut || !xf->paddedGrid()) return nullptr;
  return new cCmyk8Processing(xf, false, true);
}

cCmyk8Processing::cCmyk8Processing(const CMM::cXForm::ptr_t& xf, bool blueFirst, bool toFloat)
    : cOwningProcessing(xf), m_toFloat(toFloat) {
  const CMM::cLUT& link = xf->deviceLink();
  const CMM::cLUT::InterpParams& ip = link.interpParams();
  for (int k = 0; k < kInks; ++k) {
    // The table's stride counts three samples a node, ours four.
    const uint32_t stride = ip.stride[k] / kOutputs * kCellNodeSamples;
    for (int v = 0; v < kLevels; ++v) {
      const uint16_t w = CMM::Detail::SampleArith<CMM::Detail::kU8>::in(static_cast<uint8_t>(v), k);
      // p is the grid position in 16.16 fixed point, with the division stretching 65535 to a full
      // 65536. For a range of 16, word 65535 gives 1048560 + 16 = 16 x 65536: exactly the last
      // node, with no rest.
      const int64_t xd = static_cast<int64_t>(w) * ip.range[k];
      const int64_t p = xd + (xd + 32767) / 65535;
      // At the last node there is no next one, so the step is 0 and the lookup stays inside the
      // grid.
      const uint32_t rest = static_cast<uint32_t>(p & 0xFFFF), step = w == 65535 ? 0u : stride;
      if (k == 0) {
        m_cyanRest[v] = rest;
        m_cyanStep[v] = step;
      } else {
        m_key[k - 1][v] = Detail::axisKey(rest, step);
      }
      m_offset[k][v] = static_cast<uint32_t>(p >> 16) * stride;
    }
  }
  const std::vector<uint16_t>& clut = link.clut();
  // A converter made per plane copy would cost more in copying the grid
  // than its lookups save: the red-first ones share the transform's own
  // padded grid.
  if (!blueFirst) m_shared = xf->paddedGrid();
  // Holding m_shared keeps the vector alive for as long as m_nodes points into it.
  if (m_shared) {
    m_nodes = m_shared->data();
    return;
  }
  // Nodes grow from three samples to four, the fourth left at 0, to match the strides used above.
  // Blue-first swaps samples 0 and 2 here, so the pixel loop needs no swap. m_grid must not be
  // resized once m_nodes points into it.
  const size_t nodes = clut.size() / kOutputs;
  m_grid.assign(nodes * kCellNodeSamples, 0);
  for (size_t i = 0; i < nodes; ++i)
    for (int k = 0; k < kOutputs; ++k)
      m_grid[i * kCellNodeSamples + size_t(blueFirst ? 2 - k : k)] = clut[i * kOutputs + size_t(k)];
  m_nodes = m_grid.data();
}

template <bool kLanes>
[[gnu::always_inline]] inline uint32_t cCmyk8Processing::convert(uint32_t c, uint32_t m, uint32_t y, uint32_t k) const {
  // The four offsets add up to the lowest corner of the cell holding this colour.
  const uint16_t* first = m_nodes + m_offset[0][c] + m_offset[1][m] + m_offset[2][y] + m_offset[3][k];
  // Both layers share the tetrahedron: only the cyan position differs.
  Detail::sCell cell = Detail::cellOf(first, m_key[0][m], m_key[1][y], m_key[2][k]);
  const uint64_t lo = layerWords<kLanes>(cell);
  // Moves the cell to the next cyan layer. On the last layer step and rest are both 0, so hi
  // equals lo.
  cell.n += m_cyanStep[c];
  const uint64_t hi = layerWords<kLanes>(cell);
  return between(lo, hi, m_cyanRest[c]);
}

// The same lookup as convert, but the 16-bit results go straight to float, without the narrowing
// to 8 bits.
template <bool kLanes>
[[gnu::always_inline]] inline void cCmyk8Processing::toFloatPixel(uint32_t px, float* out) const {
  using Float = CMM::Detail::SampleArith<CMM::Detail::kF32>;
  const uint32_t c = px & 0xFF, m = px >> 8 & 0xFF, y = px >> 16 & 0xFF, k = px >> 24;
  const uint16_t* first = m_nodes + m_offset[0][c] + m_offset[1][m] + m_offset[2][y] + m_offset[3][k];
  // Both layers share the tetrahedron: only the cyan position differs.
  Detail::sCell cell = Detail::cellOf(first, m_key[0][m], m_key[1][y], m_key[2][k]);
  const uint64_t lo = layerWords<kLanes>(cell);
  cell.n += m_cyanStep[c];
  const uint64_t hi = layerWords<kLanes>(cell);
  for (int o = 0; o < kOutputs; ++o) out[o] = Float::out(betweenWord(lo, hi, m_cyanRest[c], o), o);
}

template <bool kLanes>
void cCmyk8Processing::runToFloat(const uint8_t* src, float* dst, int32_t count) const {
  // Kept in 64 bits so that even four bytes of 255 differ from kNoInks: the first pixel is always
  // looked up, and the zeros in out are never stored.
  uint64_t last = kNoInks;
  float out[kOutputs] = {};
  for (int32_t i = 0; i < count; ++i, src += kInks, dst += kOutputs) {
    uint32_t px;
    // The copy works at any alignment. Taking cyan from the low byte afterwards relies on
    // little-endian order.
    std::memcpy(&px, src, sizeof px);
    if (px != last) {
      toFloatPixel<kLanes>(px, out);
      last = px;
    }
    std::memcpy(dst, out, sizeof out);
  }
}

template <bool kLanes>
void cCmyk8Processing::runToFloatRows(const uint8_t* const inks[4], float* const rgb[3], int32_t count) const {
  uint64_t last = kNoInks;
  float out[kOutputs] = {};
  for (int32_t i = 0; i < count; ++i) {
    // Packs the rows into the layout toFloatPixel expects, so equal inks give equal floats in both
    // loops.
    const uint32_t px = uint32_t(inks[0][i]) | uint32_t(inks[1][i]) << 8 | uint32_t(inks[2][i]) << 16 |
                        uint32_t(inks[3][i]) << 24;
    if (px != last) {
      toFloatPixel<kLanes>(px, out);
      last = px;
    }
    rgb[0][i] = out[0], rgb[1][i] = out[1], rgb[2][i] = out[2];
  }
}

void cCmyk8Processing::toFloatRows(const uint8_t* const inks[4], float* const rgb[3], int32_t count) const {
  // An 8-bit converter leaves the rows untouched.
  if (count <= 0 || !m_toFloat) return;
  Simd::runLanes(
      kCmyk8Cells, [&](auto) TAVRO_LANES { runToFloatRows<true>(inks, rgb, count); },
      [&] { runToFloatRows<false>(inks, rgb, count); });
}

template <bool kLanes, bool wholeStores>
void cCmyk8Processing::run(const uint8_t* src, uint8_t* dst, int32_t count) const {
  uint64_t last = kNoInks;
  uint32_t out = 0;
  for (int32_t i = 0; i < count; ++i, src += kInks, dst += kOutputs) {
    uint32_t px;
    std::memcpy(&px, src, sizeof px);
    if (px != last) {
      out = convert<kLanes>(px & 0xFF, px >> 8 & 0xFF, px >> 16 & 0xFF, px >> 24);
      last = px;
    }
    // The last pixel is stored byte by byte so that nothing past 3 x count is written: of two
    // pixels, the first store covers bytes 0 to 3 and the second bytes 3 to 5.
    if (wholeStores && i + 1 < count)
      std::memcpy(dst, &out, sizeof out);
    else
      dst[0] = uint8_t(out), dst[1] = uint8_t(out >> 8), dst[2] = uint8_t(out >> 16);
  }
}

void cCmyk8Processing::Process(const void* input, void* output, int32_t count) {
  const uint8_t* src = static_cast<const uint8_t*>(input);
  if (count <= 0) return;
  Simd::runLanes(
      kCmyk8Cells, [&](auto) TAVRO_LANES { runAny<true>(src, output, count); },
      [&] { runAny<false>(src, output, count); });
}

template <bool kLanes>
void cCmyk8Processing::runAny(const uint8_t* src, void* output, int32_t count) const {
  // Only here is output taken as floats, three for each pixel; otherwise it is three bytes for
  // each.
  if (m_toFloat) {
    runToFloat<kLanes>(src, static_cast<float*>(output), count);
    return;
  }
  // With dst equal to src, pixel i writes up to byte 3i + 3 and has already read up to byte 4i +
  // 3, so whole stores never reach unread input.
  uint8_t* dst = static_cast<uint8_t*>(output);
  // Written at or before where it is read (in place among them), a pixel's
  // fourth byte lands on output or on input already read; elsewhere in
  // the input it could be input not read yet.
  if (dst <= src || src + size_t(count) * kInks <= dst)
    run<kLanes, true>(src, dst, count);
  else
    run<kLanes, false>(src, dst, count);
}

}  // namespace Tavro::DataStorage

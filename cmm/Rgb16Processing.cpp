/*
 * Converts 16-bit RGB pixels by looking each one up in a three-dimensional grid, after an optional
 * curve on each channel. The factory accepts a transform only when these steps are all it does,
 * and the constructor then copies its curves and grid into members laid out for the loop. Each
 * call to Process settles lanes, curves and overlap once, then enters the loop built for that
 * combination.
 */
#include "cmm/Rgb16Processing.h"

#include "cmm/TetraCell.h"

#include <cstring>

namespace Tavro::DataStorage {

namespace {

using Detail::kCellNodeSamples;
constexpr uint32_t kRgb16 = CMM::Word::canonical(CMM::Word::kCsRgb, 0, 2);
constexpr int kColours = 3;
constexpr int kPixelBytes6 = 6;
constexpr uint64_t kNoPixel6 = ~uint64_t(0);  // no six bytes read to this

// Each run records the width it took: the grid step's 128-bit form, or
// the scalar one where the lanes are capped at 0.
const Simd::LaneKernelOf<128> kRgb16Cells("colour converter: rgb16 grid cells");

// The three 16-bit results in the low 48 bits.
template <bool kLanes>
[[gnu::always_inline]] inline uint64_t cellResults(const Detail::sCell& cell) {
  if constexpr (kLanes) {
    return Simd::firstFourWords(Detail::cellWords(Simd::Width<4>(), cell));
  } else {
    uint16_t w[kColours];
    Detail::cellWords(cell, w);
    return uint64_t(w[0]) | uint64_t(w[1]) << 16 | uint64_t(w[2]) << 32;
  }
}

}  // namespace

CMM::cProcessing* cRgb16Processing::create(const CMM::cXForm::ptr_t& xf) {
  if (!xf || !xf->isValid() || xf->inputFormat() != kRgb16 || xf->outputFormat() != kRgb16) return nullptr;
  const CMM::cXForm::PixelFn pixel = xf->pixelRoutine();
  const CMM::cLUT& link = xf->deviceLink();
  const CMM::cLUT::InterpParams& ip = link.interpParams();
  if (!link.isValid() || ip.inputs != kColours || ip.outputs != kColours || !ip.tetrahedral) return nullptr;
  // Positions are held as 16.16 in 32 bits, so the whole part, the node's number along the axis,
  // has to fit 16 bits.
  for (int k = 0; k < kColours; ++k)
    if (ip.range[k] > 0xFFFF) return nullptr;
  // The flags must match the routine exactly: a table with a further stage would be converted
  // without it here.
  if (pixel == &CMM::cXForm::tetrahedralPixel) {
    if (link.flags() != CMM::cLUT::kClut) return nullptr;
  } else if (pixel == &CMM::cXForm::curvesTetrahedralPixel) {
    if (link.flags() != (CMM::cLUT::kClut | CMM::cLUT::kInputCurves)) return nullptr;
    const CMM::sCurve* c = link.curves(CMM::cLUT::kStageInput);
    const uint32_t range = link.curveIndex(CMM::cLUT::kStageInput).range;
    if (range > 0xFFFF) return nullptr;
    // The constructor copies range + 1 samples from each curve, so a shorter one has to be turned
    // away first.
    for (int k = 0; k < kColours; ++k)
      if (c[k].samples.size() <= range) return nullptr;
  } else {
    return nullptr;
  }
  return new cRgb16Processing(xf);
}

cRgb16Processing::cRgb16Processing(const CMM::cXForm::ptr_t& xf) : cOwningProcessing(xf) {
  const CMM::cLUT& link = xf->deviceLink();
  const CMM::cLUT::InterpParams& ip = link.interpParams();
  m_curves = (link.flags() & CMM::cLUT::kInputCurves) != 0;
  if (m_curves) {
    const CMM::sCurve* c = link.curves(CMM::cLUT::kStageInput);
    m_curveRange = uint32_t(link.curveIndex(CMM::cLUT::kStageInput).range);
    for (int k = 0; k < kColours; ++k) {
      m_curve[k].assign(c[k].samples.begin(), c[k].samples.begin() + m_curveRange + 1);
      // With a range of 255 the copy holds 257 entries, and a word of 65535, landing on index 255,
      // can still read index 256.
      m_curve[k].push_back(m_curve[k].back());
    }
  }
  for (int k = 0; k < kColours; ++k) {
    m_range[k] = ip.range[k];
    // The table's stride counts three samples a node, ours four.
    m_stride[k] = ip.stride[k] / kColours * kCellNodeSamples;
  }
  const std::vector<uint16_t>& clut = link.clut();
  const size_t nodes = clut.size() / kColours;
  // The fourth sample of each node is padding and stays 0; it lets the vector form take a node as
  // four words.
  m_grid.assign(nodes * kCellNodeSamples, 0);
  for (size_t i = 0; i < nodes; ++i)
    std::memcpy(m_grid.data() + i * kCellNodeSamples, clut.data() + i * kColours, kColours * sizeof(uint16_t));
}

template <bool kLanes, bool curves, bool wholeStores>
void cRgb16Processing::run(const uint8_t* src, uint8_t* dst, int32_t count) const {
  const uint16_t* const grid = m_grid.data();
  const uint16_t* const curve[kColours] = {m_curve[0].data(), m_curve[1].data(), m_curve[2].data()};
  const uint32_t curveRange = m_curveRange;
  const uint32_t range[kColours] = {m_range[0], m_range[1], m_range[2]};
  const uint32_t stride[kColours] = {m_stride[0], m_stride[1], m_stride[2]};
  // One channel's word through its curve to its axis key and its index step
  // to the cell's first node.
  const auto locate = [&](uint32_t w, int k, uint32_t& first) __attribute__((always_inline)) {
    if constexpr (curves) {
      const uint32_t p = Detail::gridPosition(w, curveRange);
      // The difference is signed and 64 bits wide because a curve may fall and the product can
      // pass 32 bits. Halfway between samples 1000 and 1011 the rounded result is 1006, and so it
      // is between 1011 and 1000.
      const int64_t lo = curve[k][p >> 16], diff = int64_t(curve[k][(p >> 16) + 1]) - lo;
      w = uint32_t(lo + ((diff * int64_t(p & 0xFFFF) + 32768) >> 16));
    }
    const uint32_t p = Detail::gridPosition(w, range[k]);
    first += (p >> 16) * stride[k];
    // A word of 65535, tested after the curve, sits on the axis's last node; a step of 0 keeps the
    // cell from reaching past it.
    return Detail::axisKey(p & 0xFFFF, w == 65535 ? 0u : stride[k]);
  };
  uint64_t last = kNoPixel6, out = 0;
  for (int32_t i = 0; i < count; ++i, src += kPixelBytes6, dst += kPixelBytes6) {
    uint64_t px = 0;
    if (i + 1 < count) {
      std::memcpy(&px, src, sizeof px);  // the next pixel's first sample is there to read
      px &= 0xFFFFFFFFFFFFull;
    } else {
      std::memcpy(&px, src, kPixelBytes6);
    }
    if (px != last) {
      last = px;
      uint32_t first = 0;
      // The shifts expect the pixel's first sample in the low 16 bits, as a little-endian load
      // leaves it. The third needs no mask, since nothing above bit 47 is set.
      const uint64_t kx = locate(uint32_t(px) & 0xFFFF, 0, first);
      const uint64_t ky = locate(uint32_t(px >> 16) & 0xFFFF, 1, first);
      const uint64_t kz = locate(uint32_t(px >> 32), 2, first);
      const Detail::sCell cell = Detail::cellOf(grid + first, kx, ky, kz);
      out = cellResults<kLanes>(cell);
    }
    // The last pixel is stored as six bytes even when the buffers are apart, as two more would
    // land past the output's end.
    if (wholeStores && i + 1 < count)
      std::memcpy(dst, &out, sizeof out);
    else
      std::memcpy(dst, &out, kPixelBytes6);
  }
}

void cRgb16Processing::Process(const void* input, void* output, int32_t count) {
  const uint8_t* src = static_cast<const uint8_t*>(input);
  uint8_t* dst = static_cast<uint8_t*>(output);
  // Tested before the cast below, where a negative count would become a huge size.
  if (count <= 0) return;
  const size_t bytes = size_t(count) * kPixelBytes6;
  // In place (or overlapping), the two bytes past a pixel written would be
  // input not read yet.
  const bool apart = dst + bytes <= src || src + bytes <= dst;
  Simd::runLanes(
      kRgb16Cells, [&](auto) TAVRO_LANES { runAny<true>(src, dst, count, apart); },
      [&] { runAny<false>(src, dst, count, apart); });
}

template <bool kLanes>
void cRgb16Processing::runAny(const uint8_t* src, uint8_t* dst, int32_t count, bool apart) const {
  if (m_curves)
    apart ? run<kLanes, true, true>(src, dst, count) : run<kLanes, true, false>(src, dst, count);
  else
    apart ? run<kLanes, false, true>(src, dst, count) : run<kLanes, false, false>(src, dst, count);
}

}  // namespace Tavro::DataStorage

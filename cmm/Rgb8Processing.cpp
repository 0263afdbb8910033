#include "cmm/Rgb8Processing.h"

#include "cmm/BgraRun.h"
#include "cmm/TetraCell.h"

#include <algorithm>
#include <cstring>

namespace Tavro::DataStorage {

namespace {

using Detail::kCellNodeSamples;
constexpr uint32_t kRgb8 = CMM::Word::canonical(CMM::Word::kCsRgb, 0, 1);
constexpr uint32_t kRgba8 = CMM::Word::canonical(CMM::Word::kCsRgb, 1, 1);
constexpr int kChannels = 3;
constexpr uint32_t kNoPixel = 0xFFFFFFFFu;  // no three bytes pack to this

// How a word stores a pixel: its size in bytes (0 for a word this converter
// does not serve) and whether blue comes first.
struct sLayout {
  int bytes;
  bool blueFirst;
};
constexpr sLayout layoutOf(uint32_t w) {
  if (w == kRgb8) return {3, false};
  if (w == CMM::Word::kDisplayBGR) return {3, true};
  if (w == kRgba8) return {4, false};
  if (w == CMM::Word::kDisplayBGRA) return {4, true};
  return {0, false};
}
// Memory position of colour channel k (red 0, green 1, blue 2).
constexpr int positionOf(const sLayout& l, int k) {
  return l.blueFirst ? 2 - k : k;
}

// Each run records the width it took: the grid step's 128-bit form, or
// the scalar one where the lanes are capped at 0.
const Simd::LaneKernelOf<128> kRgb8Cells("colour converter: rgb8 grid cells");

}  // namespace

CMM::cProcessing* cRgb8Processing::create(const CMM::cXForm::ptr_t& xf) {
  if (!xf || !xf->isValid() || xf->inputFormat() != xf->outputFormat()) return nullptr;
  if (xf->inputFormat() != kRgb8 && xf->inputFormat() != CMM::Word::kDisplayBGRA) return nullptr;
  return create(xf, xf->inputFormat(), xf->outputFormat());
}

CMM::cProcessing* cRgb8Processing::create(const CMM::cXForm::ptr_t& xf, uint32_t src, uint32_t dst) {
  if (!xf || !xf->isValid()) return nullptr;
  const sLayout in = layoutOf(src), out = layoutOf(dst);
  if (in.bytes == 0 || in.bytes != out.bytes) return nullptr;
  const CMM::cXForm::PixelFn pixel = xf->pixelRoutine();
  const CMM::cLUT& link = xf->deviceLink();
  const CMM::cLUT::InterpParams& ip = link.interpParams();
  if (!link.isValid() || ip.inputs != kChannels || ip.outputs != kChannels || !ip.tetrahedral) return nullptr;
  if (pixel == &CMM::cXForm::tetrahedralPixel) {
    if (link.flags() != CMM::cLUT::kClut) return nullptr;
  } else if (pixel == &CMM::cXForm::deviceLinkPixel || pixel == &CMM::cXForm::curvesTetrahedralPixel) {
    if (link.flags() != (CMM::cLUT::kClut | CMM::cLUT::kInputCurves)) return nullptr;
  } else {
    return nullptr;
  }
  return new cRgb8Processing(xf, src, dst);
}

cRgb8Processing::cRgb8Processing(const CMM::cXForm::ptr_t& xf, uint32_t src, uint32_t dst)
    : cOwningProcessing(xf), m_alpha(layoutOf(src).bytes == 4) {
  const sLayout in = layoutOf(src), out = layoutOf(dst);
  const CMM::cLUT& link = xf->deviceLink();
  const CMM::cLUT::InterpParams& ip = link.interpParams();
  const bool curves = (link.flags() & CMM::cLUT::kInputCurves) != 0;
  const CMM::sCurve* c = curves ? link.curves(CMM::cLUT::kStageInput) : nullptr;
  const CMM::sCurveIndex index = curves ? link.curveIndex(CMM::cLUT::kStageInput) : CMM::sCurveIndex{};
  for (int k = 0; k < kChannels; ++k) {
    // The table's stride counts three samples a node, ours four.
    const uint32_t stride = ip.stride[k] / kChannels * kCellNodeSamples;
    const int at = positionOf(in, k);
    for (int v = 0; v < kLevels; ++v) {
      uint16_t w = CMM::Detail::SampleArith<CMM::Detail::kU8>::in(static_cast<uint8_t>(v), k);
      if (c && !c[k].samples.empty()) w = CMM::eval16(index, w, c[k].samples.data());
      // The grid position of the word, as the general lookup takes it.
      const int64_t xd = static_cast<int64_t>(w) * ip.range[k];
      const int64_t p = xd + (xd + 32767) / 65535;
      m_key[at][v] = Detail::axisKey(static_cast<uint32_t>(p & 0xFFFF), w == 65535 ? 0u : stride);
      m_offset[at][v] = static_cast<uint32_t>(p >> 16) * stride;
    }
  }
  const std::vector<uint16_t>& clut = link.clut();
  const size_t nodes = clut.size() / kChannels;
  m_grid.assign(nodes * kCellNodeSamples, 0);
  for (size_t i = 0; i < nodes; ++i)
    for (int k = 0; k < kChannels; ++k)
      m_grid[i * kCellNodeSamples + size_t(positionOf(out, k))] = clut[i * kChannels + size_t(k)];
}

// Inlined into every loop: a call per pixel costs a fifth.
template <bool kLanes>
[[gnu::always_inline]] inline uint32_t cRgb8Processing::convert(uint32_t s0, uint32_t s1, uint32_t s2) const {
  return Detail::cellBytes<kLanes>(Detail::cellOf(m_grid.data() + m_offset[0][s0] + m_offset[1][s1] + m_offset[2][s2],
                                                  m_key[0][s0], m_key[1][s1], m_key[2][s2]),
                                   kChannels);
}

template <bool kLanes, bool wholeStores>
void cRgb8Processing::run(const uint8_t* src, uint8_t* dst, int32_t count) const {
  // Photographs repeat their neighbour often: the last result is kept.
  uint32_t last = kNoPixel, out = 0;
  for (int32_t i = 0; i < count; ++i, src += kChannels, dst += kChannels) {
    uint32_t px;
    if (i + 1 < count) {
      std::memcpy(&px, src, sizeof px);  // the next pixel's first byte is there to read
      px &= 0xFFFFFFu;
    } else {
      px = uint32_t(src[0]) | uint32_t(src[1]) << 8 | uint32_t(src[2]) << 16;
    }
    if (px != last) {
      out = convert<kLanes>(px & 0xFF, px >> 8 & 0xFF, px >> 16);
      last = px;
    }
    if (wholeStores && i + 1 < count)
      std::memcpy(dst, &out, sizeof out);
    else
      dst[0] = uint8_t(out), dst[1] = uint8_t(out >> 8), dst[2] = uint8_t(out >> 16);
  }
}

template <bool kLanes>
void cRgb8Processing::runWithAlpha(const uint8_t* src, uint8_t* dst, int32_t count) const {
  // The walk hands the bytes over highest first.
  convertBgraRun(src, dst, count,
                 [this](uint32_t s2, uint32_t s1, uint32_t s0) { return convert<kLanes>(s0, s1, s2); });
}

template <bool kLanes>
void cRgb8Processing::runAny(const uint8_t* src, uint8_t* dst, int32_t count) const {
  if (m_alpha) {
    runWithAlpha<kLanes>(src, dst, count);
    return;
  }
  const size_t bytes = size_t(count) * kChannels;
  // In place (or overlapping), a fourth byte written would be an input byte
  // not read yet.
  if (dst + bytes <= src || src + bytes <= dst)
    run<kLanes, true>(src, dst, count);
  else
    run<kLanes, false>(src, dst, count);
}

void cRgb8Processing::Process(const void* input, void* output, int32_t count) {
  const uint8_t* src = static_cast<const uint8_t*>(input);
  uint8_t* dst = static_cast<uint8_t*>(output);
  if (count <= 0) return;
  Simd::runLanes(
      kRgb8Cells, [&](auto) TAVRO_LANES { runAny<true>(src, dst, count); }, [&] { runAny<false>(src, dst, count); });
}

}  // namespace Tavro::DataStorage

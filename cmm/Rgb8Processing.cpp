#include "cmm/Rgb8Processing.h"

#include <array>
#include <cstring>
#include <utility>

namespace Tavro::DataStorage {

namespace {

constexpr uint32_t kRgb8 = CMM::Word::canonical(CMM::Word::kCsRgb, 0, 1);
constexpr int kChannels = 3;

// Axes 0, 1, 2 in the order of falling rest.
struct sAxisOrder {
  uint8_t first, second, third;
};

// The order for each outcome of the six comparisons rx >= ry, ry >= rz,
// rx >= rz, rz >= ry, rz >= rx, ry >= rx (bits 0 to 5), taken in the order
// the general lookup tests its six tetrahedra.
constexpr sAxisOrder orderFor(unsigned code) {
  const bool xy = code & 1u, yz = code & 2u, xz = code & 4u, zy = code & 8u, zx = code & 16u, yx = code & 32u;
  if (xy && yz) return {0, 1, 2};
  if (xz && zy) return {0, 2, 1};
  if (zx && xy) return {2, 0, 1};
  if (yx && xz) return {1, 0, 2};
  if (yz && zx) return {1, 2, 0};
  return {2, 1, 0};
}

template <unsigned... I>
constexpr std::array<sAxisOrder, sizeof...(I)> ordersOf(std::integer_sequence<unsigned, I...>) {
  return {{orderFor(I)...}};
}
constexpr std::array<sAxisOrder, 64> kOrders = ordersOf(std::make_integer_sequence<unsigned, 64>());

inline uint8_t to8(uint16_t w) { return CMM::Detail::SampleArith<CMM::Detail::kU8>::out(w, 0); }

}  // namespace

CMM::cProcessing* cRgb8Processing::create(const CMM::cXForm::ptr_t& xf) {
  if (!xf || !xf->isValid() || xf->inputFormat() != kRgb8 || xf->outputFormat() != kRgb8) return nullptr;
  const CMM::cXForm::PixelFn pixel = xf->pixelRoutine();
  const CMM::cLUT& link = xf->deviceLink();
  const CMM::cLUT::InterpParams& ip = link.interpParams();
  if (!link.isValid() || ip.inputs != kChannels || ip.outputs != kChannels || !ip.tetrahedral) return nullptr;
  if (pixel == &CMM::cXForm::tetrahedralPixel) {
    if (link.flags() != CMM::cLUT::kClut) return nullptr;
  } else if (pixel == &CMM::cXForm::deviceLinkPixel) {
    if (link.flags() != (CMM::cLUT::kClut | CMM::cLUT::kInputCurves)) return nullptr;
  } else {
    return nullptr;
  }
  return new cRgb8Processing(xf);
}

cRgb8Processing::cRgb8Processing(const CMM::cXForm::ptr_t& xf) : cOwningProcessing(xf) {
  const CMM::cLUT& link = xf->deviceLink();
  const CMM::cLUT::InterpParams& ip = link.interpParams();
  const bool curves = (link.flags() & CMM::cLUT::kInputCurves) != 0;
  const CMM::sCurve* c = curves ? link.curves(CMM::cLUT::kStageInput) : nullptr;
  const CMM::sCurveIndex index = curves ? link.curveIndex(CMM::cLUT::kStageInput) : CMM::sCurveIndex{};
  for (int k = 0; k < kChannels; ++k)
    for (int v = 0; v < kLevels; ++v) {
      uint16_t w = CMM::Detail::SampleArith<CMM::Detail::kU8>::in(static_cast<uint8_t>(v), k);
      if (c && !c[k].samples.empty()) w = CMM::eval16(index, w, c[k].samples.data());
      // The grid position of the word, as the general lookup takes it.
      const int64_t xd = static_cast<int64_t>(w) * ip.range[k];
      const int64_t p = xd + (xd + 32767) / 65535;
      m_axis[k][v] = {static_cast<uint32_t>(p >> 16) * ip.stride[k], static_cast<uint32_t>(p & 0xFFFF),
                      w == 65535 ? 0u : ip.stride[k]};
    }
  m_clut = link.clut().data();
}

void cRgb8Processing::Process(const void* input, void* output, int32_t count) {
  const uint8_t* src = static_cast<const uint8_t*>(input);
  uint8_t* dst = static_cast<uint8_t*>(output);
  // Photographs repeat their neighbour often: the last result is kept.
  uint8_t last[kChannels] = {};
  uint8_t lastOut[kChannels] = {};
  bool haveLast = false;
  for (int32_t i = 0; i < count; ++i, src += kChannels, dst += kChannels) {
    if (haveLast && src[0] == last[0] && src[1] == last[1] && src[2] == last[2]) {
      dst[0] = lastOut[0], dst[1] = lastOut[1], dst[2] = lastOut[2];
      continue;
    }
    const sAxisStep& ax = m_axis[0][src[0]];
    const sAxisStep& ay = m_axis[1][src[1]];
    const sAxisStep& az = m_axis[2][src[2]];
    const uint16_t* n = m_clut + ax.offset + ay.offset + az.offset;
    const uint32_t rest[kChannels] = {ax.rest, ay.rest, az.rest};
    const uint32_t step[kChannels] = {ax.step, ay.step, az.step};
    // The tetrahedron of the cell holding the position: the axes by falling
    // rest, ties broken as the general lookup breaks them. A table instead of
    // branches, which photographs' noise would mispredict.
    const uint32_t rx = rest[0], ry = rest[1], rz = rest[2];
    const unsigned code = unsigned(rx >= ry) | unsigned(ry >= rz) << 1 | unsigned(rx >= rz) << 2 |
                          unsigned(rz >= ry) << 3 | unsigned(rz >= rx) << 4 | unsigned(ry >= rx) << 5;
    const sAxisOrder& o = kOrders[code];
    const uint32_t a = step[o.first], b = a + step[o.second];  // index steps to the second and third corner
    const uint32_t r1 = rest[o.first], r2 = rest[o.second], r3 = rest[o.third];
    const uint32_t sx = step[0], sy = step[1], sz = step[2];
    const uint32_t far = sx + sy + sz;
    for (int k = 0; k < kChannels; ++k) {
      const int32_t c0 = n[k], ca = n[a + k], cb = n[b + k], cf = n[far + k];
      // The sum wraps like a 32-bit register; the weights count 65535 as a
      // whole cell.
      const uint32_t sum = static_cast<uint32_t>(ca - c0) * r1 + static_cast<uint32_t>(cb - ca) * r2 +
                           static_cast<uint32_t>(cf - cb) * r3;
      const int64_t s = static_cast<int32_t>(sum);
      dst[k] = to8(static_cast<uint16_t>(c0 + (s + 32767) / 65535));
    }
    std::memcpy(last, src, kChannels);
    std::memcpy(lastOut, dst, kChannels);
    haveLast = true;
  }
}

}  // namespace Tavro::DataStorage

#include "cmm/Rgb8Processing.h"

#include "cmm/BgraRun.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace Tavro::DataStorage {

namespace {

constexpr uint32_t kRgb8 = CMM::Word::canonical(CMM::Word::kCsRgb, 0, 1);
constexpr uint32_t kBgra8 = CMM::Word::kDisplayBGRA;
constexpr int kChannels = 3;
constexpr uint32_t kNoPixel = 0xFFFFFFFFu;  // no three bytes pack to this

// The tetrahedron of a grid cell holding one position: its first node, the
// index steps to its second, third and far node, and the weight of each of
// the four nodes as 16-bit fields (first node lowest). With the rests of the
// three axes sorted r1 >= r2 >= r3, the general lookup sums
// (c1 - c0) r1 + (c2 - c1) r2 + (cf - c2) r3 in a 32-bit register; the same
// products grouped by node, -c0 r1 + c1 (r1 - r2) + c2 (r2 - r3) + cf r3,
// give the same sum modulo 2^32, and a node whose weight is 0 (where rests
// tie, the only case in which the general lookup's choice of tetrahedron is
// not the one here) adds nothing.
struct sCell {
  const uint16_t* n;
  uint32_t second, third, far;
  uint64_t weights;
};

// The 16-bit result of the general lookup for one output: the first node's
// value plus the wrapped sum divided by 65535, rounded half up in magnitude.
inline uint16_t rounded(int32_t c0, uint32_t sum) {
  const int64_t s = static_cast<int32_t>(sum);
  return static_cast<uint16_t>(c0 + (s + 32767) / 65535);
}

inline uint8_t to8(uint16_t w) { return CMM::Detail::SampleArith<CMM::Detail::kU8>::out(w, 0); }

#ifdef __SSE2__
// One pixel's three outputs in the lanes of a register (the fourth lane is
// the nodes' unused sample): the products of 16-bit node values and 16-bit
// weights widened from their low and high halves and their sum wrapped to 32
// bits; the division truncated toward zero in double precision, exact: the
// quotient of an integer below 2^32 in magnitude by 65535 is either whole or
// at least 1/65535 from the next whole number, so a reciprocal enlarged by
// 2^-40 (the error it adds stays below 2^-22) truncates to the integer
// quotient; then the 16-bit value narrowed to 8 bits as (w + 127) / 257 =
// (min(w + 127, 65535) * 65281) >> 24.
constexpr double kInvDivisor = (1.0 / 65535.0) * (1.0 + 0x1p-40);

[[gnu::always_inline]] inline uint32_t convertCell(const sCell& c) {
  const auto node = [&c](uint32_t at) { return reinterpret_cast<const __m64*>(c.n + at); };
  const auto nodes = [&node](uint32_t low, uint32_t high) {
    return _mm_castps_si128(_mm_loadh_pi(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(node(low)))),
                                         node(high)));
  };
  const __m128i c01 = nodes(0, c.second), c2f = nodes(c.third, c.far);
  __m128i w = _mm_cvtsi64_si128(static_cast<long long>(c.weights));
  w = _mm_unpacklo_epi16(w, w);
  const __m128i w01 = _mm_unpacklo_epi32(w, w), w2f = _mm_unpackhi_epi32(w, w);
  const __m128i lo01 = _mm_mullo_epi16(c01, w01), hi01 = _mm_mulhi_epu16(c01, w01);
  const __m128i lo2f = _mm_mullo_epi16(c2f, w2f), hi2f = _mm_mulhi_epu16(c2f, w2f);
  const __m128i p0 = _mm_unpacklo_epi16(lo01, hi01), p1 = _mm_unpackhi_epi16(lo01, hi01);
  const __m128i p2 = _mm_unpacklo_epi16(lo2f, hi2f), pf = _mm_unpackhi_epi16(lo2f, hi2f);
  const __m128i s = _mm_sub_epi32(_mm_add_epi32(_mm_add_epi32(p1, p2), pf), p0);

  const __m128d half = _mm_set1_pd(32767.0), inv = _mm_set1_pd(kInvDivisor);
  const __m128d t01 = _mm_mul_pd(_mm_add_pd(_mm_cvtepi32_pd(s), half), inv);
  const __m128d t23 = _mm_mul_pd(_mm_add_pd(_mm_cvtepi32_pd(_mm_unpackhi_epi64(s, s)), half), inv);
  const __m128i q = _mm_unpacklo_epi64(_mm_cvttpd_epi32(t01), _mm_cvttpd_epi32(t23));
  // The quotient's low 16 bits, added to the first node's value modulo 2^16.
  const __m128i q16 = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(q, 16), 16), _mm_setzero_si128());
  const __m128i out16 = _mm_add_epi16(c01, q16);
  const __m128i t = _mm_adds_epu16(out16, _mm_set1_epi16(127));
  const __m128i out8 = _mm_srli_epi16(_mm_mulhi_epu16(t, _mm_set1_epi16(static_cast<short>(65281))), 8);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(out8, out8)));
}
#else
[[gnu::always_inline]] inline uint32_t convertCell(const sCell& c) {
  const uint32_t w0 = uint32_t(c.weights & 0xFFFF), w1 = uint32_t(c.weights >> 16 & 0xFFFF),
                 w2 = uint32_t(c.weights >> 32 & 0xFFFF), wf = uint32_t(c.weights >> 48);
  uint32_t out = 0;
  for (int k = 0; k < kChannels; ++k) {
    const uint32_t c0 = c.n[k];
    const uint32_t sum = c.n[c.second + k] * w1 + c.n[c.third + k] * w2 + c.n[c.far + k] * wf - c0 * w0;
    out |= uint32_t(to8(rounded(int32_t(c0), sum))) << (8 * k);
  }
  return out;
}
#endif

}  // namespace

CMM::cProcessing* cRgb8Processing::create(const CMM::cXForm::ptr_t& xf) {
  if (!xf || !xf->isValid() || xf->inputFormat() != xf->outputFormat()) return nullptr;
  if (xf->inputFormat() != kRgb8 && xf->inputFormat() != kBgra8) return nullptr;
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
  return new cRgb8Processing(xf);
}

cRgb8Processing::cRgb8Processing(const CMM::cXForm::ptr_t& xf)
    : cOwningProcessing(xf), m_bgra(xf->inputFormat() == kBgra8) {
  const CMM::cLUT& link = xf->deviceLink();
  const CMM::cLUT::InterpParams& ip = link.interpParams();
  const bool curves = (link.flags() & CMM::cLUT::kInputCurves) != 0;
  const CMM::sCurve* c = curves ? link.curves(CMM::cLUT::kStageInput) : nullptr;
  const CMM::sCurveIndex index = curves ? link.curveIndex(CMM::cLUT::kStageInput) : CMM::sCurveIndex{};
  for (int k = 0; k < kChannels; ++k) {
    // The table's stride counts three samples a node, ours four.
    const uint32_t stride = ip.stride[k] / kChannels * kNodeSamples;
    for (int v = 0; v < kLevels; ++v) {
      uint16_t w = CMM::Detail::SampleArith<CMM::Detail::kU8>::in(static_cast<uint8_t>(v), k);
      if (c && !c[k].samples.empty()) w = CMM::eval16(index, w, c[k].samples.data());
      // The grid position of the word, as the general lookup takes it.
      const int64_t xd = static_cast<int64_t>(w) * ip.range[k];
      const int64_t p = xd + (xd + 32767) / 65535;
      const uint64_t rest = static_cast<uint64_t>(p & 0xFFFF);
      m_key[k][v] = rest << 32 | (w == 65535 ? 0u : stride);
      m_offset[k][v] = static_cast<uint32_t>(p >> 16) * stride;
    }
  }
  const std::vector<uint16_t>& clut = link.clut();
  const size_t nodes = clut.size() / kChannels;
  m_grid.assign(nodes * kNodeSamples, 0);
  for (size_t i = 0; i < nodes; ++i)
    std::copy_n(clut.data() + i * kChannels, kChannels, m_grid.data() + i * kNodeSamples);
}

// Inlined into both store variants of the loop: a call per pixel costs a fifth.
[[gnu::always_inline]] inline uint32_t cRgb8Processing::convert(uint32_t r, uint32_t g, uint32_t b) const {
  const uint64_t kx = m_key[0][r], ky = m_key[1][g], kz = m_key[2][b];
  // The axes of the largest and the smallest rest, by value (selected with
  // conditional moves): noise would mispredict branches.
  const uint64_t hxy = kx > ky ? kx : ky, lxy = kx > ky ? ky : kx;
  const uint64_t hi = hxy > kz ? hxy : kz, lo = lxy < kz ? lxy : kz;
  // Rests and steps are below 2^16 and 2^31: the halves add apart.
  const uint64_t all = kx + ky + kz;
  const uint32_t r1 = uint32_t(hi >> 32), r3 = uint32_t(lo >> 32), r2 = uint32_t(all >> 32) - r1 - r3;
  const uint32_t far = uint32_t(all);
  const sCell cell{m_grid.data() + m_offset[0][r] + m_offset[1][g] + m_offset[2][b], uint32_t(hi),
                   far - uint32_t(lo), far,
                   uint64_t(r1) | uint64_t(r1 - r2) << 16 | uint64_t(r2 - r3) << 32 | uint64_t(r3) << 48};
  return convertCell(cell);
}

template <bool wholeStores>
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
      out = convert(px & 0xFF, px >> 8 & 0xFF, px >> 16);
      last = px;
    }
    if (wholeStores && i + 1 < count)
      std::memcpy(dst, &out, sizeof out);
    else
      dst[0] = uint8_t(out), dst[1] = uint8_t(out >> 8), dst[2] = uint8_t(out >> 16);
  }
}

void cRgb8Processing::runBgra(const uint8_t* src, uint8_t* dst, int32_t count) const {
  convertBgraRun(src, dst, count, [this](uint32_t r, uint32_t g, uint32_t b) {
    const uint32_t rgb = convert(r, g, b);
    return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
  });
}

void cRgb8Processing::Process(const void* input, void* output, int32_t count) {
  const uint8_t* src = static_cast<const uint8_t*>(input);
  uint8_t* dst = static_cast<uint8_t*>(output);
  if (count <= 0) return;
  if (m_bgra) {
    runBgra(src, dst, count);
    return;
  }
  const size_t bytes = size_t(count) * kChannels;
  // In place (or overlapping), a fourth byte written would be an input byte
  // not read yet.
  if (dst + bytes <= src || src + bytes <= dst)
    run<true>(src, dst, count);
  else
    run<false>(src, dst, count);
}

}  // namespace Tavro::DataStorage

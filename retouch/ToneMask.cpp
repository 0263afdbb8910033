/*
 * Builds an 8-bit mask that says how closely pixels match one or more tones, by distance in hue,
 * saturation and intensity, or in luminance alone for grey images. BriselMasking turns the
 * parameters into a falloff, threshold and margin, settles the tones from set colours, a cached
 * tone or a scan of the image, fills a working channel tile by tile, then feathers it into the
 * result and clears transparent pixels. ToneMembership holds the distance formula in a plain form
 * and in four- and eight-lane forms. For tiles formed from RGB, a cheap bound first discards
 * pixels that surely score 0, and the survivors are scored in packed lists, so the bound must
 * never exceed the real distance.
 */
#include "retouch/ToneMask.h"

#include "core/StageWeights.h"
#include "processing/blur/ExtBox.h"
#include "processing/kernels/WideLanes.h"
#include "retouch/BriselGPUFilter.h"
#include "retouch/ColorConversions.h"
#include "retouch/PlaneBlur.h"
#include "retouch/StageClock.h"
#include "retouch/TileJob.h"
#include "retouch/ToneScan.h"
#include "storage/ChannelCopy.h"

#include <QtGlobal>

#include <immintrin.h>

#include <cmath>

namespace Tavro::Document::Filters {

using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;
using namespace Detail;

namespace {
constexpr double kPiD = 3.141592653589793;
constexpr float kTwoPiF = 6.2831855f;
constexpr float kGreyAutoTone = 0.78431374f;  // 200 / 255

// A colour counts as set when its top byte is not zero: 0xFF000000, opaque black, is set, while
// 0x00FFFFFF is not.
bool colourSet(uint32_t c) { return c >= 0x1000000u; }

// The least float whose double is not below v: a float is below v exactly
// when it is below this.
float firstFloatNotBelow(double v) {
  // The conversion rounds to nearest, so it may land on either side of v. For π it lands above, at
  // about 3.1415927, and is returned as it is; had it landed below, the next float up would be
  // taken.
  const float f = float(v);
  return double(f) < v ? std::nextafter(f, INFINITY) : f;
}

// Scores a grey tile by exp(-k·|v - c|), keeping the best score over the tones; with no tones the
// result is 0. With k = 2 and latitude 0.5, a difference of 0.2 gives 0.67 and is stored as 171,
// while 0.4 gives 0.45, under the threshold of 0.5, and becomes 0.
template <class T>
void makeLumTile(const DataChannel::TileReadOnly& src, uint8_t* out, const Rect& part, const std::vector<float>& tones,
                 float k, float latitude) {
  const T* p = src.as<T>();
  for (int y = part.top; y < part.bottom; ++y)
    for (int x = part.left; x < part.right; ++x) {
      const int i = tileIndex(x, y);
      const float v = float(fraction<T>(p[i]));
      float maskVal = 0.0f;
      for (float c : tones) {
        float m = std::exp(-k * std::fabs(v - c));
        if (m < 1.0f - latitude) m = 0.0f;
        maskVal = std::max(maskVal, m);
      }
      out[i] = storeRounded<uint8_t>(255.0f * maskVal);
    }
}

}  // namespace

MaskShape maskShapeOf(const ToneMaskParams& p) {
  MaskShape s;
  s.fuzziness = (2.0f - p.kMFu) * (p.kMAu == 1 ? 0.7f : 1.0f);
  s.latitude = std::sqrt(p.kMLa);
  s.feather = p.kMFe;
  const float m = 3.0f * s.feather;
  // Three feather widths, rounded half away from zero because the int cast truncates: a feather of
  // 2.5 gives 7.5 and so 8 pixels.
  s.margin = int(m + (m >= 0.0f ? 0.5f : -0.5f));
  if (s.feather > 0.0f) {
    // The blur reaches n·r1 pixels; a smaller margin would let a cell's
    // mask differ from the whole image's at its border.
    DataStorage::Detail::sExtBoxAxis axes[2];
    // Both directions get the same feather, so the first axis alone tells how far the blur
    // reaches.
    DataStorage::extBoxParams(axes, 3, s.feather, s.feather);
    s.margin = std::max(s.margin, axes[0].passes * axes[0].radius);
  }
  return s;
}

// The top byte is ignored here; callers test it with colourSet first.
ToneColour toneOfColour(uint32_t argb) {
  const float r = float((argb >> 16) & 255) / 255.0f;
  const float g = float((argb >> 8) & 255) / 255.0f;
  const float b = float(argb & 255) / 255.0f;
  ToneColour c;
  rgbToHsi(&c.hue, &c.saturation, &c.intensity, r, g, b);
  return c;
}

// One-off form: each call copies the tones and prepares the cut again, so loops over pixels should
// keep one ToneMembership instead.
float toneMembership(float H, float S, float I, const std::vector<ToneColour>& tones, float k, float latitude) {
  return ToneMembership(tones, k, latitude)(H, S, I);
}

ToneMembership::ToneMembership(const std::vector<ToneColour>& tones, float k, float latitude)
    : m_tones(tones), m_k(k), m_latitude(latitude) {
  // The cut compares exponents instead of exponentials, which needs the logarithm of a positive
  // threshold and a k that makes larger distances score lower. For latitude 0.5 the threshold 0.5
  // gives ln 0.5 - 0.001, about -0.694. When either condition fails, nothing may be skipped early.
  const float least = 1.0f - latitude;
  if (k > 0.0f && least > 0.0f) {
    // A thousandth below the exponent of 1 - latitude: thousands of ulps
    // more than the exponential's error, so it surely lands under.
    m_cut = true;
    m_below = std::log(double(least)) - 1e-3;
    m_belowF = firstFloatNotBelow(m_below);
  }
  // The four-lane bound is worked out for tones of the HSI scale; a tone
  // outside it is always formed in full.
  m_laneCut = m_cut;
  // One tone outside these ranges turns the lane bound off for all of them, as the bound can only
  // discard a pixel after judging it against each tone.
  for (const ToneColour& t : tones) {
    const bool usual = t.saturation >= 0.0f && t.saturation <= 1.0f && std::isfinite(t.intensity) &&
                       t.hue >= -8.0f && t.hue <= 8.0f;
    m_laneCut = m_laneCut && usual;
    // The tone's cosine and sine are kept so that the cosine of a hue difference can be formed by
    // the angle-difference identity, with no trigonometry per pixel.
    m_lanes.push_back(
        LaneTone{t.saturation, t.intensity, float(std::cos(double(t.hue))), float(std::sin(double(t.hue)))});
  }
}

// Returns a bit for each of four pixels that may score above 0. A clear bit is certain, a set bit
// is only a maybe that the full formula settles later. A side of 0 marks a lane that is dropped
// outright, as operator() does for a negative hue.
int ToneMembership::mayCount4(const float* saturation, const float* intensity, const float* cosine,
                              const float* side) const {
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
  const __m128 sd = _mm_loadu_ps(side);
  const __m128 grey = _mm_cmpeq_ps(sd, zero);
  // Without a usable bound only the lanes with side 0 are dropped; the exclusive or turns drop
  // bits into keep bits.
  if (!m_laneCut) return _mm_movemask_ps(grey) ^ 15;
  const __m128 S = _mm_loadu_ps(saturation), I = _mm_loadu_ps(intensity), c = _mm_loadu_ps(cosine);
  // The bound holds for saturations of the HSI scale and cosines that are
  // numbers (the clamp keeps them within -1..1).
  const __m128 usual = _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(S, zero), _mm_cmple_ps(S, one)), _mm_cmpord_ps(c, c));
  // cos(hue - tone hue) from the hue's cosine and sine, the sine being
  // ±√((1 - c)(1 + c)) by the side, without forming the hue: the float
  // cosine of the float hue difference is within a few millionths of it.
  const __m128 sine = _mm_mul_ps(sd, _mm_sqrt_ps(_mm_mul_ps(_mm_sub_ps(one, c), _mm_add_ps(one, c))));
  // The radicand is then known to a few millionths; taken this much lower it
  // is surely no more than the one formed, and so is every later step,
  // since each rounds monotonically and uses the same ds and di.
  const __m128 slack = _mm_set1_ps(1e-3f), two = _mm_set1_ps(2.0f);
  // These weights repeat those of operator(). Raising one here alone would push the bound above
  // the true spacing and lose pixels that should be in the mask.
  const __m128 kSpread = _mm_set1_ps(8.5f), kS = _mm_set1_ps(0.12f), kI = _mm_set1_ps(0.3f);
  const __m128 minusK = _mm_set1_ps(-m_k), below = _mm_set1_ps(m_belowF);
  // Starts all set and is narrowed by each tone, so a lane is dropped only if it is out of reach
  // of them all. With no tones every usual lane is dropped, which agrees with a membership of 0.
  __m128 cut = _mm_castsi128_ps(_mm_set1_epi32(-1));
  for (const LaneTone& t : m_lanes) {
    const __m128 ts = _mm_set1_ps(t.saturation);
    const __m128 cosDh = _mm_add_ps(_mm_mul_ps(c, _mm_set1_ps(t.cosine)), _mm_mul_ps(sine, _mm_set1_ps(t.sine)));
    const __m128 root = _mm_sqrt_ps(_mm_mul_ps(S, ts));
    const __m128 radicand = _mm_sub_ps(_mm_add_ps(S, ts), _mm_mul_ps(_mm_mul_ps(two, root), cosDh));
    // The clamp keeps the square root defined: for equal colours the radicand is near 0, the slack
    // takes it below, and the bound becomes 0, so the pixel is kept.
    const __m128 low = _mm_max_ps(_mm_sub_ps(radicand, slack), zero);
    const __m128 ds = _mm_sub_ps(S, ts), di = _mm_sub_ps(I, _mm_set1_ps(t.intensity));
    const __m128 bound = _mm_add_ps(_mm_add_ps(_mm_mul_ps(kSpread, _mm_sqrt_ps(low)), _mm_mul_ps(kS, _mm_mul_ps(ds, ds))),
                                    _mm_mul_ps(kI, _mm_mul_ps(di, di)));
    // For example, two saturations of 0.25 at a right angle in hue, with equal intensity, give a
    // radicand of 0.5, lowered to 0.499, and a bound of about 6.0. With k = 1.05 the exponent is
    // -6.3, far below -0.694, and the tone is ruled out.
    cut = _mm_and_ps(cut, _mm_cmplt_ps(_mm_mul_ps(minusK, bound), below));
  }
  // A lane that is not usual, such as one whose saturation or cosine is NaN, fails the comparisons
  // and is kept for the full formula.
  return _mm_movemask_ps(_mm_or_ps(grey, _mm_and_ps(usual, cut))) ^ 15;
}

// The reference form that the lane versions must reproduce. Hue is taken as an angle and
// √saturation as a radius, so the radicand is the squared distance between two points by the law
// of cosines. With equal hues, saturations 0.36 and 0.25 and intensities 0.6 and 0.5, the radicand
// is 0.01 and the spacing about 0.854; at k = 1.05 this scores 0.41, kept at latitude 0.7 but cut
// to 0 at 0.5.
float ToneMembership::operator()(float H, float S, float I) const {
  if (H < 0.0f) return 0.0f;
  const float k = m_k;
  float maskVal = 0.0f;
  for (const ToneColour& t : m_tones) {
    const float ds = S - t.saturation, di = I - t.intensity;
    if (m_cut) {
      // The spacing is this plus a term that is never negative, and rounding
      // keeps that order; with k > 0 the exponent can only be lower still.
      const float least = 0.12f * (ds * ds) + 0.3f * (di * di);
      if (double(-k * least) < m_below) continue;
    }
    // Hue is circular, so a difference of π or more is taken the other way round: 6.0 against 0.2
    // gives 5.8, which becomes about 0.48. The negated test also sends NaN down this branch, as
    // the lane forms do.
    float dh = std::fabs(H - t.hue);
    if (!(double(dh) < kPiD)) dh = kTwoPiF - dh;
    // Rounding can take the radicand a hair below zero for equal colours.
    const float radicand = std::max(S + t.saturation - 2.0f * std::sqrt(S * t.saturation) * std::cos(dh), 0.0f);
    const float spacing = 8.5f * std::sqrt(radicand) + 0.12f * (ds * ds) + 0.3f * (di * di);
    float m = std::exp(-k * spacing);
    // A score equal to the threshold survives; only lower ones are cleared.
    if (m < 1.0f - m_latitude) m = 0.0f;
    maskVal = std::max(maskVal, m);
  }
  return maskVal;
}

// Scores up to four pixels at once. Bit l of lanes says whether lane l holds a pixel; the others
// come out as 0. Unlike operator() there is no test for a negative hue, so such pixels have to be
// left out beforehand.
void ToneMembership::four(const float* hue, const float* saturation, const float* intensity, int lanes,
                          float* out) const {
  const __m128 zero = _mm_setzero_ps(), two = _mm_set1_ps(2.0f);
  const __m128 H = _mm_loadu_ps(hue), S = _mm_loadu_ps(saturation), I = _mm_loadu_ps(intensity);
  const __m128 minusK = _mm_set1_ps(-m_k), least = _mm_set1_ps(1.0f - m_latitude), below = _mm_set1_ps(m_belowF);
  const __m128 kSpread = _mm_set1_ps(8.5f), kS = _mm_set1_ps(0.12f), kI = _mm_set1_ps(0.3f);
  // The floats under the double π are those under the float just above it.
  const __m128 pi = _mm_set1_ps(firstFloatNotBelow(kPiD)), twoPi = _mm_set1_ps(kTwoPiF);
  const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  __m128 maskVal = zero;
  alignas(16) float dhs[4], cosines[4], exponents[4], memberships[4];
  for (const ToneColour& t : m_tones) {
    const __m128 ts = _mm_set1_ps(t.saturation);
    const __m128 ds = _mm_sub_ps(S, ts), di = _mm_sub_ps(I, _mm_set1_ps(t.intensity));
    const __m128 ds2 = _mm_mul_ps(kS, _mm_mul_ps(ds, ds)), di2 = _mm_mul_ps(kI, _mm_mul_ps(di, di));
    int use = lanes;
    // Lanes drop out for this tone only; the next tone starts again from the full set, since a
    // pixel far from one tone may be close to another.
    if (m_cut) use &= ~_mm_movemask_ps(_mm_cmplt_ps(_mm_mul_ps(minusK, _mm_add_ps(ds2, di2)), below));
    if (!use) continue;
    __m128 dh = _mm_and_ps(_mm_sub_ps(H, _mm_set1_ps(t.hue)), absMask);
    const __m128 near = _mm_cmplt_ps(dh, pi);
    dh = _mm_or_ps(_mm_and_ps(near, dh), _mm_andnot_ps(near, _mm_sub_ps(twoPi, dh)));
    _mm_store_ps(dhs, dh);
    // The cosine, and the exponential below, go lane by lane through the same library calls as
    // operator(), so that the results agree; lanes not in use skip the cost.
    for (int l = 0; l < 4; ++l) cosines[l] = (use >> l) & 1 ? std::cos(dhs[l]) : 0.0f;
    const __m128 product = _mm_mul_ps(_mm_mul_ps(two, _mm_sqrt_ps(_mm_mul_ps(S, ts))), _mm_load_ps(cosines));
    __m128 radicand = _mm_sub_ps(_mm_add_ps(S, ts), product);
    // Picks as std::max(radicand, 0) does, the sign of a zero included.
    radicand = _mm_andnot_ps(_mm_cmplt_ps(radicand, zero), radicand);
    const __m128 spacing = _mm_add_ps(_mm_add_ps(_mm_mul_ps(kSpread, _mm_sqrt_ps(radicand)), ds2), di2);
    _mm_store_ps(exponents, _mm_mul_ps(minusK, spacing));
    for (int l = 0; l < 4; ++l) memberships[l] = (use >> l) & 1 ? std::exp(exponents[l]) : 0.0f;
    __m128 m = _mm_load_ps(memberships);
    m = _mm_andnot_ps(_mm_cmplt_ps(m, least), m);
    // As std::max(maskVal, m): m only where it is the larger.
    maskVal = _mm_max_ps(m, maskVal);
  }
  _mm_storeu_ps(out, maskVal);
}

// Lets single functions use AVX2 while the rest of the file is built for the baseline processor.
// They may only run once the processor is known to support it, hence the wideLanes() tests before
// each entry.
#define TAVRO_TONE_W256 __attribute__((target("avx2")))

// The eight-lane forms of mayCount4 and four: every lane with the same
// single-precision operations, in the same order.
struct ToneLanes8 {
  // Bits 0 to 7 have the same meaning as in mayCount4. A change to the bound or its constants has
  // to be made in both, or the set of surviving pixels would depend on the processor.
  TAVRO_TONE_W256 static int mayCount8(const ToneMembership& tm, const float* saturation, const float* intensity,
                                       const float* cosine, const float* side) {
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f);
    const __m256 sd = _mm256_loadu_ps(side);
    const __m256 grey = _mm256_cmp_ps(sd, zero, _CMP_EQ_OQ);
    if (!tm.m_laneCut) return _mm256_movemask_ps(grey) ^ 255;
    const __m256 S = _mm256_loadu_ps(saturation), I = _mm256_loadu_ps(intensity), c = _mm256_loadu_ps(cosine);
    const __m256 usual = _mm256_and_ps(_mm256_and_ps(_mm256_cmp_ps(S, zero, _CMP_GE_OQ), _mm256_cmp_ps(S, one, _CMP_LE_OQ)),
                                       _mm256_cmp_ps(c, c, _CMP_ORD_Q));
    const __m256 sine =
        _mm256_mul_ps(sd, _mm256_sqrt_ps(_mm256_mul_ps(_mm256_sub_ps(one, c), _mm256_add_ps(one, c))));
    const __m256 slack = _mm256_set1_ps(1e-3f), two = _mm256_set1_ps(2.0f);
    const __m256 kSpread = _mm256_set1_ps(8.5f), kS = _mm256_set1_ps(0.12f), kI = _mm256_set1_ps(0.3f);
    const __m256 minusK = _mm256_set1_ps(-tm.m_k), below = _mm256_set1_ps(tm.m_belowF);
    __m256 cut = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
    for (const ToneMembership::LaneTone& t : tm.m_lanes) {
      const __m256 ts = _mm256_set1_ps(t.saturation);
      const __m256 cosDh =
          _mm256_add_ps(_mm256_mul_ps(c, _mm256_set1_ps(t.cosine)), _mm256_mul_ps(sine, _mm256_set1_ps(t.sine)));
      const __m256 root = _mm256_sqrt_ps(_mm256_mul_ps(S, ts));
      const __m256 radicand = _mm256_sub_ps(_mm256_add_ps(S, ts), _mm256_mul_ps(_mm256_mul_ps(two, root), cosDh));
      const __m256 low = _mm256_max_ps(_mm256_sub_ps(radicand, slack), zero);
      const __m256 ds = _mm256_sub_ps(S, ts), di = _mm256_sub_ps(I, _mm256_set1_ps(t.intensity));
      const __m256 bound =
          _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(kSpread, _mm256_sqrt_ps(low)), _mm256_mul_ps(kS, _mm256_mul_ps(ds, ds))),
                        _mm256_mul_ps(kI, _mm256_mul_ps(di, di)));
      cut = _mm256_and_ps(cut, _mm256_cmp_ps(_mm256_mul_ps(minusK, bound), below, _CMP_LT_OQ));
    }
    return _mm256_movemask_ps(_mm256_or_ps(grey, _mm256_and_ps(usual, cut))) ^ 255;
  }

  // Appends the tile indices of the row's possible pixels to at, in ascending order. A row of 13
  // is taken as 8, then 4, then 1.
  TAVRO_TONE_W256 static int row(const ToneMembership& tm, const float* saturation, const float* intensity,
                                 const float* cosine, const float* side, int first, int n, int* at) {
    int count = 0, k = 0;
    for (; k + 8 <= n; k += 8) {
      const int i = first + k;
      int bits = mayCount8(tm, saturation + i, intensity + i, cosine + i, side + i);
      // Takes set bits from the lowest up: 00100100 in binary appends i + 2, then i + 5, each pass
      // clearing the bit just used.
      while (bits) {
        at[count++] = i + __builtin_ctz(unsigned(bits));
        bits &= bits - 1;
      }
    }
    for (; k < n; k += 4) {
      const int i = first + k;
      // The load still takes four floats when fewer remain, so the arrays must be readable up to
      // three elements past the row. The mask discards those extra lanes; with one pixel left it
      // is 1.
      int bits = tm.mayCount4(saturation + i, intensity + i, cosine + i, side + i) & ((1 << std::min(4, n - k)) - 1);
      while (bits) {
        at[count++] = i + __builtin_ctz(unsigned(bits));
        bits &= bits - 1;
      }
    }
    return count;
  }

  // Must stay in step with four, down to the order of the additions, because floating-point sums
  // change with their order.
  TAVRO_TONE_W256 static __m256 four8(const ToneMembership& tm, __m256 H, __m256 S, __m256 I, int lanes) {
    const __m256 zero = _mm256_setzero_ps(), two = _mm256_set1_ps(2.0f);
    const __m256 minusK = _mm256_set1_ps(-tm.m_k), least = _mm256_set1_ps(1.0f - tm.m_latitude),
                 below = _mm256_set1_ps(tm.m_belowF);
    const __m256 kSpread = _mm256_set1_ps(8.5f), kS = _mm256_set1_ps(0.12f), kI = _mm256_set1_ps(0.3f);
    const __m256 pi = _mm256_set1_ps(firstFloatNotBelow(kPiD)), twoPi = _mm256_set1_ps(kTwoPiF);
    const __m256 absMask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    __m256 maskVal = zero;
    alignas(32) float dhs[8], cosines[8], exponents[8], memberships[8];
    for (const ToneColour& t : tm.m_tones) {
      const __m256 ts = _mm256_set1_ps(t.saturation);
      const __m256 ds = _mm256_sub_ps(S, ts), di = _mm256_sub_ps(I, _mm256_set1_ps(t.intensity));
      const __m256 ds2 = _mm256_mul_ps(kS, _mm256_mul_ps(ds, ds)), di2 = _mm256_mul_ps(kI, _mm256_mul_ps(di, di));
      int use = lanes;
      if (tm.m_cut)
        use &= ~_mm256_movemask_ps(_mm256_cmp_ps(_mm256_mul_ps(minusK, _mm256_add_ps(ds2, di2)), below, _CMP_LT_OQ));
      // When the early cut has removed every lane in use, the tone cannot raise the maximum and
      // its costly part is skipped.
      if (!use) continue;
      __m256 dh = _mm256_and_ps(_mm256_sub_ps(H, _mm256_set1_ps(t.hue)), absMask);
      const __m256 near = _mm256_cmp_ps(dh, pi, _CMP_LT_OQ);
      dh = _mm256_or_ps(_mm256_and_ps(near, dh), _mm256_andnot_ps(near, _mm256_sub_ps(twoPi, dh)));
      _mm256_store_ps(dhs, dh);
      for (int l = 0; l < 8; ++l) cosines[l] = (use >> l) & 1 ? std::cos(dhs[l]) : 0.0f;
      const __m256 product =
          _mm256_mul_ps(_mm256_mul_ps(two, _mm256_sqrt_ps(_mm256_mul_ps(S, ts))), _mm256_load_ps(cosines));
      __m256 radicand = _mm256_sub_ps(_mm256_add_ps(S, ts), product);
      radicand = _mm256_andnot_ps(_mm256_cmp_ps(radicand, zero, _CMP_LT_OQ), radicand);
      const __m256 spacing = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(kSpread, _mm256_sqrt_ps(radicand)), ds2), di2);
      _mm256_store_ps(exponents, _mm256_mul_ps(minusK, spacing));
      for (int l = 0; l < 8; ++l) memberships[l] = (use >> l) & 1 ? std::exp(exponents[l]) : 0.0f;
      __m256 m = _mm256_load_ps(memberships);
      m = _mm256_andnot_ps(_mm256_cmp_ps(m, least, _CMP_LT_OQ), m);
      maskVal = _mm256_max_ps(m, maskVal);
    }
    return maskVal;
  }

  // The inputs are laid out differently: hue is packed in list order, while saturation and
  // intensity are whole-tile arrays read through at. The output is packed like hue.
  TAVRO_TONE_W256 static void many(const ToneMembership& tm, const float* hue, const float* saturation,
                                   const float* intensity, const int* at, int count, float* out) {
    int j = 0;
    for (; j + 8 <= count; j += 8) {
      // Gathers from the tile arrays by index; the scale of 4 is the byte size of a float.
      const __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + j));
      _mm256_storeu_ps(out + j, four8(tm, _mm256_loadu_ps(hue + j), _mm256_i32gather_ps(saturation, index, 4),
                                      _mm256_i32gather_ps(intensity, index, 4), 255));
    }
    // With nothing left over, as for a count of 0 or 16, the padded pass is not needed.
    if (j == count) return;
    const int m = count - j;
    // The remainder is padded with zeros so that all lanes hold defined values, and the lane mask
    // keeps the padding out. A count of 19 leaves m = 3 and a mask of 7.
    alignas(32) float H[8] = {}, S[8] = {}, I[8] = {}, value[8];
    for (int l = 0; l < m; ++l) H[l] = hue[j + l], S[l] = saturation[at[j + l]], I[l] = intensity[at[j + l]];
    _mm256_store_ps(value, four8(tm, _mm256_load_ps(H), _mm256_load_ps(S), _mm256_load_ps(I), (1 << m) - 1));
    std::copy(value, value + m, out + j);
  }
};

// Returns how many indices were written; at needs room for n of them, as every pixel of the row
// may survive.
int ToneMembership::mayCountRow(const float* saturation, const float* intensity, const float* cosine,
                                const float* side, int first, int n, int* at) const {
  if (DataStorage::Simd::wideLanes()) return ToneLanes8::row(*this, saturation, intensity, cosine, side, first, n, at);
  int count = 0;
  for (int k = 0; k < n; k += 4) {
    const int i = first + k;
    int bits = mayCount4(saturation + i, intensity + i, cosine + i, side + i) & ((1 << std::min(4, n - k)) - 1);
    while (bits) {
      at[count++] = i + __builtin_ctz(unsigned(bits));
      bits &= bits - 1;
    }
  }
  return count;
}

// The hues must stand in the same order as the indices in at, since out[j] combines hue[j] with
// the saturation and intensity at at[j].
void ToneMembership::many(const float* hue, const float* saturation, const float* intensity, const int* at,
                          int count, float* out) const {
  if (DataStorage::Simd::wideLanes()) return ToneLanes8::many(*this, hue, saturation, intensity, at, count, out);
  for (int j = 0; j < count; j += 4) {
    const int m = std::min(4, count - j);
    alignas(16) float H[4] = {}, S[4] = {}, I[4] = {}, value[4];
    for (int l = 0; l < m; ++l) H[l] = hue[j + l], S[l] = saturation[at[j + l]], I[l] = intensity[at[j + l]];
    four(H, S, I, (1 << m) - 1, value);
    std::copy(value, value + m, out + j);
  }
}

// Writes the mask for rect and returns false when the work is cancelled or a GPU step reports
// failure; mask may then be partly written.
bool BriselMasking(BriselGPUFilter* gpu, const Point& topLeft, const Point& bottomRight, const s_briselPrecalc* cache,
                   const PixelPlane& hsi, const PixelPlane& source, const ToneMaskParams& params, DataChannel& mask,
                   ProgressData* progress, QString& /*error*/) {
  const Rect rect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
  // With no colour to match, the whole area is selected. This returns before the progress range is
  // pushed, so there is none to pop.
  if (isManualWithoutColours(params)) {
    const uint8_t full = 255;
    mask.fill(rect, &full);
    return true;
  }
  qWarning("BriselMasking() started, %s GPU", gpu ? "use" : "no");
  const MaskShape shape = maskShapeOf(params);
  const bool grey = (source.channelMask() & kColourChannels) == kGreyOnly;
  const bool automatic = params.kMAu == 1;
  const DataChannel* alpha = source.channel(kChannelAlpha);
  // Feathering can spread the mask onto fully transparent pixels, so it is clipped afterwards.
  // Without a feather, or with an alpha of one value throughout, the step is left out.
  const bool clip = alpha && !alpha->isUniform(nullptr) && shape.feather > 0.0f;

  if (progress) progress->pushRange();
  DataStorage::StageWeights weights;
  // A stage that will not run gets weight 0. These conditions mirror the branches below and have
  // to change with them, or the progress shares would no longer fit the work.
  weights.add(QStringLiteral("scan"), !grey && automatic && !cache ? 1.0 : 0.0);
  weights.add(QStringLiteral("make"), 1.0);
  weights.add(QStringLiteral("blur"), shape.feather > 0.0f ? 1.0 : 0.0);
  weights.add(QStringLiteral("clip"), clip ? 0.5 : 0.0);
  auto begin = [&](const char* name) {
    if (progress) progress->setProgress(weights.fraction(QString::fromLatin1(name)));
  };
  // Leaving after the range was pushed must go through here or through the end of the function, so
  // that each push has its pop.
  auto cancelled = [&]() {
    qWarning("BriselMasking() canceled");
    if (progress) progress->popRange();
    return false;
  };

  // Without an HSI plane the scan and the mask form it from the source tile
  // by tile, the same values without three whole float planes.
  const PixelPlane& hsiOrSource = HsiTiles::isHsiPlane(hsi) ? hsi : source;

  // The area grows by the margin so the blur finds real mask values beyond the edge, then is held
  // to the image: 100..200 with a margin of 8 becomes 92..208.
  Rect work(rect.left - shape.margin, rect.top - shape.margin, rect.right + shape.margin, rect.bottom + shape.margin);
  if (!work.isEmpty()) work = work.intersected(Rect(0, 0, source.width(), source.height()));
  // Unblurred values and the margin go into this separate channel, while mask itself is written by
  // the final copy or blur.
  DataChannel working(mask);

  std::vector<ToneColour> tones;
  std::vector<float> lums;
  const uint32_t colours[3] = {params.kMC1, params.kMC2, params.kMC3};
  if (grey) {
    if (automatic) {
      lums.push_back(kGreyAutoTone);
    } else {
      // A colour is reduced to its weighted luminance to compare with grey values: pure red,
      // 0xFFFF0000, becomes 0.299.
      for (uint32_t c : colours)
        if (colourSet(c))
          lums.push_back((0.299f * float((c >> 16) & 255) + 0.587f * float((c >> 8) & 255) + 0.114f * float(c & 255)) /
                         255.0f);
    }
  } else if (!automatic) {
    for (uint32_t c : colours)
      if (colourSet(c)) tones.push_back(toneOfColour(c));
  } else if (cache) {
    // The cached tone saves scanning the whole image again.
    tones.push_back(cache->autoTone);
  } else {
    begin("scan");
    // The scan covers the full image and not just rect, so the tone is the same whichever part is
    // being masked.
    if (gpu) {
      float found[3];
      if (!gpu->scanAuto(source, found, Point(0, 0), Point(source.width(), source.height()), progress))
        return cancelled();
      tones.push_back(ToneColour{found[0], found[1], found[2]});
    } else {
      tones.push_back(ScanAuto_PP(hsiOrSource, Rect(0, 0, hsiOrSource.width(), hsiOrSource.height()), progress));
    }
    // This has to come before the tone is used: ScanAuto_PP returns a tone even when stopped, and
    // a stopped scan leaves the sums empty, which gives the same zeros as an image without a
    // candidate.
    if (isCancelled(progress)) return cancelled();
  }

  StageClock::mark("mask scanned");
  begin("make");
  // All zeros is what finishToneScan returns when no pixel counted. Taken as a real tone it would
  // match dark, weakly saturated pixels. Reading tones[0] is valid because automatic colour mode
  // has added exactly one tone by now.
  if (!grey && automatic && tones[0].hue == 0.0f && tones[0].saturation == 0.0f && tones[0].intensity == 0.0f) {
    working.fill(work, nullptr);
    if (progress) {
      // One step for the whole area, so the share is used up.
      progress->pushRange();
      progress->beginSteps(1);
      progress->step();
      progress->popRange();
    }
  } else if (gpu && !grey) {
    std::vector<float> triples;
    // The tones are flattened to three floats each, in the order hue, saturation, intensity.
    for (const ToneColour& t : tones) triples.insert(triples.end(), {t.hue, t.saturation, t.intensity});
    if (!gpu->makeMask(source, working, triples, work.topLeft(), Point(work.right, work.bottom), progress,
                       shape.fuzziness, shape.latitude))
      return cancelled();
  } else if (gpu) {
    if (!gpu->makeMaskLum(*source.channel(kChannelGrey), working, lums, work.topLeft(), Point(work.right, work.bottom),
                          progress, shape.fuzziness, shape.latitude))
      return cancelled();
  } else if (!grey) {
    // One object serves all workers, which only read it through its const methods.
    const ToneMembership membership(tones, shape.fuzziness, shape.latitude);
    // The outer lambda makes a job with its own tile readers and writer, because those change
    // state as they move from tile to tile.
    forEachTileParallel(work, progress, [&]() {
      return [&, tiles = HsiTiles(hsiOrSource), w = DataChannel::TileReadWrite(working)](int tx, int ty,
                                                                                          const Rect& part) mutable {
        if (part.isEmpty()) return;
        const uint32_t t = tileNumber(working, tx, ty);
        tiles.loadDeferred(tx, ty, part);
        enterToWrite(w, t, part);
        const float* S = tiles.saturation();
        const float* I = tiles.intensity();
        uint8_t* out = w.as<uint8_t>();
        // Hue is already at hand when the tile comes from an HSI plane, so there is no arc cosine
        // to save and the plain form is used.
        if (!tiles.formed()) {
          const float* H = tiles.hue();
          for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x) {
              const int i = tileIndex(x, y);
              out[i] = storeRounded<uint8_t>(255.0f * membership(H[i], S[i], I[i]));
            }
          return;
        }
        // Formed from RGB: pixels too far from every tone are 0 without
        // their arc cosine, cosine and exponential.
        const float* C = tiles.cosine();
        const float* side = tiles.side();
        // The pixels that may count, in order: their hues, then their
        // memberships, go many at a time with every lane in use.
        const int n = part.width();
        // A tile has 64 × 64 pixels, so 4096 entries suffice even if all survive.
        int at[4096];
        int count = 0;
        for (int y = part.top; y < part.bottom; ++y) {
          const int row = tileIndex(part.left, y);
          // The row is cleared first because only the surviving pixels are written later.
          std::fill(out + row, out + row + n, uint8_t(0));
          count += membership.mayCountRow(S, I, C, side, row, n, at + count);
        }
        float hues[4096], values[4096];
        // The hues are formed only for the listed pixels and in list order, the packed layout that
        // many expects.
        huesAt(C, side, at, count, hues);
        membership.many(hues, S, I, at, count, values);
        for (int j = 0; j < count; ++j) out[at[j]] = storeRounded<uint8_t>(255.0f * values[j]);
      };
    });
  } else {
    const DataChannel* g = source.channel(kChannelGrey);
    const int type = g->type();
    forEachTileParallel(work, progress, [&]() {
      return [&, rg = DataChannel::TileReadOnly(g), w = DataChannel::TileReadWrite(working)](
                 int tx, int ty, const Rect& part) mutable {
        if (part.isEmpty() || type < -4 || type > -1) return;
        // The same tile number addresses both channels, so the grey channel and the working
        // channel need the same size and tile grid.
        const uint32_t t = tileNumber(working, tx, ty);
        rg.switchTo(t);
        enterToWrite(w, t, part);
        uint8_t* out = w.as<uint8_t>();
        // The type code picks the element type: -1 and -2 are 8- and 16-bit integers, -3 is float
        // and -4 is double.
        switch (type) {
          case -1: makeLumTile<uint8_t>(rg, out, part, lums, shape.fuzziness, shape.latitude); break;
          case -2: makeLumTile<uint16_t>(rg, out, part, lums, shape.fuzziness, shape.latitude); break;
          case -3: makeLumTile<float>(rg, out, part, lums, shape.fuzziness, shape.latitude); break;
          case -4: makeLumTile<double>(rg, out, part, lums, shape.fuzziness, shape.latitude); break;
        }
      };
    });
  }
  if (isCancelled(progress)) return cancelled();

  StageClock::mark("mask made");
  if (shape.feather <= 0.0f) {
    DataStorage::copy(mask, working, rect, rect.topLeft());
  } else {
    begin("blur");
    if (gpu) {
      if (!gpu->blurChannel(working, mask, rect, progress, shape.feather)) return cancelled();
    } else {
      blurChannel(working, mask, shape.feather, shape.feather, rect, mask.bounds(), progress, true);
    }
    if (isCancelled(progress)) return cancelled();
    if (clip) {
      begin("clip");
      const int type = alpha->type();
      forEachTileParallel(rect, progress, [&]() {
        return [&, ra = DataChannel::TileReadOnly(alpha), w = DataChannel::TileReadWrite(mask)](
                   int tx, int ty, const Rect& part) mutable {
          if (part.isEmpty()) return;
          const uint32_t t = tileNumber(mask, tx, ty);
          // Shortcut for a tile of one alpha value: if that is zero, the tile is emptied without
          // visiting its pixels. Comparing bytes works for each element type since a positive zero
          // is all zero bytes, and eight bytes hold the widest one.
          if (alpha->isTileUniform(t)) {
            double zero = 0.0;
            uint8_t value[8] = {};
            alpha->tileValue(t, value);
            if (std::memcmp(value, &zero, alpha->elementSize()) == 0) {
              mask.fillTile(t, nullptr);
              return;
            }
          }
          ra.switchTo(t), w.switchTo(t);
          uint8_t* out = w.as<uint8_t>();
          for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x) {
              const int i = tileIndex(x, y);
              bool zero = false;
              if (type == -1) zero = ra.as<uint8_t>()[i] == 0;
              else if (type == -2) zero = ra.as<uint16_t>()[i] == 0;
              else if (type == -3) zero = ra.as<float>()[i] == 0.0f;
              // Only a fully transparent pixel is cleared; partial alpha leaves the feathered
              // value as it is.
              if (zero) out[i] = 0;
            }
          w.release();
        };
      });
      if (isCancelled(progress)) return cancelled();
    }
  }
  qWarning("BriselMasking() finished");
  if (progress) progress->popRange();
  return true;
}

}  // namespace Tavro::Document::Filters

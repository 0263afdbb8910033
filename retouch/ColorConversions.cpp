/*
 * Converts pixel planes between RGB and YUV, from RGB to HSI, and from other colour models to a
 * float RGB working plane. The plane functions pick a template by sample type, walk the tiles in
 * parallel and hand rows to kernels that have SSE and scalar forms. HSI needs an arc cosine per
 * coloured pixel, so vector versions of it are checked bit for bit against the library once and
 * used only if they agree. HsiTiles gives stages hue, saturation and intensity tile by tile,
 * reading them directly or forming them from RGB in recycled buffers. The switches for the vector
 * paths and the working profile paths are process-wide atomics.
 */
#include "retouch/ColorConversions.h"

#include "cmm/Profile.h"
#include "retouch/LaneSamples.h"
#include "retouch/TileJob.h"
#include "storage/ChannelCopy.h"
#include "storage/ColorManagedCopy.h"

#include <QtGlobal>

#include <emmintrin.h>
#include <immintrin.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

// The working profiles are compiled into the colour engine's static library;
// Q_INIT_RESOURCE must be called from outside any namespace.
static void registerWorkingProfiles() { Q_INIT_RESOURCE(cmm_working_profiles); }

namespace Tavro::Document::Filters {

using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;
using namespace Detail;

const char* const kWorkingProfileCmyk = ":/profiles/Resources/AdobeRGB1998.icc";
const char* const kWorkingProfileLab = ":/profiles/Resources/ProPhoto.icm";

namespace {

constexpr double kTwoPiD = 6.283185307179586;
constexpr double kTwoThirdsPiD = 2.0943951023931953;
constexpr double kFourThirdsPiD = 4.1887902047863905;
// The sector tests in hsiToRgb compare in double, while the angle is shifted with these float
// values.
constexpr float kTwoThirdsPiF = 2.0943952f;
constexpr float kFourThirdsPiF = 4.1887903f;
constexpr double kThirdPiD = 1.0471975511965976;

// Despite its name this switch also governs the HSI rows. Conversions read it once before their
// tile loop, so a change doesn't split a running pass.
std::atomic<bool> g_yuvSse{true};

// The arrays an HsiTiles reader forms into: hue (or the hue's cosine),
// saturation, intensity and the hue's side, and four floats more so a
// reader may take the last pixels four at a time. Stages make a reader per
// job, so the buffers are kept for the next readers instead of being given
// back and faulted in afresh.
constexpr size_t kFormedFloats = 4 * 4096 + 4;
// A buffer takes 16388 floats, about 64 KB, so the pool keeps at most some 4 MB; further buffers
// are freed.
constexpr size_t kKeptFormedBuffers = 64;
std::mutex g_formedLock;
std::vector<std::unique_ptr<float[]>> g_formedBuffers;

// A buffer from the pool still holds its last reader's values, and only a new one is zeroed, so a
// reader must load a tile before it reads. The lock's scope ends before the allocation, which
// keeps other threads from waiting on it.
std::unique_ptr<float[]> takeFormedBuffer() {
  {
    const std::lock_guard<std::mutex> hold(g_formedLock);
    if (!g_formedBuffers.empty()) {
      std::unique_ptr<float[]> b = std::move(g_formedBuffers.back());
      g_formedBuffers.pop_back();
      return b;
    }
  }
  return std::unique_ptr<float[]>(new float[kFormedFloats]());
}
std::atomic<const char*> g_profileCmyk{kWorkingProfileCmyk};
std::atomic<const char*> g_profileLab{kWorkingProfileLab};

// Alpha of the output over the rectangle: the input's alpha when it has one,
// else opaque.
void alphaStep(const PixelPlane& in, PixelPlane& out, const Rect& rect) {
  // An output plane without alpha is accepted and left as it is.
  if (!out.hasChannel(kChannelAlpha)) return;
  DataChannel* dst = out.writableChannel(kChannelAlpha);
  if (const DataChannel* a = in.channel(kChannelAlpha)) {
    DataStorage::copy(*dst, *a, rect, rect.topLeft());
  } else {
    const float one = 1.0f;
    dst->fill(rect, &one);
  }
}

template <class T>
void rgbFractionsRow(const T* R, const T* G, const T* B, const void* a, int alphaType, int n, float* r, float* g,
                     float* b, bool sse);

template <class T>
bool rgbToYuvTiles(const PixelPlane& rgb, PixelPlane& yuv, const Rect& rect, ProgressData* progress) {
  DataChannel* oy = yuv.writableChannel(kChannelY);
  DataChannel* ou = yuv.writableChannel(kChannelU);
  DataChannel* ov = yuv.writableChannel(kChannelV);
  // U and V are written as a pair: if one is missing, the other isn't touched either.
  if (!ou || !ov) ou = ov = nullptr;
  const bool sse = g_yuvSse.load();
  const DataChannel& ref = *rgb.channel(kChannelRed);
  // The outer lambda makes a fresh worker with cursors of its own, so tile positions are not
  // shared between workers; the captured references are only read.
  return forEachTileParallel(rect, progress, [&]() {
    return [&, cr = DataChannel::TileReadOnly(rgb.channel(kChannelRed)),
            cg = DataChannel::TileReadOnly(rgb.channel(kChannelGreen)),
            cb = DataChannel::TileReadOnly(rgb.channel(kChannelBlue)), wy = DataChannel::TileReadWrite(oy),
            wu = DataChannel::TileReadWrite(ou),
            wv = DataChannel::TileReadWrite(ov)](int tx, int ty, const Rect& part) mutable {
      if (part.isEmpty()) return;
      // The number found on the red channel addresses the tiles of both planes, so input and
      // output must share one tile layout.
      const uint32_t t = tileNumber(ref, tx, ty);
      cr.switchTo(t), cg.switchTo(t), cb.switchTo(t);
      enterToWrite(wy, t, part);
      if (ou) enterToWrite(wu, t, part), enterToWrite(wv, t, part);
      alignas(16) float r[64], g[64], b[64];
      // A plane of Y alone: U and V are formed as always and dropped.
      alignas(16) float spareU[64], spareV[64];
      for (int y = part.top; y < part.bottom; ++y) {
        const int i = tileIndex(part.left, y);
        // Alpha is passed as null here: transparent pixels keep their colour in YUV, whereas the
        // HSI path turns them black.
        rgbFractionsRow(cr.as<T>() + i, cg.as<T>() + i, cb.as<T>() + i, nullptr, 0, part.width(), r, g, b, sse);
        rgbToYuvRow(r, g, b, wy.as<float>() + i, ou ? wu.as<float>() + i : spareU, ov ? wv.as<float>() + i : spareV,
                    part.width(), sse);
      }
    };
  });
}

// T is the sample type of the RGB output; the YUV input is read as float.
template <class T>
bool yuvToRgbTiles(const PixelPlane& yuv, PixelPlane& rgb, const Rect& rect, ProgressData* progress) {
  DataChannel* orr = rgb.writableChannel(kChannelRed);
  DataChannel* og = rgb.writableChannel(kChannelGreen);
  DataChannel* ob = rgb.writableChannel(kChannelBlue);
  const bool sse = g_yuvSse.load();
  return forEachTileParallel(rect, progress, [&]() {
    return
        [&, cy = DataChannel::TileReadOnly(yuv.channel(kChannelY)),
         cu = DataChannel::TileReadOnly(yuv.channel(kChannelU)), cv = DataChannel::TileReadOnly(yuv.channel(kChannelV)),
         wr = DataChannel::TileReadWrite(orr), wg = DataChannel::TileReadWrite(og),
         wb = DataChannel::TileReadWrite(ob)](int tx, int ty, const Rect& part) mutable {
          if (part.isEmpty()) return;
          const uint32_t t = tileNumber(*orr, tx, ty);
          cy.switchTo(t), cu.switchTo(t), cv.switchTo(t);
          enterToWrite(wr, t, part), enterToWrite(wg, t, part), enterToWrite(wb, t, part);
          alignas(16) float r[64], g[64], b[64];
          for (int y = part.top; y < part.bottom; ++y) {
            const int i = tileIndex(part.left, y);
            yuvToRgbRow(cy.as<float>() + i, cu.as<float>() + i, cv.as<float>() + i, r, g, b, part.width(), sse);
            T* pr = wr.as<T>() + i;
            T* pg = wg.as<T>() + i;
            T* pb = wb.as<T>() + i;
            // The inverse can leave the range 0 to 1 even for colours that came from RGB. Pure red
            // gives Y 0.299 and U -0.16874, and blue comes back as 0.299 - 1.772 * 0.16874, just
            // below zero.
            for (int k = 0; k < part.width(); ++k) {
              if constexpr (std::is_same_v<T, float>) {
                pr[k] = std::min(std::max(r[k], 0.0f), 1.0f);
                pg[k] = std::min(std::max(g[k], 0.0f), 1.0f);
                pb[k] = std::min(std::max(b[k], 0.0f), 1.0f);
              } else {
                pr[k] = fromFraction<T>(r[k]);
                pg[k] = fromFraction<T>(g[k]);
                pb[k] = fromFraction<T>(b[k]);
              }
            }
          }
        };
  });
}

// Whether the alpha sample k of a row of the given type is zero; types
// other than 8-bit, 16-bit and float count as opaque.
bool alphaZero(const void* a, int type, int k) {
  switch (type) {
    case -1: return static_cast<const uint8_t*>(a)[k] == 0;
    case -2: return static_cast<const uint16_t*>(a)[k] == 0;
    case -3: return static_cast<const float*>(a)[k] == 0.0f;
    default: return false;
  }
}

// All-ones lanes where the eight alpha samples at a are zero.
void alphaZeroLanes(const void* a, int type, __m128* lo, __m128* hi) {
  const __m128i zero = _mm_setzero_si128();
  if (type == -3) {
    const float* f = static_cast<const float*>(a);
    *lo = _mm_cmpeq_ps(_mm_loadu_ps(f), _mm_setzero_ps());
    *hi = _mm_cmpeq_ps(_mm_loadu_ps(f + 4), _mm_setzero_ps());
    return;
  }
  // All integer cases are brought to eight 16-bit words so one comparison serves them; the value
  // one for unknown types never matches zero and so counts as opaque.
  __m128i words;
  if (type == -1)
    words = _mm_unpacklo_epi8(_mm_loadl_epi64(static_cast<const __m128i*>(a)), zero);
  else if (type == -2)
    words = _mm_loadu_si128(static_cast<const __m128i*>(a));
  else
    words = _mm_set1_epi16(1);
  // A matching word is 0xFFFF. Interleaving the mask with itself widens it to 0xFFFFFFFF, the
  // full-lane mask the float operations need.
  const __m128i z = _mm_cmpeq_epi16(words, zero);
  *lo = _mm_castsi128_ps(_mm_unpacklo_epi16(z, z));
  *hi = _mm_castsi128_ps(_mm_unpackhi_epi16(z, z));
}

// n pixels of a tile row as fractions, zero where alpha (a row of the
// given type, or null) is zero; the lanes give the values fraction() gives.
template <class T>
void rgbFractionsRow(const T* R, const T* G, const T* B, const void* a, int alphaType, int n, float* r, float* g,
                     float* b, bool sse) {
  // The stores below are aligned, so r, g and b must start on a 16-byte boundary. Steps of eight
  // floats keep that alignment, and the scalar loop takes the up to seven pixels left over.
  int k = 0;
  if (sse) {
    const size_t alphaSize = alphaType == -1 ? 1 : alphaType == -2 ? 2 : 4;
    for (; k + 8 <= n; k += 8) {
      __m128 lanes[3][2];
      loadFractions8(R + k, &lanes[0][0], &lanes[0][1]);
      loadFractions8(G + k, &lanes[1][0], &lanes[1][1]);
      loadFractions8(B + k, &lanes[2][0], &lanes[2][1]);
      if (a) {
        __m128 lo, hi;
        alphaZeroLanes(static_cast<const uint8_t*>(a) + size_t(k) * alphaSize, alphaType, &lo, &hi);
        // Clearing the lanes makes a transparent pixel black whatever colour is stored under it,
        // so hidden colours don't reach the HSI values.
        for (auto& c : lanes) c[0] = _mm_andnot_ps(lo, c[0]), c[1] = _mm_andnot_ps(hi, c[1]);
      }
      _mm_store_ps(r + k, lanes[0][0]), _mm_store_ps(r + k + 4, lanes[0][1]);
      _mm_store_ps(g + k, lanes[1][0]), _mm_store_ps(g + k + 4, lanes[1][1]);
      _mm_store_ps(b + k, lanes[2][0]), _mm_store_ps(b + k + 4, lanes[2][1]);
    }
  }
  for (; k < n; ++k) {
    const bool transparent = a && alphaZero(a, alphaType, k);
    r[k] = transparent ? 0.0f : fraction<T>(R[k]);
    g[k] = transparent ? 0.0f : fraction<T>(G[k]);
    b[k] = transparent ? 0.0f : fraction<T>(B[k]);
  }
}

// The HSI of the part of one tile from the RGB (and alpha) cursors standing
// on it, into arrays indexed like the tile; with a side array the hue is
// left as its cosine (in h) and its side.
template <class T>
void hsiOfTilePart(const DataChannel::TileReadOnly& cr, const DataChannel::TileReadOnly& cg,
                   const DataChannel::TileReadOnly& cb, const DataChannel::TileReadOnly* ca, int alphaType,
                   uint32_t alphaSize, const Rect& part, float* h, float* s, float* in, float* side, bool sse) {
  // One tile row at a time passes through these buffers. They are filled from index 0, while the
  // tile and the output arrays are addressed from i, the position of the part's left edge.
  alignas(16) float r[64], g[64], b[64];
  for (int y = part.top; y < part.bottom; ++y) {
    const int i = tileIndex(part.left, y);
    const void* a = nullptr;
    if (ca) a = static_cast<const uint8_t*>(ca->data()) + size_t(i) * size_t(alphaSize);
    rgbFractionsRow(cr.as<T>() + i, cg.as<T>() + i, cb.as<T>() + i, a, alphaType, part.width(), r, g, b, sse);
    if (side)
      rgbToHsiRowDeferred(r, g, b, h + i, side + i, s + i, in + i, part.width(), sse);
    else
      rgbToHsiRow(r, g, b, h + i, s + i, in + i, part.width(), sse);
  }
}

template <class T>
bool rgbToHsiTiles(const PixelPlane& rgb, PixelPlane& hsi, const Rect& rect, ProgressData* progress) {
  const DataChannel* alpha = rgb.channel(kChannelAlpha);
  // Without alpha the type is 0, which is never looked at because the alpha pointer stays null.
  const int alphaType = alpha ? alpha->type() : 0;
  const uint32_t alphaSize = alpha ? alpha->elementSize() : 0;
  DataChannel* oh = hsi.writableChannel(kChannelHue);
  DataChannel* os = hsi.writableChannel(kChannelSaturation);
  DataChannel* oi = hsi.writableChannel(kChannelIntensity);
  const bool sse = g_yuvSse.load();
  return forEachTileParallel(rect, progress, [&]() {
    return [&, cr = DataChannel::TileReadOnly(rgb.channel(kChannelRed)),
            cg = DataChannel::TileReadOnly(rgb.channel(kChannelGreen)),
            cb = DataChannel::TileReadOnly(rgb.channel(kChannelBlue)), ca = DataChannel::TileReadOnly(alpha),
            wh = DataChannel::TileReadWrite(oh), ws = DataChannel::TileReadWrite(os),
            wi = DataChannel::TileReadWrite(oi)](int tx, int ty, const Rect& part) mutable {
      if (part.isEmpty()) return;
      const uint32_t t = tileNumber(*oh, tx, ty);
      cr.switchTo(t), cg.switchTo(t), cb.switchTo(t);
      // The alpha cursor stands on no channel when the plane has none, so it is moved and passed
      // on only if there is one.
      if (alpha) ca.switchTo(t);
      enterToWrite(wh, t, part), enterToWrite(ws, t, part), enterToWrite(wi, t, part);
      hsiOfTilePart<T>(cr, cg, cb, alpha ? &ca : nullptr, alphaType, alphaSize, part, wh.as<float>(),
                       ws.as<float>(), wi.as<float>(), nullptr, sse);
    };
  });
}

}  // namespace

namespace Detail {

// Null brings back the built-in path. Only the pointer is stored, so the caller's string has to
// outlive its use, and the two paths are replaced one after the other, not as a pair.
void setWorkingProfilePaths(const char* cmyk, const char* lab) {
  g_profileCmyk = cmyk ? cmyk : kWorkingProfileCmyk;
  g_profileLab = lab ? lab : kWorkingProfileLab;
}

void setYuvSse(bool on) { g_yuvSse.store(on); }

// Pure red (1, 0, 0) gives Y 0.299, U -0.16874 and V 0.5; U and V are centred on zero, not on one
// half. Lanes and scalar remainder add in the same order, so that a pixel's result doesn't depend
// on its place in the row.
void rgbToYuvRow(const float* r, const float* g, const float* b, float* y, float* u, float* v, int n, bool sse) {
  int k = 0;
  if (sse) {
    const __m128 kYr = _mm_set1_ps(0.299f), kYg = _mm_set1_ps(0.587f), kYb = _mm_set1_ps(0.114f);
    const __m128 kUr = _mm_set1_ps(-0.16874f), kUg = _mm_set1_ps(0.33126f), kUb = _mm_set1_ps(0.5f);
    const __m128 kVr = _mm_set1_ps(0.5f), kVg = _mm_set1_ps(0.41869f), kVb = _mm_set1_ps(-0.08131f);
    for (; k + 4 <= n; k += 4) {
      const __m128 R = _mm_loadu_ps(r + k), G = _mm_loadu_ps(g + k), B = _mm_loadu_ps(b + k);
      _mm_storeu_ps(y + k, _mm_add_ps(_mm_mul_ps(kYb, B), _mm_add_ps(_mm_mul_ps(kYr, R), _mm_mul_ps(kYg, G))));
      _mm_storeu_ps(u + k, _mm_add_ps(_mm_mul_ps(kUb, B), _mm_sub_ps(_mm_mul_ps(kUr, R), _mm_mul_ps(kUg, G))));
      _mm_storeu_ps(v + k, _mm_add_ps(_mm_mul_ps(kVb, B), _mm_sub_ps(_mm_mul_ps(kVr, R), _mm_mul_ps(kVg, G))));
    }
  }
  for (; k < n; ++k) {
    const float R = r[k], G = g[k], B = b[k];
    y[k] = 0.114f * B + (0.299f * R + 0.587f * G);
    u[k] = 0.5f * B + (-0.16874f * R - 0.33126f * G);
    v[k] = -0.08131f * B + (0.5f * R - 0.41869f * G);
  }
}

namespace {

// Four pixels' intensity, saturation, clamped hue cosine and side, as
// rgbToHsi forms them. Each min and max takes its operands in the order
// that makes it pick as std::min and std::max do.
inline void hsiLanes(__m128 R, __m128 G, __m128 B, __m128* I, __m128* S, __m128* cosine, __m128* side) {
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), minusOne = _mm_set1_ps(-1.0f);
  const __m128 two = _mm_set1_ps(2.0f), three = _mm_set1_ps(3.0f);
  *I = _mm_div_ps(_mm_add_ps(_mm_add_ps(R, B), G), three);
  // The smallest component decides the saturation, so it is found before the division by
  // intensity.
  const __m128 m = _mm_min_ps(B, _mm_min_ps(G, R));
  // The division runs in every lane, also where the intensity is zero; this mask replaces such
  // results with 1. A positive minimum implies a positive intensity.
  const __m128 positive = _mm_cmpgt_ps(m, zero);
  *S = _mm_or_ps(_mm_and_ps(positive, _mm_sub_ps(one, _mm_div_ps(m, *I))), _mm_andnot_ps(positive, one));
  const __m128 rg = _mm_sub_ps(R, G), rb = _mm_sub_ps(R, B), gb = _mm_sub_ps(G, B);
  const __m128 d =
      _mm_mul_ps(two, _mm_add_ps(_mm_add_ps(_mm_mul_ps(rg, rg), _mm_mul_ps(rb, rb)), _mm_mul_ps(gb, gb)));
  const __m128 c = _mm_div_ps(_mm_sub_ps(_mm_sub_ps(_mm_mul_ps(two, R), G), B), _mm_sqrt_ps(d));
  *cosine = _mm_min_ps(one, _mm_max_ps(minusOne, c));
  // An arc cosine covers only half the circle, so the side says which half: 1 where b <= g, -1
  // where b > g. It is zeroed below for greys, which have no hue.
  const __m128 upper = _mm_cmple_ps(B, G);
  const __m128 signed1 = _mm_or_ps(_mm_and_ps(upper, one), _mm_andnot_ps(upper, minusOne));
  *side = _mm_andnot_ps(_mm_cmpeq_ps(d, zero), signed1);
}

// The scalar form of hsiLanes.
inline void hsiParts(float r, float g, float b, float* I, float* S, float* cosine, float* side) {
  *I = ((r + b) + g) / 3.0f;
  // For (0.8, 0.4, 0.2) the intensity is 0.4667, the saturation 1 - 0.2 / 0.4667 = 0.5714, d is
  // 1.12 and the cosine 1 / 1.0583 = 0.9449 with side 1. That is a hue of about 0.3335; with g and
  // b swapped it would be 2π less that.
  const float m = std::min(std::min(r, g), b);
  *S = m > 0.0f ? 1.0f - m / *I : 1.0f;
  const float rg = r - g, rb = r - b, gb = g - b;
  const float d = 2.0f * ((rg * rg + rb * rb) + gb * gb);
  // The three differences are all zero for a grey pixel, and the quotient below would be 0 / 0.
  // Side 0 marks the missing hue for later steps.
  if (d == 0.0f) {
    *cosine = 1.0f;
    *side = 0.0f;
    return;
  }
  // Rounding can push the quotient slightly past 1 or -1, where an arc cosine is NaN, hence the
  // clamp that follows.
  const float k = ((2.0f * r - g) - b) / std::sqrt(d);
  *cosine = std::min(std::max(k, -1.0f), 1.0f);
  *side = b <= g ? 1.0f : -1.0f;
}

}  // namespace

namespace {

// Takes a where the mask is set and b elsewhere, bit by bit, so mask lanes must be all ones or all
// zeros.
inline __m128 select(__m128 m, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b)); }

// The library's arc cosine for |x| < 1 (other lanes undefined): the
// constants and, path by path, the operations of its single-precision
// algorithm in their order. Adding a negative constant is subtracting its
// magnitude, and the products and sums it swaps are commutative, so each
// lane rounds as the library does.
inline __m128 acosInside(__m128 x) {
  // The scalar algorithm branches on the size and sign of x. Here the branches are all worked out
  // for all lanes and the masks pick one per lane at the end, so unused lanes may hold nonsense on
  // the way.
  const __m128 one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f);
  const __m128 pio2Hi = _mm_set1_ps(1.5707962513e+00f), pio2Lo = _mm_set1_ps(7.5497894159e-08f);
  const __m128 ax = _mm_and_ps(x, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)));
  const __m128 small = _mm_cmplt_ps(ax, half);
  const __m128 tiny = _mm_cmple_ps(ax, _mm_castsi128_ps(_mm_set1_epi32(0x32800000)));
  // The arithmetic shift spreads the sign bit over the lane, giving a full mask for negative
  // values.
  const __m128 negative = _mm_castsi128_ps(_mm_srai_epi32(_mm_castps_si128(x), 31));
  // The polynomial argument differs by path: x squared in the middle, (1 + x) / 2 for negative and
  // (1 - x) / 2 for positive outer values. It is chosen first so that one evaluation of p and q
  // serves the three.
  const __m128 z = select(small, _mm_mul_ps(x, x),
                          select(negative, _mm_mul_ps(_mm_add_ps(x, one), half), _mm_mul_ps(_mm_sub_ps(one, x), half)));
  // The order of these multiplications and additions fixes the rounding. Regrouping them, or
  // fusing them into multiply-adds, can change the last bit and make acosLanesAgree reject the
  // lanes.
  __m128 p = _mm_mul_ps(_mm_set1_ps(3.4793309169e-05f), z);
  p = _mm_mul_ps(_mm_add_ps(p, _mm_set1_ps(7.9153501429e-04f)), z);
  p = _mm_mul_ps(_mm_add_ps(p, _mm_set1_ps(-4.0055535734e-02f)), z);
  p = _mm_mul_ps(_mm_add_ps(p, _mm_set1_ps(2.0121252537e-01f)), z);
  p = _mm_mul_ps(_mm_add_ps(p, _mm_set1_ps(-3.2556581497e-01f)), z);
  p = _mm_mul_ps(_mm_add_ps(p, _mm_set1_ps(1.6666667163e-01f)), z);
  __m128 q = _mm_mul_ps(_mm_set1_ps(7.7038154006e-02f), z);
  q = _mm_mul_ps(_mm_add_ps(q, _mm_set1_ps(-6.8828397989e-01f)), z);
  q = _mm_mul_ps(_mm_add_ps(q, _mm_set1_ps(2.0209457874e+00f)), z);
  q = _mm_mul_ps(_mm_add_ps(q, _mm_set1_ps(-2.4033949375e+00f)), z);
  q = _mm_add_ps(q, one);
  const __m128 r = _mm_div_ps(p, q);
  // |x| < 0.5, and below 2^-26 the constant.
  const __m128 nearZero =
      select(tiny, _mm_add_ps(pio2Lo, pio2Hi), _mm_sub_ps(pio2Hi, _mm_sub_ps(x, _mm_sub_ps(pio2Lo, _mm_mul_ps(r, x)))));
  const __m128 s = _mm_sqrt_ps(z);
  const __m128 rs = _mm_mul_ps(r, s);
  // x <= -0.5.
  const __m128 w = _mm_add_ps(_mm_sub_ps(rs, pio2Lo), s);
  const __m128 below = _mm_sub_ps(_mm_set1_ps(3.1415925026e+00f), _mm_add_ps(w, w));
  // x >= 0.5: s split into its high bits df and the rest c.
  const __m128 df = _mm_and_ps(s, _mm_castsi128_ps(_mm_set1_epi32(int(0xFFFFF000u))));
  // c restores what cutting the low bits off s lost: df * df is exact in float, so z minus it
  // keeps the remainder. With s equal to df, c is zero.
  const __m128 c = _mm_div_ps(_mm_sub_ps(z, _mm_mul_ps(df, df)), _mm_add_ps(s, df));
  const __m128 v = _mm_add_ps(_mm_add_ps(rs, c), df);
  const __m128 above = _mm_add_ps(v, v);
  // The size test comes first: small negative values belong to the middle path, not to the one for
  // x <= -0.5.
  return select(small, nearZero, select(negative, below, above));
}

// The attribute lets these functions use AVX2 without building the whole file for it. On a
// processor without AVX2 they would fault, so callers test g_wideLanes first. The helpers carry
// the same target, which inlining into such functions requires.
#define TAVRO_HUE_W256 __attribute__((target("avx2")))
#define TAVRO_HUE_W256_INLINE __attribute__((target("avx2"), always_inline)) inline

TAVRO_HUE_W256_INLINE __m256 select8(__m256 m, __m256 a, __m256 b) {
  return _mm256_or_ps(_mm256_and_ps(m, a), _mm256_andnot_ps(m, b));
}
TAVRO_HUE_W256_INLINE __m256 splat8(float v) { return _mm256_set1_ps(v); }
TAVRO_HUE_W256_INLINE __m256 bits8(uint32_t v) { return _mm256_castsi256_ps(_mm256_set1_epi32(int(v))); }

// acosInside on eight lanes: the same operations in the same order.
TAVRO_HUE_W256_INLINE __m256 acosInside8(__m256 x) {
  // A change to acosInside must be repeated here step by step, since both are held to the
  // library's exact bits.
  const __m256 one = splat8(1.0f), half = splat8(0.5f);
  const __m256 pio2Hi = splat8(1.5707962513e+00f), pio2Lo = splat8(7.5497894159e-08f);
  const __m256 ax = _mm256_and_ps(x, bits8(0x7FFFFFFFu));
  const __m256 small = _mm256_cmp_ps(ax, half, _CMP_LT_OQ);
  const __m256 tiny = _mm256_cmp_ps(ax, bits8(0x32800000u), _CMP_LE_OQ);
  const __m256 negative = _mm256_castsi256_ps(_mm256_srai_epi32(_mm256_castps_si256(x), 31));
  const __m256 z =
      select8(small, _mm256_mul_ps(x, x),
              select8(negative, _mm256_mul_ps(_mm256_add_ps(x, one), half), _mm256_mul_ps(_mm256_sub_ps(one, x), half)));
  __m256 p = _mm256_mul_ps(splat8(3.4793309169e-05f), z);
  p = _mm256_mul_ps(_mm256_add_ps(p, splat8(7.9153501429e-04f)), z);
  p = _mm256_mul_ps(_mm256_add_ps(p, splat8(-4.0055535734e-02f)), z);
  p = _mm256_mul_ps(_mm256_add_ps(p, splat8(2.0121252537e-01f)), z);
  p = _mm256_mul_ps(_mm256_add_ps(p, splat8(-3.2556581497e-01f)), z);
  p = _mm256_mul_ps(_mm256_add_ps(p, splat8(1.6666667163e-01f)), z);
  __m256 q = _mm256_mul_ps(splat8(7.7038154006e-02f), z);
  q = _mm256_mul_ps(_mm256_add_ps(q, splat8(-6.8828397989e-01f)), z);
  q = _mm256_mul_ps(_mm256_add_ps(q, splat8(2.0209457874e+00f)), z);
  q = _mm256_mul_ps(_mm256_add_ps(q, splat8(-2.4033949375e+00f)), z);
  q = _mm256_add_ps(q, one);
  const __m256 r = _mm256_div_ps(p, q);
  const __m256 nearZero = select8(
      tiny, _mm256_add_ps(pio2Lo, pio2Hi),
      _mm256_sub_ps(pio2Hi, _mm256_sub_ps(x, _mm256_sub_ps(pio2Lo, _mm256_mul_ps(r, x)))));
  const __m256 s = _mm256_sqrt_ps(z);
  const __m256 rs = _mm256_mul_ps(r, s);
  const __m256 w = _mm256_add_ps(_mm256_sub_ps(rs, pio2Lo), s);
  const __m256 below = _mm256_sub_ps(splat8(3.1415925026e+00f), _mm256_add_ps(w, w));
  const __m256 df = _mm256_and_ps(s, bits8(0xFFFFF000u));
  const __m256 c = _mm256_div_ps(_mm256_sub_ps(z, _mm256_mul_ps(df, df)), _mm256_add_ps(s, df));
  const __m256 v = _mm256_add_ps(_mm256_add_ps(rs, c), df);
  const __m256 above = _mm256_add_ps(v, v);
  return select8(small, nearZero, select8(negative, below, above));
}

// Eight lanes of acosWith(x, true); wider lanes the library call.
TAVRO_HUE_W256 void acos8(const float* x, float* out) {
  const __m256 in = _mm256_loadu_ps(x);
  _mm256_storeu_ps(out, acosInside8(in));
  // Lanes with |x| >= 1 or NaN fail this ordered comparison and are computed again by the library
  // from the untouched input, so x and out must not be the same array.
  const int inside = _mm256_movemask_ps(_mm256_cmp_ps(_mm256_and_ps(in, bits8(0x7FFFFFFFu)), splat8(1.0f), _CMP_LT_OQ));
  if (inside != 255)
    for (int l = 0; l < 8; ++l)
      if (!((inside >> l) & 1)) out[l] = std::acos(x[l]);
}

// hueWith for the pixels at[0 .. count), eight at a time; the rest is left.
TAVRO_HUE_W256 int hues8(const float* cosine, const float* side, const int* at, int count, float* hue) {
  // Returns how many hues were written, a multiple of eight; huesAt goes on from there. The hues
  // are packed in the order of the index list, not placed at the pixels' positions.
  int k = 0;
  const __m256 zero = _mm256_setzero_ps();
  const __m256d twoPi = _mm256_set1_pd(6.283185307179586);
  for (; k + 8 <= count; k += 8) {
    const __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + k));
    const __m256 sd = _mm256_i32gather_ps(side, index, 4);
    const __m256 want = _mm256_cmp_ps(sd, zero, _CMP_NEQ_UQ);
    // A grey pixel gets cosine 0, which lies inside the fast range, so it never sends the group to
    // the slow library branch.
    const __m256 c = select8(want, _mm256_i32gather_ps(cosine, index, 4), zero);
    __m256 theta = acosInside8(c);
    const int inside =
        _mm256_movemask_ps(_mm256_cmp_ps(_mm256_and_ps(c, bits8(0x7FFFFFFFu)), splat8(1.0f), _CMP_LT_OQ));
    if (inside != 255) {
      alignas(32) float in[8], lanes[8];
      _mm256_store_ps(in, c);
      _mm256_store_ps(lanes, theta);
      for (int l = 0; l < 8; ++l)
        if (!((inside >> l) & 1)) lanes[l] = std::acos(in[l]);
      theta = _mm256_load_ps(lanes);
    }
    // The subtraction from 2π is done in double and rounded to float once, as in the four-lane
    // form; in float the last bit could differ.
    const __m128 lo = _mm256_cvtpd_ps(_mm256_sub_pd(twoPi, _mm256_cvtps_pd(_mm256_castps256_ps128(theta))));
    const __m128 hi = _mm256_cvtpd_ps(_mm256_sub_pd(twoPi, _mm256_cvtps_pd(_mm256_extractf128_ps(theta, 1))));
    const __m256 other = _mm256_insertf128_ps(_mm256_castps128_ps256(lo), hi, 1);
    const __m256 h = select8(_mm256_cmp_ps(sd, zero, _CMP_GT_OQ), theta, other);
    _mm256_storeu_ps(hue + k, select8(want, h, splat8(-2.0f)));
  }
  return k;
}

bool g_wideLanes = __builtin_cpu_supports("avx2");

// Inputs on every path of the algorithm and at its borders, both signs.
bool acosLanesAgree() {
  std::vector<float> probes;
  // Stepping through bit patterns instead of values spreads about 4000 probes evenly over the
  // exponents from 0 up to 1, so the tiny path gets its share too.
  for (uint32_t bits = 0; bits < 0x3F800000u; bits += 0x3F800000u / 4093u) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    probes.push_back(f);
  }
  // The neighbours on both sides of a path border are probed, since a wrong comparison would show
  // only there. For 1 just the lower neighbour is taken, because the lanes are undefined from 1
  // on.
  for (float edge : {0.5f, 0x1p-26f, 0x1p-25f, 1.0f}) {
    probes.push_back(std::nextafter(edge, 0.0f));
    if (edge < 1.0f) probes.push_back(edge), probes.push_back(std::nextafter(edge, 1.0f));
  }
  const size_t n = probes.size();
  // The count is fixed beforehand, because the loop appends to the vector it reads from.
  for (size_t k = 0; k < n; ++k) probes.push_back(-probes[k]);
  while (probes.size() % 4) probes.push_back(0.0f);
  for (size_t k = 0; k < probes.size(); k += 4) {
    alignas(16) float got[4];
    _mm_store_ps(got, acosInside(_mm_loadu_ps(&probes[k])));
    for (int l = 0; l < 4; ++l) {
      const float want = std::acos(probes[k + size_t(l)]);
      // Bits are compared instead of values, so a difference in the last place is enough to refuse
      // the lanes.
      if (std::memcmp(&want, &got[l], sizeof want) != 0) return false;
    }
  }
  if (g_wideLanes)
    for (size_t k = 0; k + 8 <= probes.size(); k += 8) {
      float got[8];
      acos8(&probes[k], got);
      for (int l = 0; l < 8; ++l) {
        const float want = std::acos(probes[k + size_t(l)]);
        if (std::memcmp(&want, &got[l], sizeof want) != 0) return false;
      }
    }
  return true;
}

// These switches choose the path at run time. Turning the lanes off sends everything to the
// library; turning the wide ones off leaves the four-lane form in use.
std::atomic<bool> g_acosLanesOn{true};
std::atomic<bool> g_acosWide{true};

bool acosLanesUsable() {
  // The check runs on the first call and its result is kept for the life of the process; the
  // language makes concurrent first callers wait for it. The switch is read afresh each time.
  static const bool agree = acosLanesAgree();
  return agree && g_acosLanesOn.load(std::memory_order_relaxed);
}

}  // namespace

bool acosLanesExact() { return acosLanesUsable(); }

void setAcosLanes(bool on) { g_acosLanesOn.store(on); }

void setAcosWide(bool on) { g_acosWide.store(on); }


namespace {

// With formed false the four values go to the library. With it true only lanes outside (-1, 1) do,
// so the usual case returns without leaving the registers.
inline __m128 acosWith(__m128 x, bool formed) {
  const __m128 ax = _mm_and_ps(x, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)));
  // Clear for |x| >= 1 and NaN.
  const int inside = _mm_movemask_ps(_mm_cmplt_ps(ax, _mm_set1_ps(1.0f)));
  if (formed && inside == 15) return acosInside(x);
  alignas(16) float in[4], lanes[4];
  _mm_store_ps(in, x);
  _mm_store_ps(lanes, formed ? acosInside(x) : x);
  for (int l = 0; l < 4; ++l)
    if (!formed || !((inside >> l) & 1)) lanes[l] = std::acos(in[l]);
  return _mm_load_ps(lanes);
}

// The hue is theta where the side is positive, 2π - theta where it is negative, and -2 where the
// side is zero or the lane wasn't asked for. hsiToRgb takes a negative hue as grey.
inline __m128 hueWith(__m128 cosine, __m128 side, __m128 asked, bool formed) {
  const __m128 want = _mm_and_ps(asked, _mm_cmpneq_ps(side, _mm_setzero_ps()));
  // Lanes not wanted take an arc cosine that never needs the library.
  const __m128 theta = acosWith(select(want, cosine, _mm_setzero_ps()), formed);
  // float(2π - double(theta)) where b > g.
  const __m128d twoPi = _mm_set1_pd(6.283185307179586);
  const __m128 lo = _mm_cvtpd_ps(_mm_sub_pd(twoPi, _mm_cvtps_pd(theta)));
  const __m128 hi = _mm_cvtpd_ps(_mm_sub_pd(twoPi, _mm_cvtps_pd(_mm_movehl_ps(theta, theta))));
  const __m128 other = _mm_movelh_ps(lo, hi);
  const __m128 hue = select(_mm_cmpgt_ps(side, _mm_setzero_ps()), theta, other);
  return select(want, hue, _mm_set1_ps(-2.0f));
}

// Bit l of the number turns on lane l: 5 sets lanes 0 and 2. The comparison with the bit itself
// makes the lane all ones.
inline __m128 laneMask(int lanes) {
  const __m128i bit = _mm_setr_epi32(1, 2, 4, 8);
  return _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(lanes), bit), bit));
}

}  // namespace

__m128 acosLanes(__m128 x) { return acosWith(x, acosLanesUsable()); }

__m128 hueLanes(__m128 cosine, __m128 side, int lanes) {
  return hueWith(cosine, side, laneMask(lanes), acosLanesUsable());
}

// Eight lanes, then four, then single values: 15 elements take one step of eight, one of four and
// three library calls. The paths agree bit for bit, so the split doesn't show in the result.
void acosRow(const float* x, int n, float* out) {
  const bool formed = acosLanesUsable();
  int k = 0;
  if (formed && g_wideLanes && g_acosWide.load(std::memory_order_relaxed))
    for (; k + 8 <= n; k += 8) acos8(x + k, out + k);
  for (; k + 4 <= n; k += 4) _mm_storeu_ps(out + k, acosWith(_mm_loadu_ps(x + k), formed));
  for (; k < n; ++k) out[k] = std::acos(x[k]);
}

// Computes hues just for the pixels listed in at, and writes them packed: hue[k] belongs to pixel
// at[k]. It suits cosines and sides from rgbToHsiRowDeferred when few hues are needed.
void huesAt(const float* cosine, const float* side, const int* at, int count, float* hue) {
  const bool formed = acosLanesUsable();
  int k = 0;
  if (formed && g_wideLanes && g_acosWide.load(std::memory_order_relaxed)) k = hues8(cosine, side, at, count, hue);
  for (; k + 4 <= count; k += 4) {
    const __m128 c = _mm_setr_ps(cosine[at[k]], cosine[at[k + 1]], cosine[at[k + 2]], cosine[at[k + 3]]);
    const __m128 sd = _mm_setr_ps(side[at[k]], side[at[k + 1]], side[at[k + 2]], side[at[k + 3]]);
    _mm_storeu_ps(hue + k, hueWith(c, sd, _mm_castsi128_ps(_mm_set1_epi32(-1)), formed));
  }
  if (k == count) return;
  // The last one to three pixels go through zero-filled arrays, so nothing is read past the index
  // list and the same kernel serves them.
  alignas(16) float c[4] = {}, sd[4] = {}, h[4];
  for (int l = 0; k + l < count; ++l) c[l] = cosine[at[k + l]], sd[l] = side[at[k + l]];
  // With two pixels left the mask is (1 << 2) - 1 = 3, lanes 0 and 1. Only that many results are
  // copied, so hue needs room for count values and no more.
  _mm_store_ps(h, hueWith(_mm_load_ps(c), _mm_load_ps(sd), laneMask((1 << (count - k)) - 1), formed));
  std::copy(h, h + (count - k), hue + k);
}

// Forms the hue at once, which costs an arc cosine per coloured pixel; the deferred version leaves
// that step to whoever reads the hue.
void rgbToHsiRow(const float* r, const float* g, const float* b, float* h, float* s, float* i, int n, bool sse) {
  int k = 0;
  if (sse) {
    for (; k + 4 <= n; k += 4) {
      __m128 I, S, c, sd;
      hsiLanes(_mm_loadu_ps(r + k), _mm_loadu_ps(g + k), _mm_loadu_ps(b + k), &I, &S, &c, &sd);
      _mm_storeu_ps(i + k, I);
      _mm_storeu_ps(s + k, S);
      _mm_storeu_ps(h + k, hueLanes(c, sd));
    }
  }
  for (; k < n; ++k) rgbToHsi(h + k, s + k, i + k, r[k], g[k], b[k]);
}

// Stores the clamped cosine and the side in place of the hue. A later hueAt or huesAt turns the
// pair into an angle, so both arrays must be kept together.
void rgbToHsiRowDeferred(const float* r, const float* g, const float* b, float* cosine, float* side, float* s,
                         float* i, int n, bool sse) {
  int k = 0;
  if (sse) {
    for (; k + 4 <= n; k += 4) {
      __m128 I, S, c, sd;
      hsiLanes(_mm_loadu_ps(r + k), _mm_loadu_ps(g + k), _mm_loadu_ps(b + k), &I, &S, &c, &sd);
      _mm_storeu_ps(i + k, I);
      _mm_storeu_ps(s + k, S);
      _mm_storeu_ps(cosine + k, c);
      _mm_storeu_ps(side + k, sd);
    }
  }
  for (; k < n; ++k) hsiParts(r[k], g[k], b[k], i + k, s + k, cosine + k, side + k);
}

// Results are not limited to 0 to 1 here; yuvToRgbTiles does that when it stores the samples.
void yuvToRgbRow(const float* y, const float* u, const float* v, float* r, float* g, float* b, int n, bool sse) {
  int k = 0;
  if (sse) {
    const __m128 kRv = _mm_set1_ps(1.402f), kGu = _mm_set1_ps(0.34414f), kGv = _mm_set1_ps(0.71414f),
                 kBu = _mm_set1_ps(1.772f);
    for (; k + 4 <= n; k += 4) {
      const __m128 Y = _mm_loadu_ps(y + k), U = _mm_loadu_ps(u + k), V = _mm_loadu_ps(v + k);
      _mm_storeu_ps(r + k, _mm_add_ps(Y, _mm_mul_ps(kRv, V)));
      _mm_storeu_ps(g + k, _mm_sub_ps(_mm_sub_ps(Y, _mm_mul_ps(kGu, U)), _mm_mul_ps(kGv, V)));
      _mm_storeu_ps(b + k, _mm_add_ps(Y, _mm_mul_ps(kBu, U)));
    }
  }
  for (; k < n; ++k) {
    const float Y = y[k], U = u[k], V = v[k];
    r[k] = Y + 1.402f * V;
    g[k] = (Y - 0.34414f * U) - 0.71414f * V;
    b[k] = Y + 1.772f * U;
  }
}

}  // namespace Detail

// Goes through the same parts as the deferred rows, so a hue formed now and one formed later from
// cosine and side come from the same numbers.
void rgbToHsi(float* h, float* s, float* i, float r, float g, float b) {
  float cosine, side;
  hsiParts(r, g, b, i, s, &cosine, &side);
  *h = hueOf(cosine, side);
}

void hsiToRgb(float* r, float* g, float* b, float h, float s, float i) {
  // Grey pixels carry a negative hue. Their saturation is ignored, which matters for black: it is
  // stored with saturation 1.
  if (h < 0.0f) {
    *r = *g = *b = i;
    return;
  }
  const double hd = h;
  // Gives the component that leads the sector. Within a sector x runs from 0 to 2π/3, so the angle
  // under the divisor stays within π/3 of zero and its cosine doesn't fall below about 0.5.
  auto lift = [&](float x) { return (s * std::cos(x) / std::cos(float(kThirdPiD - double(x))) + 1.0f) * i; };
  // Each sector sets its smallest component to (1 - s) * i, lifts the leading one, and takes the
  // third from the sum 3 * i, which preserves the intensity. Hue 0.3335, s 0.5714, i 0.4667 give b
  // 0.2, r 0.8 and g 1.4 - 0.8 - 0.2 = 0.4.
  if (hd <= kTwoThirdsPiD) {
    *b = (1.0f - s) * i;
    *r = lift(h);
    *g = 3.0f * i - *r - *b;
  } else if (hd <= kFourThirdsPiD) {
    const float x = h - kTwoThirdsPiF;
    *r = (1.0f - s) * i;
    *g = lift(x);
    *b = 3.0f * i - *r - *g;
  } else {
    // Everything above 4π/3 falls here, also the float 2π that lies just
    // above the double 2π: the result is always written.
    const float x = h - kFourThirdsPiF;
    *g = (1.0f - s) * i;
    *b = lift(x);
    *r = 3.0f * i - *g - *b;
  }
}

bool HsiTiles::isHsiPlane(const PixelPlane& plane) {
  return plane.hasChannel(kChannelHue) && plane.hasChannel(kChannelSaturation) &&
         plane.hasChannel(kChannelIntensity);
}

// A plane that holds the three HSI channels is read in place and needs no buffer. Otherwise it is
// taken as RGB with optional alpha, and a buffer is borrowed until the destructor runs.
HsiTiles::HsiTiles(const PixelPlane& plane) : m_plane(plane), m_held(isHsiPlane(plane)) {
  if (m_held) {
    m_c[0].reset(plane.channel(kChannelHue));
    m_c[1].reset(plane.channel(kChannelSaturation));
    m_c[2].reset(plane.channel(kChannelIntensity));
    return;
  }
  m_c[0].reset(plane.channel(kChannelRed));
  m_c[1].reset(plane.channel(kChannelGreen));
  m_c[2].reset(plane.channel(kChannelBlue));
  m_c[3].reset(plane.channel(kChannelAlpha));
  m_formed = takeFormedBuffer();
  m_cos = m_formed.get();
  // The hue and its cosine share the first block of 4096 floats; which of them it holds depends on
  // whether load or loadDeferred ran last.
  m_h = m_cos;
  m_s = m_h + 4096;
  m_i = m_s + 4096;
  m_side = m_cos + 3 * 4096;
}

// A copy starts over on the same plane with its own cursors and buffer. The loaded tile isn't
// carried over, so the copy must load before it is read.
HsiTiles::HsiTiles(const HsiTiles& other) : HsiTiles(other.m_plane) {}

HsiTiles::~HsiTiles() {
  if (!m_formed) return;
  const std::lock_guard<std::mutex> hold(g_formedLock);
  // With the pool full the buffer stays in m_formed and is freed along with the object.
  if (g_formedBuffers.size() < kKeptFormedBuffers) g_formedBuffers.push_back(std::move(m_formed));
}

void HsiTiles::load(int tx, int ty, const Rect& part) { form(tx, ty, part, false); }

void HsiTiles::loadDeferred(int tx, int ty, const Rect& part) { form(tx, ty, part, true); }

// On an RGB plane this needs loadDeferred before it, because it reads a cosine and a side. After
// load the same array already holds the finished hue and the sides are not refreshed.
float HsiTiles::hueAt(int i) const { return m_held ? m_h[i] : hueOf(m_cos[i], m_side[i]); }

void HsiTiles::form(int tx, int ty, const Rect& part, bool deferred) {
  const uint32_t t = tileNumber(*m_c[0].channel(), tx, ty);
  if (m_held) {
    m_c[0].switchTo(t), m_c[1].switchTo(t), m_c[2].switchTo(t);
    // These pointers lead straight into the channels' tiles and are set anew for every tile, so
    // they must not be kept across loads.
    m_h = m_c[0].as<float>(), m_s = m_c[1].as<float>(), m_i = m_c[2].as<float>();
    return;
  }
  m_c[0].switchTo(t), m_c[1].switchTo(t), m_c[2].switchTo(t);
  const DataChannel* alpha = m_c[3].channel();
  if (alpha) m_c[3].switchTo(t);
  const int alphaType = alpha ? alpha->type() : 0;
  const uint32_t alphaSize = alpha ? alpha->elementSize() : 0;
  const DataChannel::TileReadOnly* ca = alpha ? &m_c[3] : nullptr;
  float* h = m_formed.get();
  float* s = h + 4096;
  float* in = s + 4096;
  // A null side array is what makes hsiOfTilePart write finished hues instead of cosines.
  float* side = deferred ? m_side : nullptr;
  const bool sse = g_yuvSse.load();
  switch (m_c[0].channel()->type()) {
    case -1: hsiOfTilePart<uint8_t>(m_c[0], m_c[1], m_c[2], ca, alphaType, alphaSize, part, h, s, in, side, sse); break;
    case -2: hsiOfTilePart<uint16_t>(m_c[0], m_c[1], m_c[2], ca, alphaType, alphaSize, part, h, s, in, side, sse); break;
    case -3: hsiOfTilePart<float>(m_c[0], m_c[1], m_c[2], ca, alphaType, alphaSize, part, h, s, in, side, sse); break;
    default: break;
  }
}

// The type of the red channel stands for all three, so green and blue must have the same one.
// Types other than 8-bit, 16-bit and float are refused with false before anything is written.
bool convertRGBtoYUV(const PixelPlane& rgb, PixelPlane& yuv, const Rect& rect, ProgressData* progress) {
  bool done = false;
  switch (rgb.channelType(kChannelRed)) {
    case -1: done = rgbToYuvTiles<uint8_t>(rgb, yuv, rect, progress); break;
    case -2: done = rgbToYuvTiles<uint16_t>(rgb, yuv, rect, progress); break;
    case -3: done = rgbToYuvTiles<float>(rgb, yuv, rect, progress); break;
    default: return false;
  }
  // If the tile pass reports false, alpha isn't brought over and the output may be partly written;
  // callers shouldn't use it.
  if (!done) return false;
  alphaStep(rgb, yuv, rect);
  return true;
}

// Here the output's sample type picks the template. Alpha is not touched, so a caller that needs
// it has to supply it.
bool convertYUVtoRGB(const PixelPlane& yuv, PixelPlane& rgb, const Rect& rect, ProgressData* progress) {
  switch (rgb.channelType(kChannelRed)) {
    case -1: return yuvToRgbTiles<uint8_t>(yuv, rgb, rect, progress);
    case -2: return yuvToRgbTiles<uint16_t>(yuv, rgb, rect, progress);
    case -3: return yuvToRgbTiles<float>(yuv, rgb, rect, progress);
    default: return false;
  }
}

// Pixels with zero alpha are converted as black and get the grey marker as hue, whatever their
// stored colour.
bool convertRGBtoHSI(const PixelPlane& rgb, PixelPlane& hsi, const Rect& rect, ProgressData* progress) {
  bool done = false;
  switch (rgb.channelType(kChannelRed)) {
    case -1: done = rgbToHsiTiles<uint8_t>(rgb, hsi, rect, progress); break;
    case -2: done = rgbToHsiTiles<uint16_t>(rgb, hsi, rect, progress); break;
    case -3: done = rgbToHsiTiles<float>(rgb, hsi, rect, progress); break;
    default: return false;
  }
  if (!done) return false;
  alphaStep(rgb, hsi, rect);
  return true;
}

void makeInnerRgb(const PixelPlane& source, PixelPlane& working, CMM::ProfilePtr& profile) {
  const uint32_t colours = source.channelMask() & kColourChannels;
  // The comparison is with the exact set of colour channels. Grey and RGB planes pass through in
  // their own sample type, so working isn't float in every case.
  if (colours == kGreyOnly || colours == kRgbOnly) {
    working = source;
    return;
  }
  DataStorage::PixelFormat format;
  format.append(kChannelRed, -3);
  format.append(kChannelGreen, -3);
  format.append(kChannelBlue, -3);
  // An alpha channel that reports itself uniform isn't carried into the working plane.
  if (const DataChannel* a = source.channel(kChannelAlpha); a && !a->isUniform(nullptr)) format.append(kChannelAlpha, -3);
  if (colours == kCmykOnly || colours == kLabOnly) {
    const char* path = colours == kCmykOnly ? g_profileCmyk.load() : g_profileLab.load();
    // A profile handed in by the caller is used as it is; the path then serves just for the error
    // text. A newly loaded one is returned through the reference and can be passed in again.
    if (!profile) {
      // The static makes the registration run once, and before the load, which looks the path up
      // among the registered resources.
      static const bool registered = (registerWorkingProfiles(), true);
      (void)registered;
      profile = CMM::ProfilePtr(new CMM::cProfile);
      const bool loaded = profile->load(QString::fromLatin1(path));
      qWarning("profile '%s' %s\n", path, loaded ? "loaded" : "failed");
    }
    // Without its working space the image would reach the stages unconverted
    // and come back unchanged while the run reported success.
    if (profile->tags().empty())
      throw std::runtime_error(std::string("The working colour profile '") + path + "' could not be loaded");
  }
  PixelPlane plane(format, source.width(), source.height(), profile);
  DataStorage::copy(plane, source, Rect(0, 0, source.width(), source.height()), Point(0, 0));
  // Assigned last, so an exception from the profile or the copy leaves the caller's working plane
  // as it was.
  working = plane;
}

}  // namespace Tavro::Document::Filters

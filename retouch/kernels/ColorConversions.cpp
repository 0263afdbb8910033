/*
 * Converts image planes between RGB, YUV and HSI in parallel tile jobs, and brings CMYK and Lab
 * images into a float RGB working plane. The tile jobs turn a row into fractions on the stack and
 * hand it to row functions, which work in vector lanes first and finish in scalar code with the
 * same order of operations. HsiTiles serves one tile at a time, from an HSI plane or formed from
 * RGB into a buffer borrowed from a locked pool; load or loadDeferred must come before its values
 * are read. After a deferred load, huesAt finishes the hues of chosen pixels.
 */
#include "retouch/kernels/ColorConversions.h"

#include "cmm/Cmyk8Processing.h"
#include "cmm/Profile.h"
#include "retouch/kernels/LaneSamples.h"
#include "retouch/kernels/TileJob.h"
#include "storage/ChannelCopy.h"
#include "storage/ColorManagedCopy.h"
#include "storage/PixelPacking.h"
#include "core/VectorLanes.h"
#include "storage/TileGrid.h"

#include <QtGlobal>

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
static void registerWorkingProfiles() {
  Q_INIT_RESOURCE(cmm_working_profiles);
}

namespace Tavro::Document::Filters {

using DataStorage::TileGrid::elementInTile;

using DataStorage::DataChannel;
using DataStorage::kTypeF32;
using DataStorage::kTypeU16;
using DataStorage::kTypeU8;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;
using DataStorage::Detail::kTileElements;
using DataStorage::TileGrid::kTileSize;
using namespace Detail;

// The leading colon marks a Qt resource path, so these names open only after
// registerWorkingProfiles has run.
const char* const kWorkingProfileCmyk = ":/profiles/Resources/AdobeRGB1998.icc";
const char* const kWorkingProfileLab = ":/profiles/Resources/ProPhoto.icm";

namespace {

// hsiToRgb compares the hue with the sector borders in double but subtracts them in float, hence
// both forms. Swapping one for the other changes the rounding of pixels near a border.
constexpr double kTwoPiD = 6.283185307179586;
constexpr double kTwoThirdsPiD = 2.0943951023931953;
constexpr double kFourThirdsPiD = 4.1887902047863905;
constexpr float kTwoThirdsPiF = 2.0943952f;
constexpr float kFourThirdsPiF = 4.1887903f;
constexpr double kThirdPiD = 1.0471975511965976;

namespace Simd = DataStorage::Simd;

const Simd::LaneKernelOf<128> kRgbFractions("colour conversions: RGB fractions");
// Shared by both directions, rgbToYuvRow and yuvToRgbRow.
const Simd::LaneKernelOf<128> kYuvRows("colour conversions: YUV rows");
// Shared by rgbToHsiRow and rgbToHsiRowDeferred.
const Simd::LaneKernelOf<128> kHsiRows("colour conversions: HSI rows");
const Simd::LaneKernelOf<256> kAcosRows("colour conversions: arc cosines");
const Simd::LaneKernelOf<256> kHues("colour conversions: hues of picked pixels");

// The arrays an HsiTiles reader forms into: hue (or the hue's cosine),
// saturation, intensity and the hue's side, and four floats more so a
// reader may take the last pixels four at a time. Stages make a reader per
// job, so the buffers are kept for the next readers instead of being given
// back and faulted in afresh.
constexpr size_t kFormedFloats = 4 * size_t(DataStorage::Detail::kTileElements) + 4;
// The most idle buffers the pool holds. One returned beyond this number is freed together with its
// reader.
constexpr size_t kKeptFormedBuffers = 64;
std::mutex g_formedLock;
std::vector<std::unique_ptr<float[]>> g_formedBuffers;

// Hands out an idle buffer or a new one. A reused buffer still holds the values of its last tile,
// so a reader may use only the pixels of the part it has loaded. A new buffer is allocated after
// the lock is released, which keeps other readers from waiting for it.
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
// Only the pointers are stored, not the text, so a path set here has to outlive its use. They are
// atomic because makeInnerRgb may read them while another thread sets them.
std::atomic<const char*> g_profileCmyk{kWorkingProfileCmyk};
std::atomic<const char*> g_profileLab{kWorkingProfileLab};

// Alpha of the output over the rectangle: the input's alpha when it has one,
// else opaque.
void alphaStep(const PixelPlane& in, PixelPlane& out, const Rect& rect) {
  // An output plane without alpha needs no alpha step.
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
                     float* b);

// Forms Y, and U and V when the output has both, from RGB samples of type T. Alpha is not looked
// at, so transparent pixels keep their colour here, unlike in the HSI conversion.
template <class T>
bool rgbToYuvTiles(const PixelPlane& rgb, PixelPlane& yuv, const Rect& rect, ProgressData* progress) {
  DataChannel* oy = yuv.writableChannel(kChannelY);
  DataChannel* ou = yuv.writableChannel(kChannelU);
  DataChannel* ov = yuv.writableChannel(kChannelV);
  // U and V are written as a pair: with one of them missing, the other is left alone too.
  if (!ou || !ov) ou = ov = nullptr;
  const DataChannel& ref = *rgb.channel(kChannelRed);
  // The outer lambda makes a job with its own cursors. switchTo moves a cursor, so jobs running
  // side by side could not share one set.
  return forEachTileParallel(rect, progress, [&]() {
    return [&, cr = DataChannel::TileReadOnly(rgb.channel(kChannelRed)),
            cg = DataChannel::TileReadOnly(rgb.channel(kChannelGreen)),
            cb = DataChannel::TileReadOnly(rgb.channel(kChannelBlue)), wy = DataChannel::TileReadWrite(oy),
            wu = DataChannel::TileReadWrite(ou),
            wv = DataChannel::TileReadWrite(ov)](int tx, int ty, const Rect& part) mutable {
      if (part.isEmpty()) return;
      // One tile number serves the cursors of both planes, which is right only while the planes
      // have the same tile layout.
      const uint32_t t = tileNumber(ref, tx, ty);
      cr.switchTo(t), cg.switchTo(t), cb.switchTo(t);
      enterToWrite(wy, t, part);
      if (ou) enterToWrite(wu, t, part), enterToWrite(wv, t, part);
      // Row buffers as wide as a tile, which is enough because a part lies within one tile.
      alignas(16) float r[kTileSize], g[kTileSize], b[kTileSize];
      // A plane of Y alone: U and V are formed as always and dropped.
      alignas(16) float spareU[kTileSize], spareV[kTileSize];
      for (int y = part.top; y < part.bottom; ++y) {
        const int i = elementInTile(part.left, y);
        rgbFractionsRow(cr.as<T>() + i, cg.as<T>() + i, cb.as<T>() + i, nullptr, 0, part.width(), r, g, b);
        rgbToYuvRow(r, g, b, wy.as<float>() + i, ou ? wu.as<float>() + i : spareU, ov ? wv.as<float>() + i : spareV,
                    part.width());
      }
    };
  });
}

// The inverse of rgbToYuvTiles, with T the sample type of the RGB output. Alpha of the output is
// left as it is.
template <class T>
bool yuvToRgbTiles(const PixelPlane& yuv, PixelPlane& rgb, const Rect& rect, ProgressData* progress) {
  DataChannel* orr = rgb.writableChannel(kChannelRed);
  DataChannel* og = rgb.writableChannel(kChannelGreen);
  DataChannel* ob = rgb.writableChannel(kChannelBlue);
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
          alignas(16) float r[kTileSize], g[kTileSize], b[kTileSize];
          for (int y = part.top; y < part.bottom; ++y) {
            const int i = elementInTile(part.left, y);
            yuvToRgbRow(cy.as<float>() + i, cu.as<float>() + i, cv.as<float>() + i, r, g, b, part.width());
            T* pr = wr.as<T>() + i;
            T* pg = wg.as<T>() + i;
            T* pb = wb.as<T>() + i;
            for (int k = 0; k < part.width(); ++k) {
              if constexpr (std::is_same_v<T, float>) {
                // YUV values can describe colours outside the RGB range, so float samples are cut
                // to 0..1. With Y = 0.9 and V = 0.2, red comes to 0.9 + 1.402 * 0.2 = 1.1804 and
                // is stored as 1.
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
  // The lanes in rgbFractionsRow treat the same types as opaque, so a pixel gets the same answer
  // whichever path reaches it.
  switch (type) {
  case kTypeU8: return static_cast<const uint8_t*>(a)[k] == 0;
  case kTypeU16: return static_cast<const uint16_t*>(a)[k] == 0;
  case kTypeF32: return static_cast<const float*>(a)[k] == 0.0f;
  default: return false;
  }
}

// n pixels of a tile row as fractions, zero where alpha (a row of the
// given type, or null) is zero; the lanes give the values fraction() gives.
template <class T>
void rgbFractionsRow(const T* R, const T* G, const T* B, const void* a, int alphaType, int n, float* r, float* g,
                     float* b) {
  // runLanes returns how many pixels the lanes have done, 0 from the fallback, and the scalar loop
  // goes on from there. With four lanes and n = 10, the lanes take 8 pixels and the loop the last
  // 2. Both must give equal values, or a pixel's result would depend on its place in the row.
  int k = Simd::runLanes(
      kRgbFractions,
      [=](auto w) TAVRO_LANES {
        using F = typename decltype(w)::F;
        using I = typename decltype(w)::I;
        using M = typename decltype(w)::M;
        constexpr int N = w.kCount;
        int at = 0;
        // Two vectors are taken per step because one load of 8-bit or 16-bit samples is widened
        // into two float vectors.
        for (; at + 2 * N <= n; at += 2 * N) {
          F c[3][2];
          loadFractions<T, N>(R + at, c[0][0], c[0][1]);
          loadFractions<T, N>(G + at, c[1][0], c[1][1]);
          loadFractions<T, N>(B + at, c[2][0], c[2][1]);
          if (a) {
            // Both masks start clear, so an alpha type not handled below leaves the colours
            // untouched.
            M clear[2] = {M::fromBits(0), M::fromBits(0)};
            if (alphaType == kTypeF32) {
              const float* f = static_cast<const float*>(a) + at;
              clear[0] = F::load(f) == F::zero(), clear[1] = F::load(f + N) == F::zero();
            } else if (alphaType == kTypeU8 || alphaType == kTypeU16) {
              I lo, hi;
              if (alphaType == kTypeU8)
                loadU8(static_cast<const uint8_t*>(a) + at, lo, hi);
              else
                loadU16(static_cast<const uint16_t*>(a) + at, lo, hi);
              clear[0] = lo == I::zero(), clear[1] = hi == I::zero();
            }
            for (auto& v : c) v[0] = select(clear[0], F::zero(), v[0]), v[1] = select(clear[1], F::zero(), v[1]);
          }
          float* out[3] = {r + at, g + at, b + at};
          for (int k = 0; k < 3; ++k) c[k][0].store(out[k]), c[k][1].store(out[k] + N);
        }
        return at;
      },
      [] { return 0; });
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
                   uint32_t alphaSize, const Rect& part, float* h, float* s, float* in, float* side) {
  // The fractions are packed from index 0 of these buffers, while the results go to the pixel's
  // own place in the tile, h + i and so on.
  alignas(16) float r[kTileSize], g[kTileSize], b[kTileSize];
  for (int y = part.top; y < part.bottom; ++y) {
    const int i = elementInTile(part.left, y);
    const void* a = nullptr;
    // Alpha may have another sample type than the colours, so its row is found in bytes: with
    // 16-bit alpha, pixel i starts at byte 2 * i.
    if (ca) a = static_cast<const uint8_t*>(ca->data()) + size_t(i) * size_t(alphaSize);
    rgbFractionsRow(cr.as<T>() + i, cg.as<T>() + i, cb.as<T>() + i, a, alphaType, part.width(), r, g, b);
    if (side)
      rgbToHsiRowDeferred(r, g, b, h + i, side + i, s + i, in + i, part.width());
    else
      rgbToHsiRow(r, g, b, h + i, s + i, in + i, part.width());
  }
}

// call(T()) with T the sample type of the RGB plane's red channel; false
// for any other channel type.
template <class Call>
bool byRedSample(const PixelPlane& rgb, const Call& call) {
  // Only red is tested, so green and blue must have the same sample type. The value passed to call
  // is a dummy that carries the type.
  switch (rgb.channelType(kChannelRed)) {
  case kTypeU8: return call(uint8_t());
  case kTypeU16: return call(uint16_t());
  case kTypeF32: return call(float());
  default: return false;
  }
}

// Fills the hue, saturation and intensity channels of the rectangle. A pixel with zero alpha is
// read as black, so it comes out with no hue, saturation 1 and intensity 0.
template <class T>
bool rgbToHsiTiles(const PixelPlane& rgb, PixelPlane& hsi, const Rect& rect, ProgressData* progress) {
  const DataChannel* alpha = rgb.channel(kChannelAlpha);
  const int alphaType = alpha ? alpha->type() : 0;
  const uint32_t alphaSize = alpha ? alpha->elementSize() : 0;
  DataChannel* oh = hsi.writableChannel(kChannelHue);
  DataChannel* os = hsi.writableChannel(kChannelSaturation);
  DataChannel* oi = hsi.writableChannel(kChannelIntensity);
  return forEachTileParallel(rect, progress, [&]() {
    return [&, cr = DataChannel::TileReadOnly(rgb.channel(kChannelRed)),
            cg = DataChannel::TileReadOnly(rgb.channel(kChannelGreen)),
            cb = DataChannel::TileReadOnly(rgb.channel(kChannelBlue)), ca = DataChannel::TileReadOnly(alpha),
            wh = DataChannel::TileReadWrite(oh), ws = DataChannel::TileReadWrite(os),
            wi = DataChannel::TileReadWrite(oi)](int tx, int ty, const Rect& part) mutable {
      if (part.isEmpty()) return;
      const uint32_t t = tileNumber(*oh, tx, ty);
      cr.switchTo(t), cg.switchTo(t), cb.switchTo(t);
      // Without an alpha channel this cursor stands on null and must not be moved.
      if (alpha) ca.switchTo(t);
      enterToWrite(wh, t, part), enterToWrite(ws, t, part), enterToWrite(wi, t, part);
      hsiOfTilePart<T>(cr, cg, cb, alpha ? &ca : nullptr, alphaType, alphaSize, part, wh.as<float>(), ws.as<float>(),
                       wi.as<float>(), nullptr);
    };
  });
}

}  // namespace

namespace Detail {

// Null puts the built-in path back. A change affects later makeInnerRgb calls that come with an
// empty profile pointer; a profile already loaded stays in use.
void setWorkingProfilePaths(const char* cmyk, const char* lab) {
  g_profileCmyk = cmyk ? cmyk : kWorkingProfileCmyk;
  g_profileLab = lab ? lab : kWorkingProfileLab;
}

// U and V are centred on 0 without an offset, so a grey pixel gives 0 for both, apart from
// rounding. Pure red (1, 0, 0) gives Y = 0.299, U = -0.16874 and V = 0.5.
void rgbToYuvRow(const float* r, const float* g, const float* b, float* y, float* u, float* v, int n) {
  int k = Simd::runLanes(
      kYuvRows,
      [=](auto w) TAVRO_LANES {
        using F = typename decltype(w)::F;
        constexpr int N = w.kCount;
        const F kYr = F::splat(0.299f), kYg = F::splat(0.587f), kYb = F::splat(0.114f);
        const F kUr = F::splat(-0.16874f), kUg = F::splat(0.33126f), kUb = F::splat(0.5f);
        const F kVr = F::splat(0.5f), kVg = F::splat(0.41869f), kVb = F::splat(-0.08131f);
        int at = 0;
        for (; at + N <= n; at += N) {
          // The three inputs are read before any output is stored. The brackets in the sums below
          // match the scalar loop; regrouping one side alone would make the last bits differ
          // between lanes and tail.
          const F R = F::load(r + at), G = F::load(g + at), B = F::load(b + at);
          (kYb * B + (kYr * R + kYg * G)).store(y + at);
          (kUb * B + (kUr * R - kUg * G)).store(u + at);
          (kVb * B + (kVr * R - kVg * G)).store(v + at);
        }
        return at;
      },
      [] { return 0; });
  for (; k < n; ++k) {
    const float R = r[k], G = g[k], B = b[k];
    y[k] = 0.114f * B + (0.299f * R + 0.587f * G);
    u[k] = 0.5f * B + (-0.16874f * R - 0.33126f * G);
    v[k] = -0.08131f * B + (0.5f * R - 0.41869f * G);
  }
}

namespace {

// The pixels' intensity, saturation, clamped hue cosine and side, as
// rgbToHsi forms them; min and max pick as std::min and std::max do.
template <int N>
TAVRO_LANES inline void hsiLanes(Simd::Floats<N> R, Simd::Floats<N> G, Simd::Floats<N> B, Simd::Floats<N>* I,
                                 Simd::Floats<N>* S, Simd::Floats<N>* cosine, Simd::Floats<N>* side) {
  using F = Simd::Floats<N>;
  const F zero = F::zero(), one = F::splat(1.0f), minusOne = F::splat(-1.0f);
  const F two = F::splat(2.0f), three = F::splat(3.0f);
  *I = (R + B + G) / three;
  const F m = min(min(R, G), B);
  *S = select(m > zero, one - m / *I, one);
  const F rg = R - G, rb = R - B, gb = G - B;
  const F d = two * (rg * rg + rb * rb + gb * gb);
  // For a grey pixel d is 0 and this is 0 / 0. The side of 0 marks such a pixel, and its cosine
  // must not be used; hueWith tests the side first.
  const F c = (two * R - G - B) / sqrt(d);
  *cosine = min(max(c, minusOne), one);
  *side = select(d == zero, zero, select(B <= G, one, minusOne));
}

// The scalar form of hsiLanes.
inline void hsiParts(float r, float g, float b, float* I, float* S, float* cosine, float* side) {
  *I = ((r + b) + g) / 3.0f;
  // Worked example for (1, 0.5, 0): I = 0.5, m = 0 and so S = 1, d = 2 * (0.25 + 1 + 0.25) = 3,
  // cosine = 1.5 / sqrt(3) = 0.866. As b <= g the side is 1 and the hue is the angle itself, 30
  // degrees or 0.5236.
  const float m = std::min(std::min(r, g), b);
  *S = m > 0.0f ? 1.0f - m / *I : 1.0f;
  const float rg = r - g, rb = r - b, gb = g - b;
  const float d = 2.0f * ((rg * rg + rb * rb) + gb * gb);
  // Equal channels have no hue. Returning here avoids the division by zero, and side 0 tells the
  // hue step to skip the pixel.
  if (d == 0.0f) {
    *cosine = 1.0f;
    *side = 0.0f;
    return;
  }
  // Rounding can carry the quotient slightly past 1 or -1, where the arc cosine is undefined, so
  // it is clamped below.
  const float k = ((2.0f * r - g) - b) / std::sqrt(d);
  *cosine = std::min(std::max(k, -1.0f), 1.0f);
  *side = b <= g ? 1.0f : -1.0f;
}

// The library's arc cosine for |x| < 1 (other lanes undefined): the
// constants and, path by path, the operations of its single-precision
// algorithm in their order. Adding a negative constant is subtracting its
// magnitude, and the products and sums it swaps are commutative, so each
// lane rounds as the library does.
template <int N>
TAVRO_LANES inline Simd::Floats<N> acosInside(Simd::Floats<N> x) {
  using F = Simd::Floats<N>;
  const F one = F::splat(1.0f), half = F::splat(0.5f);
  const F pio2Hi = F::splat(1.5707962513e+00f), pio2Lo = F::splat(7.5497894159e-08f);
  const F ax = abs(x);
  const auto small = ax < half;
  const auto tiny = ax <= F::bits(0x32800000u);
  const auto negative = signBit(x);
  // Below 0.5 the series runs in x squared. Otherwise it uses acos(x) = 2 * asin(sqrt((1 - x) /
  // 2)), mirrored for negative x. For x = 0.75, z is 0.125, its root 0.35355, the arc sine of that
  // 0.36137, and twice it 0.7227.
  const F z = select(small, x * x, select(negative, (x + one) * half, (one - x) * half));
  F p = F::splat(3.4793309169e-05f) * z;
  p = (p + F::splat(7.9153501429e-04f)) * z;
  p = (p + F::splat(-4.0055535734e-02f)) * z;
  p = (p + F::splat(2.0121252537e-01f)) * z;
  p = (p + F::splat(-3.2556581497e-01f)) * z;
  p = (p + F::splat(1.6666667163e-01f)) * z;
  F q = F::splat(7.7038154006e-02f) * z;
  q = (q + F::splat(-6.8828397989e-01f)) * z;
  q = (q + F::splat(2.0209457874e+00f)) * z;
  q = (q + F::splat(-2.4033949375e+00f)) * z;
  q = q + one;
  // This quotient approximates (asin(t) - t) / t for t squared = z, and the three paths below
  // share it.
  const F r = p / q;
  // |x| < 0.5, and below 2^-26 the constant.
  const F nearZero = select(tiny, pio2Lo + pio2Hi, pio2Hi - (x - (pio2Lo - r * x)));
  const F s = sqrt(z);
  const F rs = r * s;
  // x <= -0.5.
  const F w = rs - pio2Lo + s;
  const F below = F::splat(3.1415925026e+00f) - (w + w);
  // x >= 0.5: s split into its high bits df and the rest c.
  const F df = s & F::bits(0xFFFFF000u);
  // The low 12 bits of df are cleared, so df * df fits a float without rounding and z - df * df
  // keeps what the square root lost. Regrouping this changes result bits, and acosLanesAgree would
  // then send every arc cosine to the library.
  const F c = (z - df * df) / (s + df);
  const F v = rs + c + df;
  const F above = v + v;
  // Each lane has computed all three paths, and the selects keep the one for its range. Values
  // formed outside a path's own range are thrown away here.
  return select(small, nearZero, select(negative, below, above));
}

// The arc cosine of every lane: the lanes' own where formed and |x| < 1,
// the library call in the others.
template <int N>
TAVRO_LANES inline Simd::Floats<N> acosWith(Simd::Floats<N> x, bool formed) {
  using F = Simd::Floats<N>;
  // Clear for |x| >= 1 and NaN.
  const int inside = (abs(x) < F::splat(1.0f)).bits();
  // The quick way out when every lane is inside the range. Clamped cosines of exactly 1 or -1 do
  // occur, for pure red among others, and take the slower way below.
  if (formed && inside == (1 << N) - 1) return acosInside(x);
  float in[N], lanes[N];
  x.store(in);
  (formed ? acosInside(x) : x).store(lanes);
  // Bit l of inside belongs to lane l. For x = {0.2, 1, -0.3, NaN} the bits are 0101, so lanes 1
  // and 3 are replaced by library results while 0 and 2 stay.
  for (int l = 0; l < N; ++l)
    if (!formed || !((inside >> l) & 1)) lanes[l] = std::acos(in[l]);
  return F::load(lanes);
}

// hueOf of the lanes asked for; the others are -2.
template <int N>
TAVRO_LANES inline Simd::Floats<N> hueWith(Simd::Floats<N> cosine, Simd::Floats<N> side, Simd::Mask<N> asked,
                                           bool formed) {
  using F = Simd::Floats<N>;
  const F zero = F::zero();
  // Grey pixels, with side 0, are dropped together with the lanes nobody asked for.
  const auto want = asked & (side != zero);
  // Lanes not wanted take an arc cosine that never needs the library.
  const F theta = acosWith(select(want, cosine, zero), formed);
  // float(2π - double(theta)) where b > g.
  const F hue = select(side > zero, theta, subtractFromDouble(kTwoPiD, theta));
  // The negative value means no hue: hsiToRgb turns any hue below 0 into a grey of the given
  // intensity.
  return select(want, hue, F::splat(-2.0f));
}

// Inputs on every path of the algorithm and at its borders, both signs.
bool acosLanesAgree() {
  // Compares the lanes with the library on sample inputs, since math libraries differ in the last
  // bits. The step runs through the bit patterns from 0 up to 1.0 rather than the values, which
  // spreads the probes over the exponents too.
  std::vector<float> probes;
  for (uint32_t bits = 0; bits < 0x3F800000u; bits += 0x3F800000u / 4093u) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    probes.push_back(f);
  }
  // The path borders and their direct neighbours. For 1.0 only the neighbour below is taken,
  // because acosInside is defined for |x| < 1.
  for (float edge : {0.5f, 0x1p-26f, 0x1p-25f, 1.0f}) {
    probes.push_back(std::nextafter(edge, 0.0f));
    if (edge < 1.0f) probes.push_back(edge), probes.push_back(std::nextafter(edge, 1.0f));
  }
  // The count is fixed before the loop, as the loop itself lengthens the vector.
  const size_t n = probes.size();
  for (size_t k = 0; k < n; ++k) probes.push_back(-probes[k]);
  while (probes.size() % 4) probes.push_back(0.0f);
  // Every width computes the lanes with the same operations: four lanes
  // stand for all.
  for (size_t k = 0; k < probes.size(); k += 4) {
    float got[4];
    acosInside(Simd::Floats<4>::load(&probes[k])).store(got);
    for (int l = 0; l < 4; ++l) {
      const float want = std::acos(probes[k + size_t(l)]);
      // Bits are compared, not values, so a difference in the last place is enough to turn the
      // lanes down.
      if (std::memcmp(&want, &got[l], sizeof want) != 0) return false;
    }
  }
  return true;
}

// The comparison runs once, on the first call, and the initialisation of a local static makes
// other threads wait for its result.
bool acosLanesUsable() {
  static const bool agree = acosLanesAgree();
  return agree;
}

// An 8-bit CMYK plane without alpha into the float working plane: tile by
// tile, straight from the ink rows into the colour rows, the values the
// colour-managed copy gives (a tile of one colour stays one value). False
// where the planes or the conversion are of another kind.
bool inksIntoWorking(const PixelPlane& source, PixelPlane& plane) {
  using DataStorage::cCmyk8Processing;
  using DataStorage::kPlaneIdBits;
  constexpr int kInkIds[4] = {DataStorage::kCyanId, DataStorage::kMagentaId, DataStorage::kYellowId,
                              DataStorage::kBlackId};
  constexpr int kRgbIds[3] = {DataStorage::kRedId, DataStorage::kGreenId, DataStorage::kBlueId};
  // The masks must match exactly, so an alpha or any further channel on either side leads to the
  // general copy.
  if (source.channelMask(kPlaneIdBits) != kCmykOnly || plane.channelMask(kPlaneIdBits) != kRgbOnly) return false;
  for (int id : kInkIds)
    if (source.channel(id)->type() != kTypeU8) return false;
  const CMM::cProcessing::ptr_t way = DataStorage::Detail::makePlaneConversion(source, plane);
  const auto* inks = dynamic_cast<const cCmyk8Processing*>(way.get());
  // The conversion has to be the 8-bit ink one with float output. All refusals come before the
  // plane is opened for writing, so the caller can still fill it by the general copy after a
  // false.
  if (!inks || !inks->toFloat()) return false;
  DataChannel* out[3];
  for (int k = 0; k < 3; ++k) out[k] = plane.writableChannel(kRgbIds[k]);
  // No progress is passed, so this step offers no way to cancel, and the loop's result is not
  // used.
  forEachTileParallel(Rect(0, 0, source.width(), source.height()), nullptr, [&]() {
    return [&, c = DataChannel::TileReadOnly(source.channel(kInkIds[0])),
            m = DataChannel::TileReadOnly(source.channel(kInkIds[1])),
            y = DataChannel::TileReadOnly(source.channel(kInkIds[2])),
            k = DataChannel::TileReadOnly(source.channel(kInkIds[3])), r = DataChannel::TileReadWrite(out[0]),
            g = DataChannel::TileReadWrite(out[1]),
            b = DataChannel::TileReadWrite(out[2])](int tx, int ty, const Rect& part) mutable {
      if (part.isEmpty()) return;
      const uint32_t t = tileNumber(*out[0], tx, ty);
      c.switchTo(t), m.switchTo(t), y.switchTo(t), k.switchTo(t);
      // With all four inks uniform, one pixel is converted and filled over the part, instead of
      // converting the same inks for each pixel. A single varying ink sends the tile through the
      // row loop.
      if (c.uniformState() && m.uniformState() && y.uniformState() && k.uniformState()) {
        const uint8_t* const one[4] = {c.as<uint8_t>(), m.as<uint8_t>(), y.as<uint8_t>(), k.as<uint8_t>()};
        float v[3];
        float* const to[3] = {&v[0], &v[1], &v[2]};
        inks->toFloatRows(one, to, 1);
        for (int i = 0; i < 3; ++i) out[i]->fill(part, &v[i]);
        return;
      }
      enterToWrite(r, t, part), enterToWrite(g, t, part), enterToWrite(b, t, part);
      for (int row = part.top; row < part.bottom; ++row) {
        const int i = elementInTile(part.left, row);
        // The pointer order, cyan, magenta, yellow, black, is the same as in the single-pixel case
        // above and has to stay so.
        const uint8_t* const from[4] = {c.as<uint8_t>() + i, m.as<uint8_t>() + i, y.as<uint8_t>() + i,
                                        k.as<uint8_t>() + i};
        float* const to[3] = {r.as<float>() + i, g.as<float>() + i, b.as<float>() + i};
        inks->toFloatRows(from, to, part.width());
      }
    };
  });
  return true;
}

}  // namespace

bool acosLanesExact() {
  return acosLanesUsable();
}

// Gives the library's arc cosine for each value. If the lanes failed their comparison, the whole
// row goes through std::acos.
void acosRow(const float* x, int n, float* out) {
  const bool formed = acosLanesUsable();
  int k = 0;
  if (formed)
    k = Simd::runLanes(
        kAcosRows,
        [=](auto w) TAVRO_LANES {
          constexpr int N = w.kCount;
          // Wide lanes are followed by groups of four. With eight lanes and n = 14, that is 8
          // values, then 4, then 2 from the library.
          int at = 0;
          for (; at + N <= n; at += N) acosWith<N>(Simd::Floats<N>::load(x + at), true).store(out + at);
          if constexpr (N > 4)
            for (; at + 4 <= n; at += 4) acosWith<4>(Simd::Floats<4>::load(x + at), true).store(out + at);
          return at;
        },
        [] { return 0; });
  for (; k < n; ++k) out[k] = std::acos(x[k]);
}

// The second half of a deferred conversion. at lists count pixel indexes into cosine and side, and
// the hues are written closely packed: with at = {7, 3}, hue[0] belongs to pixel 7 and hue[1] to
// pixel 3.
void huesAt(const float* cosine, const float* side, const int* at, int count, float* hue) {
  const bool formed = acosLanesUsable();
  auto hues = [=](auto w, int k) TAVRO_LANES {
    using F = typename decltype(w)::F;
    using M = typename decltype(w)::M;
    constexpr int N = w.kCount;
    for (; k + N <= count; k += N)
      hueWith(F::gather(cosine, at + k), F::gather(side, at + k), M::first(N), formed).store(hue + k);
    return k;
  };
  int k = Simd::runLanes(
      kHues,
      [=](auto w) TAVRO_LANES {
        int done = hues(w, 0);
        // Wide lanes leave up to seven pixels, and this pass takes four more of them where it can,
        // starting from where the first stopped.
        if constexpr (w.kCount > 4) done = hues(Simd::Width<4>(), done);
        return done;
      },
      [] { return 0; });
  if (k == count) return;
  // On a machine without lanes the scalar hueOf does all the pixels.
  if (Simd::laneBits() == 0) {
    for (; k < count; ++k) hue[k] = hueOf(cosine[at[k]], side[at[k]]);
    return;
  }
  // The last pixels in four lanes, the lanes past them not asked for.
  float c[4] = {}, sd[4] = {}, h[4];
  // One to three pixels are left when the lanes have run. They are gathered into zeroed arrays, so
  // nothing past the end of at is read, and only m hues are copied out.
  const int m = count - k;
  for (int l = 0; l < m; ++l) c[l] = cosine[at[k + l]], sd[l] = side[at[k + l]];
  hueWith(Simd::Floats<4>::load(c), Simd::Floats<4>::load(sd), Simd::Mask<4>::first(m), formed).store(h);
  std::copy(h, h + m, hue + k);
}

// Converts a row with finished hues; the tail uses rgbToHsi.
void rgbToHsiRow(const float* r, const float* g, const float* b, float* h, float* s, float* i, int n) {
  int k = Simd::runLanes(
      kHsiRows,
      [=](auto w) TAVRO_LANES {
        using F = typename decltype(w)::F;
        constexpr int N = w.kCount;
        const bool formed = acosLanesUsable();
        int at = 0;
        for (; at + N <= n; at += N) {
          F I, S, c, sd;
          hsiLanes(F::load(r + at), F::load(g + at), F::load(b + at), &I, &S, &c, &sd);
          I.store(i + at);
          S.store(s + at);
          hueWith(c, sd, Simd::Mask<N>::first(N), formed).store(h + at);
        }
        return at;
      },
      [] { return 0; });
  for (; k < n; ++k) rgbToHsi(h + k, s + k, i + k, r[k], g[k], b[k]);
}

// Stops before the arc cosine, the costly step. A caller that picks pixels by saturation and
// intensity can pass just those to huesAt, with the cosine and side written here.
void rgbToHsiRowDeferred(const float* r, const float* g, const float* b, float* cosine, float* side, float* s, float* i,
                         int n) {
  int k = Simd::runLanes(
      kHsiRows,
      [=](auto w) TAVRO_LANES {
        using F = typename decltype(w)::F;
        constexpr int N = w.kCount;
        int at = 0;
        for (; at + N <= n; at += N) {
          F I, S, c, sd;
          hsiLanes(F::load(r + at), F::load(g + at), F::load(b + at), &I, &S, &c, &sd);
          I.store(i + at);
          S.store(s + at);
          c.store(cosine + at);
          sd.store(side + at);
        }
        return at;
      },
      [] { return 0; });
  for (; k < n; ++k) hsiParts(r[k], g[k], b[k], i + k, s + k, cosine + k, side + k);
}

// Undoes rgbToYuvRow up to rounding: Y = 0.299, U = -0.16874, V = 0.5 gives back about (1, 0, 0).
// Results are not limited to 0..1 here; that is left to the caller.
void yuvToRgbRow(const float* y, const float* u, const float* v, float* r, float* g, float* b, int n) {
  int k = Simd::runLanes(
      kYuvRows,
      [=](auto w) TAVRO_LANES {
        using F = typename decltype(w)::F;
        constexpr int N = w.kCount;
        const F kRv = F::splat(1.402f), kGu = F::splat(0.34414f), kGv = F::splat(0.71414f), kBu = F::splat(1.772f);
        int at = 0;
        for (; at + N <= n; at += N) {
          const F Y = F::load(y + at), U = F::load(u + at), V = F::load(v + at);
          (Y + kRv * V).store(r + at);
          (Y - kGu * U - kGv * V).store(g + at);
          (Y + kBu * U).store(b + at);
        }
        return at;
      },
      [] { return 0; });
  for (; k < n; ++k) {
    const float Y = y[k], U = u[k], V = v[k];
    r[k] = Y + 1.402f * V;
    g[k] = (Y - 0.34414f * U) - 0.71414f * V;
    b[k] = Y + 1.772f * U;
  }
}

}  // namespace Detail

void rgbToHsi(float* h, float* s, float* i, float r, float g, float b) {
  float cosine, side;
  hsiParts(r, g, b, i, s, &cosine, &side);
  *h = hueOf(cosine, side);
}

void hsiToRgb(float* r, float* g, float* b, float h, float s, float i) {
  if (h < 0.0f) {
    *r = *g = *b = i;
    return;
  }
  const double hd = h;
  // x is the angle within the sector, 0 to 120 degrees, so the divisor is the cosine of an angle
  // from -60 to 60 degrees. It stays at about 0.5 or more and cannot reach zero.
  auto lift = [&](float x) { return (s * std::cos(x) / std::cos(float(kThirdPiD - double(x))) + 1.0f) * i; };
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
  return plane.hasChannel(kChannelHue) && plane.hasChannel(kChannelSaturation) && plane.hasChannel(kChannelIntensity);
}

// A plane that already holds HSI is read in place. For an RGB plane the constructor borrows a
// buffer, and the values are formed tile by tile on load.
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
  // Stays null when the plane has no alpha; form checks for that.
  m_c[3].reset(plane.channel(kChannelAlpha));
  // The buffer holds four tile-sized arrays in a row: hue or its cosine, saturation, intensity,
  // side. form computes the first three addresses again, so the two places must agree.
  m_formed = takeFormedBuffer();
  m_cos = m_formed.get();
  // Hue and cosine share one array. After load it holds hues, after loadDeferred cosines, and
  // which of the two depends on the last call.
  m_h = m_cos;
  m_s = m_h + kTileElements;
  m_i = m_s + kTileElements;
  m_side = m_cos + 3 * kTileElements;
}

// A copy gets its own cursors and buffer and stands on no tile, so it has to be loaded before use.
HsiTiles::HsiTiles(const HsiTiles& other) : HsiTiles(other.m_plane) {}

// Readers of HSI planes have no buffer to return. Otherwise it goes back to the pool under the
// lock, or is freed with the reader when the pool is full.
HsiTiles::~HsiTiles() {
  if (!m_formed) return;
  const std::lock_guard<std::mutex> hold(g_formedLock);
  if (g_formedBuffers.size() < kKeptFormedBuffers) g_formedBuffers.push_back(std::move(m_formed));
}

void HsiTiles::load(int tx, int ty, const Rect& part) {
  form(tx, ty, part, false);
}

void HsiTiles::loadDeferred(int tx, int ty, const Rect& part) {
  form(tx, ty, part, true);
}

void HsiTiles::form(int tx, int ty, const Rect& part, bool deferred) {
  const uint32_t t = tileNumber(*m_c[0].channel(), tx, ty);
  if (m_held) {
    m_c[0].switchTo(t), m_c[1].switchTo(t), m_c[2].switchTo(t);
    // Here the pointers lead straight into the plane's tiles. The deferred flag has no effect: the
    // hues are finished, and no cosine or side is formed.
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
  float* s = h + kTileElements;
  float* in = s + kTileElements;
  // Passing no side array is what makes hsiOfTilePart compute finished hues.
  float* side = deferred ? m_side : nullptr;
  switch (m_c[0].channel()->type()) {
  case kTypeU8: hsiOfTilePart<uint8_t>(m_c[0], m_c[1], m_c[2], ca, alphaType, alphaSize, part, h, s, in, side); break;
  case kTypeU16: hsiOfTilePart<uint16_t>(m_c[0], m_c[1], m_c[2], ca, alphaType, alphaSize, part, h, s, in, side); break;
  case kTypeF32: hsiOfTilePart<float>(m_c[0], m_c[1], m_c[2], ca, alphaType, alphaSize, part, h, s, in, side); break;
  default: break;
  }
}

bool convertRGBtoYUV(const PixelPlane& rgb, PixelPlane& yuv, const Rect& rect, ProgressData* progress) {
  // When the tile loop returns false, or red has an unsupported type, the function stops before
  // alpha is written.
  if (!byRedSample(rgb, [&](auto sample) { return rgbToYuvTiles<decltype(sample)>(rgb, yuv, rect, progress); }))
    return false;
  alphaStep(rgb, yuv, rect);
  return true;
}

bool convertYUVtoRGB(const PixelPlane& yuv, PixelPlane& rgb, const Rect& rect, ProgressData* progress) {
  // The sample type is that of the destination here, since the YUV side is read as float.
  return byRedSample(rgb, [&](auto sample) { return yuvToRgbTiles<decltype(sample)>(yuv, rgb, rect, progress); });
}

bool convertRGBtoHSI(const PixelPlane& rgb, PixelPlane& hsi, const Rect& rect, ProgressData* progress) {
  if (!byRedSample(rgb, [&](auto sample) { return rgbToHsiTiles<decltype(sample)>(rgb, hsi, rect, progress); }))
    return false;
  alphaStep(rgb, hsi, rect);
  return true;
}

void makeInnerRgb(const PixelPlane& source, PixelPlane& working, CMM::ProfilePtr& profile) {
  // Alpha is masked out, so it plays no part in deciding what kind of image this is.
  const uint32_t colours = source.channelMask() & kColourChannels;
  // Grey and RGB images are passed on with their own sample type and profile, and the caller's
  // profile pointer is not touched.
  if (colours == kGreyOnly || colours == kRgbOnly) {
    working = source;
    return;
  }
  DataStorage::PixelFormat format;
  format.append(kChannelRed, kTypeF32);
  format.append(kChannelGreen, kTypeF32);
  format.append(kChannelBlue, kTypeF32);
  // Alpha is carried along only if it varies; a uniform one is left out of the working plane.
  if (const DataChannel* a = source.channel(kChannelAlpha); a && !a->isUniform(nullptr))
    format.append(kChannelAlpha, kTypeF32);
  if (colours == kCmykOnly || colours == kLabOnly) {
    const char* path = colours == kCmykOnly ? g_profileCmyk.load() : g_profileLab.load();
    // The caller's pointer keeps the loaded profile for later calls, and a filled one is used
    // whatever its origin. CMYK and Lab images therefore need separate pointers.
    if (!profile) {
      // The resources must be registered before the first load, and the static makes that happen
      // once, even with several threads.
      static const bool registered = (registerWorkingProfiles(), true);
      (void)registered;
      // The pointer is set before loading, so after a failed load it is no longer empty. The check
      // for tags therefore stands outside this block, and a repeated call throws again.
      profile = CMM::ProfilePtr(new CMM::cProfile);
      const bool loaded = profile->load(QString::fromLatin1(path));
      qWarning("profile '%s' %s\n", path, loaded ? "loaded" : "failed");
    }
    // Without its working space the image would reach the stages unconverted
    // and come back unchanged while the run reported success.
    if (profile->tags().empty())
      throw std::runtime_error(std::string("The working colour profile '") + path + "' could not be loaded");
  }
  // For channel sets other than CMYK and Lab, the profile is whatever the caller passed in.
  PixelPlane plane(format, source.width(), source.height(), profile);
  if (!inksIntoWorking(source, plane))
    DataStorage::copy(plane, source, Rect(0, 0, source.width(), source.height()), Point(0, 0));
  // Assigned last, so if loading or converting throws, working keeps its earlier content.
  working = plane;
}

}  // namespace Tavro::Document::Filters

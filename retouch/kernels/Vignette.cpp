/*
 * Builds a channel of weights that are zero inside an inner ellipse, full outside an outer one and
 * smooth between them, and blends a solid colour into an image by those weights. BriselParams are
 * first reduced to one Geometry, and computeRect then classifies whole tiles before it works on
 * single pixels. The mask functions fill the channel with the full value first, and the tile code
 * relies on this by skipping whatever lies outside. The blend reads mask and image tiles under the
 * same tile number and goes through 0..1 fractions, so their element types may differ.
 */
#include "retouch/kernels/Vignette.h"

#include "retouch/kernels/RetouchTypes.h"
#include "retouch/kernels/TileJob.h"
#include "storage/ChannelTraits.h"
#include "storage/ColorExchange.h"
#include "storage/FlipCopy.h"
#include "storage/TileGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Tavro::Document::Filters {

using DataStorage::DataChannel;
using Rect = Tavro::Detail::RectT<int>;

namespace {

using DataStorage::Detail::kTileSize;
// Vignettes this small (or shifted) are computed directly; larger centred
// ones as one quarter mirrored twice.
constexpr int kMirrorMinimum = 129;

// The ellipse |x/ax|^p + |y/ay|^p = 1 in pixels, with an inner (ix, iy) and an outer (ox, oy)
// companion between which the mask rises. The fields ending in p hold those radii already raised
// to p, so the inside and outside tests need only divisions.
struct Geometry {
  float cx, cy;
  float ax, ay;
  float p;
  float ix, iy, ox, oy;
  float ixp, iyp, oxp, oyp;
  // (ax/ay)^p, the factor that turns a y power into its equivalent along x; dividing by it goes
  // the other way.
  float K;
  int centreX, centreY;
};

// The centre comes from r, but the half axes and the shift scale with W and H, the size of the
// whole channel. A shift of 100 moves the centre by half the width or height, and a positive
// vertical shift moves it towards row 0.
Geometry geometry(const BriselParams& v, int W, int H, const Rect& r) {
  Geometry g;
  g.cx = float(r.left + r.right) * 0.5f + (float(v.vignetteShiftX) / 100.0f) * (float(W) * 0.5f);
  g.cy = float(r.top + r.bottom) * 0.5f - (float(v.vignetteShiftY) / 100.0f) * (float(H) * 0.5f);
  g.centreX = int(std::floor(g.cx));
  g.centreY = int(std::floor(g.cy));
  g.ax = float(W) * 0.5f;
  g.ay = float(H) * 0.5f;
  const float roundness = float(v.vignetteShape) / 100.0f;
  // A negative shape raises the exponent and squares the outline: 0 gives 2, a true ellipse, and
  // -100 gives 10.
  g.p = roundness < 0.0f ? -8.0f * roundness + 2.0f : 2.0f;
  if (roundness > 0.0f) {
    // A positive shape leaves the exponent at 2 and draws the axes together: at 100, axes of 300
    // and 100 both become 200, a circle.
    const float d = (g.ax - g.ay) * 0.5f * roundness;
    g.ax = g.ax - d;
    g.ay = g.ay + d;
  }
  const float m = float(v.vignetteDistance) / 100.0f;
  if (m != 0.5f) {
    // Distance 50 keeps the axes, 0 scales them by 0.75 and 100 by 1.25.
    const float s = (m - 0.5f) * 0.5f + 1.0f;
    g.ax = g.ax * s;
    g.ay = g.ay * s;
  }
  // The half width of the soft band as a share of the axis: smoothing 0 gives 0.15, 50 gives 0.45
  // and 100 gives 0.75.
  const float f = (float(v.vignetteSmoothing * 60) / 100.0f + 15.0f) / 100.0f;
  // Each bound stays at least one pixel from the axis, so ox - ix and oy - iy are at least 2 and
  // can serve as divisors in computeRect.
  g.ix = std::min(g.ax - 1.0f, (1.0f - f) * g.ax);
  g.iy = std::min(g.ay - 1.0f, (1.0f - f) * g.ay);
  g.ox = std::max(g.ax + 1.0f, (1.0f + f) * g.ax);
  g.oy = std::max(g.ay + 1.0f, (1.0f + f) * g.ay);
  g.ixp = std::pow(g.ix, g.p);
  g.iyp = std::pow(g.iy, g.p);
  g.oxp = std::pow(g.ox, g.p);
  g.oyp = std::pow(g.oy, g.p);
  g.K = std::pow(g.ax / g.ay, g.p);
  return g;
}

template <int T>
using Element = typename DataStorage::ChannelTraits<T>::Element;

template <int T>
Element<T> fullValue() {
  if constexpr (T == DataStorage::kTypeF32)
    return 1.0f;
  else
    return Element<T>(T == DataStorage::kTypeU8 ? 255 : 65535);
}

// Smoothstep of t, flat at both ends so the band joins the zero and full areas without a visible
// edge. For 8 bits, t = 0.25 gives 0.15625 and is stored as 40; t = 0.5 is stored as 128. The
// clamp comes first because the cubic leaves 0..1 outside that range.
template <int T>
Element<T> maskValue(float t) {
  t = std::min(1.0f, std::max(0.0f, t));
  const float s = 3.0f * t * t - 2.0f * t * t * t;
  if constexpr (T == DataStorage::kTypeF32)
    return s;
  else
    return Element<T>(s * float(fullValue<T>()) + 0.5f);
}

// Computes the mask over rect with the geometry of the whole processing
// rectangle; the channel already holds the full value everywhere.
template <int T>
void computeRect(DataChannel& mask, const Geometry& g, const Rect& rect) {
  const int w = rect.width(), h = rect.height();
  std::vector<float> X(size_t(std::max(w, 0))), Y(size_t(std::max(h, 0)));
  // Distances run from pixel centres, hence the half. Raising each column and row to p once here
  // keeps pow out of the per-pixel tests.
  for (int i = 0; i < w; ++i) X[i] = std::pow(std::fabs(float(rect.left + i) + 0.5f - g.cx), g.p);
  for (int j = 0; j < h; ++j) Y[j] = std::pow(std::fabs(float(rect.top + j) + 0.5f - g.cy), g.p);
  auto outside = [&](float x, float y) { return x / g.oxp + y / g.oyp; };
  auto inside = [&](float x, float y) { return x / g.ixp + y / g.iyp; };
  const float invP = 1.0f / g.p;
  const Element<T> zero = Element<T>(0);

  const int c0 = rect.left / kTileSize, c1 = std::max(c0 + 1, DataStorage::TileGrid::tilesFor(rect.right));
  const int r0 = rect.top / kTileSize, r1 = std::max(r0 + 1, DataStorage::TileGrid::tilesFor(rect.bottom));
  // Tiles are independent: a row of tiles per job on the pool.
  Detail::runTileRows(r0, r1, [&](uint32_t first, uint32_t last) {
    for (int tr = int(first); tr < int(last); ++tr)
      for (int tc = c0; tc < c1; ++tc) {
        const Rect tile = DataStorage::TileGrid::tileRect(tc, tr);
        const Rect part = tile.intersected(rect);
        if (part.isEmpty()) continue;
        const int x0 = part.left, x1 = part.right, y0 = part.top, y1 = part.bottom;
        // The powers of the part's first and last column and row, which give its four corner
        // pixels.
        const float cX[2] = {X[x0 - rect.left], X[x1 - 1 - rect.left]};
        const float cY[2] = {Y[y0 - rect.top], Y[y1 - 1 - rect.top]};
        bool allInner = true, allOuter = true;
        for (float a : cX)
          for (float b : cY) {
            // The inner shape is convex (p is at least 2), so four corners inside it put the whole
            // part inside.
            allInner = allInner && inside(a, b) <= 1.0f;
            allOuter = allOuter && outside(a, b) > 1.0f;
          }
        // Four corners outside do not prove the same for the outer shape, since its tip can enter
        // through the middle of a tile side. That takes a tile crossed by the centre's column or
        // row, so such tiles go on to the pixel loop. A centre in the first column or row needs no
        // exception, because the corners there are already the nearest pixels.
        const bool spansCentre = (x0 < g.centreX && g.centreX <= x1 - 1) || (y0 < g.centreY && g.centreY <= y1 - 1);
        const uint32_t number = uint32_t(tr) * mask.tilesAcross() + uint32_t(tc);
        if (allInner) {
          // fillTile sets the entire tile, so it is used only when rect covers all of it;
          // otherwise samples beyond rect must keep their values.
          if (part == tile)
            mask.fillTile(number, &zero);
          else
            mask.fill(part, &zero);
          continue;
        }
        // The full value is already there, so the tile is not opened for writing.
        if (allOuter && !spansCentre) continue;
        DataChannel::TileReadWrite cursor(mask, number, 0);
        Element<T>* data = cursor.as<Element<T>>();
        for (int y = y0; y < y1; ++y) {
          const float Yv = Y[y - rect.top];
          const int dy = y - g.centreY;
          for (int x = x0; x < x1; ++x) {
            const float Xv = X[x - rect.left];
            if (outside(Xv, Yv) >= 1.0f) continue;
            Element<T>& out = data[(x - tile.left) + kTileSize * (y - tile.top)];
            if (inside(Xv, Yv) <= 1.0f) {
              out = zero;
              continue;
            }
            const int dx = x - g.centreX;
            float t;
            // Measures along the axis on which the pixel lies relatively further out. rho is where
            // the similar ellipse through the pixel meets that axis. With axes 200 and 100, p = 2
            // and a band share of 0.15, a pixel 100 straight above the centre has rho = 100
            // between 85 and 115, so t = 0.5. The two branches differ only where the one-pixel
            // minimum has widened an axis's band.
            if (float(std::abs(dx)) * g.ay >= float(std::abs(dy)) * g.ax) {
              const float rho = std::pow(Xv + g.K * Yv, invP);
              t = (rho - g.ix) / (g.ox - g.ix);
            } else {
              const float rho = std::pow(Yv + Xv / g.K, invP);
              t = (rho - g.iy) / (g.oy - g.iy);
            }
            out = maskValue<T>(t);
          }
        }
      }
  });
}

template <int T>
void vintageMask(const BriselParams& params, DataChannel& mask, const Rect& rect) {
  const int W = mask.width(), H = mask.height();
  const Geometry g = geometry(params, W, H, rect);
  const Element<T> full = fullValue<T>();
  // Covers the whole channel, so samples outside rect end at the full value too.
  mask.fill(mask.bounds(), &full);
  const bool mirrored = rect == mask.bounds() && W >= kMirrorMinimum && H >= kMirrorMinimum &&
                        params.vignetteShiftX == 0 && params.vignetteShiftY == 0;
  if (!mirrored) {
    computeRect<T>(mask, g, rect);
    return;
  }
  // Rounding up puts the middle column and row of an odd size into the computed quarter: with W =
  // 201, columns 0..100 are computed and 0..99 are mirrored to 101..200.
  const int halfUp = (W + 1) / 2, vUp = (H + 1) / 2;
  computeRect<T>(mask, g, Rect(0, 0, halfUp, vUp));
  DataStorage::flipCopy(mask, mask, Rect(0, 0, W / 2, vUp), {halfUp, 0}, eFlipLeftRight);
  // Must follow the left-right copy, because it takes rows of the full width.
  DataStorage::flipCopy(mask, mask, Rect(0, 0, W, H / 2), {0, vUp}, eFlipTopBottom);
}

// One element of any type as a 0..1 fraction and back.
template <int T>
float toUnit(Element<T> v) {
  if constexpr (T == DataStorage::kTypeF32)
    return v;
  else
    return float(v) / float(fullValue<T>());
}

// Integer types round to nearest and are clamped, since converting an out-of-range float to an
// integer is undefined: for 8 bits 0.5 becomes 128 and 1.2 becomes 255. Floats pass through
// unclamped.
template <int T>
Element<T> fromUnit(float v) {
  if constexpr (T == DataStorage::kTypeF32) {
    return v;
  } else {
    const float s = v * float(fullValue<T>());
    const float r = s < 0.0f ? s - 0.5f : s + 0.5f;
    return Element<T>(std::min(float(fullValue<T>()), std::max(0.0f, r)));
  }
}

// The index counts elements, not bytes. Any type other than 8 or 16 bits is read as float, and
// storeUnit writes by the same rule.
float unitAt(const void* data, int type, int index) {
  switch (type) {
  case DataStorage::kTypeU8: return toUnit<DataStorage::kTypeU8>(static_cast<const uint8_t*>(data)[index]);
  case DataStorage::kTypeU16: return toUnit<DataStorage::kTypeU16>(static_cast<const uint16_t*>(data)[index]);
  default: return static_cast<const float*>(data)[index];
  }
}

void storeUnit(void* data, int type, int index, float v) {
  switch (type) {
  case DataStorage::kTypeU8: static_cast<uint8_t*>(data)[index] = fromUnit<DataStorage::kTypeU8>(v); break;
  case DataStorage::kTypeU16: static_cast<uint16_t*>(data)[index] = fromUnit<DataStorage::kTypeU16>(v); break;
  default: static_cast<float*>(data)[index] = fromUnit<DataStorage::kTypeF32>(v); break;
  }
}

// f(tile) for every tile of the channel, a row of tiles per job on the pool;
// for steps whose tiles are independent.
template <class F>
void forEachTileOf(const DataChannel& channel, F&& f) {
  const uint32_t across = channel.tilesAcross();
  Detail::runTileRows(0, int(channel.tilesDown()), [&](uint32_t first, uint32_t last) {
    for (uint32_t t = first * across; t < last * across; ++t) f(t);
  });
}

// False for a tile that holds only zeros but is not marked uniform, so callers still have to test
// single weights.
bool uniformZero(const DataChannel& mask, uint32_t tile) {
  if (!mask.isTileUniform(tile)) return false;
  uint8_t value[8] = {};
  mask.tileValue(tile, value);
  return unitAt(value, mask.type(), 0) == 0.0f;
}

}  // namespace

bool VintageMask_PP(const BriselParams& params, DataChannel& mask, const Rect& rect) {
  if (mask.width() <= 0 || mask.height() <= 0) return false;
  switch (mask.type()) {
  case DataStorage::kTypeU8: vintageMask<DataStorage::kTypeU8>(params, mask, rect); return true;
  case DataStorage::kTypeU16: vintageMask<DataStorage::kTypeU16>(params, mask, rect); return true;
  case DataStorage::kTypeF32: vintageMask<DataStorage::kTypeF32>(params, mask, rect); return true;
  default: return true;  // an unsupported type leaves the mask as it is
  }
}

void makeVintageMask(const BriselParams& params, DataChannel& mask, const QSize& size) {
  if (size.width() < 1 || size.height() < 1) return;
  if (mask.size() != size) mask.resize(size, false);
  // The amount acts only as a switch here; geometry never reads it, so every other amount gives
  // the same mask.
  if (params.vignetteAmount == 0) {
    const uint8_t zero[8] = {};
    mask.fill(mask.bounds(), zero);
    return;
  }
  VintageMask_PP(params, mask, Rect(0, 0, size.width(), size.height()));
}

void makeVintagePyramid(const BriselParams& params, DataStorage::DataPyramid& pyramid, const QSize& size) {
  if (size.width() < 1 || size.height() < 1) return;
  const DataStorage::PixelFormat maskFormat(DataStorage::ChannelSet(1u << kChannelScratch), DataStorage::kTypeU8);
  // The level count is tested first, so level 0 is not asked for in an empty pyramid. The swap
  // replaces the contents while the caller's object stays the same.
  if (pyramid.levelCount() == 0 || pyramid.level(0).pixelFormat(DataStorage::kIdBits) != maskFormat) {
    DataStorage::DataPyramid fresh(maskFormat, size, {});
    pyramid.swap(fresh);
  } else if (pyramid.level(0).size() != size) {
    pyramid.resize(size);
  }
  DataChannel* mask = pyramid.updateLevel(kChannelScratch);
  if (!mask) return;
  const QSize whole = pyramid.level(0).size();
  if (params.vignetteAmount != 0) {
    VintageMask_PP(params, *mask, Rect(0, 0, whole.width(), whole.height()));
  } else {
    const uint8_t zero[8] = {};
    mask->fill(mask->bounds(), zero);
  }
  pyramid.clearDirty();
}

void blendColorThroughMask(DataStorage::PixelPlane& image, const DataChannel& mask, const QColor& colour) {
  const int W = image.width(), H = image.height();
  if (W <= 0 || H <= 0 || mask.width() < W || mask.height() < H) return;
  // The opacity is kept apart as k and the colour made opaque, so the conversion yields the bare
  // colour in the image's own format and profile.
  const float k = float(colour.alphaF());
  QColor opaque = colour;
  opaque.setAlpha(255);
  const DataStorage::PixelFormat format = image.pixelFormat();
  std::vector<uint8_t> pixel(size_t(format.pixelSize) + 16);
  DataStorage::ColorExchange(opaque).convert(format, image.profile(), pixel.data());

  const bool hasAlpha = image.hasChannel(DataStorage::kAlphaId);
  const DataStorage::ChannelSet colours = image.channelMask() & ~DataStorage::kAlphaBit;
  const DataChannel* alpha = hasAlpha ? image.channel(DataStorage::kAlphaId) : nullptr;
  const int alphaType = hasAlpha ? alpha->type() : 0;
  const int maskType = mask.type();
  // The alpha before the blend: the colour channels blend over it.
  const DataChannel alphaBefore = hasAlpha ? *alpha : DataChannel();

  for (int id = 1; id < 32; ++id) {
    if (!(colours & (1u << id))) continue;
    DataChannel* channel = image.writableChannel(id);
    const int type = channel->type();
    const uint8_t* element = pixel.data() + format.offsets[format.position(id)];
    const float target = unitAt(element, type, 0);
    forEachTileOf(*channel, [&](uint32_t t) {
      if (uniformZero(mask, t)) return;  // keeps the tile shared
      DataChannel::TileReadOnly m(mask, t);
      DataChannel::TileReadOnly a(hasAlpha ? &alphaBefore : nullptr, t);
      DataChannel::TileReadWrite c(*channel, t, 0);
      void* data = c.data();
      for (int i = 0; i < int(DataStorage::Detail::kTileElements); ++i) {
        const float weight = unitAt(m.data(), maskType, i);
        // Skipping also spares the sample a trip through the division and rounding below.
        if (weight == 0.0f) continue;  // nothing of the colour here
        const float cb = unitAt(data, type, i);
        float out;
        if (!hasAlpha) {
          // Without alpha this is a plain mix: 0.2 towards 1.0 with weight 0.5 and k 0.5 gives
          // 0.4.
          out = cb + (target - cb) * weight * k;
        } else {
          const float ab = unitAt(a.data(), alphaType, i);
          const float as = weight * k;
          // Source-over for colours not multiplied by alpha, hence the division by the resulting
          // alpha. With ab = as = 0.5, ar is 0.75, and 0.2 under a target of 1.0 becomes 0.55 /
          // 0.75, about 0.73. When both alphas are 0 the sample stays, which avoids 0 / 0.
          const float ar = ab + as - ab * as;
          out = ar == 0.0f ? cb : (cb * ab * (1.0f - as) + target * as) / ar;
        }
        storeUnit(data, type, i, out);
      }
    });
  }
  if (hasAlpha) {
    DataChannel* a = image.writableChannel(DataStorage::kAlphaId);
    forEachTileOf(*a, [&](uint32_t t) {
      DataChannel::TileReadOnly m(mask, t);
      DataChannel::TileReadOnly before(alphaBefore, t);
      DataChannel::TileReadWrite out(*a, t, 0);
      for (int i = 0; i < int(DataStorage::Detail::kTileElements); ++i) {
        const float av = unitAt(before.data(), alphaType, i);
        const float mv = unitAt(m.data(), maskType, i);
        // The same union of alphas as ar above, so colour and alpha agree: 0.5 with k * mv = 0.5
        // gives 0.75, and an opaque pixel stays opaque.
        storeUnit(out.data(), alphaType, i, av + k * mv - k * av * mv);
      }
    });
  }
}

}  // namespace Tavro::Document::Filters

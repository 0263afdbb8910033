#pragma once
// The frame of the component modes (Darker Color, Lighter Color, Hue,
// Saturation, Color, Luminosity): a per-pixel pass writes the mode's result
// at full strength into the float working plane x3, then the component
// family composites backdrop, source and x3 with both alphas and the
// opacity, and the alpha step ends the call.

#include "document/combiner/CombineFn.h"
#include "document/combiner/CombinerChannels.h"

#include "processing/ChannelTraits.h"
#include "storage/TileGrid.h"

#include <algorithm>

#include <cstdint>

namespace Tavro::Document::Combiner {

enum class Model { Grey, Rgb, Cmyk, Lab, Other };

Model modelOf(Tavro::DataStorage::ChannelSet colourIds);

// The ChannelIds that a model's pass reads and writes, in order.
struct ModelChannels {
  int count;
  int ids[4];
};
ModelChannels passChannels(Model model);

// Writes x3 over region for a backdrop of that model and common sample type;
// the frame has already checked that source and backdrop agree in size,
// type and channels.
using PassFn = void (*)(Model model, int type, Tavro::DataStorage::PixelPlane& x3, const Tavro::Detail::Region& region,
                        const Tavro::DataStorage::PixelPlane& backdrop, const Tavro::DataStorage::PixelPlane& source);

struct ComponentMode {
  CombineFn greyFallback;
  PassFn pass;
  // x3's black is the source's black on CMYK backdrops.
  bool copySourceBlack;
};

extern const QString kComponentPlaneTag;

void combineComponent(const ComponentMode& mode, Tavro::DataStorage::PixelPlane& dst,
                      const Tavro::Detail::Region& region, const Tavro::DataStorage::ChannelSet& channels,
                      const Tavro::DataStorage::PixelPlane& backdrop,
                      const Tavro::DataStorage::DataChannel* backdropAlpha,
                      const Tavro::DataStorage::PixelPlane& source, const Tavro::DataStorage::DataChannel* sourceAlpha,
                      const Tavro::Detail::PointT<int>* sourceOffset,
                      const Tavro::Detail::PointT<int>* sourceAlphaOffset, float opacity, WorkingPlaneCache* cache);

// x < 0 gives 0, otherwise min(1, x); NaN passes through.
inline float clampUnit(float x) {
  return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

template <int T>
inline float normalised(Tavro::DataStorage::Sample<T> v);
template <>
inline float normalised<DataStorage::kTypeU8>(uint8_t v) {
  return float(v) * Tavro::DataStorage::kC8;
}
template <>
inline float normalised<DataStorage::kTypeU16>(uint16_t v) {
  return float(v) * Tavro::DataStorage::kC16;
}
template <>
inline float normalised<DataStorage::kTypeF32>(float v) {
  return v;
}

// Visits every pixel of region (clipped to the backdrop) tile by tile, rows
// of tiles top down, columns fastest, handing the rule the N normalised
// samples of backdrop and source at one position; the rule's N results are
// clamped into x3 at the same position.
template <int T, int N, class Rule>
void runPixelPass(Tavro::DataStorage::PixelPlane& x3, const Tavro::Detail::Region& region,
                  const Tavro::DataStorage::PixelPlane& backdrop, const Tavro::DataStorage::PixelPlane& source,
                  const int* ids, Rule rule) {
  using namespace Tavro::DataStorage;
  using Element = Sample<T>;
  using Tavro::DataStorage::Detail::kTileSize;
  DataChannel::TileReadOnly b[N];
  DataChannel::TileReadOnly s[N];
  DataChannel::TileReadWrite w[N];
  for (int i = 0; i < N; ++i) {
    b[i].reset(backdrop.channel(ids[i]));
    s[i].reset(source.channel(ids[i]));
    w[i].reset(x3.writableChannel(ids[i]));
  }
  const Tavro::Detail::RectT<int> bounds(0, 0, backdrop.width(), backdrop.height());
  for (const auto& member : region) {
    const Tavro::Detail::RectT<int> r = member.intersected(bounds);
    if (r.isEmpty()) continue;
    for (int row = TileGrid::tileOf(r.top); row < TileGrid::tilesFor(r.bottom); ++row) {
      for (int col = TileGrid::tileOf(r.left); col < TileGrid::tilesFor(r.right); ++col) {
        const DataChannel::Point tile(col, row);
        const Element* bp[N];
        const Element* sp[N];
        float* wp[N];
        for (int i = 0; i < N; ++i) {
          b[i].switchTo(tile);
          s[i].switchTo(tile);
          w[i].switchTo(tile);
          bp[i] = b[i].template as<Element>();
          sp[i] = s[i].template as<Element>();
          wp[i] = w[i].template as<float>();
        }
        const int x0 = std::max(r.left, col * kTileSize), x1 = std::min(r.right, col * kTileSize + kTileSize);
        const int y0 = std::max(r.top, row * kTileSize), y1 = std::min(r.bottom, row * kTileSize + kTileSize);
        for (int y = y0; y < y1; ++y) {
          int e = (x0 - col * kTileSize) + kTileSize * (y - row * kTileSize);
          for (int x = x0; x < x1; ++x, ++e) {
            float bv[N], sv[N], out[N];
            for (int i = 0; i < N; ++i) {
              bv[i] = normalised<T>(bp[i][e]);
              sv[i] = normalised<T>(sp[i][e]);
            }
            rule(bv, sv, out);
            for (int i = 0; i < N; ++i) wp[i][e] = clampUnit(out[i]);
          }
        }
      }
    }
  }
}

// The pass of one rule over the three sample types.
template <int N, class Rule>
void runPixelPassTyped(int type, Tavro::DataStorage::PixelPlane& x3, const Tavro::Detail::Region& region,
                       const Tavro::DataStorage::PixelPlane& backdrop, const Tavro::DataStorage::PixelPlane& source,
                       const int* ids, Rule rule) {
  switch (type) {
  case DataStorage::kTypeU8: runPixelPass<DataStorage::kTypeU8, N>(x3, region, backdrop, source, ids, rule); break;
  case DataStorage::kTypeU16: runPixelPass<DataStorage::kTypeU16, N>(x3, region, backdrop, source, ids, rule); break;
  case DataStorage::kTypeF32: runPixelPass<DataStorage::kTypeF32, N>(x3, region, backdrop, source, ids, rule); break;
  default: break;
  }
}

}  // namespace Tavro::Document::Combiner

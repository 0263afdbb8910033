/*
 * Combines an 8-bit tone mask with a 16-bit include mask into the effect mask. The tone is copied
 * first, and then each tile is adjusted by the include value's signed offset, with shortcuts for
 * uniform tiles. Tile numbers taken from the effect also index the other two channels, so all
 * three must share one tile layout.
 */
#include "retouch/brushes/EffectMaskMerge.h"

#include "retouch/brushes/StrokeContext.h"
#include "storage/ChannelCopy.h"
#include "storage/Tile.h"
#include "storage/TileGrid.h"

#include <algorithm>
#include <cstdint>

namespace Tavro::Document::Filters {

namespace {
using Tavro::DataStorage::DataChannel;

// The clamp lets a strong offset saturate: tone 200 with offset 100 gives 255, and with offset
// -255 gives 0.
uint8_t merged(int tone, int include) {
  return uint8_t(std::clamp(tone + includeOffset(include), 0, 255));
}
}  // namespace

int includeOffset(int include) {
  // Neutral maps to 0, zero to -255 and twice neutral to 255; multiplying before the integer
  // division keeps the steps in between.
  return (include - int(kIncludeNeutral)) * 255 / int(kIncludeNeutral);
}

void mergeIncludeMask(const Tavro::Detail::RectT<int>& rectIn, DataChannel& effect, const DataChannel& include,
                      const DataChannel& tone) {
  const auto rect = rectIn.intersected(effect.bounds()).intersected(include.bounds()).intersected(tone.bounds());
  if (rect.isEmpty()) return;
  // The neutral cases below skip their pixels and rely on the tone already being in place.
  Tavro::DataStorage::copy(effect, tone, rect, rect.topLeft());

  effect.forEachTileOf(rect, [&](uint32_t tile, const DataChannel::Rect& tileRect, const DataChannel::Rect& part) {
    if (include.isTileUniform(tile)) {
      uint16_t v = 0;
      include.tileValue(tile, &v);
      if (v == kIncludeNeutral) return;
      // A full include or exclude decides the whole tile, inside the
      // rectangle or not: that is the merged value of each of its pixels.
      if (v == kIncludeFull || v == kIncludeExclude) {
        const uint8_t m = v == kIncludeFull ? 255 : 0;
        effect.fillTile(tile, &m);
        return;
      }
      if (tone.isTileUniform(tile)) {
        uint8_t t = 0;
        tone.tileValue(tile, &t);
        const uint8_t m = merged(t, v);
        effect.fillTile(tile, &m);
        return;
      }
    }
    DataChannel::TileReadOnly in(include, tile);
    DataChannel::TileReadOnly tn(tone, tile);
    DataChannel::TileReadWrite out(effect, tile);
    const uint16_t* I = in.as<uint16_t>();
    const uint8_t* T = tn.as<uint8_t>();
    uint8_t* M = out.as<uint8_t>();
    const bool uniformInclude = include.isTileUniform(tile);
    for (int y = part.top; y < part.bottom; ++y) {
      const size_t rowOff = size_t(y - tileRect.top) * Tavro::DataStorage::Detail::kTileSize;
      for (int x = part.left; x < part.right; ++x) {
        const size_t k = rowOff + size_t(x - tileRect.left);
        // A uniform include tile has one value throughout, so its first entry serves for all
        // pixels.
        const uint16_t i = uniformInclude ? I[0] : I[k];
        if (i == kIncludeNeutral) continue;
        M[k] = merged(T[k], i);
      }
    }
  });
}

}  // namespace Tavro::Document::Filters

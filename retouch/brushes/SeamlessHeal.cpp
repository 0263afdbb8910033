/*
 * Blends a cloned stroke into the picture in two stages whose order matters. Effect pixels without
 * coverage in the tile-aligned area first go back to their base values; then each colour channel
 * of a slightly enlarged stroke rectangle is read as floats, solved and written back. The mask of
 * free pixels is built once and serves all channels, while the pyramid's finest level is reloaded
 * with new values for each. A cancel or a failed solve returns an empty rectangle, though the
 * effect plane may by then be partly rewritten.
 */
#include "retouch/brushes/SeamlessHeal.h"

#include "processing/ops/ChannelDrivers.h"
#include "processing/ops/Multiply.h"
#include "retouch/brushes/HealPyramid.h"
#include "retouch/brushes/IncludeMaskOp.h"
#include "storage/ChannelIds.h"
#include "storage/ChannelCopy.h"
#include "storage/Tile.h"
#include "storage/TileGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Tavro::Document::Filters {

namespace {
using Rect = Tavro::Detail::RectT<int>;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::Detail::kTileSize;
// The solve reaches this far beyond the stroke, so its edge is fixed pixels.
constexpr int kSolveBorder = 2;

// The channel's samples over r as floats in 0..1, through the storage's
// own type conversion.
std::vector<float> readNormalised(const DataChannel& ch, const Rect& r) {
  DataChannel part(r.width(), r.height(), ch.type());
  Tavro::DataStorage::copy(part, ch, r, {0, 0});
  const DataChannel asFloat(part, Tavro::DataStorage::kTypeF32);
  std::vector<float> v(size_t(r.width()) * size_t(r.height()));
  Tavro::DataStorage::getData(asFloat, asFloat.bounds(), v.data(), r.width() * 4);
  return v;
}

void writeNormalised(DataChannel& ch, const Rect& r, const std::vector<float>& v) {
  DataChannel asFloat(r.width(), r.height(), Tavro::DataStorage::kTypeF32);
  Tavro::DataStorage::setData(asFloat, asFloat.bounds(), v.data(), r.width() * 4);
  const DataChannel part(asFloat, ch.type());
  Tavro::DataStorage::copy(ch, part, part.bounds(), r.topLeft());
}
}  // namespace

void restoreOutsideCoverage(const Rect& rect, const DataChannel& coverage, const DataChannel& base,
                            DataChannel& effect) {
  const uint32_t es = effect.elementSize();
  if (es != 1 && es != 2 && es != 4 && es != 8) return;
  // Samples are moved as raw bytes, so both channels must have one type; otherwise the effect is
  // left as it is.
  if (base.type() != effect.type()) return;
  const Rect r = rect.intersected(coverage.bounds()).intersected(effect.bounds());
  if (r.isEmpty()) return;
  effect.forEachTileOf(r, [&](uint32_t tile, const Rect& tileRect, const Rect& part) {
    if (coverage.isTileUniform(tile)) {
      uint16_t v = 0;
      coverage.tileValue(tile, &v);
      if (v != 0) return;
      // Sharing replaces the whole tile, so a tile that rect only partly covers goes on to the
      // pixel loop, which leaves its samples outside rect alone.
      if (part == tileRect) {
        effect.shareTile(tile, base, tile);
        return;
      }
    }
    DataChannel::TileReadOnly cov(coverage, tile);
    DataChannel::TileReadOnly src(base, tile);
    DataChannel::TileReadWrite dst(effect, tile);
    const auto* c = cov.as<uint16_t>();
    const auto* s = static_cast<const uint8_t*>(src.data());
    auto* d = static_cast<uint8_t*>(dst.data());
    for (int y = part.top; y < part.bottom; ++y)
      for (int x = part.left; x < part.right; ++x) {
        const size_t k = size_t(y - tileRect.top) * kTileSize + size_t(x - tileRect.left);
        if (c[k] == 0) std::memcpy(d + k * es, s + k * es, es);
      }
  });
}

Rect SeamlessHeal(const Rect& strokeRect, const DataChannel& coverageIn, const DataStorage::PixelPlane& base,
                  DataStorage::PixelPlane& effect, DataStorage::ProgressData* progress) {
  if (strokeRect.isEmpty()) return Rect();

  // Transparent pixels count as not painted.
  DataChannel coverage(coverageIn);
  if (const DataChannel* alpha = effect.channel(DataStorage::kAlphaId)) {
    // The product is written to the local copy and only inside the stroke; without an operator for
    // these types the coverage stays unweighted.
    auto mul = Tavro::DataStorage::createMul(coverage.type(), coverageIn.type(), alpha->type());
    if (mul) {
      Tavro::DataStorage::ChannelTarget target;
      target.channel = &coverage;
      target.region = strokeRect.intersected(coverage.bounds());
      Tavro::DataStorage::applyToChannels2(mul.get(), target, {&coverageIn}, {alpha});
    }
  }

  const Rect bounds = coverage.bounds();
  // A stroke spanning 10 to 20 is solved over 8 to 22; at the plane's edge the clip takes the
  // border away.
  const Rect R2 = Rect(strokeRect.left - kSolveBorder, strokeRect.top - kSolveBorder, strokeRect.right + kSolveBorder,
                       strokeRect.bottom + kSolveBorder)
                      .intersected(bounds);
  const Rect R64 = DataStorage::TileGrid::roundOut(strokeRect).intersected(bounds);
  if (R2.isEmpty()) return Rect();

  std::vector<int> ids;
  for (int id = 1; id <= DataStorage::kMaxColourId; ++id)
    if (effect.channel(id) && base.channel(id)) ids.push_back(id);

  // This has to precede the reads below: the solve takes its fixed values from the effect plane,
  // so unpainted pixels there must already hold the base.
  for (int id : ids) restoreOutsideCoverage(R64, coverage, *base.channel(id), *effect.writableChannel(id));
  if (progress && progress->isCancelled()) return Rect();
  if (ids.empty()) return R64;

  // Fixed where the coverage is 0, free where the stroke painted.
  DataChannel ones(R2.width(), R2.height(), Tavro::DataStorage::kTypeU8);
  const uint8_t one = 1;
  ones.fill(ones.bounds(), &one);
  DataChannel flags(R2.width(), R2.height(), Tavro::DataStorage::kTypeU8);
  {
    IncludeMask_DP<DataStorage::kTypeU8, DataStorage::kTypeU16> op;
    Tavro::DataStorage::ChannelTarget target;
    target.channel = &flags;
    target.region = flags.bounds();
    // The flags start at R2's corner, hence the shift of the coverage by its negative.
    Tavro::DataStorage::applyToChannels2(&op, target, {&ones}, {&coverage, -R2.left, -R2.top});
  }

  Tavro::DataStorage::ProgressData::RangeScope scope(progress);
  HealPyramid pyramid(R2.width(), R2.height(), progress);
  Tavro::DataStorage::getData(flags, flags.bounds(), pyramid.level(0).flags.data(), R2.width());

  const double share = 1.0 / double(ids.size());
  double used = 0.0;
  for (int id : ids) {
    if (progress && progress->isCancelled()) return Rect();
    if (progress) {
      std::lock_guard<std::recursive_mutex> lock(progress->mutex);
      // Three channels pass a third each; the minimum keeps rounding in the sum from carrying the
      // last one past 1.
      progress->setProgress(std::min(share, 1.0 - used));
    }
    used += share;
    HealLevel& l0 = pyramid.level(0);
    l0.values = readNormalised(*effect.channel(id), R2);
    if (!pyramid.Solve()) return Rect();
    // A solve that keeps the clone's gradients can overshoot the sample range; float channels are
    // clipped here too.
    for (float& v : l0.values) v = std::clamp(v, 0.0f, 1.0f);
    writeNormalised(*effect.writableChannel(id), R2, l0.values);
  }
  // The tile-aligned rectangle is returned since the restore may have changed pixels throughout
  // it, beyond the solved area.
  return R64;
}

}  // namespace Tavro::Document::Filters

/*
 * Paints one dab by a cheapest-path race between two kinds of seed: the dab centre, labelled 1,
 * and a ring at the radius, labelled 0. Each cell inside the circle takes the label of the seed
 * that reaches it at the lowest cost, where colour steps cost extra. The labels are then
 * box-averaged into a soft mask, which raises the 16-bit stroke coverage with a falloff from the
 * centre. The window-sized buffers live in the StrokeContext and are refilled for each dab.
 */
#include "retouch/brushes/TeethDab.h"

#include "retouch/brushes/BoxSum.h"
#include "storage/ChannelCopy.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace Tavro::Document::Filters {

namespace {
using Rect = Tavro::Detail::RectT<int>;
using Tavro::DataStorage::DataChannel;

constexpr float kMinRadius = 7.0f;
constexpr float kUnreached = 3.0e38f;
// Marks a settled cell. Path costs never drop below 0 while tolerance stays within 0..100, so -1
// cannot collide with one.
constexpr float kFinal = -1.0f;
// The ring seeds sit within a quarter pixel outside the radius.
constexpr float kRingWidth = 0.25f;
constexpr int kMaxColourChannels = 12;

// Reads one channel of the window as 8-bit samples into every
// channelCount-th byte of out.
void readChannel8(const DataChannel& ch, const Rect& r, uint8_t* out, int channelCount) {
  const size_t n = size_t(r.width()) * size_t(r.height());
  switch (ch.type()) {
  case Tavro::DataStorage::kTypeU8: {
    std::vector<uint8_t> v(n);
    Tavro::DataStorage::getData(ch, r, v.data(), r.width());
    for (size_t i = 0; i < n; ++i) out[i * size_t(channelCount)] = v[i];
    break;
  }
  case Tavro::DataStorage::kTypeU16: {
    std::vector<uint16_t> v(n);
    Tavro::DataStorage::getData(ch, r, v.data(), r.width() * 2);
    // Rounds to nearest: 32768 becomes (32768 * 255 + 32767) / 65535 = 128. The largest product
    // still fits in 32 bits.
    for (size_t i = 0; i < n; ++i) out[i * size_t(channelCount)] = uint8_t((uint32_t(v[i]) * 255 + 32767) / 65535);
    break;
  }
  case Tavro::DataStorage::kTypeF32: {
    std::vector<float> v(n);
    Tavro::DataStorage::getData(ch, r, v.data(), r.width() * 4);
    for (size_t i = 0; i < n; ++i)
      out[i * size_t(channelCount)] = uint8_t(std::lround(std::clamp(v[i], 0.0f, 1.0f) * 255.0f));
    break;
  }
  default:
    for (size_t i = 0; i < n; ++i) out[i * size_t(channelCount)] = 0;
  }
}
}  // namespace

void paintTeethDab(StrokeContext& ctx, int32_t smooth, int32_t tolerance, float x, float y, float R) {
  if (!ctx.base || !ctx.coverage) return;
  const int width = ctx.imageRect.width(), height = ctx.imageRect.height();
  if (R < kMinRadius) return;
  // A dab centred off the image is dropped whole, even if its circle overlaps the image.
  if (x < 0.0f || x > float(width - 1) || y < 0.0f || y > float(height - 1)) return;

  const int x0 = std::max(int(std::trunc(x - R)), 0), y0 = std::max(int(std::trunc(y - R)), 0);
  const int x1 = std::min(int(std::trunc(x + R)), width - 1), y1 = std::min(int(std::trunc(y + R)), height - 1);
  const int W = x1 - x0 + 1, H = y1 - y0 + 1;
  const size_t cells = size_t(W) * size_t(H);
  // An even rounded diameter moves the centre half a pixel. For x = 20.3 and R = 8, x0 is 12 and
  // cx is 20 - 0.5 - 12 = 7.5.
  const float o = (std::lround(2.0f * R) % 2 == 0) ? 0.5f : 0.0f;
  const float cx = std::floor(x) - o - float(x0), cy = std::floor(y) - o - float(y0);
  auto d2 = [&](int i, int j) {
    const float dx = float(i) - cx, dy = float(j) - cy;
    return dx * dx + dy * dy;
  };

  // Colours of the window, interleaved 8-bit.
  int ids[kMaxColourChannels];
  int channelCount = 0;
  for (int id = 1; id <= kMaxColourChannels; ++id)
    if (ctx.base->channel(id)) ids[channelCount++] = id;
  const Rect window(x0, y0, x1 + 1, y1 + 1);
  ctx.teethColours.resize(cells * size_t(std::max(channelCount, 1)));
  for (int c = 0; c < channelCount; ++c)
    readChannel8(*ctx.base->channel(ids[c]), window, ctx.teethColours.data() + c, channelCount);

  ctx.teethLabels.assign(cells, 0);
  ctx.teethDistance.assign(cells, kUnreached);
  std::set<std::pair<float, uint32_t>> queue;
  const float R2 = R * R, ringOuter = (R + kRingWidth) * (R + kRingWidth);
  // A higher tolerance gives the centre a longer head start: with R = 10 the ring starts at 10 for
  // tolerance 0 and at 1010 for tolerance 100.
  const float ringDistance = float(tolerance + 1) * R;
  for (int j = 0; j < H; ++j)
    for (int i = 0; i < W; ++i) {
      const float d = d2(i, j);
      if (d >= R2 && d <= ringOuter) {
        const uint32_t k = uint32_t(j * W + i);
        ctx.teethDistance[k] = ringDistance;
        queue.insert({ringDistance, k});
      }
    }
  const int sx = int(std::trunc(cx)), sy = int(std::trunc(cy));
  if (sx >= 0 && sx < W && sy >= 0 && sy < H) {
    const uint32_t k = uint32_t(sy * W + sx);
    if (ctx.teethDistance[k] < kUnreached) queue.erase({ctx.teethDistance[k], k});
    ctx.teethLabels[k] = 1;
    ctx.teethDistance[k] = 0.0f;
    queue.insert({0.0f, k});
  }

  // At tolerance 100 the weight is 0, so colour no longer matters and only the step count decides.
  const int64_t weight = 100 - tolerance;
  while (!queue.empty()) {
    const auto first = *queue.begin();
    queue.erase(queue.begin());
    const uint32_t k = first.second;
    const float D = ctx.teethDistance[k];
    const uint32_t L = ctx.teethLabels[k];
    ctx.teethDistance[k] = kFinal;
    const int i = int(k % uint32_t(W)), j = int(k / uint32_t(W));
    const int nb[4][2] = {{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}};
    for (const auto& n : nb) {
      if (n[0] < 0 || n[0] >= W || n[1] < 0 || n[1] >= H) continue;
      // Keeps growth inside the circle; ring cells beyond the radius act only as seeds.
      if (d2(n[0], n[1]) > R2) continue;
      const uint32_t m = uint32_t(n[1] * W + n[0]);
      if (ctx.teethDistance[m] == kFinal) continue;
      int64_t diff = 0;
      for (int c = 0; c < channelCount; ++c) {
        const int64_t a = ctx.teethColours[size_t(k) * size_t(channelCount) + size_t(c)];
        const int64_t b = ctx.teethColours[size_t(m) * size_t(channelCount) + size_t(c)];
        diff += (a - b) * (a - b);
      }
      // Ten levels of difference in one channel at tolerance 50 add 50 * 100 = 5000 to the single
      // step.
      const float cost = D + 1.0f + float(weight * diff);
      if (cost < ctx.teethDistance[m]) {
        // The queue is ordered by cost, so the old entry must be erased under its old cost before
        // teethDistance changes.
        if (ctx.teethDistance[m] < kUnreached) queue.erase({ctx.teethDistance[m], m});
        queue.insert({cost, m});
        ctx.teethDistance[m] = cost;
        ctx.teethLabels[m] = L;
      }
    }
  }

  ctx.teethCounts.resize(cells);
  ctx.teethScratch.resize((size_t(W) + 1) * (size_t(H) + 1));
  boxSum(W, H, smooth + 2, ctx.teethLabels.data(), ctx.teethCounts.data(), ctx.teethScratch.data());
  const float side = float(2 * smooth + 5);

  ctx.teethCoverage.resize(cells);
  Tavro::DataStorage::getData(*ctx.coverage, window, ctx.teethCoverage.data(), W * 2);
  for (int j = 0; j < H; ++j)
    for (int i = 0; i < W; ++i) {
      const float d = d2(i, j);
      if (!(d < R2)) continue;
      const size_t k = size_t(j) * size_t(W) + size_t(i);
      // A labelled share of one third or less gives 0 and a full box gives 1. With smooth 0 the
      // box has 25 cells, so a count of 15 gives 0.6 * 1.5 - 0.5 = 0.4.
      const float f = std::max(float(ctx.teethCounts[k]) / (side * side) * 1.5f - 0.5f, 0.0f);
      const float g = (1.0f - std::sqrt(d) / R) * f;
      const uint32_t u = ctx.teethCoverage[k];
      // Moves coverage towards 65535 by the fraction g, so repeated dabs build up without
      // overflowing. From 0, g = 0.2 gives 13107.
      ctx.teethCoverage[k] = uint16_t(u + uint32_t(std::floor(float(65535 - u) * g + 0.5f)));
    }
  Tavro::DataStorage::setData(*ctx.coverage, window, ctx.teethCoverage.data(), W * 2);
  ctx.recordChange(window, false);
}

}  // namespace Tavro::Document::Filters

// The Normal combine over planes larger than its blocks gives, byte for
// byte, what blending each colour channel over the whole region and then
// uniting the alphas gives: for a separate layer (worked block by block), and
// for layers that share channels with the destination (where one block would
// read what another wrote).

#include "CombinerTestPlanes.h"

#include "document/combiner/CombineAlpha.h"
#include "document/combiner/LayerCombiner.h"
#include "document/combiner/WorkingPlane.h"
#include "processing/blend/NormalBlend.h"
#include "storage/ChannelIds.h"
#include "core/LaneWidth.h"
#include "storage/PlaneDrivers.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

using namespace Tavro::Document;
using namespace CombinerTest;

namespace blockwise_combine_test {

constexpr int kW = 700, kH = 590;  // several blocks each way, ragged edges
using Tavro::DataStorage::kAlphaId;
using Tavro::DataStorage::kTypeU8;
constexpr uint32_t kRgba = Tavro::DataStorage::kRgbBits | Tavro::DataStorage::kAlphaBit;

// Random bytes with runs of 0 and 255 and whole uniform tiles, so every
// classify shortcut and both kernel paths occur.
void randomise(DataChannel& c, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> row(kW);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const int run = (x / 16 + y / 7) % 6;
      row[x] = run == 0 ? 0 : run == 1 ? 255 : uint8_t(rng());
    }
    Tavro::DataStorage::setData(c, Rect(0, y, kW, y + 1), row.data(), kW);
  }
  const uint8_t full = 255, none = 0;
  c.fill(Rect(128, 64, 192, 128), &full);
  c.fill(Rect(320, 256, 384, 320), &none);
}

PixelPlane randomPlane(unsigned seed) {
  PixelPlane p(kRgba, kTypeU8, kW, kH);
  for (int id : {2, 3, 4, kAlphaId}) randomise(*p.writableChannel(id), seed + unsigned(id));
  return p;
}

// The combine as one pass per channel over the whole region.
void channelByChannel(PixelPlane& dst, const Tavro::Detail::Region& region, const PixelPlane& source,
                      const DataChannel* sourceAlpha, Tavro::Detail::PointT<int> offset, float opacity) {
  using namespace Tavro::DataStorage;
  const DataChannel* backdropAlpha = dst.channel(kAlphaId);
  auto op = createBlend(kTypeU8, kTypeU8, kTypeU8, kTypeU8, kTypeU8);
  op->setOpacity(opacity);
  for (int id : {2, 3, 4}) {
    ProcessTarget target{*dst.writableChannel(id), region};
    applyToPlanes4(*op, target, ProcessSource{*dst.channel(id), {0, 0}}, ProcessSource{*backdropAlpha, {0, 0}},
                   ProcessSource{*source.channel(id), offset}, ProcessSource{*sourceAlpha, offset});
  }
  CombineAlpha(dst, region, kRgba, backdropAlpha, sourceAlpha, offset, opacity);
}

void expectSamePlanes(const PixelPlane& got, const PixelPlane& want) {
  std::vector<uint8_t> a(size_t(kW) * kH), b(a.size());
  for (int id : {2, 3, 4, kAlphaId}) {
    Tavro::DataStorage::getData(*got.channel(id), Rect(0, 0, kW, kH), a.data(), kW);
    Tavro::DataStorage::getData(*want.channel(id), Rect(0, 0, kW, kH), b.data(), kW);
    for (size_t i = 0; i < a.size(); ++i)
      ASSERT_EQ(+a[i], +b[i]) << "channel " << id << " at " << i % kW << "," << i / kW;
  }
}

enum class Layer { Separate, SharesAlpha, IsTheDestination };

const Tavro::DataStorage::Simd::LaneKernel& compositeRecord() {
  for (const Tavro::DataStorage::Simd::LaneKernel* k : Tavro::DataStorage::Simd::laneKernels())
    if (std::string(k->name()) == "Normal compositing of 8-bit pixels") return *k;
  throw std::logic_error("no record of the pixel compositing kernel");
}

TEST(BlockwiseCombine, EqualsChannelByChannel) {
  const Layer layers[] = {Layer::Separate, Layer::SharesAlpha, Layer::IsTheDestination};
  // Offsets off the tile grid and on it (where whole tiles are combined
  // pixel by pixel); opacities that weigh colours and alpha alike (full,
  // partial) and ones that do not (colours full or zero, alpha partial).
  // Lanes of 0 bits leave the pixel walk, which has no plain form, to the
  // channel passes.
  const Tavro::Detail::PointT<int> offsets[] = {{7, -5}, {0, 0}, {64, -128}};
  const float opacities[] = {1.0f, 0.55f, 0.999f, 0.001f};
  const Tavro::DataStorage::Simd::LaneKernel& record = compositeRecord();
  for (int lanes : {512, 256, 128, 0})
    for (Layer layer : layers)
      for (const auto& offset : offsets)  // (x, y) reads the layer at (x - offset.x, y - offset.y)
        for (float opacity : opacities) {
          SCOPED_TRACE(testing::Message() << "lanes " << lanes << " layer " << int(layer) << " offset " << offset.x
                                          << "," << offset.y << " opacity " << opacity);
          Tavro::DataStorage::Simd::limitLaneBits(lanes);
          const PixelPlane start = randomPlane(10);
          PixelPlane separate = randomPlane(50);
          // A uniform colour tile under alphas that vary: still composited.
          const uint8_t grey = 77;
          separate.writableChannel(2)->fill(Rect(256, 128, 320, 192), &grey);
          Tavro::Detail::Region region;
          region.add(Rect(3, 2, 650, 300));
          region.add(Rect(100, 300, 699, 589));

          PixelPlane got = start, want = start;
          record.forget();
          LayerCombiner c;
          c.SetOpacity(opacity);
          WorkingPlaneCache cache;
          if (layer == Layer::Separate) {
            c.Combine(got, region, kRgba, separate, separate.channel(kAlphaId), &offset, true, &cache);
            channelByChannel(want, region, separate, separate.channel(kAlphaId), offset, opacity);
          } else if (layer == Layer::SharesAlpha) {
            // The layer's colours with the destination's own alpha.
            c.Combine(got, region, kRgba, separate, got.channel(kAlphaId), &offset, true, &cache);
            channelByChannel(want, region, separate, want.channel(kAlphaId), offset, opacity);
          } else {
            c.Combine(got, region, kRgba, got, got.channel(kAlphaId), &offset, true, &cache);
            channelByChannel(want, region, want, want.channel(kAlphaId), offset, opacity);
          }
          // A separate layer's tiles on the grid under an opacity that
          // weighs colours and alpha alike go through the pixel walk, at
          // the width allowed; without lanes nothing does.
          const bool walked = layer == Layer::Separate && offset.x % 64 == 0 && offset.y % 64 == 0 &&
                              (opacity == 1.0f || opacity == 0.55f);
          const int ran = record.lastRun();
          const int allowed = Tavro::DataStorage::Simd::laneBits();
          Tavro::DataStorage::Simd::limitLaneBits(512);
          if (lanes == 0) {
            EXPECT_EQ(ran, -1);
          } else if (walked) {
            EXPECT_EQ(ran, allowed);
          }
          expectSamePlanes(got, want);
        }
}

}  // namespace blockwise_combine_test

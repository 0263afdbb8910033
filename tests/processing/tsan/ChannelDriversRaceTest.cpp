// Drivers on several threads sharing input channels and tiles, each with its
// own operation and destination, for the ThreadSanitizer build: shared and
// uniform tiles handed between channels must stay intact.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "../OpsTestChannels.h"
#include "core/ProgressData.h"
#include "processing/ops/AlphaBlend.h"
#include "processing/ops/ChannelDrivers.h"
#include "processing/ops/Multiply.h"

using namespace Tavro::DataStorage;
using namespace OpsTest;
using Rect = Tavro::Detail::RectT<int>;

TEST(ChannelDriversRace, SharedInputsSeparateDestinations) {
  DataChannel a(256, 192, kTypeU8), b(256, 192, kTypeU8);
  fillRandom<kTypeU8>(a, 1);
  fillWith<kTypeU8>(b, [](int x, int) { return std::uint8_t(x < 128 ? 0 : 255); });
  constexpr int kThreads = 4;
  std::vector<DataChannel> dst;
  for (int i = 0; i < kThreads; ++i) dst.emplace_back(256, 192, -1);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      // Multiply shares a's tiles where b is uniformly 255 would not, and
      // fills zeros where b is 0; the alpha blend shares a's tiles at 0.
      auto mul = createMul(kTypeU8, kTypeU8, kTypeU8);
      auto blend = createAlphaBlend(kTypeU8, kTypeU8, kTypeU8);
      blend->setOpacity(0.0f);
      BaseProgressData progress;
      for (int round = 0; round < 3; ++round) {
        ChannelTarget t;
        t.channel = &dst[std::size_t(i)];
        t.region.add(Rect(0, 0, 256, 192));
        applyToChannels2(mul.get(), t, {&a, 0, 0}, {&b, 0, 0}, &progress);
        ChannelTarget t2;
        t2.channel = &dst[std::size_t(i)];
        t2.region.add(Rect(0, 0, 128, 192));
        applyToChannels2(blend.get(), t2, {&a, 0, 0}, {&b, 0, 0});
      }
    });
  for (auto& t : threads) t.join();
  for (const DataChannel& d : dst)
    for (int y = 0; y < 192; y += 7)
      for (int x = 0; x < 256; x += 5) ASSERT_EQ(get<kTypeU8>(d, x, y), get<kTypeU8>(a, x, y)) << x << "," << y;
}

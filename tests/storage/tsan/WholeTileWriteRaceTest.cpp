// Whole-tile writes from several threads into copies that share their
// tiles with one source, for the ThreadSanitizer build: a shared tile is
// replaced without copying what it held, and neither the source nor the
// rest of a partly written tile may change.

#include "storage/ChannelCopy.h"
#include "storage/DataChannel.h"
#include "tests/support/RaceSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <vector>

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;

namespace {

using Tavro::Test::runThreads;

constexpr int kThreads = 6;

}  // namespace

// Several threads replace whole tiles of copies that share their tiles with
// one source, while others read the source: the source never changes and
// every copy ends with exactly what its thread wrote.
TEST(WholeTileWriteRace, WholeTileWritesIntoSharedTilesKeepTheSource) {
  const int w = 320, h = 256;  // 5 x 4 tiles
  for (const int type : {kTypeU8, kTypeU16, kTypeF32}) {
    DataChannel source(w, h, type);
    const int es = int(source.elementSize());
    std::vector<uint8_t> pattern(std::size_t(w) * h * es);
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = uint8_t(i * 13 + 5);
    setData(source, source.bounds(), pattern.data(), w * es);
    std::atomic<int> wrong{0};
    runThreads(kThreads, [&](int t) {
      for (int round = 0; round < 6; ++round) {
        DataChannel copy(source);
        // Odd threads write whole tiles, even ones a rectangle that cuts
        // tiles, so partly written tiles must keep the source's rest.
        const Rect r = t % 2 ? Rect(64, 0, 256, 192) : Rect(10 + t, 7, 300 - t, 250);
        std::vector<uint8_t> fill(std::size_t(r.width()) * r.height() * es, uint8_t(0x40 + t));
        setData(copy, r, fill.data(), r.width() * es);
        std::vector<uint8_t> back(pattern.size()), seen(pattern.size());
        getData(copy, copy.bounds(), back.data(), w * es);
        getData(source, source.bounds(), seen.data(), w * es);
        if (seen != pattern) ++wrong;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            const std::size_t at = (std::size_t(y) * w + x) * es;
            for (int k = 0; k < es; ++k)
              if (back[at + k] != (in ? uint8_t(0x40 + t) : pattern[at + k])) {
                ++wrong;
                y = h;
                x = w;
                break;
              }
          }
      }
    });
    EXPECT_EQ(wrong.load(), 0) << type;
  }
}

#include "storage/ChannelCopy.h"
#include "storage/DataChannel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;

// Writes over whole tiles skip copying what a shared tile held; the tiles
// only partly written must still keep the rest, and the channel sharing the
// tiles must not change.
TEST(WholeTileWrite, KeepsCopyOnWrite) {
  const struct {
    int type;
    Rect rect;
  } rows[] = {{kTypeU8, Rect(10, 7, 150, 190)}, {kTypeU16, Rect(0, 0, 128, 192)}, {kTypeF32, Rect(64, 30, 200, 100)}};
  for (const auto& r : rows) {
    DataChannel original(200, 200, r.type);
    const int es = int(original.elementSize());
    std::vector<uint8_t> before(size_t(200) * 200 * es);
    for (std::size_t i = 0; i < before.size(); ++i) before[i] = uint8_t(i * 31 + 7);
    setData(original, original.bounds(), before.data(), 200 * es);
    DataChannel shared(original);
    std::vector<uint8_t> data(size_t(r.rect.width()) * r.rect.height() * es, 0xA5);
    setData(shared, r.rect, data.data(), r.rect.width() * es);

    std::vector<uint8_t> a(before.size()), b(before.size());
    getData(original, original.bounds(), a.data(), 200 * es);
    getData(shared, shared.bounds(), b.data(), 200 * es);
    EXPECT_EQ(a, before) << r.type;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) {
        const bool inside = x >= r.rect.left && x < r.rect.right && y >= r.rect.top && y < r.rect.bottom;
        const std::size_t at = (size_t(y) * 200 + x) * es;
        for (int k = 0; k < es; ++k)
          ASSERT_EQ(b[at + k], inside ? 0xA5 : before[at + k]) << r.type << " " << x << "," << y;
      }
  }
}

#include "storage/InterleavedExchange.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace Tavro::DataStorage;

namespace {

// Tile rows run on the job pool; a plane whose channels are shared with
// another plane is made private once, and every worker writes that copy.
TEST(InterleavedExchangeRace, ParallelWriteAndReadOfSharedPlane) {
  const int w = 300, h = 500;
  PixelPlane a(ChannelSet(0x201C), kTypeU8, w, h);
  PixelPlane b(a);
  std::mt19937 rng(5);
  std::vector<uint8_t> in(size_t(w) * h * 4);
  for (auto& v : in) v = uint8_t(rng());
  const PixelFormat f = PixelFormat::qimageFormat();
  tSetData(b, Tavro::Detail::RectT<int>(0, 0, w, h), in.data(), 0, f);
  std::vector<uint8_t> out(in.size(), 0);
  tGetData(b, Tavro::Detail::RectT<int>(0, 0, w, h), out.data(), 0, f);
  EXPECT_EQ(in, out);
  std::vector<uint8_t> untouched(in.size(), 1);
  tGetData(a, Tavro::Detail::RectT<int>(0, 0, w, h), untouched.data(), 0, f);
  EXPECT_EQ(untouched[0], 0);
  EXPECT_EQ(untouched[3], 0);
}

}  // namespace

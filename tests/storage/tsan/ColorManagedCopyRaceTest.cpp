#include "storage/ColorManagedCopy.h"
#include "tests/storage/CmmFixtures.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;
using Point = Tavro::Detail::PointT<int>;

namespace {

// Copies in several threads at once: each thread has its own scratch
// buffers, all of them share the one cached transform of the profile pair
// and read the same source plane.
TEST(ColorManagedCopyRace, ConcurrentCopiesShareTheTransform) {
  const Tavro::CMM::ProfilePtr srgb = Tavro::Test::builtinProfile("*sRGB");
  const Tavro::CMM::ProfilePtr cmyk = Tavro::Test::builtinProfile("*CMYK");
  ASSERT_TRUE(srgb && cmyk);
  const PixelPlane src = Tavro::Test::randomPlane(0x201C, kTypeU16, 200, 150, srgb, 17);
  PixelPlane reference(0x21E0, kTypeU16, 210, 150, cmyk);
  copy(reference, src, Rect(0, 0, 200, 150), Point(10, 0));
  const std::vector<uint8_t> want = Tavro::Test::readPlane(reference, Rect(0, 0, 210, 150), 0x21E0, -2);

  constexpr int kThreads = 4;
  std::vector<PixelPlane> out;
  for (int i = 0; i < kThreads; ++i) out.emplace_back(0x21E0, -2, 210, 150, cmyk);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] { copy(out[size_t(i)], src, Rect(0, 0, 200, 150), Point(10, 0)); });
  for (auto& t : threads) t.join();
  for (int i = 0; i < kThreads; ++i)
    EXPECT_EQ(Tavro::Test::readPlane(out[size_t(i)], Rect(0, 0, 210, 150), 0x21E0, -2), want) << i;
}

}  // namespace

// The PNG reader splits batches of decoded rows into the planes on a
// thread of its own while the next batch is decoded: read whole, and
// stopped part way, with the thread between two batches or in one.
#include "master/HostImage.h"
#include "master/ImageFile.h"
#include "tests/master/HostImages.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace PngReadRaceCases {
namespace {

using namespace Tavro;
using namespace Tavro::Master;

uint8_t sample(uint8_t code, int x, int y, int byte) {
  return uint8_t(code * 41 + x * 3 + y * 7 + byte * 13);
}

TEST(PngReadRace, RowsSplitWhileTheNextAreDecoded) {
  // 16-bit RGB with alpha, 700 pixels a row: a batch of 187 rows, 11 of them.
  HostImage image = Tavro::Test::blankHostImage(HostRGB, 2, true, 700, 2000);
  Tavro::Test::fillHostSamples(image, sample);
  Tavro::Test::TempDir dir;
  const std::string path = dir.file("in.png");
  writeImageFile(image, path);
  const HostImage back = readImageFile(path);
  ASSERT_EQ(back.describe(), image.describe());
  for (uint8_t code : image.channels())
    for (int y = 0; y < image.height; ++y)
      ASSERT_EQ(std::memcmp(back.row(code, y), image.row(code, y), image.rowBytes()), 0) << int(code) << ", " << y;
  for (uint64_t stopAt : {1u, 500u, 1999u}) {
    SCOPED_TRACE(stopAt);
    EXPECT_THROW(readImageFile(path, kMaxImagePixels, {}, [&](uint64_t done, uint64_t) { return done < stopAt; }),
                 ImageReadStopped);
  }
}

}  // namespace
}  // namespace PngReadRaceCases

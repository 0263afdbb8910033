// A copy of a host image shares its planes until one side writes: every way
// of writing gives the writer its own plane and leaves the other image's
// samples as they were.

#include "master/HostImage.h"
#include "tests/master/HostImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace Tavro;
using namespace Tavro::Master;
using namespace Tavro::Test;

namespace {

constexpr int kWidth = 5;
constexpr int kHeight = 4;

uint8_t sourceByte(uint8_t code, int x, int y, int b) {
  return uint8_t(code * 50 + y * 10 + x * 2 + b);
}

// Every sample byte of the image, channel after channel.
std::vector<uint8_t> samples(const HostImage& img) {
  std::vector<uint8_t> all;
  for (uint8_t code : img.channels())
    for (int y = 0; y < img.height; ++y) {
      const uint8_t* row = static_cast<const HostImage&>(img).row(code, y);
      all.insert(all.end(), row, row + img.rowBytes());
    }
  return all;
}

struct WriteCase {
  const char* what;
  // Writes 0xEE into some samples of the green channel.
  std::function<void(HostImage&)> write;
  // Rows of green the write covers, [top, bottom), over the whole width
  // unless only the first sample is written.
  int top, bottom;
  bool wholeRows;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.what;
}

class HostImageCopy : public ::testing::TestWithParam<WriteCase> {};

TEST_P(HostImageCopy, WritingOneCopyLeavesTheOtherAlone) {
  const WriteCase& c = GetParam();
  HostImage source = blankHostImage(HostRGB, 2, true, kWidth, kHeight);
  fillHostSamples(source, sourceByte);
  const std::vector<uint8_t> before = samples(source);

  HostImage target = source;
  c.write(target);
  EXPECT_EQ(samples(source), before) << c.what;

  // The target: the written samples changed, every other sample as copied.
  for (uint8_t code : target.channels())
    for (int y = 0; y < kHeight; ++y)
      for (int i = 0; i < int(target.rowBytes()); ++i) {
        const bool written = code == HostGreen && y >= c.top && y < c.bottom && (c.wholeRows || i == 0);
        const uint8_t expected = written ? 0xEE : sourceByte(code, i / 2, y, i % 2);
        ASSERT_EQ(static_cast<const HostImage&>(target).row(code, y)[i], expected)
            << c.what << ": channel " << int(code) << " row " << y << " byte " << i;
      }

  // And the source may be written in turn without reaching the target.
  const std::vector<uint8_t> written = samples(target);
  source.row(HostRed, 0)[0] = 0x11;
  EXPECT_EQ(samples(target), written) << c.what;
}

const std::vector<uint8_t> kBand(size_t(kWidth) * 2 * kHeight, 0xEE);

// Memory for a plane of the test images whose bytes are not zero, as a
// spare's may be after use elsewhere.
std::shared_ptr<PlaneBuffer> junkSpare(size_t bytes = size_t(kWidth) * 2 * kHeight) {
  auto spare = std::make_shared<PlaneBuffer>(bytes);
  std::fill(spare->data(), spare->data() + spare->size(), uint8_t(0x5A));
  return spare;
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayOfWriting, HostImageCopy,
    ::testing::Values(WriteCase{"one sample through row()", [](HostImage& t) { t.row(HostGreen, 1)[0] = 0xEE; }, 1, 2,
                                false},
                      WriteCase{"a band of rows",
                                [](HostImage& t) {
                                  t.writeBand(HostGreen, HostRect{0, 1, kWidth, 3}, kBand.data());
                                },
                                1, 3, true},
                      WriteCase{"part of the plane received in place",
                                [](HostImage& t) {
                                  uint8_t* into = t.packedBand(HostGreen, HostRect{0, 2, kWidth, 4});
                                  ASSERT_NE(into, nullptr);
                                  std::fill(into, into + t.bandBytes(HostRect{0, 2, kWidth, 4}), uint8_t(0xEE));
                                },
                                2, 4, true},
                      WriteCase{"the whole plane received in place",
                                [](HostImage& t) {
                                  const HostRect all{0, 0, kWidth, kHeight};
                                  uint8_t* into = t.packedBand(HostGreen, all);
                                  ASSERT_NE(into, nullptr);
                                  std::fill(into, into + t.bandBytes(all), uint8_t(0xEE));
                                },
                                0, kHeight, true},
                      WriteCase{"a band of rows into a spare",
                                [](HostImage& t) {
                                  t.takeSpare(HostGreen, junkSpare(), false);
                                  t.writeBand(HostGreen, HostRect{0, 1, kWidth, 3}, kBand.data());
                                },
                                1, 3, true},
                      WriteCase{"the whole plane into a spare",
                                [](HostImage& t) {
                                  const HostRect all{0, 0, kWidth, kHeight};
                                  t.takeSpare(HostGreen, junkSpare(), true);
                                  uint8_t* into = t.packedBand(HostGreen, all);
                                  ASSERT_NE(into, nullptr);
                                  std::fill(into, into + t.bandBytes(all), uint8_t(0xEE));
                                },
                                0, kHeight, true},
                      WriteCase{"a spare of another size is not taken",
                                [](HostImage& t) {
                                  t.takeSpare(HostGreen, junkSpare(16), false);
                                  t.row(HostGreen, 1)[0] = 0xEE;
                                },
                                1, 2, false},
                      WriteCase{"a plane of its own takes no spare",
                                [](HostImage& t) {
                                  t.row(HostGreen, 1)[0] = 0xEE;
                                  t.takeSpare(HostGreen, junkSpare(), false);
                                  t.takeSpare(HostGreen, junkSpare(), true);
                                },
                                1, 2, false}),
    [](const ::testing::TestParamInfo<WriteCase>& info) {
      std::string name;
      for (const char* p = info.param.what; *p; ++p)
        if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')) name += *p;
      return name;
    });

// Reading a shared plane through a const image gives the very bytes of the
// source: nothing was copied for it.
TEST(HostImageCopy, ReadingSharesTheSourcePlane) {
  HostImage source = blankHostImage(HostGrey, 1, false, kWidth, kHeight);
  const HostImage target = source;
  EXPECT_EQ(target.row(HostGreyChannel, 0), static_cast<const HostImage&>(source).row(HostGreyChannel, 0));
  EXPECT_EQ(target.packedBand(HostGreyChannel, HostRect{0, 0, kWidth, kHeight}),
            static_cast<const HostImage&>(source).row(HostGreyChannel, 0));
}

// The planes still shared are the ones neither side has written yet.
TEST(HostImageCopy, SharedPlanesAreTheOnesNotYetWritten) {
  HostImage source = blankHostImage(HostRGB, 1, false, kWidth, kHeight);
  HostImage target = source;
  EXPECT_EQ(target.sharedPlanes(), (std::vector<uint8_t>{HostRed, HostGreen, HostBlue}));
  target.row(HostGreen, 0)[0] = 1;
  source.row(HostBlue, 0)[0] = 1;
  EXPECT_EQ(target.sharedPlanes(), (std::vector<uint8_t>{HostRed}));
}

}  // namespace

// Every orientation a file can give moves each pixel where the EXIF and
// TIFF definitions say its stored row and column go ("row 0 is the visual
// right-hand side, column 0 the visual top" for 6, and so on), the kept
// channels alike, and the inverse orientation brings every sample back.
TEST(HostImageTurn, EveryOrientationPutsThePixelsWhereItsDefinitionSays) {
  struct Sides {
    int orientation;
    char row0, column0;  // which visual side the stored first row and first column are: t, b, l, r
  };
  const Sides sides[] = {{1, 't', 'l'}, {2, 't', 'r'}, {3, 'b', 'r'}, {4, 'b', 'l'},
                         {5, 'l', 't'}, {6, 'r', 't'}, {7, 'r', 'b'}, {8, 'l', 'b'}};
  for (const Sides& s : sides) {
    for (const int bytes : {1, 2, 4}) {
      SCOPED_TRACE("orientation " + std::to_string(s.orientation) + ", " + std::to_string(bytes) + " bytes");
      HostImage stored = blankHostImage(HostRGB, bytes, true, kWidth, kHeight);
      fillHostSamples(stored, sourceByte);
      auto kept = std::make_shared<PlaneBuffer>(stored.planeBytes());
      for (size_t i = 0; i < kept->size(); ++i) kept->data()[i] = uint8_t(i * 7);
      stored.keptChannels.push_back({0, kept});
      HostImage upright = stored;
      upright.turn(s.orientation);
      const bool swaps = s.row0 == 'l' || s.row0 == 'r';
      ASSERT_EQ(upright.width, swaps ? kHeight : kWidth);
      ASSERT_EQ(upright.height, swaps ? kWidth : kHeight);
      int wrong = 0;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          // The stored row y and column x, placed by the sides they are.
          int ux, uy;
          if (!swaps) {
            ux = s.column0 == 'l' ? x : kWidth - 1 - x;
            uy = s.row0 == 't' ? y : kHeight - 1 - y;
          } else {
            ux = s.row0 == 'l' ? y : kHeight - 1 - y;
            uy = s.column0 == 't' ? x : kWidth - 1 - x;
          }
          for (uint8_t code : stored.channels())
            wrong += std::memcmp(upright.row(code, uy) + ux * bytes, stored.row(code, y) + x * bytes, size_t(bytes)) !=
                     0;
          wrong += std::memcmp(upright.keptChannels[0].plane->data() + (size_t(uy) * upright.width + ux) * bytes,
                               kept->data() + (size_t(y) * kWidth + x) * bytes, size_t(bytes)) != 0;
        }
      EXPECT_EQ(wrong, 0);
      HostImage back = upright;
      back.turn(HostImage::inverseOrientation(s.orientation));
      EXPECT_EQ(back.width, kWidth);
      EXPECT_EQ(samples(back), samples(stored));
      EXPECT_TRUE(*back.keptChannels[0].plane->data() == *kept->data() &&
                  std::equal(kept->data(), kept->data() + kept->size(), back.keptChannels[0].plane->data()));
    }
  }
}

// The weighted blur's strip transfers: premultiplication on the way in,
// division by the blurred weight (skipped where it vanishes) and clamping
// on the way out, at offsets and strides as the drivers use them.

#include "processing/blur/StripTransfer.h"

#include "storage/ChannelCopy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace Tavro::DataStorage;
using Detail::sBlurBuffers;
using Rect = Tavro::Detail::RectT<int>;

// Fills channels from formulas in x and y, moves them through the blur buffers and checks the
// elements against the same formulas. Loading with a weight puts data times weight in the first
// buffer and the weight in the second, 64 elements to a row from the given offset. Storing takes
// its values from the second buffer, divides them by the weight channel and writes the rectangle,
// so the store tests fill that buffer by hand.
DataChannel channelOf(int w, int h, float (*f)(int, int)) {
  DataChannel c(w, h, kTypeF32);
  std::vector<float> v(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) v[size_t(y) * w + x] = f(x, y);
  setData(c, c.bounds(), v.data(), int32_t(w * sizeof(float)));
  return c;
}

// Runs from -0.2 to 1.79 over 100 columns, so a load that clamped would show.
float dataAt(int x, int y) {
  return 0.01f * float(x) + 0.5f * float(y % 3) - 0.2f;
}
// Zero on every fifth diagonal, otherwise 0.25 to 1: at (1, 1) it is 0.25 * 4 = 1.
float weightAt(int x, int y) {
  return (x + y) % 5 == 0 ? 0.0f : 0.25f * float((x + 2 * y) % 4 + 1);
}

TEST(StripTransfer, LoadPremultipliesAtTheOffset) {
  const DataChannel data = channelOf(100, 90, dataAt), weight = channelOf(100, 90, weightAt);
  sBlurBuffers b(90);
  const Rect r(40, 10, 100, 80);
  const int offset = 5 * 64 + 2;
  Detail::loadPremultiplied(data, nullptr, b, r, offset);
  // Row 3, column 7 of the strip is element (40 + 7, 10 + 3) of the channel.
  EXPECT_EQ(b.first[offset + 3 * 64 + 7], dataAt(47, 13));
  EXPECT_EQ(b.second[offset], 0.0f);  // untouched without a weight
  Detail::loadPremultiplied(data, &weight, b, r, offset);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      ASSERT_EQ(b.first[offset + (y - r.top) * 64 + (x - r.left)], dataAt(x, y) * weightAt(x, y));
      ASSERT_EQ(b.second[offset + (y - r.top) * 64 + (x - r.left)], weightAt(x, y));
    }
  // The element just before the offset must stay as it was.
  EXPECT_EQ(b.first[offset - 1], 0.0f);
}

TEST(StripTransfer, StoreDividesByTheBlurredWeightAndClamps) {
  const DataChannel weight = channelOf(64, 40, weightAt);
  sBlurBuffers b(64);
  const Rect r(0, 8, 64, 40);
  const int stride = 68, offset = 3;
  // Where the weight is not zero the quotient is about 0.9; column 5 adds 2 and goes above 1,
  // which gives the clamp something to do. Rows are 68 apart for 64 elements, so row 1 starts at 3
  // + 68 = 71.
  for (int y = 0; y < r.height(); ++y)
    for (int x = 0; x < 64; ++x) b.second[offset + y * stride + x] = 0.9f * weightAt(x, y + 8) + (x == 5 ? 2.0f : 0.0f);
  DataChannel plain(64, 40, kTypeF32), clamped(64, 40, kTypeF32);
  std::vector<float> keep(b.capacity());
  std::memcpy(keep.data(), b.second, keep.size() * sizeof(float));
  Detail::storeNormalized(plain, &weight, b, r, offset, stride, false);
  // Restored so that both calls start from the same values, whatever the first one leaves in the
  // buffer.
  std::memcpy(b.second, keep.data(), keep.size() * sizeof(float));
  Detail::storeNormalized(clamped, &weight, b, r, offset, stride, true);
  std::vector<float> p(64 * 32), c(64 * 32);
  getData(plain, r, p.data(), 64 * sizeof(float));
  getData(clamped, r, c.data(), 64 * sizeof(float));
  for (int y = 0; y < r.height(); ++y)
    for (int x = 0; x < 64; ++x) {
      const float w = weightAt(x, y + 8), v = keep[size_t(offset + y * stride + x)];
      const float expected = w == 0.0f ? v : v / w;  // a vanished weight leaves the element
      ASSERT_EQ(p[size_t(y) * 64 + x], expected) << x << "," << y;
      ASSERT_EQ(c[size_t(y) * 64 + x], std::min(1.0f, std::max(0.0f, expected)));
    }
}

TEST(StripTransfer, TinyWeightsLeaveTheElementAndEmptyRectsTouchNothing) {
  DataChannel weight(4, 1, kTypeF32), dst(4, 1, kTypeF32);
  // 1e-6 of either sign counts as vanished, while 2e-6 still divides and turns 0.5 into 250000.
  const float w[4] = {1e-6f, -1e-6f, 2e-6f, 0.0f};
  setData(weight, weight.bounds(), w, sizeof w);
  sBlurBuffers b(4);
  for (int x = 0; x < 4; ++x) b.second[x] = 0.5f;
  Detail::storeNormalized(dst, &weight, b, Rect(0, 0, 4, 1), 0, 64, false);
  float out[4];
  getData(dst, dst.bounds(), out, sizeof out);
  EXPECT_EQ(out[0], 0.5f);
  EXPECT_EQ(out[1], 0.5f);
  EXPECT_EQ(out[2], 0.5f / 2e-6f);
  EXPECT_EQ(out[3], 0.5f);

  const float mark = 0.75f;
  // After a uniform fill, isUniform shows up a stray write of another value. Both rectangles below
  // have no width.
  dst.fill(dst.bounds(), &mark);
  Detail::storeNormalized(dst, &weight, b, Rect(2, 0, 2, 1), 0, 64, true);
  Detail::loadPremultiplied(dst, &weight, b, Rect(0, 0, 0, 0), 0);
  float v = 0;
  EXPECT_TRUE(dst.isUniform(&v));
  EXPECT_EQ(v, mark);
}

}  // namespace

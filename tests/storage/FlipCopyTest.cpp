/*
 * Copies rectangles between tiled channels, optionally mirrored, and compares the result with
 * plain per-pixel arithmetic. A test fills a source through pattern, runs flipCopy and reads the
 * whole destination back through readAll, so pixels that should have stayed as they were are
 * checked as well. The larger channels span several 64-pixel tiles, which brings tile borders into
 * the comparison.
 */
#include "storage/ChannelCopy.h"
#include "storage/FlipCopy.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tavro::DataStorage;
using Tavro::FlipModes;
using Rect = Tavro::Detail::RectT<int>;
using Point = Tavro::Detail::PointT<int>;

namespace {

template <class T>
std::vector<T> readAll(const DataChannel& c) {
  // The buffer and the stride are sized by T, so T has to be the channel's own element type.
  std::vector<T> buf(size_t(c.width()) * c.height());
  getData(c, c.bounds(), buf.data(), int32_t(c.width() * sizeof(T)));
  return buf;
}

void pattern(DataChannel& c) {
  std::vector<uint16_t> buf(size_t(c.width()) * c.height());
  // Rows differ by 1000, more than the widest channel here, and the + 1 keeps pixel (0, 0) apart
  // from the 0 of a fresh channel. Values wrap at 65536 in tall channels, for example row 66
  // starts at 465.
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) buf[size_t(y) * c.width() + x] = uint16_t(x + 1000 * y + 1);
  setData(c, c.bounds(), buf.data(), c.width() * 2);
}

// The independent model: destination pixel (X + i, Y + j) takes source
// (L + i or R - 1 - i, T + j or B - 1 - j) for every pair inside both channels.
std::vector<uint16_t> model(const std::vector<uint16_t>& src, int sw, int sh, std::vector<uint16_t> dst, int dw, int dh,
                            Rect r, Point p, int flags) {
  for (int j = 0; j < r.height(); ++j)
    for (int i = 0; i < r.width(); ++i) {
      // The mirror works on the unclipped rectangle, so clipping drops pairs without shifting the
      // others. With columns -5 to 70 mirrored, i = 0 reads column 69 and i = 74 reads -5, which
      // is skipped.
      const int sx = (flags & 1) ? r.right - 1 - i : r.left + i;
      const int sy = (flags & 2) ? r.bottom - 1 - j : r.top + j;
      const int dx = p.x + i, dy = p.y + j;
      if (sx < 0 || sy < 0 || sx >= sw || sy >= sh || dx < 0 || dy < 0 || dx >= dw || dy >= dh) continue;
      dst[size_t(dy) * dw + dx] = src[size_t(sy) * sw + sx];
    }
  return dst;
}

}  // namespace

TEST(FlipCopy, MatchesTheModelForEveryFlagAndClipping) {
  struct Case {
    Rect r;
    Point p;
  };
  // The cases leave the source or the destination on different sides, cross tile borders, and end
  // with one rectangle wholly outside the source and one wholly outside the destination.
  const Case cases[] = {
      {{0, 0, 150, 100}, {10, 20}},     {{-5, 0, 70, 80}, {0, 0}},    {{10, -7, 90, 60}, {100, 90}},
      {{100, 50, 170, 140}, {-20, -9}}, {{0, 0, 1, 1}, {64, 64}},     {{63, 63, 129, 129}, {1, 1}},
      {{-100, -100, -50, -50}, {0, 0}}, {{0, 0, 50, 50}, {500, 500}},
  };
  DataChannel src(160, 130, kTypeU16);
  pattern(src);
  const auto s = readAll<uint16_t>(src);
  for (const Case& c : cases)
    for (int flags = 0; flags < 4; ++flags) {
      DataChannel dst(140, 120, kTypeU16);
      const auto before = readAll<uint16_t>(dst);
      flipCopy(dst, src, c.r, c.p, FlipModes(flags));
      EXPECT_EQ(readAll<uint16_t>(dst), model(s, 160, 130, before, 140, 120, c.r, c.p, flags))
          << c.r << " " << c.p << " flags " << flags;
    }
}

TEST(FlipCopy, LeftOutsideColumnsLeaveFromTheMirroredEnd) {
  DataChannel src(10, 1, kTypeU16);
  pattern(src);
  DataChannel plain(20, 1, kTypeU16), mirrored(20, 1, kTypeU16);
  flipCopy(plain, src, Rect(-5, 0, 5, 1), Point(0, 0), FlipModes());
  flipCopy(mirrored, src, Rect(-5, 0, 5, 1), Point(0, 0), Tavro::eFlipLeftRight);
  const auto p = readAll<uint16_t>(plain), m = readAll<uint16_t>(mirrored);
  // Unmirrored the destination loses its left end; mirrored its right end.
  EXPECT_EQ(p[4], 0);
  EXPECT_EQ(p[5], 1);
  // Mirrored, i = 0 reads source column 4, whose value is 5; i = 5 reads column -1, so m[5] keeps
  // its 0.
  EXPECT_EQ(m[0], 5);
  EXPECT_EQ(m[4], 1);
  EXPECT_EQ(m[5], 0);
}

TEST(FlipCopy, QuadrantMirrorGivesFourFoldSymmetry) {
  const int w = 150, h = 101;
  DataChannel c(w, h, kTypeU16);
  pattern(c);
  // For 150 by 101, columns 0-74 go to 75-149, then rows 0-49 go to 51-100. Row 50 is its own
  // mirror image, and the first copy covers it because it spans the full height.
  flipCopy(c, c, Rect(0, 0, w / 2, h), Point((w + 1) / 2, 0), Tavro::eFlipLeftRight);
  flipCopy(c, c, Rect(0, 0, w, h / 2), Point(0, (h + 1) / 2), Tavro::eFlipTopBottom);
  const auto a = readAll<uint16_t>(c);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      ASSERT_EQ(a[size_t(y) * w + x], a[size_t(y) * w + (w - 1 - x)]) << x << "," << y;
      ASSERT_EQ(a[size_t(y) * w + x], a[size_t(h - 1 - y) * w + x]) << x << "," << y;
    }
}

TEST(FlipCopy, OverlappingRectanglesOfOneChannelGoThroughATemporary) {
  DataChannel c(200, 100, kTypeU16);
  pattern(c);
  const auto before = readAll<uint16_t>(c);
  const Rect r(0, 0, 150, 100);
  const Point p(30, 0);
  // Source columns 0-149 and destination columns 30-179 overlap, so the expected result is built
  // from a snapshot taken before the call.
  flipCopy(c, c, r, p, Tavro::eFlipLeftRight);
  EXPECT_EQ(readAll<uint16_t>(c), model(before, 200, 100, before, 200, 100, r, p, 1));
}

TEST(FlipCopy, UniformSourceTilesFillWithTheConvertedValue) {
  DataChannel src(128, 64, kTypeU8), dst(128, 64, kTypeF32);
  const uint8_t full = 255;
  src.fill(src.bounds(), &full);
  flipCopy(dst, src, Rect(0, 0, 100, 64), Point(10, 0), Tavro::eFlipLeftRight | Tavro::eFlipTopBottom);
  const auto d = readAll<float>(dst);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 128; ++x) ASSERT_EQ(d[size_t(y) * 128 + x], (x >= 10 && x < 110) ? 1.0f : 0.0f);
}

TEST(FlipCopy, ConvertsElementwiseFromPrivateTiles) {
  DataChannel src(70, 70, kTypeU16), dst(70, 70, kTypeU8);
  pattern(src);
  flipCopy(dst, src, Rect(0, 0, 70, 70), Point(0, 0), Tavro::eFlipTopBottom);
  const auto s = readAll<uint16_t>(src);
  const auto d = readAll<uint8_t>(dst);
  // The division maps 65535 to 255, and 130 is the first value that gives 1.
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 70; ++x) ASSERT_EQ(d[size_t(y) * 70 + x], (s[size_t(69 - y) * 70 + x] + 127) / 257);
}

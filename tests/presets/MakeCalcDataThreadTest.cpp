// The thumbnails' source image: its size from the area limit, a plane that
// fits passed on with its channels shared, the reduced plane's format and
// profile, and the hand-over skipped after a cancel.

#include "presets/MakeCalcDataThread.h"

#include "core/ProgressData.h"
#include "storage/ChannelIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using Tavro::MakeCalcDataThread;
using Tavro::DataStorage::kTypeU8;
using Tavro::DataStorage::PixelPlane;
using Tavro::DataStorage::ProgressData;

using Tavro::DataStorage::kAlphaId;
constexpr uint32_t kColours = Tavro::DataStorage::kRgbBits;

// The size by exact arithmetic: s = sqrt(m^2 / (w h)), or 4 m over the
// longer side where that is less, each side w s + 0.5 truncated and at
// least 1; the single-precision rule only differs next to a half.
QSize exactSize(int64_t w, int64_t h, int64_t m) {
  const int64_t longer = std::max(w, h);
  if (m * m >= w * h && longer <= 4 * m) return QSize(int(w), int(h));
  long double s = m * m >= w * h ? 1.0L : std::sqrt((long double)(m * m) / (long double)(w * h));
  s = std::min(s, (long double)(4 * m) / (long double)longer);
  return QSize(std::max(1, int(w * s + 0.5L)), std::max(1, int(h * s + 0.5L)));
}

TEST(MakeCalcDataThread, ReducedSizeKeepsTheAreaWithinTheSquareAndTheLengthWithinFourSides) {
  struct Row {
    int w, h;
    uint32_t m;
    QSize expected;
  };
  const Row rows[] = {
      {4000, 3000, 400, {462, 346}},
      {300, 200, 400, {300, 200}},
      {400, 400, 400, {400, 400}},
      {1000, 1000, 400, {400, 400}},
      {6000, 4000, 400, {490, 327}},
      {65536, 65536, 400, {400, 400}},  // 64 bits
      // Long and thin: the area would keep most of the length.
      {100000, 100, 400, {1600, 2}},
      {100000, 1, 400, {1600, 1}},
      {1, 100000, 400, {1, 1600}},
      {1700, 10, 400, {1600, 9}},
  };
  for (const Row& r : rows) {
    const QSize got = MakeCalcDataThread::reducedSize(r.w, r.h, r.m);
    EXPECT_EQ(got, r.expected) << r.w << "x" << r.h;
    EXPECT_EQ(got, exactSize(r.w, r.h, r.m)) << r.w << "x" << r.h;
    EXPECT_LE(int64_t(got.width()) * got.height(), int64_t(r.m) * r.m + got.width() + got.height());
  }
}

struct Received {
  int calls = 0;
  PixelPlane plane;
  ProgressData* progress = nullptr;
};

void runThread(MakeCalcDataThread& t, Received& got) {
  t.onReady = [&got](PixelPlane& p, ProgressData* progress) {
    ++got.calls;
    got.plane = p;
    got.progress = progress;
  };
  t.start(QThread::LowPriority);
  ASSERT_TRUE(t.wait(60000));
}

TEST(MakeCalcDataThread, AFittingImageIsPassedOnWithSharedChannels) {
  MakeCalcDataThread t;
  t.source = PixelPlane(kColours, kTypeU8, 300, 200);
  t.maxSide = 400;
  Received got;
  runThread(t, got);
  ASSERT_EQ(got.calls, 1);
  EXPECT_EQ(got.plane.width(), 300);
  EXPECT_EQ(got.plane.height(), 200);
  for (int id : {2, 3, 4}) EXPECT_EQ(got.plane.channel(id), t.source.channel(id)) << id;
}

TEST(MakeCalcDataThread, ALargeImageIsReducedInItsOwnFormat) {
  for (int type : {-1, -2, -3}) {
    MakeCalcDataThread t;
    t.source = PixelPlane(kColours | (1u << kAlphaId), type, 4000, 3000);
    t.maxSide = 400;
    ProgressData progress;
    t.progress = &progress;
    Received got;
    runThread(t, got);
    ASSERT_EQ(got.calls, 1);
    EXPECT_EQ(got.progress, &progress);
    EXPECT_EQ(got.plane.width(), 462);
    EXPECT_EQ(got.plane.height(), 346);
    EXPECT_EQ(got.plane.channelMask(), t.source.channelMask());
    for (int id : {2, 3, 4, kAlphaId}) EXPECT_EQ(got.plane.channelType(id), type);
  }
}

TEST(MakeCalcDataThread, ACancelledRunSkipsTheCallback) {
  struct Row {
    bool withProgress, cancelled;
    int calls;
  };
  for (const Row& r : {Row{true, true, 0}, Row{true, false, 1}, Row{false, false, 1}}) {
    MakeCalcDataThread t;
    t.source = PixelPlane(kColours, kTypeU8, 1200, 900);
    t.maxSide = 400;
    ProgressData progress;
    if (r.cancelled) progress.cancel();
    t.progress = r.withProgress ? &progress : nullptr;
    Received got;
    runThread(t, got);
    EXPECT_EQ(got.calls, r.calls) << r.withProgress << r.cancelled;
  }
}

}  // namespace

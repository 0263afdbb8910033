// The stages run on one thread while storage transfers spread rows over the
// jobs pool and the interface thread may set the cancel flag at any time.
#include "retouch/pipeline/StageFrame.h"

#include "storage/ChannelCopy.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document::Filters;
using Tavro::DataStorage::PixelPlane;

namespace {

PixelPlane testImage(int w, int h) {
  PixelPlane p(0x1Cu, kTypeU8, w, h);
  std::vector<uint8_t> v(size_t(w) * h);
  for (int k = 0; k < 3; ++k) {
    for (size_t i = 0; i < v.size(); ++i) v[i] = uint8_t(150 + 40 * k + (i * 13 + i / size_t(w) * 7) % 29);
    Tavro::DataStorage::setData(*p.writableChannel(2 + k), Rect(0, 0, w, h), v.data(), w);
  }
  return p;
}

TEST(RetouchStagesRace, CancelFromAnotherThread) {
  const PixelPlane input = testImage(400, 300);
  for (int delayMs : {0, 2, 10, 40}) {
    PixelPlane out(0x1Cu, kTypeU8, 400, 300);
    Tavro::CMM::ProfilePtr profile;
    Tavro::DataStorage::ProgressData progress;
    std::atomic<bool> running{true};
    std::thread canceller([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      progress.cancel();
      while (running.load()) (void)progress.position();
    });
    QString error;
    const bool done = runRetouchStages(input, BriselParams(), out, profile, nullptr, &progress, error);
    running.store(false);
    canceller.join();
    // A run fails only when it was cancelled.
    if (!done) {
      EXPECT_TRUE(progress.isCancelled());
    }
  }
}

TEST(RetouchStagesRace, TwoRunsOnSharedInput) {
  const PixelPlane input = testImage(300, 260);
  PixelPlane a(0x1Cu, kTypeU8, 300, 260), b(0x1Cu, kTypeU8, 300, 260);
  auto run = [&](PixelPlane& out) {
    Tavro::CMM::ProfilePtr profile;
    QString error;
    EXPECT_TRUE(runRetouchStages(input, BriselParams(), out, profile, nullptr, nullptr, error));
  };
  std::thread t1([&] { run(a); });
  std::thread t2([&] { run(b); });
  t1.join();
  t2.join();
  std::vector<uint8_t> va(300 * 260), vb(va.size());
  for (int id : {2, 3, 4}) {
    Tavro::DataStorage::getData(*a.channel(id), Rect(0, 0, 300, 260), va.data(), 300);
    Tavro::DataStorage::getData(*b.channel(id), Rect(0, 0, 300, 260), vb.data(), 300);
    EXPECT_EQ(va, vb);
  }
}

}  // namespace

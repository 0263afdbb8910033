// The calculation thread with the pipeline's own stages while another
// thread reads the progress and asks it to stop, as the image run does.
#include "engine/CalcThread.h"

#include "storage/ChannelCopy.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

namespace {

using Tavro::DataStorage::kTypeU8;
using Tavro::DataStorage::PixelPlane;
using Tavro::Document::Filters::BriselParams;

PixelPlane portraitLike(int w, int h) {
  PixelPlane plane(0x1C, kTypeU8, w, h);
  const double base[3] = {0.9, 0.72, 0.62};
  for (int c = 0; c < 3; ++c) {
    std::vector<uint8_t> v(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        v[size_t(y) * size_t(w) + size_t(x)] =
            uint8_t(255 * base[c] * (0.8 + 0.15 * std::sin(x * 0.05 + c) * std::cos(y * 0.07)));
    Tavro::DataStorage::setData(*plane.writableChannel(2 + c), plane.channel(2 + c)->bounds(), v.data(), w);
  }
  return plane;
}

// Hears the thread finish in a way the race checker can see. QThread::wait
// is enough for the program, but when the thread is already done it answers
// from a lock of Qt's own that the checker does not watch, so the results the
// thread wrote would look unguarded; the finished signal comes from the
// thread itself, after them.
class FinishSeen {
public:
  explicit FinishSeen(CalcThread& thread) {
    QObject::connect(&thread, &QThread::finished, [this] { m_done.store(true, std::memory_order_release); });
  }
  // After QThread::wait has said the thread is done.
  void await() const {
    while (!m_done.load(std::memory_order_acquire)) QThread::yieldCurrentThread();
  }

private:
  std::atomic<bool> m_done{false};
};

BriselParams allStages() {
  BriselParams p;
  p.correctSharpness = 20;
  p.correctBrightness = 10;
  p.glowIntensity = 30;
  p.vignetteAmount = -40;
  return p;
}

TEST(CalcThreadRace, ProgressIsReadWhileTheStagesRun) {
  PixelPlane image = portraitLike(200, 150);
  const BriselParams params = allStages();
  CalcThread thread;
  thread.progress.setDisplayRange(0, 10000);
  thread.image = &image;
  thread.params = &params;
  const FinishSeen finish(thread);
  thread.start();
  int last = 0;
  while (!thread.wait(1)) {
    const int v = thread.progress.displayValue();
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 10000);
    last = v;
  }
  finish.await();
  EXPECT_TRUE(thread.succeeded) << thread.errorText.toStdString();
  (void)last;
}

TEST(CalcThreadRace, CancelFromAnotherThreadStopsTheRun) {
  PixelPlane image = portraitLike(300, 200);
  const PixelPlane before(image);
  const BriselParams params = allStages();
  CalcThread thread;
  thread.image = &image;
  thread.params = &params;
  const FinishSeen finish(thread);
  thread.start();
  while (thread.progress.position() <= 0.0 && !thread.isFinished()) QThread::usleep(100);
  thread.setCancel();
  thread.wait();
  finish.await();
  if (!thread.succeeded) {
    EXPECT_TRUE(thread.isCancelled());
    EXPECT_FALSE(thread.failed());
    for (uint32_t t = 0; t < image.channel(2)->tileCount(); ++t)
      EXPECT_EQ(image.channel(2)->tileIdentity(t), before.channel(2)->tileIdentity(t));
  }
}

}  // namespace

// The thumbnail thread: merging, newest first, placeholders, framing and
// the pause between jobs.

#include "SceneGraphSupport.h"
#include "ThumbnailReceiver.h"
#include "document/scenegraph/ThumbnailThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Tavro::Test::SG {
namespace {

using Tavro::Document::Detail::ThumbnailJob;
using Tavro::Document::Detail::ThumbnailThread;

struct Fixture {
  ThumbnailReceiver receiver;
  ThumbnailThread thread;
  DocumentData::ptr_t doc = makeDocument(512, 256, -1);
  std::vector<Layer::ptr_t> layers;
  Fixture() {
    // The slot is named by a string in the form the SLOT macro produces, with a leading 1. It is
    // looked up at run time, so renaming the slot or changing its parameters does not fail at
    // compile time.
    thread.StartThread(&receiver, "1SignalFromThumbnailThread( int, const void* )", false, QThread::LowPriority);
  }
  // Stops the thread in the destructor body, before the layers, the document and the receiver it
  // works with are destroyed.
  ~Fixture() { thread.StopThread(); }
  // Creates layers on demand up to index i. Ids start at 1, so layer(0) has id 1.
  Layer* layer(int i) {
    while (int(layers.size()) <= i) {
      layers.push_back(makeRaster(makePlane(
                                      64, 64, -1, [](int, int) { return 1.0; }, [](int, int) { return 0.0; },
                                      [](int, int) { return 0.0; }, [](int, int) { return 1.0; }),
                                  {0, 0}, 1.0f));
      layers.back()->SetId(uint32_t(layers.size()));
    }
    return layers[std::size_t(i)].get();
  }
  void post(int type, int i, PixelPlane::ptr_t plane, Layer::Point origin = {}) {
    auto* job = new ThumbnailJob;
    job->type = type;
    job->id = layer(i)->id();
    job->document = doc.get();
    job->object = layer(i);
    job->source = plane;
    job->origin = origin;
    thread.StartJob(job);
  }
  // Jobs stay queued until the thread is activated here, which lets a test inspect the queue
  // first. Events must be processed meanwhile, as the reports are delivered on this thread; after
  // 60 seconds the wait gives up.
  void runAll(std::size_t expected) {
    thread.SetActive(true);
    QElapsedTimer t;
    t.start();
    while (receiver.seen.size() < expected && t.elapsed() < 60000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
};

PixelPlane::ptr_t red(int w, int h) {
  return makePlane(
      w, h, -1, [](int, int) { return 1.0; }, [](int, int) { return 0.0; }, [](int, int) { return 0.0; },
      [](int, int) { return 1.0; });
}

TEST(ThumbnailThread, SameLayerTwiceMergesIntoOneJobWithTheSecondPlane) {
  Fixture f;
  f.post(0, 0, red(64, 64));
  f.post(0, 0, red(128, 32));
  EXPECT_EQ(f.thread.QueuedJobs(), 1u);
  f.post(1, 0, red(64, 64));  // another kind stays apart
  EXPECT_EQ(f.thread.QueuedJobs(), 2u);
  f.runAll(2);
  ASSERT_EQ(f.receiver.seen.size(), 2u);
  // The newest job runs first, so the one of type 1 is reported before the merged one, whose size
  // shows that the second plane replaced the first.
  EXPECT_EQ(f.receiver.seen[1].type, 0);
  EXPECT_EQ(f.receiver.seen[1].image.size(), QSize(128, 32));
}

TEST(ThumbnailThread, NewestFirstWithAPauseAfterEachWhileOthersWait) {
  Fixture f;
  for (int i = 0; i < 5; ++i) f.post(0, i, red(64, 64));
  QElapsedTimer t;
  t.start();
  f.runAll(5);
  ASSERT_EQ(f.receiver.seen.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(f.receiver.seen[std::size_t(i)].id, uint32_t(5 - i));
  // Five jobs make four pauses: after the last one nothing is waiting.
  EXPECT_EQ(f.thread.pauses.load(), 4);
  EXPECT_GE(t.elapsed(), 4 * ThumbnailThread::kPauseMs);
}

TEST(ThumbnailThread, PlaceholdersAndFraming) {
  Fixture f;
  f.post(0, 0, PixelPlane::ptr_t());
  f.post(1, 1, PixelPlane::ptr_t());
  // Posted last and so reported first. The document of 512 x 256 is halved to 256 x 128, which
  // puts the plane from x = 448 to 512 at 224 to 256: pixel 250 is red and pixel 10 stays
  // transparent.
  f.post(0, 2, red(64, 64), {448, 0});
  f.runAll(3);
  ASSERT_EQ(f.receiver.seen.size(), 3u);
  const QImage& framed = f.receiver.seen[0].image;
  EXPECT_EQ(framed.size(), QSize(256, 128));  // the document's frame
  EXPECT_EQ(qAlpha(framed.pixel(10, 10)), 0);
  EXPECT_EQ(qRed(framed.pixel(250, 10)), 255);
  const QImage& mask = f.receiver.seen[1].image;
  EXPECT_EQ(mask.size(), QSize(256, 256));
  // Without a plane a mask becomes opaque black, whereas an image becomes white with alpha 0.
  EXPECT_EQ(mask.pixel(0, 0), 0xFF000000u);
  const QImage& image = f.receiver.seen[2].image;
  EXPECT_EQ(image.size(), QSize(256, 256));
  EXPECT_EQ(image.pixel(0, 0), 0x00FFFFFFu);
}

TEST(ThumbnailThread, ARequestForTheJobBeingRenderedBecomesANewJob) {
  Fixture f;
  f.post(0, 0, red(64, 64));
  // While the thread waits for the first report, the same layer asks again:
  // the request must neither touch the job being rendered nor get lost.
  f.receiver.onJob = [&] {
    f.post(0, 0, red(32, 32));
    // The job being rendered still counts until its report is done, so the new request makes two.
    EXPECT_EQ(f.thread.QueuedJobs(), 2u);
  };
  f.runAll(2);
  ASSERT_EQ(f.receiver.seen.size(), 2u);
  EXPECT_EQ(f.receiver.seen[0].image.size(), QSize(64, 64));
  EXPECT_EQ(f.receiver.seen[1].image.size(), QSize(32, 32));
}

TEST(ThumbnailThread, JobOfADeletedLayerIsDropped) {
  Fixture f;
  f.post(0, 0, red(64, 64));
  f.post(0, 1, red(64, 64));
  // Layer 1 was posted last and would be served first, so its job is met and skipped before the
  // remaining one is reported.
  f.layers[1].reset();
  f.runAll(1);
  // Leaves time for an unwanted second report to arrive; runAll has already returned after the
  // first.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  QCoreApplication::processEvents();
  ASSERT_EQ(f.receiver.seen.size(), 1u);
  EXPECT_EQ(f.receiver.seen[0].id, 1u);
}

}  // namespace
}  // namespace Tavro::Test::SG

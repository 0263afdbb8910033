// One transaction (ChangeLayer, one tile of a 6000 x 4000 layer replaced,
// commit) beside memcpy of that plane; a work-job round trip beside a bare
// blocking queued call between two threads. Times in µs.

#include <benchmark/benchmark.h>

#include "bench/BenchApplication.h"
#include "bench/MemcpyReference.h"
#include "document/WorkJobContext.h"
#include "document/WorkSpace.h"
#include "document/layers/RasterLayer.h"
#include "storage/ChannelCopy.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace Tavro::Document;
namespace DS = Tavro::DataStorage;

constexpr int kW = 6000, kH = 4000;

QCoreApplication& app() {
  return *Tavro::Bench::paintApplication<QCoreApplication>("bench_WorkSpaceBench");
}

void BM_TransactionOneTile(benchmark::State& state) {
  app();
  WorkSpace ws(3, false);
  // The loop commits one transaction per iteration; the limit is set before any of them.
  ws.History().SetStepLimit(8);
  DocumentData::ptr_t d(new DocumentData);
  d->SetSize(kW, kH);
  Layer::ptr_t layer(new RasterLayer);
  layer->SetId(1);
  static_cast<RasterLayer*>(layer.get())
      ->SetPlane(DS::PixelPlane::ptr_t(new DS::PixelPlane(0x201C, DS::kTypeU8, kW, kH)));
  d->RootGroup()->children().push_back(layer);
  // Drops the local reference, so this function does not hold an extra one on the layer while the
  // loop edits it.
  layer.reset();
  ws.OpenDocument({{d, QString()}}, -1, QString(), 1);
  std::vector<uint8_t> tile(DS::Detail::kTileElements, 200);
  for (auto _ : state) {
    ws.TransactionBegin(QStringLiteral("Tile"), QString(), 0);
    // The result is a reference to the layer's slot, and PlaneForEdit likewise gives a reference
    // to the plane pointer. Assigning to plane below therefore replaces the plane inside the
    // layer, not a local copy.
    Layer::ptr_t& slot = ws.ChangeLayer(ws.ChangeData(), 1, 0x2000);
    auto* raster = static_cast<RasterLayer*>(slot.get());
    DS::PixelPlane::ptr_t& plane = raster->PlaneForEdit();
    // Copy on write: a count of two or more means someone else still holds this plane, so the
    // layer gets its own copy before the tile is written and the other holder keeps its pixels.
    if (plane->refCount() >= 2) plane = DS::PixelPlane::ptr_t(new DS::PixelPlane(*plane));
    DS::setData(*plane->writableChannel(DS::kRedId), DS::TileGrid::tileRect(0, 0), tile.data(), DS::Detail::kTileSize);
    ws.TransactionCommit();
  }
}
BENCHMARK(BM_TransactionOneTile)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_MemcpyPlane(benchmark::State& state) {
  // Four bytes per pixel make 6000 * 4000 * 4 = 96,000,000 bytes.
  const size_t bytes = size_t(kW) * kH * 4;
  Tavro::Bench::copyBytes(state, bytes);
}
BENCHMARK(BM_MemcpyPlane)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A request is counted by PrepareJob, consumed by HasJob and answered by DoJob, whose signal ends
// in the slot that raises delivered. The benchmark watches that counter.
class RoundTrip : public QObject, public WorkJobContext {
  Q_OBJECT
public:
  // The thread has to stop here, while the object is still a RoundTrip. After this destructor the
  // overrides are gone, and a virtual call from the worker would no longer reach them.
  ~RoundTrip() override { StopThread(); }
  std::atomic<int> delivered{0};
  int posted = 0;

public slots:
  void SignalFromWorkThread(int, const void*) { ++delivered; }

protected:
  void PrepareJob(const void*) override { ++posted; }
  // Clearing the counter merges requests: two PrepareJob calls before this one give a single true,
  // then false. The benchmark waits for each delivery before it starts the next job.
  bool HasJob() override {
    if (!posted) return false;
    posted = 0;
    return true;
  }
  void DoJob() override { SignalToGUI(0, nullptr); }
};

void BM_WorkJobRoundTrip(benchmark::State& state) {
  app();
  RoundTrip owner;
  // The leading 1 is the mark Qt's SLOT() macro puts before a signature, so the string has to keep
  // it to be connected as a slot.
  owner.StartThread(&owner, "1SignalFromWorkThread( int, const void* )", true, QThread::NormalPriority);
  int expected = 0;
  for (auto _ : state) {
    owner.StartJob(nullptr);
    ++expected;
    while (owner.delivered.load() < expected) QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_WorkJobRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

class Receiver : public QObject {
  Q_OBJECT
public:
  std::atomic<int> delivered{0};
public slots:
  void Take(int) { ++delivered; }
};

class Sender : public QObject {
  Q_OBJECT
signals:
  void Send(int);
};

void BM_BlockingQueuedCall(benchmark::State& state) {
  app();
  Receiver receiver;
  Sender sender;
  // Send blocks the emitting thread until Take has returned in the receiver's thread. It must
  // therefore be emitted from the worker: the receiver lives in the main thread, and an emission
  // from there would deadlock.
  QObject::connect(&sender, &Sender::Send, &receiver, &Receiver::Take, Qt::BlockingQueuedConnection);
  std::atomic<int> requested{0};
  std::atomic<bool> quit{false};
  std::thread worker([&] {
    int sent = 0;
    while (!quit.load()) {
      // For the first iteration requested becomes 1 while sent is 0, so the worker emits once and
      // sent catches up. It then yields until the next request.
      if (requested.load() > sent) {
        emit sender.Send(sent);
        ++sent;
      } else {
        std::this_thread::yield();
      }
    }
  });
  int expected = 0;
  for (auto _ : state) {
    ++expected;
    requested.store(expected);
    while (receiver.delivered.load() < expected) QCoreApplication::processEvents();
  }
  // The loop has seen each requested delivery by now, so no emission still waits for the main
  // thread to process events. The join must finish before the locals that the worker captured by
  // reference go out of scope.
  quit.store(true);
  worker.join();
}
BENCHMARK(BM_BlockingQueuedCall)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

#include "WorkSpaceBench.moc"
#include "storage/TileGrid.h"

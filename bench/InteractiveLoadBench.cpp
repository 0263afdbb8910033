// The interactive run's transfers for a 24-megapixel 16-bit RGB image: the
// product window shown -> image loaded (with the longest pause of the event
// loop while the load thread works), and Apply -> the master holds the
// image; beside them the batch run's fetch and put over the same link, and
// a memcpy of the same bytes. The engine end runs on this (the interface)
// thread, the master end on a thread of its own.

#include "TVB/TVBBroker.h"
#include "bench/BenchApplication.h"
#include "bench/HostPair.h"
#include "bench/MemcpyReference.h"
#include "engine/DocumentProfile.h"
#include "engine/HostExchange.h"
#include "engine/RunRequest.h"
#include "engine/mainTVB.h"
#include "master/HostSession.h"
#include "retouch/window/PluginUI.h"
#include "storage/PixelPlane.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <thread>

using namespace Tavro;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kBytes = 2;
constexpr int64_t kImageBytes = int64_t(kWidth) * kHeight * kBytes * 3;
constexpr int kTickMs = 1;

QApplication& application() {
  return *Tavro::Bench::paintApplication("bench_InteractiveLoadBench");
}

Master::HostImage& sourceImage() {
  static Master::HostImage image = Bench::patternImage(kWidth, kHeight, kBytes);
  return image;
}

// Times the window: shown -> loaded, the longest gap between ticks of the
// event loop meanwhile, and Apply -> closed (the save has completed).
class WindowClock : public QObject {
public:
  double loadMs = 0, applyMs = 0, maxGapMs = 0;

  bool eventFilter(QObject* watched, QEvent* e) override {
    auto* w = qobject_cast<PluginUI*>(watched);
    if (!w) return false;
    if (e->type() == QEvent::Show && !m_window) {
      m_window = w;
      m_clock.start();
      m_lastTick = 0;
      tick();
    } else if (e->type() == QEvent::Close && w == m_window && m_applying) {
      applyMs = double(m_clock.nsecsElapsed()) / 1e6 - m_applyStart;
    }
    return false;
  }

private:
  void tick() {
    if (!m_window) return;
    const double now = double(m_clock.nsecsElapsed()) / 1e6;
    maxGapMs = std::max(maxGapMs, now - m_lastTick);
    m_lastTick = now;
    if (!m_window->hasDocument()) {
      QTimer::singleShot(kTickMs, this, [this] { tick(); });
      return;
    }
    loadMs = now;
    QTimer::singleShot(0, this, [this] {
      m_applying = true;
      m_applyStart = double(m_clock.nsecsElapsed()) / 1e6;
      m_window->saveChanges();
    });
  }

  QPointer<PluginUI> m_window;
  QElapsedTimer m_clock;
  double m_lastTick = 0;
  double m_applyStart = 0;
  bool m_applying = false;
};

// One run request over a fresh link: the master on its own thread, the
// engine here.
bool runRequest(bool batch, const ImageRun& run) {
  char templ[] = "/tmp/brisel-bench-XXXXXX";
  const std::string dir = mkdtemp(templ);
  const std::string path = dir + "/link";
  auto master = std::make_unique<TVB::Broker>(path, true, std::string());
  __atomic_store_n(&master->pad()->enginePid, __atomic_load_n(&master->pad()->masterPid, __ATOMIC_ACQUIRE),
                   __ATOMIC_RELEASE);
  Master::HostImage target = sourceImage();
  auto outcome = std::async(std::launch::async, [&] {
    master->connectToChild();
    Master::RunOrder order;
    order.batch = batch;
    Master::HostSession session(*master, sourceImage(), target);
    const Master::RunOutcome o = session.run(order);
    master->pad()->msgId = TVB::M2S_Quit;
    sem_post(&master->pad()->engineSemaphore);
    return o.end == Master::RunOutcome::End::Done && o.result == 0;
  });
  {
    TVB::Broker engine(path, false, std::string());
    currentBroker = &engine;
    if (run)
      serveRunRequest(engine, QString(), run);
    else
      serveRunRequest(engine, QString());
    currentBroker = nullptr;
  }
  const bool ok = outcome.get();
  master.reset();
  rmdir(dir.c_str());
  return ok;
}

void BM_InteractiveLoadAndApply(benchmark::State& state) {
  QApplication& app = application();
  double load = 0, apply = 0, gap = 0;
  for (auto _ : state) {
    WindowClock clock;
    app.installEventFilter(&clock);
    if (!runRequest(false, {})) state.SkipWithError("the interactive run failed");
    app.removeEventFilter(&clock);
    state.SetIterationTime((clock.loadMs + clock.applyMs) / 1000.0);
    load += clock.loadMs;
    apply += clock.applyMs;
    gap = std::max(gap, clock.maxGapMs);
  }
  const double n = double(state.iterations());
  state.counters["shown_to_loaded_ms"] = load / n;
  state.counters["apply_to_held_ms"] = apply / n;
  state.counters["longest_loop_gap_ms"] = gap;
  state.SetBytesProcessed(state.iterations() * kImageBytes * 2);
}
BENCHMARK(BM_InteractiveLoadAndApply)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_BatchFetchAndPut(benchmark::State& state) {
  application();
  double fetch = 0, put = 0;
  for (auto _ : state) {
    DataStorage::PixelPlane plane;
    bool ok = true;
    double f = 0, p = 0;
    ok = runRequest(
             true,
             [&](const HostHeader&, const std::string& name, const std::string& profile, boost::property_tree::ptree&) {
               RequestTextsScope texts(name, profile);
               QElapsedTimer t;
               t.start();
               ok = getFromHost(plane, hostImageRect(), false);
               f = double(t.nsecsElapsed()) / 1e6;
               t.restart();
               ok = putToHost(plane, hostImageRect()) && ok;
               p = double(t.nsecsElapsed()) / 1e6;
               return ok ? 0 : 1;
             }) &&
         ok;
    if (!ok) state.SkipWithError("the batch transfer failed");
    state.SetIterationTime((f + p) / 1000.0);
    fetch += f;
    put += p;
  }
  const double n = double(state.iterations());
  state.counters["fetch_ms"] = fetch / n;
  state.counters["put_ms"] = put / n;
  state.SetBytesProcessed(state.iterations() * kImageBytes * 2);
}
BENCHMARK(BM_BatchFetchAndPut)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The same bytes copied once in memory.
void BM_MemcpyImage(benchmark::State& state) {
  Tavro::Bench::copyBytes(state, size_t(kImageBytes));
  state.SetBytesProcessed(state.iterations() * kImageBytes);
}
BENCHMARK(BM_MemcpyImage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

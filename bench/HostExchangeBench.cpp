// The engine's fetch and send of an 8000 x 6000 16-bit RGB image through
// the pad, band by band, against the launcher's session in the same process;
// beside memcpy of the same bytes. Each iteration is one run request whose
// image run fetches (getFromHost) or sends (putToHost) the whole image.

#include "TVB/TVBBroker.h"
#include "engine/DocumentProfile.h"
#include "engine/HostExchange.h"
#include "engine/RunRequest.h"
#include "engine/mainTVB.h"
#include "master/HostSession.h"
#include "storage/PixelPlane.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Tavro;

namespace {

constexpr int kWidth = 8000;
constexpr int kHeight = 6000;
constexpr int kBytes = 2;
constexpr int64_t kImageBytes = int64_t(kWidth) * kHeight * kBytes * 3;

enum class Work { Fetch, Send };

// The engine end on its own thread, serving run requests until M2S_Quit;
// the master end on the benchmark's thread.
struct Pair {
  std::string dir;
  std::unique_ptr<TVB::Broker> master;
  std::thread engineThread;
  Master::HostImage source, target;
  Work work = Work::Fetch;
  DataStorage::PixelPlane plane;  // the engine's copy of the image
  bool ok = true;

  Pair() {
    char templ[] = "/tmp/brisel-bench-XXXXXX";
    dir = mkdtemp(templ);
    const std::string path = dir + "/link";
    master = std::make_unique<TVB::Broker>(path, true, std::string());
    __atomic_store_n(&master->pad()->enginePid, __atomic_load_n(&master->pad()->masterPid, __ATOMIC_ACQUIRE),
                     __ATOMIC_RELEASE);
    engineThread = std::thread([this, path] {
      TVB::Broker engine(path, false, std::string());
      currentBroker = &engine;
      while (engine.msg_id() == TVB::M2S_Run) {
        serveRunRequest(engine, QString(), [this](const HostHeader&, const std::string& name,
                                                  const std::string& profile, boost::property_tree::ptree&) {
          RequestTextsScope texts(name, profile);
          if (work == Work::Fetch)
            ok = getFromHost(plane, hostImageRect(), false) && ok;
          else
            ok = putToHost(plane, hostImageRect()) && ok;
          return 0;
        });
      }
      currentBroker = nullptr;
    });
    master->connectToChild();

    source.width = kWidth;
    source.height = kHeight;
    source.colorMode = HostRGB;
    source.bytesPerChannel = kBytes;
    source.allocate();
    for (uint8_t code : source.channels())
      for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = source.row(code, y);
        for (size_t i = 0; i < source.rowBytes(); ++i) row[i] = uint8_t(i * 7 + size_t(y) * 3 + code);
      }
    target = source;
  }

  ~Pair() {
    master->pad()->msgId = TVB::M2S_Quit;
    sem_post(&master->pad()->engineSemaphore);
    engineThread.join();
    master.reset();
    rmdir(dir.c_str());
  }

  bool run(Work w) {
    work = w;
    Master::RunOrder order;
    order.batch = true;
    Master::HostSession session(*master, source, target);
    const Master::RunOutcome o = session.run(order);
    return o.end == Master::RunOutcome::End::Done && ok;
  }
};

Pair& pair() {
  static Pair p;
  return p;
}

void BM_FetchFromHost(benchmark::State& state) {
  Pair& p = pair();
  for (auto _ : state)
    if (!p.run(Work::Fetch)) state.SkipWithError("fetch failed");
  state.SetBytesProcessed(state.iterations() * kImageBytes);
}
BENCHMARK(BM_FetchFromHost)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_PutToHost(benchmark::State& state) {
  Pair& p = pair();
  if (p.plane.width() != kWidth && !p.run(Work::Fetch)) state.SkipWithError("fetch failed");
  for (auto _ : state)
    if (!p.run(Work::Send)) state.SkipWithError("send failed");
  state.SetBytesProcessed(state.iterations() * kImageBytes);
}
BENCHMARK(BM_PutToHost)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The same bytes copied once in memory.
void BM_MemcpyImage(benchmark::State& state) {
  std::vector<uint8_t> from(size_t(kImageBytes), 1), to(size_t(kImageBytes), 2);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kImageBytes);
}
BENCHMARK(BM_MemcpyImage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

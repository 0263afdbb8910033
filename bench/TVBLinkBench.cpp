// The master link's cost: one empty ping-pong round trip between two ends
// in one process, beside a plain semaphore ping-pong; and the throughput of
// a 64 MB data stream (into the pad and out again), beside memcpy.

#include "TVB/TVBBroker.h"

#include <benchmark/benchmark.h>

#include <semaphore.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Tavro::TVB;

namespace {

constexpr uint64_t kStream = 64ull << 20;

struct Link {
  std::string dir;
  std::string path;
  std::unique_ptr<Broker> master;
  std::thread engineThread;

  // The engine answers every master message with one of its own, or
  // receives a stream of kStream bytes when asked with M2S_Run.
  Link() {
    char templ[] = "/tmp/brisel-bench-XXXXXX";
    dir = mkdtemp(templ);
    path = dir + "/link";
    master = std::make_unique<Broker>(path, true, std::string());
    __atomic_store_n(&master->pad()->enginePid, __atomic_load_n(&master->pad()->masterPid, __ATOMIC_ACQUIRE),
                     __ATOMIC_RELEASE);
    engineThread = std::thread([this] {
      Broker engine(path, false, std::string());
      std::vector<uint8_t> sink(kStream);
      for (;;) {
        const uint32_t id = engine.msg_id();
        if (id == M2S_Quit) break;
        if (id == M2S_DataStream) engine.receive_data_block(sink.data(), kStream);
        engine.send_message(S2M_ClearToSend, nullptr, 0, 0);
      }
    });
    master->connectToChild();
  }

  ~Link() {
    master.reset();  // M2S_Quit
    engineThread.join();
    rmdir(dir.c_str());
  }
};

void BM_LinkRoundTrip(benchmark::State& state) {
  Link link;
  for (auto _ : state) link.master->send_message(M2S_ClearToSend, nullptr, 0, 0);
}
BENCHMARK(BM_LinkRoundTrip)->UseRealTime();

// The reference: two threads passing the turn through two semaphores.
void BM_SemaphoreRoundTrip(benchmark::State& state) {
  sem_t a, b;
  sem_init(&a, 0, 0);
  sem_init(&b, 0, 0);
  std::atomic<bool> stop{false};
  std::thread peer([&] {
    for (;;) {
      sem_wait(&a);
      if (stop.load()) break;
      sem_post(&b);
    }
  });
  for (auto _ : state) {
    sem_post(&a);
    sem_wait(&b);
  }
  stop = true;
  sem_post(&a);
  peer.join();
  sem_destroy(&a);
  sem_destroy(&b);
}
BENCHMARK(BM_SemaphoreRoundTrip)->UseRealTime();

void BM_LinkStream64MB(benchmark::State& state) {
  Link link;
  std::vector<uint8_t> data(kStream, 0x5A);
  for (auto _ : state) {
    link.master->send_data_block(data.data(), kStream);
    benchmark::DoNotOptimize(link.master->msg_id());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kStream));
}
BENCHMARK(BM_LinkStream64MB)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Memcpy64MB(benchmark::State& state) {
  std::vector<uint8_t> data(kStream, 0x5A), sink(kStream);
  for (auto _ : state) {
    std::memcpy(sink.data(), data.data(), kStream);
    benchmark::DoNotOptimize(sink.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kStream));
}
BENCHMARK(BM_Memcpy64MB)->UseRealTime()->Unit(benchmark::kMillisecond);

// The reference: the same bytes copied twice (into a pad-sized buffer and
// out of it), as a stream through the pad does.
void BM_Memcpy64MBTwice(benchmark::State& state) {
  std::vector<uint8_t> data(kStream, 0x5A), pad(kStream), sink(kStream);
  for (auto _ : state) {
    std::memcpy(pad.data(), data.data(), kStream);
    std::memcpy(sink.data(), pad.data(), kStream);
    benchmark::DoNotOptimize(sink.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kStream));
}
BENCHMARK(BM_Memcpy64MBTwice)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

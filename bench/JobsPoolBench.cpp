// The job pool beside plain std::thread loops doing the same work: the cost
// of one parallel loop with empty chunks, and of a loop over 1024 chunks.

#include "core/JobsPool.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread>
#include <vector>

using namespace Tavro::MT;

namespace {

constexpr uint32_t kChunks = 1024;
constexpr uint32_t kChunkSize = 1024;  // floats per chunk

uint32_t workers() {
  return static_cast<uint32_t>(workerCount);
}

// One chunk's work: a dependent sum over 4 KiB.
void work(const std::vector<float>& in, std::vector<float>& out, uint32_t chunk) {
  const float* p = in.data() + size_t(chunk) * kChunkSize;
  float s = 0.0f;
  for (uint32_t i = 0; i < kChunkSize; ++i) s = s * 0.5f + p[i];
  out[chunk] = s;
}

struct Data {
  std::vector<float> in = std::vector<float>(size_t(kChunks) * kChunkSize, 1.0f);
  std::vector<float> out = std::vector<float>(kChunks, 0.0f);
};

// One job per worker, each empty: the fixed cost of a loop, per job.
void BM_ParallelForEmpty(benchmark::State& state) {
  const uint32_t n = workers();
  for (auto _ : state) parallelFor(0, n, [](uint32_t a, uint32_t b) { benchmark::DoNotOptimize(a + b); });
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["jobs"] = n;
}

void BM_ThreadsEmpty(benchmark::State& state) {
  const uint32_t n = workers();
  std::vector<std::thread> threads;
  threads.reserve(n);
  for (auto _ : state) {
    for (uint32_t t = 1; t < n; ++t) threads.emplace_back([t] { benchmark::DoNotOptimize(t); });
    benchmark::DoNotOptimize(n);  // the caller's own share
    for (auto& th : threads) th.join();
    threads.clear();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["jobs"] = n;
}

// 1024 chunks, one pool job each.
void BM_Pool1024Jobs(benchmark::State& state) {
  Data d;
  JobsPool& pool = JobsPool::instance();
  for (auto _ : state) {
    const int32_t g = pool.enqueueRange(
        [&](uint32_t a, uint32_t b) {
          for (uint32_t c = a; c < b; ++c) work(d.in, d.out, c);
        },
        0, kChunks, 1);
    pool.wait(g);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kChunks);
}

// 1024 chunks through parallelFor: cut into one part per worker.
void BM_ParallelFor1024(benchmark::State& state) {
  Data d;
  for (auto _ : state) {
    parallelFor(0, kChunks, [&](uint32_t a, uint32_t b) {
      for (uint32_t c = a; c < b; ++c) work(d.in, d.out, c);
    });
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kChunks);
}

// The same cut over freshly started threads.
void BM_Threads1024(benchmark::State& state) {
  Data d;
  const uint32_t n = workers();
  const uint32_t per = (kChunks + n - 1) / n;
  std::vector<std::thread> threads;
  threads.reserve(n);
  for (auto _ : state) {
    for (uint32_t t = 0; t + 1 < n; ++t)
      threads.emplace_back([&, t] {
        for (uint32_t c = t * per; c < std::min(kChunks, (t + 1) * per); ++c) work(d.in, d.out, c);
      });
    for (uint32_t c = (n - 1) * per; c < kChunks; ++c) work(d.in, d.out, c);
    for (auto& th : threads) th.join();
    threads.clear();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kChunks);
}

void BM_Serial1024(benchmark::State& state) {
  Data d;
  for (auto _ : state) {
    for (uint32_t c = 0; c < kChunks; ++c) work(d.in, d.out, c);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kChunks);
}

}  // namespace

BENCHMARK(BM_ParallelForEmpty)->UseRealTime();
BENCHMARK(BM_ThreadsEmpty)->UseRealTime();
BENCHMARK(BM_Pool1024Jobs)->UseRealTime();
BENCHMARK(BM_ParallelFor1024)->UseRealTime();
BENCHMARK(BM_Threads1024)->UseRealTime();
BENCHMARK(BM_Serial1024)->UseRealTime();

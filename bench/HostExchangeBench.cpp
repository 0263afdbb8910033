// The engine's fetch and send of an 8000 x 6000 16-bit RGB image through
// the pad, band by band, against the launcher's session in the same process;
// beside memcpy of the same bytes. Each iteration is one run request whose
// image run fetches (getFromHost) or sends (putToHost) the whole image.

#include "HostPair.h"
#include "MemcpyReference.h"

#include <benchmark/benchmark.h>

using namespace Tavro;

namespace {

constexpr int kWidth = 8000;
constexpr int kHeight = 6000;
constexpr int kBytes = 2;
constexpr int64_t kImageBytes = int64_t(kWidth) * kHeight * kBytes * 3;

Bench::HostPair& pair() {
  static Bench::HostPair p(kWidth, kHeight, kBytes);
  return p;
}

void BM_FetchFromHost(benchmark::State& state) {
  Bench::HostPair& p = pair();
  for (auto _ : state)
    if (!p.run(Bench::HostWork::Fetch)) state.SkipWithError("fetch failed");
  state.SetBytesProcessed(state.iterations() * kImageBytes);
}
BENCHMARK(BM_FetchFromHost)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_PutToHost(benchmark::State& state) {
  Bench::HostPair& p = pair();
  if (p.plane.width() != kWidth && !p.run(Bench::HostWork::Fetch)) state.SkipWithError("fetch failed");
  for (auto _ : state)
    if (!p.run(Bench::HostWork::Send)) state.SkipWithError("send failed");
  state.SetBytesProcessed(state.iterations() * kImageBytes);
}
BENCHMARK(BM_PutToHost)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The same bytes copied once in memory.
void BM_MemcpyImage(benchmark::State& state) {
  Tavro::Bench::copyBytes(state, size_t(kImageBytes));
  state.SetBytesProcessed(state.iterations() * kImageBytes);
}
BENCHMARK(BM_MemcpyImage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

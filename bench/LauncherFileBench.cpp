// The launcher's own reading and writing of a 24-megapixel RGB TIFF (8-bit
// and 16-bit), the yardstick of the batch run's end-to-end time: a run with
// neutral parameters should cost no more than a few times this.
//
// The image is made as the batch benchmark script makes it (the sample
// portrait mirrored to 6000x4000 and written as TIFF), unless
// BRISEL_BENCH_TIFF8 / BRISEL_BENCH_TIFF16 name a file to use instead.
// Rows (wall time, best of the iterations):
//   Read   readImageFile of the TIFF,
//   Write  writeImageFile of the image read,
//   ReadWrite  both, as the launcher does around a run.

#include "bench/SamplePortrait.h"
#include "master/HostImage.h"
#include "master/ImageFile.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace Tavro::Master;

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

// The bench image of the given depth, made once per process.
const std::string& imagePath(int bits) {
  static std::string paths[2];
  std::string& path = paths[bits == 16];
  if (!path.empty()) return path;
  if (const char* given = std::getenv(bits == 8 ? "BRISEL_BENCH_TIFF8" : "BRISEL_BENCH_TIFF16")) return path = given;
  const HostImage target = Tavro::Bench::grownPortrait(kWidth, kHeight, bits, false);
  path = "/tmp/brisel-launcher-bench-" + std::to_string(getpid()) + "-" + std::to_string(bits) + ".tif";
  writeImageFile(target, path);
  return path;
}

double seconds(const std::chrono::steady_clock::time_point& t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

enum class Work { Read, Write, ReadWrite };

void launcherFile(benchmark::State& state, Work work) {
  const int bits = int(state.range(0));
  const std::string& in = imagePath(bits);
  const std::string out = in + ".out.tif";
  HostImage image = readImageFile(in);
  double best = 1e30;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (work != Work::Write) image = readImageFile(in);
    if (work != Work::Read) writeImageFile(image, out);
    const double s = seconds(t0);
    best = std::min(best, s);
    state.SetIterationTime(s);
  }
  state.counters["best_ms"] = best * 1e3;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.rowBytes()) * image.height * 3);
  std::remove(out.c_str());
}

void BM_LauncherRead(benchmark::State& s) {
  launcherFile(s, Work::Read);
}
void BM_LauncherWrite(benchmark::State& s) {
  launcherFile(s, Work::Write);
}
void BM_LauncherReadWrite(benchmark::State& s) {
  launcherFile(s, Work::ReadWrite);
}

#define LAUNCHER_ROW(f) \
  BENCHMARK(f)->ArgName("bits")->Arg(8)->Arg(16)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)
LAUNCHER_ROW(BM_LauncherRead);
LAUNCHER_ROW(BM_LauncherWrite);
LAUNCHER_ROW(BM_LauncherReadWrite);

// The made images go with the process.
struct Cleanup {
  ~Cleanup() {
    if (!std::getenv("BRISEL_BENCH_TIFF8"))
      std::remove(("/tmp/brisel-launcher-bench-" + std::to_string(getpid()) + "-8.tif").c_str());
    if (!std::getenv("BRISEL_BENCH_TIFF16"))
      std::remove(("/tmp/brisel-launcher-bench-" + std::to_string(getpid()) + "-16.tif").c_str());
  }
} cleanup;

}  // namespace

// The batch run end to end through the launcher on a 24-megapixel 8-bit CMYK
// TIFF beside the same portrait as RGB, with "TAVRO Default": a CMYK run
// costs the RGB run plus the conversions into the work and back and the ink
// write-back, and the counter `cmyk_over_rgb` says how much more.
//
// The RGB image is the sample portrait mirrored to 6000x4000 (as the batch
// benchmark script makes it); the CMYK one separates it plainly with black
// (K = 255 - max(R, G, B), the rest of each ink under it). Both are made once
// per process in /tmp and removed at its end, unless BRISEL_BENCH_KEEP is
// set (then their paths are printed). Rows (wall time of one launcher run,
// best of the iterations): rgb, cmyk; then both in alternation, with the
// ratio of their best times.

#include "bench/SamplePortrait.h"
#include "master/HostImage.h"
#include "master/ImageFile.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Tavro::Master;

using Tavro::Bench::mirrored;
using Tavro::Bench::samplePortrait;

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

std::string base() {
  return "/tmp/brisel-cmyk-bench-" + std::to_string(getpid());
}

HostImage rgbImage() {
  const HostImage source = samplePortrait();
  HostImage target;
  target.width = kWidth;
  target.height = kHeight;
  target.colorMode = source.colorMode;
  target.bytesPerChannel = 1;
  target.allocate();
  for (uint8_t code : HostImage::colorChannels(source.colorMode))
    for (int y = 0; y < kHeight; ++y) {
      const uint8_t* in = source.row(code, mirrored(y, source.height));
      uint8_t* out = target.row(code, y);
      for (int x = 0; x < kWidth; ++x) out[x] = in[mirrored(x, source.width)];
    }
  return target;
}

HostImage cmykImage(const HostImage& rgb) {
  HostImage out;
  out.width = rgb.width;
  out.height = rgb.height;
  out.colorMode = Tavro::HostCMYK;
  out.bytesPerChannel = 1;
  out.allocate();
  const std::vector<uint8_t> from = HostImage::colorChannels(rgb.colorMode);
  const std::vector<uint8_t> inks = HostImage::colorChannels(Tavro::HostCMYK);
  for (int y = 0; y < rgb.height; ++y) {
    const uint8_t* r[3] = {rgb.row(from[0], y), rgb.row(from[1], y), rgb.row(from[2], y)};
    uint8_t* o[4] = {out.row(inks[0], y), out.row(inks[1], y), out.row(inks[2], y), out.row(inks[3], y)};
    for (int x = 0; x < rgb.width; ++x) {
      const int k = 255 - std::max({r[0][x], r[1][x], r[2][x]});
      for (int c = 0; c < 3; ++c) o[c][x] = uint8_t(k == 255 ? 0 : (255 - r[c][x] - k) * 255 / (255 - k));
      o[3][x] = uint8_t(k);
    }
  }
  return out;
}

// The two images, made once.
const std::string& imagePath(bool cmyk) {
  static std::string paths[2];
  if (paths[0].empty()) {
    const HostImage rgb = rgbImage();
    paths[0] = base() + "-rgb.tif";
    paths[1] = base() + "-cmyk.tif";
    writeImageFile(rgb, paths[0]);
    writeImageFile(cmykImage(rgb), paths[1]);
    if (std::getenv("BRISEL_BENCH_KEEP")) std::printf("images: %s %s\n", paths[0].c_str(), paths[1].c_str());
  }
  return paths[cmyk];
}

// The launcher beside this program, in the build folder.
std::string launcher() {
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) throw std::runtime_error("cannot tell where this program is");
  const std::string path(self, size_t(n));
  return path.substr(0, path.rfind('/')) + "/brisel";
}

// One batch run of the image; its wall seconds.
double batchRun(bool cmyk) {
  const std::string out = base() + (cmyk ? "-cmyk-out.tif" : "-rgb-out.tif");
  const std::string cmd = "QT_QPA_PLATFORM=offscreen '" + launcher() + "' --batch --preset 'TAVRO Default' '" +
                          imagePath(cmyk) + "' -o '" + out + "' >/dev/null 2>&1 </dev/null";
  const auto t0 = std::chrono::steady_clock::now();
  const int status = std::system(cmd.c_str());
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::remove(out.c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the batch run failed: " + cmd);
  return s;
}

void BM_BatchRun(benchmark::State& state) {
  const bool cmyk = state.range(0) == 1;
  imagePath(cmyk);
  double best = 1e30;
  for (auto _ : state) {
    const double s = batchRun(cmyk);
    best = std::min(best, s);
    state.SetIterationTime(s);
  }
  state.counters["best_s"] = best;
}
BENCHMARK(BM_BatchRun)->ArgName("cmyk")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

// RGB and CMYK in turns, so both meet the same load of the machine.
void BM_CmykAgainstRgb(benchmark::State& state) {
  imagePath(false);
  double rgb = 1e30, cmyk = 1e30;
  for (auto _ : state) {
    const double a = batchRun(false), b = batchRun(true);
    rgb = std::min(rgb, a);
    cmyk = std::min(cmyk, b);
    state.SetIterationTime(a + b);
  }
  state.counters["rgb_s"] = rgb;
  state.counters["cmyk_s"] = cmyk;
  state.counters["cmyk_over_rgb"] = cmyk / rgb;
}
BENCHMARK(BM_CmykAgainstRgb)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

// The made images go with the process.
struct Cleanup {
  ~Cleanup() {
    if (std::getenv("BRISEL_BENCH_KEEP")) return;
    std::remove((base() + "-rgb.tif").c_str());
    std::remove((base() + "-cmyk.tif").c_str());
  }
} cleanup;

}  // namespace

// The batch run end to end through the launcher with "TAVRO Default", each
// against its peer in turns, so both meet the same load of the machine:
//   cmyk   a 24-megapixel 8-bit CMYK TIFF against the same portrait as RGB
//          (the conversions into the work and back and the ink write-back)
//   png8   the 24-megapixel 8-bit RGB TIFF written as PNG against as TIFF
//   png16  a 48-megapixel 16-bit one likewise
// The counter `ratio` is the case's best time over its peer's. With
// BRISEL_BENCH_BEFORE naming another build folder (today's main, say), each
// turn also runs both of the case's images through that build's launcher,
// and `ratio_before` is that build's ratio, so a change's ratios before and
// after meet one load.
//
// The RGB images are the sample portrait mirrored (bench/SamplePortrait.h;
// the 16-bit one with noise in the low byte, as real 16-bit samples have);
// the CMYK one separates the 8-bit one plainly with black (K = 255 -
// max(R, G, B), the rest of each ink under it). They are made once per
// process in /tmp and removed at its end, unless BRISEL_BENCH_KEEP is set
// (then their paths are printed).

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

namespace {

enum Image { Rgb8, Cmyk8, Rgb16, ImageCount };

std::string base() {
  return "/tmp/brisel-forms-bench-" + std::to_string(getpid());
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

// Each image, made when first asked for.
const std::string& imagePath(Image image) {
  static std::string paths[ImageCount];
  static const char* const names[ImageCount] = {"rgb8", "cmyk8", "rgb16"};
  std::string& path = paths[image];
  if (path.empty()) {
    path = base() + "-" + names[image] + ".tif";
    if (image == Rgb16) {
      writeImageFile(Tavro::Bench::grownPortrait(8000, 6000, 16, true), path);
    } else {
      const HostImage rgb = Tavro::Bench::grownPortrait(6000, 4000, 8, false);
      writeImageFile(image == Cmyk8 ? cmykImage(rgb) : rgb, path);
    }
    if (std::getenv("BRISEL_BENCH_KEEP")) std::printf("image: %s\n", path.c_str());
  }
  return path;
}

// The launcher beside this program, in the build folder, or the one of the
// build named by BRISEL_BENCH_BEFORE.
std::string launcher(bool before) {
  if (before) {
    const char* folder = std::getenv("BRISEL_BENCH_BEFORE");
    return std::string(folder ? folder : "") + "/brisel";
  }
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) throw std::runtime_error("cannot tell where this program is");
  const std::string path(self, size_t(n));
  return path.substr(0, path.rfind('/')) + "/brisel";
}

// One batch run of the image written as the extension says; its wall seconds.
double batchRun(Image image, const char* extension, bool before) {
  const std::string out = base() + "-out." + extension;
  const std::string cmd = "QT_QPA_PLATFORM=offscreen '" + launcher(before) + "' --batch --preset 'TAVRO Default' '" +
                          imagePath(image) + "' -o '" + out + "' >/dev/null 2>&1 </dev/null";
  const auto t0 = std::chrono::steady_clock::now();
  const int status = std::system(cmd.c_str());
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::remove(out.c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the batch run failed: " + cmd);
  return s;
}

struct Run {
  Image image;
  const char* extension;
};

struct Pair {
  const char* name;
  Run run, peer;
};

const Pair kPairs[] = {
    {"cmyk", {Cmyk8, "tif"}, {Rgb8, "tif"}},
    {"png8", {Rgb8, "png"}, {Rgb8, "tif"}},
    {"png16", {Rgb16, "png"}, {Rgb16, "tif"}},
};

void BM_AgainstPeer(benchmark::State& state) {
  const Pair& pair = kPairs[state.range(0)];
  state.SetLabel(pair.name);
  const bool before = std::getenv("BRISEL_BENCH_BEFORE") != nullptr;
  double run = 1e30, peer = 1e30, runBefore = 1e30, peerBefore = 1e30;
  for (auto _ : state) {
    const double a = batchRun(pair.peer.image, pair.peer.extension, false);
    const double b = batchRun(pair.run.image, pair.run.extension, false);
    peer = std::min(peer, a);
    run = std::min(run, b);
    state.SetIterationTime(a + b);
    if (!before) continue;
    peerBefore = std::min(peerBefore, batchRun(pair.peer.image, pair.peer.extension, true));
    runBefore = std::min(runBefore, batchRun(pair.run.image, pair.run.extension, true));
  }
  state.counters["peer_s"] = peer;
  state.counters["run_s"] = run;
  state.counters["ratio"] = run / peer;
  if (before) state.counters["ratio_before"] = runBefore / peerBefore;
}
BENCHMARK(BM_AgainstPeer)
    ->ArgName("pair")
    ->DenseRange(0, int(std::size(kPairs)) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(3);

// The made images go with the process.
struct Cleanup {
  ~Cleanup() {
    if (std::getenv("BRISEL_BENCH_KEEP")) return;
    for (const char* name : {"rgb8", "cmyk8", "rgb16"}) std::remove((base() + "-" + name + ".tif").c_str());
  }
} cleanup;

}  // namespace

// Our hot paths against their references, side by side in one run; each
// benchmark times both in alternation and reports
//   ours_ms, ref_ms  the best time of one pass of each (wall time for the
//                    link's two threads, thread CPU time otherwise),
//   ratio            ref_ms / ours_ms (our throughput as a fraction of the
//                    reference's: 1.0 is as fast, 0.25 a quarter as fast).
// The rows:
//   HostFetch, HostPut   the engine's fetch and send of a 24-megapixel RGB
//                        image through the pad against the launcher's session
//                        in the same process, against one memcpy of the same
//                        bytes;
//   Rgb8Transform        the 8-bit RGB -> RGB colour transform (precalculated
//                        table) against Little CMS on the same profiles;
//   GuidedFilter         the guided filter against OpenCV's
//                        ximgproc::guidedFilter (same r and ε, one thread
//                        each), when OpenCV's ximgproc was found at build time.

#include "HostPair.h"
#include "SkinTones.h"
#include "cmm/CMMProcessing.h"
#include "cmm/XForm.h"
#include "retouch/kernels/ColorConversions.h"
#include "retouch/kernels/GuidedBlur.h"
#include "storage/ChannelCopy.h"
#include "storage/PixelPlane.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#ifdef BRISEL_HAVE_OPENCV_XIMGPROC
#include <opencv2/core.hpp>
#include <opencv2/ximgproc/edge_filter.hpp>
#endif

using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kPasses = 3;  // passes of each side per benchmark iteration

// Which clock a row is timed by: wall time where work spans threads (the
// link's two ends), the calling thread's CPU time where both sides run on
// one thread, so that other load on the machine does not fall on the ratio.
enum class Clock { Wall, ThreadCpu };

double now(Clock c) {
  if (c == Clock::Wall)
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

double secondsOf(Clock c, const std::function<void()>& f) {
  const double t0 = now(c);
  f();
  return now(c) - t0;
}

// Times both sides in alternation (so drift in the machine's load falls on
// both alike) and keeps the best pass of each.
void compare(benchmark::State& state, Clock clock, const std::function<void()>& ours, const std::function<void()>& ref,
             int64_t bytes) {
  double bestOurs = 1e30, bestRef = 1e30;
  ours();  // warm caches and first-touch pages outside the timing
  ref();
  for (auto _ : state) {
    for (int i = 0; i < kPasses; ++i) {
      bestOurs = std::min(bestOurs, secondsOf(clock, ours));
      bestRef = std::min(bestRef, secondsOf(clock, ref));
    }
    state.SetIterationTime(bestOurs);
  }
  state.counters["ours_ms"] = bestOurs * 1e3;
  state.counters["ref_ms"] = bestRef * 1e3;
  state.counters["ratio"] = bestRef / bestOurs;
  state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

// ---- host exchange ----------------------------------------------------------

using Bench::HostWork;

void hostExchange(benchmark::State& state, HostWork work) {
  Bench::HostPair p(kWidth, kHeight, int(state.range(0)));
  const int64_t bytes = p.imageBytes();
  std::vector<uint8_t> from(size_t(bytes), 1), to(size_t(bytes), 2);
  if (work == HostWork::Send && !p.run(HostWork::Fetch)) state.SkipWithError("fetch failed");
  bool ok = true;
  compare(
      state, Clock::Wall, [&] { ok = p.run(work) && ok; },
      [&] {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
      },
      bytes);
  if (!ok) state.SkipWithError("exchange failed");
}

void BM_HostFetch(benchmark::State& state) {
  hostExchange(state, HostWork::Fetch);
}
void BM_HostPut(benchmark::State& state) {
  hostExchange(state, HostWork::Send);
}
BENCHMARK(BM_HostFetch)
    ->ArgName("bytes")
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_HostPut)->ArgName("bytes")->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- 8-bit RGB colour transform ---------------------------------------------

const char* const kSrgb = "/usr/share/color/icc/colord/sRGB.icc";
const char* const kAdobe = "/usr/share/color/icc/colord/AdobeRGB1998.icc";
constexpr int kTransformPixels = 1 << 22;
constexpr uint32_t kRgb8Word = 393241;  // canonical interleaved 8-bit RGB

QByteArray bytesOf(const char* path) {
  QFile f(QString::fromLatin1(path));
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

CMM::cProfile::ptr_t ourProfile(const QByteArray& b) {
  CMM::cProfile::ptr_t p(new CMM::cProfile);
  p->loadFromMemory(b.constData(), size_t(b.size()));
  return p;
}

void BM_Rgb8Transform(benchmark::State& state) {
  const bool photo = state.range(0) != 0;
  const QByteArray a = bytesOf(kSrgb), b = bytesOf(kAdobe);
  if (a.isEmpty() || b.isEmpty()) {
    state.SkipWithError("profiles missing");
    return;
  }
  CMM::cProfile::ptr_t in = ourProfile(a), out = ourProfile(b);
  CMM::cXForm::ptr_t x(new CMM::cXForm(in.get(), kRgb8Word, out.get(), kRgb8Word, 0, 0));
  CMM::cProcessing::ptr_t ours = CMM::createCMMProcessing(x);
  cmsHPROFILE lin = cmsOpenProfileFromMem(a.constData(), cmsUInt32Number(a.size()));
  cmsHPROFILE lout = cmsOpenProfileFromMem(b.constData(), cmsUInt32Number(b.size()));
  cmsHTRANSFORM t = cmsCreateTransform(lin, TYPE_RGB_8, lout, TYPE_RGB_8, 0, 0);

  // Noise (every pixel differs from its neighbour) or a smooth photograph-
  // like gradient with runs of equal pixels.
  std::vector<uint8_t> src(size_t(kTransformPixels) * 3), dst(src.size()), ref(src.size());
  std::mt19937 rng(7);
  for (size_t i = 0; i < size_t(kTransformPixels); ++i)
    for (int k = 0; k < 3; ++k)
      src[3 * i + size_t(k)] = photo ? uint8_t((i / 4096 * (k + 1) + (i % 4096) / 16 + size_t(k) * 40) & 0xFF)
                                     : uint8_t(rng());
  compare(
      state, Clock::ThreadCpu, [&] { ours->Process(src.data(), dst.data(), kTransformPixels); },
      [&] { cmsDoTransform(t, src.data(), ref.data(), kTransformPixels); }, int64_t(src.size()));
  cmsDeleteTransform(t);
  cmsCloseProfile(lin);
  cmsCloseProfile(lout);
}
BENCHMARK(BM_Rgb8Transform)
    ->ArgName("photo")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// ---- guided filter ------------------------------------------------------------

#ifdef BRISEL_HAVE_OPENCV_XIMGPROC
constexpr int kGuidedRadius = 8;  // the fine blur's radius at this size

void BM_GuidedFilter(benchmark::State& state) {
  using namespace Tavro::Document::Filters;
  using DataStorage::PixelPlane;
  const Rect all(0, 0, kWidth, kHeight);
  PixelPlane rgb(0x1Cu, kTypeU8, kWidth, kHeight), yuv(kHsiChannels, kTypeF32, kWidth, kHeight);
  cv::Mat guide(kHeight, kWidth, CV_32F), src(kHeight, kWidth, CV_32FC3), dst;
  for (int k = 0; k < 3; ++k) {
    const auto v = Bench::skinChannel(k, kWidth, kHeight);
    DataStorage::setData(*rgb.writableChannel(2 + k), all, v.data(), kWidth);
    for (int y = 0; y < kHeight; ++y) {
      float* row = src.ptr<float>(y);
      for (int x = 0; x < kWidth; ++x) row[3 * x + k] = v[size_t(y) * kWidth + x] / 255.0f;
    }
  }
  convertRGBtoYUV(rgb, yuv, all, nullptr);
  DataStorage::getData(*yuv.channel(kChannelY), all, guide.ptr<float>(), kWidth * 4);
  cv::setNumThreads(1);
  PixelPlane out(0x1Cu, kTypeF32, kWidth, kHeight);
  compare(
      state, Clock::ThreadCpu,
      [&] {
        guidedFilter(rgb, out, *yuv.channel(kChannelY), kGuidedRadius, all, nullptr);
        benchmark::DoNotOptimize(out.channel(2));
      },
      [&] {
        cv::ximgproc::guidedFilter(guide, src, dst, kGuidedRadius, double(kGuidedEpsilon), -1);
        benchmark::DoNotOptimize(dst.data);
      },
      int64_t(kWidth) * kHeight * 3);
}
BENCHMARK(BM_GuidedFilter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

}  // namespace

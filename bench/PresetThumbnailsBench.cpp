// Preset thumbnails. The reduction of a 24-megapixel image to the 400 px
// thumbnail source (8-bit, 16-bit, float) beside a plain copy of the source
// bytes and, when it is installed, OpenCV's area resize; and the thumbnail
// queue over 51 presets with a render of fixed cost: time until every
// thumbnail is shown beside the single-threaded sum of the renders, and the
// longest pause of the interface thread's event loop meanwhile.

#include "bench/BenchApplication.h"
#include "core/JobsPool.h"
#include "gui/TavroComboBox.h"
#include "presets/MakeCalcDataThread.h"
#include "presets/PresetsComboUI.h"
#include "processing/resample/ResizePlane.h"
#include "storage/ChannelCopy.h"
#include "storage/PixelPlane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThreadPool>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <type_traits>
#include <vector>

#ifdef BRISEL_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

using Tavro::DataStorage::kTypeU8;
using Tavro::DataStorage::PixelPlane;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;  // 24 megapixels
constexpr uint32_t kMaxSide = 400;
// 0x1C has bits 2, 3 and 4 set (4 + 8 + 16), matching the channel numbers 2 + c that Source fills,
// so the mask and those numbers have to change together.
constexpr uint32_t kColours = 0x1C;
constexpr int kPresets = 51;
constexpr auto kRenderCost = std::chrono::milliseconds(8);

// Gives the sample type code the planes are built with. Whatever is neither uint8_t nor uint16_t
// falls to -3, so float is the only other type to use here.
template <class T>
constexpr int typeOf() {
  return std::is_same_v<T, uint8_t> ? -1 : std::is_same_v<T, uint16_t> ? -2 : -3;
}

// The fixed seed gives the same samples on every run, so timings compare. Floats fall on 4096 even
// steps from 0 to 1 (a draw of 4095 gives exactly 1.0), while integers keep the low bits of the
// 32-bit draw and so cover their whole range.
template <class T>
std::vector<T> randomSamples(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<T> v(n);
  for (auto& x : v) {
    if constexpr (std::is_floating_point_v<T>)
      x = float(rng() % 4096) / 4095.0f;
    else
      x = T(rng());
  }
  return v;
}

// The source image once per sample type, as planar channels and as the
// same samples interleaved for the peers.
template <class T>
struct Source {
  PixelPlane plane;
  std::vector<T> interleaved;
  Source() : plane(kColours, typeOf<T>(), kWidth, kHeight) {
    const size_t n = size_t(kWidth) * kHeight;
    interleaved.resize(3 * n);
    // The seeds 7, 8 and 9 give each channel samples of its own.
    for (int c = 0; c < 3; ++c) {
      const std::vector<T> s = randomSamples<T>(n, 7 + unsigned(c));
      // The last argument is the length of a row in bytes, not in samples: 6000 for 8-bit, 12000
      // for 16-bit and 24000 for float.
      Tavro::DataStorage::setData(*plane.writableChannel(2 + c), Tavro::Detail::RectT<int>(0, 0, kWidth, kHeight),
                                  s.data(), int32_t(kWidth * sizeof(T)));
      // Sample i of channel c lands at 3 * i + c, so the second pixel's third channel (i = 1, c =
      // 2) is element 5.
      for (size_t i = 0; i < n; ++i) interleaved[3 * i + size_t(c)] = s[i];
    }
  }
  static const Source& get() {
    // Built on the first call for each sample type and kept until the program ends. The benchmarks
    // call get() ahead of their timed loops, so filling 72 million samples never counts in a
    // result.
    static const Source source;
    return source;
  }
};

template <class T>
void BM_ResizePlane(benchmark::State& state) {
  const Source<T>& src = Source<T>::get();
  // The target size comes from the thumbnail code itself, and the OpenCV benchmark asks for it in
  // the same way, so both reduce to the same number of pixels.
  const QSize size = Tavro::MakeCalcDataThread::reducedSize(kWidth, kHeight, kMaxSide);
  for (auto _ : state) {
    // The destination is made inside the loop, so making and releasing it is part of the measured
    // time.
    PixelPlane dst(src.plane.pixelFormat(), size.width(), size.height());
    Tavro::DataStorage::resizePlane<T>(src.plane, dst, std::is_floating_point_v<T>);
    benchmark::DoNotOptimize(dst.channel(2));
  }
  // Counts the bytes of the source, not of the small result: 72 MB an iteration at 8 bits.
  // BM_MemcpySource counts the same bytes, so the two rates can be compared directly.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.interleaved.size() * sizeof(T)));
}

template <class T>
void BM_MemcpySource(benchmark::State& state) {
  const Source<T>& src = Source<T>::get();
  // The vector is zero-filled here, so its memory is already touched before the first timed copy.
  std::vector<T> copy(src.interleaved.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), src.interleaved.data(), copy.size() * sizeof(T));
    benchmark::DoNotOptimize(copy.data());
    // Makes the compiler treat the copied bytes as read; without it the memcpy could be dropped as
    // having no effect.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(copy.size() * sizeof(T)));
}

#ifdef BRISEL_HAVE_OPENCV
template <class T>
void BM_OpenCvInterArea(benchmark::State& state) {
  const Source<T>& src = Source<T>::get();
  const int depth = std::is_same_v<T, uint8_t> ? CV_8U : std::is_same_v<T, uint16_t> ? CV_16U : CV_32F;
  // This Mat only wraps the interleaved samples and copies nothing. Its constructor wants a
  // non-const pointer, hence the cast; the matrix must stay an input, because the samples are
  // shared by the other benchmarks.
  const cv::Mat in(kHeight, kWidth, CV_MAKETYPE(depth, 3), const_cast<T*>(src.interleaved.data()));
  const QSize size = Tavro::MakeCalcDataThread::reducedSize(kWidth, kHeight, kMaxSide);
  // Kept outside the loop, so cv::resize allocates it in the first iteration and reuses it
  // afterwards, as size and type stay the same.
  cv::Mat out;
  for (auto _ : state) {
    cv::resize(in, out, cv::Size(size.width(), size.height()), 0, 0, cv::INTER_AREA);
    benchmark::DoNotOptimize(out.data);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.interleaved.size() * sizeof(T)));
}
BENCHMARK_TEMPLATE(BM_OpenCvInterArea, uint8_t)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_OpenCvInterArea, uint16_t)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_OpenCvInterArea, float)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

// Real time is used because processor time is taken from the calling thread alone and would miss
// work done on other threads.
BENCHMARK_TEMPLATE(BM_ResizePlane, uint8_t)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_ResizePlane, uint16_t)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_ResizePlane, float)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_MemcpySource, uint8_t)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_MemcpySource, uint16_t)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_MemcpySource, float)->Unit(benchmark::kMillisecond)->UseRealTime();

QApplication* application() {
  return Tavro::Bench::paintApplication("bench_PresetThumbnailsBench");
}

// A render that costs a fixed time of work, like the filter's on a
// thumbnail, and gives a small image.
Tavro::XmlTools::CalcItem fixedCostRender(const Tavro::XmlTools::CalcItem& job) {
  // Spins until the deadline instead of sleeping, so a render keeps a core busy as real work
  // would, and renders compete for cores.
  const auto until = std::chrono::steady_clock::now() + kRenderCost;
  // Volatile, so the compiler has to keep the counting.
  volatile uint64_t spin = 0;
  while (std::chrono::steady_clock::now() < until) spin = spin + 1;
  // Starts from a copy of the job, so all fields but the image go back as they came.
  Tavro::XmlTools::CalcItem out = job;
  out.image = QImage(160, 120, QImage::Format_ARGB32);
  out.image.fill(Qt::gray);
  return out;
}

void BM_ThumbnailQueue(benchmark::State& state) {
  // Qt needs its application object before any widget exists, so this call has to stay ahead of
  // the panel.
  application();
  QList<Tavro::XmlTools::Preset> builtIns;
  for (int i = 0; i < kPresets; ++i) {
    Tavro::XmlTools::Preset p;
    p.name = QStringLiteral("Preset %1").arg(i);
    p.version = QStringLiteral("1.1");
    builtIns.append(p);
  }
  Tavro::XmlTools::PresetsComboUI panel;
  panel.loadPresets(QStringLiteral("Bench/Presets"), builtIns, nullptr);
  // Set before startMakeCalcData, so that the first thumbnails already use the render of fixed
  // cost.
  panel.setRenderFunction(fixedCostRender);
  const PixelPlane source(kColours, kTypeU8, 640, 480);
  double longestGap = 0;
  for (auto _ : state) {
    // True once every one of the 51 entries holds an image; the first entry without one ends the
    // check.
    auto shown = [&panel] {
      for (int i = 0; i < kPresets; ++i)
        if (!panel.comboBox()->itemData(i, Tavro::XmlTools::PresetsComboUI::kImageRole).isValid()) return false;
      return true;
    };
    // A 1 ms timer measures how long the event loop goes without turning.
    QElapsedTimer sinceTick;
    double gap = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      // Keeps the longest time between two ticks, in milliseconds. A free event loop gives values
      // near the 1 ms interval, while one 8 ms render on the interface thread would show as at
      // least 8.
      gap = std::max(gap, double(sinceTick.nsecsElapsed()) / 1e6);
      sinceTick.restart();
    });
    panel.startMakeCalcData(source, {}, int(kMaxSide), int(kMaxSide));
    // Started only after startMakeCalcData has returned, so that call counts in the benchmark's
    // time but not in the gap.
    sinceTick.start();
    ticker.start();
    while (!shown()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    ticker.stop();
    longestGap = std::max(longestGap, gap);
  }
  // 51 renders of 8 ms make 408 ms, the time one thread would need for the renders alone. Going
  // through microseconds keeps the fraction if the cost is ever set to, say, 2.5 ms.
  state.counters["single_thread_sum_ms"] =
      double(kPresets) * double(std::chrono::duration_cast<std::chrono::microseconds>(kRenderCost).count()) / 1000.0;
  state.counters["longest_loop_gap_ms"] = longestGap;
  state.counters["threads"] = QThreadPool::globalInstance()->maxThreadCount();
}
// Real time again, since the interface thread partly waits, and waiting uses no processor time.
BENCHMARK(BM_ThumbnailQueue)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

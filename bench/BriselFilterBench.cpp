// The retouch filter's interactive work on a 24-megapixel RGB image, each
// beside its reference: the start-up cache; a whole-image run after a
// smoothing change beside the batch run of the same parameters; a run after
// a glow-only change; a warm 600x600 preview; and a 200-move History Brush
// stroke at brush sizes 100 and 500 (dabs and blend per batch; in 512-bit
// lanes and held to 256 bits) beside a memcpy of the bytes each batch
// touches, and the same stroke's dabs alone; and a smoothing change over a
// long thin image, whose cache keeps no blurs, beside the same change with
// them kept; and a smoothing change over a 200 % view (a 640x480 part) at the
// image's top left corner, its centre and its bottom right corner, beside
// one another.

#include "core/InfoText.h"
#include "engine/CalcThread.h"
#include "presets/BriselParams.h"
#include "presets/BuiltInPresets.h"
#include "retouch/pipeline/BriselRunState.h"
#include "retouch/filter/BriselStrokes.h"
#include "retouch/pipeline/InteractiveRuns.h"
#include "retouch/pipeline/StartupCache.h"
#include "retouch/brushes/StrokeComposite.h"
#include "retouch/brushes/StrokeDabs.h"
#include "storage/ChannelCopy.h"
#include "core/LaneWidth.h"
#include "storage/PlaneCopy.h"
#include "storage/TileAllocator.h"
#include "storage/TileMemory.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::kTypeU8;
using Tavro::DataStorage::PixelPlane;
using namespace Tavro::Document::Filters;

constexpr int kWidth = 6000, kHeight = 4000;  // 24 megapixels
constexpr int kMoves = 200;
constexpr int kPreviewEdge = 600;

// A skin-toned ramp with soft structure, so every stage has work.
PixelPlane testImage() {
  PixelPlane plane(0x1C, kTypeU8, kWidth, kHeight);
  const double base[3] = {0.90, 0.72, 0.62};
  std::vector<uint8_t> all(size_t(kWidth) * size_t(kHeight));
  for (int c = 0; c < 3; ++c) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const double v = base[c] * (0.75 + 0.2 * std::sin(x * 0.01 + c) * std::cos(y * 0.013)) +
                         0.03 * std::sin(x * 0.7 + y * 1.3);
        all[size_t(y) * kWidth + size_t(x)] = uint8_t(std::fmin(1.0, std::fmax(0.0, v)) * 255.0 + 0.5);
      }
    Tavro::DataStorage::setData(*plane.writableChannel(2 + c), plane.channel(2 + c)->bounds(), all.data(), kWidth);
  }
  return plane;
}

const PixelPlane& image() {
  static const PixelPlane plane = testImage();
  return plane;
}

BriselParams presetParams(const char* name) {
  BriselParams p;
  const auto text = Tavro::XmlTools::builtInPresetParamText(QString::fromLatin1(name));
  if (text) readParams(p, Tavro::readInfoText(*text));
  return p;
}

// A bound run state with its start-up cache made and one whole-image run
// done, as the filter has it once the user starts changing parameters.
std::unique_ptr<BriselRunState> warmState(const BriselParams& params) {
  auto F = std::make_unique<BriselRunState>();
  bindImage(*F, image());
  F->params = params;
  startCache(F->cache, true, nullptr);
  RunCore(*F, Rect(0, 0, kWidth, kHeight), nullptr);
  return F;
}

double processCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Besides the time: "cpu_s", the process's CPU seconds (the work, which the
// wall time of a busy machine hides), and "tile_MiB", the most tile bytes
// held beyond the image (each touched for the first time, a cost of its
// own).
void BM_StartupCache(benchmark::State& state) {
  double cpu = 0.0;
  std::size_t held = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s_briselPrecalc record;
    record.source = image();
    record.isInit = true;
    const std::size_t before = Tavro::DataStorage::tileBytesInUse();
    Tavro::DataStorage::resetTileBytesPeak();
    const double c0 = processCpuSeconds();
    state.ResumeTiming();
    // As the engine does from the image's arrival; here the image is in
    // already, so the memory is readied beside the start-up, not ahead of it.
    Tavro::DataStorage::Detail::prepareTileMemory(startupTileBytes(kWidth, kHeight, image().channelMask()));
    makeStartup(record, nullptr);
    state.PauseTiming();
    Tavro::DataStorage::Detail::cancelTileMemoryPreparation();
    cpu += processCpuSeconds() - c0;
    held = std::max(held, Tavro::DataStorage::tileBytesPeak() - before);
    state.ResumeTiming();
    if (!record.isReady) state.SkipWithError("start-up failed");
  }
  state.counters["cpu_s"] = cpu / double(std::max<int64_t>(state.iterations(), 1));
  state.counters["tile_MiB"] = double(held) / 1048576.0;
}

// The engine's path from an image's arrival to its start-up cache, on a
// pool that holds nothing (as in an engine that has just started, or after
// its quiet trim): the image copied into tiles as the load does, then the
// start-up; with the argument 1 the tile memory of both is readied from
// the arrival on, as the engine does. The engine opens its window between
// the two, which gives the readying a head start that this leaves out.
void BM_StartupFromArrival(benchmark::State& state) {
  const bool prepare = state.range(0) != 0;
  const PixelPlane& incoming = image();
  const std::size_t imageBytes = std::size_t(kWidth) * std::size_t(kHeight) * 3;
  // The channels as the host hands them over.
  std::vector<std::vector<uint8_t>> host;
  for (int id = 2; id <= 4; ++id) {
    host.emplace_back(std::size_t(kWidth) * std::size_t(kHeight));
    Tavro::DataStorage::getData(*incoming.channel(id), Rect(0, 0, kWidth, kHeight), host.back().data(), kWidth);
  }
  double cpu = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      s_briselPrecalc record;
      Tavro::DataStorage::Detail::trimTilePool();
      const double c0 = processCpuSeconds();
      state.ResumeTiming();
      if (prepare)
        Tavro::DataStorage::Detail::prepareTileMemory(imageBytes +
                                                      startupTileBytes(kWidth, kHeight, incoming.channelMask()));
      PixelPlane loaded(incoming.channelMask(), Tavro::DataStorage::kTypeU8, kWidth, kHeight);
      for (int id = 2; id <= 4; ++id)
        Tavro::DataStorage::setData(*loaded.writableChannel(id), Rect(0, 0, kWidth, kHeight), host[id - 2].data(),
                                    kWidth);
      record.source = loaded;
      record.isInit = true;
      makeStartup(record, nullptr);
      state.PauseTiming();
      Tavro::DataStorage::Detail::cancelTileMemoryPreparation();
      cpu += processCpuSeconds() - c0;
      if (!record.isReady) state.SkipWithError("start-up failed");
    }
    state.ResumeTiming();
  }
  state.counters["cpu_s"] = cpu / double(std::max<int64_t>(state.iterations(), 1));
}

// The tile bytes per pixel that the start-up cache and the batch run hold
// at their peak beyond the image ("startup_B_px", "batch_B_px"), by channel
// type (first argument: -1 8-bit, -2 16-bit, -3 float) and colour model
// (second: ChannelIds 1 grey, 2-4 RGB, 5-8 CMYK): what the engine prepares
// ahead of them is sized from these. A smaller image than the others, with
// no uniform tile in any channel.
void BM_TilePeakPerPixel(benchmark::State& state) {
  constexpr int kPeakWidth = 2048, kPeakHeight = 1536;
  const int type = int(state.range(0));
  const uint32_t mask = uint32_t(state.range(1));
  PixelPlane plane(mask, type, kPeakWidth, kPeakHeight);
  std::vector<uint8_t> row(static_cast<size_t>(kPeakWidth));
  int c = 0;
  for (int id = 1; id <= 8; ++id) {
    if (!(mask & (1u << id))) continue;
    DataChannel bytes(kPeakWidth, kPeakHeight, Tavro::DataStorage::kTypeU8);
    for (int y = 0; y < kPeakHeight; ++y) {
      for (int x = 0; x < kPeakWidth; ++x)
        row[size_t(x)] = uint8_t(150 + 60 * std::sin(x * 0.01 + c) * std::cos(y * 0.013) + ((x ^ y) & 7));
      Tavro::DataStorage::setData(bytes, Rect(0, y, kPeakWidth, y + 1), row.data(), kPeakWidth);
    }
    Tavro::DataStorage::copy(*plane.writableChannel(id), bytes, bytes.bounds(), {0, 0});
    ++c;
  }
  const double pixels = double(kPeakWidth) * double(kPeakHeight);
  double startup = 0.0, batch = 0.0;
  for (auto _ : state) {
    {
      s_briselPrecalc record;
      record.source = plane;
      record.isInit = true;
      const std::size_t before = Tavro::DataStorage::tileBytesInUse();
      Tavro::DataStorage::resetTileBytesPeak();
      makeStartup(record, nullptr);
      if (!record.isReady) state.SkipWithError("start-up failed");
      startup = double(Tavro::DataStorage::tileBytesPeak() - before) / pixels;
    }
    BriselParams params = presetParams("TAVRO Default");
    PixelPlane copy(plane);
    CalcThread thread;
    thread.image = &copy;
    thread.params = &params;
    const std::size_t before = Tavro::DataStorage::tileBytesInUse();
    Tavro::DataStorage::resetTileBytesPeak();
    thread.calculate();
    if (!thread.succeeded) state.SkipWithError("batch run failed");
    batch = double(Tavro::DataStorage::tileBytesPeak() - before) / pixels;
  }
  state.counters["startup_B_px"] = startup;
  state.counters["batch_B_px"] = batch;
}

void BM_RunCoreSmoothingChange(benchmark::State& state) {
  auto F = warmState(presetParams("TAVRO Default"));
  int amount = 20;
  for (auto _ : state) {
    amount = amount == 20 ? 21 : 20;  // every run sees a changed smoothing
    F->params.baseBlur = amount;
    if (!RunCore(*F, Rect(0, 0, kWidth, kHeight), nullptr)) state.SkipWithError("RunCore failed");
  }
}

// One smoothing change over a 640x480 part of the image, as a 200 % view
// shows it: at the top left (argument "where" 0), the centre (1) or the
// bottom right (2), with nothing more on (argument "on" 0), sharpened (1),
// or sharpened and glowing (2). A view far from the corner should cost what
// one at the corner does. Besides the time: "cpu_ms", the process's CPU
// milliseconds per change.
void BM_RunCoreViewChange(benchmark::State& state) {
  constexpr int kViewWidth = 640, kViewHeight = 480;
  const int where = int(state.range(0)), on = int(state.range(1));
  BriselParams params = presetParams("TAVRO Default");
  if (on >= 1) params.correctSharpness = 40;
  if (on >= 2) params.glowIntensity = 30;
  auto F = warmState(params);
  const int left = where == 0 ? 0 : where == 1 ? (kWidth - kViewWidth) / 2 : kWidth - kViewWidth;
  const int top = where == 0 ? 0 : where == 1 ? (kHeight - kViewHeight) / 2 : kHeight - kViewHeight;
  const Rect view(left, top, left + kViewWidth, top + kViewHeight);
  int amount = 20;
  const double c0 = processCpuSeconds();
  for (auto _ : state) {
    amount = amount == 20 ? 21 : 20;
    F->params.baseBlur = amount;
    if (!RunCore(*F, view, nullptr)) state.SkipWithError("RunCore failed");
  }
  state.counters["cpu_ms"] = (processCpuSeconds() - c0) * 1000.0 / double(std::max<int64_t>(state.iterations(), 1));
}

// A smoothing change over a 100000x1 image, whose cache keeps no blurs:
// each run makes them band by band (argument 0), beside the same run with
// the layers kept as a larger image's are (argument 1).
void BM_RunCoreSmoothingChangeThin(benchmark::State& state) {
  constexpr int kThinWidth = 100000;
  // The test image's rows one after the other.
  PixelPlane thin(0x1C, kTypeU8, kThinWidth, 1);
  for (int x = 0; x < kThinWidth; x += kWidth) {
    const int row = x / kWidth;
    Tavro::DataStorage::copy(thin, image(), thin.channelMask(), Rect(0, row, std::min(kWidth, kThinWidth - x), row + 1),
                             Point(x, 0));
  }
  auto F = std::make_unique<BriselRunState>();
  bindImage(*F, thin);
  F->cache.keepLayers = state.range(0) != 0;
  F->params = presetParams("TAVRO Default");
  startCache(F->cache, true, nullptr);
  RunCore(*F, Rect(0, 0, kThinWidth, 1), nullptr);
  int amount = 20;
  for (auto _ : state) {
    amount = amount == 20 ? 21 : 20;
    F->params.baseBlur = amount;
    if (!RunCore(*F, Rect(0, 0, kThinWidth, 1), nullptr)) state.SkipWithError("RunCore failed");
  }
}

void BM_BatchSameParameters(benchmark::State& state) {
  BriselParams params = presetParams("TAVRO Default");
  params.baseBlur = 21;
  for (auto _ : state) {
    state.PauseTiming();
    PixelPlane copy(image());
    state.ResumeTiming();
    CalcThread thread;
    thread.image = &copy;
    thread.params = &params;
    thread.calculate();
    if (!thread.succeeded) state.SkipWithError("batch run failed");
  }
}

void BM_RunCoreGlowOnlyChange(benchmark::State& state) {
  BriselParams params = presetParams("TAVRO Default");
  params.glowIntensity = 30;
  auto F = warmState(params);
  int glow = 30;
  for (auto _ : state) {
    glow = glow == 30 ? 31 : 30;
    F->params.glowIntensity = glow;
    if (!RunCore(*F, Rect(0, 0, kWidth, kHeight), nullptr)) state.SkipWithError("RunCore failed");
  }
}

void BM_RunPreviewWarm(benchmark::State& state) {
  auto F = warmState(presetParams("TAVRO Default"));
  const Rect r((kWidth - kPreviewEdge) / 2, (kHeight - kPreviewEdge) / 2, (kWidth + kPreviewEdge) / 2,
               (kHeight + kPreviewEdge) / 2);
  PixelPlane out;
  RunPreview(*F, r, out, nullptr);  // the output plane and vignette are made once
  for (auto _ : state)
    if (!RunPreview(*F, r, out, nullptr)) state.SkipWithError("RunPreview failed");
}

// The stroke's path: a slow diagonal wave across the middle of the image.
StrokeJob strokePoint(int i, int size) {
  StrokeJob j;
  j.tool = kToolHistory;
  j.action = i == 0 ? StrokeJob::kPress : StrokeJob::kMove;
  j.x = 1500.0 + 12.0 * i;
  j.y = 2000.0 + 300.0 * std::sin(i * 0.05);
  j.brushSize = size;
  j.hardness = 0.5f;
  j.pressure = 1.0f;
  j.serial = 1;
  return j;
}

// What a History Brush stroke works on: coverage, output, base and source.
struct StrokeBench {
  PixelPlane output, base, effect;
  DataChannel coverage, previous, fullAlpha;
  StrokeContext ctx;
  explicit StrokeBench(const PixelPlane& source)
      : output(source),
        base(source),
        effect(source),
        coverage(kWidth, kHeight, -2),
        previous(kWidth, kHeight, -2),
        fullAlpha(kWidth, kHeight, -1) {
    const uint8_t full = 255;
    fullAlpha.fill(fullAlpha.bounds(), &full);
    ctx.output = &output;
    ctx.base = &base;
    ctx.effect = &effect;
    ctx.coverage = &coverage;
    ctx.previousCoverage = &previous;
    ctx.fullAlpha = &fullAlpha;
    ctx.imageRect = Rect(0, 0, kWidth, kHeight);
    StrokeParams p;
    p.insert(kKeyTool, int(kToolHistory));
    p.insert(kKeyOpacity, 1.0f);
    ctx.params[1] = p;
  }
  // One move as the work thread runs a batch: the dabs of the segment, then
  // the blend over the touched rectangles. Answers the bytes touched.
  size_t batch(const StrokeJob& previous, const StrokeJob& current, float& carry) {
    ctx.updateRegion.clear();
    ctx.strokeRect = Rect();
    const auto dab = [&](const StrokeJob& j) {
      paintCoverageDab(ctx, float(j.x), float(j.y), float(j.brushSize) * 0.5f, j.hardness, j.pressure);
    };
    if (current.action == StrokeJob::kPress)
      dab(current);
    else
      layStrokeSegment(
          previous, current, carry, [] { return true; }, dab);
    size_t bytes = 0;
    for (const Rect& r : ctx.updateRegion.rects()) {
      const Rect part = r.intersected(ctx.strokeRect).intersected(ctx.imageRect);
      if (part.isEmpty()) continue;
      composeStrokeRegion(ctx, 1, part);
      // Coverage (2 bytes) and three 8-bit colour samples per pixel.
      bytes += size_t(part.width()) * size_t(part.height()) * 5;
    }
    return bytes;
  }
};

size_t g_touchedBytes[2] = {0, 0};

// The stroke of a brush size: press(first point), then move(previous,
// current) for each of its moves.
template <class Press, class Move>
void walkStroke(int size, Press press, Move move) {
  StrokeJob previous = strokePoint(0, size);
  press(previous);
  for (int i = 1; i <= kMoves; ++i) {
    const StrokeJob current = strokePoint(i, size);
    move(previous, current);
    previous = current;
  }
}

// The wall times of whole strokes: their sum and the fastest, the one least
// disturbed by other work on the machine.
struct StrokeTimes {
  double seconds = 0.0, best = 1e30;

  void add(std::chrono::steady_clock::time_point t0) {
    const double one = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    seconds += one;
    best = std::min(best, one);
  }
  // The press and every move is one batch.
  void report(benchmark::State& state) const {
    state.counters["ms_per_batch"] = seconds * 1000.0 / (double(kMoves + 1) * double(state.iterations()));
    state.counters["best_ms"] = best * 1000.0;
  }
};

// Holds the vector kernels to the lanes a benchmark names (at most what the
// processor offers) while it runs.
struct LaneCap {
  const int before = Tavro::DataStorage::Simd::laneBits();
  explicit LaneCap(int bits) { Tavro::DataStorage::Simd::limitLaneBits(bits); }
  ~LaneCap() { Tavro::DataStorage::Simd::limitLaneBits(before); }
};

void BM_Stroke(benchmark::State& state) {
  const int size = int(state.range(0));
  const LaneCap lanes(int(state.range(1)));
  size_t bytes = 0;
  StrokeTimes times;
  for (auto _ : state) {
    state.PauseTiming();
    auto bench = std::make_unique<StrokeBench>(image());
    float carry = 0.0f;
    bytes = 0;
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    walkStroke(
        size, [&](const StrokeJob& first) { bytes += bench->batch(first, first, carry); },
        [&](const StrokeJob& previous, const StrokeJob& current) { bytes += bench->batch(previous, current, carry); });
    times.add(t0);
    state.PauseTiming();
    bench.reset();
    state.ResumeTiming();
  }
  g_touchedBytes[size == 100 ? 0 : 1] = bytes;
  times.report(state);
  state.counters["touched_MiB"] = double(bytes) / (1024.0 * 1024.0);
}

// The dabs of the same stroke alone, without the blend: the share of the
// stroke's time that the coverage brush takes.
void BM_StrokeDabs(benchmark::State& state) {
  const int size = int(state.range(0));
  const LaneCap lanes(int(state.range(1)));
  StrokeTimes times;
  for (auto _ : state) {
    state.PauseTiming();
    auto bench = std::make_unique<StrokeBench>(image());
    float carry = 0.0f;
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    const auto dab = [&](const StrokeJob& j) {
      paintCoverageDab(bench->ctx, float(j.x), float(j.y), float(j.brushSize) * 0.5f, j.hardness, j.pressure);
    };
    walkStroke(size, dab, [&](const StrokeJob& previous, const StrokeJob& current) {
      layStrokeSegment(
          previous, current, carry, [] { return true; }, dab);
    });
    times.add(t0);
    state.PauseTiming();
    bench.reset();
    state.ResumeTiming();
  }
  times.report(state);
}

// The reference: copying as many bytes as the stroke's batches touched.
void BM_StrokeMemcpy(benchmark::State& state) {
  const int size = int(state.range(0));
  size_t bytes = g_touchedBytes[size == 100 ? 0 : 1];
  if (bytes == 0) bytes = size_t(kMoves) * size_t(size) * size_t(size) * 5;
  constexpr size_t kChunk = size_t(64) << 20;
  std::vector<uint8_t> a(std::min(bytes, kChunk), 1), b(a.size());
  StrokeTimes times;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (size_t done = 0; done < bytes; done += a.size()) {
      std::memcpy(b.data(), a.data(), std::min(a.size(), bytes - done));
      benchmark::ClobberMemory();
    }
    times.add(t0);
  }
  times.report(state);
}

BENCHMARK(BM_StartupCache)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_StartupFromArrival)
    ->ArgName("prepared")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_TilePeakPerPixel)
    ->ArgsProduct({{-1, -2, -3}, {0x2, 0x1C, 0x1E0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_BatchSameParameters)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RunCoreSmoothingChange)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_RunCoreViewChange)
    ->ArgNames({"where", "on"})
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RunCoreSmoothingChangeThin)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RunCoreGlowOnlyChange)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_RunPreviewWarm)->Unit(benchmark::kMillisecond)->UseRealTime();
// The stroke at its sizes, in 512-bit lanes where the processor has them
// and held to 256 bits.
BENCHMARK(BM_Stroke)
    ->ArgNames({"size", "lanes"})
    ->ArgsProduct({{100, 500}, {512, 256}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_StrokeMemcpy)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StrokeDabs)
    ->ArgNames({"size", "lanes"})
    ->ArgsProduct({{100, 500}, {512, 256}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

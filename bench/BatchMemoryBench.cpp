// Where the batch calculation's memory goes: the whole run with "TAVRO
// Default" on a 24- and a 48-megapixel RGB image, 8-bit and 16-bit, and the
// most tile bytes held while each stage ran (the image's own pixels
// included), beside the image's own bytes. The ratio peak / image is what
// tells whether a run's memory grows with the image; the tile bytes leave
// out what the allocator keeps after a free, so they are the same on every
// machine and run. Counters in MiB; "peak_per_image" is the ratio.

#include "bench/StageHooks.h"
#include "engine/CalcThread.h"
#include "storage/ChannelCopy.h"
#include "storage/TileMemory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using Tavro::CalcStages;
using Tavro::DataStorage::PixelPlane;
using Tavro::Document::Filters::BriselParams;
namespace DS = Tavro::DataStorage;

constexpr double kMiB = 1048576.0;

// Skin-toned ramps with a fine structure: the tone mask and the smoothing
// have work everywhere, and no tile is uniform.
PixelPlane testImage(int width, int height, int type) {
  PixelPlane plane(0x1C, type, width, height);
  const size_t bytes = type == DS::kTypeU8 ? 1 : 2;
  const unsigned full = type == DS::kTypeU8 ? 255u : 65535u;
  const unsigned base[3] = {230, 184, 158};
  std::vector<uint8_t> row(size_t(width) * bytes);
  for (int c = 0; c < 3; ++c)
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const unsigned v8 = base[c] - unsigned((x / 7 + y / 5 + 3 * c) % 40) + unsigned((x ^ y) & 3);
        const unsigned v = full == 255u ? v8 : v8 * 257u + unsigned((x * 31 + y * 17) & 255);
        if (bytes == 1) {
          row[size_t(x)] = uint8_t(v);
        } else {
          const uint16_t w = uint16_t(std::min(v, full));
          std::memcpy(&row[size_t(x) * 2], &w, 2);
        }
      }
      DS::setData(*plane.writableChannel(2 + c), CalcStages::Rect(0, y, width, y + 1), row.data(), int32_t(row.size()));
    }
  return plane;
}

// Wraps every stage so the most tile bytes held while it ran is kept under
// its name; between the stages the frame only makes planes of shared zero
// tiles and drops planes, so the largest of them is the run's peak.
CalcStages measured(std::map<std::string, size_t>& peaks) {
  CalcStages s = CalcStages::pipeline();
  // The stages run one after the other, never inside each other.
  auto wrap = [&peaks](auto& f, const char* name) {
    BenchStages::hook(
        f, name, [](const char*) { DS::resetTileBytesPeak(); },
        [&peaks](const char* n) { peaks[n] = std::max(peaks[n], DS::tileBytesPeak()); });
  };
  wrap(s.makeInnerRgb, "rgb");
  wrap(s.convertRGBtoYUV, "rgb2yuv");
  wrap(s.convertRGBtoHSI, "rgb2hsi");
  wrap(s.masking, "masking");
  wrap(s.highpass, "smooth");
  wrap(s.copyBack, "copyBack");
  return s;
}

void BM_BatchMemory(benchmark::State& state, int width, int height, int type) {
  const PixelPlane original = testImage(width, height, type);
  const BriselParams params = BenchStages::presetParams("TAVRO Default");
  std::map<std::string, size_t> peaks;
  const CalcStages stages = measured(peaks);
  const size_t imageBytes = DS::tileBytesInUse();
  BenchStages::runBatch(state, stages, original, params);
  size_t peak = 0;
  for (const auto& [name, bytes] : peaks) {
    state.counters["m_" + name] = double(bytes) / kMiB;
    peak = std::max(peak, bytes);
  }
  state.counters["image_MiB"] = double(imageBytes) / kMiB;
  state.counters["peak_MiB"] = double(peak) / kMiB;
  state.counters["peak_per_image"] = double(peak) / double(std::max<size_t>(imageBytes, 1));
}

BENCHMARK_CAPTURE(BM_BatchMemory, rgb8_24MP, 6000, 4000, DS::kTypeU8)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BatchMemory, rgb8_48MP, 8000, 6000, DS::kTypeU8)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BatchMemory, rgb16_24MP, 6000, 4000, DS::kTypeU16)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BatchMemory, rgb16_48MP, 8000, 6000, DS::kTypeU16)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

// Informative, and only where an OpenCL runtime is installed (Debian's
// PoCL on the processor): the GPU blur of a 1024 x 1024 float channel at
// sigma 2, 10 and 50 (the radius picks the recursive filter there; the
// convolution at sigma 0.8, where it is picked), each with its blocking
// read-back, beside the processor's extended-box blur of the same channel.
// Without a runtime the GPU rows report the reason and measure nothing.
// Wall time: the runtime works on threads of its own.

#include "GPGPU/BlurGPUFilter.h"
#include "GPGPU/GPUBuffer.h"
#include "GPGPU/ProgramSet.h"
#include "retouch/kernels/PlaneBlur.h"
#include "storage/ChannelCopy.h"
#include "storage/DataChannel.h"
#include "tests/support/GpgpuBinder.h"
#include "tests/support/OpenCLRuntime.h"

#include <benchmark/benchmark.h>

#include <QtGlobal>

#include <cmath>

namespace {

using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::kTypeF32;
using Tavro::GPGPU::BlurGPUFilter;
using Tavro::GPGPU::GPUBuffer;
using Tavro::GPGPU::testing::Binder;
using Rect = Tavro::Detail::RectT<int>;

constexpr int kSize = 1024;

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

DataChannel field() {
  DataChannel c(kSize, kSize, kTypeF32);
  std::vector<float> row(kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) row[size_t(x)] = 0.5f + 0.4f * std::sin(float(x) * 0.05f + float(y) * 0.03f);
    Tavro::DataStorage::setData(c, Rect(0, y, kSize, y + 1), row.data(), kSize * 4);
  }
  return c;
}

// The runtime bound into the layer with the blur programs built, once.
bool gpuReady(std::string& why) {
  static bool ready = [&why]() {
    Tavro::Test::OpenCLRuntime& r = Tavro::Test::OpenCLRuntime::get();
    if (!r.ready()) return false;
    qInstallMessageHandler(quiet);
    Binder::installTable(r.table);
    Binder::open(r.context, r.queue, r.device, r.maxWorkGroup, r.maxItems, r.localMem);
    Tavro::GPGPU::ProgramSet set(":/Resources/Blur.cl", "Blur");
    for (const char* k : {"BlurClassicRow", "BlurClassicCol", "BlurFastRow", "BlurFastCol"}) set.addKernel(k, 4);
    return set.records[2].build(false);
  }();
  if (!ready) why = "no OpenCL runtime: " + Tavro::Test::OpenCLRuntime::get().why;
  return ready;
}

void BM_GpuBlur(benchmark::State& state) {
  std::string why;
  if (!gpuReady(why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  const float sigma = float(state.range(0)) / 10.0f;
  Tavro::GPGPU::OpenCLlayout& layer = Binder::layer();
  const DataChannel src = field();
  DataChannel dst(kSize, kSize, kTypeF32);
  BlurGPUFilter blur;
  const int b = blur.init(255, sigma);
  GPUBuffer in, out;
  in.configure(layer.context(), layer.queue(), CL_MEM_READ_ONLY, 4, 16, 1);
  out.configure(layer.context(), layer.queue(), CL_MEM_WRITE_ONLY, 4, 16, 1);
  const Rect tile(b, b, kSize - b, kSize - b);
  if (!in.setRegion(0, 0, kSize, kSize) || !out.setRegion(tile.left, tile.top, tile.right, tile.bottom) ||
      !in.upload(layer.queue(), src, 0, 0, kSize, kSize, 0, 0, 0)) {
    state.SkipWithError("device buffers");
    return;
  }
  // The runtime specialises a kernel at its first launch; that is not the blur.
  blur.run(in, out, 2, 0, true);
  out.download(layer.queue(), dst, tile.left, tile.top, tile.right, tile.bottom, 0, 0, 0);
  for (auto _ : state) {
    blur.run(in, out, 2, 0, true);
    out.download(layer.queue(), dst, tile.left, tile.top, tile.right, tile.bottom, 0, 0, 0);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(tile.width()) * tile.height());
  state.SetLabel(b >= BlurGPUFilter::kFastRadius ? "recursive" : "convolution");
}
BENCHMARK(BM_GpuBlur)->Arg(8)->Arg(20)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CpuExtBoxBlur(benchmark::State& state) {
  const float sigma = float(state.range(0)) / 10.0f;
  const DataChannel src = field();
  DataChannel dst(kSize, kSize, kTypeF32);
  const Rect all(0, 0, kSize, kSize);
  for (auto _ : state) Tavro::Document::Filters::blurChannel(src, dst, sigma, sigma, all, all, nullptr, true);
  state.SetItemsProcessed(state.iterations() * int64_t(kSize) * kSize);
}
BENCHMARK(BM_CpuExtBoxBlur)->Arg(8)->Arg(20)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// What every run pays for the GPU layer that never opens: the whole GPU
// start-up (crash guard, cache clean-up, kernel registration, option) and a
// closed isGPUEnabled check, beside an empty settings read; and the
// CRC-32 of the binary cache beside zlib's.

#include "GPGPU/Crc32.h"
#include "GPGPU/OpenCLlayout.h"
#include "core/SettingsGroup.h"
#include "core/SettingsMap.h"
#include "retouch/kernels/BriselGPUFilter.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <QtGlobal>

#include <random>
#include <vector>

namespace {

// The start-up logs a dozen lines per call; a benchmark measures the work.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void BM_InitGPU(benchmark::State& state) {
  const QtMessageHandler previous = qInstallMessageHandler(quiet);
  for (auto _ : state) Tavro::Document::Filters::initGPU();
  qInstallMessageHandler(previous);
}
BENCHMARK(BM_InitGPU);

void BM_ClosedGpuCheck(benchmark::State& state) {
  Tavro::GPGPU::OpenCLlayout* layer = Tavro::GPGPU::OpenCLlayout::instance();
  for (auto _ : state) benchmark::DoNotOptimize(layer->isGPUEnabled());
}
BENCHMARK(BM_ClosedGpuCheck);

void BM_EmptySettingsRead(benchmark::State& state) {
  Tavro::SettingsMap store;
  const Tavro::SettingsGroupRO group(&store, QString());
  const QString key = QStringLiteral("Brisel/Option/UseGPU");
  for (auto _ : state) benchmark::DoNotOptimize(group.value(key, true).toBool());
}
BENCHMARK(BM_EmptySettingsRead);

std::vector<unsigned char> bytes(size_t n) {
  std::vector<unsigned char> b(n);
  std::mt19937 rng(3);
  for (auto& v : b) v = static_cast<unsigned char>(rng());
  return b;
}

void BM_Crc32(benchmark::State& state) {
  const auto b = bytes(size_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Tavro::GPGPU::Crc32::of(b.data(), b.size()));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Crc32)->Arg(1 << 10)->Arg(1 << 20);

void BM_ZlibCrc32(benchmark::State& state) {
  const auto b = bytes(size_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(::crc32(0L, b.data(), uInt(b.size())));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ZlibCrc32)->Arg(1 << 10)->Arg(1 << 20);

}  // namespace

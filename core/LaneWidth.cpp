/*
 * Decides how wide the vector kernels may run and lists the kernels that exist. The processor's
 * width is worked out once; the atomic that laneBits() reads starts at -1 and then holds that
 * width or a smaller cap. Kernels enter and leave the list under its mutex, and laneKernels()
 * hands out a copy.
 */
#include "core/LaneWidth.h"

#include <algorithm>
#include <mutex>

#include "core/CpuFeatures.h"

namespace Tavro::DataStorage::Simd {

namespace {

int processorLaneBits() {
  const CpuFeatures& cpu = cpuFeatures();
  // The 512-bit forms work on bytes and words in masked lanes and use the
  // narrower encodings of the same instructions as well.
  if (cpu.avx512f && cpu.avx512bw && cpu.avx512vl) return 512;
  return cpu.avx2 ? 256 : 128;
}

struct Kernels {
  std::mutex lock;
  std::vector<const LaneKernel*> list;
};

Kernels& kernels() {
  // Built on first call, so kernels that other files construct during static initialization find
  // it ready.
  static Kernels k;
  return k;
}

}  // namespace

namespace Detail {
std::atomic<int> g_laneBits{-1};

int firstLaneBits() {
  int unset = -1;
  // Stores only over -1, so a cap set meanwhile survives and the load returns it.
  g_laneBits.compare_exchange_strong(unset, offeredLaneBits(), std::memory_order_relaxed);
  return g_laneBits.load(std::memory_order_relaxed);
}
}  // namespace Detail

int offeredLaneBits() {
  static const int bits = processorLaneBits();
  return bits;
}

void limitLaneBits(int bits) {
  const int cap = bits >= 512 ? 512 : bits >= 256 ? 256 : bits >= 128 ? 128 : 0;
  const int offered = offeredLaneBits();
  Detail::g_laneBits.store(cap < offered ? cap : offered, std::memory_order_relaxed);
}

void allowWideLanes(bool allow) {
  limitLaneBits(allow ? 512 : 128);
}

LaneKernel::LaneKernel(const char* name, int widest) : m_name(name), m_widest(widest) {
  Kernels& k = kernels();
  const std::lock_guard<std::mutex> hold(k.lock);
  k.list.push_back(this);
}

LaneKernel::~LaneKernel() {
  Kernels& k = kernels();
  const std::lock_guard<std::mutex> hold(k.lock);
  k.list.erase(std::remove(k.list.begin(), k.list.end(), this), k.list.end());
}

std::vector<const LaneKernel*> laneKernels() {
  Kernels& k = kernels();
  const std::lock_guard<std::mutex> hold(k.lock);
  return k.list;
}

}  // namespace Tavro::DataStorage::Simd

#pragma once
// Which lane width the vector kernels may take: their 512-bit, 256-bit or
// 128-bit forms (SSE2, which every x86-64 processor has), or their scalar
// forms. This is the one switch: the kernels gated on SSE2 alone ask it
// too. Every form computes each lane with
// the same single-precision operations in the same order, so the choice
// changes the speed, never a result. The processor is asked once
// (core/CpuFeatures.h); tests may hold the kernels to narrower forms to try
// them all on one processor, and each kernel keeps a record of the width
// it last ran at, so a test can see the cap reach it.

#include <atomic>
#include <vector>

namespace Tavro::DataStorage::Simd {

namespace Detail {
// -1 until first asked, so a kernel run while the program's statics are
// being set up finds the processor's width too.
extern std::atomic<int> g_laneBits;
int firstLaneBits();
}  // namespace Detail

// The widest lanes the kernels may use now: 512, 256 or 128 bits, or 0,
// where the kernels that have a scalar form take it (the others their
// 128-bit form) and the callers that gate a kernel on SSE2 take their own
// loops.
inline int laneBits() {
  const int bits = Detail::g_laneBits.load(std::memory_order_relaxed);
  return bits >= 0 ? bits : Detail::firstLaneBits();
}
// laneBits() of at least 256.
inline bool wideLanes() {
  return laneBits() >= 256;
}
// The widest lanes the processor offers: 512 (with byte and word lanes and
// the 128- and 256-bit forms of its instructions), 256 or 128.
int offeredLaneBits();

// Test hooks, not for use while kernels run on other threads. limitLaneBits
// caps the lanes at 0, 128, 256 or 512 bits (never above what the processor
// offers; a value in between counts as the width below it);
// allowWideLanes(false) is a cap of 128, allowWideLanes(true) lifts the cap.
void limitLaneBits(int bits);
void allowWideLanes(bool allow);

// One vector kernel: its name, the widest lanes it has (a wider form was
// not faster, or does not exist) and the width of its last run. Kernels are
// objects of namespace scope, listed while they exist.
class LaneKernel {
public:
  LaneKernel(const char* name, int widest);
  ~LaneKernel();
  LaneKernel(const LaneKernel&) = delete;
  LaneKernel& operator=(const LaneKernel&) = delete;

  const char* name() const { return m_name; }
  int widest() const { return m_widest; }
  // laneBits() held to the widest form.
  int bits() const {
    const int b = laneBits();
    return b < m_widest ? b : m_widest;
  }
  // 0 (the scalar form), 128, 256 or 512; -1 before the first run.
  int lastRun() const { return m_last.load(std::memory_order_relaxed); }
  // Written only when it changes, so kernels on many threads share the
  // record's line for reading.
  void ran(int bits) const {
    if (m_last.load(std::memory_order_relaxed) != bits) m_last.store(bits, std::memory_order_relaxed);
  }
  void forget() const { m_last.store(-1, std::memory_order_relaxed); }

private:
  const char* m_name;
  int m_widest;
  mutable std::atomic<int> m_last{-1};
};

// A kernel whose widest form is known where it runs, so that no wider form
// is compiled for it.
template <int kWidest>
class LaneKernelOf : public LaneKernel {
public:
  static_assert(kWidest == 128 || kWidest == 256 || kWidest == 512, "a lane width");
  explicit LaneKernelOf(const char* name) : LaneKernel(name, kWidest) {}
};

// Every kernel linked into the program.
std::vector<const LaneKernel*> laneKernels();

}  // namespace Tavro::DataStorage::Simd

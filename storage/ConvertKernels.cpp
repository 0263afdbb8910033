#include "storage/ChannelTraits.h"
#include "storage/Simd.h"
#include "storage/SimdLanes.h"

#include <cstdint>

namespace Tavro::DataStorage::Simd {

namespace {

// Converts the first count / 16 * 16 samples of a run, sixteen at a time,
// with the lane conversions the pixel kernels use: aligned loads and
// streaming stores when both buffers are 16-byte aligned, unaligned loads
// and stores otherwise. The fence orders the streaming stores before
// whatever later publishes the run to another thread.
template <int To, int From>
int convertRun(int count, void* dst, const void* src) {
  if (count < 16) return 0;
  const int n = count / 16 * 16;
  auto* d = static_cast<Lanes::Element<To>*>(dst);
  const auto* s = static_cast<const Lanes::Element<From>*>(src);
  const bool aligned = ((reinterpret_cast<std::uintptr_t>(dst) | reinterpret_cast<std::uintptr_t>(src)) & 15u) == 0;
  if (aligned) {
    for (int i = 0; i < n; i += 16)
      Lanes::store<To>(d + i, Lanes::convert<To, From>(Lanes::load<From>(s + i, Lanes::Access::Aligned)),
                       Lanes::Access::Stream);
    Lanes::finishStreams();
  } else {
    for (int i = 0; i < n; i += 16)
      Lanes::store<To>(d + i, Lanes::convert<To, From>(Lanes::load<From>(s + i, Lanes::Access::Unaligned)),
                       Lanes::Access::Unaligned);
  }
  return n;
}

}  // namespace

int convertU16ToU8(int count, void* dst, const void* src) {
  return convertRun<kTypeU8, kTypeU16>(count, dst, src);
}
int convertFloatToU8(int count, void* dst, const void* src) {
  return convertRun<kTypeU8, kTypeF32>(count, dst, src);
}
int convertU8ToU16(int count, void* dst, const void* src) {
  return convertRun<kTypeU16, kTypeU8>(count, dst, src);
}
int convertFloatToU16(int count, void* dst, const void* src) {
  return convertRun<kTypeU16, kTypeF32>(count, dst, src);
}
int convertU8ToFloat(int count, void* dst, const void* src) {
  return convertRun<kTypeF32, kTypeU8>(count, dst, src);
}
int convertU16ToFloat(int count, void* dst, const void* src) {
  return convertRun<kTypeF32, kTypeU16>(count, dst, src);
}

}  // namespace Tavro::DataStorage::Simd

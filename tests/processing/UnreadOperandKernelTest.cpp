// Operands the kernels must not touch, pointed at memory that cannot be
// read: a touch ends the test with a fault instead of passing unnoticed.

#include <gtest/gtest.h>
#include <sys/mman.h>

#include "processing/kernels/Kernels.h"
#include "tests/processing/KernelTestTiles.h"

namespace {

using namespace Tavro::DataStorage;
using namespace Tavro::KernelTest;

// 64 KiB with no access rights, 16-byte aligned like a tile.
class NoAccess {
public:
  NoAccess() {
    mem_ = mmap(nullptr, kSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE(mem_, MAP_FAILED);
  }
  ~NoAccess() { munmap(mem_, kSize); }
  template <int T>
  const Sample<T>* as() const {
    return static_cast<const Sample<T>*>(mem_);
  }
  template <int T>
  Sample<T>* asWritable() const {
    return static_cast<Sample<T>*>(mem_);
  }

private:
  static constexpr size_t kSize = 65536;
  void* mem_;
};

TEST(UnreadOperandKernel, EmptyExtentsTouchNothing) {
  NoAccess none;
  const int extents[][2] = {{16, 0}, {16, -1}, {0, 3}, {-16, 2}};
  for (const auto& e : extents) {
    Simd::lerpMasked<-3, -2, -1, -3>(e, none.asWritable<-3>(), none.as<-2>(), none.as<-1>(), none.as<-3>());
    Simd::lerpUniform<-1, -3, -3>(e, 0.5f, none.asWritable<-1>(), none.as<-3>(), none.as<-3>());
    Simd::lerpMaskedOpacity<-2, -2, -1, -1>(e, 1234, none.asWritable<-2>(), none.as<-2>(), none.as<-1>(),
                                            none.as<-1>());
    Simd::blendMasked<-1, -2, -3, -1>(e, none.asWritable<-1>(), none.as<-2>(), none.as<-2>(), none.as<-3>(),
                                      none.as<-1>());
    Simd::blendMaskedOpacity<-3, -3, -3, -3>(e, none.asWritable<-3>(), none.as<-3>(), none.as<-3>(), none.as<-3>(),
                                             none.as<-3>(), 0.5f);
  }
}

TEST(UnreadOperandKernel, AllTransparentGroupsDoNotReadTheSourceColour) {
  // Every backdrop alpha and every weight zero: every group takes the
  // backdrop, converted, and x2 is never loaded.
  NoAccess none;
  const int e[2] = {64, 64};
  auto x1 = makeTile<-2>(32896), a1 = makeTile<-2>(0);
  auto a2 = makeTile<-1>(0);
  auto d = makeTile<-1>(9);
  Simd::blendMasked<-1, -2, -3, -1>(e, d->v, x1->v, a1->v, none.as<-3>(), a2->v);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(d->v[i], 128) << i;
  d->fill(9);
  Simd::blendMaskedOpacity<-1, -2, -3, -1>(e, d->v, x1->v, a1->v, none.as<-3>(), a2->v, 0.4f);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(d->v[i], 128) << i;
  auto df = makeTile<-3>(9.0f);
  Simd::blendUniform<-3, -2, -1, -1>(e, df->v, x1->v, a1->v, none.as<-1>(), none.as<-1>(), 0.0f);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(df->v[i], 32896 * kC16) << i;
}

TEST(UnreadOperandKernel, UniformCompositingNeverReadsTheMask) {
  NoAccess none;
  const int e[2] = {4096, 1};
  auto x1 = makeTile<-1>(200), a1 = makeTile<-1>(255), x2 = makeTile<-1>(100);
  auto d = makeTile<-1>();
  // The mask pointer is aligned, so the aligned path runs without reading it.
  Simd::blendUniform<-1, -1, -1, -2>(e, d->v, x1->v, a1->v, x2->v, none.as<-2>(), 0.5f);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(d->v[i], 150) << i;
}

}  // namespace

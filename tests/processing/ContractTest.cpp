// The contract's defaults, the SSE2 gate, the working-opacity forms and the
// sample conventions every operation shares.
#include <gtest/gtest.h>

#include "processing/ChannelTraits.h"
#include "processing/ops/OperationSupport.h"
#include "storage/BaseDataProcessing.h"
#include "core/LaneWidth.h"

using namespace Tavro::DataStorage;
namespace C = Tavro::DataStorage::Channel;

namespace {

struct Plain : BaseDataProcessing {
  int argType(int i) const override { return unsigned(i) <= 2u ? -1 : 0; }
};

}  // namespace

TEST(Contract, BaseDefaults) {
  Plain p;
  EXPECT_EQ(p.argType(3), 0);
  EXPECT_EQ(p.argType(-1), 0);
  EXPECT_EQ(p.argType(0), -1);
  const int v = 1;
  EXPECT_EQ(p.classify(&v, nullptr), 0);
  EXPECT_EQ(p.classify(&v, &v), -1);
  EXPECT_EQ(p.classify(&v, &v, &v, &v, nullptr), 0);
  EXPECT_EQ(p.classify(&v, &v, &v, &v, &v), -1);
  EXPECT_FALSE(p.isTrivial());
  p.setOpacity(2.5f);
  EXPECT_EQ(p.opacity, 2.5f);
  EXPECT_FALSE(p.inverted);
  unsigned char dst[4] = {9, 9, 9, 9};
  const int ext[2] = {4, 1};
  p.process(dst, dst, ext, 0);
  p.process(dst, dst, dst, dst, dst, dst, ext, 0);
  EXPECT_EQ(dst[0] + dst[1] + dst[2] + dst[3], 36);
}

TEST(Contract, KernelGateWidths) {
  ASSERT_GE(Simd::laneBits(), 128);
  struct Case {
    int w, h;
    bool kernel;
  } cases[] = {{16, 3, true},  {1, 1, false}, {8, 3, false},   {24, 3, false}, {0, 1, false},
               {640, 1, true}, {48, 2, true}, {-16, 1, false}, {2, 1, false},  {4096, 1, true}};
  for (const Case& c : cases) {
    const int e[2] = {c.w, c.h};
    EXPECT_EQ(Ops::kernelGate(e), c.kernel) << c.w;
  }
  // The gate asks the shape alone: the kernels choose their lanes by the
  // cap themselves, and under a cap of 0 run their 128-bit form, as the
  // loops round otherwise and a cap changes no result.
  struct Restore {
    ~Restore() { Simd::limitLaneBits(512); }
  } restore;
  const int whole[2] = {64, 64};
  for (int cap : {0, 128, 256}) {
    Simd::limitLaneBits(cap);
    EXPECT_TRUE(Ops::kernelGate(whole)) << cap;
  }
}

TEST(Contract, OpacityForms) {
  struct Case {
    float v;
    float clamped;
    int o8, o16;
  } cases[] = {{-0.5f, 0.0f, 0, 0},      {0.0f, 0.0f, 0, 0},           {0.001f, 0.001f, 0, 66},
               {0.5f, 0.5f, 128, 32768}, {0.998f, 0.998f, 254, 65404}, {1.5f, 1.0f, 255, 65535},
               {1.0f, 1.0f, 255, 65535}};
  for (const Case& c : cases) {
    EXPECT_EQ(Ops::clampedOpacity(c.v), c.clamped) << c.v;
    EXPECT_EQ(Ops::integerOpacity<kTypeU8>(c.v), c.o8) << c.v;
    EXPECT_EQ(Ops::integerOpacity<kTypeU16>(c.v), c.o16) << c.v;
  }
  EXPECT_FALSE(std::signbit(Ops::clampedOpacity(-0.0f)));
  // 254.5/255 and above count as full at 8 bits, below 1/510 as zero.
  EXPECT_EQ(Ops::integerOpacity<kTypeU8>(0.99804f), 255);
  EXPECT_EQ(Ops::integerOpacity<kTypeU8>(0.00195f), 0);
}

// The conversions and normalised products of the sample conventions; float
// to integer saturates (out of range values never wrap).
TEST(Contract, SampleConventions) {
  struct Product {
    unsigned a, b, p8;
  } p8[] = {{255, 255, 255}, {128, 128, 64}, {1, 127, 0}, {1, 128, 1}};
  for (const auto& c : p8) EXPECT_EQ(C::mul8(c.a, c.b), c.p8) << c.a << "*" << c.b;
  struct Product16 {
    unsigned a, b, p;
  } p16[] = {{65535, 65535, 65535}, {32768, 32768, 16384}, {257, 257, 1}};
  for (const auto& c : p16) EXPECT_EQ(C::mul16(c.a, c.b), c.p) << c.a << "*" << c.b;
  struct Narrow {
    unsigned x, n;
  } nw[] = {{0, 0}, {129, 0}, {130, 1}, {386, 1}, {65407, 254}, {65408, 255}};
  for (const auto& c : nw) EXPECT_EQ(C::narrow16to8(std::uint16_t(c.x)), c.n) << c.x;
  EXPECT_EQ(C::toUnit<kTypeU8>(255), 1.0f);
  EXPECT_EQ(C::toUnit<kTypeU16>(65535), 1.0f);
  struct ToInt {
    float v;
    int i8, i16;
  } ti[] = {{0.5f, 128, 32768},      {1.0f, 255, 65535}, {0.002f, 1, 131},
            {0.0019607842f, 1, 128},  // 255 * v is 0.49999997; + 0.5 rounds up to 1.0
            {1.5f, 255, 65535},      {-0.1f, 0, 0},      {2.0f, 255, 65535}};
  for (const auto& c : ti) {
    EXPECT_EQ((C::convertSampleLoop<kTypeU8, kTypeF32>(c.v)), c.i8) << c.v;
    EXPECT_EQ((C::convertSampleLoop<kTypeU16, kTypeF32>(c.v)), c.i16) << c.v;
  }
}

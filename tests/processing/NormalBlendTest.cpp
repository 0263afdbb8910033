// The Normal blend's factory, opacity, classify table and precisions.
#include <gtest/gtest.h>

#include <tuple>

#include "NormalBlendTestSupport.h"
#include "OpsMessages.h"
#include "processing/blend/NormalBlend.h"

using namespace Tavro::DataStorage;

TEST(NormalBlend, FactoryTypesAndUnsupported) {
  int count = 0;
  for (int d : {-1, -2, -3})
    for (int b : {-1, -2, -3})
      for (int s : {-1, -2, -3})
        for (int m : {-1, -2, -3}) {
          // Backdrop colour and alpha are both given type b because they have to agree. Four free
          // types with three choices each make the 81 operations counted below.
          auto op = createBlend(d, b, b, s, m);
          ASSERT_TRUE(op);
          EXPECT_EQ(op->refCount(), 1);
          const int want[5] = {d, b, b, s, m};
          for (int i = 0; i < 5; ++i) EXPECT_EQ(op->argType(i), want[i]);
          EXPECT_EQ(op->argType(5), 0);
          EXPECT_EQ(op->argType(-1), 0);
          EXPECT_EQ(op->opacity, 1.0f);
          EXPECT_FALSE(op->inverted);
          // A new blend has opacity 1, and full opacity counts as trivial.
          EXPECT_TRUE(op->isTrivial());
          ++count;
        }
  EXPECT_EQ(count, 81);

  OpsTest::DsMessages log;
  EXPECT_FALSE(createBlend(kTypeF64, kTypeU8, kTypeU8, kTypeU8, kTypeU8));
  EXPECT_FALSE(createBlend(kTypeU8, kTypeU8, kTypeU8, kTypeU8, 5));
  ASSERT_EQ(log.messages().size(), 2);
  EXPECT_EQ(log.messages()[0], "( -4, -1, -1 ) unsupported parameters type\n");
  // The message shows only the first three types, so the bad fifth one, 5, does not appear in it
  // and the printed types are all supported ones.
  EXPECT_EQ(log.messages()[1], "( -1, -1, -1 ) unsupported parameters type\n");
}

TEST(NormalBlendDeathTest, BackdropColourAndAlphaMustAgree) {
  // Two supported but different types for the backdrop's colour and alpha trip an assertion that
  // ends the process, unlike an unsupported type, which returns null. EXPECT_DEATH runs the call
  // in a child process and matches its error output.
  EXPECT_DEATH(createBlend(kTypeU8, kTypeU8, kTypeU16, kTypeU8, kTypeU8),
               "Assert x1 channelType same as a1 channelType");
}

TEST(NormalBlend, WorkingOpacity) {
  DataProcessing_blend<kTypeU8, kTypeU8, kTypeU8, kTypeU8, kTypeU8> b8;
  DataProcessing_blend<kTypeU8, kTypeF32, kTypeF32, kTypeF32, kTypeF32> bf;
  DataProcessing_blend<kTypeU16, kTypeU8, kTypeU8, kTypeU8, kTypeU16> b16;
  EXPECT_EQ(b8.workingOpacity(), 255);
  // Opacity is rounded to the working precision before it is judged. 0.001 is 0.255 on the 8-bit
  // scale and becomes 0, so the blend is trivial; in 16 bits it is 65.5 and becomes 66, and in
  // float it stays as it is.
  b8.setOpacity(0.001f);
  EXPECT_EQ(b8.workingOpacity(), 0);
  EXPECT_TRUE(b8.isTrivial());
  const std::uint8_t v = 7;
  // A working opacity of 0 settles the answer as 1 whatever the operands are, even with all of
  // them null.
  EXPECT_EQ(b8.classify(nullptr, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(b8.classify(&v, &v, &v, &v), 1);
  bf.setOpacity(0.001f);
  EXPECT_EQ(bf.workingOpacity(), 0.001f);
  EXPECT_FALSE(bf.isTrivial());
  b16.setOpacity(0.001f);
  EXPECT_EQ(b16.workingOpacity(), 66);  // 16-bit although x1, a1, x2 are 8-bit
  EXPECT_EQ((DataProcessing_blend<kTypeU8, kTypeF32, kTypeF32, kTypeF32, kTypeF32>::W), kTypeF32);
  // The stored opacity keeps a value outside 0 to 1 as given; the clamp applies only to the
  // converted working value.
  b8.setOpacity(1.5f);
  EXPECT_EQ(b8.opacity, 1.5f);
  EXPECT_EQ(b8.workingOpacity(), 255);
  b8.setOpacity(-0.5f);
  EXPECT_EQ(b8.opacity, -0.5f);
  EXPECT_EQ(b8.workingOpacity(), 0);
  b8.setOpacity(0.998f);
  EXPECT_EQ(b8.workingOpacity(), 254);
  // 0.99804 x 255 is just above 254.5 and rounds up to 255, so it counts as full opacity, while
  // 0.998 gives 254.49 and stays at 254.
  b8.setOpacity(0.99804f);
  EXPECT_TRUE(b8.isTrivial());
}

// Every row of the classify table, for the all-8-bit, all-16-bit and
// all-float instances.
template <int T>
void classifyTable() {
  using S = Sample<T>;
  const S zero = S(0), full = T == kTypeF32 ? S(1) : S(ChannelTraits<T>::kFullF),
          other = T == kTypeF32 ? S(0.5f) : S(100);
  const S above = T == kTypeF32 ? S(1.5f) : other;  // a float above 1 counts as other
  const S* const none = nullptr;
  enum Op { Zero, Partial, Full };
  // A null pointer marks an operand without a given value. Result 1 comes from zero opacity or
  // zero source alpha; 3 from a zero backdrop alpha, or from full opacity with full source alpha.
  // Otherwise the result is -1 if all four values are given and 0 if one is null, and a mode is
  // stored. With source alpha given, that is mode 4 over an opaque backdrop and 1 over others.
  // With it null, an opaque backdrop gives 5 at partial and 3 at full opacity, and others give 0
  // and 2.
  struct Row {
    Op op;
    const S *x1, *a1, *x2, *a2;
    int res, mode;
  } rows[] = {
      {Zero, &other, &other, &other, &other, 1, 0},
      {Zero, none, none, none, none, 1, 0},
      {Partial, none, &zero, none, none, 3, 0},
      {Full, &other, &zero, &other, &full, 3, 0},
      {Partial, none, &full, none, none, 0, 5},
      {Full, none, &full, none, none, 0, 3},
      {Partial, none, &full, none, &zero, 1, 0},
      {Full, none, &full, none, &full, 3, 0},
      {Partial, &other, &full, &other, &full, -1, 4},
      {Partial, none, &full, &other, &full, 0, 4},
      {Full, &other, &full, &other, &other, -1, 4},
      {Full, &other, &full, none, &other, 0, 4},
      {Partial, none, none, none, &zero, 1, 0},
      {Full, none, &other, none, &zero, 1, 0},
      {Full, none, none, none, &full, 3, 0},
      {Full, none, &above, none, &full, 3, 0},
      {Partial, &other, &other, &other, &full, -1, 1},
      {Partial, &other, none, &other, &full, 0, 1},
      {Full, &other, &other, &other, &other, -1, 1},
      {Partial, &other, none, &other, &other, 0, 1},
      {Partial, &other, &above, &other, &other, -1, 1},
      {Partial, none, none, none, none, 0, 0},
      {Partial, &other, &other, &other, none, 0, 0},
      {Full, none, none, none, none, 0, 2},
      {Full, &other, &above, &other, none, 0, 2},
  };
  int i = 0;
  for (const Row& r : rows) {
    // Each row gets its own operation with the mode set to 0, so a row with result 1 or 3 that
    // expects mode 0 shows that nothing was stored.
    DataProcessing_blend<T, T, T, T, T> op;
    op.setOpacity(r.op == Zero ? 0.0f : r.op == Full ? 1.0f : 0.5f);
    op.setMode(0);
    EXPECT_EQ(op.classify(r.x1, r.a1, r.x2, r.a2), r.res) << "type " << T << " row " << i;
    EXPECT_EQ(op.mode(), r.mode) << "type " << T << " row " << i;
    ++i;
  }
  // Results 1 and 3 leave a stored mode alone.
  DataProcessing_blend<T, T, T, T, T> op;
  op.setMode(4);
  EXPECT_EQ(op.classify(none, &zero, none, none), 3);
  EXPECT_EQ(op.mode(), 4);
}

TEST(NormalBlend, ClassifyTableAllSampleTypes) {
  classifyTable<kTypeU8>();
  classifyTable<kTypeU16>();
  classifyTable<kTypeF32>();
  // -0.0 is zero; a mixed instance sorts each operand by its own type.
  DataProcessing_blend<kTypeU8, kTypeU16, kTypeU16, kTypeU8, kTypeF32> mixed;
  const float negZero = -0.0f;
  const std::uint16_t full16 = 65535;
  // A zero source alpha wins over an opaque backdrop: the result is 1, not a mode for the opaque
  // case.
  EXPECT_EQ(mixed.classify(nullptr, &full16, nullptr, &negZero), 1);
  EXPECT_EQ(mixed.classify(nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(mixed.mode(), 2);
}

// Working and colour precision of the 27 input combinations (the same for
// every destination type).
TEST(NormalBlend, PrecisionTable) {
  // The rows follow one rule: 16-bit if any type involved is 16-bit, float if all are float, and
  // 8-bit otherwise. The working precision w applies it to backdrop, source and mask, and the
  // colour precision cp to backdrop and source only. Two float colours with an 8-bit mask thus
  // work in 8 bits but keep float colour.
  struct Row {
    int b, s, m, w, cp;
  } rows[] = {
      {-1, -1, -1, -1, -1}, {-1, -1, -2, -2, -1}, {-1, -1, -3, -1, -1}, {-1, -2, -1, -2, -2}, {-1, -2, -2, -2, -2},
      {-1, -2, -3, -2, -2}, {-1, -3, -1, -1, -1}, {-1, -3, -2, -2, -1}, {-1, -3, -3, -1, -1}, {-2, -1, -1, -2, -2},
      {-2, -1, -2, -2, -2}, {-2, -1, -3, -2, -2}, {-2, -2, -1, -2, -2}, {-2, -2, -2, -2, -2}, {-2, -2, -3, -2, -2},
      {-2, -3, -1, -2, -2}, {-2, -3, -2, -2, -2}, {-2, -3, -3, -2, -2}, {-3, -1, -1, -1, -1}, {-3, -1, -2, -2, -1},
      {-3, -1, -3, -1, -1}, {-3, -2, -1, -2, -2}, {-3, -2, -2, -2, -2}, {-3, -2, -3, -2, -2}, {-3, -3, -1, -1, -3},
      {-3, -3, -2, -2, -3}, {-3, -3, -3, -3, -3},
  };
  int seen = 0;
  Ops::forEachChannelType([&](auto b) {
    Ops::forEachChannelType([&](auto s) {
      Ops::forEachChannelType([&](auto m) {
        constexpr int B = decltype(b)::value, S = decltype(s)::value, M = decltype(m)::value;
        for (const Row& r : rows)
          if (r.b == B && r.s == S && r.m == M) {
            EXPECT_EQ((DataProcessing_blend<kTypeU8, B, B, S, M>::W), r.w) << B << S << M;
            EXPECT_EQ((DataProcessing_blend<kTypeU16, B, B, S, M>::CP), r.cp) << B << S << M;
            ++seen;
          }
      });
    });
  });
  // A combination without a matching row would skip its checks silently, and the count exposes
  // that.
  EXPECT_EQ(seen, 27);
}

TEST(NormalBlend, ProcessResetsTheModeOnEveryPath) {
  using namespace NormalBlendTest;
  // h = 0 writes nothing; width 48 takes the kernel, 40 and 1 the loops.
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(0.5f, 4, 10, 255, 250, 200, 48, 0)), 3);
  // The same stored mode has to give the same pixel whether the width leads to the kernel or to
  // the loop.
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(0.5f, 2, 10, 255, 250, 200, 48)),
            (run<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(0.5f, 2, 10, 255, 250, 200, 40)));
  // A stored mode of 7 composites like mode 0.
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(0.5f, 7, 200, 128, 50, 128, 1)), 140);
  DataProcessing_blend<kTypeU8, kTypeU8, kTypeU8, kTypeU8, kTypeU8> op;
  op.setOpacity(0.5f);
  alignas(16) std::uint8_t buf[64] = {};
  const int e[2] = {1, 1};
  // The zero source alpha gives result 1, which stores no mode, so the 3 set next is the value
  // that process has to clear. The call works in place, with one buffer as output and as all four
  // inputs.
  EXPECT_EQ(op.classify(nullptr, nullptr, nullptr, buf), 1);
  op.setMode(3);
  op.process(buf, buf, buf, buf, buf, e, 0);
  EXPECT_EQ(op.mode(), 0);
}

// The separable blend frame, once over all its families: the object, the
// factory, the gate, the backdrop copy, the extents; then every family's
// samples against the independent model (CombinerGolden.h), the two paths
// against each other, and a double-precision reference of the general
// formula.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>

#include "OpsMessages.h"
#include "OpsTestChannels.h"
#include "processing/blend/HardLightOp.h"
#include "storage/PlaneDrivers.h"
#include "tests/processing/CombinerTestSupport.h"

using namespace Tavro::DataStorage;
using namespace CombinerTest;
namespace G = CombinerGolden;

namespace {

// Tests the blend frame that the separable families share, looping over kFamilies so that a family
// added there meets the same checks. The early tests look at the operation itself: opacity,
// argument types, classification, factory failures and the widths that select the vector kernel.
// Later ones pass filled tiles through runScalar and runWhole, which take one operation down the
// loops and down the kernel path, and compare the samples with a model, with each other and with a
// formula in double. The last test goes through applyToPlanes4, where tile coverage and uniform
// tiles decide how a tile is handled.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The frame object behind a family's all-8-bit member.
template <class Func, class Kernel>
const float* effectiveOf(BaseDataProcessing* op) {
  // The functor and the kernel are both part of the class type, so the cast gives null if the
  // factory built the family with another pairing, and the caller's ASSERT_NE then reports it.
  auto* f = dynamic_cast<DataProcessing_combiner_fn<Func, Kernel, kTypeU8, kTypeU8, kTypeU8, kTypeU8, kTypeU8>*>(op);
  return f ? &f->effectiveOpacity : nullptr;
}

// Maps a mode to the concrete all-8-bit class in which the effective opacity can be read. The
// pointer leads into op and is valid only as long as op lives; an op made for other channel types
// gives null.
const float* effectiveOpacity(Mode m, BaseDataProcessing* op) {
  switch (m) {
  case Mode::Overlay: return effectiveOf<internalFuncOverlay, Simd::OverlayFn>(op);
  case Mode::SoftLight: return effectiveOf<internalFuncSoftLight, Simd::SoftLightFn>(op);
  case Mode::HardLight: return effectiveOf<internalFuncHardLight, Simd::HardLightFn>(op);
  case Mode::LinearLight: return effectiveOf<internalFuncLinearLight, Simd::VoidFn>(op);
  case Mode::HardMix: return effectiveOf<internalFuncHardMix, Simd::VoidFn>(op);
  case Mode::VividLight: return effectiveOf<internalFuncVividLight, Simd::VoidFn>(op);
  case Mode::PinLight: return effectiveOf<internalFuncPinLight, Simd::VoidFn>(op);
  case Mode::Lighten: return effectiveOf<internalFuncLighten, Simd::LightenFn>(op);
  case Mode::Darken: return effectiveOf<internalFuncDarken, Simd::DarkenFn>(op);
  case Mode::Screen: return effectiveOf<internalFuncScreen, Simd::ScreenFn>(op);
  case Mode::Multiply: return effectiveOf<internalFuncMultiply, Simd::MultiplyFn>(op);
  case Mode::ColorDodge: return effectiveOf<internalFuncColorDodge, Simd::ColorDodgeFn>(op);
  case Mode::ColorBurn: return effectiveOf<internalFuncColorBurn, Simd::ColorBurnFn>(op);
  }
  return nullptr;
}

TEST(CombinerFn, FreshOperationAndSetOpacity) {
  struct Row {
    float in, effective;
    bool trivial;
  };
  // The frame keeps two opacities: the one set, and an effective one clamped to [0, 1]. Setting
  // 1.5 leaves opacity at 1.5 and makes the effective value 1, while -0.5 gives an effective 0 and
  // makes the operation trivial.
  const Row rows[] = {{0.5f, 0.5f, false}, {-0.5f, 0.0f, true}, {-0.0f, 0.0f, true}, {1.5f, 1.0f, false},
                      {kInf, 1.0f, false}, {-kInf, 0.0f, true}, {0.0f, 0.0f, true},  {1.0f, 1.0f, false}};
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.name);
    auto op = f.create(-1, -1, -1, -1, -1);
    ASSERT_TRUE(op);
    const float* eff = effectiveOpacity(f.mode, op.get());
    ASSERT_NE(eff, nullptr);
    EXPECT_EQ(op->refCount(), 1);
    EXPECT_EQ(op->opacity, 1.0f);
    EXPECT_EQ(*eff, 1.0f);
    EXPECT_FALSE(op->inverted);
    EXPECT_FALSE(op->isTrivial());
    for (const Row& r : rows) {
      op->setOpacity(r.in);
      EXPECT_EQ(G::floatToBits(op->opacity), G::floatToBits(r.in)) << r.in;
      // Bit for bit: -0 comes out +0.
      EXPECT_EQ(G::floatToBits(*eff), G::floatToBits(r.effective)) << r.in;
      EXPECT_EQ(op->isTrivial(), r.trivial) << r.in;
    }
    // NaN passes through the clamp unchanged and does not count as trivial, unlike an opacity of 0
    // or below.
    op->setOpacity(kNaN);
    EXPECT_TRUE(std::isnan(op->opacity));
    EXPECT_TRUE(std::isnan(*eff));
    EXPECT_FALSE(op->isTrivial());
  }
}

TEST(CombinerFn, EveryMemberAnswersItsOwnTypes) {
  for (const Family& f : kFamilies)
    for (int d : kTypes)
      for (int b : kTypes)
        for (int s : kTypes)
          for (int m : kTypes) {
            auto op = f.create(d, b, b, s, m);
            // b is passed twice because x1 and a1 must have the same type; the factory aborts on a
            // mismatch, as the death test shows.
            ASSERT_TRUE(op) << f.name;
            const int want[] = {d, b, b, s, m};
            for (int i = 0; i < 5; ++i) ASSERT_EQ(op->argType(i), want[i]) << f.name << ' ' << i;
            for (int i : {5, 6, -1, INT_MIN, INT_MAX}) ASSERT_EQ(op->argType(i), 0) << f.name << ' ' << i;
          }
}

TEST(CombinerFn, ClassifyTable) {
  const std::uint8_t u8zero = 0, u8one = 1, u8v = 77;
  const std::uint16_t u16zero = 0, u16one = 1;
  // The zero test must take -0 as zero but neither NaN nor the subnormal 1e-40, so comparing a2 as
  // raw bits, or with subnormals flushed to zero, would fail rows below.
  const float fzero = 0.0f, fnegzero = -0.0f, fnan = kNaN, fsub = 1e-40f;
  struct Row {
    const char* what;
    int a2Type;
    float opacity;
    bool x1, a1, x2;
    const void* a2;
    int want;
  };
  // 1 means the backdrop stands, because of an opacity of 0 or below or a uniform a2 of zero; -1
  // means all four inputs are uniform; 0 leaves the general case. The first outcome wins over the
  // second: all uniform with a2 of 77 gives -1, with a2 of 0 it gives 1.
  const Row rows[] = {
      {"nothing uniform", -1, 1.0f, false, false, false, nullptr, 0},
      {"nothing uniform, opacity 0", -1, 0.0f, false, false, false, nullptr, 1},
      {"all uniform, opacity 0", -1, -0.5f, true, true, true, &u8v, 1},
      {"all uniform", -1, 1.0f, true, true, true, &u8v, -1},
      {"all uniform, a2 zero", -1, 1.0f, true, true, true, &u8zero, 1},
      {"only a2, zero", -1, 1.0f, false, false, false, &u8zero, 1},
      {"only a2, non-zero", -1, 1.0f, false, false, false, &u8one, 0},
      {"a2 not uniform", -1, 1.0f, true, true, true, nullptr, 0},
      {"16-bit a2 of 1", -2, 1.0f, false, true, false, &u16one, 0},
      {"16-bit a2 of 0", -2, 1.0f, false, true, false, &u16zero, 1},
      {"float a2 +0", -3, 1.0f, false, false, false, &fzero, 1},
      {"float a2 -0", -3, 1.0f, false, false, false, &fnegzero, 1},
      {"float a2 NaN, all uniform", -3, 1.0f, true, true, true, &fnan, -1},
      {"float a2 NaN", -3, 1.0f, true, false, true, &fnan, 0},
      {"float a2 subnormal", -3, 1.0f, true, true, true, &fsub, -1},
      {"NaN opacity, all uniform", -1, kNaN, true, true, true, &u8v, -1},
  };
  const std::uint8_t any = 200;
  for (const Family& f : kFamilies)
    for (const Row& r : rows) {
      auto op = f.create(-1, -1, -1, -1, r.a2Type);
      op->setOpacity(r.opacity);
      // A null pointer tells classify that the input is not uniform; otherwise it points at the
      // one sample, in that input's own type.
      EXPECT_EQ(op->classify(r.x1 ? &any : nullptr, r.a1 ? &any : nullptr, r.x2 ? &any : nullptr, r.a2), r.want)
          << f.name << ": " << r.what;
    }
}

TEST(CombinerFn, UnsupportedTypesLogDstX1X2AndGiveNothing) {
  struct Case {
    int d, b, s, m;
    const char* text;
  };
  // The message names dst, x1 and x2 only, so the second case, where a2's type 0 is the
  // unsupported one, logs three supported types.
  const Case cases[] = {{-4, -1, -1, -1, "( -4, -1, -1 ) unsupported parameters type\n"},
                        {-1, -1, -1, 0, "( -1, -1, -1 ) unsupported parameters type\n"},
                        {0, -2, -3, -1, "( 0, -2, -3 ) unsupported parameters type\n"},
                        {-1, -1, 2, -1, "( -1, -1, 2 ) unsupported parameters type\n"}};
  for (const Family& f : kFamilies)
    for (const Case& c : cases) {
      OpsTest::DsMessages log;
      EXPECT_FALSE(f.create(c.d, c.b, c.b, c.s, c.m)) << f.name;
      ASSERT_EQ(log.messages().size(), 1) << f.name;
      EXPECT_EQ(log.messages()[0], c.text) << f.name;
    }
  // With critical messages off the factory is silent and still gives nothing.
  OpsTest::DsMessages log;
  // Qt's filter rules apply to the whole process, so the silent part comes after the cases that
  // need the message logged.
  QLoggingCategory::setFilterRules("lib.ds.critical=false");
  for (const Family& f : kFamilies) EXPECT_FALSE(f.create(-4, -1, -1, -1, -1)) << f.name;
  EXPECT_TRUE(log.messages().isEmpty());
}

TEST(CombinerFnDeathTest, BackdropColourAndAlphaOfDifferentTypesIsFatal) {
  for (const Family& f : kFamilies) {
    EXPECT_DEATH(f.create(-1, -1, -2, -1, -1), "Assert x1 channelType same as a1 channelType") << f.name;
    // Decided before the unsupported types.
    EXPECT_DEATH(f.create(-4, -4, -1, 0, 0), "Assert x1 channelType same as a1 channelType") << f.name;
  }
}

// A NaN float source tells the paths apart: the kernels write the maximum,
// the scalar loops 0.
TEST(CombinerFn, KernelGateTakesWidthsThatAreMultiplesOf16) {
  for (const Family& f : kFamilies) {
    const bool kernel = G::hasKernel(f.mode);
    // Only the source is float, with both alphas 255 and opacity 1, so the result rests on the
    // blend of 100 with NaN alone and each written sample shows which path produced it.
    auto op = f.create(-1, -1, -1, -3, -1);
    Inputs in(-1, -3, -1);
    for (int i = 0; i < 4096; ++i) {
      in.x1.set(i, 100);
      in.a1.set(i, 255);
      in.x2.set(i, G::floatToBits(kNaN));
      in.a2.set(i, 255);
    }
    struct Case {
      int w, h;
      bool vector;
    };
    for (const Case c :
         {Case{16, 1, true}, Case{32, 2, true}, Case{48, 3, true}, Case{4096, 1, true}, Case{64, 64, true},
          Case{1, 1, false}, Case{15, 2, false}, Case{17, 1, false}, Case{18, 3, false}}) {
      Samples dst(-1);
      std::fill(dst.bytes.begin(), dst.bytes.end(), 7);
      const std::int32_t extent[2] = {c.w, c.h};
      op->process(dst.at(0), in.x1.at(0), in.a1.at(0), in.x2.at(0), in.a2.at(0), extent, 0);
      const std::uint32_t want = c.vector && kernel ? 255 : 0;
      for (int i = 0; i < 4096; ++i) {
        // Samples lie in rows of 64, and a width above 64 is one run across the rows. For 48x3,
        // sample 111 is row 1, column 47 and inside; sample 112 is column 48 and must still hold
        // the 7.
        const bool inside = (i % 64 < c.w && i / 64 < c.h) || (c.w > 64 && i < c.w);
        ASSERT_EQ(dst.get(i), inside ? want : 7u) << f.name << ' ' << c.w << 'x' << c.h << " at " << i;
      }
    }
    // -16 and 0 are multiples of 16 as well, so the width test alone cannot decide here: an extent
    // that is empty or negative in either direction must write nothing.
    for (const auto& e : {std::pair{0, 4}, std::pair{-16, 2}, std::pair{16, 0}, std::pair{16, -1}}) {
      Samples dst(-1);
      std::fill(dst.bytes.begin(), dst.bytes.end(), 7);
      const std::int32_t extent[2] = {e.first, e.second};
      op->process(dst.at(0), in.x1.at(0), in.a1.at(0), in.x2.at(0), in.a2.at(0), extent, 0);
      for (int i = 0; i < 4096; ++i) ASSERT_EQ(dst.get(i), 7u) << f.name << ' ' << e.first << 'x' << e.second;
    }
  }
}

// The backdrop copy where ar == 0, by type pair, plain and inverted, on both
// paths (every family shares it).
TEST(CombinerFn, PassthroughTable) {
  struct Row {
    int t0, t1;
    double x1;
    double plain, inverted;    // scalar loops
    double plainK, invertedK;  // kernels (kSame: as the loops)
  };
  // A marker far outside the values in the table, meaning that the kernels must give the same
  // result as the loops.
  const double kSame = -1e9;
  const float k8 = G::k8(), k16 = G::k16();
  // 8 to 16 bits multiplies by 257, and 16 to 8 bits is floor((v + 127) / 257). Inversion
  // complements before and after: 128 becomes 65407, converts to 254 and comes back as 1, where
  // plain 128 gives 0. From float, 0.3f * 255 lands on 76.5, which the loops round up to 77 and
  // the kernels round to the even 76; inverted, 178.5 becomes 179 or 178 and comes back as 76 or
  // 77.
  const Row rows[] = {
      {-2, -2, 12345, 12345, 12345, kSame, kSame},
      {-1, -1, 77, 77, 77, kSame, kSame},
      {-2, -1, 0x80, 0x8080, 0x8080, kSame, kSame},
      {-2, -1, 255, 65535, 65535, kSame, kSame},
      {-2, -1, 200, 51400, 51400, kSame, kSame},
      {-1, -2, 127, 0, 0, kSame, kSame},
      {-1, -2, 128, 0, 1, kSame, kSame},
      {-1, -2, 129, 0, 1, kSame, kSame},
      {-1, -2, 130, 1, 1, kSame, kSame},
      {-1, -2, 385, 1, 2, kSame, kSame},
      {-1, -2, 386, 1, 2, kSame, kSame},  // floor(513 / 257) = 1
      {-1, -2, 387, 2, 2, kSame, kSame},
      {-1, -2, 32767, 127, 128, kSame, kSame},
      {-1, -2, 32768, 127, 128, kSame, kSame},
      {-1, -2, 65407, 254, 255, kSame, kSame},
      {-1, -2, 65408, 255, 255, kSame, kSame},
      {-1, -2, 65535, 255, 255, kSame, kSame},
      {-2, -3, 0.0, 0, 0, kSame, kSame},
      {-2, -3, 1.0, 65535, 65535, kSame, kSame},
      {-2, -3, 0.5, 32768, 32767, kSame, kSame},
      {-2, -3, 0.3f, 19661, 19660, 19660, 19661},
      {-1, -3, 0.5, 128, 127, kSame, kSame},
      {-1, -3, 0.3f, 77, 76, 76, 77},
      {-1, -3, 0.25, 64, 64, kSame, kSame},
      {-1, -3, 0.998, 254, 254, kSame, kSame},
      {-1, -3, 0.5f / 255, 1, 0, 0, 1},
      // Outside [0, 1] both paths saturate.
      {-1, -3, 1.5, 255, 255, kSame, kSame},
      {-1, -3, -0.5, 0, 0, kSame, kSame},
      {-1, -3, 300.0 / 255, 255, 255, kSame, kSame},
      {-2, -3, -0.25, 0, 0, kSame, kSame},
      {-2, -3, 1.5, 65535, 65535, kSame, kSame},
      {-2, -3, 2.0, 65535, 65535, kSame, kSame},
      {-1, -3, kNaN, 0, 255, kSame, kSame},
      {-3, -1, 0, 0.0, 0.0, kSame, kSame},
      {-3, -1, 255, 1.0, 1.0, kSame, kSame},
      {-3, -1, 1, k8, 1.0f - 254.0f * k8, kSame, kSame},
      {-3, -1, 128, 128.0f * k8, 1.0f - 127.0f * k8, kSame, kSame},
      {-3, -2, 1, k16, 1.0 / 65536, kSame, kSame},
      {-3, -2, 32768, 0.5 + 1.0 / 131072, 0.5 + 1.0 / 131072, kSame, kSame},
      {-3, -3, 0.25, 0.25, 0.25, kSame, kSame},
      {-3, -3, 1.5, 1.5, 1.5, kSame, kSame},
      {-3, -3, -0.25, -0.25, -0.25, kSame, kSame},
      {-3, -3, 1e-10f, 1e-10f, 0.0, kSame, kSame},
      {-3, -3, 0.49999997f, 0.49999997f, 0.5, kSame, kSame},
  };
  for (const Family& f : kFamilies)
    for (const Row& r : rows)
      for (bool inverted : {false, true})
        for (bool whole : {false, true}) {
          // Both alphas are 0, which makes ar 0 and forces the copy; the source colour 9 must have
          // no influence on the result.
          const std::uint32_t got = onePixel(f.mode, r.t0, r.t1, -1, -1, r.x1, 0, 9, 0, 1.0f, inverted, whole);
          double want = inverted ? r.inverted : r.plain;
          // Families without a kernel run the loops for whole tiles too, so they keep the loop
          // columns.
          if (whole && G::hasKernel(f.mode)) {
            const double k = inverted ? r.invertedK : r.plainK;
            if (k != kSame) want = k;
          }
          EXPECT_EQ(valueOf(r.t0, got), want)
              << f.name << ' ' << r.t1 << " into " << r.t0 << ": " << r.x1 << (inverted ? " inverted" : "")
              << (whole ? " (kernel path)" : " (loops)");
        }
}

TEST(CombinerFn, FloatBackdropCopiedBitForBitWhenPlain) {
  const float values[] = {-0.0f, kNaN, 1e-40f, 0.1f, 2.0f, -kInf};
  for (const Family& f : kFamilies)
    for (float v : values)
      for (bool whole : {false, true}) {
        const std::uint32_t got = onePixel(f.mode, -3, -3, -1, -1, v, 0, 9, 0, 1.0f, false, whole);
        // Compared as bits, because == would accept +0 for -0 and reject a NaN even when it is
        // copied correctly.
        EXPECT_EQ(got, G::floatToBits(v)) << f.name << ' ' << v;
        // Inverted: 1 - (1 - v).
        const std::uint32_t inv = onePixel(f.mode, -3, -3, -1, -1, v, 0, 9, 0, 1.0f, true, whole);
        EXPECT_TRUE(sameSample(-3, inv, G::floatToBits(1.0f - (1.0f - v)))) << f.name << ' ' << v;
      }
  // -0 inverted is +0, and 0.1 gains three units in the last place.
  EXPECT_EQ(onePixel(Mode::Overlay, -3, -3, -1, -1, -0.0f, 0, 9, 0, 1.0f, true, false), 0u);
  EXPECT_EQ(onePixel(Mode::Overlay, -3, -3, -1, -1, 0.1f, 0, 9, 0, 1.0f, true, false), G::floatToBits(0.1f) + 3);
}

TEST(CombinerFn, WholeTileRunEqualsRowsAndInPlaceEqualsSeparate) {
  std::mt19937 rng(5);
  for (const Family& f : kFamilies)
    for (int t : kTypes) {
      // Destination and backdrop share type t so that one buffer can serve as both in the in-place
      // part.
      auto op = f.create(t, t, t, -1, -3);
      op->setOpacity(0.8f);
      Inputs in(t, -1, -3);
      fillRandom(in, rng, false);
      Samples run(t), rows(t);
      // Both extents cover the same 4096 samples, as one run or as 64 rows, and both widths are
      // multiples of 16, so equal bytes show that row boundaries do not affect the result.
      const std::int32_t whole[2] = {4096, 1}, square[2] = {64, 64};
      op->process(run.at(0), in.x1.at(0), in.a1.at(0), in.x2.at(0), in.a2.at(0), whole, 0);
      op->process(rows.at(0), in.x1.at(0), in.a1.at(0), in.x2.at(0), in.a2.at(0), square, 0);
      EXPECT_EQ(run.bytes, rows.bytes) << f.name << ' ' << t;
      for (const std::int32_t* e : {whole, square}) {
        const std::int32_t odd[2] = {63, 64};
        for (const std::int32_t* extent : {e, static_cast<const std::int32_t*>(odd)}) {
          // same starts as a copy of the backdrop and is then passed as both dst and x1, which
          // works only if each backdrop sample is read before it is overwritten.
          Samples separate(t), same = in.x1;
          op->process(separate.at(0), in.x1.at(0), in.a1.at(0), in.x2.at(0), in.a2.at(0), extent, 0);
          op->process(same.at(0), same.at(0), in.a1.at(0), in.x2.at(0), in.a2.at(0), extent, 0);
          for (int i = 0; i < 4096; ++i) {
            // At width 63 the last column lies outside the extent: separate keeps its initial
            // value there and same keeps the backdrop, so that column is left out. The 4096-wide
            // run covers the whole tile.
            if (i % 64 < std::min(extent[0], 64) || extent[0] > 64) {
              ASSERT_EQ(same.get(i), separate.get(i)) << f.name << ' ' << t << ' ' << i;
            }
          }
        }
      }
    }
}

// ---- Against the independent model --------------------------------------

void expectGolden(const Family& f, int t0, const Inputs& in, int n, float opacity, bool inverted) {
  auto op = f.create(t0, in.x1.type, in.x1.type, in.x2.type, in.a2.type);
  op->setOpacity(opacity);
  op->inverted = inverted;
  Samples scalar(t0, n), whole(t0, n);
  runScalar(*op, scalar, in, n);
  runWhole(*op, whole, in, n);
  const bool kernel = G::hasKernel(f.mode);
  int failures = 0;
  for (int i = 0; i < n && failures < 5; ++i) {
    const G::Pixel p = in.pixel(t0, i);
    const std::uint32_t s = G::scalar(f.mode, p, inverted, opacity);
    // A family without a kernel must match the scalar model on both paths.
    const std::uint32_t k = kernel ? G::kernel(f.mode, p, inverted, opacity) : s;
    if (!sameSample(t0, scalar.get(i), s) || !sameSample(t0, whole.get(i), k)) {
      ++failures;
      ADD_FAILURE() << f.name << ' ' << typesText(t0, p.t1, p.t3, p.t4) << (inverted ? " inverted" : "") << " opacity "
                    << opacity << " pixel " << pixelText(p) << ": loops " << valueOf(t0, scalar.get(i)) << " model "
                    << valueOf(t0, s) << "; kernel path " << valueOf(t0, whole.get(i)) << " model " << valueOf(t0, k);
    }
  }
}

TEST(CombinerFn, GoldenModelOnEvery8BitPair) {
  struct Alphas {
    int ab, as;
    float opacity;
  };
  // The rows cover two opaque layers, partial alphas, a lowered opacity, a transparent backdrop
  // and an invisible source, since these drop or weigh different terms of the formula.
  const Alphas alphas[] = {{255, 255, 1.0f}, {128, 200, 1.0f}, {255, 99, 0.5f}, {0, 77, 0.7f}, {60, 0, 1.0f}};
  for (const Family& f : kFamilies)
    for (const Alphas& a : alphas)
      for (bool inverted : {false, true})
        for (int cb0 = 0; cb0 < 256; cb0 += 16) {
          Inputs in(-1, -1, -1);
          for (int i = 0; i < 4096; ++i) {
            // Sixteen tiles of 4096 samples make up all 65536 pairs of 8-bit colours: each tile
            // holds 16 backdrop values against 256 source values. At cb0 32, sample 1000 has
            // backdrop 32 + 3 = 35 and source 232.
            in.x1.set(i, std::uint32_t(cb0 + i / 256));
            in.x2.set(i, std::uint32_t(i % 256));
            in.a1.set(i, std::uint32_t(a.ab));
            in.a2.set(i, std::uint32_t(a.as));
          }
          expectGolden(f, -1, in, 4096, a.opacity, inverted);
          expectGolden(f, -3, in, 4096, a.opacity, inverted);
        }
}

TEST(CombinerFn, GoldenModelOnRandomTilesOfEveryMember) {
  std::mt19937 rng(22);
  for (const Family& f : kFamilies)
    for (int d : kTypes)
      for (int b : kTypes)
        for (int s : kTypes)
          for (int m : kTypes) {
            Inputs in(b, s, m, 1024);
            // true mixes special values into the random samples, and the fixed seed lets a failing
            // tile come back on the next run.
            fillRandom(in, rng, true);
            for (bool inverted : {false, true})
              for (float opacity : {1.0f, 0.6f}) expectGolden(f, d, in, 1024, opacity, inverted);
          }
}

TEST(CombinerFn, PathsDifferOnlyWherePredicted) {
  std::mt19937 rng(23);
  int differences = 0;
  for (const Family& f : kFamilies) {
    if (!G::hasKernel(f.mode)) continue;
    for (int d : kTypes)
      for (int b : kTypes)
        for (int s : kTypes)
          for (int m : kTypes) {
            Inputs in(b, s, m, 1024);
            fillRandom(in, rng, true);
            for (bool inverted : {false, true})
              for (float opacity : {1.0f, 0.6f}) {
                auto op = f.create(d, b, b, s, m);
                op->setOpacity(opacity);
                op->inverted = inverted;
                Samples scalar(d, 1024), whole(d, 1024);
                runScalar(*op, scalar, in, 1024);
                runWhole(*op, whole, in, 1024);
                for (int i = 0; i < 1024; ++i) {
                  if (sameSample(d, scalar.get(i), whole.get(i))) continue;
                  ++differences;
                  const G::Pixel p = in.pixel(d, i);
                  // The check goes one way: a difference must be predicted, but a predicted
                  // difference need not occur.
                  ASSERT_TRUE(G::pathsMayDiffer(f.mode, p, inverted, opacity))
                      << f.name << ' ' << typesText(d, b, s, m) << (inverted ? " inverted" : "") << " opacity "
                      << opacity << " pixel " << pixelText(p) << ": loops " << valueOf(d, scalar.get(i)) << ", kernel "
                      << valueOf(d, whole.get(i));
                }
              }
          }
  }
  // The specials make the paths part now and then; a run without any would
  // not have tested the classifier.
  EXPECT_GT(differences, 100);
}

// Within 1 LSB (integers) or 2e-6 (floats) of the general formula in double
// with W3C's blend functions, inputs in [0, 1], both paths.
TEST(CombinerFn, GeneralFormulaReference) {
  std::mt19937 rng(24);
  for (const Family& f : kFamilies)
    for (int d : kTypes)
      for (int b : kTypes)
        for (int s : kTypes)
          for (int m : kTypes)
            for (float opacity : {1.0f, 0.7f}) {
              Inputs in(b, s, m, 512);
              // false keeps the samples inside [0, 1], where the double formula applies without
              // saturation.
              fillRandom(in, rng, false);
              auto op = f.create(d, b, b, s, m);
              op->setOpacity(opacity);
              Samples scalar(d, 512), whole(d, 512);
              runScalar(*op, scalar, in, 512);
              runWhole(*op, whole, in, 512);
              // Dividing by the full scale in double avoids the rounding that the float scale
              // constants bring in, so the reference does not share the error it measures.
              auto exact = [](int t, std::uint32_t v) {
                return t == -3 ? double(G::bitsToFloat(v)) : double(v) / G::fullOf(t);
              };
              for (int i = 0; i < 512; ++i) {
                const double cb = exact(b, in.x1.get(i)), ab = exact(b, in.a1.get(i));
                const double cs = exact(s, in.x2.get(i)), as = exact(m, in.a2.get(i));
                // The Hard Mix result jumps between 0 and 1 at cb + cs = 1, where a rounding error
                // in the last place can choose the other side and no small tolerance would fit.
                if (f.mode == Mode::HardMix && std::fabs(cb + cs - 1) < 1e-4) continue;
                // The dodge and burn quotients, steep there.
                if (f.mode == Mode::ColorDodge && std::fabs(cs - 1) < 1e-4) continue;
                if (f.mode == Mode::ColorBurn && std::fabs(cs) < 1e-4) continue;
                const double want = G::reference(f.mode, cb, ab, cs, as, double(opacity));
                const double scale = d == -3 ? 1.0 : G::fullOf(d);
                const double tol = d == -3 ? 2e-6 : 1.0;
                for (const Samples* r : {&scalar, &whole})
                  ASSERT_NEAR(valueOf(d, r->get(i)), want * scale, tol)
                      << f.name << ' ' << typesText(d, b, s, m) << " opacity " << opacity << " pixel "
                      << pixelText(in.pixel(d, i)) << (r == &whole ? " (kernel path)" : " (loops)");
              }
            }
}

// ---- Through the plane driver --------------------------------------------

using Rect = Tavro::Detail::RectT<int>;

Tavro::Detail::Region regionOf(const Rect& r) {
  Tavro::Detail::Region g;
  g.add(r);
  return g;
}

TEST(CombinerFn, ThroughThePlaneDriver) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.name);
    DataChannel x1(128, 64, kTypeU8), a1(128, 64, kTypeU8), x2(128, 64, kTypeU8), a2(128, 64, kTypeU8),
        dst(128, 64, kTypeU8);
    OpsTest::fillRandom<kTypeU8>(x1, 1);
    OpsTest::fillRandom<kTypeU8>(a1, 2);
    OpsTest::fillRandom<kTypeU8>(x2, 3);
    OpsTest::fillRandom<kTypeU8>(a2, 4);
    auto op = f.create(-1, -1, -1, -1, -1);
    op->setOpacity(0.9f);
    // The model reads the inputs when it is called, so x1 must keep its original samples; the
    // in-place part therefore blends into a copy.
    auto model = [&](int x, int y, bool kernel) {
      const G::Pixel p{-1,
                       -1,
                       -1,
                       -1,
                       OpsTest::get<kTypeU8>(x1, x, y),
                       OpsTest::get<kTypeU8>(a1, x, y),
                       OpsTest::get<kTypeU8>(x2, x, y),
                       OpsTest::get<kTypeU8>(a2, x, y)};
      return kernel && G::hasKernel(f.mode) ? G::kernel(f.mode, p, false, 0.9f) : G::scalar(f.mode, p, false, 0.9f);
    };

    // A 37-wide piece of tile 0 (scalar loops) beside all of tile 1 (one run).
    ProcessTarget t{dst, regionOf({27, 0, 128, 64})};
    applyToPlanes4(*op, t, {x1, {0, 0}}, {a1, {0, 0}}, {x2, {0, 0}}, {a2, {0, 0}});
    // Columns 27 to 63 are 37 wide, not a multiple of 16, and go through the loops; from x = 64
    // the full tile goes through as one run and the kernel's model applies.
    for (int y = 0; y < 64; ++y)
      for (int x = 27; x < 128; ++x) ASSERT_EQ(OpsTest::get<kTypeU8>(dst, x, y), model(x, y, x >= 64)) << x << ',' << y;

    // dst = x1: blended in place, the same samples.
    DataChannel inPlace(x1);
    ProcessTarget self{inPlace, regionOf({0, 0, 128, 64})};
    applyToPlanes4(*op, self, {inPlace, {0, 0}}, {a1, {0, 0}}, {x2, {0, 0}}, {a2, {0, 0}});
    // Both tiles are fully covered here, so the kernel model holds for every column.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 128; ++x) ASSERT_EQ(OpsTest::get<kTypeU8>(inPlace, x, y), model(x, y, true)) << x << ',' << y;

    // A uniform a2 of 0 in tile 1: the tile takes x1 as it is.
    const std::uint8_t zero = 0;
    // Tile 1 covers columns 64 to 127. A uniform a2 of 0 is the case that ClassifyTable answers
    // with 1, so the expected samples are those of x1 itself, with no model involved; tile 0 keeps
    // its random alphas and is not checked again.
    a2.fillTile(1, &zero);
    ProcessTarget all{dst, regionOf({0, 0, 128, 64})};
    applyToPlanes4(*op, all, {x1, {0, 0}}, {a1, {0, 0}}, {x2, {0, 0}}, {a2, {0, 0}});
    for (int y = 0; y < 64; ++y)
      for (int x = 64; x < 128; ++x) ASSERT_EQ(OpsTest::get<kTypeU8>(dst, x, y), OpsTest::get<kTypeU8>(x1, x, y));
  }
}

}  // namespace

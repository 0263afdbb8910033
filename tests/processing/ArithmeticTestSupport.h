#pragma once
// The arithmetic separable families as their tests see them: the factories,
// one-pixel runs on either path, worked-value tables, and the sweeps that
// every family's suite runs against the independent model
// (ArithmeticGolden.h): the model bit for bit on both paths, the paths
// against each other, and the double-precision reference. The precomputed
// family (HSL) runs with its fifth input, a float plane x3.

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include <QLoggingCategory>

#include "processing/blend/Difference.h"
#include "processing/blend/Divide.h"
#include "processing/blend/Exclusion.h"
#include "processing/blend/HSL.h"
#include "processing/blend/LinearBurn.h"
#include "processing/blend/Plus.h"
#include "processing/blend/PlusAb.h"
#include "processing/blend/Subtract.h"
#include "tests/processing/ArithmeticGolden.h"
#include "tests/processing/CombinerTestSupport.h"
#include "tests/processing/OpsMessages.h"

#include <gtest/gtest.h>

namespace ArithmeticTest {

using ArithmeticGolden::Mode;
using CombinerTest::Inputs;
using CombinerTest::kTypes;
using CombinerTest::pixelText;
using CombinerTest::sameSample;
using CombinerTest::Samples;
using CombinerTest::typesText;
using CombinerTest::valueOf;
using Tavro::DataStorage::BaseDataProcessing;
using Tavro::DataStorage::kTypeF32;
namespace G = ArithmeticGolden;

inline const char* nameOf(Mode m) {
  switch (m) {
  case Mode::Plus: return "plus";
  case Mode::LinearBurn: return "linear burn";
  case Mode::PlusAb: return "a/b plus";
  case Mode::HSL: return "precomputed";
  case Mode::Subtract: return "subtract";
  case Mode::Divide: return "divide";
  case Mode::Difference: return "difference";
  case Mode::Exclusion: return "exclusion";
  }
  return "";
}

// A member of the family by its five types (x3 float for HSL).
inline BaseDataProcessing::ptr_t create(Mode m, int t0, int t1, int t3, int t4) {
  namespace D = Tavro::DataStorage;
  switch (m) {
  case Mode::Plus: return D::createPlus(t0, t1, t1, t3, t4);
  case Mode::LinearBurn: return D::createLinearBurn(t0, t1, t1, t3, t4);
  case Mode::PlusAb: return D::createPlusAb(t0, t1, t1, t3, t4);
  case Mode::HSL: return D::createHSL(t0, t1, t1, t3, t4, kTypeF32);
  case Mode::Subtract: return D::createSubtract(t0, t1, t1, t3, t4);
  case Mode::Divide: return D::createDivide(t0, t1, t1, t3, t4);
  case Mode::Difference: return D::createDifference(t0, t1, t1, t3, t4);
  case Mode::Exclusion: return D::createExclusion(t0, t1, t1, t3, t4);
  }
  return nullptr;
}

// The inputs of a member with the fifth (float) plane.
struct Inputs5 : Inputs {
  Samples x3;
  Inputs5(int t1, int t3, int t4, int n = 4096) : Inputs(t1, t3, t4, n), x3(-3, n) {}
  float b(int i) const { return G::bitsToFloat(x3.get(i)); }
};

inline void processRun(Mode m, BaseDataProcessing& op, Samples& dst, const Inputs5& in, int i,
                       const std::int32_t* extent) {
  if (m == Mode::HSL)
    op.process(dst.at(i), in.x1.at(i), in.a1.at(i), in.x2.at(i), in.a2.at(i), in.x3.at(i), extent, 0);
  else
    op.process(dst.at(i), in.x1.at(i), in.a1.at(i), in.x2.at(i), in.a2.at(i), extent, 0);
}

// Every pixel as its own {1, 1} call: the scalar loops.
inline void runScalar(Mode m, BaseDataProcessing& op, Samples& dst, const Inputs5& in, int n) {
  const std::int32_t extent[2] = {1, 1};
  for (int i = 0; i < n; ++i) processRun(m, op, dst, in, i, extent);
}

// One run of n pixels (a multiple of 16): the kernel where the family has one.
inline void runWhole(Mode m, BaseDataProcessing& op, Samples& dst, const Inputs5& in, int n) {
  const std::int32_t extent[2] = {n, 1};
  processRun(m, op, dst, in, 0, extent);
}

// One pixel through a fresh member, by path: the scalar loops ({1, 1}) or a
// group of 16 equal pixels (the kernel where there is one).
inline std::uint32_t onePixel(Mode m, int t0, int t1, int t3, int t4, double x1, double a1, double x2, double a2,
                              float opacity, bool inverted, bool whole, float x3 = 0.0f) {
  auto op = create(m, t0, t1, t3, t4);
  op->setOpacity(opacity);
  op->inverted = inverted;
  Inputs5 in(t1, t3, t4, 16);
  for (int i = 0; i < 16; ++i) {
    in.x1.setValue(i, x1);
    in.a1.setValue(i, a1);
    in.x2.setValue(i, x2);
    in.a2.setValue(i, a2);
    in.x3.setValue(i, x3);
  }
  Samples dst(t0, 16);
  if (whole)
    runWhole(m, *op, dst, in, 16);
  else
    runScalar(m, *op, dst, in, 16);
  return dst.get(7);
}

// A worked value: member types, the four inputs (floats as values), the
// opacity, the flag, the sample the loops write and, where it differs, the
// kernels; x3 for the precomputed family.
constexpr double kSame = -1e30;
struct Row {
  const char* what;
  int t0, t1, t3, t4;
  double x1, a1, x2, a2;
  float opacity;
  bool inverted;
  double loops;
  double kernel = kSame;
  float x3 = 0.0f;
};

// Float results are given to 8 or 9 digits, taken as the nearest float and
// met within a third of an ulp; NaN rows expect NaN, infinite ones that
// infinity.
inline void checkRows(Mode m, const Row* rows, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const Row& r = rows[i];
    for (bool whole : {false, true}) {
      const double want = whole && r.kernel != kSame && G::hasKernel(m) ? r.kernel : r.loops;
      const double got = valueOf(
          r.t0, onePixel(m, r.t0, r.t1, r.t3, r.t4, r.x1, r.a1, r.x2, r.a2, r.opacity, r.inverted, whole, r.x3));
      const char* path = whole ? " (kernel path)" : " (loops)";
      if (std::isnan(want))
        EXPECT_TRUE(std::isnan(got)) << r.what << path << ": " << got;
      else if (std::isinf(want))
        EXPECT_EQ(got, want) << r.what << path;
      else if (r.t0 == -3)
        EXPECT_NEAR(got, double(float(want)), std::fabs(want) * 2e-8) << r.what << path;
      else
        EXPECT_EQ(got, want) << r.what << path;
    }
  }
}

// A fifth plane: B values in [0, 1], with the specials now and then.
inline void fillRandom(Inputs5& in, std::mt19937& rng, bool specials) {
  CombinerTest::fillRandom(in, rng, specials);
  for (int i = 0; i < in.x3.size(); ++i) in.x3.set(i, CombinerTest::randomSample(-3, rng, specials));
}

// Both paths of one member against the model over n pixels of in.
inline void expectGolden(Mode m, int t0, const Inputs5& in, int n, float opacity, bool inverted) {
  auto op = create(m, t0, in.x1.type, in.x2.type, in.a2.type);
  op->setOpacity(opacity);
  op->inverted = inverted;
  Samples scalar(t0, n), whole(t0, n);
  runScalar(m, *op, scalar, in, n);
  runWhole(m, *op, whole, in, n);
  int failures = 0;
  for (int i = 0; i < n && failures < 5; ++i) {
    const G::Pixel p = in.pixel(t0, i);
    const std::uint32_t s = G::scalar(m, p, inverted, opacity, in.b(i));
    const std::uint32_t k = G::hasKernel(m) ? G::kernel(m, p, inverted, opacity) : s;
    if (sameSample(t0, scalar.get(i), s) && sameSample(t0, whole.get(i), k)) continue;
    ++failures;
    ADD_FAILURE() << nameOf(m) << ' ' << typesText(t0, p.t1, p.t3, p.t4) << (inverted ? " inverted" : "") << " opacity "
                  << opacity << " pixel " << pixelText(p) << " x3 " << in.b(i) << ": loops "
                  << valueOf(t0, scalar.get(i)) << " model " << valueOf(t0, s) << "; kernel path "
                  << valueOf(t0, whole.get(i)) << " model " << valueOf(t0, k);
  }
}

// Every 8-bit (cb, cs) pair under a few alpha settings, 8-bit and float
// destinations; then random tiles of all 81 members with the awkward
// floats, both flags, two opacities.
inline void goldenSweeps(Mode m) {
  struct Alphas {
    int ab, as;
    float opacity;
  };
  const Alphas alphas[] = {{255, 255, 1.0f}, {128, 200, 1.0f}, {255, 99, 0.5f}, {0, 77, 0.7f}, {60, 0, 1.0f}};
  std::mt19937 rng(31);
  for (const Alphas& a : alphas)
    for (bool inverted : {false, true})
      for (int cb0 = 0; cb0 < 256; cb0 += 16) {
        Inputs5 in(-1, -1, -1);
        for (int i = 0; i < 4096; ++i) {
          in.x1.set(i, std::uint32_t(cb0 + i / 256));
          in.x2.set(i, std::uint32_t(i % 256));
          in.a1.set(i, std::uint32_t(a.ab));
          in.a2.set(i, std::uint32_t(a.as));
          in.x3.set(i, G::floatToBits(float(rng() % 65536) / 65535.0f));
        }
        expectGolden(m, -1, in, 4096, a.opacity, inverted);
        expectGolden(m, -3, in, 4096, a.opacity, inverted);
      }
  for (int d : kTypes)
    for (int b : kTypes)
      for (int s : kTypes)
        for (int a2 : kTypes) {
          Inputs5 in(b, s, a2, 512);
          fillRandom(in, rng, true);
          for (bool inverted : {false, true})
            for (float opacity : {1.0f, 0.6f}) expectGolden(m, d, in, 512, opacity, inverted);
        }
}

// Every sample where the loops and the kernels part is one the model's
// classifier predicts; returns how many there were.
inline int pathsDifferOnlyWherePredicted(Mode m) {
  std::mt19937 rng(32);
  int differences = 0;
  for (int d : kTypes)
    for (int b : kTypes)
      for (int s : kTypes)
        for (int a2 : kTypes) {
          Inputs5 in(b, s, a2, 1024);
          fillRandom(in, rng, true);
          for (bool inverted : {false, true})
            for (float opacity : {1.0f, 0.6f}) {
              auto op = create(m, d, b, s, a2);
              op->setOpacity(opacity);
              op->inverted = inverted;
              Samples scalar(d, 1024), whole(d, 1024);
              runScalar(m, *op, scalar, in, 1024);
              runWhole(m, *op, whole, in, 1024);
              for (int i = 0; i < 1024; ++i) {
                if (sameSample(d, scalar.get(i), whole.get(i))) continue;
                ++differences;
                const G::Pixel p = in.pixel(d, i);
                if (!G::pathsMayDiffer(m, p, inverted, opacity)) {
                  ADD_FAILURE() << nameOf(m) << ' ' << typesText(d, b, s, a2) << (inverted ? " inverted" : "")
                                << " opacity " << opacity << " pixel " << pixelText(p) << ": loops "
                                << valueOf(d, scalar.get(i)) << ", kernel " << valueOf(d, whole.get(i));
                  return differences;
                }
              }
            }
        }
  return differences;
}

// Both paths within 1 LSB (integers) or 2e-6 (floats) of the double
// reference, inputs in [0, 1]; divide leaves out cb within 1e-4 of cs.
inline void referenceSweep(Mode m) {
  std::mt19937 rng(33);
  auto exact = [](int t, std::uint32_t v) { return t == -3 ? double(G::bitsToFloat(v)) : double(v) / G::fullOf(t); };
  for (int d : kTypes)
    for (int b : kTypes)
      for (int s : kTypes)
        for (int a2 : kTypes)
          for (float opacity : {1.0f, 0.7f}) {
            Inputs5 in(b, s, a2, 512);
            fillRandom(in, rng, false);
            auto op = create(m, d, b, s, a2);
            op->setOpacity(opacity);
            Samples scalar(d, 512), whole(d, 512);
            runScalar(m, *op, scalar, in, 512);
            runWhole(m, *op, whole, in, 512);
            for (int i = 0; i < 512; ++i) {
              const double cb = exact(b, in.x1.get(i)), ab = exact(b, in.a1.get(i));
              const double cs = exact(s, in.x2.get(i)), as = exact(a2, in.a2.get(i));
              if (m == Mode::Divide && std::fabs(cb - cs) < 1e-4) continue;
              const double want = G::reference(m, cb, ab, cs, as, double(opacity), in.b(i));
              const double scale = d == -3 ? 1.0 : G::fullOf(d);
              const double tol = d == -3 ? 2e-6 : 1.0;
              for (const Samples* r : {&scalar, &whole})
                ASSERT_NEAR(valueOf(d, r->get(i)), want * scale, tol)
                    << nameOf(m) << ' ' << typesText(d, b, s, a2) << " opacity " << opacity << " pixel "
                    << pixelText(in.pixel(d, i)) << " x3 " << in.b(i) << (r == &whole ? " (kernel path)" : " (loops)");
            }
          }
}

}  // namespace ArithmeticTest

namespace ArithmeticTest {

// The factory of a four-input family: every member answers its own types;
// a type outside -1..-3 gives null and the message with dst, x1 and x2
// (silent when "lib.ds" critical messages are off). Not for HSL.
inline void factoryChecks(Mode m) {
  for (int d : kTypes)
    for (int b : kTypes)
      for (int s : kTypes)
        for (int a2 : kTypes) {
          auto op = create(m, d, b, s, a2);
          ASSERT_TRUE(op);
          EXPECT_EQ(op->refCount(), 1);
          EXPECT_EQ(op->opacity, 1.0f);
          EXPECT_FALSE(op->inverted);
          EXPECT_FALSE(op->isTrivial());
          const int want[] = {d, b, b, s, a2, 0, 0};
          for (int i = 0; i < 7; ++i) ASSERT_EQ(op->argType(i), want[i]) << typesText(d, b, s, a2) << ' ' << i;
          ASSERT_EQ(op->argType(-1), 0);
        }
  struct Case {
    int d, b, s, a2;
    const char* text;
  };
  const Case cases[] = {{-4, -1, -1, -1, "( -4, -1, -1 ) unsupported parameters type\n"},
                        {-1, -1, -1, 0, "( -1, -1, -1 ) unsupported parameters type\n"},
                        {-1, 7, -2, -1, "( -1, 7, -2 ) unsupported parameters type\n"}};
  for (const Case& c : cases) {
    OpsTest::DsMessages log;
    EXPECT_FALSE(create(m, c.d, c.b, c.s, c.a2));
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_EQ(log.messages()[0], c.text);
  }
  OpsTest::DsMessages log;
  QLoggingCategory::setFilterRules("lib.ds.critical=false");
  EXPECT_FALSE(create(m, -4, -1, -1, -1));
  EXPECT_TRUE(log.messages().isEmpty());
}

}  // namespace ArithmeticTest

#pragma once
// The separable blend families as the tests see them: their factories in
// one table, typed-at-run-time sample runs, and runners that push a run
// through an operation's scalar loops ({1, 1} per pixel) or its kernel
// path (one run of 16 * k pixels). Operations are reached only through
// their factories.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "processing/blend/ColorBurn.h"
#include "processing/blend/ColorDodge.h"
#include "processing/blend/Darken.h"
#include "processing/blend/HardLightFactory.h"
#include "processing/blend/HardMix.h"
#include "processing/blend/Lighten.h"
#include "processing/blend/LinearLight.h"
#include "processing/blend/Multiply.h"
#include "processing/blend/Overlay.h"
#include "processing/blend/PinLight.h"
#include "processing/blend/Screen.h"
#include "processing/blend/SoftLight.h"
#include "processing/blend/VividLight.h"
#include "storage/BaseDataProcessing.h"
#include "tests/processing/CombinerGolden.h"

#include <gtest/gtest.h>

namespace CombinerTest {

using CombinerGolden::Mode;
using Tavro::DataStorage::BaseDataProcessing;
using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;

struct Family {
  const char* name;
  Mode mode;
  BaseDataProcessing::ptr_t (*create)(int, int, int, int, int);
};

inline const Family kFamilies[] = {
    {"overlay", Mode::Overlay, Tavro::DataStorage::createOverlay},
    {"soft light", Mode::SoftLight, Tavro::DataStorage::createSoftLight},
    {"hard light", Mode::HardLight, Tavro::DataStorage::createHardLight},
    {"linear light", Mode::LinearLight, Tavro::DataStorage::createLinearLight},
    {"hard mix", Mode::HardMix, Tavro::DataStorage::createHardMix},
    {"vivid light", Mode::VividLight, Tavro::DataStorage::createVividLight},
    {"pin light", Mode::PinLight, Tavro::DataStorage::createPinLight},
    {"lighten", Mode::Lighten, Tavro::DataStorage::createLighten},
    {"darken", Mode::Darken, Tavro::DataStorage::createDarken},
    {"screen", Mode::Screen, Tavro::DataStorage::createScreen},
    {"multiply", Mode::Multiply, Tavro::DataStorage::createMultiply},
    {"color dodge", Mode::ColorDodge, Tavro::DataStorage::createColorDodge},
    {"color burn", Mode::ColorBurn, Tavro::DataStorage::createColorBurn},
};

inline const Family& family(Mode m) {
  for (const Family& f : kFamilies)
    if (f.mode == m) return f;
  return kFamilies[0];
}

constexpr int kTypes[3] = {-1, -2, -3};

inline int sizeOf(int t) {
  return t == -1 ? 1 : t == -2 ? 2 : 4;
}

// Samples of one channel type, laid out as a tile's rows of 64 (a run of n
// samples is n / 64 whole rows).
struct Samples {
  int type;
  std::vector<unsigned char> bytes;
  explicit Samples(int t, int n = 4096) : type(t), bytes(std::size_t(n) * sizeOf(t)) {}
  std::uint32_t get(int i) const {
    std::uint32_t v = 0;
    if (type == kTypeU8) v = bytes[i];
    if (type == kTypeU16) {
      std::uint16_t w;
      std::memcpy(&w, &bytes[2 * std::size_t(i)], 2);
      v = w;
    }
    if (type == kTypeF32) std::memcpy(&v, &bytes[4 * std::size_t(i)], 4);
    return v;
  }
  void set(int i, std::uint32_t v) {
    if (type == kTypeU8) bytes[i] = static_cast<unsigned char>(v);
    if (type == kTypeU16) {
      const std::uint16_t w = static_cast<std::uint16_t>(v);
      std::memcpy(&bytes[2 * std::size_t(i)], &w, 2);
    }
    if (type == kTypeF32) std::memcpy(&bytes[4 * std::size_t(i)], &v, 4);
  }
  void setValue(int i, double v) {
    if (type == kTypeF32)
      set(i, CombinerGolden::floatToBits(float(v)));
    else
      set(i, std::uint32_t(v));
  }
  void* at(int i) { return bytes.data() + std::size_t(i) * sizeOf(type); }
  const void* at(int i) const { return bytes.data() + std::size_t(i) * sizeOf(type); }
  int size() const { return int(bytes.size()) / sizeOf(type); }
};

// The four inputs of a member.
struct Inputs {
  Samples x1, a1, x2, a2;
  Inputs(int t1, int t3, int t4, int n = 4096) : x1(t1, n), a1(t1, n), x2(t3, n), a2(t4, n) {}
  CombinerGolden::Pixel pixel(int t0, int i) const {
    return {t0, x1.type, x2.type, a2.type, x1.get(i), a1.get(i), x2.get(i), a2.get(i)};
  }
};

// Every pixel as its own {1, 1} call: the scalar loops.
inline void runScalar(BaseDataProcessing& op, Samples& dst, const Inputs& in, int n) {
  const std::int32_t extent[2] = {1, 1};
  for (int i = 0; i < n; ++i) op.process(dst.at(i), in.x1.at(i), in.a1.at(i), in.x2.at(i), in.a2.at(i), extent, 0);
}

// One run of n pixels (a multiple of 16): the kernel where the family has one.
inline void runWhole(BaseDataProcessing& op, Samples& dst, const Inputs& in, int n) {
  const std::int32_t extent[2] = {n, 1};
  op.process(dst.at(0), in.x1.at(0), in.a1.at(0), in.x2.at(0), in.a2.at(0), extent, 0);
}

// Float operands drawn from the awkward ones now and then.
inline float specialFloat(std::mt19937& rng) {
  static const float kSpecial[] = {0.0f,
                                   -0.0f,
                                   std::numeric_limits<float>::quiet_NaN(),
                                   std::numeric_limits<float>::infinity(),
                                   -std::numeric_limits<float>::infinity(),
                                   1e-40f,
                                   -1e-40f,
                                   0.5f,
                                   1.5f,
                                   1.0f,
                                   0.49999997f,
                                   -0.25f};
  return kSpecial[rng() % (sizeof kSpecial / sizeof kSpecial[0])];
}

// A random sample: integers over their range with extra weight on 0 and
// full; floats in [0, 1] with the specials (when wanted) one time in four.
inline std::uint32_t randomSample(int t, std::mt19937& rng, bool specials) {
  const unsigned r = rng() % 16;
  if (t == -3) {
    if (specials && r < 4) return CombinerGolden::floatToBits(specialFloat(rng));
    if (r < 6) return CombinerGolden::floatToBits(r < 5 ? 0.0f : 1.0f);
    return CombinerGolden::floatToBits(float(rng() % 16777217u) / 16777216.0f);
  }
  if (r < 2) return 0;
  if (r < 4) return CombinerGolden::fullOf(t);
  return rng() % (CombinerGolden::fullOf(t) + 1);
}

inline void fillRandom(Inputs& in, std::mt19937& rng, bool specials) {
  for (int i = 0; i < in.x1.size(); ++i) {
    in.x1.set(i, randomSample(in.x1.type, rng, specials));
    in.a1.set(i, randomSample(in.a1.type, rng, specials));
    in.x2.set(i, randomSample(in.x2.type, rng, specials));
    in.a2.set(i, randomSample(in.a2.type, rng, specials));
  }
}

inline std::string typesText(int t0, int t1, int t3, int t4) {
  return "(" + std::to_string(t0) + ", " + std::to_string(t1) + ", " + std::to_string(t1) + ", " + std::to_string(t3) +
         ", " + std::to_string(t4) + ")";
}

// One pixel's inputs for messages.
inline std::string pixelText(const CombinerGolden::Pixel& p) {
  auto one = [](int t, std::uint32_t v) {
    return t == -3 ? std::to_string(CombinerGolden::bitsToFloat(v)) : std::to_string(v);
  };
  return one(p.t1, p.x1) + ", " + one(p.t1, p.a1) + ", " + one(p.t3, p.x2) + ", " + one(p.t4, p.a2);
}

// The written sample as a number (float bits decoded).
inline double valueOf(int t, std::uint32_t v) {
  return t == -3 ? double(CombinerGolden::bitsToFloat(v)) : double(v);
}

// Samples are equal when their bits are, or both are NaN.
inline bool sameSample(int t, std::uint32_t a, std::uint32_t b) {
  if (a == b) return true;
  return t == -3 && std::isnan(CombinerGolden::bitsToFloat(a)) && std::isnan(CombinerGolden::bitsToFloat(b));
}

// One pixel through a fresh member, by path: the scalar loops ({1, 1}) or
// a group of 16 equal pixels (the kernel where there is one).
inline std::uint32_t onePixel(Mode mode, int t0, int t1, int t3, int t4, double x1, double a1, double x2, double a2,
                              float opacity, bool inverted, bool whole) {
  auto op = family(mode).create(t0, t1, t1, t3, t4);
  op->setOpacity(opacity);
  op->inverted = inverted;
  Inputs in(t1, t3, t4, 16);
  for (int i = 0; i < 16; ++i) {
    in.x1.setValue(i, x1);
    in.a1.setValue(i, a1);
    in.x2.setValue(i, x2);
    in.a2.setValue(i, a2);
  }
  Samples dst(t0, 16);
  if (whole)
    runWhole(*op, dst, in, 16);
  else
    runScalar(*op, dst, in, 16);
  return dst.get(7);
}

// A worked value: member types, the four inputs (floats as values), the
// opacity, the flag, and the sample the loops write and, where it differs,
// the kernels.
constexpr double kSame = -1e30;
struct Row {
  const char* what;
  int t0, t1, t3, t4;
  double x1, a1, x2, a2;
  float opacity;
  bool inverted;
  double loops;
  double kernel = kSame;
};

// Float results are given to 8 or 9 digits: within a third of an ulp.
inline void checkRows(Mode mode, const Row* rows, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const Row& r = rows[i];
    for (bool whole : {false, true}) {
      const double want = whole && r.kernel != kSame && CombinerGolden::hasKernel(mode) ? r.kernel : r.loops;
      const double got =
          valueOf(r.t0, onePixel(mode, r.t0, r.t1, r.t3, r.t4, r.x1, r.a1, r.x2, r.a2, r.opacity, r.inverted, whole));
      if (r.t0 == -3)
        EXPECT_NEAR(got, want, std::fabs(want) * 2e-8) << r.what << (whole ? " (kernel path)" : " (loops)");
      else
        EXPECT_EQ(got, want) << r.what << (whole ? " (kernel path)" : " (loops)");
    }
  }
}

}  // namespace CombinerTest

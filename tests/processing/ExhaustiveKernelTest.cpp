// The SSE2 kernels over every 8-bit input where that is cheap, against the
// exact integer formulas or, for the compositing arithmetic, the scalar
// reference (the exact single-precision model of its rule).

#include <gtest/gtest.h>

#include "processing/kernels/Kernels.h"
#include "core/LaneWidth.h"
#include "tests/processing/KernelTestTiles.h"

namespace {

using namespace Tavro::DataStorage;
using namespace Tavro::KernelTest;

constexpr int kWhole[2] = {4096, 1};

TEST(ExhaustiveKernel, LerpMaskedEightBitEveryTriple) {
  auto a = makeTile<-1>(), b = makeTile<-1>(), m = makeTile<-1>(), d = makeTile<-1>();
  for (std::uint32_t mv = 0; mv < 256; ++mv) {
    m->fill(static_cast<std::uint8_t>(mv));
    for (std::uint32_t block = 0; block < 16; ++block) {
      for (std::uint32_t i = 0; i < 4096; ++i) {
        a->v[i] = static_cast<std::uint8_t>(i);
        b->v[i] = static_cast<std::uint8_t>(block * 16 + i / 256);
      }
      Simd::lerpMasked<-1, -1, -1, -1>(kWhole, d->v, a->v, b->v, m->v);
      for (std::uint32_t i = 0; i < 4096; ++i) {
        const std::uint32_t want = ((255 - mv) * a->v[i] + mv * b->v[i] + 127) / 255;
        ASSERT_EQ(d->v[i], want) << +a->v[i] << ' ' << +b->v[i] << ' ' << mv;
      }
    }
  }
}

TEST(ExhaustiveKernel, LerpMaskedOpacityEightBitEveryWeightAndOpacity) {
  // Two roundings: the weight round(m o / 255), then the lerp by it.
  auto a = makeTile<-1>(), b = makeTile<-1>(), m = makeTile<-1>(), d = makeTile<-1>();
  std::mt19937 rng(43106);
  for (int o = 0; o < 256; ++o) {
    for (int half = 0; half < 2; ++half) {
      for (int i = 0; i < 4096; ++i) {
        m->v[i] = static_cast<std::uint8_t>(i / 16);
        a->v[i] = half ? static_cast<std::uint8_t>(rng()) : 0;
        b->v[i] = half ? static_cast<std::uint8_t>(rng()) : 255;
      }
      Simd::lerpMaskedOpacity<-1, -1, -1, -1>(kWhole, o, d->v, a->v, b->v, m->v);
      for (int i = 0; i < 4096; ++i) {
        const std::uint32_t w = (m->v[i] * o + 127) / 255;
        const std::uint32_t want = ((255 - w) * a->v[i] + w * b->v[i] + 127) / 255;
        ASSERT_EQ(d->v[i], want) << +a->v[i] << ' ' << +b->v[i] << ' ' << +m->v[i] << ' ' << o;
      }
    }
  }
}

TEST(ExhaustiveKernel, SixteenBitFormsOverEveryValue) {
  // Narrowing a 16-bit result, the 16-bit lerp from 0 to full, and a weight
  // narrowed for 8-bit colours.
  auto a16 = makeTile<-2>(0), b16 = makeTile<-2>(65535), m16 = makeTile<-2>();
  auto d8 = makeTile<-1>();
  auto d16 = makeTile<-2>();
  auto a8 = makeTile<-1>(0), b8 = makeTile<-1>(255);
  for (std::uint32_t base = 0; base < 65536; base += 4096) {
    for (std::uint32_t i = 0; i < 4096; ++i) m16->v[i] = static_cast<std::uint16_t>(base + i);
    Simd::lerpMasked<-1, -2, -2, -2>(kWhole, d8->v, a16->v, b16->v, m16->v);
    Simd::lerpMasked<-2, -2, -2, -2>(kWhole, d16->v, a16->v, b16->v, m16->v);
    for (std::uint32_t i = 0; i < 4096; ++i) {
      ASSERT_EQ(d8->v[i], (base + i + 127) / 257) << base + i;
      ASSERT_EQ(d16->v[i], base + i);
    }
    Simd::lerpMasked<-1, -1, -1, -2>(kWhole, d8->v, a8->v, b8->v, m16->v);
    for (std::uint32_t i = 0; i < 4096; ++i) ASSERT_EQ(d8->v[i], (base + i + 127) / 257) << base + i;
  }
}

// The all-8-bit masked lerp in each of its forms (SSE2, 256-bit words, and
// 256-bit words with masked part groups) over every 16-bit weight and every
// 8-bit weight, each beside a spread of colour pairs, against the exact
// integer rule; a width that is no multiple of 16 takes the tail and leaves
// the rest of each row alone.
class LerpLaneForms : public ::testing::TestWithParam<int> {
protected:
  void SetUp() override { Simd::limitLaneBits(GetParam()); }
  void TearDown() override { Simd::allowWideLanes(true); }
};

std::uint32_t lerp8Rule(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  return ((255 - w) * a + w * b + 127) / 255;
}

TEST_P(LerpLaneForms, EightBitColoursByEveryWeight) {
  auto a = makeTile<-1>(), b = makeTile<-1>(), d = makeTile<-1>();
  auto m16 = makeTile<-2>();
  auto m8 = makeTile<-1>();
  std::mt19937 rng(56500);
  for (std::uint32_t base = 0; base < 65536; base += 4096) {
    for (int round = 0; round < 4; ++round) {
      for (std::uint32_t i = 0; i < 4096; ++i) {
        m16->v[i] = static_cast<std::uint16_t>(base + i);
        m8->v[i] = static_cast<std::uint8_t>(i + round);
        a->v[i] = round == 0 ? 0 : static_cast<std::uint8_t>(rng());
        b->v[i] = round == 0 ? 255 : static_cast<std::uint8_t>(rng());
      }
      Simd::lerpMasked<-1, -1, -1, -2>(kWhole, d->v, a->v, b->v, m16->v);
      for (std::uint32_t i = 0; i < 4096; ++i)
        ASSERT_EQ(d->v[i], lerp8Rule(a->v[i], b->v[i], (m16->v[i] + 127u) / 257u))
            << +a->v[i] << ' ' << +b->v[i] << ' ' << m16->v[i];
      Simd::lerpMasked<-1, -1, -1, -1>(kWhole, d->v, a->v, b->v, m8->v);
      for (std::uint32_t i = 0; i < 4096; ++i)
        ASSERT_EQ(d->v[i], lerp8Rule(a->v[i], b->v[i], m8->v[i])) << +a->v[i] << ' ' << +b->v[i] << ' ' << +m8->v[i];
    }
  }
  // 40 columns of three rows: two groups and an 8-sample tail per row.
  d->fill(7);
  const int part[2] = {40, 3};
  Simd::lerpMaskedRows<-1, -1, -1, -2>(part, 16, d->v, a->v, b->v, m16->v);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const int i = 64 * y + x;
      const std::uint32_t want = x < 40 && y < 3 ? lerp8Rule(a->v[i], b->v[i], (m16->v[i] + 127u) / 257u) : 7u;
      ASSERT_EQ(d->v[i], want) << x << ',' << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, LerpLaneForms, ::testing::Values(128, 256, 512),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Lanes" + std::to_string(info.param);
                         });

template <int D>
void compareWithReference(const Tile<D>& got, const Tile<D>& want, const char* what, int x1, int x2) {
  for (int i = 0; i < 4096; ++i)
    ASSERT_EQ(bitsOf(got.v[i]), bitsOf(want.v[i]))
        << what << " a1 " << i % 256 << " a2 " << i / 256 << " x1 " << x1 << " x2 " << x2;
}

TEST(ExhaustiveKernel, CompositingEveryAlphaPair) {
  // Every pair of 8-bit alphas for a spread of colours, in all three modes
  // and into all three destination types.
  auto x1 = makeTile<-1>(), a1 = makeTile<-1>(), x2 = makeTile<-1>(), a2 = makeTile<-1>();
  auto d8 = makeTile<-1>(), r8 = makeTile<-1>();
  auto d16 = makeTile<-2>(), r16 = makeTile<-2>();
  auto df = makeTile<-3>(), rf = makeTile<-3>();
  const int colours[] = {0, 1, 77, 128, 200, 254, 255};
  for (int block = 0; block < 16; ++block) {
    for (int i = 0; i < 4096; ++i) {
      a1->v[i] = static_cast<std::uint8_t>(i % 256);
      a2->v[i] = static_cast<std::uint8_t>(block * 16 + i / 256);
    }
    for (int c1 : colours)
      for (int c2 : colours) {
        x1->fill(static_cast<std::uint8_t>(c1));
        x2->fill(static_cast<std::uint8_t>(c2));
        Simd::blendMasked<-1, -1, -1, -1>(kWhole, d8->v, x1->v, a1->v, x2->v, a2->v);
        Simd::Reference::blendMasked<-1, -1, -1, -1>(kWhole, r8->v, x1->v, a1->v, x2->v, a2->v);
        compareWithReference(*d8, *r8, "blendMasked", c1, c2);
        Simd::blendMaskedOpacity<-2, -1, -1, -1>(kWhole, d16->v, x1->v, a1->v, x2->v, a2->v, 0.61f);
        Simd::Reference::blendMaskedOpacity<-2, -1, -1, -1>(kWhole, r16->v, x1->v, a1->v, x2->v, a2->v, 0.61f);
        compareWithReference(*d16, *r16, "blendMaskedOpacity", c1, c2);
        Simd::blendUniform<-3, -1, -1, -1>(kWhole, df->v, x1->v, a1->v, x2->v, a2->v, (block * 16) * kC8);
        Simd::Reference::blendUniform<-3, -1, -1, -1>(kWhole, rf->v, x1->v, a1->v, x2->v, a2->v, (block * 16) * kC8);
        compareWithReference(*df, *rf, "blendUniform", c1, c2);
      }
  }
}

TEST(ExhaustiveKernel, CompositingEqualColoursComeBackUnchanged) {
  // x1 = x2 gives that colour back for every alpha pair, transparent or
  // computed: rounding never pushes it to a neighbour.
  auto x = makeTile<-1>(), a1 = makeTile<-1>(), a2 = makeTile<-1>(), d = makeTile<-1>();
  for (int c : {0, 1, 128, 254, 255}) {
    x->fill(static_cast<std::uint8_t>(c));
    for (int block = 0; block < 16; ++block) {
      for (int i = 0; i < 4096; ++i) {
        a1->v[i] = static_cast<std::uint8_t>(i % 256);
        a2->v[i] = static_cast<std::uint8_t>(block * 16 + i / 256);
      }
      Simd::blendMasked<-1, -1, -1, -1>(kWhole, d->v, x->v, a1->v, x->v, a2->v);
      for (int i = 0; i < 4096; ++i) ASSERT_EQ(d->v[i], c) << "a1 " << +a1->v[i] << " a2 " << +a2->v[i];
    }
  }
}

}  // namespace

// The interpolation members, entry and scalar reference, against the
// test-side model: random tiles for every member at several weights and
// opacities, and every input of the sample forms that a kernel can be made
// to show on its own.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/processing/KernelTestTiles.h"
#include "tests/processing/LerpModelSweep.h"

namespace {

using namespace Tavro::KernelTest;
namespace Model = Tavro::LerpModel;
namespace Simd = Tavro::DataStorage::Simd;

TEST(LerpModel, MaskedMembersOnRandomTiles) {
  Model::ModelSweep<LerpMaskedFamily, Model::MaskedRule> sweep;
  forEachMember(sweep);
}

TEST(LerpModel, UniformMembersOnRandomTiles) {
  struct Weights {
    std::uint8_t w8;
    std::uint16_t w16;
    float wF;
  };
  // Ends, a middle, a 16-bit weight that narrows to 0 and one that narrows
  // to full, a float weight outside 0..1 and a float that is a half.
  const Weights table[] = {{77, 40000, 0.3f}, {0, 129, 0.0f}, {255, 65408, 1.0f}, {128, 32768, 2.0f}, {1, 1, -0.25f}};
  for (const Weights& w : table) {
    Model::ModelSweep<LerpUniformFamily, Model::UniformRule> sweep;
    sweep.params.w8 = w.w8;
    sweep.params.w16 = w.w16;
    sweep.params.wF = w.wF;
    SCOPED_TRACE("weights " + std::to_string(w.w8) + ", " + std::to_string(w.w16) + ", " + std::to_string(w.wF));
    forEachMember(sweep);
  }
}

TEST(LerpModel, MaskedOpacityMembersOnRandomTiles) {
  struct Opacity {
    int integer;  // 8-bit opacity; the 16-bit one is 257 times it
    float fraction;
  };
  const Opacity table[] = {{128, 0.5f}, {1, 0.3f}, {254, 0.99f}, {255, 1.0f}, {0, 0.0f}};
  for (const Opacity& o : table) {
    Model::ModelSweep<LerpMaskedOpacityFamily, Model::MaskedOpacityRule> sweep;
    sweep.params.opacityI = o.integer;
    sweep.params.opacityF = o.fraction;
    SCOPED_TRACE("opacity " + std::to_string(o.integer) + ", " + std::to_string(o.fraction));
    forEachMember(sweep);
  }
}

// ---- Every 8-bit triple ------------------------------------------------------

constexpr int kWhole[2] = {4096, 1};

// call(reference?, dst, a, b, w) over 4096 samples, a every value and b 16
// values per call, for every w; want(i, a, b, w) is the model's sample i.
template <class Call, class Want>
void everyTriple(const char* what, Call call, Want want) {
  auto a = makeTile<-1>(), b = makeTile<-1>(), d = makeTile<-1>(), r = makeTile<-1>();
  for (int i = 0; i < 4096; ++i) a->v[i] = static_cast<std::uint8_t>(i);
  for (std::uint32_t w = 0; w < 256; ++w) {
    for (std::uint32_t block = 0; block < 16; ++block) {
      for (int i = 0; i < 4096; ++i) b->v[i] = static_cast<std::uint8_t>(block * 16 + i / 256);
      call(false, d->v, a->v, b->v, static_cast<std::uint8_t>(w));
      call(true, r->v, a->v, b->v, static_cast<std::uint8_t>(w));
      for (int i = 0; i < 4096; ++i) {
        const std::uint8_t m = want(i, a->v[i], b->v[i], static_cast<std::uint8_t>(w));
        if (d->v[i] != m || r->v[i] != m)
          FAIL() << what << " a " << +a->v[i] << " b " << +b->v[i] << " weight " << w << ": entry " << +d->v[i]
                 << " reference " << +r->v[i] << " model " << +m;
      }
    }
  }
}

TEST(LerpModel, EveryEightBitTripleMasked) {
  auto m = makeTile<-1>();
  everyTriple(
      "lerpMasked<-1,-1,-1,-1>",
      [&](bool ref, auto* d, auto* a, auto* b, std::uint8_t w) {
        m->fill(w);
        if (ref)
          Simd::Reference::lerpMasked<-1, -1, -1, -1>(kWhole, d, a, b, m->v);
        else
          Simd::lerpMasked<-1, -1, -1, -1>(kWhole, d, a, b, m->v);
      },
      [](int, std::uint8_t a, std::uint8_t b, std::uint8_t w) { return Model::masked<-1, -1, -1, -1>(a, b, w); });
}

TEST(LerpModel, EveryEightBitTripleUniform) {
  everyTriple(
      "lerpUniform<-1,-1,-1>",
      [](bool ref, auto* d, auto* a, auto* b, std::uint8_t w) {
        if (ref)
          Simd::Reference::lerpUniform<-1, -1, -1>(kWhole, w, d, a, b);
        else
          Simd::lerpUniform<-1, -1, -1>(kWhole, w, d, a, b);
      },
      [](int, std::uint8_t a, std::uint8_t b, std::uint8_t w) { return Model::uniform<-1, -1, -1, -1>(w, a, b); });
}

TEST(LerpModel, EveryEightBitWeightAndOpacity) {
  // The weight tile runs through all 256 values, the opacity is the round.
  auto m = makeTile<-1>();
  for (int i = 0; i < 4096; ++i) m->v[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  everyTriple(
      "lerpMaskedOpacity<-1,-1,-1,-1>",
      [&](bool ref, auto* d, auto* a, auto* b, std::uint8_t o) {
        if (ref)
          Simd::Reference::lerpMaskedOpacity<-1, -1, -1, -1>(kWhole, o, d, a, b, m->v);
        else
          Simd::lerpMaskedOpacity<-1, -1, -1, -1>(kWhole, o, d, a, b, m->v);
      },
      [&](int i, std::uint8_t a, std::uint8_t b, std::uint8_t o) {
        return Model::maskedOpacity<-1, -1, -1, -1>(o, a, b, m->v[i]);
      });
}

// ---- The sample forms over every integer and ten million floats ------------

// Runs lerpMasked<D, A, B, M> over the values at operand position Pos (1 a,
// 2 b, 3 m), the other operands fixed, entry and reference, and holds every
// sample to the model. The fixed operands are chosen so that the result
// shows the one conversion under test.
template <int D, int A, int B, int M, int Pos, class V>
void probeMasked(const char* what, const std::vector<V>& values, Model::S<A> a0, Model::S<B> b0, Model::S<M> m0) {
  auto a = makeTile<A>(a0);
  auto b = makeTile<B>(b0);
  auto m = makeTile<M>(m0);
  auto d = makeTile<D>(), r = makeTile<D>();
  int bad = 0;
  for (std::size_t start = 0; start < values.size(); start += 4096) {
    for (std::size_t i = 0; i < 4096; ++i) {
      const V v = values[start + i < values.size() ? start + i : 0];
      if constexpr (Pos == 1) a->v[i] = v;
      if constexpr (Pos == 2) b->v[i] = v;
      if constexpr (Pos == 3) m->v[i] = v;
    }
    Simd::lerpMasked<D, A, B, M>(kWhole, d->v, a->v, b->v, m->v);
    Simd::Reference::lerpMasked<D, A, B, M>(kWhole, r->v, a->v, b->v, m->v);
    for (int i = 0; i < 4096 && bad < 5; ++i) {
      const auto want = Model::masked<D, A, B, M>(a->v[i], b->v[i], m->v[i]);
      const bool entryOk = Model::sameSample(d->v[i], want);
      const bool refOk = Model::sameSample(r->v[i], want);
      if (!entryOk || !refOk) {
        ++bad;
        const V v = Pos == 1 ? a->v[i] : Pos == 2 ? b->v[i] : m->v[i];
        ADD_FAILURE() << what << ": input " << v << " (bits " << bitsOf(v) << ") entry " << +bitsOf(d->v[i])
                      << " reference " << +bitsOf(r->v[i]) << " model " << +bitsOf(want);
      }
    }
  }
}

template <class V>
std::vector<V> everyValue() {
  std::vector<V> v;
  for (std::uint32_t x = 0; x <= std::numeric_limits<V>::max(); ++x) v.push_back(static_cast<V>(x));
  return v;
}

// Ten million floats: the special values, every product half k + 0.5 of
// 255 and of 65535 with its neighbours, values around 0 and 1, random bit
// patterns (every exponent, NaN payloads, subnormals) and random fractions.
std::vector<float> probeFloats() {
  std::vector<float> v;
  const float inf = std::numeric_limits<float>::infinity();
  const float specials[] = {0.0f,
                            -0.0f,
                            1.0f,
                            -1.0f,
                            inf,
                            -inf,
                            std::nanf(""),
                            -std::nanf(""),
                            fbits(0x7F800001u),
                            fbits(0xFFC00001u),
                            std::numeric_limits<float>::denorm_min(),
                            -std::numeric_limits<float>::denorm_min(),
                            fbits(0x007FFFFFu),
                            fbits(0x807FFFFFu),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max(),
                            0.5f,
                            1.5f,
                            2.0f,
                            200.0f,
                            -200.0f,
                            1.002f,
                            -0.002f,
                            1.001f,
                            -0.001f,
                            -0.01f,
                            128.49f,
                            0.3f,
                            65535.5f,
                            2147483648.0f,
                            -2147483648.0f,
                            4294967296.0f};
  v.insert(v.end(), std::begin(specials), std::end(specials));
  for (float full : {255.0f, 65535.0f}) {
    for (int k = -2; k <= static_cast<int>(full) + 1; ++k) {
      const float x = (static_cast<float>(k) + 0.5f) / full;
      float lo = x, hi = x;
      for (int s = 0; s < 3; ++s) {
        lo = std::nextafter(lo, -inf);
        hi = std::nextafter(hi, inf);
      }
      for (float y = lo; y <= hi; y = std::nextafter(y, inf)) v.push_back(y);
      v.push_back(static_cast<float>(k) / full);
    }
  }
  for (float edge : {0.0f, 1.0f}) {
    float lo = edge, hi = edge;
    for (int s = 0; s < 2000; ++s) {
      lo = std::nextafter(lo, -inf);
      hi = std::nextafter(hi, inf);
      v.push_back(lo);
      v.push_back(hi);
    }
  }
  std::mt19937 rng(43110);
  const std::size_t kTotal = 10000000;
  while (v.size() < kTotal) {
    switch (v.size() % 3) {
    case 0: v.push_back(fbits(static_cast<std::uint32_t>(rng()))); break;
    case 1: v.push_back(static_cast<float>(rng() % 16777216u) / 16777216.0f); break;
    default: v.push_back(static_cast<float>(static_cast<int>(rng() % 6000001u) - 2000000) / 1000000.0f); break;
    }
  }
  return v;
}

TEST(SampleForms, IntegerFormsOverEveryValue) {
  const auto every8 = everyValue<std::uint8_t>();
  const auto every16 = everyValue<std::uint16_t>();
  // 16->8 as a stored result and as a narrowed weight.
  probeMasked<-1, -2, -2, -2, 1>("16->8 of a result", every16, 0, 0, 0);
  probeMasked<-1, -1, -1, -2, 3>("16->8 of a weight", every16, 0, 255, 0);
  // x257 and the two float loads.
  probeMasked<-2, -1, -1, -1, 1>("x257", every8, 0, 0, 0);
  probeMasked<-3, -1, -1, -1, 1>("8->F", every8, 0, 0, 0);
  probeMasked<-3, -2, -2, -2, 1>("16->F", every16, 0, 0, 0);
  // The 16-bit lerp from 0 to full gives the weight.
  probeMasked<-2, -2, -2, -2, 3>("16-bit lerp", every16, 0, 65535, 0);
}

TEST(SampleForms, FloatFormsOverTenMillionFloats) {
  const auto floats = probeFloats();
  // F->8 and F->16 of a colour (full weight), of a weight (0 to full) and
  // of a float result stored into an integer destination (b at weight 1).
  probeMasked<-1, -1, -3, -1, 2>("F->8 of a colour", floats, 0, 0.0f, 255);
  probeMasked<-1, -1, -1, -3, 3>("F->8 of a weight", floats, 0, 255, 0.0f);
  probeMasked<-1, -3, -3, -3, 2>("F->8 of a result", floats, 0.0f, 0.0f, 1.0f);
  probeMasked<-2, -2, -3, -2, 2>("F->16 of a colour", floats, 0, 0.0f, 65535);
  probeMasked<-2, -2, -2, -3, 3>("F->16 of a weight", floats, 0, 65535, 0.0f);
  probeMasked<-2, -3, -3, -3, 2>("F->16 of a result", floats, 0.0f, 0.0f, 1.0f);
  // The float lerp itself, every float as the weight between two fractions.
  probeMasked<-3, -3, -3, -3, 3>("float lerp", floats, 0.25f, 0.75f, 0.0f);
}

}  // namespace

// The grid converters of 8-bit and 16-bit RGB and of 8-bit CMYK take their
// cell step in vector lanes or one output at a time, as the lane cap allows:
// at every cap the processor offers, each must record the width it ran at
// and give the bytes of the tetrahedral grid lookup written out below from
// its formula (the six tetrahedra of a cell picked by the order of the
// axes' rests, the 32-bit sum of the three steps, divided by 65535 rounded
// half up in magnitude; between the two layers of a CMYK cell the linear
// step).

#include "cmm/BuiltinProfiles.h"
#include "cmm/CMMProcessing.h"
#include "cmm/Cmyk8Processing.h"
#include "cmm/Rgb16Processing.h"
#include "cmm/Rgb8Processing.h"
#include "cmm/XForm.h"
#include "core/LaneWidth.h"
#include "tests/cmm/ConverterPairs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace Tavro::CMM;
namespace Simd = Tavro::DataStorage::Simd;

namespace {

constexpr uint32_t kRgb8 = Word::canonical(Word::kCsRgb, 0, 1);
constexpr uint32_t kRgb16 = Word::canonical(Word::kCsRgb, 0, 2);
constexpr uint32_t kCmyk8 = Word::canonical(Word::kCsCmyk, 0, 1);
constexpr uint32_t kRgbFloat = Word::canonical(Word::kCsRgb, 0, 0);

struct Position {
  int64_t cell, rest;
};
Position positionOf(uint32_t w, uint32_t range) {
  const int64_t xd = int64_t(w) * range;
  const int64_t p = xd + (xd + 32767) / 65535;
  return {p >> 16, p & 0xFFFF};
}

// The three outputs of the cell of the axes axis..axis+2 of the grid at base.
void tetrahedral(const cLUT::InterpParams& p, const uint16_t* base, int axis, const uint16_t* in, uint16_t* out) {
  Position at[3];
  int64_t first = 0, step[3];
  for (int j = 0; j < 3; ++j) {
    at[j] = positionOf(in[j], p.range[axis + j]);
    first += at[j].cell * p.stride[axis + j];
    step[j] = in[j] == 65535 ? 0 : p.stride[axis + j];
  }
  const int64_t rx = at[0].rest, ry = at[1].rest, rz = at[2].rest;
  for (int k = 0; k < 3; ++k) {
    const auto d = [&](int x, int y, int z) {
      return int64_t(base[first + x * step[0] + y * step[1] + z * step[2] + k]);
    };
    const int64_t c0 = d(0, 0, 0);
    int64_t c1 = 0, c2 = 0, c3 = 0;
    if (rx >= ry && ry >= rz)
      c1 = d(1, 0, 0) - c0, c2 = d(1, 1, 0) - d(1, 0, 0), c3 = d(1, 1, 1) - d(1, 1, 0);
    else if (rx >= rz && rz >= ry)
      c1 = d(1, 0, 0) - c0, c2 = d(1, 1, 1) - d(1, 0, 1), c3 = d(1, 0, 1) - d(1, 0, 0);
    else if (rz >= rx && rx >= ry)
      c1 = d(1, 0, 1) - d(0, 0, 1), c2 = d(1, 1, 1) - d(1, 0, 1), c3 = d(0, 0, 1) - c0;
    else if (ry >= rx && rx >= rz)
      c1 = d(1, 1, 0) - d(0, 1, 0), c2 = d(0, 1, 0) - c0, c3 = d(1, 1, 1) - d(1, 1, 0);
    else if (ry >= rz && rz >= rx)
      c1 = d(1, 1, 1) - d(0, 1, 1), c2 = d(0, 1, 0) - c0, c3 = d(0, 1, 1) - d(0, 1, 0);
    else
      c1 = d(1, 1, 1) - d(0, 1, 1), c2 = d(0, 1, 1) - d(0, 0, 1), c3 = d(0, 0, 1) - c0;
    const int32_t sum = static_cast<int32_t>(static_cast<uint32_t>(c1 * rx + c2 * ry + c3 * rz));
    out[k] = static_cast<uint16_t>(c0 + (int64_t(sum) + 32767) / 65535);
  }
}

// The 16-bit results of one pixel of a three- or four-input grid.
void lookup(const cLUT& link, const uint16_t* in, uint16_t* out) {
  const cLUT::InterpParams& p = link.interpParams();
  const uint16_t* grid = link.clut().data();
  if (p.inputs == 3) return tetrahedral(p, grid, 0, in, out);
  const Position c = positionOf(in[0], p.range[0]);
  const uint16_t* lo = grid + c.cell * p.stride[0];
  const uint16_t* hi = in[0] == 65535 ? lo : lo + p.stride[0];
  uint16_t a[3], b[3];
  tetrahedral(p, lo, 1, in + 1, a);
  tetrahedral(p, hi, 1, in + 1, b);
  for (int k = 0; k < 3; ++k) out[k] = static_cast<uint16_t>(a[k] + (((int64_t(b[k]) - a[k]) * c.rest + 32768) >> 16));
}

uint8_t to8(uint16_t w) {
  return static_cast<uint8_t>((w + 127u) / 257u);
}

struct Case {
  const char* name;
  const char* in;
  const char* out;
  uint32_t inWord, outWord;
  int flags;
  const char* record;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// Grids without input curves, so the formula above is the whole pixel.
const Case kCases[] = {
    {"Rgb8", "sRGB.icc", "ProPhotoRGB.icc", kRgb8, kRgb8, XFormFlags::kNoPrelinearization,
     "colour converter: rgb8 grid cells"},
    {"Rgb16", "sRGB.icc", "ProPhotoRGB.icc", kRgb16, kRgb16, XFormFlags::kNoPrelinearization,
     "colour converter: rgb16 grid cells"},
    {"Cmyk8", "*CMYK", "*sRGB", kCmyk8, kRgb8, 0, "colour converter: cmyk8 grid cells"},
    {"Cmyk8ToFloat", "*CMYK", "*sRGB", kCmyk8, kRgbFloat, 0, "colour converter: cmyk8 grid cells"},
};

const Simd::LaneKernel* recordNamed(const std::string& name) {
  for (const Simd::LaneKernel* k : Simd::laneKernels())
    if (name == k->name()) return k;
  return nullptr;
}

// Lattice points through every cell, both ends of every axis and random
// samples, in 16-bit words, inputs channels a pixel.
std::vector<uint16_t> sampleWords(int inputs, bool bytes) {
  std::vector<uint16_t> w;
  const int step = inputs == 3 ? 9 : 17;
  std::vector<int> at(size_t(inputs), 0);
  for (;;) {
    for (int j = 0; j < inputs; ++j) w.push_back(uint16_t(std::min(at[size_t(j)], 255)));
    int j = 0;
    while (j < inputs && (at[size_t(j)] += step) > 255 + step - 1) at[size_t(j++)] = 0;
    if (j == inputs) break;
  }
  std::mt19937 rng(19);
  for (int i = 0; i < 4000 * inputs; ++i) w.push_back(uint16_t(rng() & 0xFF));
  if (!bytes) {
    for (uint16_t& v : w) v = uint16_t(v * 257);
    for (int i = 0; i < 4000 * inputs; ++i) w.push_back(uint16_t(rng()));
  }
  return w;
}

class ConverterLanes : public ::testing::TestWithParam<Case> {
protected:
  void TearDown() override { Simd::limitLaneBits(m_before); }
  const int m_before = Simd::laneBits();
};

TEST_P(ConverterLanes, EveryCapRecordsItsWidthAndGivesTheFormulasResults) {
  const Case& c = GetParam();
  cProfile::ptr_t in = Tavro::Test::namedProfile(c.in), out = Tavro::Test::namedProfile(c.out);
  if (!in || !out) GTEST_SKIP() << "profile files missing";
  cXForm::ptr_t xf(new cXForm(in.get(), c.inWord, out.get(), c.outWord, 0, c.flags));
  ASSERT_TRUE(xf->isValid());
  const cLUT& link = xf->deviceLink();
  ASSERT_EQ(link.flags(), cLUT::kClut) << "a grid with input curves: the formula is not the whole pixel";
  cProcessing::ptr_t fast = createCMMProcessing(xf);
  ASSERT_NE(fast, nullptr);
  const int inputs = c.inWord == kCmyk8 ? 4 : 3;
  const bool bytesIn = c.inWord != kRgb16;
  const bool chosen = c.inWord == kRgb8    ? dynamic_cast<Tavro::DataStorage::cRgb8Processing*>(fast.get()) != nullptr
                      : c.inWord == kRgb16 ? dynamic_cast<Tavro::DataStorage::cRgb16Processing*>(fast.get()) != nullptr
                                           : dynamic_cast<Tavro::DataStorage::cCmyk8Processing*>(fast.get()) != nullptr;
  ASSERT_TRUE(chosen) << "the grid converter was not chosen";
  const Simd::LaneKernel* record = recordNamed(c.record);
  ASSERT_NE(record, nullptr);

  const std::vector<uint16_t> words = sampleWords(inputs, bytesIn);
  const size_t count = words.size() / size_t(inputs);
  std::vector<uint16_t> expected(3 * count);
  for (size_t i = 0; i < count; ++i) {
    uint16_t in16[4];
    for (int j = 0; j < inputs; ++j) in16[j] = bytesIn ? uint16_t(words[i * inputs + j] * 257) : words[i * inputs + j];
    lookup(link, in16, &expected[3 * i]);
  }
  std::vector<uint8_t> src;
  for (uint16_t w : words)
    if (bytesIn)
      src.push_back(uint8_t(w));
    else
      src.insert(src.end(), {uint8_t(w), uint8_t(w >> 8)});

  for (int cap : {0, 128, 256}) {
    if (cap > Simd::offeredLaneBits()) continue;
    SCOPED_TRACE("cap " + std::to_string(cap));
    Simd::limitLaneBits(cap);
    record->forget();
    if (c.outWord == kRgbFloat) {
      std::vector<float> got(3 * count);
      fast->Process(src.data(), got.data(), int32_t(count));
      for (size_t i = 0; i < 3 * count; ++i)
        if (got[i] != float(expected[i]) * (1.0f / 65535.0f)) {
          ADD_FAILURE() << "pixel " << i / 3 << " output " << i % 3 << ": " << got[i] << " against " << expected[i];
          break;
        }
    } else {
      const size_t bytesOut = c.outWord == kRgb16 ? 6 : 3;
      std::vector<uint8_t> got(bytesOut * count);
      fast->Process(src.data(), got.data(), int32_t(count));
      for (size_t i = 0; i < 3 * count; ++i) {
        const uint16_t w = bytesOut == 6 ? uint16_t(got[2 * i] | got[2 * i + 1] << 8) : got[i];
        const uint16_t want = bytesOut == 6 ? expected[i] : to8(expected[i]);
        if (w != want) {
          ADD_FAILURE() << "pixel " << i / 3 << " output " << i % 3 << ": " << w << " against " << want;
          break;
        }
      }
    }
    EXPECT_EQ(record->lastRun(), std::min(cap, 128));
  }
}

INSTANTIATE_TEST_SUITE_P(Converters, ConverterLanes, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace

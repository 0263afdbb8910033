/*
 * Checks cLUT by itself, without a profile: objects are built in code, filled with grids whose
 * result can be worked out, and run through evaluate(). Expected values come from closed formulas
 * or from a second, plain implementation of the interpolation written in the test. Several of
 * these are exact to the last bit, so the rounding of the integer arithmetic is part of what is
 * fixed here. A grid size of 0 gives a LUT without a table, which lets the matrix and Lab stages
 * be seen alone. The last tests cover walking the nodes, inverting a LUT, patching single nodes
 * and unequal axis sizes.
 */
#include "cmm/ColorMath.h"
#include "cmm/LUT.h"
#include "tests/cmm/MessageCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>
#include <string>

using namespace Tavro::CMM;

namespace {

// A grid whose nodes hold their own coordinates scaled to 0..65535.
cLUT coordinateGrid(int grid, int inputs, bool tetrahedral) {
  // There are as many outputs as inputs, so output j should reproduce input j.
  cLUT lut(grid, inputs, inputs, tetrahedral);
  auto& t = lut.clutTable();
  const size_t nodes = t.size() / inputs;
  for (size_t n = 0; n < nodes; ++n) {
    // Takes the node number apart digit by digit in base grid, last axis first, as that one varies
    // fastest. With grid 3, node 5 ends in coordinates 1 and 2, stored as 32768 and 65535.
    size_t rest = n;
    for (int j = inputs - 1; j >= 0; --j) {
      const size_t c = rest % grid;
      rest /= grid;
      t[n * inputs + j] = static_cast<uint16_t>(std::lround(c * 65535.0 / (grid - 1)));
    }
  }
  return lut;
}

}  // namespace

TEST(cLUT, NewObjectIsInvalidAndLabBitsAloneCopy) {
  cLUT lut;
  EXPECT_FALSE(lut.isValid());
  EXPECT_EQ(lut.typeSignature(), 0x6D667432u);
  EXPECT_EQ(lut.clutPrecision(), 2u);
  // Grid size 0 means no table; the object becomes valid just by having channel counts.
  lut.allocateClut(0, 3, 4);
  // The two Lab conversions cancel out, so with no other stage the input must be copied. Real
  // conversions would clip 0xFFFF to 0xFF00 on the way. The fourth output has no input and must be
  // zeroed, not left at 9.
  lut.setFlag(cLUT::kLabV2ToV4 | cLUT::kLabV4ToV2, true);
  ASSERT_TRUE(lut.isValid());
  const uint16_t in[3] = {0xFF00, 0x1234, 0xFFFF};
  uint16_t out[4] = {9, 9, 9, 9};
  lut.evaluate(in, out);
  EXPECT_EQ(out[0], 0xFF00);
  EXPECT_EQ(out[1], 0x1234);
  EXPECT_EQ(out[2], 0xFFFF);
  EXPECT_EQ(out[3], 0);
}

TEST(cLUT, GridCountThatDoesNotFitThrows) {
  // 255^4 alone still fits 32 bits, but times 16 outputs it is about 67.7 billion entries.
  EXPECT_THROW(cLUT(255, 4, 16), std::length_error);
}

TEST(cLUT, TrilinearIsExactAndTetrahedralCountsTheWholeCell) {
  cLUT tri = coordinateGrid(2, 3, false);
  cLUT tet = coordinateGrid(2, 3, true);
  for (int x : {0, 1, 1000, 32767, 32768, 40000, 65534, 65535}) {
    for (int y : {0, 32768, 65535}) {
      const uint16_t in[3] = {static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(x / 2)};
      uint16_t a[3], b[3];
      tri.evaluate(in, a);
      tet.evaluate(in, b);
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(a[k], in[k]) << "trilinear " << x << "," << y << " k" << k;
        const uint16_t v = in[k];
        // The position gets a rounded 1/65535 of itself added, so that full scale becomes a whole
        // 65536. On this two-point grid that is +1 from 32768 upwards, and the tetrahedral result
        // shows it: 40000 gives 40001. At 65535 the last node is read directly.
        const uint16_t expected = v == 65535 ? 65535 : (v >= 32768 ? v + 1 : v);
        EXPECT_EQ(b[k], expected) << "tetrahedral " << x << "," << y << " k" << k;
      }
    }
  }
}

// The six cases of the tetrahedral rule written out, on grids of random
// node values, where the choice of tetrahedron shows in every output:
// random inputs, inputs whose rests tie (nodes, the cell's diagonal, pairs
// of equal words) and inputs at full scale, for three inputs and as the
// last three axes of four.
TEST(cLUT, TetrahedralFollowsTheSixCases) {
  // A slow reference for the last three axes. axis is the number of axes before them, 0 or 1, and
  // base the table offset that those have already chosen.
  struct Model {
    const std::vector<uint16_t>& t;
    int g, outputs, axis;
    // The distance in table entries between neighbours on axis a: the output count times one
    // factor g for each axis after it.
    uint32_t stride(int a) const {
      uint32_t s = uint32_t(outputs);
      for (int k = 3 + axis - 1; k > a; --k) s *= uint32_t(g);
      return s;
    }
    uint16_t value(size_t base, const uint16_t* in, int k) const {
      int64_t cell[3], rest[3];
      uint32_t step[3];
      for (int j = 0; j < 3; ++j) {
        const int64_t xd = int64_t(in[j]) * (g - 1);
        // Turns 0..65535 into a 16.16 grid position in which full scale is exactly g - 1. With g =
        // 5, 32768 gives 131072 + 2 = 131074, so cell 2 and rest 2.
        const int64_t p = xd + (xd + 32767) / 65535;
        cell[j] = p >> 16;
        rest[j] = p & 0xFFFF;
        // Full scale already sits on the last node, so its neighbour is the node itself; a real
        // step would leave the table.
        step[j] = in[j] == 65535 ? 0 : stride(axis + j);
      }
      size_t n0 = base + size_t(k);
      for (int j = 0; j < 3; ++j) n0 += size_t(cell[j]) * stride(axis + j);
      auto N = [&](int i, int j, int l) -> int64_t {
        return t[n0 + (i ? step[0] : 0) + (j ? step[1] : 0) + (l ? step[2] : 0)];
      };
      const int64_t rx = rest[0], ry = rest[1], rz = rest[2], c0 = N(0, 0, 0);
      int64_t c1, c2, c3;
      // The order of the rests picks the tetrahedron. On a tie two conditions hold, but the two
      // tetrahedra share the face in question and give the same sum, so it does not matter which
      // is tested first.
      if (rx >= ry && ry >= rz)
        c1 = N(1, 0, 0) - N(0, 0, 0), c2 = N(1, 1, 0) - N(1, 0, 0), c3 = N(1, 1, 1) - N(1, 1, 0);
      else if (rx >= rz && rz >= ry)
        c1 = N(1, 0, 0) - N(0, 0, 0), c2 = N(1, 1, 1) - N(1, 0, 1), c3 = N(1, 0, 1) - N(1, 0, 0);
      else if (rz >= rx && rx >= ry)
        c1 = N(1, 0, 1) - N(0, 0, 1), c2 = N(1, 1, 1) - N(1, 0, 1), c3 = N(0, 0, 1) - N(0, 0, 0);
      else if (ry >= rx && rx >= rz)
        c1 = N(1, 1, 0) - N(0, 1, 0), c2 = N(0, 1, 0) - N(0, 0, 0), c3 = N(1, 1, 1) - N(1, 1, 0);
      else if (ry >= rz && rz >= rx)
        c1 = N(1, 1, 1) - N(0, 1, 1), c2 = N(0, 1, 0) - N(0, 0, 0), c3 = N(0, 1, 1) - N(0, 1, 0);
      else
        c1 = N(1, 1, 1) - N(0, 1, 1), c2 = N(0, 1, 1) - N(0, 0, 1), c3 = N(0, 0, 1) - N(0, 0, 0);
      // The sum can reach 65535 * 65535, more than a signed 32-bit number holds, and is wrapped on
      // purpose of matching 32-bit arithmetic. The cast to 16 bits undoes the wrap: from c0 = 0
      // the largest sum becomes -131071, the division gives -1, and that is 65535 as uint16_t.
      const int32_t S = int32_t(uint32_t(c1 * rx + c2 * ry + c3 * rz));
      return uint16_t(c0 + (int64_t(S) + 32767) / 65535);
    }
  };
  for (int inputs : {3, 4}) {
    for (int g : {2, 5, 17}) {
      SCOPED_TRACE(std::to_string(inputs) + " inputs, " + std::to_string(g) + " points");
      // Four outputs for three inputs and three for four, so that mixing up the two counts shows.
      const int outputs = 3 + inputs % 2;
      cLUT lut(g, inputs, outputs, true);
      // A fixed seed for each size, so a failing trial can be repeated.
      std::mt19937 rng(uint32_t(g * 10 + inputs));
      for (auto& v : lut.clutTable()) v = uint16_t(rng());
      const Model model{lut.clut(), g, outputs, inputs - 3};
      const auto node = [g](uint32_t c) { return uint16_t(std::lround(c * 65535.0 / (g - 1))); };
      for (int trial = 0; trial < 4000; ++trial) {
        uint16_t in[4];
        for (auto& v : in) v = uint16_t(rng());
        // Trials 0, 5, 10 and so on keep their random input; the others force ties, exact nodes,
        // full scale on the first tetrahedral axis, or the diagonal.
        switch (trial % 5) {
        case 1: in[inputs - 2] = in[inputs - 1]; break;
        case 2:
          for (int j = 0; j < inputs; ++j) in[j] = node(rng() % uint32_t(g));
          break;
        case 3: in[inputs - 3] = 65535; break;
        case 4:
          for (int j = 1; j < inputs; ++j) in[j] = in[0];
          break;
        }
        uint16_t out[4];
        lut.evaluate(in, out);
        // With four inputs the first axis blends the two sub-grids linearly.
        size_t base[2] = {0, 0};
        int64_t rest = 0;
        if (inputs == 4) {
          const int64_t xd = int64_t(in[0]) * (g - 1);
          const int64_t p = xd + (xd + 32767) / 65535;
          base[0] = size_t(p >> 16) * model.stride(0);
          // As in the model, no step past the last node at full scale.
          base[1] = in[0] == 65535 ? base[0] : base[0] + model.stride(0);
          rest = p & 0xFFFF;
        }
        const uint16_t* tail = in + (inputs - 3);
        for (int k = 0; k < outputs; ++k) {
          int64_t expected = model.value(base[0], tail, k);
          if (inputs == 4) {
            const int64_t hi = model.value(base[1], tail, k);
            // This blend divides by 65536 with a half added, whereas the tetrahedron divides by
            // 65535; both roundings have to be matched for the exact comparison.
            expected = uint16_t(expected + (((hi - expected) * rest + 32768) >> 16));
          }
          ASSERT_EQ(out[k], expected) << "trial " << trial << " output " << k;
        }
      }
    }
  }
}

TEST(cLUT, LastNodeOnlyAtFullScale) {
  // The node past the grid would be read by a naive neighbour step; the
  // table ends right after the last node, so a read past it would show under
  // a checker and give garbage here.
  cLUT lut(3, 1, 1);
  // Three nodes with one output: the replacement must keep the size that the constructor gave the
  // table.
  lut.clutTable() = {0, 100, 200};
  const uint16_t in[1] = {65535};
  uint16_t out[1];
  lut.evaluate(in, out);
  EXPECT_EQ(out[0], 200);
  cLUT tri = coordinateGrid(5, 3, false);
  const uint16_t corner[3] = {65535, 65535, 65535};
  uint16_t o3[3];
  tri.evaluate(corner, o3);
  EXPECT_EQ(o3[0], 65535);
  EXPECT_EQ(o3[2], 65535);
}

TEST(cLUT, FourToEightInputsRecurseOverTheFirstAxis) {
  for (int inputs = 4; inputs <= 8; ++inputs) {
    // Smaller grids for more inputs keep the table modest: 3^8 nodes of 8 outputs are 52488
    // entries.
    const int grid = inputs <= 5 ? 5 : 3;
    // The flag asks for trilinear, but above three inputs the expected values below still follow
    // the tetrahedral rounding on the last three axes.
    cLUT lut = coordinateGrid(grid, inputs, false);
    std::mt19937 rng(inputs);
    for (int trial = 0; trial < 200; ++trial) {
      uint16_t in[8];
      for (int j = 0; j < inputs; ++j) in[j] = static_cast<uint16_t>(rng() & 0xFFFF);
      uint16_t out[8];
      lut.evaluate(in, out);
      for (int k = 0; k < inputs; ++k) {
        // Axis k's output only varies along axis k; the last three axes go
        // through the tetrahedral rule, the others through linear steps.
        const int64_t d = grid - 1;
        const int64_t xd = static_cast<int64_t>(in[k]) * d;
        const int64_t p = in[k] == 65535 ? d << 16 : xd + (xd + 32767) / 65535;
        const int64_t cell = p >> 16, rest = p & 0xFFFF;
        const int64_t lo = std::lround(cell * 65535.0 / d);
        // At full scale there is no upper neighbour, so both ends are the last node.
        const int64_t hi = in[k] == 65535 ? lo : std::lround((cell + 1) * 65535.0 / d);
        int64_t expected;
        // With five inputs, axes 0 and 1 take the 65536 form and axes 2 to 4 the 65535 form.
        if (k < inputs - 3)
          expected = lo + (((hi - lo) * rest + 32768) >> 16);
        else
          expected = lo + ((hi - lo) * rest + 32767) / 65535;
        EXPECT_EQ(out[k], expected) << inputs << " inputs, axis " << k << ", x " << in[k];
      }
    }
  }
}

TEST(cLUT, AffineGridsAreReproducedForEveryInputCount) {
  // Independent model: a grid sampled from an affine function is reproduced
  // by any of the interpolation rules up to rounding.
  for (int inputs : {1, 3, 4, 5, 6, 7, 8}) {
    const int grid = inputs <= 4 ? 9 : 3;
    cLUT lut(grid, inputs, 1, true);
    std::vector<double> w(inputs);
    double sum = 0;
    // Each axis gets a different weight, so that exchanged axes change the result. Dividing by the
    // sum later keeps node values within 0..65535.
    for (int j = 0; j < inputs; ++j) sum += (w[j] = 1.0 + j);
    auto& t = lut.clutTable();
    for (size_t n = 0; n < t.size(); ++n) {
      size_t rest = n;
      double v = 0;
      for (int j = inputs - 1; j >= 0; --j) {
        v += w[j] * static_cast<double>(rest % grid) / (grid - 1);
        rest /= grid;
      }
      t[n] = static_cast<uint16_t>(std::lround(v / sum * 65535));
    }
    std::mt19937 rng(7 + inputs);
    for (int trial = 0; trial < 300; ++trial) {
      uint16_t in[8];
      double v = 0;
      for (int j = 0; j < inputs; ++j) {
        in[j] = static_cast<uint16_t>(rng() & 0xFFFF);
        v += w[j] * in[j] / 65535.0;
      }
      uint16_t out[1];
      lut.evaluate(in, out);
      // The 3 units cover the rounding of the nodes and of each interpolation step.
      EXPECT_NEAR(out[0], v / sum * 65535, 3.0) << inputs;
    }
  }
}

TEST(cLUT, MatrixStageIdentityTolerance) {
  cLUT lut(0, 3, 3);
  int32_t m[9] = {65536, 0, 0, 0, 65536, 0, 0, 0, 65536};
  // A deviation of 6 in 65536 still counts as identity, one of 7 does not.
  m[4] += 6;
  lut.setMatrixStage(cLUT::kMainMatrix, m, nullptr);
  EXPECT_FALSE(lut.flags() & cLUT::kMainMatrix);
  m[4] += 1;
  lut.setMatrixStage(cLUT::kMainMatrix, m, nullptr);
  EXPECT_TRUE(lut.flags() & cLUT::kMainMatrix);
  EXPECT_EQ(lut.mainMatrix()[4], 65543);

  const int32_t id[9] = {65536, 0, 0, 0, 65536, 0, 0, 0, 65536};
  // Offsets get no such tolerance: a single unit keeps the stage, and setting zero offsets
  // afterwards must clear the flag again.
  const int32_t off[3] = {0, 1, 0};
  lut.setMatrixStage(cLUT::kOutputMatrix, id, off);
  EXPECT_TRUE(lut.flags() & cLUT::kOutputMatrix);
  const int32_t zero[3] = {0, 0, 0};
  lut.setMatrixStage(cLUT::kOutputMatrix, id, zero);
  EXPECT_FALSE(lut.flags() & cLUT::kOutputMatrix);
}

TEST(cLUT, MatrixStepAndGrayAxisCorrection) {
  cLUT lut(0, 3, 3);
  // Swap channels 0 and 1, halve channel 2.
  const int32_t m[9] = {0, 65536, 0, 65536, 0, 0, 0, 0, 32768};
  lut.setMatrixStage(cLUT::kMainMatrix, m, nullptr);
  const uint16_t in[3] = {1000, 65535, 40000};
  uint16_t out[3];
  lut.evaluate(in, out);
  EXPECT_EQ(out[0], 65535);
  EXPECT_EQ(out[1], 1000);
  EXPECT_EQ(out[2], 20001);  // 40000 becomes 40001 in fixed point

  // Channels 1 and 2 are doubled, so 128 comes out as 256 without the correction and as 0 with it.
  // Channel 0 is at full scale both times.
  const int32_t id2[9] = {65536, 0, 0, 0, 65536 * 2, 0, 0, 0, 65536 * 2};
  lut.setMatrixStage(cLUT::kMainMatrix, id2, nullptr);
  lut.setGrayAxisCorrection(true);
  const uint16_t white[3] = {65535, 128, 128};
  lut.evaluate(white, out);
  EXPECT_EQ(out[0], 65535);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 0);
  lut.setGrayAxisCorrection(false);
  lut.evaluate(white, out);
  EXPECT_EQ(out[1], 256);
}

// Both directions scale by 257/256 or its inverse. 0xFF00 is 65280 and becomes exactly 65535,
// while 0xFF80 would go beyond and has to be clipped. Only one flag is set on each object, since
// both together cancel.
TEST(cLUT, LabEncodingConversions) {
  cLUT v2to4(0, 3, 3);
  const int32_t id[9] = {65536, 0, 0, 0, 65536, 0, 0, 0, 65536};
  const int32_t off[3] = {0, 0, 1};  // keeps the general routine in play
  v2to4.setMatrixStage(cLUT::kOutputMatrix, id, off);
  v2to4.setFlag(cLUT::kLabV2ToV4, true);
  struct Row {
    uint16_t in, v4;
  } rows[] = {{0xFF00, 0xFFFF}, {0xFF80, 0xFFFF}, {0, 0}, {0x8000, 0x8080}};
  for (const Row& r : rows) {
    const uint16_t in[3] = {r.in, 0, 0};
    uint16_t out[3];
    v2to4.evaluate(in, out);
    EXPECT_EQ(out[0], r.v4) << r.in;
  }
  cLUT v4to2(0, 3, 3);
  v4to2.setMatrixStage(cLUT::kOutputMatrix, id, off);
  v4to2.setFlag(cLUT::kLabV4ToV2, true);
  const uint16_t in[3] = {0xFFFF, 0x8080, 0};
  uint16_t out[3];
  v4to2.evaluate(in, out);
  EXPECT_EQ(out[0], 0xFF00);
  EXPECT_EQ(out[1], 0x8000);
}

TEST(cLUT, CurveStagesWrapTheGrid) {
  cLUT lut = coordinateGrid(2, 3, false);
  sCurve inv[16];
  for (int k = 0; k < 3; ++k) inv[k].samples = {65535, 0};
  lut.setCurveStage(cLUT::kStageInput, inv);
  // The highest index of a two-entry curve.
  EXPECT_EQ(lut.curveIndex(cLUT::kStageInput).range, 1u);
  const uint16_t in[3] = {0, 65535, 1000};
  uint16_t out[3];
  lut.evaluate(in, out);
  EXPECT_EQ(out[0], 65535);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 64535);
  // The same inversion after the grid undoes the first: 1000 goes to 64535 and back.
  lut.setCurveStage(cLUT::kStageOutput, inv);
  lut.evaluate(in, out);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[2], 1000);
}

// The sampler gets each node's input position, its output values and the caller's pointer. Having
// it write a mix of in[2], a constant and in[0] shows both which node is being visited and where
// the values land.
TEST(cLUT, SampleClutVisitsEveryNodeInOrder) {
  cLUT lut(3, 3, 3);
  struct Cargo {
    std::vector<std::array<uint16_t, 3>> seen;
  } cargo;
  auto sampler = [](const uint16_t* in, uint16_t* out, void* c) {
    static_cast<Cargo*>(c)->seen.push_back({in[0], in[1], in[2]});
    out[0] = in[2];
    out[1] = 7;
    out[2] = in[0];
    return true;
  };
  ASSERT_TRUE(lut.sampleClut(sampler, &cargo, cLUT::kSampleInspectOnly));
  ASSERT_EQ(cargo.seen.size(), 27u);
  // The second call already moves the last axis, whose middle node of three is 32768.
  EXPECT_EQ(cargo.seen[1], (std::array<uint16_t, 3>{0, 0, 32768}));
  EXPECT_EQ(cargo.seen[26], (std::array<uint16_t, 3>{65535, 65535, 65535}));
  for (uint16_t v : lut.clut()) EXPECT_EQ(v, 0);  // inspect only

  // The same sampler without the flag; this time node 1, at entry 3, receives what it writes.
  ASSERT_TRUE(lut.sampleClut(sampler, &cargo, 0));
  EXPECT_EQ(lut.clut()[3 * 1 + 0], 32768);
  EXPECT_EQ(lut.clut()[3 * 1 + 1], 7);

  int calls = 0;
  // Returns true four times and false on the fifth call, which must end the walk at once and be
  // passed on as the result.
  auto stop = [](const uint16_t*, uint16_t*, void* c) { return ++*static_cast<int*>(c) < 5; };
  EXPECT_FALSE(lut.sampleClut(stop, &calls, 0));
  EXPECT_EQ(calls, 5);
}

TEST(cLUT, EvalReverseFindsTheInputOfALabTarget) {
  cLUT invalid;
  {
    Tavro::Test::MessageCapture capture;
    // The nines show that a failed call leaves the result array alone.
    uint16_t target[4] = {1, 2, 3, 0}, result[4] = {9, 9, 9, 9};
    EXPECT_EQ(invalid.EvalReverse(target, result, nullptr), 0.0f);
    EXPECT_TRUE(capture.contains("cLUT::EvalReverse, LUT is not valid\n")) << capture.joined();
    EXPECT_EQ(result[0], 9);
  }
  // Device to Lab: L from channel 0, a and b offsets from channels 1 and 2.
  cLUT lut(9, 3, 3);
  // An invertible device model in which each channel drives one Lab component. The outputs for a
  // and b stay between 16384 and 49151, so the goal has to lie inside that span for the error to
  // come near zero.
  auto fill = [](const uint16_t* in, uint16_t* out, void*) {
    out[0] = static_cast<uint16_t>(in[0] * 65280.0 / 65535 + 0.5);
    out[1] = static_cast<uint16_t>(16384 + in[1] / 2);
    out[2] = static_cast<uint16_t>(16384 + in[2] / 2);
    return true;
  };
  lut.sampleClut(fill, nullptr, 0);
  const sCIELab goal{60, 10, -20};
  const auto enc = labToEncoded16(goal);
  const uint16_t target[4] = {enc[0], enc[1], enc[2], 0};
  uint16_t result[4] = {};
  const float err = lut.EvalReverse(target, result, nullptr);
  EXPECT_LT(err, 0.1f);
  uint16_t out[3];
  lut.evaluate(result, out);
  // Runs the found input forward again, so that the search is not judged by its own error figure
  // alone.
  EXPECT_LT(deltaE(encoded16ToLab(out), goal), 0.1f);
}

TEST(cLUT, PatchNodeHitsOnlyWholeNodes) {
  for (int g : {2, 9, 17, 33, 65}) {
    cLUT lut(g, 3, 3);
    const uint16_t w[3] = {11, 22, 33};
    // The two corners fall on nodes for every grid size, so both writes must land, in the first
    // and the last three entries.
    const uint16_t lo[3] = {0, 0, 0}, hi[3] = {65535, 65535, 65535};
    lut.patchNode(lo, w, 3, 3);
    lut.patchNode(hi, w, 3, 3);
    EXPECT_EQ(lut.clut()[0], 11) << g;
    EXPECT_EQ(lut.clut()[lut.clut().size() - 1], 33) << g;
    EXPECT_EQ(lut.clut()[lut.clut().size() - 3], 11) << g;
  }
  cLUT lut(33, 3, 3);
  // On 33 points the middle node lies at 32767.5, which no 16-bit value meets. 32768 is just off
  // it, so nothing may be written.
  const uint16_t mid[3] = {32768, 32768, 32768}, w[3] = {5, 5, 5};
  lut.patchNode(mid, w, 3, 3);
  for (uint16_t v : lut.clut()) ASSERT_EQ(v, 0);
  Tavro::Test::MessageCapture capture;
  // Three inputs with two outputs do not match the LUT, and exactly one message is expected.
  lut.patchNode(mid, w, 3, 2);
  EXPECT_EQ(capture.messages().size(), 1);
  EXPECT_TRUE(capture.messages().value(0).contains(QStringLiteral("Channels are not supported on PatchLUT")));
}

TEST(cLUT, PerAxisGridSizes) {
  const uint32_t grid[3] = {2, 3, 5};
  cLUT lut;
  lut.allocateClut(grid, 3, 1);
  ASSERT_EQ(lut.clut().size(), 30u);
  // Node value = the third coordinate: only axis 2 matters.
  auto& t = lut.clutTable();
  // The remainder by 5 is the coordinate on the last axis, giving nodes at 0, 16383, 32767, 49151
  // and 65535. If the sizes 2, 3 and 5 were applied in another order, the first two inputs would
  // leak into the result.
  for (size_t n = 0; n < t.size(); ++n) t[n] = static_cast<uint16_t>((n % 5) * 65535 / 4);
  const uint16_t in[3] = {65535, 65535, 32768};
  uint16_t out[1];
  lut.evaluate(in, out);
  EXPECT_NEAR(out[0], 32768, 2);
  const uint16_t in2[3] = {12345, 40000, 16384};
  lut.evaluate(in2, out);
  EXPECT_NEAR(out[0], 16384, 2);
}

/*
 * Builds ICC profiles in memory around one or a few tags, loads them through cProfile and checks
 * what the loader makes of the LUT elements. Mft and MAB write the element bytes, load() wraps
 * them in a profile and returns the outcome with the captured messages, and Result::lut() fetches
 * the parsed cLUT by tag signature. Tests then look at its flags, tables and matrices or run
 * evaluate() on a few colours. The profile's colour space, PCS and version are part of each case,
 * since the loader adjusts Lab data by them. The builders can also emit headers that disagree with
 * their bodies, which is how the rejection cases are made.
 */
#include "cmm/Profile.h"
#include "tests/cmm/IccBuilder.h"
#include "tests/cmm/MessageCapture.h"

#include <gtest/gtest.h>

using namespace Tavro::CMM;
using namespace Tavro::Test;

namespace {

struct Result {
  cProfile::ptr_t profile;
  bool ok;
  QStringList messages;
  // iccSig takes a five-byte literal, so the four characters are put back into such an array with
  // a closing zero. sig must therefore have at least four characters.
  const cLUT* lut(const char* sig) const { return profile->tagAs<cLUT>(iccSig({sig[0], sig[1], sig[2], sig[3], 0})); }
};

// The defaults describe a version 2.1 RGB profile with a Lab PCS. Tests that want the Lab
// adjustments out of the way pass "XYZ " as PCS.
Result load(const std::vector<Tag>& tags, const std::string& cs = "RGB ", const std::string& pcs = "Lab ",
            uint32_t version = 0x02100000) {
  ProfileLayout layout;
  layout.deviceClass = "prtr";
  layout.colorSpace = cs;
  layout.pcs = pcs;
  layout.version = version;
  layout.tags = tags;
  const std::vector<uint8_t> bytes = makeProfile(layout);
  // Starts after makeProfile(), so that only what loading reports is recorded, and is read before
  // it goes out of scope.
  MessageCapture capture;
  cProfile::ptr_t p(new cProfile);
  const bool ok = p->loadFromMemory(bytes.data(), bytes.size());
  return {p, ok, capture.messages()};
}

const int32_t kIdentity[9] = {65536, 0, 0, 0, 65536, 0, 0, 0, 65536};

// Writes an mft1 or mft2 element. The declared* values replace only the header bytes; the body is
// always sized by in, out and grid. A test can so announce 20 outputs while the bytes hold 16. A
// value of -1 means that the header tells the truth.
struct Mft {
  int in = 3, out = 3, grid = 2;
  // Two pointers in braces select the iterator-range constructor, because a pointer does not
  // convert to an int32_t element; the result is the nine matrix entries.
  std::vector<int32_t> matrix{kIdentity, kIdentity + 9};
  int inEntries = 256, outEntries = 256;  // mft2 only
  bool eightBit = true;
  int declaredIn = -1, declaredOut = -1, declaredGrid = -1;
  // Table contents: identity ramps unless replaced.
  std::vector<std::vector<uint16_t>> inTables, outTables;
  std::vector<uint16_t> clut;  // 16-bit values; mft1 writes the high byte

  std::vector<uint8_t> bytes() const {
    Bytes e = head(eightBit ? "mft1" : "mft2");
    e.u8(declaredIn >= 0 ? declaredIn : in).u8(declaredOut >= 0 ? declaredOut : out);
    e.u8(declaredGrid >= 0 ? declaredGrid : grid).u8(0);
    for (int32_t m : matrix) e.u32(static_cast<uint32_t>(m));
    // An mft1 table has a fixed 256 entries and no count fields, so inEntries and outEntries
    // matter for mft2 alone.
    const int ni = eightBit ? 256 : inEntries, no = eightBit ? 256 : outEntries;
    if (!eightBit) e.u16(ni).u16(no);
    auto table = [&](const std::vector<std::vector<uint16_t>>& t, int ch, int n) {
      for (int i = 0; i < n; ++i) {
        // A channel without a table of its own gets a ramp from 0 to 65535. With 256 entries this
        // is i * 257, whose high byte is i again, so the 8-bit form is an exact identity: entry
        // 100 is 25700, written as 100. A single-entry table would divide by zero and gets 0
        // instead.
        const uint16_t v = ch < static_cast<int>(t.size()) ? t[ch][i]
                                                           : static_cast<uint16_t>(n > 1 ? i * 65535 / (n - 1) : 0);
        if (eightBit)
          e.u8(v >> 8);
        else
          e.u16(v);
      }
    };
    for (int c = 0; c < in; ++c) table(inTables, c, ni);
    // The grid holds out * grid^in values, 3 * 2^3 = 24 by default. Whatever clut does not cover
    // is written as 0.
    size_t entries = out;
    for (int i = 0; i < in; ++i) entries *= grid;
    for (size_t i = 0; i < entries; ++i) {
      const uint16_t v = i < clut.size() ? clut[i] : 0;
      if (eightBit)
        e.u8(v >> 8);
      else
        e.u16(v);
    }
    for (int c = 0; c < out; ++c) table(outTables, c, no);
    return e.b;
  }
};

// The first input varies slowest, as in the element itself: node 5 is binary 101 and holds (65535,
// 0, 65535). Used as a CLUT, the grid passes its input through, so a test sees the other stages
// alone.
std::vector<uint16_t> corners3() {
  // 2-point grid holding its corner coordinates.
  std::vector<uint16_t> t;
  for (int n = 0; n < 8; ++n)
    for (int k = 0; k < 3; ++k) t.push_back((n >> (2 - k)) & 1 ? 0xFFFF : 0);
  return t;
}

// Each curve is padded to a four-byte boundary, because the next one starts there.
std::vector<uint8_t> curveSet(const std::vector<std::vector<uint8_t>>& curves) {
  Bytes b;
  for (const auto& c : curves) {
    b.raw(c);
    b.pad4();
  }
  return b.b;
}

// The head takes 20 bytes: 16 grid sizes, with 0 for unused axes, then the precision byte and
// three zeros. Only precision 1 writes single bytes; any other value, even an invalid one, goes
// with 16-bit entries.
std::vector<uint8_t> clutElement(const std::vector<uint8_t>& grids, int precision,
                                 const std::vector<uint16_t>& entries) {
  Bytes b;
  for (int i = 0; i < 16; ++i) b.u8(i < static_cast<int>(grids.size()) ? grids[i] : 0);
  b.u8(precision).u8(0).u8(0).u8(0);
  for (uint16_t v : entries) precision == 1 ? b.u8(v >> 8) : b.u16(v);
  b.pad4();
  return b.b;
}

// Writes an mAB or mBA element from ready-made parts. An empty part gets offset 0, which marks it
// as absent, and takes no space.
struct MAB {
  bool aToB = true;
  int in = 3, out = 3;
  std::vector<uint8_t> b, matrix, m, clut, a;
  std::vector<uint8_t> bytes() const {
    Bytes e = head(aToB ? "mAB " : "mBA ");
    e.u8(in).u8(out).u16(0);
    // The parts begin after 8 bytes of type head, 4 of channel counts and padding, and five 4-byte
    // offsets. The offsets stay aligned because each part builder returns a multiple of four
    // bytes.
    uint32_t off = 32;
    uint32_t offs[5];
    // This is the order of the offset fields, not the order of processing, and the parts follow in
    // the same order.
    const std::vector<uint8_t>* parts[5] = {&b, &matrix, &m, &clut, &a};
    for (int i = 0; i < 5; ++i) {
      offs[i] = parts[i]->empty() ? 0 : off;
      off += static_cast<uint32_t>(parts[i]->size());
    }
    for (uint32_t o : offs) e.u32(o);
    for (auto* p : parts) e.raw(*p);
    return e.b;
  }
};

// Nine coefficients come first and the three offsets after them, each a 16.16 number, 48 bytes in
// all.
std::vector<uint8_t> matrixElement(const double* m, const double* o) {
  Bytes b;
  for (int i = 0; i < 9; ++i) b.s15(m[i]);
  for (int i = 0; i < 3; ++i) b.s15(o[i]);
  return b.b;
}

}  // namespace

// The body really holds 16 outputs and 100 grid points while the header claims 20 and 200. The
// loader is expected to cut both claims down to these limits, after which sizes and bytes agree
// and the load succeeds.
TEST(Mft1, ClampsGridAndOutputsAndRejectsUnservableInputs) {
  Mft m;
  m.in = 1;
  m.out = 16;
  m.declaredOut = 20;
  m.grid = 100;
  m.declaredGrid = 200;
  Result r = load({{"A2B0", m.bytes()}}, "GRAY", "XYZ ");
  ASSERT_TRUE(r.ok) << r.messages;
  EXPECT_EQ(r.lut("A2B0")->gridPoints(), 100u);
  EXPECT_EQ(r.lut("A2B0")->outputChannels(), 16);

  // Input counts are refused rather than clamped. 2 lies inside the numeric range, yet is as
  // unsupported as 9 and 20.
  for (int inputs : {2, 9, 20}) {
    Mft bad;
    bad.in = 1;
    bad.declaredIn = inputs;
    Result b = load({{"A2B0", bad.bytes()}});
    EXPECT_FALSE(b.ok) << inputs;
    ASSERT_FALSE(b.messages.isEmpty());
    EXPECT_TRUE(b.messages[0].startsWith(QStringLiteral("Unsupported LUT layout"))) << b.messages;
  }
  // A single grid point leaves no interval to interpolate over.
  Mft grid1;
  grid1.grid = 1;
  EXPECT_FALSE(load({{"A2B0", grid1.bytes()}}).ok);
}

// Identity tables must be dropped, not merely flagged off, hence the check for empty samples. The
// XYZ PCS keeps Lab scaling from switching the matrix on.
TEST(Mft1, IdentityTablesLeaveTheCurveStageOff) {
  Mft m;
  m.clut = corners3();
  Result r = load({{"A2B0", m.bytes()}}, "RGB ", "XYZ ");
  ASSERT_TRUE(r.ok) << r.messages;
  const cLUT* lut = r.lut("A2B0");
  EXPECT_FALSE(lut->flags() & cLUT::kInputCurves);
  EXPECT_FALSE(lut->flags() & cLUT::kOutputCurves);
  EXPECT_FALSE(lut->flags() & cLUT::kMainMatrix);
  EXPECT_EQ(lut->typeSignature(), iccSig("mft1"));
  EXPECT_TRUE(lut->curves(cLUT::kStageInput)[0].samples.empty());

  Mft off = m;
  std::vector<uint16_t> t(256);
  for (int i = 0; i < 256; ++i) t[i] = static_cast<uint16_t>(i * 257);
  // The identity test has no tolerance here: 101 in place of 100 in one table must keep the input
  // stage. Only channel 0 gets this table, the others fall back to the ramp.
  t[100] = 101 * 257;  // one 8-bit entry off by one
  off.inTables = {t};
  Result r2 = load({{"A2B0", off.bytes()}}, "RGB ", "XYZ ");
  ASSERT_TRUE(r2.ok);
  EXPECT_TRUE(r2.lut("A2B0")->flags() & cLUT::kInputCurves);
  // The range is the highest index, one less than the 256 entries.
  EXPECT_EQ(r2.lut("A2B0")->curveIndex(cLUT::kStageInput).range, 255u);
  EXPECT_EQ(r2.lut("A2B0")->curves(cLUT::kStageInput)[0].samples[100], 101 * 257);
}

// 8-bit Lab ends at 255 where the 16-bit form ends at 0xFF00. Lab grid values are therefore moved
// up by eight bits, 0x12 to 0x1200, while device values are repeated into both bytes, 0x12 to
// 0x1212. Lab on the input side is scaled by 257/256 through the matrix: 65536 becomes 65792, and
// 0xFF00 becomes 65535.
TEST(Mft1, LabCorrections) {
  Mft m;
  std::vector<uint16_t> clut;
  // Keeps the low byte zero, so the 8-bit form loses nothing; the last value is 0xE100.
  for (int i = 0; i < 24; ++i) clut.push_back(static_cast<uint16_t>(0x1200 + i * 0x0900));
  m.clut = clut;
  Result r = load({{"A2B0", m.bytes()}, {"B2A0", m.bytes()}}, "RGB ", "Lab ");
  ASSERT_TRUE(r.ok) << r.messages;
  for (uint16_t v : r.lut("A2B0")->clut()) EXPECT_EQ(v % 256, 0);
  EXPECT_FALSE(r.lut("A2B0")->flags() & cLUT::kMainMatrix);
  const cLUT* b2a = r.lut("B2A0");
  EXPECT_TRUE(b2a->flags() & cLUT::kMainMatrix);
  EXPECT_EQ(b2a->mainMatrix()[0], 65792);
  EXPECT_EQ(b2a->mainMatrix()[4], 65792);
  EXPECT_EQ(b2a->mainMatrix()[1], 0);
  EXPECT_EQ(b2a->clut()[0], 0x1212);  // widened, not cut

  // Lab colour space and Lab PCS: both corrections.
  Result lab = load({{"A2B0", m.bytes()}}, "Lab ", "Lab ");
  ASSERT_TRUE(lab.ok);
  EXPECT_EQ(lab.lut("A2B0")->mainMatrix()[8], 65792);
  EXPECT_EQ(lab.lut("A2B0")->clut()[0], 0x1200);
  // An XYZ PCS: neither.
  Result xyz = load({{"A2B0", m.bytes()}}, "RGB ", "XYZ ");
  EXPECT_EQ(xyz.lut("A2B0")->clut()[0], 0x1212);
}

TEST(Mft1, LabScalingSaturatesAtTheEndsOfTheMatrixRange) {
  Mft m;
  // 2139095040 * 1.00390625 = 2147450880 still fits; the ends do not.
  m.matrix = {INT32_MIN, INT32_MAX, 0, 0, 65536, 0, 0, 0, 2139095040};
  m.clut = corners3();
  // The Lab colour space is what makes an A2B0 matrix subject to the scaling. Entries pushed past
  // the int32_t range must stop at its ends instead of wrapping to the other sign.
  Result r = load({{"A2B0", m.bytes()}}, "Lab ", "Lab ");
  ASSERT_TRUE(r.ok) << r.messages;
  const int32_t* matrix = r.lut("A2B0")->mainMatrix();
  EXPECT_EQ(matrix[0], INT32_MIN);
  EXPECT_EQ(matrix[1], INT32_MAX);
  EXPECT_EQ(matrix[4], 65792);
  EXPECT_EQ(matrix[8], 2147450880);
}

TEST(Mft1, NonIdentityMatrixIsKeptForThreeInputs) {
  Mft m;
  // Halves the third channel only, so 40000 should come out near 20000 while channel 0 stays
  // exact.
  m.matrix = {65536, 0, 0, 0, 65536, 0, 0, 0, 65536 / 2};
  m.clut = corners3();
  Result r = load({{"A2B0", m.bytes()}}, "RGB ", "XYZ ");
  ASSERT_TRUE(r.ok);
  const cLUT* lut = r.lut("A2B0");
  ASSERT_TRUE(lut->flags() & cLUT::kMainMatrix);
  const uint16_t in[3] = {1000, 2000, 40000};
  uint16_t out[3];
  lut->evaluate(in, out);
  EXPECT_EQ(out[0], 1000);
  EXPECT_NEAR(out[2], 20000, 2);
}

TEST(Mft2, TablesAndEntryCounts) {
  Mft m;
  m.eightBit = false;
  // Zero entries mean no input tables at all, which is accepted and leaves the stage off. One
  // entry, tried at the end, is refused.
  m.inEntries = 0;
  m.outEntries = 2;
  // Falling two-point tables invert the output, so 10000 becomes 65535 - 10000 = 55535.
  m.outTables = {{65535, 0}, {65535, 0}, {65535, 0}};
  m.clut = corners3();
  Result r = load({{"A2B0", m.bytes()}}, "RGB ", "XYZ ");
  ASSERT_TRUE(r.ok) << r.messages;
  const cLUT* lut = r.lut("A2B0");
  EXPECT_FALSE(lut->flags() & cLUT::kInputCurves);
  EXPECT_TRUE(lut->flags() & cLUT::kOutputCurves);
  const uint16_t in[3] = {0, 65535, 10000};
  uint16_t out[3];
  lut->evaluate(in, out);
  EXPECT_EQ(out[0], 65535);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 55535);

  Mft one = m;
  one.inEntries = 1;
  EXPECT_FALSE(load({{"A2B0", one.bytes()}}).ok);
}

TEST(Mft2, ElementsShorterThanTheirTablesFailWithoutAllocating) {
  Mft m;
  m.eightBit = false;
  m.in = 8;
  m.out = 16;
  m.grid = 2;
  std::vector<uint8_t> bytes = m.bytes();
  // Byte 10 is the grid size, after 8 bytes of head and the two channel counts. The declared total
  // is more than 64 bits can count, so a plain product would wrap.
  bytes[10] = 255;  // 255^8 x 16 entries declared
  EXPECT_FALSE(load({{"A2B0", bytes}}).ok);
  bytes = m.bytes();
  // Cuts just the last 16-bit entry of the last output table, the smallest shortfall an mft2 can
  // have.
  bytes.resize(bytes.size() - 2);
  EXPECT_FALSE(load({{"A2B0", bytes}}).ok);
}

// All five parts are present, but an identity matrix with zero offsets must leave no matrix stage.
// The curve stages stay on even where they change nothing, as with the M curves without entries.
TEST(MAB, StagesFromSubElements) {
  MAB e;
  e.a = curveSet({curvElem({0, 65535}), curvElem({0, 65535}), curvElem({0, 65535})});
  e.clut = clutElement({2, 2, 2}, 2, corners3());
  const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, zero[3] = {0, 0, 0}, half[3] = {0, 0.5, 0};
  e.matrix = matrixElement(id, zero);
  e.m = curveSet({curvElem({}), curvElem({}), curvElem({})});
  e.b = curveSet({curvElem({65535, 0}), curvElem({0, 65535}), curvElem({0, 65535})});
  Result r = load({{"A2B0", e.bytes()}}, "RGB ", "XYZ ");
  ASSERT_TRUE(r.ok) << r.messages;
  const cLUT* lut = r.lut("A2B0");
  EXPECT_FALSE(lut->flags() & cLUT::kOutputMatrix);
  EXPECT_TRUE(lut->flags() & cLUT::kInputCurves);
  EXPECT_TRUE(lut->flags() & cLUT::kOutputMCurves);
  EXPECT_TRUE(lut->flags() & cLUT::kOutputCurves);
  EXPECT_EQ(lut->clutPrecision(), 2u);
  const uint16_t in[3] = {1000, 2000, 3000};
  uint16_t out[3];
  lut->evaluate(in, out);
  // Only the first B curve falls, giving 65535 - 1000 = 64535; channel 1 passes unchanged.
  EXPECT_EQ(out[0], 64535);
  EXPECT_EQ(out[1], 2000);

  // The coefficients are still the identity, so it is the 0.5 offset alone that brings the stage
  // back. It is held as 32768 and adds that to the 2000 of channel 1.
  e.matrix = matrixElement(id, half);
  Result r2 = load({{"A2B0", e.bytes()}}, "RGB ", "XYZ ");
  ASSERT_TRUE(r2.ok);
  EXPECT_TRUE(r2.lut("A2B0")->flags() & cLUT::kOutputMatrix);
  EXPECT_EQ(r2.lut("A2B0")->outputOffsets()[1], 32768);
  r2.lut("A2B0")->evaluate(in, out);
  EXPECT_NEAR(out[1], 2000 + 32768, 2);
}

// The curves of a stage share one index, so they need one length. The 256-entry curves are brought
// up to the longest, 1024, and the falling middle curve shows that each channel keeps its own
// shape.
TEST(MAB, UnequalCurveLengthsAreResampled) {
  MAB e;
  std::vector<uint16_t> c256(256), c1024(1024);
  for (int i = 0; i < 256; ++i) c256[i] = static_cast<uint16_t>(i * 257);
  for (int i = 0; i < 1024; ++i) c1024[i] = static_cast<uint16_t>(65535 - i * 65535 / 1023);
  e.a = curveSet({curvElem(c256), curvElem(c1024), curvElem(c256)});
  e.clut = clutElement({2, 2, 2}, 1, corners3());
  e.b = curveSet({curvElem({}), curvElem({}), curvElem({})});
  Result r = load({{"A2B0", e.bytes()}}, "RGB ", "XYZ ");
  ASSERT_TRUE(r.ok) << r.messages;
  const cLUT* lut = r.lut("A2B0");
  EXPECT_EQ(lut->clutPrecision(), 1u);
  EXPECT_EQ(lut->curveIndex(cLUT::kStageInput).count, 1024u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(lut->curves(cLUT::kStageInput)[k].samples.size(), 1024u);
  const uint16_t in[3] = {65535, 65535, 30000};
  uint16_t out[3];
  lut->evaluate(in, out);
  EXPECT_EQ(out[0], 65535);
  EXPECT_EQ(out[1], 0);
  // 64 is about one step between neighbours of a 1024-entry table.
  EXPECT_NEAR(out[2], 30000, 64);
}

TEST(MAB, GridSizesPerDimension) {
  // 2 x 3 x 4 grid, one output holding the last coordinate's index.
  std::vector<uint16_t> entries;
  // The last axis varies fastest. Its four nodes lie at 0, 21845, 43690 and 65535, so the inputs
  // below hit nodes on that axis, and mixed-up axis sizes would give other values.
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 4; ++k) entries.push_back(static_cast<uint16_t>(k * 21845));
  MAB e;
  e.out = 1;
  e.a = curveSet({curvElem({}), curvElem({}), curvElem({})});
  e.clut = clutElement({2, 3, 4}, 2, entries);
  e.b = curveSet({curvElem({})});
  Result r = load({{"A2B0", e.bytes()}}, "RGB ", "XYZ ");
  ASSERT_TRUE(r.ok) << r.messages;
  const cLUT* lut = r.lut("A2B0");
  EXPECT_EQ(lut->clut().size(), 24u);
  for (uint16_t z : {0, 21845, 43690, 65535}) {
    const uint16_t in[3] = {40000, 50000, z};
    uint16_t out[1];
    lut->evaluate(in, out);
    EXPECT_NEAR(out[0], z, 1) << z;
  }
}

TEST(MAB, Version4LabConversions) {
  MAB a2b;
  a2b.a = curveSet({curvElem({}), curvElem({}), curvElem({})});
  a2b.clut = clutElement({2, 2, 2}, 2, corners3());
  a2b.b = curveSet({curvElem({}), curvElem({}), curvElem({})});
  MAB b2a = a2b;
  b2a.aToB = false;
  for (uint32_t version : {0x04200000u, 0x02100000u}) {
    Result r = load({{"A2B0", a2b.bytes()}, {"B2A0", b2a.bytes()}}, "RGB ", "Lab ", version);
    ASSERT_TRUE(r.ok) << r.messages;
    // Masking with both bits makes each comparison exact: an extra conversion fails as surely as a
    // missing one. Version 4 sets kLabV4ToV2 on A2B0 and both bits on B2A0, version 2 sets
    // neither.
    const uint32_t conv = cLUT::kLabV2ToV4 | cLUT::kLabV4ToV2;
    if (version >= 0x04000000u) {
      EXPECT_EQ(r.lut("A2B0")->flags() & conv, cLUT::kLabV4ToV2);
      EXPECT_EQ(r.lut("B2A0")->flags() & conv, conv);
    } else {
      EXPECT_EQ(r.lut("A2B0")->flags() & conv, 0u);
      EXPECT_EQ(r.lut("B2A0")->flags() & conv, 0u);
    }
  }
}

TEST(MAB, MalformedElementsFailCleanly) {
  struct Row {
    const char* what;
    MAB e;
    // Empty when only the failure is checked and not its wording; otherwise compared in full with
    // the first message.
    QString message;
  };
  // A well-formed element, so that each row differs from a loadable one in the named point alone.
  auto base = [] {
    MAB e;
    e.a = curveSet({curvElem({}), curvElem({}), curvElem({})});
    e.clut = clutElement({2, 2, 2}, 2, corners3());
    e.b = curveSet({curvElem({}), curvElem({}), curvElem({})});
    return e;
  };
  std::vector<Row> rows;
  {
    MAB e = base();
    e.clut = clutElement({2, 2, 2}, 3, corners3());
    rows.push_back({"precision", e, QStringLiteral("Unknow CLUT precission of 3")});
  }
  {
    MAB e = base();
    e.clut = clutElement({2, 1, 2}, 2, corners3());
    rows.push_back({"grid 1", e, QStringLiteral("Unsupported LUT layout: 3 inputs, 3 outputs\n")});
  }
  {
    MAB e = base();
    // Declares 255^3 * 3 values of two bytes, about 99 million bytes, over the 48 that are there.
    e.clut = clutElement({255, 255, 255}, 2, corners3());
    rows.push_back({"grid beyond bytes", e, {}});
  }
  {
    MAB e = base();
    e.in = 2;
    rows.push_back({"2 inputs", e, QStringLiteral("Unsupported LUT layout: 2 inputs, 3 outputs\n")});
  }
  {
    MAB e = base();
    e.out = 17;
    rows.push_back({"17 outputs", e, QStringLiteral("Unsupported LUT layout: 3 inputs, 17 outputs\n")});
  }
  {
    MAB e = base();
    e.a = curveSet({curvElem({}), curvElem({})});  // one curve short: runs into nothing
    // With the CLUT and B curves gone, the A curves are the last part and the third has no bytes
    // left to be read from.
    e.clut.clear();
    e.b.clear();
    rows.push_back({"curves past the end", e, {}});
  }
  for (const Row& r : rows) {
    Result res = load({{"A2B0", r.e.bytes()}}, "RGB ", "XYZ ");
    EXPECT_FALSE(res.ok) << r.what;
    if (!r.message.isEmpty()) {
      ASSERT_FALSE(res.messages.isEmpty()) << r.what;
      EXPECT_EQ(res.messages[0], r.message) << r.what;
    }
  }
  // A CLUT element cut short of its 20-byte head.
  MAB e = base();
  // Without curves the CLUT starts right at offset 32, so the cut leaves it 12 bytes.
  e.a.clear();
  e.b.clear();
  std::vector<uint8_t> bytes = e.bytes();
  bytes.resize(32 + 12);
  Result res = load({{"A2B0", bytes}}, "RGB ", "XYZ ");
  EXPECT_FALSE(res.ok);
  ASSERT_FALSE(res.messages.isEmpty());
  EXPECT_EQ(res.messages[0], QStringLiteral("Invalid CLUT structure\n"));
}

TEST(SharedElements, EachEntryGetsTheObjectOfItsOwnSignature) {
  // One mft1 element behind both directions: the corrections still follow
  // each tag's signature.
  Mft m;
  std::vector<uint16_t> clut;
  for (int i = 0; i < 24; ++i) clut.push_back(static_cast<uint16_t>(0x1200 + i * 0x0900));
  m.clut = clut;
  Tag b2a{"B2A0", {}};
  // The index of the tag whose element is reused, here A2B0 at the head of the list.
  b2a.shareWith = 0;
  Result r = load({{"A2B0", m.bytes()}, b2a}, "RGB ", "Lab ");
  ASSERT_TRUE(r.ok) << r.messages;
  EXPECT_EQ(r.lut("A2B0")->clut()[0], 0x1200);
  EXPECT_EQ(r.lut("B2A0")->clut()[0], 0x1212);
  EXPECT_TRUE(r.lut("B2A0")->flags() & cLUT::kMainMatrix);

  // Three TRCs on one element are three equal curves.
  Tag g{"gTRC", {}}, b{"bTRC", {}};
  g.shareWith = b.shareWith = 0;
  Result t = load({{"rTRC", paraElem(3, {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045})}, g, b}, "RGB ", "XYZ ");
  ASSERT_TRUE(t.ok) << t.messages;
  const sCurve* rc = t.profile->tagAs<sCurve>(iccSig("rTRC"));
  const sCurve* bc = t.profile->tagAs<sCurve>(iccSig("bTRC"));
  ASSERT_TRUE(rc && bc);
  // Equal contents but separate objects, since each tag is parsed for itself. Function type 3 in
  // the element reads back as 4.
  EXPECT_NE(rc, bc);
  EXPECT_EQ(rc->samples, bc->samples);
  EXPECT_EQ(bc->type, 4);
}

// For white, a and b are 0x8000, which the matrix turns into 32896, 128 above the middle of the
// scale. The loader should keep the correction only if the profile then maps Lab white nearer to
// white.
TEST(Mft1, GrayAxisCorrectionKeptOnlyWhenItBringsLabWhiteCloser) {
  // 3-point grid in a Lab-PCS RGB profile's B2A0: the 8-bit correction turns
  // the matrix into diag(257/256). With the gray-axis correction Lab white
  // lands exactly on node (2,1,1); without it a little above it.
  auto element = [](std::initializer_list<std::array<int, 3>> whiteNodes) {
    Mft m;
    m.grid = 3;
    // All nodes are black except the listed ones; the index runs with the last axis fastest, three
    // outputs per node.
    m.clut.assign(27 * 3, 0);
    for (const auto& n : whiteNodes)
      for (int k = 0; k < 3; ++k) m.clut[(n[0] * 9 + n[1] * 3 + n[2]) * 3 + k] = 0xFFFF;
    return m.bytes();
  };
  Result onNode = load({{"B2A0", element({{2, 1, 1}})}}, "RGB ", "Lab ");
  ASSERT_TRUE(onNode.ok) << onNode.messages;
  EXPECT_TRUE(onNode.lut("B2A0")->flags() & cLUT::kMainMatrix);
  EXPECT_TRUE(onNode.lut("B2A0")->grayAxisCorrection());
  const uint16_t labWhite[3] = {0xFF00, 0x8000, 0x8000};
  uint16_t out[3];
  onNode.lut("B2A0")->evaluate(labWhite, out);
  EXPECT_GE(out[0], 65530);  // one 16.16 step past the node

  // Here the white nodes lie one step above (2,1,1) in a, b or both. Moving down onto the black
  // node would darken the result, so the correction must stay off.
  Result above = load({{"B2A0", element({{2, 2, 2}, {2, 1, 2}, {2, 2, 1}})}}, "RGB ", "Lab ");
  ASSERT_TRUE(above.ok);
  EXPECT_FALSE(above.lut("B2A0")->grayAxisCorrection());
  // No gray-axis choice for a colour space it does not know.
  Result other = load({{"B2A0", element({{2, 1, 1}})}}, "HSV ", "Lab ");
  ASSERT_TRUE(other.ok);
  EXPECT_FALSE(other.lut("B2A0")->grayAxisCorrection());
}

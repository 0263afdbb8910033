// Which blend family runs on which channel, with which types, opacity and
// flag: the combine functions run against a recording family table whose
// operations stamp their number into every channel they write.

#include "CombinerTestPlanes.h"

#include "document/combiner/CombineAlpha.h"
#include "document/combiner/CombineFn.h"
#include "document/combiner/LayerCombiner.h"

#include "processing/blend/BlendFamilies.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document;
using namespace CombinerTest;
using Tavro::DataStorage::BaseDataProcessing;
using Tavro::DataStorage::BlendFamily;
using Tavro::DataStorage::BlendFamilyTable;

namespace {

// One record for each operation a factory made. The factory fills in family and types; the Stamp
// that belongs to the record adds the rest while it is set up and run.
struct Made {
  BlendFamily family;
  std::vector<int> types;
  float opacity = -1.0f;  // last setOpacity, -1 when never set
  bool inverted = false;  // as seen while processing
  int pieces = 0;
};

// Shared log in order of creation. Stamps refer to it by index, not by pointer, because push_back
// may move the records. It has to be empty before a combine call whose operations are counted or
// read by position.
std::vector<Made> g_made;

// Stamps its number (1-based) into every element it writes.
class Stamp : public BaseDataProcessing {
public:
  explicit Stamp(size_t index) : m_index(index) {}
  void setOpacity(float v) override {
    BaseDataProcessing::setOpacity(v);
    g_made[m_index].opacity = v;
  }
  // Answers from the recorded argument types. The cast to unsigned turns a negative index into a
  // huge one, so it gets 0 just like an index past the end.
  int argType(int i) const override {
    const auto& t = g_made[m_index].types;
    return unsigned(i) < t.size() ? t[unsigned(i)] : 0;
  }
  int classify(const void*, const void*) override { return 0; }
  int classify(const void*, const void*, const void*, const void*) override { return 0; }
  void process(void* d, const void*, const void*, const int32_t* e, int32_t) override { stamp(d, e); }
  void process(void* d, const void*, const void*, const void*, const void*, const int32_t* e, int32_t) override {
    stamp(d, e);
  }

private:
  // Fills a block of e[0] columns by e[1] rows with the marker and notes how the operation was
  // configured at that moment.
  void stamp(void* d, const int32_t* e) {
    Made& m = g_made[m_index];
    // Read here and not at creation, because the factory receives types only and the flag can be
    // set on the operation only afterwards.
    m.inverted = inverted;
    ++m.pieces;
    // Counting from 1 keeps a stamp apart from a zeroed element: the first operation made writes
    // 1, the second 2.
    const double marker = double(m_index + 1);
    for (int y = 0; y < e[1]; ++y)
      for (int x = 0; x < e[0]; ++x) {
        // Rows lie 64 elements apart however narrow the block is. With two-byte elements, x = 3
        // and y = 1 gives (64 + 3) * 2 = byte 134.
        char* p = static_cast<char*>(d) + (y * 64 + x) * sizeOf(m.types[0]);
        if (m.types[0] == -1)
          *reinterpret_cast<uint8_t*>(p) = uint8_t(marker);
        else if (m.types[0] == -2)
          *reinterpret_cast<uint16_t*>(p) = uint16_t(marker);
        else
          *reinterpret_cast<float*>(p) = float(marker);
      }
  }
  size_t m_index;
};

// The family is a template argument, so each instantiation is a plain function that fits a table
// slot and still knows which family it stands for. The five types are destination, first colour
// and alpha, second colour and alpha.
template <BlendFamily F>
BaseDataProcessing::ptr_t record5(int d, int x1, int a1, int x2, int a2) {
  // The record goes in first, since the Stamp takes the index of the last entry.
  g_made.push_back({F, {d, x1, a1, x2, a2}});
  return BaseDataProcessing::ptr_t(new Stamp(g_made.size() - 1));
}
// The same for families with three arguments: destination, source and mask.
template <BlendFamily F>
BaseDataProcessing::ptr_t record3(int d, int s, int m) {
  g_made.push_back({F, {d, s, m}});
  return BaseDataProcessing::ptr_t(new Stamp(g_made.size() - 1));
}

// Expands to one set call per listed family, each with its own instantiation of the recorder.
template <BlendFamily... F>
void setAll(BlendFamilyTable& t) {
  (t.set(F, &record5<F>), ...);
}

// Every separable family used by the modes below gets a recorder. CopyNotZero is set apart because
// its factory takes three types instead of five.
BlendFamilyTable recordingTable() {
  BlendFamilyTable t;
  using B = BlendFamily;
  setAll<B::Normal, B::Overlay, B::HardLight, B::SoftLight, B::LinearLight, B::HardMix, B::VividLight, B::PinLight,
         B::Lighten, B::Darken, B::Screen, B::Multiply, B::ColorDodge, B::ColorBurn, B::Plus, B::LinearBurn, B::PlusAb,
         B::Subtract, B::Divide, B::Difference, B::Exclusion>(t);
  t.set(B::CopyNotZero, &record3<B::CopyNotZero>);
  return t;
}

// Installs a table for one test and puts the previous one back.
struct Installed {
  // The table is copied into the member first, and the address of that member is installed, so a
  // temporary can be passed in. The log is cleared so that a test starts without records of an
  // earlier one.
  explicit Installed(const BlendFamilyTable& t) : table(t) {
    previous = Tavro::DataStorage::installBlendFamilies(&table);
    g_made.clear();
  }
  // Runs before the members are destroyed, so the installed pointer never refers to a dead table.
  ~Installed() { Tavro::DataStorage::installBlendFamilies(previous); }
  BlendFamilyTable table;
  const BlendFamilyTable* previous;
};

// Expected behaviour of one blend mode. On CMYK the families of a light and dark pair change
// places, since more ink means darker: mode 11 runs Multiply on RGB and Screen on CMYK. Modes
// without such a partner keep their family, and some of them set the inverted flag instead. With
// plusAb a second operation handles channels 10 and 11.
struct Mode {
  int id;
  BlendFamily main, onCmyk;
  bool invertOnCmyk, plusAb;
};

using B = BlendFamily;
const Mode kModes[] = {
    {2, B::Normal, B::Normal, false, false},
    {10, B::Darken, B::Lighten, false, true},
    {11, B::Multiply, B::Screen, false, true},
    {12, B::ColorBurn, B::ColorDodge, false, true},
    {13, B::LinearBurn, B::LinearBurn, true, true},
    {20, B::Lighten, B::Darken, false, true},
    {21, B::Screen, B::Multiply, false, true},
    {22, B::ColorDodge, B::ColorBurn, false, true},
    {23, B::Plus, B::Plus, true, true},
    {30, B::Overlay, B::Overlay, false, false},
    {31, B::SoftLight, B::SoftLight, false, false},
    {32, B::HardLight, B::HardLight, false, false},
    {33, B::LinearLight, B::LinearLight, false, false},
    {34, B::VividLight, B::VividLight, false, false},
    {35, B::PinLight, B::PinLight, false, false},
    {36, B::HardMix, B::HardMix, false, false},
    {40, B::Difference, B::Difference, true, false},
    {41, B::Exclusion, B::Exclusion, true, false},
    {42, B::Subtract, B::Subtract, true, false},
    {43, B::Divide, B::Divide, true, false},
};

struct Model {
  const char* name;
  // Bit n stands for channel n: 0x1C is channels 2, 3 and 4.
  uint32_t mask;  // colour ids of the backdrop (alpha and extras added)
  bool cmyk;
};

// The last model holds both RGB and CMYK channels and is expected to behave as not CMYK, so the
// presence of ink channels alone does not switch the family.
const Model kModels[] = {
    {"grey", 0x2, false},  {"RGB", 0x1C, false},       {"CMYK with extras", 0x1E0 | 0xC000, true},
    {"Lab", 0xE00, false}, {"RGB+CMYK", 0x1FC, false},
};

// Tiles are 64 wide, so 70 columns leave a second tile column of 6 and an operation has to run on
// more than one piece.
constexpr int kW = 70, kH = 3;  // two tile columns
constexpr int kAlpha = 13;
constexpr float kOpacity = 0.625f;

// Backdrop and destination 16-bit, source colour 8-bit, source alpha float:
// every one of the five types is told apart.
struct Scene {
  // The source keeps only ids 1 to 12 of the mask. Its alpha is passed as a separate channel, and
  // extras such as 14 and 15 exist in the backdrop alone.
  explicit Scene(uint32_t colour)
      : plane(colour | 1u << kAlpha, kTypeU16, kW, kH),
        source(colour & 0x1FFE, kTypeU8, kW, kH),
        sourceAlpha(kW, kH, kTypeF32) {
    // In 16 bits 0.25 is stored as 16384 and the alpha of 0.5 below as 32768, the raw values by
    // which the tests recognise an untouched channel.
    for (int id = 1; id < 16; ++id)
      if (plane.hasChannel(id)) fillChannel(*plane.writableChannel(id), 0.25);
    fillChannel(*plane.writableChannel(kAlpha), 0.5);
    for (int id = 1; id < 13; ++id)
      if (source.hasChannel(id)) fillChannel(*source.writableChannel(id), 0.75);
    fillChannel(sourceAlpha, 1.0);
    region.add(Rect(0, 0, kW, kH));
  }
  // The plane is both backdrop and destination, so a channel that is not written keeps its
  // backdrop value. Both offsets are zero, which lines source and alpha up with the plane.
  void combine(CombineFn fn, uint32_t channels) {
    const Tavro::Detail::PointT<int> zero;
    fn(plane, region, channels, plane, plane.channel(kAlpha), source, &sourceAlpha, &zero, &zero, kOpacity, &cache);
  }
  PixelPlane plane, source;
  DataChannel sourceAlpha;
  Tavro::Detail::Region region;
  WorkingPlaneCache cache;
};

}  // namespace

TEST(SeparableCombine, EveryModeAndModelRunsTheRightFamilyPerChannel) {
  Installed rec(recordingTable());
  for (const Mode& mode : kModes) {
    for (const Model& model : kModels) {
      SCOPED_TRACE(testing::Message() << "mode " << mode.id << ", " << model.name);
      g_made.clear();
      Scene s(model.mask);
      // Asks for every channel except bit 0, whether the planes have it or not.
      const uint32_t channels = 0xFFFFFFFEu;
      s.combine(LayerCombiner::CombineFunction(mode.id), channels);

      // The chroma operation follows the channel set, which asks for a and b.
      const size_t expectedOps = mode.plusAb ? 2 : 1;
      ASSERT_EQ(g_made.size(), expectedOps);
      const Made& main = g_made[0];
      EXPECT_EQ(main.family, model.cmyk ? mode.onCmyk : mode.main);
      // Destination, backdrop and backdrop alpha are 16-bit (-2), the source colour 8-bit (-1) and
      // its alpha float (-3), so swapped arguments would show.
      EXPECT_EQ(main.types, (std::vector<int>{-2, -2, -2, -1, -3}));
      EXPECT_EQ(main.opacity, kOpacity);
      EXPECT_EQ(main.inverted, mode.invertOnCmyk && model.cmyk);
      if (expectedOps == 2) {
        EXPECT_EQ(g_made[1].family, B::PlusAb);
        EXPECT_EQ(g_made[1].types, main.types);
        EXPECT_EQ(g_made[1].opacity, kOpacity);
        EXPECT_FALSE(g_made[1].inverted);
      }
      // Both corners are read because (0, 0) and (69, 2) lie in different tile columns. Channels
      // 10 and 11 carry the second operation's stamp, also for models that have no such channels
      // to check.
      for (int id = 1; id < 16; ++id) {
        if (!s.plane.hasChannel(id) || id == kAlpha) continue;
        const bool chroma = expectedOps == 2 && (id == 10 || id == 11);
        const double expected = id >= 13 ? 16384.0 : chroma ? 2.0 : 1.0;  // extras keep 0.25
        EXPECT_EQ(raw(*s.plane.channel(id), 0, 0), expected) << "channel " << id;
        EXPECT_EQ(raw(*s.plane.channel(id), kW - 1, kH - 1), expected) << "channel " << id;
      }
      // The alpha step: 0.5 + k - 0.5 k.
      EXPECT_NEAR(pixel(*s.plane.channel(kAlpha), 3, 1), 0.5 + kOpacity * 0.5, 1.0 / 65535);
    }
  }
}

// A colour channel is written only if it is requested and present in both planes; alpha changes
// only if bit 13 is requested. In the last row 0xC001 asks for bits 0, 14 and 15, which have no
// effect, and 0x10 leaves just channel 4.
TEST(SeparableCombine, OnlyTheRequestedChannelsThatBothPlanesHold) {
  Installed rec(recordingTable());
  struct Case {
    const char* what;
    uint32_t channels;
    uint32_t sourceColour;
    std::vector<int> stamped, kept;
    bool alphaChanged;
  } const cases[] = {
      {"source without blue", 0x201C, 0xC, {2, 3}, {4}, true},
      {"colour only", 0x1C, 0x1C, {2, 3, 4}, {}, false},
      {"alpha only", 0x2000, 0x1C, {}, {2, 3, 4}, true},
      {"empty set", 0, 0x1C, {}, {2, 3, 4}, false},
      {"bit 0 and extras ignored", 0xC001 | 0x10, 0x1C, {4}, {2, 3}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    g_made.clear();
    Scene s(0x1C);
    // Replaces the source the Scene built, so that it may lack channels the backdrop has.
    s.source = PixelPlane(k.sourceColour, kTypeU8, kW, kH);
    for (int id = 2; id <= 4; ++id)
      if (s.source.hasChannel(id)) fillChannel(*s.source.writableChannel(id), 0.75);
    s.combine(&CombineHardLight, k.channels);
    ASSERT_EQ(g_made.size(), 1u);  // made and released even without colour bits
    for (int id : k.stamped) EXPECT_EQ(raw(*s.plane.channel(id), 5, 1), 1.0) << id;
    for (int id : k.kept) EXPECT_EQ(raw(*s.plane.channel(id), 5, 1), 16384.0) << id;
    // 32768 is the initial alpha of 0.5; any other value means the alpha step ran.
    EXPECT_EQ(raw(*s.plane.channel(kAlpha), 5, 1) != 32768.0, k.alphaChanged);
  }
}

// Dissolve uses the three-argument family with the source alpha as mask. The recorded opacity
// stays at its initial -1, which proves that setOpacity was not called.
TEST(SeparableCombine, DissolveCopiesThroughTheSourceAlphaWithoutOpacity) {
  Installed rec(recordingTable());
  Scene s(0x1C);
  s.combine(&CombineDissolve, 0x201C);
  ASSERT_EQ(g_made.size(), 1u);
  EXPECT_EQ(g_made[0].family, B::CopyNotZero);
  EXPECT_EQ(g_made[0].types, (std::vector<int>{-2, -1, -3}));
  EXPECT_EQ(g_made[0].opacity, -1.0f);
  for (int id = 2; id <= 4; ++id) EXPECT_EQ(raw(*s.plane.channel(id), 0, 0), 1.0);
}

// A mode needs all its families, not just the one for the current model: Multiply (11) falls back
// on an RGB plane although only its CMYK side uses Screen. Modes 10 and 32 do not involve Screen
// and stay as they are.
TEST(SeparableCombine, AModeWithAMissingFamilyRunsNormal) {
  BlendFamilyTable partial = recordingTable();
  // The cast selects the five-argument overload of set, which a bare nullptr would not name.
  partial.set(B::Screen, Tavro::DataStorage::BlendFactory5(nullptr));
  Installed rec(partial);
  struct Case {
    int mode;
    B expected;
  } const cases[] = {{11, B::Normal}, {21, B::Normal}, {10, B::Darken}, {32, B::HardLight}};
  for (const Case& k : cases) {
    g_made.clear();
    Scene s(0x1C);
    s.combine(LayerCombiner::CombineFunction(k.mode), 0x201C);
    ASSERT_EQ(g_made.size(), 1u) << k.mode;
    EXPECT_EQ(g_made[0].family, k.expected) << k.mode;
  }
}

// A factory that is present but returns no operation differs from a missing one. Channel 9 is
// still blended, while 10 and 11 keep their backdrop; under a fallback to Normal they would have
// been stamped too.
TEST(SeparableCombine, AFactoryWithoutAnOperationSkipsItsChannels) {
  BlendFamilyTable t = recordingTable();
  t.set(B::PlusAb,
        Tavro::DataStorage::BlendFactory5([](int, int, int, int, int) { return BaseDataProcessing::ptr_t(); }));
  Installed rec(t);
  Scene s(0xE00);
  s.combine(&CombineMultiply, 0x2E00);
  EXPECT_EQ(raw(*s.plane.channel(9), 0, 0), 1.0);
  EXPECT_EQ(raw(*s.plane.channel(10), 0, 0), 16384.0);
  EXPECT_EQ(raw(*s.plane.channel(11), 0, 0), 16384.0);
}

// With the families built in, every mode whose family is absent gives the
// bytes of Normal.
TEST(SeparableCombine, MissingFamiliesGiveNormalBytes) {
  const Tavro::DataStorage::BlendFamilyTable& built = Tavro::DataStorage::builtInBlendFamilies();
  for (const CombinerModeInfo& row : CombinerModes) {
    const CombineFn fn = LayerCombiner::CombineFunction(row.id);
    // Normal is the reference itself, so comparing it would prove nothing.
    if (!fn || row.id == 2 || row.id == 3) continue;
    bool present = true;
    // A mode counts as present only if both its families, and PlusAb where needed, are built in.
    // Ids without a row in kModes stay present unless the next check decides otherwise.
    for (const Mode& m : kModes)
      if (m.id == row.id) present = built.five(m.main) && built.five(m.onCmyk) && (!m.plusAb || built.five(B::PlusAb));
    if (row.id >= 14 && (row.id == 14 || row.id == 24 || row.id >= 51)) present = built.six(B::HSL) != nullptr;
    if (present) continue;
    // One RGB and one CMYK mask, so the fallback is checked on both sides of the family choice.
    for (const uint32_t colour : {0x1Cu, 0x1E0u}) {
      SCOPED_TRACE(testing::Message() << row.name << " mask " << colour);
      // Builds identical planes from formulas on each call, so two runs can differ only through
      // the function passed in.
      auto run = [&](CombineFn f) {
        PixelPlane plane(colour | 0x2000, kTypeU8, kW, kH);
        PixelPlane source(colour, kTypeU8, kW, kH);
        DataChannel alpha(kW, kH, kTypeU8);
        for (int x = 0; x < kW; ++x)
          for (int y = 0; y < kH; ++y) {
            for (int id = 1; id < 13; ++id)
              if (plane.hasChannel(id)) {
                // The remainder keeps every value in 0 to 255, so it fits a byte after the
                // division: x = 40 with id 2 gives 306 % 256 = 50.
                setPixel(*plane.writableChannel(id), x, y, ((x * 7 + id * 13) % 256) / 255.0);
                setPixel(*source.writableChannel(id), x, y, ((x * 11 + y * 5 + id) % 256) / 255.0);
              }
            setPixel(*plane.writableChannel(13), x, y, ((x * 3) % 256) / 255.0);
            setPixel(alpha, x, y, ((x * 9 + 40) % 256) / 255.0);
          }
        Tavro::Detail::Region region;
        // Leaves columns at the left and right edge outside the region. The whole planes are
        // compared afterwards, so these columns count as well.
        region.add(Rect(1, 0, kW - 2, kH));
        const Tavro::Detail::PointT<int> zero;
        WorkingPlaneCache cache;
        f(plane, region, 0x3FFE, plane, plane.channel(13), source, &alpha, &zero, &zero, 0.7f, &cache);
        std::vector<std::vector<uint8_t>> out;
        for (int id = 1; id <= 13; ++id)
          if (plane.hasChannel(id)) out.push_back(bytes(*plane.channel(id)));
        return out;
      };
      EXPECT_EQ(run(fn), run(&CombineNormal));
    }
  }
}

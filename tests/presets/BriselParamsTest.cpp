/*
 * Pins how parameter records are read from property trees, written back, and turned to and from
 * INFO text, colour text and four-character codes. Small helpers build trees of items holding a
 * value (v) and a name (n), and pass them through readParams or writeParams. The two-argument
 * readParams reports trouble to the log, while the three-argument form fills a list of notes
 * instead, so tests of the log must go through read(). Message texts, float results and the
 * written layout are compared exactly, so a change of wording, arithmetic order or item order
 * shows up here.
 */
#include "core/InfoText.h"
#include "presets/BriselParams.h"
#include "presets/ParamTree.h"
#include "tests/presets/FreshParams.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace Tavro::Document::Filters;
namespace pt = boost::property_tree;

using Tavro::Test::LogCapture;

// Builds an item with just v and n. Written items also carry t and f, but reading gets by without
// them, as the tests built on this helper show.
pt::ptree item(const std::string& n, const std::string& v) {
  pt::ptree i;
  i.put("v", v);
  i.put("n", n);
  return i;
}

// Appends rather than sets, so repeated names stay separate items in the order given. That order
// matters: a later item of the same name is read over an earlier one.
pt::ptree treeOf(std::initializer_list<std::pair<std::string, std::string>> items) {
  pt::ptree t;
  for (const auto& [n, v] : items) t.push_back({"z", item(n, v)});
  return t;
}

// Starts from values that differ from the initial ones (15, 15 and true), so a field that
// readParams left untouched would be seen. It passes no note list, so problems go to the log.
BriselParams read(const pt::ptree& tree) {
  BriselParams p;
  p.baseBlur = -12345;  // reading must reset whatever was there
  p.glowRadius = 99;
  p.smoothingOn = false;
  readParams(p, tree);
  return p;
}

// With no items, every field checked must hold its initial value, including those spoiled by
// read().
TEST(BriselParams, EmptyTreeGivesInitialValues) {
  const BriselParams p = read(pt::ptree());
  EXPECT_EQ(p.baseBlur, 15);
  EXPECT_EQ(p.detailBlur, 0);
  EXPECT_EQ(p.bigSpotBlur, 0);
  EXPECT_EQ(p.noiseAmount, 0);
  EXPECT_TRUE(p.smoothingOn);
  Tavro::Test::expectFreshFadeAndToneMask(p);
  // A packed value of 0 means no colour; opaque black would be 0xFF000000.
  EXPECT_EQ(p.maskingToneColor3, 0u);
  EXPECT_EQ(p.correctSharpness, 0);
  EXPECT_EQ(p.correctBrightness, 0);
  EXPECT_EQ(p.correctContrast, 0);
  EXPECT_EQ(p.correctHue, 0);
  EXPECT_EQ(p.correctSaturation, 0);
  EXPECT_EQ(p.glowIntensity, 0);
  EXPECT_EQ(p.glowRadius, 15);
  EXPECT_EQ(p.vignetteColor.rgba(), 0xFFFFFFFFu);
  EXPECT_EQ(p.vignetteAmount, 0);
  EXPECT_EQ(p.vignetteDistance, 50);
  EXPECT_EQ(p.vignetteShape, 0);
  EXPECT_EQ(p.vignetteSmoothing, 35);
  EXPECT_EQ(p.vignetteShiftX, 0);
  EXPECT_EQ(p.vignetteShiftY, 0);
}

// Every coded field is clamped to its panel range when read.
struct ClampCase {
  const char* code;
  const char* value;
  // Returns double so that whole-number and float fields fit in one table; both widen to it
  // without loss.
  std::function<double(const BriselParams&)> field;
  double expected;
};

// Each row is read alone. Clamping acts on the number in the text, before scaling: for kMFe, 200
// becomes 100 and then 100 / 100 * 5 + 0.5 = 5.5, -7 becomes 0 and gives 0.5, and 30 gives 2.0.
TEST(BriselParams, ValuesAreClampedToTheirRanges) {
  const ClampCase cases[] = {
      {"kSSm", "99", [](auto& p) { return p.baseBlur; }, 30},
      {"kSSm", "-5", [](auto& p) { return p.baseBlur; }, 0},
      {"kSSm", "30", [](auto& p) { return p.baseBlur; }, 30},
      {"kSDe", "51", [](auto& p) { return p.detailBlur; }, 50},
      {"kSDe", "-1", [](auto& p) { return p.detailBlur; }, 0},
      {"kSBi", "101", [](auto& p) { return p.bigSpotBlur; }, 100},
      {"kSBi", "-1", [](auto& p) { return p.bigSpotBlur; }, 0},
      {"kSNs", "41", [](auto& p) { return p.noiseAmount; }, 40},
      {"kSNs", "-1", [](auto& p) { return p.noiseAmount; }, 0},
      {"kSMO", "150", [](auto& p) { return p.smoothFade; }, 1.0},
      {"kSMO", "-3", [](auto& p) { return p.smoothFade; }, 0.0},
      {"kSMO", "25", [](auto& p) { return p.smoothFade; }, 0.25},
      {"kMFu", "101", [](auto& p) { return p.maskingFuzziness; }, 1.0},
      {"kMFu", "-1", [](auto& p) { return p.maskingFuzziness; }, 0.0},
      {"kMLa", "1000", [](auto& p) { return p.maskingLatitude; }, 1.0},
      {"kMLa", "-1000", [](auto& p) { return p.maskingLatitude; }, 0.0},
      {"kMFe", "200", [](auto& p) { return p.maskingFeathering; }, 5.5},
      {"kMFe", "-7", [](auto& p) { return p.maskingFeathering; }, 0.5},
      {"kMFe", "30", [](auto& p) { return p.maskingFeathering; }, 2.0},
      {"kESh", "51", [](auto& p) { return p.correctSharpness; }, 50},
      {"kESh", "-51", [](auto& p) { return p.correctSharpness; }, -50},
      {"kEBr", "101", [](auto& p) { return p.correctBrightness; }, 100},
      {"kEBr", "-101", [](auto& p) { return p.correctBrightness; }, -100},
      {"kECo", "-80", [](auto& p) { return p.correctContrast; }, -50},
      {"kECo", "80", [](auto& p) { return p.correctContrast; }, 50},
      {"kEHu", "101", [](auto& p) { return p.correctHue; }, 100},
      {"kEHu", "-101", [](auto& p) { return p.correctHue; }, -100},
      {"kESa", "101", [](auto& p) { return p.correctSaturation; }, 100},
      {"kESa", "-101", [](auto& p) { return p.correctSaturation; }, -100},
      {"kGOp", "101", [](auto& p) { return p.glowIntensity; }, 100},
      {"kGOp", "-1", [](auto& p) { return p.glowIntensity; }, 0},
      {"kVAm", "2147483647", [](auto& p) { return p.vignetteAmount; }, 100},
      {"kVAm", "-2147483648", [](auto& p) { return p.vignetteAmount; }, -100},
      {"kVMi", "101", [](auto& p) { return p.vignetteDistance; }, 100},
      {"kVMi", "-1", [](auto& p) { return p.vignetteDistance; }, 0},
      {"kVRn", "101", [](auto& p) { return p.vignetteShape; }, 100},
      {"kVRn", "-101", [](auto& p) { return p.vignetteShape; }, -100},
      {"kVFe", "101", [](auto& p) { return p.vignetteSmoothing; }, 100},
      {"kVFe", "-1", [](auto& p) { return p.vignetteSmoothing; }, 0},
      {"kVSH", "101", [](auto& p) { return p.vignetteShiftX; }, 100},
      {"kVSH", "-101", [](auto& p) { return p.vignetteShiftX; }, -100},
      {"kVSV", "101", [](auto& p) { return p.vignetteShiftY; }, 100},
      {"kVSV", "-101", [](auto& p) { return p.vignetteShiftY; }, -100},
  };
  for (const auto& c : cases) {
    const BriselParams p = read(treeOf({{c.code, c.value}}));
    // The expected value goes through float first, since the fraction fields are floats: a decimal
    // with no exact binary form would otherwise differ from the field in its last bits. The whole
    // numbers here pass through float unchanged.
    EXPECT_EQ(c.field(p), static_cast<double>(static_cast<float>(c.expected))) << c.code << " " << c.value;
  }
}

// Compares with exact equality, so the reader must do the same steps in the same order: divide by
// 100, then multiply by 5, then add 0.5. Multiplying first could round differently for some
// percentages.
TEST(BriselParams, PercentagesScaleInSinglePrecision) {
  for (int v = 0; v <= 100; ++v) {
    const BriselParams p = read(treeOf({{"kSMO", std::to_string(v)}, {"kMFe", std::to_string(v)}}));
    EXPECT_EQ(p.smoothFade, static_cast<float>(v) / 100.0f) << v;
    // Volatile makes each intermediate a stored float, so the compiler can neither keep extra
    // precision nor fuse the multiplication with the addition that follows.
    const volatile float tenth = static_cast<float>(v) / 100.0f;
    const volatile float times5 = tenth * 5.0f;
    EXPECT_EQ(p.maskingFeathering, times5 + 0.5f) << v;
  }
}

// Any number but 1 gives method 2, zero and negatives included; there is no clamping to the nearer
// end, which would turn 0 into 1.
TEST(BriselParams, MaskingMethodIsAutomaticOnlyForOne) {
  const std::pair<const char*, int> cases[] = {{"1", 1}, {"0", 2}, {"2", 2}, {"-1", 2}, {"7", 2}};
  for (const auto& [v, expected] : cases) EXPECT_EQ(read(treeOf({{"kMAu", v}})).maskingMethod, expected) << v;
}

TEST(BriselParams, ToneColoursAreReadFromText) {
  const BriselParams p = read(treeOf({{"kMC1", ""}, {"kMC2", "RGB(1;2;3)"}, {"kMC3", "RGB(300;0;0)"}}));
  EXPECT_EQ(p.maskingToneColor1, 0u);
  EXPECT_EQ(p.maskingToneColor2, 0xFF010203u);
  EXPECT_EQ(p.maskingToneColor3, 0xFF000000u);  // invalid component: opaque black

  pt::ptree out;
  // Writing starts from the packed colours, not the text read. The bad RGB(300;0;0) was stored as
  // opaque black, so it goes out as RGB(0;0;0), while the absent colour goes out as empty text.
  writeParams(p, out);
  std::vector<std::string> colours;
  for (const auto& z : out)
    if (z.second.get<std::string>("t") == "TEXT") colours.push_back(z.second.get<std::string>("v"));
  EXPECT_EQ(colours, (std::vector<std::string>{"", "RGB(1;2;3)", "RGB(0;0;0)"}));
}

// The item holds a signed 32-bit decimal. For example -16711936 has the bits 0xFF00FF00; its low
// 24 bits give 00FF00, and the alpha is set to 255 whatever the top byte was.
TEST(BriselParams, VignetteColourUsesTheLow24Bits) {
  const std::pair<const char*, QRgb> cases[] = {
      {"-1", 0xFFFFFFFFu},
      {"1193046", 0xFF123456u},     // 0x123456
      {"-16711936", 0xFF00FF00u},   // 0xFF00FF00
      {"2131829350", 0xFF112266u},  // 0x7F112266: the top byte is dropped
  };
  for (const auto& [v, rgba] : cases) {
    const BriselParams p = read(treeOf({{"kVCo", v}}));
    EXPECT_EQ(p.vignetteColor.rgba(), rgba) << v;
    EXPECT_EQ(p.vignetteColor.alpha(), 255);
  }
}

TEST(BriselParams, BadItemLogsOnceAndReadingGoesOn) {
  pt::ptree tree;
  tree.push_back({"z", item("kSSm", "20")});
  tree.push_back({"z", item("kSSm", "abc")});  // keeps 20
  tree.push_back({"z", item("kSDe", "10")});

  // Must exist before read() runs, as it has to catch what readParams logs.
  LogCapture log;
  const BriselParams p = read(tree);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].type, QtCriticalMsg);
  EXPECT_EQ(log.lines()[0].category, "default");
  // The logged line is the note's text between a fixed prefix and a line break, so rewording the
  // notes changes the log as well.
  EXPECT_EQ(log.lines()[0].text, "ptree_error caught, kSSm: \"abc\" is not a number; 20 is used instead\n");
  EXPECT_EQ(p.baseBlur, 20);
  EXPECT_EQ(p.detailBlur, 10);
}

// The forms a whole number may take in the text, and the ones it may not:
// each of the latter is noted with the value kept, the initial one here.
TEST(BriselParams, WholeNumbersReadInEveryPlainDecimalFormAndNothingElse) {
  struct Case {
    // The text goes into a kSSm item, whose range is 0 to 30 and whose initial value is 15. A
    // result of 15 therefore means the text was refused.
    const char* value;
    int32_t baseBlur;
    const char* note;  // empty: read as written, without a note
  };
  // The number is judged by its value, not its spelling: 200e-1 is 20 and accepted, 2.05e1 is 20.5
  // and refused. Zero stays zero under any exponent, while 1e-999999999999999999999 is a tiny
  // fraction, so not whole. The 32-bit check comes before the clamp: 2147483647 fits and becomes
  // 30, but 2147483648 is refused and leaves 15.
  const Case cases[] = {
      {"20", 20, ""},
      {"+20", 20, "\"+20\" is read as 20"},
      {"020", 20, "\"020\" is read as 20"},
      {" 20\t", 20, ""},  // blanks around it, as a quoted value may have
      {"20.0", 20, "\"20.0\" is read as 20"},
      {"20.", 20, "\"20.\" is read as 20"},
      {"2e1", 20, "\"2e1\" is read as 20"},
      {"2E+1", 20, "\"2E+1\" is read as 20"},
      {"200e-1", 20, "\"200e-1\" is read as 20"},
      {"0.2e2", 20, "\"0.2e2\" is read as 20"},
      {"-0", 0, "\"-0\" is read as 0"},
      {"-0.0e-7", 0, "\"-0.0e-7\" is read as 0"},
      {"0e999999999999999999999", 0, "\"0e999999999999999999999\" is read as 0"},
      // Read, then clamped as 90 is.
      {"90.0", 30, "\"90.0\" is read as 90, which lies outside 0 to 30; 30 is used instead"},
      {"9e1", 30, "\"9e1\" is read as 90, which lies outside 0 to 30; 30 is used instead"},
      {"-2147483648", 0, "-2147483648 lies outside 0 to 30; 0 is used instead"},
      {"2147483647", 30, "2147483647 lies outside 0 to 30; 30 is used instead"},
      {"20.5", 15, "\"20.5\" is not a whole number; 15 is used instead"},
      {"2.05e1", 15, "\"2.05e1\" is not a whole number; 15 is used instead"},
      {"1e-999999999999999999999", 15, "\"1e-999999999999999999999\" is not a whole number; 15 is used instead"},
      {"2147483648", 15, "\"2147483648\" does not fit in 32 bits; 15 is used instead"},
      {"-2147483649", 15, "\"-2147483649\" does not fit in 32 bits; 15 is used instead"},
      {"1e10", 15, "\"1e10\" does not fit in 32 bits; 15 is used instead"},
      {"99999999999", 15, "\"99999999999\" does not fit in 32 bits; 15 is used instead"},
      {"0x14", 15, "\"0x14\" is not a number; 15 is used instead"},
      {"\xef\xbc\x92\xef\xbc\x90", 15,
       "\"\xef\xbc\x92\xef\xbc\x90\" is not a number; 15 is used instead"},    // full-width 20
      {"2\xe9\x30", 15, "\"2\xe9\x30\" is not a number; 15 is used instead"},  // a Latin-1 byte among the digits
      {"abc", 15, "\"abc\" is not a number; 15 is used instead"},
      {"20x", 15, "\"20x\" is not a number; 15 is used instead"},
      {"2 0", 15, "\"2 0\" is not a number; 15 is used instead"},
      {"--20", 15, "\"--20\" is not a number; 15 is used instead"},
      {".", 15, "\".\" is not a number; 15 is used instead"},
      {"e1", 15, "\"e1\" is not a number; 15 is used instead"},
      {"2e", 15, "\"2e\" is not a number; 15 is used instead"},
      {"2e+", 15, "\"2e+\" is not a number; 15 is used instead"},
      {"inf", 15, "\"inf\" is not a number; 15 is used instead"},
      {"", 15, "the value is empty; 15 is used instead"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    BriselParams p;
    std::vector<ParamNote> notes;
    LogCapture log;
    // The kSDe item comes first, so the item under test has index 1 and a note that merely said 0
    // would fail. Its 7 also shows that a bad neighbour leaves other fields alone.
    readParams(p, treeOf({{"kSDe", "7"}, {"kSSm", c.value}}), &notes);
    EXPECT_TRUE(log.lines().empty()) << "a caller who takes the notes gets no log";
    EXPECT_EQ(p.baseBlur, c.baseBlur);
    EXPECT_EQ(p.detailBlur, 7);
    // Plain forms, and those with blanks around them, must leave the list empty; the checks below
    // need exactly one note.
    if (*c.note == '\0') {
      EXPECT_TRUE(notes.empty());
      continue;
    }
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].item, 1u);
    EXPECT_EQ(notes[0].child, "v");
    EXPECT_EQ(notes[0].text, std::string("kSSm: ") + c.note);
  }
}

// What each kind of field reports as kept, and the items that are no
// parameter at all.
TEST(BriselParams, EveryItemThatCannotBeReadIsNoted) {
  pt::ptree noName;
  noName.put("v", "5");
  pt::ptree noValue;
  noValue.put("n", "kSBi");
  pt::ptree tree;
  tree.push_back({"z", item("kSSm", "22")});
  tree.push_back({"z", item("kSSm", "x")});  // keeps the 22 of the item before
  // The tree key is a parameter code here on purpose: the key only identifies the item in the
  // message and never stands in for the missing n.
  tree.push_back({"kSSm", noName});
  tree.push_back({"z", noValue});
  tree.push_back({"z", item("kSSm\xe9", "3")});
  tree.push_back({"z", item("kSSm\xe2\x80\x8b", "3")});  // a zero-width space
  tree.push_back({"z", item("kXXX", "3")});
  tree.push_back({"z", item("kSMO", "6.5")});
  tree.push_back({"z", item("kMFe", "y")});
  tree.push_back({"z", item("kMAu", "one")});
  tree.push_back({"z", item("kVCo", "white")});
  tree.push_back({"z", item("kMC2", "RGB(1;2)")});
  tree.push_back({"z", item("kMC3", "RGB(300;0;0)")});
  tree.push_back({"z", item("kMC1", "RGB(x;2;3)")});
  tree.push_back({"z", item("kESh", "-5.0")});  // read: -5
  tree.push_back({"z", item("kSBi", "250")});   // clamped to 100
  tree.push_back({"z", item("kMAu", "5")});     // no method: 2

  BriselParams p;
  std::vector<ParamNote> notes;
  readParams(p, tree, &notes);
  // Each entry holds the item's index in the tree, the child at fault and the message. The child
  // is empty where v or n is missing, as there is nothing to point at. Kept values appear in the
  // unit of the text, not of the field: 100 for a fade of 1.0, 30 for a feathering of 2.0, -1 for
  // white.
  const std::vector<std::tuple<size_t, std::string, std::string>> expected = {
      {1, "v", "kSSm: \"x\" is not a number; 22 is used instead"},
      {2, "", "the item \"kSSm\" has no name (n); it is ignored"},
      {3, "", "kSBi has no value (v); 0 is used instead"},
      {4, "n", "\"kSSm\xe9\" names no parameter; the item is ignored"},
      {5, "n", "\"kSSm\xe2\x80\x8b\" names no parameter; the item is ignored"},
      {6, "n", "\"kXXX\" names no parameter; the item is ignored"},
      {7, "v", "kSMO: \"6.5\" is not a whole number; 100 is used instead"},
      {8, "v", "kMFe: \"y\" is not a number; 30 is used instead"},
      {9, "v", "kMAu: \"one\" is not a number; 1 is used instead"},
      {10, "v", "kVCo: \"white\" is not a number; -1 is used instead"},
      {11, "v", "kMC2: \"RGB(1;2)\" is no colour RGB(r;g;b) with r, g and b from 0 to 255; no colour is used instead"},
      {12, "v",
       "kMC3: \"RGB(300;0;0)\" is no colour RGB(r;g;b) with r, g and b from 0 to 255; RGB(0;0;0) is used instead"},
      {13, "v",
       "kMC1: \"RGB(x;2;3)\" is no colour RGB(r;g;b) with r, g and b from 0 to 255; RGB(0;2;3) is used instead"},
      {14, "v", "kESh: \"-5.0\" is read as -5"},
      {15, "v", "kSBi: 250 lies outside 0 to 100; 100 is used instead"},
      {16, "v", "kMAu: 5 is no masking method (1 or 2); 2 is used instead"},
  };
  // Comparing whole lists checks the number of notes and their order along with the texts. Item 0
  // reads cleanly and so has no entry.
  std::vector<std::tuple<size_t, std::string, std::string>> got;
  for (const ParamNote& n : notes) got.emplace_back(n.item, n.child, n.text);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(p.baseBlur, 22);
  EXPECT_EQ(p.bigSpotBlur, 100);
  EXPECT_EQ(p.smoothFade, 1.0f);
  EXPECT_EQ(p.maskingFeathering, 2.0f);
  // The text "one" left the initial 1 in place; the later 5 then turned it into 2.
  EXPECT_EQ(p.maskingMethod, 2);
  EXPECT_EQ(p.vignetteColor.rgba(), 0xFFFFFFFFu);
  // A tone colour takes what its text gives, as without the note.
  EXPECT_EQ(p.maskingToneColor2, 0u);
  EXPECT_EQ(p.maskingToneColor3, 0xFF000000u);
  // The x counts as 0 and the other two parts are kept, so this colour is both noted and changed.
  EXPECT_EQ(p.maskingToneColor1, 0xFF000203u);
  EXPECT_EQ(p.correctSharpness, -5);
}

// Five items fail in different ways and the sixth is good, so its 7 arrives only if reading goes
// on to the end.
TEST(BriselParams, MalformedItemsCostOnlyThemselves) {
  pt::ptree noName;
  noName.put("v", "5");
  pt::ptree noValue;
  noValue.put("n", "kSBi");
  pt::ptree tree;
  tree.push_back({"z", noName});
  tree.push_back({"z", noValue});
  tree.push_back({"z", item("kSNs", "99999999999")});  // not a 32-bit integer
  // As unsigned bits this number would be white, which is also the initial colour. The field alone
  // can't show that it was refused; the count of log lines does.
  tree.push_back({"z", item("kVCo", "4294967295")});   // likewise: the tree holds it signed
  tree.push_back({"z", item("kESh", "12x")});
  tree.push_back({"z", item("kSSm", "7")});

  LogCapture log;
  const BriselParams p = read(tree);
  EXPECT_EQ(log.lines().size(), 5u);
  EXPECT_EQ(p.bigSpotBlur, 0);
  EXPECT_EQ(p.noiseAmount, 0);
  EXPECT_EQ(p.vignetteColor.rgba(), 0xFFFFFFFFu);
  EXPECT_EQ(p.correctSharpness, 0);
  EXPECT_EQ(p.baseBlur, 7);
}

// An unknown name is worth a note to a caller who takes notes, but it leaves the log empty, even
// when the item has no value either.
TEST(BriselParams, AnyKeyIsReadAndUnknownCodesAreSkipped) {
  pt::ptree unknownWithoutValue;
  unknownWithoutValue.put("n", "kXXX");
  pt::ptree tree;
  tree.push_back({"item", item("kSSm", "22")});
  tree.push_back({"z", unknownWithoutValue});
  // The digits are the bytes of the four characters: 6B is k, 53 is S, 44 is D and 65 is e.
  tree.push_back({"z", item("0x6B534465", "12")});  // kSDe in its hexadecimal form

  LogCapture log;
  const BriselParams p = read(tree);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(p.baseBlur, 22);
  EXPECT_EQ(p.detailBlur, 12);
}

// Pins the text of a fresh record byte for byte: the item order, v before n, t and f, and the
// four-space indent. Fractions go out as percentages; a feathering of 2.0 becomes (2.0 - 0.5) / 5
// * 100 = 30.
TEST(BriselParams, WritesTheItemLayoutAsInfoText) {
  BriselParams p;
  pt::ptree tree;
  writeParams(p, tree);
  std::string expected;
  const std::pair<const char*, const char*> items[] = {
      {"kSSm", "15"},  {"kSDe", "0"},  {"kSBi", "0"},  {"kSNs", "0"}, {"kSMO", "100"},
      {"kMFu", "100"}, {"kMLa", "50"}, {"kMFe", "30"}, {"kMAu", "1"},
  };
  for (const auto& [n, v] : items)
    expected += std::string("z\n{\n    v ") + v + "\n    n " + n + "\n    t long\n    f 0\n}\n";
  // The quotes are needed: in INFO text a bare semicolon starts a comment, which would cut the
  // colour off after its first number.
  expected += "z\n{\n    v \"RGB(230;200;180)\"\n    n kMC1\n    t TEXT\n    f 0\n}\n";
  expected += "z\n{\n    v \"\"\n    n kMC2\n    t TEXT\n    f 0\n}\n";
  expected += "z\n{\n    v \"\"\n    n kMC3\n    t TEXT\n    f 0\n}\n";
  EXPECT_EQ(Tavro::writeInfoText(tree), expected);
}

// Gives the names in the order written, so comparisons with it check the order as well as the
// presence of items.
std::vector<std::string> writtenCodes(const BriselParams& p) {
  pt::ptree tree;
  writeParams(p, tree);
  std::vector<std::string> codes;
  for (const auto& z : tree) codes.push_back(z.second.get<std::string>("n"));
  return codes;
}

// The twelve base items are written even when neutral. The corrections go out as a group of five
// once one of them is not 0, glow only above 0, and the vignette as a group of seven when its
// amount is not 0, negative amounts included.
TEST(BriselParams, NeutralGroupsAreNotWritten) {
  const std::vector<std::string> base = {"kSSm", "kSDe", "kSBi", "kSNs", "kSMO", "kMFu",
                                         "kMLa", "kMFe", "kMAu", "kMC1", "kMC2", "kMC3"};
  auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> all = base;
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  };
  const std::vector<std::string> correct = {"kESh", "kEBr", "kECo", "kEHu", "kESa"};
  const std::vector<std::string> vignette = {"kVCo", "kVAm", "kVMi", "kVRn", "kVFe", "kVSH", "kVSV"};

  BriselParams p;
  // Other vignette settings don't count while the amount is 0: they are left out, so they don't
  // survive a write and a read.
  p.vignetteDistance = 0;
  p.vignetteShape = 40;
  p.vignetteShiftX = 10;
  p.vignetteColor = QColor(0, 0, 0);
  p.glowIntensity = 0;
  EXPECT_EQ(writtenCodes(p), base) << "vignette amount 0, glow 0";

  p.glowIntensity = -3;
  EXPECT_EQ(writtenCodes(p), base) << "glow is written only above 0";

  p.correctHue = 5;
  p.glowIntensity = 7;
  EXPECT_EQ(writtenCodes(p), with({"kESh", "kEBr", "kECo", "kEHu", "kESa", "kGOp"}));

  // Starts afresh so that the hue and glow set above don't add their items to the vignette's.
  p = BriselParams();
  p.vignetteAmount = -1;
  EXPECT_EQ(writtenCodes(p), with(vignette));
}

// A code that isn't written fails the test without stopping it and yields 0. ASSERT macros can't
// be used here, since they return without a value. Callers must first make the code's group worth
// writing.
int32_t writtenValue(const BriselParams& p, const char* code) {
  pt::ptree tree;
  writeParams(p, tree);
  for (const auto& z : tree)
    if (z.second.get<std::string>("n") == code) return z.second.get<int32_t>("v");
  ADD_FAILURE() << code << " not written";
  return 0;
}

TEST(BriselParams, VignetteColourIsWrittenAsANegativeInteger) {
  BriselParams p;
  // Any amount but 0 will do; at 0 the colour would not be written at all.
  p.vignetteAmount = 10;
  EXPECT_EQ(writtenValue(p, "kVCo"), -1);  // opaque white

  p.vignetteColor = QColor(1, 2, 3, 0);  // alpha is forced opaque on writing
  // The bits 0xFF010203 read as a signed number are -16711165; the forced opaque alpha is what
  // makes the written value negative.
  EXPECT_EQ(writtenValue(p, "kVCo"), static_cast<int32_t>(0xFF010203u));
}

// Halves round away from zero. Feathering is unscaled first: 0.625 gives (0.625 - 0.5) * 20 = 2.5,
// written as 3, and 0.375 gives -2.5, written as -3. The negative results also show that writing
// does not clamp; only reading does.
TEST(BriselParams, FractionsAreWrittenAsRoundedPercentages) {
  // Values exact in binary, so the expected halves are real halves.
  struct Case {
    float fade, feather;
    int32_t fadeOut, featherOut;
  } cases[] = {
      {0.125f, 0.625f, 13, 3},     // 12.5 and 2.5 go up
      {-0.125f, 0.375f, -13, -3},  // -12.5 and -2.5 go down
      {0.0625f, 0.5625f, 6, 1},    // 6.25 and 1.25
      {1.0f, 5.5f, 100, 100},
  };
  for (const auto& c : cases) {
    BriselParams p;
    p.smoothFade = c.fade;
    p.maskingFuzziness = c.fade;
    p.maskingLatitude = c.fade;
    p.maskingFeathering = c.feather;
    EXPECT_EQ(writtenValue(p, "kSMO"), c.fadeOut) << c.fade;
    EXPECT_EQ(writtenValue(p, "kMFu"), c.fadeOut) << c.fade;
    EXPECT_EQ(writtenValue(p, "kMLa"), c.fadeOut) << c.fade;
    EXPECT_EQ(writtenValue(p, "kMFe"), c.featherOut) << c.feather;
  }
}

// Most hundredths have no exact float, so scaling back can land just below the whole number.
// Rounding on writing absorbs this; truncation would turn such a v into v - 1.
TEST(BriselParams, EveryWholePercentageSurvivesTheRoundTrip) {
  for (int v = 0; v <= 100; ++v) {
    const std::string s = std::to_string(v);
    const BriselParams p = read(treeOf({{"kSMO", s}, {"kMFu", s}, {"kMLa", s}, {"kMFe", s}}));
    for (const char* code : {"kSMO", "kMFu", "kMLa", "kMFe"}) EXPECT_EQ(writtenValue(p, code), v) << code;
  }
}

// Uses range ends and values unlike the initial ones. The correction, glow and vignette amounts
// are set so that their groups are written; without that, the fields in them would come back as
// initial values.
TEST(BriselParams, RecordSurvivesTextRoundTrip) {
  BriselParams p;
  p.baseBlur = 3;
  p.detailBlur = 50;
  p.bigSpotBlur = 100;
  p.noiseAmount = 40;
  p.smoothFade = 0.37f;
  p.maskingFuzziness = 0.0f;
  p.maskingLatitude = 0.99f;
  p.maskingFeathering = 5.5f;
  p.maskingMethod = 2;
  // No colour, where a fresh record has RGB(230;200;180): the empty text must be read as absent,
  // not as a reason to keep the initial colour.
  p.maskingToneColor1 = 0;
  p.maskingToneColor2 = 0xFF0A0B0Cu;
  p.maskingToneColor3 = 0xFFFFFFFFu;
  p.correctSharpness = -50;
  p.correctBrightness = 100;
  p.correctContrast = 1;
  p.correctHue = -100;
  p.correctSaturation = 0;
  p.glowIntensity = 100;
  p.vignetteColor = QColor(200, 10, 0);
  p.vignetteAmount = -100;
  p.vignetteDistance = 0;
  p.vignetteShape = 100;
  p.vignetteSmoothing = 0;
  p.vignetteShiftX = -100;
  p.vignetteShiftY = 100;
  pt::ptree tree;
  writeParams(p, tree);
  BriselParams back;
  // Goes through real text, so quoting and parsing are covered along with the tree's items.
  readParams(back, Tavro::readInfoText(Tavro::writeInfoText(tree)));
  // Fractions come back as whole percentages.
  p.smoothFade = 37.0f / 100.0f;
  p.maskingLatitude = 99.0f / 100.0f;
  EXPECT_TRUE(back == p);
}

// The text must begin with RGB; the rest is split at brackets and semicolons, and exactly three
// non-empty parts must remain. Failing that, the result is 0, no colour. Three parts with one out
// of range instead make an invalid QColor, whose rgba() is opaque black.
TEST(ToneColourText, ParsesTheRgbForm) {
  const std::pair<const char*, QRgb> cases[] = {
      {"RGB(230;200;180)", 0xFFE6C8B4u},
      {"", 0u},
      {"RGB(1;2)", 0u},      // two numbers
      {"rgb(1;2;3)", 0u},    // prefix is case-sensitive
      {"RGB(1;2;3;4)", 0u},  // four numbers
      {"HSV(1;2;3)", 0u},
      {"RGB;1;2;3", 0xFF010203u},  // the separators are interchangeable
      {"RGB)1(2)3(", 0xFF010203u},
      {"RGB((1;;2;3))", 0xFF010203u},  // empty parts are dropped
      {"RGB(x;2;3)", 0xFF000203u},     // not a number counts as 0
      {"RGB(300;0;0)", 0xFF000000u},   // out of range: invalid, opaque black
      {"RGB(0;0;-1)", 0xFF000000u},
      {"RGB(255;255;255)", 0xFFFFFFFFu},
  };
  for (const auto& [text, rgba] : cases) EXPECT_EQ(colorFromText(QString::fromLatin1(text)).rgba(), rgba) << text;
}

// Only the alpha decides whether there is a colour: 0x00FFFFFF gives empty text despite its white,
// while opaque black is written out.
TEST(ToneColourText, FormatsPresentColoursOnly) {
  const std::pair<QRgb, const char*> cases[] = {
      {0xFFE6C8B4u, "RGB(230;200;180)"}, {0x00FFFFFFu, ""}, {0u, ""},
      {0x01020304u, "RGB(2;3;4)"},  // any alpha but 0 counts as present; alpha is not written
      {0xFF000000u, "RGB(0;0;0)"},
  };
  for (const auto& [rgba, text] : cases) EXPECT_EQ(colorToText(rgba).toStdString(), text) << std::hex << rgba;
}

TEST(FourCC, TextFormsBothWays) {
  // The first character is the highest byte, whatever the machine's byte order.
  EXPECT_EQ(kSSm, 0x6B53536Du);
  // One byte below 32 or above 127 switches the whole code to eight hexadecimal digits. The code
  // 31 does so through its three zero bytes as well.
  const std::pair<uint32_t, const char*> toText[] = {
      {kSSm, "kSSm"},
      {31, "0x0000001F"},
      {0xFFFFFFFFu, "0xFFFFFFFF"},
      {0x6B53537Fu, "kSS\x7F"},     // 127 is not below 32
      {0x6B538053u, "0x6B538053"},  // a byte with its top bit set
      {0x20202020u, "    "},
  };
  for (const auto& [code, text] : toText) EXPECT_EQ(fourCCToText(code), text) << std::hex << code;

  // The length is looked at first: four characters are packed as they stand, so 0xAB becomes the
  // bytes 30 78 41 42. Other lengths need 0x and at least one hexadecimal digit; reading stops at
  // the first character that is not one, so 0x12zz gives 0x12. Anything else gives 0.
  const std::pair<const char*, uint32_t> fromText[] = {
      {"kSSm", kSSm}, {"0x0000001F", 31},
      {"0x01f", 31},  {"0xAB", 0x30784142u},  // four characters pack, even when they start with 0x
      {"kSS", 0},     {"kSSmm", 0},
      {"", 0},        {"0x", 0},
      {"0xzzz", 0},   {"0x12zz", 0x12},
  };
  for (const auto& [text, code] : fromText) EXPECT_EQ(fourCCFromText(text), code) << text;
  // The hexadecimal form has ten characters, so it can't be mistaken for a packed code when read
  // back.
  EXPECT_EQ(fourCCFromText(fourCCToText(31)), 31u);
}

}  // namespace

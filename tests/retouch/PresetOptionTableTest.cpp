// The product's preset option table: style, groups and the 25 options with
// their four-character codes, kinds and groups, and which groups a written
// preset carries.
#include "presets/BriselOptionLibrary.h"
#include "presets/PresetListWriter.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

using namespace Tavro::XmlTools;

// Packs the first four characters with the first one highest: "kSSm" gives 0x6B53536D. Going
// through uchar keeps a character above 0x7F from being sign-extended over the upper bits. The
// text must have at least four characters, and any after them are ignored.
quint64 code(const char* four) {
  return (quint64(uchar(four[0])) << 24) | (quint64(uchar(four[1])) << 16) | (quint64(uchar(four[2])) << 8) |
         quint64(uchar(four[3]));
}

TEST(BriselOptionLibrary, StyleAndGroups) {
  const BriselOptionLibrary lib;
  // Stops the test on a wrong count, since the next lines index the first element.
  ASSERT_EQ(lib.modes().size(), 1u);
  EXPECT_STREQ(lib.modes()[0].name, "Brisel");
  EXPECT_EQ(lib.modes()[0].id, 1);
  // This is the id of brisel_option in the table below; 0, the value of noGroup(), is not used by
  // any group there.
  EXPECT_EQ(lib.modes()[0].group, 1);
  EXPECT_EQ(lib.noGroup(), 0);
  const struct {
    const char* name;
    int id;
    // An optional group appears in a written preset only when the preset holds one of its options,
    // which WrittenGroups checks.
    bool optional;
  } groups[] = {{"brisel_option", 1, false}, {"correct_option", 2, true}, {"effects_option", 3, true}};
  ASSERT_EQ(lib.groups().size(), std::size(groups));
  for (size_t i = 0; i < std::size(groups); ++i) {
    EXPECT_STREQ(lib.groups()[i].name, groups[i].name);
    EXPECT_EQ(lib.groups()[i].id, groups[i].id);
    EXPECT_EQ(lib.groups()[i].optional, groups[i].optional);
  }
}

TEST(BriselOptionLibrary, Options) {
  const struct {
    const char* label;
    const char* code;
    // Kind is 3 for the three tone colours and 1 for the rest, Vignette Color included. Group is
    // an id from StyleAndGroups: 12 options lie in group 1, 5 in group 2 and 8 in group 3.
    int kind, group;
  } rows[] = {
      {"Base Blur", "kSSm", 1, 1},
      {"Detail Blur", "kSDe", 1, 1},
      {"Big Spot Blur", "kSBi", 1, 1},
      {"Noise Amount", "kSNs", 1, 1},
      {"Smooth Fade", "kSMO", 1, 1},
      {"Masking Fuzziness", "kMFu", 1, 1},
      {"Masking Latitude", "kMLa", 1, 1},
      {"Masking Feathering", "kMFe", 1, 1},
      {"Masking Method", "kMAu", 1, 1},
      {"Masking Tone Color 1", "kMC1", 3, 1},
      {"Masking Tone Color 2", "kMC2", 3, 1},
      {"Masking Tone Color 3", "kMC3", 3, 1},
      {"Correct Sharpness", "kESh", 1, 2},
      {"Correct Brightness", "kEBr", 1, 2},
      {"Correct Contrast", "kECo", 1, 2},
      {"Correct Hue", "kEHu", 1, 2},
      {"Correct Saturation", "kESa", 1, 2},
      {"Glow Intensity", "kGOp", 1, 3},
      {"Vignette Color", "kVCo", 1, 3},
      {"Vignette Amount", "kVAm", 1, 3},
      {"Vignette Distance", "kVMi", 1, 3},
      {"Vignette Shape", "kVRn", 1, 3},
      {"Vignette Smoothing", "kVFe", 1, 3},
      {"Vignette Shift By X", "kVSH", 1, 3},
      {"Vignette Shift By Y", "kVSV", 1, 3},
  };
  const BriselOptionLibrary lib;
  ASSERT_EQ(lib.options().size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    // Rows are matched by position, so a reordered library fails even when its options are
    // otherwise the same.
    const OptionLibrary::Option& o = lib.options()[i];
    SCOPED_TRACE(rows[i].label);
    EXPECT_STREQ(o.name, rows[i].label);
    EXPECT_EQ(o.code, code(rows[i].code));
    EXPECT_EQ(o.type, rows[i].kind);
    EXPECT_EQ(o.group, rows[i].group);
  }
}

// Writes a list holding just this preset and returns the bytes. A failed write is reported but
// does not stop the caller, which then checks whatever reached the buffer.
QByteArray write(const Preset& p) {
  const BriselOptionLibrary lib;
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  PresetListWriter writer(&lib);
  EXPECT_TRUE(writer.write(&buffer, {p}, 0, 1));
  return buffer.data();
}

TEST(BriselOptionLibrary, WrittenGroups) {
  const struct {
    std::vector<const char*> codes;
    // Whether each optional group is expected. For example, kEBr is in group 2 and kSDe in group
    // 1, so that preset carries correct_option but no effects_option.
    bool correct, effects;
  } cases[] = {
      {{"kSSm"}, false, false},        {{}, false, false}, {{"kGOp"}, false, true}, {{"kVCo"}, false, true},
      {{"kEBr", "kSDe"}, true, false},
  };
  for (const auto& c : cases) {
    Preset p;
    p.name = QStringLiteral("p");
    for (const char* k : c.codes) p.options.append(PresetOption{code(k), QStringLiteral("1")});
    const QByteArray xml = write(p);
    // The required group is written even without any of its options.
    EXPECT_TRUE(xml.contains("<brisel_option id=\"1\"")) << xml.toStdString();
    // Compared for equality, so an optional group written without need fails just as a missing one
    // does.
    EXPECT_EQ(xml.contains("<correct_option id=\"2\""), c.correct) << xml.toStdString();
    EXPECT_EQ(xml.contains("<effects_option id=\"3\""), c.effects) << xml.toStdString();
    EXPECT_TRUE(xml.contains("useStyle=\"Brisel\""));
  }
}

}  // namespace

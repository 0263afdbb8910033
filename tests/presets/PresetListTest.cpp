/*
 * Checks the preset_list XML document in both directions, with the documents held in memory. The
 * reader tests pass literal XML through readDoc and look at the success flag, error text, presets
 * and mode that come back; the writer tests pass presets through writeDoc and look at the bytes.
 * Both sides take their modes, groups and options from an option library, which is the Brisel one
 * or a small library made for the cases that one does not cover. The last test joins the two
 * helpers and reads back what was written.
 */
#include "presets/BriselOptionLibrary.h"
#include "presets/ParamTree.h"
#include "presets/PresetListReader.h"
#include "presets/PresetListWriter.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

using namespace Tavro::XmlTools;
using namespace Tavro::Document::Filters;

// Filled in on failure too, so that a test can look at the presets read before an error.
struct ReadResult {
  bool ok;
  QString error;
  QList<Preset> presets;
  int32_t mode;
};

// Without a library argument the Brisel one is used, built once and shared by the calls. The
// default fallback of -7 is a value no test expects as a mode, so it would be noticed if it were
// used where unknown modes are not admitted.
ReadResult readDoc(const QByteArray& xml, bool admitUnknownMode = false, int32_t fallback = -7,
                   const OptionLibrary* library = nullptr) {
  static const BriselOptionLibrary brisel;
  QBuffer buffer;
  buffer.setData(xml);
  buffer.open(QIODevice::ReadOnly);
  PresetListReader reader(library ? library : &brisel);
  ReadResult r;
  // Starts at a value no test expects, so a successful read that left the mode unset would fail
  // the mode checks.
  r.mode = -1;
  r.ok = reader.read(&buffer, r.presets, r.mode, admitUnknownMode, fallback);
  r.error = reader.errorString();
  return r;
}

// Both arguments go in as raw markup without escaping. The second one replaces the root's
// attributes as a whole, which is how the header tests leave out or alter the version or the mode.
QByteArray doc(const QByteArray& presets, const QByteArray& root = "version=\"1.0\" useStyle=\"Brisel\"") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE preset_list>\n<preset_list " + root + ">" + presets +
         "</preset_list>\n";
}

TEST(PresetListReader, ReadsPresetsInDocumentOrder) {
  const ReadResult r =
      readDoc(doc("<preset name=\"One\" extra=\"ignored\"><brisel_option id=\"1\">"
                  "<option id=\"kSSm\" value=\"20\"/><option id=\"kMC1\" value=\"RGB(1;2;3)\"/>"
                  "<option id=\"kMC2\" value=\"\"/></brisel_option>"
                  "<correct_option id=\"77\"><option id=\"kESh\" value=\"-5\"/></correct_option></preset>"
                  "<preset name=\"Two\"/>"));
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.mode, BriselOptionLibrary::kModeBrisel);
  ASSERT_EQ(r.presets.size(), 2);
  const Preset& one = r.presets[0];
  EXPECT_EQ(one.name, "One");
  // The preset element has no version of its own here and the root says 1.0, yet the preset read
  // carries 1.1; its id is 0 as well.
  EXPECT_EQ(one.version, "1.1");
  EXPECT_EQ(one.id, 0);
  // Options of different groups end up in one flat list: three from brisel_option and one from
  // correct_option.
  ASSERT_EQ(one.options.size(), 4);
  EXPECT_EQ(one.options[0].code, kSSm);
  EXPECT_EQ(one.options[0].value, "20");
  // The second argument of value() is returned for an option the preset lacks. "-" occurs as no
  // value in the document, so it tells an absent option from one that is present with an empty
  // value.
  EXPECT_EQ(one.value(kMC1, "-"), "RGB(1;2;3)");
  EXPECT_EQ(one.value(kMC2, "-"), "");
  EXPECT_EQ(one.value(kESh, "-"), "-5") << "a group is known by its element name, not its id";
  EXPECT_EQ(r.presets[1].name, "Two");
  EXPECT_TRUE(r.presets[1].options.isEmpty());
}

TEST(PresetListReader, DocumentTypeIsOptional) {
  const ReadResult r = readDoc("<preset_list version=\"1.0\" useStyle=\"Brisel\"><preset name=\"A\"/></preset_list>");
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.presets.size(), 1);
}

// The rows show which complaint wins. A wrong document type is reported before anything in the
// root; a wrong root name and a wrong or missing version share one message; the mode is judged
// after those have passed. Mode names are compared with case, so "brisel" is refused.
TEST(PresetListReader, HeaderErrors) {
  const QString notList = "The file is not an 'preset_list' file.";
  const QString notVersion = "The file is not an 'preset_list' version 1.0 file.";
  const struct {
    QByteArray xml;
    QString error;
  } cases[] = {
      {"<?xml version=\"1.0\"?>\n<!DOCTYPE palette>\n<preset_list version=\"1.0\" useStyle=\"Brisel\"/>", notList},
      {doc("", "version=\"1.1\" useStyle=\"Brisel\""), notVersion},
      {doc("", "useStyle=\"Brisel\""), notVersion},
      {"<?xml version=\"1.0\"?>\n<presets version=\"1.0\" useStyle=\"Brisel\"/>", notVersion},
      {"", notVersion},
      {doc("", "version=\"1.0\" useStyle=\"brisel\""), "Unsupported mode 'brisel'."},
      {doc("", "version=\"1.0\""), "Unsupported mode ''."},
  };
  for (const auto& c : cases) {
    const ReadResult r = readDoc(c.xml);
    EXPECT_FALSE(r.ok) << c.xml.toStdString();
    EXPECT_EQ(r.error.toStdString(), c.error.toStdString()) << c.xml.toStdString();
  }
}

// The fallback takes the place of the unknown mode and the presets are still read. With
// admitUnknownMode false the same kind of header ends in "Unsupported mode".
TEST(PresetListReader, UnknownModeFallsBackWhenAdmitted) {
  const ReadResult r = readDoc(doc("<preset name=\"A\"/>", "version=\"1.0\" useStyle=\"Other\""), true, 5);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.mode, 5);
  EXPECT_EQ(r.presets.size(), 1);
}

// Whatever does not fit is passed over without an error, at each level: a foreign element under
// the root, an unknown group, and options that are misplaced or unknown. An element is skipped
// with its contents, so the preset inside the note and the kSDe of 9 inside the remark never
// count, and reading goes on after its end tag with the kSDe of 3.
TEST(PresetListReader, SkipsWhatItHasNoUseFor) {
  const ReadResult r = readDoc(doc("<note><preset name=\"hidden\"/></note>"
                                   "<preset name=\"A\">"
                                   "<unknown_option id=\"1\"><option id=\"kSSm\" value=\"1\"/></unknown_option>"
                                   "<brisel_option id=\"1\">"
                                   "<option id=\"kESh\" value=\"9\"/>"         // belongs to correct_option
                                   "<option id=\"kXYZ\" value=\"9\"/>"         // not in the table
                                   "<option id=\"kSS\" value=\"9\"/>"          // three characters
                                   "<option id=\"kSS\xC4\x80\" value=\"9\"/>"  // a character above 255 counts as 0
                                   "<remark><option id=\"kSDe\" value=\"9\"/></remark>"
                                   "<option id=\"kSDe\" value=\"3\"/>"
                                   "</brisel_option></preset>"));
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  ASSERT_EQ(r.presets.size(), 1);
  ASSERT_EQ(r.presets[0].options.size(), 1);
  EXPECT_EQ(r.presets[0].options[0].code, kSDe);
  EXPECT_EQ(r.presets[0].options[0].value, "3");
}

// A number option turns a yes word into 100 and a no word into 0, ignoring case. A part of a word
// is enough, which is why "es" gives 100. Text that matches neither, such as "12" or "maybe", is
// kept unchanged.
TEST(PresetListReader, YesNoWordsInNumberOptions) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "100"},  // the empty text occurs within "yes,true"
      {"yes", "100"}, {"TRUE", "100"}, {"es", "100"}, {"no", "0"},
      {"False", "0"}, {"/", "0"},      {"12", "12"},  {"maybe", "maybe"},
  };
  for (const auto& [value, stored] : cases) {
    // One value is given to a number option and to a text option, so each row also shows that the
    // conversion depends on the option's type.
    const ReadResult r =
        readDoc(doc(QByteArray("<preset name=\"A\"><brisel_option><option id=\"kSSm\" value=\"") + value +
                    "\"/><option id=\"kMC1\" value=\"" + value + "\"/></brisel_option></preset>"));
    ASSERT_TRUE(r.ok) << value;
    EXPECT_EQ(r.presets[0].value(kSSm, "-").toStdString(), stored) << value;
    EXPECT_EQ(r.presets[0].value(kMC1, "-").toStdString(), value) << "text options stay as they are";
  }
}

// Three ways to break off: an element inside an option, input that ends within a tag, and a root
// that is not closed. In each the complete preset A comes before the fault and must still be in
// the list.
TEST(PresetListReader, ParserErrorsEndTheReadKeepingEarlierPresets) {
  const QByteArray cases[] = {
      doc("<preset name=\"A\"/><preset name=\"B\"><brisel_option><option id=\"kSSm\" value=\"1\"><b/></option>"
          "</brisel_option></preset>"),
      "<?xml version=\"1.0\"?><preset_list version=\"1.0\" useStyle=\"Brisel\"><preset name=\"A\"/><preset name=",
      "<?xml version=\"1.0\"?><preset_list version=\"1.0\" useStyle=\"Brisel\"><preset name=\"A\"/>",
  };
  for (const auto& xml : cases) {
    const ReadResult r = readDoc(xml);
    EXPECT_FALSE(r.ok) << xml.toStdString();
    EXPECT_FALSE(r.error.isEmpty());
    // At least one, because whether the preset being read at the fault is in the list is left
    // open. The check also guards the access to the first element below.
    ASSERT_GE(r.presets.size(), 1) << xml.toStdString();
    EXPECT_EQ(r.presets[0].name, "A");
  }
}

// A library with a yes/no option, to cover the type the product's own
// library does not use, and a mode without a group.
constexpr uint32_t kOn = fourCC('s', 'w', 'O', 'n');
// The four characters are the option's id in the document: this one is written and read as "swLv".
constexpr uint32_t kLevel = fourCC('s', 'w', 'L', 'v');
constexpr uint32_t kE1 = fourCC('s', 'w', 'E', '1');

// A mode names its own group by id, and each option names the group it belongs to. "Switch" is
// mode 4 with group 10, so On and Level belong to the group it writes, while E1 sits in the
// optional group 12.
class SwitchLibrary : public OptionLibrary {
public:
  SwitchLibrary() {
    // "Orphan" points to group 0, which is not among the groups below; that makes mode 5 known but
    // impossible to write.
    m_modes = {{"Switch", 4, 10}, {"Orphan", 5, 0}};
    // The last field marks a group as optional. "other" is neither optional nor the group of a
    // mode, so the writer has no occasion to emit it.
    m_groups = {{"base", 10, false}, {"other", 11, false}, {"extra", 12, true}};
    m_options = {
        {"On", kOn, YesNo, 10},
        {"Level", kLevel, Number, 10},
        {"E1", kE1, Number, 12},
    };
  }
};

// Unlike a number option, a yes/no option keeps nothing it does not recognise: a yes word gives
// "1" and the other values give "0". Even the text "1" becomes "0", since it is not one of the
// words.
TEST(PresetListReader, YesNoOptionsBecomeOneOrZero) {
  const SwitchLibrary lib;
  const std::pair<const char*, const char*> cases[] = {
      {"yes", "1"}, {"True", "1"}, {"", "1"}, {"no", "0"}, {"false", "0"}, {"1", "0"}, {"maybe", "0"},
  };
  for (const auto& [value, stored] : cases) {
    const ReadResult r = readDoc(QByteArray("<preset_list version=\"1.0\" useStyle=\"Switch\"><preset name=\"A\">"
                                            "<base><option id=\"swOn\" value=\"") +
                                     value + "\"/></base></preset></preset_list>",
                                 false, 0, &lib);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.mode, 4);
    EXPECT_EQ(r.presets[0].value(kOn, "-").toStdString(), stored) << value;
  }
}

// Returns whatever reached the buffer, also after a failed write, so that a test can check that
// nothing was written. The argument first is the index of the first preset to write.
QByteArray writeDoc(const OptionLibrary& lib, const QList<Preset>& presets, int32_t first, int32_t mode,
                    bool* ok = nullptr) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  PresetListWriter writer(&lib);
  const bool result = writer.write(&buffer, presets, first, mode);
  if (ok) *ok = result;
  return buffer.data();
}

// Leaves version and id at their defaults. Options keep the given order, duplicates included,
// which the tests of the writer's own ordering rely on.
Preset preset(const QString& name, std::initializer_list<std::pair<quint64, const char*>> options) {
  Preset p;
  p.name = name;
  for (const auto& [code, value] : options) p.options.append(PresetOption{code, QString::fromUtf8(value)});
  return p;
}

TEST(PresetListWriter, WritesTheDocumentFormat) {
  const BriselOptionLibrary lib;
  // Options out of table order, an unknown code, a duplicate: the writer
  // follows the table and takes the first occurrence.
  const Preset p = preset(
      "B&W \"1\"",
      {{kMC1, "RGB(1;2;3)"}, {kSSm, "20"}, {0x12345678u, "x"}, {kSSm, "21"}, {kESa, "-4"}, {kVSV, "3"}, {kGOp, "0"}});
  // Compared byte for byte, so indentation, attribute order and the final line break are part of
  // the format. kMC1 is given first but follows kSSm, the second kSSm of 21 is dropped, and the
  // quotes and ampersand in the name are escaped. Options the preset lacks are left out of their
  // group.
  const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<!DOCTYPE preset_list>\n"
                              "<preset_list version=\"1.0\" useStyle=\"Brisel\">\n"
                              "    <preset name=\"B&amp;W &quot;1&quot;\">\n"
                              "        <brisel_option id=\"1\">\n"
                              "            <option id=\"kSSm\" value=\"20\"/>\n"
                              "            <option id=\"kMC1\" value=\"RGB(1;2;3)\"/>\n"
                              "        </brisel_option>\n"
                              "        <correct_option id=\"2\">\n"
                              "            <option id=\"kESa\" value=\"-4\"/>\n"
                              "        </correct_option>\n"
                              "        <effects_option id=\"3\">\n"
                              "            <option id=\"kGOp\" value=\"0\"/>\n"
                              "            <option id=\"kVSV\" value=\"3\"/>\n"
                              "        </effects_option>\n"
                              "    </preset>\n"
                              "</preset_list>\n";
  bool ok = false;
  EXPECT_EQ(writeDoc(lib, {p}, 0, BriselOptionLibrary::kModeBrisel, &ok).toStdString(), expected.toStdString());
  EXPECT_TRUE(ok);
}

// What counts is the presence of an option, not its place in the group or its value: kVSV alone
// opens the effects group, and a kESa of "0" opens the correction group. The mode's own group is
// written even for an empty preset.
TEST(PresetListWriter, OptionalGroupsNeedOneOfTheirOptions) {
  const BriselOptionLibrary lib;
  const struct {
    Preset preset;
    bool correct, effects;
  } cases[] = {
      {preset("smooth only", {{kSSm, "1"}, {kMFe, "30"}}), false, false},
      {preset("late effects", {{kVFe, "1"}, {kVSH, "2"}, {kVSV, "3"}}), false, true},
      {preset("last effect", {{kVSV, "3"}}), false, true},
      {preset("fifth effect", {{kVRn, "1"}, {kVSV, "3"}}), false, true},
      {preset("colour only", {{kVCo, "4294967295"}}), false, true},
      {preset("saturation", {{kESa, "0"}}), true, false},
      {preset("empty", {}), false, false},
  };
  for (const auto& c : cases) {
    const QByteArray xml = writeDoc(lib, {c.preset}, 0, 1);
    // The searched text stops before the closing bracket, because a group without options may be
    // written as an empty element.
    EXPECT_TRUE(xml.contains("<brisel_option id=\"1\"")) << c.preset.name.toStdString();
    EXPECT_EQ(xml.contains("<correct_option"), c.correct) << c.preset.name.toStdString();
    EXPECT_EQ(xml.contains("<effects_option"), c.effects) << c.preset.name.toStdString();
  }
}

TEST(PresetListWriter, StartsAtTheGivenIndex) {
  const BriselOptionLibrary lib;
  const QByteArray xml = writeDoc(lib, {preset("A", {}), preset("B", {}), preset("C", {})}, 1, 1);
  EXPECT_FALSE(xml.contains("\"A\""));
  EXPECT_TRUE(xml.contains("\"B\""));
  EXPECT_TRUE(xml.contains("\"C\""));
}

// Mode 5 is in the table but its group is not, and mode 99 is in neither. Both must be refused
// before the first byte, so not even the XML header may appear.
TEST(PresetListWriter, ModeWithoutGroupWritesNothing) {
  const SwitchLibrary lib;
  for (int32_t mode : {5, 99}) {
    // Starts as true, so that a false afterwards comes from the writer.
    bool ok = true;
    EXPECT_TRUE(writeDoc(lib, {preset("A", {{kLevel, "1"}})}, 0, mode, &ok).isEmpty());
    EXPECT_FALSE(ok);
  }
}

// Just the stored "1" is spelled "yes". A stored "yes" becomes "no", as the words belong to the
// document and not to the preset. The number option beside it is written as it stands.
TEST(PresetListWriter, SpellsYesNoOptionsAsWords) {
  const SwitchLibrary lib;
  const std::pair<const char*, const char*> cases[] = {{"1", "yes"}, {"0", "no"}, {"yes", "no"}, {"", "no"}};
  for (const auto& [stored, word] : cases) {
    const QByteArray xml = writeDoc(lib, {preset("A", {{kOn, stored}, {kLevel, stored}})}, 0, 4);
    EXPECT_TRUE(xml.contains(QByteArray("<option id=\"swOn\" value=\"") + word + "\"/>")) << stored;
    EXPECT_TRUE(xml.contains(QByteArray("<option id=\"swLv\" value=\"") + stored + "\"/>")) << stored;
    EXPECT_FALSE(xml.contains("<other")) << "a group that is neither optional nor the mode's";
  }
}

TEST(PresetListWriter, WrittenListReadsBack) {
  const BriselOptionLibrary lib;
  Preset a = preset("First", {{kSSm, "30"},
                              {kSDe, "-2"},
                              {kMC1, "RGB(230;200;180)"},
                              {kMC2, ""},
                              {kMAu, "0"},
                              {kESh, "12"},
                              {kVCo, "4294967295"},
                              {kVAm, "-100"},
                              {0x41424344u, "dropped"}});
  // Values unlike the ones a read preset gets, to show that neither is carried by the document:
  // 1.0 comes back as 1.1 and 17 as 0.
  a.version = "1.0";
  a.id = 17;
  const Preset b = preset("Second ünïcode", {{kGOp, "46"}});
  const ReadResult r = readDoc(writeDoc(lib, {a, b}, 0, 1));
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  ASSERT_EQ(r.presets.size(), 2);
  EXPECT_EQ(r.presets[0].name, a.name);
  EXPECT_EQ(r.presets[0].version, "1.1");
  EXPECT_EQ(r.presets[0].id, 0);
  // Nine options go in and eight come back, the unknown code being lost. The count is needed
  // beside the loop, which looks up known codes and would not notice an extra option.
  ASSERT_EQ(r.presets[0].options.size(), a.options.size() - 1);
  for (const auto& o : a.options) {
    if (o.code == 0x41424344u) {
      EXPECT_EQ(r.presets[0].value(o.code, "absent"), "absent");
    } else {
      EXPECT_EQ(r.presets[0].value(o.code, "absent"), o.value) << o.code;
    }
  }
  EXPECT_EQ(r.presets[1].name, b.name);
  EXPECT_EQ(r.presets[1].value(kGOp, "-"), "46");
}

}  // namespace

// Palette files: parsing rules, the loader's messages, the compiled-in
// palettes of the classic family, extended-colour lookups and the
// fake-disabled look.
#include "style/DarkStyle.h"
#include "style/ExtendedRole.h"
#include "style/MidStyle.h"
#include "style/StylePalette.h"
#include "style/TavroStyle.h"

#include "StyleTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QLabel>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace Tavro::Style;
using StyleTest::AppStyle;

// Lays one in-memory document over base. The default base is a default-constructed palette, so a
// test can compare the result with QPalette() to show that nothing was written.
QPalette parseStandard(const QString& xml, const QPalette& base = QPalette()) {
  QXmlStreamReader reader(xml);
  return readPalette(reader, base);
}

// Starts from an empty map, so size() and contains() in the tests speak of nothing but the entries
// the document itself gave.
ExtendedPalette parseExtended(const QString& xml) {
  QXmlStreamReader reader(xml);
  return readExtendedPalette(reader, ExtendedPalette());
}

// Passing "" as doctype drops the document type, and another literal swaps it. Both markers are
// filled by one arg() call, so a percent sign with a digit inside colors would not be taken for a
// marker and replaced again.
QString document(const QString& colors, const char* doctype = "<!DOCTYPE palette>") {
  return QStringLiteral("<?xml version=\"1.0\"?>%1<palette version=\"1.0\">%2</palette>")
      .arg(QLatin1String(doctype), colors);
}

TEST(StylePalette, StandardColorsReadAllThreeGroupsAndIgnoreATrailingSeparator) {
  // The name carries a space on both sides and must still match Window. The active value
  // "188;188;188;" splits into four items, the last one empty, and has to read the same as three.
  const QPalette p = parseStandard(
      document("<color name=\" Window \" active=\"188;188;188;\" inactive=\"1;2;3;99\" disabled=\"x;5;6\"/>"));
  EXPECT_EQ(p.color(QPalette::Active, QPalette::Window), QColor(188, 188, 188));
  EXPECT_EQ(p.color(QPalette::Inactive, QPalette::Window), QColor(1, 2, 3, 255));  // a fourth item is ignored
  EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Window), QColor(0, 5, 6));       // not a number: 0
}

TEST(StylePalette, StandardElementsOfUnknownNamesOrShortValuesChangeNothing) {
  const QPalette base;
  // Three ways to be skipped: a role that does not exist, "window" in the wrong case, and a Button
  // whose active value has two items. In the last one the inactive and disabled values are good,
  // yet they must be dropped too, so an element is applied whole or not at all.
  const QPalette p =
      parseStandard(document("<color name=\"NoSuchRole\" active=\"1;1;1\" inactive=\"1;1;1\" disabled=\"1;1;1\"/>"
                             "<color name=\"window\" active=\"1;1;1\" inactive=\"1;1;1\" disabled=\"1;1;1\"/>"
                             "<color name=\"Button\" active=\"1;1\" inactive=\"1;1;1\" disabled=\"1;1;1\"/>"));
  EXPECT_EQ(p, base);
}

TEST(StylePalette, ExtendedValuesTakeThreeOrFourItemsAndTheLastElementWins) {
  // Eight elements leave three entries. Three items get alpha 255, and a fourth item is the alpha.
  // Two or five items drop the element, which is stricter than the standard reader, where surplus
  // items are ignored. The repeated HintText ends as 7;8;9.
  const ExtendedPalette map = parseExtended(document("<color name=\"ToolButtonHighlight\" active=\"91;91;91\"/>"
                                                     "<color name=\"Splitter1\" active=\"255;255;255;128\"/>"
                                                     "<color name=\"ChartPen\" active=\"1;2\"/>"
                                                     "<color name=\"ChartGrid\" active=\"1;2;3;4;5\"/>"
                                                     "<color name=\"HintText\" active=\"1;1;1\"/>"
                                                     "<color name=\"HintText\" active=\"7;8;9\"/>"
                                                     "<color name=\"None\" active=\"1;1;1\"/>"
                                                     "<color name=\"TabTextColor\" active=\"1;1;1\"/>"));
  EXPECT_EQ(map.value(ToolButtonHighlight), qRgba(91, 91, 91, 255));
  EXPECT_EQ(map.value(Splitter1), qRgba(255, 255, 255, 128));
  EXPECT_FALSE(map.contains(ChartPen));
  EXPECT_FALSE(map.contains(ChartGrid));
  EXPECT_EQ(map.value(HintText), qRgba(7, 8, 9, 255));
  EXPECT_FALSE(map.contains(NoExtendedRole));
  // The total catches strays the lines above cannot see, such as TabTextColor, which has no id,
  // being stored under -1.
  EXPECT_EQ(map.size(), 3);
}

TEST(StylePalette, DocumentTypeAndSyntaxErrors) {
  // Without a document type the colours are read.
  EXPECT_EQ(parseExtended(document("<color name=\"HintText\" active=\"1;2;3\"/>", "")).value(HintText),
            qRgba(1, 2, 3, 255));
  // Another document type throws the loader's text.
  try {
    parseExtended(document("", "<!DOCTYPE other>"));
    // Reached when the parse returns normally. FAIL() also leaves the test at once, so the syntax
    // error part below would not run.
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(e.what(), "Type of document is not a palette");
  }
  // A syntax error keeps nothing read before it.
  QXmlStreamReader reader(
      QStringLiteral("<!DOCTYPE palette><palette><color name=\"HintText\" active=\"1;2;3\"/><oops"));
  ExtendedPalette base;
  // The mark makes the check below sharper. HintText is complete before the broken tag, so the
  // result must both lack it and still hold ChartPen. With an empty base, returning the base and
  // returning an empty map would look the same.
  base[ChartPen] = 42;
  EXPECT_EQ(readExtendedPalette(reader, base), base);
}

// These names are the keys that palette files use, so tidying a spelling would turn its lookup
// into -1 and the colour would be skipped. The ids are keys as well, since the maps are indexed by
// them. Note that 0 is the id of "None", while -1 means the name is unknown.
TEST(StylePalette, ExtendedRoleNamesKeepTheirSpellingAndIds) {
  EXPECT_EQ(extendedRoleId("ViewportTilteScheme"), 33);
  EXPECT_EQ(extendedRoleId("SepartingLines"), 42);
  EXPECT_EQ(extendedRoleId("TooLButtonBorder"), 77);
  EXPECT_EQ(extendedRoleId("ScrollSliderColor"), 117);
  EXPECT_EQ(extendedRoleId("None"), 0);
  EXPECT_EQ(extendedRoleId("TabTextColor"), -1);
}

// Standard palettes of the family, active group, with the family's published colours.
TEST(StylePalette, CompiledStandardPalettesHoldTheFamilysColours) {
  struct Row {
    QPalette::ColorRole role;
    QColor tavro, dark, mid;
  };
  const Row rows[] = {
      {QPalette::WindowText, QColor(10, 10, 10), QColor(230, 230, 230), QColor(230, 230, 230)},
      {QPalette::Button, QColor(185, 185, 185), QColor(67, 67, 67), QColor(77, 77, 77)},
      {QPalette::Midlight, QColor(125, 125, 125), QColor(129, 130, 132), QColor(118, 118, 118)},
      {QPalette::Mid, QColor(199, 199, 199), QColor(61, 61, 61), QColor(59, 59, 59)},
      {QPalette::BrightText, QColor(255, 255, 255), QColor(227, 227, 227), QColor(224, 225, 227)},
      {QPalette::Window, QColor(230, 230, 230), QColor(45, 45, 45), QColor(74, 74, 74)},
      {QPalette::Link, QColor(0, 140, 17), QColor(123, 250, 126), QColor(195, 252, 162)},
      {QPalette::LinkVisited, QColor(0, 140, 17), QColor(123, 250, 126), QColor(77, 131, 52)},
      {QPalette::ToolTipBase, QColor(255, 255, 220), QColor(255, 255, 220), QColor(255, 255, 220)},
      {QPalette::ToolTipText, QColor(0, 0, 0), QColor(24, 24, 24), QColor(20, 20, 20)},
  };
  TavroStyle tavro;
  DarkStyle dark;
  MidStyle mid;
  // The styles are asked directly and not installed, so the application's palette plays no part in
  // these values.
  const QPalette pt = tavro.standardPalette(), pd = dark.standardPalette(), pm = mid.standardPalette();
  for (const Row& row : rows) {
    // The role is printed because all rows share these three lines; without it a failure would not
    // tell which row broke.
    EXPECT_EQ(pt.color(QPalette::Active, row.role), row.tavro) << row.role;
    EXPECT_EQ(pd.color(QPalette::Active, row.role), row.dark) << row.role;
    EXPECT_EQ(pm.color(QPalette::Active, row.role), row.mid) << row.role;
  }
  // Some inactive and disabled cells.
  EXPECT_EQ(pt.color(QPalette::Disabled, QPalette::Button), QColor(205, 207, 210));
  // These cells differ from their active ones, so a reader that copied the active group into the
  // others would fail here: Mid is 203 inactive against 199 active in TavroStyle.
  EXPECT_EQ(pt.color(QPalette::Inactive, QPalette::Mid), QColor(203, 203, 203));
  EXPECT_EQ(pd.color(QPalette::Disabled, QPalette::Midlight), QColor(71, 72, 74));
  EXPECT_EQ(pm.color(QPalette::Disabled, QPalette::Link), QColor(182, 182, 182));
}

TEST(StylePalette, CompiledExtendedPalettesDefineTheFamilysRoles) {
  TavroStyle tavro;
  DarkStyle dark;
  MidStyle mid;
  // Each with the two mode-button colours the product window reads.
  EXPECT_EQ(tavro.extendedPalette()->size(), 85);
  EXPECT_EQ(dark.extendedPalette()->size(), 87);
  EXPECT_EQ(mid.extendedPalette()->size(), 87);
  EXPECT_EQ(tavro.extendedPalette()->value(ToolButtonHighlight), qRgba(81, 81, 91, 255));
  EXPECT_EQ(dark.extendedPalette()->value(HintBackground), qRgba(102, 102, 102, 255));
  EXPECT_EQ(mid.extendedPalette()->value(WindowBase), qRgba(74, 74, 74, 255));
  EXPECT_EQ(dark.extendedPalette()->value(ViewportBackground), qRgba(76, 76, 76, 255));
  // The fallback test below relies on TavroStyle lacking this role. Adding it to that palette
  // breaks both tests.
  EXPECT_FALSE(tavro.extendedPalette()->contains(ViewportBackground));
  EXPECT_FALSE(mid.extendedPalette()->contains(ViewportBackground));
  EXPECT_FALSE(dark.extendedPalette()->contains(HistoryDefaultColor));  // 96, only the dark file lacks it
  EXPECT_TRUE(tavro.extendedPalette()->contains(HistoryDefaultColor));
  for (int lacking : {3, 4, 72, 77, 83, 85, 86, 88, 89, 90, 92, 99, 110, 112, 117})
    EXPECT_FALSE(tavro.extendedPalette()->contains(lacking)) << lacking;
}

TEST(StylePalette, ExtendedColorAsksTheApplicationStyleOrGivesTheFallback) {
  const QColor fallback(1, 2, 3);
  EXPECT_EQ(extendedColor(TopBarBackground, fallback), fallback);  // the toolkit's style
  AppStyle scope(new TavroStyle);
  EXPECT_EQ(extendedColor(TopBarBackground, fallback), QColor(106, 106, 106));
  // A role that is not a colour and a role the current palette lacks both end in the caller's
  // colour, so a caller cannot tell the two apart from the result.
  EXPECT_EQ(extendedColor(NoExtendedRole, fallback), fallback);
  EXPECT_EQ(extendedColor(ViewportBackground, fallback), fallback);
}

// A style whose resource root holds no palette files, or a file of another
// document type.
class RootedStyle : public TavroStyle {
public:
  // The property is set after the TavroStyle constructor has run, so the root must still count at
  // that point; a style that fixed its palettes while being constructed would miss it. The root
  // has to end with a slash because file names are appended to it directly.
  explicit RootedStyle(const QString& root) { setProperty("ResourcePath", root); }
};

TEST(StylePalette, LoaderLogsMissingAndUnparsableFilesAndKeepsTheDefault) {
  Tavro::Test::TempDir dir;
  const QString root = QString::fromStdString(dir.path()) + QLatin1Char('/');
  {
    // The catcher is created before the style and outlives it, so messages from the style's whole
    // life are caught. The block ends both, and the second half starts with an empty log.
    StyleTest::MessageCatcher log;
    RootedStyle style(root);
    EXPECT_EQ(style.standardPalette(), QPalette());
    EXPECT_TRUE(style.extendedPalette()->isEmpty());
    // Fatal on purpose, as the next lines index the list. The order follows the order of the two
    // requests above, and the text says "standard" for the extended file too.
    ASSERT_EQ(log.messages.size(), 2);
    EXPECT_EQ(log.messages[0], QStringLiteral("Can not find standard palette file: \"%1Standard.palette\"").arg(root));
    EXPECT_EQ(log.messages[1], QStringLiteral("Can not find standard palette file: \"%1Extended.palette\"").arg(root));
    EXPECT_EQ(log.types[0], QtDebugMsg);
  }
  QFile file(root + "Standard.palette");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Well-formed XML, so the document type is the one reason to refuse it.
  file.write("<?xml version=\"1.0\"?><!DOCTYPE colours><palette/>");
  // Closing writes out the buffered bytes before the style reads the file.
  file.close();
  StyleTest::MessageCatcher log;
  RootedStyle style(root);
  // A refused file shows up as a default palette and one log line, not as an exception.
  // Extended.palette is still missing, but nothing is logged about it because its palette is not
  // requested here.
  EXPECT_EQ(style.standardPalette(), QPalette());
  ASSERT_EQ(log.messages.size(), 1);
  EXPECT_EQ(log.messages[0], QStringLiteral("Can not parse standard palette file: \"%1Standard.palette\"").arg(root));
}

TEST(StylePalette, FakeDisabledCopiesActiveColoursAndClearsAgain) {
  AppStyle scope(new TavroStyle);
  // Declared after scope, so the parent and the labels it owns are destroyed before scope is.
  QWidget parent;
  auto* label = new QLabel(&parent);
  auto* off = new QLabel(&parent);
  off->setEnabled(false);
  // Disabled through its parent, so it would qualify for the disabled look if the walk went deeper
  // than direct children.
  auto* offChild = new QLabel(off);
  setFakeDisabled(&parent, 1, true);
  EXPECT_TRUE(parent.property("FakeDisabled").isValid());
  // 10, 10, 10 is TavroStyle's active text colour, now found in the disabled group.
  EXPECT_EQ(parent.palette().color(QPalette::Disabled, QPalette::WindowText), QColor(10, 10, 10));
  EXPECT_FALSE(label->property("FakePalette").isValid());  // not marked itself, not disabled
  EXPECT_TRUE(off->property("FakePalette").isValid());     // standard palette: the disabled look
  EXPECT_EQ(off->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(128, 128, 128));
  EXPECT_FALSE(offChild->property("FakePalette").isValid());  // not visited

  // Kept to show that a repeated call leaves the palette as the first call made it.
  const QPalette once = parent.palette();
  setFakeDisabled(&parent, 1, true);  // a second time does nothing
  EXPECT_EQ(parent.palette(), once);

  setFakeDisabled(&parent, -1, true);
  EXPECT_FALSE(parent.property("FakeDisabled").isValid());
  EXPECT_FALSE(parent.property("FakePalette").isValid());
  EXPECT_FALSE(off->property("FakePalette").isValid());
  // Clearing must hand the palette back to inheritance. If an explicit palette stayed set, the
  // widget would hold on to its colours when the application's palette changes.
  EXPECT_FALSE(parent.testAttribute(Qt::WA_SetPalette));

  QWidget never;
  setFakeDisabled(&never, -1, true);  // clearing a widget never set does nothing
  setFakeDisabled(&never, 5, true);   // other values do nothing
  EXPECT_FALSE(never.property("FakePalette").isValid());
}

}  // namespace

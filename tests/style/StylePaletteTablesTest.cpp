// The compiled-in palettes of all five styles against the family's published
// colour tables, cell for cell: every standard role in its three groups, the
// telling extended rows and the extended roles each file leaves out. A cell
// may differ only where it was changed for the contrast of a text drawn on
// it, and such a change is listed here and explained beside the cell in its
// file.
#include "style/DarkStyle.h"
#include "style/ExtendedRole.h"
#include "style/MidStyle.h"
#include "style/ModernGray.h"
#include "style/ModernStyle.h"
#include "style/StylePalette.h"
#include "style/TavroStyle.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace {

using namespace Tavro::Style;

// These values index the cells of each row, kStyleNames and the switch in makeStyle, so all of
// them must keep this order. kStyleCount must stay last because it serves as the array length and
// the loop limit.
enum StyleColumn { Tavro, Dark, Mid, Modern, Gray, kStyleCount };
const char* const kStyleNames[kStyleCount] = {"TavroStyle", "DarkStyle", "MidStyle", "ModernStyle", "ModernGray"};

// Gray is served by the default branch. A newly added column would silently be tested as
// ModernGray until it gets a case of its own.
std::unique_ptr<TavroStyle> makeStyle(int column) {
  switch (column) {
  case Tavro: return std::make_unique<TavroStyle>();
  case Dark: return std::make_unique<DarkStyle>();
  case Mid: return std::make_unique<MidStyle>();
  case Modern: return std::make_unique<ModernStyle>();
  default: return std::make_unique<ModernGray>();
  }
}

// qRgb() adds alpha 255, so grey(10) is 0xff0a0a0a and a table cell also demands an opaque colour.
constexpr QRgb grey(int n) {
  return qRgb(n, n, n);
}

// Active, inactive and disabled colour of a role.
struct Groups {
  // The order is that of the tables here, not that of QPalette::ColorGroup, where Disabled comes
  // before Inactive. Casting an index to a colour group would therefore swap two columns.
  QRgb active, inactive, disabled;
};
// For roles whose colour is the same in the three groups.
constexpr Groups all(QRgb c) {
  return {c, c, c};
}
constexpr Groups greys(int a, int i, int d) {
  return {grey(a), grey(i), grey(d)};
}

// The name is more than a label: it is searched for in the palette file when a cell was changed,
// so it must be spelled as it is there. A cell left out of the initialiser would become 0 and be
// compared as transparent black.
struct StandardRow {
  const char* name;
  QPalette::ColorRole role;
  Groups cells[kStyleCount];
};

// The standard palettes as published: active / inactive / disabled.
const StandardRow kStandard[] = {
    {"WindowText",
     QPalette::WindowText,
     {greys(10, 10, 128), greys(230, 230, 134), greys(230, 230, 130), greys(51, 51, 149), greys(220, 220, 105)}},
    {"Button",
     QPalette::Button,
     {{grey(185), grey(185), qRgb(205, 207, 210)},
      greys(67, 67, 81),
      greys(77, 77, 66),
      greys(215, 215, 204),
      greys(74, 74, 66)}},
    {"Light",
     QPalette::Light,
     {greys(245, 245, 245), greys(147, 147, 90), greys(137, 137, 112), greys(228, 228, 228), greys(96, 96, 96)}},
    {"Midlight",
     QPalette::Midlight,
     {greys(125, 125, 144),
      {qRgb(129, 130, 132), qRgb(129, 130, 132), qRgb(71, 72, 74)},
      greys(118, 118, 87),
      greys(188, 188, 188),
      greys(96, 96, 96)}},
    {"Dark",
     QPalette::Dark,
     {greys(85, 85, 85), greys(32, 32, 32), greys(41, 41, 47), greys(148, 148, 148), greys(41, 41, 41)}},
    {"Mid",
     QPalette::Mid,
     {greys(199, 203, 199), greys(61, 61, 61), greys(59, 59, 66), greys(127, 127, 127), greys(52, 52, 52)}},
    {"Text",
     QPalette::Text,
     {greys(10, 10, 199), greys(255, 255, 134), greys(255, 255, 200), greys(51, 51, 149), greys(220, 220, 105)}},
    {"BrightText",
     QPalette::BrightText,
     {greys(255, 255, 255),
      greys(227, 227, 134),
      {qRgb(224, 225, 227), qRgb(224, 225, 227), grey(130)},
      greys(255, 127, 149),
      greys(255, 255, 52)}},
    {"ButtonText",
     QPalette::ButtonText,
     {greys(10, 10, 128), greys(255, 255, 134), greys(255, 255, 133), greys(51, 51, 149), greys(220, 220, 105)}},
    {"Base",
     QPalette::Base,
     {greys(246, 246, 239), greys(66, 66, 66), greys(106, 106, 106), greys(228, 228, 215), greys(96, 96, 96)}},
    {"Window",
     QPalette::Window,
     {greys(230, 230, 230), greys(45, 45, 45), greys(74, 74, 74), greys(215, 215, 215), greys(74, 74, 74)}},
    {"Shadow",
     QPalette::Shadow,
     {greys(125, 125, 125), greys(64, 64, 64), greys(96, 96, 96), greys(102, 102, 102), greys(102, 102, 102)}},
    {"Highlight",
     QPalette::Highlight,
     {greys(174, 174, 174), greys(130, 130, 130), greys(150, 150, 148), greys(127, 127, 127), greys(52, 52, 52)}},
    {"HighlightedText",
     QPalette::HighlightedText,
     {greys(255, 255, 255), greys(255, 255, 255), greys(255, 255, 255), greys(255, 255, 255), greys(255, 255, 255)}},
    {"Link",
     QPalette::Link,
     {{qRgb(0, 140, 17), qRgb(0, 140, 17), qRgb(0, 0, 238)},
      {qRgb(123, 250, 126), qRgb(123, 250, 126), qRgb(0, 0, 238)},
      {qRgb(195, 252, 162), qRgb(195, 252, 162), grey(182)},
      all(qRgb(90, 120, 156)),
      all(qRgb(100, 144, 177))}},
    {"LinkVisited",
     QPalette::LinkVisited,
     {{qRgb(0, 140, 17), qRgb(0, 140, 17), qRgb(82, 24, 139)},
      {qRgb(123, 250, 126), qRgb(123, 250, 126), qRgb(82, 24, 139)},
      {qRgb(77, 131, 52), qRgb(77, 131, 52), grey(139)},
      all(qRgb(90, 120, 156)),
      all(qRgb(100, 144, 177))}},
    {"AlternateBase",
     QPalette::AlternateBase,
     {greys(224, 224, 224), greys(90, 90, 90), greys(60, 60, 60), greys(127, 90, 90), greys(52, 90, 90)}},
    {"ToolTipBase",
     QPalette::ToolTipBase,
     {all(qRgb(255, 255, 220)), all(qRgb(255, 255, 220)), all(qRgb(255, 255, 220)), all(qRgb(255, 255, 220)),
      all(qRgb(255, 255, 220))}},
    {"ToolTipText",
     QPalette::ToolTipText,
     {greys(0, 0, 0), greys(24, 24, 53), greys(20, 20, 20), greys(24, 24, 53), greys(24, 24, 53)}},
};

// The value also serves as the default of map.value(). A role missing from a palette then shows up
// as #00000000 and fails against any published colour.
constexpr QRgb kAbsent = 0;  // no published row has a transparent black

// An extended role has one colour per style, without groups. The role is the key under which the
// style's ExtendedPalette holds that colour.
struct ExtendedRow {
  const char* name;
  int role;
  QRgb cells[kStyleCount];
};

// The telling rows of the extended palettes; kAbsent where the file lacks the role.
const ExtendedRow kExtended[] = {
    {"ToolButtonHighlight",
     ToolButtonHighlight,
     {qRgba(81, 81, 91, 255), qRgba(141, 141, 141, 255), qRgba(13, 13, 13, 255), qRgba(127, 127, 127, 255),
      qRgba(52, 52, 52, 255)}},
    {"Splitter1",
     Splitter1,
     {qRgba(255, 255, 255, 128), qRgba(255, 255, 255, 128), qRgba(255, 255, 255, 128), qRgba(255, 255, 255, 128),
      qRgba(74, 74, 74, 74)}},
    {"HintBackground",
     HintBackground,
     {qRgba(136, 136, 136, 255), qRgba(102, 102, 102, 255), qRgba(102, 102, 102, 255), qRgba(102, 102, 102, 255),
      qRgba(102, 102, 102, 255)}},
    {"TopBarBackground",
     TopBarBackground,
     {qRgba(106, 106, 106, 255), qRgba(64, 64, 64, 255), qRgba(64, 64, 64, 255), qRgba(215, 215, 215, 255),
      qRgba(74, 74, 74, 255)}},
    {"WindowBase",
     WindowBase,
     {qRgba(224, 224, 224, 255), qRgba(45, 45, 45, 255), qRgba(74, 74, 74, 255), qRgba(215, 215, 215, 255),
      qRgba(74, 74, 74, 255)}},
    {"ViewportBackground",
     ViewportBackground,
     {kAbsent, qRgba(76, 76, 76, 255), kAbsent, qRgba(215, 215, 215, 255), qRgba(74, 74, 74, 255)}},
    {"ButtonHoveredColor",
     ButtonHoveredColor,
     {kAbsent, kAbsent, kAbsent, qRgba(127, 127, 127, 255), qRgba(52, 52, 52, 255)}},
    {"OnKeyBoardFocusColor",
     OnKeyBoardFocusColor,
     {kAbsent, kAbsent, kAbsent, qRgba(52, 158, 217, 255), qRgba(52, 158, 217, 255)}},
};

// The extended roles each file leaves out, as published (the modern files
// define every role).
std::set<int> range(int first, int last) {
  // Both ends belong to the range: range(72, 77) gives six ids. If first is greater than last the
  // set is empty.
  std::set<int> out;
  for (int id = first; id <= last; ++id) out.insert(id);
  return out;
}
// Returns the ids a style's file is expected not to define. Each classic style first adds its own
// ids and then the 31 they share, which makes 34 for Tavro and 32 each for Dark and Mid.
std::set<int> lacking(int column) {
  std::set<int> out;
  // Merges a range or a braced list into the result. An id named twice does no harm in a set.
  auto add = [&out](const std::set<int>& part) { out.insert(part.begin(), part.end()); };
  switch (column) {
  case Tavro:
    add(range(3, 4));
    add({66});
    break;
  case Dark: add({96}); break;
  case Mid: add({66}); break;
  // The two modern columns leave here with an empty set, before the shared ids below are added.
  // Changing this return to a break would make the test expect 31 missing roles in them.
  default: return out;
  }
  // From here on the ids are common to Tavro, Dark and Mid.
  add(range(72, 77));
  add({83, 85, 86, 88, 89, 90, 92});
  add(range(99, 110));
  add(range(112, 117));
  return out;
}

// Cells changed for contrast. Each is explained beside it in its file.
struct StandardMend {
  // Picks the StyleColumn whose cell is replaced. The mend replaces all three groups at once, so
  // an unchanged group has to be repeated in it.
  int column;
  QPalette::ColorRole role;
  Groups cells;
};
// The published value stays in kStandard and the changed one stands here. White on grey 127 has a
// WCAG contrast of about 4.0 to 1, on grey 108 about 5.25 to 1.
const StandardMend kStandardMends[] = {
    // White selected text on the light theme's selection grey.
    {Modern, QPalette::Highlight, greys(108, 108, 108)},
};

// Holds no colour, because the test checks just that the role is present and explained in the
// file. To pin the colour as well, a row in kExtended is needed.
struct ExtendedMend {
  int column;
  int role;  // a role the published file lacks, defined here
};
const ExtendedMend kExtendedMends[] = {
    // The product window's mode buttons in the classic styles: without them
    // the current mode falls back to the selection grey, drawn like a
    // disabled button.
    {Tavro, ProductModeSelectedColor}, {Tavro, ProductModeActiveColor}, {Dark, ProductModeSelectedColor},
    {Dark, ProductModeActiveColor},    {Mid, ProductModeSelectedColor}, {Mid, ProductModeActiveColor},
};

// Gives eight digits in the order alpha, red, green, blue, so grey(10) reads "#ff0a0a0a".
// Comparing strings makes a failure show colours instead of decimal numbers, and padding with
// zeros keeps a small alpha visible.
std::string hex(QRgb c) {
  return QStringLiteral("#%1").arg(c, 8, 16, QLatin1Char('0')).toStdString();
}

// Reads the palette file as raw text, since the comments looked for are not part of the loaded
// palette. A file that cannot be opened gives an empty string, in which no explanation is ever
// found.
QString fileText(const TavroStyle& style, const char* file) {
  QFile f(style.property("ResourcePath").toString() + QLatin1String(file));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Whether a comment stands right before the role's element in the file, or
// before the one element in front of it (one comment for a pair).
bool explainedBesideIt(const QString& text, const char* role) {
  // Matches the end of a comment, then at most one other color element, then the element of the
  // role; line breaks count as white space. For a pair A and B under one comment both are
  // accepted, but a third element is not. The closing quote keeps "Link" from matching
  // "LinkVisited". The name must be the first attribute of the element.
  const QRegularExpression cell(
      QStringLiteral("-->\\s*(<color [^>]*>\\s*)?<color name=\"%1\"").arg(QLatin1String(role)));
  return cell.match(text).hasMatch();
}

TEST(StylePaletteTables, StandardPalettesHoldThePublishedColoursCellForCell) {
  // groups, groupNames and the want array below run in parallel, so their order must stay the
  // same: active, inactive, disabled.
  const QPalette::ColorGroup groups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
  const char* const groupNames[] = {"active", "inactive", "disabled"};
  for (int column = 0; column < kStyleCount; ++column) {
    SCOPED_TRACE(kStyleNames[column]);
    // A new style object is made for each column and is not installed in the application. The
    // palette is taken from it directly.
    const std::unique_ptr<TavroStyle> style = makeStyle(column);
    const QPalette palette = style->standardPalette();
    const QString text = fileText(*style, "Standard.palette");
    // Without the text each changed cell would be reported as unexplained, which would hide the
    // real cause. The assertion ends the whole test, so the styles after this one are not checked.
    ASSERT_FALSE(text.isEmpty());
    for (const StandardRow& row : kStandard) {
      // A copy, so that a mend can replace it for this column and leave the table alone.
      Groups expected = row.cells[column];
      for (const StandardMend& mend : kStandardMends)
        if (mend.column == column && mend.role == row.role) {
          // For the Modern Highlight the expected cells turn from 127, 127, 127 into 108, 108,
          // 108. Going back to the published colour in the file then fails until the mend is
          // removed as well.
          expected = mend.cells;
          EXPECT_TRUE(explainedBesideIt(text, row.name)) << row.name << ": a changed cell without its reason";
        }
      const QRgb want[] = {expected.active, expected.inactive, expected.disabled};
      // rgba() keeps the alpha, so a colour that became translucent fails too. With 19 rows this
      // makes 57 cells per style.
      for (int g = 0; g < 3; ++g)
        EXPECT_EQ(hex(palette.color(groups[g], row.role).rgba()), hex(want[g])) << row.name << " " << groupNames[g];
    }
  }
}

TEST(StylePaletteTables, ExtendedPalettesHoldThePublishedRowsAndLackThePublishedRoles) {
  for (int column = 0; column < kStyleCount; ++column) {
    SCOPED_TRACE(kStyleNames[column]);
    const std::unique_ptr<TavroStyle> style = makeStyle(column);
    // The map is a reference to what the style hands out, so the style has to stay alive until the
    // end of the pass.
    const ExtendedPalette& map = *style->extendedPalette();
    for (const ExtendedRow& row : kExtended) {
      // Absence is checked with contains(), since a stored value of 0 would look the same as a
      // missing one. ViewportBackground, for example, must be missing in Tavro but read
      // "#ff4c4c4c" in Dark.
      if (row.cells[column] == kAbsent)
        EXPECT_FALSE(map.contains(row.role)) << row.name;
      else
        EXPECT_EQ(hex(map.value(row.role, kAbsent)), hex(row.cells[column])) << row.name;
    }
    // Starts from the roles the published file lacks. The mends then take out the ones added
    // since, so the full check further down expects those to be present.
    std::set<int> absent = lacking(column);
    const QString text = fileText(*style, "Extended.palette");
    for (const ExtendedMend& mend : kExtendedMends)
      if (mend.column == column) {
        // This has to happen before the loop over all ids, which would otherwise demand that the
        // added role be missing. Erasing an id that is not in the set does nothing.
        absent.erase(mend.role);
        EXPECT_TRUE(map.contains(mend.role)) << extendedRoleName(mend.role);
        EXPECT_TRUE(explainedBesideIt(text, extendedRoleName(mend.role)))
            << extendedRoleName(mend.role) << ": an added role without its reason";
      }
    // Checks both directions for each id from 1 up to the last: a role that vanished fails, and so
    // does one that was added without being listed as a mend. For the modern styles the set is
    // empty, so each of these ids must be defined.
    for (int id = 1; id < kExtendedRoleCount; ++id)
      EXPECT_EQ(map.contains(id), absent.count(id) == 0) << extendedRoleName(id) << " (" << id << ")";
  }
}

}  // namespace

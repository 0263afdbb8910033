// Pixel probes of the modern drawing: button colours and focus, tool-button
// mixes, skins and focus rings, the rounded panel, tabs, menus, combo labels,
// headers, scroll-bar and range sliders, the family's own elements, and what
// the grey variant changes.
#include "style/ExtendedRole.h"
#include "style/ModernGray.h"
#include "style/ModernStyle.h"
#include "style/StyleHelpers.h"
#include "style/StyleIcons.h"
#include "style/StylePalette.h"
#include "style/StyleOptions.h"

#include "StyleTestSupport.h"

#include <QHeaderView>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOption>
#include <QTabBar>
#include <qdrawutil.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace Tavro::Style;
using StyleTest::AppStyle;
using StyleTest::paint;

// Probes read this colour as a sign that nothing was painted there, so it has to stay different
// from the colours the style draws at the probed points. If the two matched, a missing stroke
// could not be told from a painted one.
const QColor kBackground(1, 2, 3);

// The modern palette's colours, from its tables.
const QRgb kNormal = qRgb(215, 215, 215);
const QRgb kHovered = qRgb(127, 127, 127);
const QRgb kClicked = qRgb(91, 91, 91);
const QRgb kChecked = qRgb(153, 153, 153);
// Outline of a normal or disabled button. The hovered, checked and pressed looks reuse their fill
// as the outline, which is why no other frame colours are listed.
const QRgb kFrame = qRgb(150, 150, 150);
const QRgb kFocus = qRgb(52, 158, 217);

// A modern style that records the rectangles of the primitives it is asked
// to draw.
class RecordingStyle : public ModernStyle {
public:
  // The call is noted before it is forwarded. As the function is virtual, primitives that the
  // style requests from inside drawControl land in the list as well. A null option is recorded
  // with an empty rectangle.
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override {
    drawn << qMakePair(int(element), option ? option->rect : QRect());
    ModernStyle::drawPrimitive(element, option, painter, widget);
  }
  // Mutable because drawPrimitive is const. The list keeps growing across paint calls, so a test
  // clears it just before the drawing it wants to inspect.
  mutable QList<QPair<int, QRect>> drawn;
};

// A modern style whose scroll-bar metric throws, to leave a drawing call by
// an exception.
class ThrowingStyle : public ModernStyle {
public:
  // Only the minimum slider length throws; other metrics are forwarded, so drawing runs normally
  // up to the point where that one is requested.
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override {
    if (metric == PM_ScrollBarSliderMin) throw std::runtime_error("metric");
    return ModernStyle::pixelMetric(metric, option, widget);
  }
};

// Meaningful only for an image that was painted over kBackground to begin with.
bool untouched(const QImage& image) {
  return StyleTest::onlyColour(image, kBackground);
}

TEST(ModernDrawing, ButtonColoursFollowTheirPrecedenceAndFocusTakesTheOutline) {
  // The test never deletes the style. It hands the pointer to the scope object and uses it only
  // while that object is alive, a pattern the later tests repeat.
  auto* style = new ModernStyle;
  AppStyle scope(style);
  QStyleOptionButton button;
  button.rect = QRect(0, 0, 40, 20);
  // Each row sets the flags of its own look plus those of the looks that rank below it, so a wrong
  // order gives a wrong colour. The order proven is disabled, hovered, checked, pressed, normal:
  // On with Sunken must give 153, not 91.
  const struct {
    QStyle::State state;
    QRgb fill, pen;
  } rows[] = {
      {QStyle::State_MouseOver | QStyle::State_On | QStyle::State_Sunken, kNormal, kFrame},  // disabled first
      {QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_On | QStyle::State_Sunken, kHovered, kHovered},
      {QStyle::State_Enabled | QStyle::State_On | QStyle::State_Sunken, kChecked, kChecked},
      {QStyle::State_Enabled | QStyle::State_Sunken, kClicked, kClicked},
      {QStyle::State_Enabled, kNormal, kFrame},
  };
  for (const auto& row : rows) {
    button.state = row.state;
    const QImage image = paint({40, 20}, kBackground,
                               [&](QPainter& p) { style->drawPrimitive(QStyle::PE_PanelButtonCommand, &button, &p); });
    EXPECT_EQ(image.pixel(20, 10), row.fill) << int(row.state);
    EXPECT_EQ(image.pixel(20, 0), row.pen) << int(row.state);
    // The second row already shows the fill, so the outline is exactly one pixel thick at the
    // middle of the top edge.
    EXPECT_EQ(image.pixel(20, 1), row.fill) << int(row.state);
    // Rounded corners leave the corner pixel mostly background.
    EXPECT_NE(image.pixel(0, 0), row.pen) << int(row.state);
  }
  // Keyboard focus: two pixels of the focus colour whatever the state.
  for (QStyle::State extra : {QStyle::State_None, QStyle::State_MouseOver, QStyle::State_Sunken}) {
    // The extra flag is combined with focus to show that neither hover nor press replaces the
    // ring, although both change the fill and outline of an unfocused button.
    button.state = QStyle::State_Enabled | QStyle::State_HasFocus | extra;
    const QImage image = paint({40, 20}, kBackground,
                               [&](QPainter& p) { style->drawPrimitive(QStyle::PE_PanelButtonCommand, &button, &p); });
    EXPECT_EQ(image.pixel(20, 0), kFocus);
    EXPECT_EQ(image.pixel(20, 1), kFocus);
    // The third row must differ, which limits the ring to two pixels; the two checks above would
    // also pass with a thicker one.
    EXPECT_NE(image.pixel(20, 2), kFocus);
  }
  QWidget square;
  // The style reads this from the widget, not from the option, so the same option draws square or
  // rounded depending on which widget is passed.
  square.setProperty("RectangularPushButton", true);
  button.state = QStyle::State_Enabled;
  const QImage image = paint({40, 20}, kBackground, [&](QPainter& p) {
    style->drawPrimitive(QStyle::PE_PanelButtonCommand, &button, &p, &square);
  });
  // The left column one pixel below the top tells the two shapes apart: a square outline covers it
  // completely, a rounded one curves inwards and leaves it at most partly covered.
  EXPECT_EQ(image.pixel(0, 1), kFrame);
  button.state = QStyle::State_Enabled;
  const QImage rounded = paint({40, 20}, kBackground,
                               [&](QPainter& p) { style->drawPrimitive(QStyle::PE_PanelButtonCommand, &button, &p); });
  EXPECT_NE(rounded.pixel(0, 1), kFrame);
}

TEST(ModernDrawing, ToolButtonPanelMixesTheTwoColoursByState) {
  auto* style = new ModernStyle;
  AppStyle scope(style);
  QWidget tool;
  // The shape is a dynamic property of the widget, so the option alone does not decide how the
  // panel is drawn.
  tool.setProperty("tavroShape", QStringLiteral("ToolButton"));
  QStyleOptionToolButton option;
  option.rect = QRect(0, 0, 30, 30);
  option.palette = style->standardPalette();
  // Checked, pressed and hovered: weight 80 − 15 − 10 = 55 of the normal
  // colour: (215·55 + 127·45) / 100 = 175 in integers.
  option.state = QStyle::State_Enabled | QStyle::State_On | QStyle::State_Sunken | QStyle::State_MouseOver;
  QImage image = paint({30, 30}, kBackground,
                       [&](QPainter& p) { style->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &p, &tool); });
  // The sum is 11825 + 5715 = 17540, and dividing by 100 drops the remainder, giving 175. The mix
  // has to stay in integers for this exact comparison to hold.
  EXPECT_EQ(image.pixel(15, 15), qRgb(175, 175, 175));
  // The parent's shape stands in for a button without one.
  QWidget panel;
  panel.setProperty("tavroShape", QStringLiteral("None"));
  // The child has no shape of its own, so its parent's "None" applies. It is declared after the
  // parent and destroyed before it; in the other order the parent's destructor would try to delete
  // an object on the stack.
  QWidget child(&panel);
  option.state = QStyle::State_Enabled;
  image = paint({30, 30}, kBackground,
                [&](QPainter& p) { style->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &p, &child); });
  // Without the checked, pressed and hovered flags the fill is the plain normal colour with
  // nothing mixed in.
  EXPECT_EQ(image.pixel(15, 15), kNormal);
  EXPECT_EQ(image.pixel(1, 15), style->standardPalette().color(QPalette::Active, QPalette::Midlight).rgb());
}

TEST(ModernDrawing, CheckBoxSkinsFocusAndTheFakeDisabledLook) {
  auto* style = new ModernStyle;
  AppStyle scope(style);
  QStyleOptionButton box;
  box.rect = QRect(0, 0, 13, 13);
  // The option is captured by reference, so each call draws whatever state was assigned last; only
  // the widget is passed in.
  auto draw = [&](const QWidget* w) {
    return paint({13, 13}, kBackground,
                 [&](QPainter& p) { style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &p, w); });
  };
  box.state = QStyle::State_Enabled | QStyle::State_Off;
  const QRgb enabledFill = draw(nullptr).pixel(3, 3);
  EXPECT_EQ(enabledFill, qRgb(0xe4, 0xe4, 0xe4));
  box.state = QStyle::State_Off;
  EXPECT_EQ(draw(nullptr).pixel(3, 3), qRgb(0xd7, 0xd7, 0xd7));  // the "-disabled" picture
  QWidget panel;
  // The property sits on the parent while the box is drawn for the child, so this also covers the
  // lookup through the parent chain.
  panel.setProperty("FakeDisabled", 1);
  QWidget check(&panel);
  // The option is still in the disabled state set above, yet the enabled fill has to appear.
  EXPECT_EQ(draw(&check).pixel(3, 3), enabledFill);
  // The enabled look must not leak into the caller's option: after drawing, its state has to be
  // what the caller set.
  EXPECT_FALSE(box.state & QStyle::State_Enabled);
  box.state = QStyle::State_Enabled | QStyle::State_HasFocus;
  const QImage focused = draw(nullptr);
  // Column 6 is the middle of the 13 pixel box, away from the corners, so rows 0 and 1 show the
  // ring at full strength and an exact comparison works.
  EXPECT_EQ(focused.pixel(6, 1), kFocus);
  EXPECT_EQ(focused.pixel(6, 0), kFocus);
}

TEST(ModernDrawing, RadioFocusDrawsAGroundRingAndAFocusRing) {
  auto* style = new ModernStyle;
  AppStyle scope(style);
  QStyleOptionButton radio;
  radio.rect = QRect(0, 0, 13, 13);
  radio.palette = style->standardPalette();
  radio.state = QStyle::State_Enabled;
  const QImage plain = paint({13, 13}, kBackground,
                             [&](QPainter& p) { style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &radio, &p); });
  radio.state |= QStyle::State_HasFocus;
  const QImage focused = paint({13, 13}, kBackground,
                               [&](QPainter& p) { style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &radio, &p); });
  // The focus ring's top: mostly the focus colour, where the unfocused
  // picture shows its grey border.
  const QColor top(focused.pixel(7, 0));
  // The ring's edge is blended, so the channels are compared instead of the exact colour. Pure
  // focus colour has blue 217 and red 52, a difference of 165; a margin above 80 asks for roughly
  // half of it.
  EXPECT_GT(top.blue(), top.red() + 80);
  const QColor before(plain.pixel(7, 0));
  // A grey has equal red and blue, and the background adds a difference of at most 2, so a limit
  // of 10 accepts a blended grey but rejects a tint of the focus colour.
  EXPECT_LT(std::abs(before.blue() - before.red()), 10);
}

TEST(ModernDrawing, StylePanelWithRadiusZeroIsTheToolkitsPanel) {
  QPalette palette;
  // Light, Dark and Midlight get three different colours, so swapped edges or a wrong role would
  // show up in the comparison.
  palette.setColor(QPalette::Light, Qt::white);
  palette.setColor(QPalette::Dark, Qt::black);
  palette.setColor(QPalette::Midlight, Qt::gray);
  const QRect r(2, 2, 20, 14);
  const QBrush fill(Qt::red);
  // 0x20 is the raised shadow and 0x30 the sunken one, matching the flag passed to qDrawShadePanel
  // below. 0x10, used further down, is the plain shadow, drawn as a single Midlight line.
  for (int shadow : {0x20, 0x30}) {
    const QImage ours =
        paint({24, 18}, kBackground, [&](QPainter& p) { qDrawStylePanel(&p, r, palette, shadow, 2, &fill, 0); });
    const QImage toolkit =
        paint({24, 18}, kBackground, [&](QPainter& p) { qDrawShadePanel(&p, r, palette, shadow == 0x30, 2, &fill); });
    // Whole images are compared, so a pixel painted outside the rectangle fails the test too.
    EXPECT_EQ(ours, toolkit) << shadow;
  }
  const QImage plain =
      paint({24, 18}, kBackground, [&](QPainter& p) { qDrawStylePanel(&p, r, palette, 0x10, 1, nullptr, 0); });
  const QImage toolkit =
      paint({24, 18}, kBackground, [&](QPainter& p) { qDrawPlainRect(&p, r, Qt::gray, 1, nullptr); });
  EXPECT_EQ(plain, toolkit);
  // Zero width draws nothing; a rounded panel puts its line inside the rectangle.
  EXPECT_TRUE(untouched(paint({24, 18}, kBackground, [&](QPainter& p) {
    // The height and radius are valid here, so it is the zero width alone that has to stop the
    // drawing, also on the rounded path.
    qDrawStylePanel(&p, QRect(2, 2, 0, 10), palette, 0x10, 1, nullptr, 4);
  })));
  const QImage rounded =
      paint({24, 18}, kBackground, [&](QPainter& p) { qDrawStylePanel(&p, r, palette, 0x10, 1, nullptr, 4); });
  // The rectangle starts at y = 2, so its top line is in row 2 and row 1 must be untouched. Row 8
  // lies inside and keeps the background because no fill brush was given.
  EXPECT_EQ(rounded.pixel(12, 2), QColor(Qt::gray).rgb());
  EXPECT_EQ(rounded.pixel(12, 1), kBackground.rgb());
  EXPECT_EQ(rounded.pixel(12, 8), kBackground.rgb());
}

// One drawn tab together with the colours to compare it with. They are looked up in the same style
// that drew it, so the tests hold no copies of these palette values.
struct TabProbe {
  QImage image;
  QRgb highlight, shadow, active;
};

TabProbe drawTab(ModernStyle* style, QStyleOptionTab::TabPosition position, bool selected, const QWidget* widget) {
  QStyleOptionTab tab;
  // The tab covers columns 10 to 49 and rows 0 to 23 of a 70 by 30 image. The margin to the left,
  // right and below makes painting outside the rectangle visible.
  tab.rect = QRect(10, 0, 40, 24);
  tab.shape = QTabBar::RoundedNorth;
  tab.position = position;
  tab.palette = style->standardPalette();
  tab.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
  TabProbe probe;
  probe.image = paint({70, 30}, kBackground,
                      [&](QPainter& p) { style->drawControl(QStyle::CE_TabBarTabShape, &tab, &p, widget); });
  probe.highlight = style->extColor(TabLineHighlight, QColor()).rgb();
  probe.shadow = style->extColor(TabShadow, QColor()).rgb();
  probe.active = style->extColor(ActiveTabHeaderColor, QColor()).rgb();
  return probe;
}

TEST(ModernDrawing, TabOutlinesOverlapTheirNeighbourAndOpenIntoThePane) {
  auto* style = new ModernStyle;
  AppStyle scope(style);
  // A middle tab reaches one pixel into its neighbour, clipped away: its own
  // last column is fill; the last tab closes its outline there.
  TabProbe middle = drawTab(style, QStyleOptionTab::Middle, false, nullptr);
  EXPECT_EQ(middle.image.pixel(49, 12), middle.shadow);
  EXPECT_EQ(middle.image.pixel(50, 12), kBackground.rgb());
  TabProbe last = drawTab(style, QStyleOptionTab::End, false, nullptr);
  EXPECT_NE(last.image.pixel(49, 12), last.shadow);
  // Corners of radius 4: the corner pixel stays near the background.
  EXPECT_NE(last.image.pixel(10, 0), last.highlight);
  // An unselected tab's pane line runs its full length in the line colour.
  EXPECT_EQ(last.image.pixel(10, 22), last.highlight);
  // Column 10 is the tab's first and column 30 near its middle, both in row 22. The row beneath
  // still belongs to the tab's rectangle but has to stay unpainted.
  EXPECT_EQ(last.image.pixel(30, 22), last.highlight);
  EXPECT_EQ(last.image.pixel(30, 23), kBackground.rgb());
  // A selected tab's line has its fill colour and stops one pixel short.
  TabProbe selected = drawTab(style, QStyleOptionTab::End, true, nullptr);
  EXPECT_EQ(selected.image.pixel(30, 22), selected.active);
  // Column 11 already has the fill colour while column 10 does not, which puts the one pixel gap
  // at the left end of the line.
  EXPECT_EQ(selected.image.pixel(11, 22), selected.active);
  EXPECT_NE(selected.image.pixel(10, 22), selected.active);
  EXPECT_EQ(selected.image.pixel(30, 12), selected.active);
  // "ActiveTabColor" fills the selected tab whatever the palette holds.
  QTabBar bar;
  // The colour comes from a property of the tab bar, so this probe has to pass a widget where the
  // earlier ones pass null. Red is expected in place of the colour that the palette role supplies.
  bar.setProperty("ActiveTabColor", QColor(Qt::red));
  TabProbe red = drawTab(style, QStyleOptionTab::End, true, &bar);
  EXPECT_EQ(red.image.pixel(30, 12), qRgb(255, 0, 0));
}

TEST(ModernDrawing, MenuSeparatorAndCheckBoxOfAMenuItem) {
  auto* style = new RecordingStyle;
  AppStyle scope(style);
  QStyleOptionMenuItem item;
  item.palette = style->standardPalette();
  item.state = QStyle::State_Enabled;
  item.menuItemType = QStyleOptionMenuItem::Separator;
  item.rect = QRect(0, 0, 100, 7);
  const QImage image =
      paint({100, 7}, kBackground, [&](QPainter& p) { style->drawControl(QStyle::CE_MenuItem, &item, &p); });
  const QRgb line = style->extColor(MenuAndComboboxSplittersColor, QColor()).rgb();
  const QRgb fill = item.palette.color(QPalette::Window).lighter(103).rgb();
  // With a scale of 1 and a width of 100, x1 is 0 and x2 is 99, so the line runs from 0 + 5 = 5 to
  // 99 − 5 + 2 = 96. The margins are therefore uneven: five pixels on the left and three on the
  // right.
  EXPECT_EQ(image.pixel(4, 3), fill);
  EXPECT_EQ(image.pixel(5, 3), line);   // x1 + int(5·s)
  EXPECT_EQ(image.pixel(96, 3), line);  // x2 − int(5·s) + 2
  EXPECT_EQ(image.pixel(97, 3), fill);

  item.menuItemType = QStyleOptionMenuItem::Normal;
  item.checkType = QStyleOptionMenuItem::NonExclusive;
  item.checked = true;
  item.text = QStringLiteral("Check");
  // The item starts at y = 30, so a mark placed relative to the image's top instead of the item's
  // would be caught.
  item.rect = QRect(0, 30, 120, 20);
  // Drops whatever the separator recorded, so the search below sees primitives of the checked item
  // only.
  style->drawn.clear();
  paint({120, 60}, kBackground, [&](QPainter& p) { style->drawControl(QStyle::CE_MenuItem, &item, &p); });
  // Without this flag the loop would pass silently if the check mark were never drawn.
  bool found = false;
  for (const auto& [element, rect] : style->drawn)
    if (element == QStyle::PE_IndicatorMenuCheckMark) {
      found = true;
      // Integer division gives 79 / 2 = 39, and the 13 pixel mark begins 6 above it, so it covers
      // rows 33 to 45 with row 39 in the middle.
      EXPECT_EQ(rect, QRect(2, 39 - 6, 13, 13));  // cy = (30 + 49) / 2
    }
  EXPECT_TRUE(found);
}

TEST(ModernDrawing, ComboLabelNeedsMoreThanEightPixelsForText) {
  auto* style = new ModernStyle;
  AppStyle scope(style);
  QStyleOptionComboBox combo;
  combo.palette = style->standardPalette();
  combo.state = QStyle::State_Enabled;
  combo.currentText = QStringLiteral("i");
  // Asks the style for the edit field of a combo box of this width. It also changes the shared
  // option's rectangle, so the rectangle is set again before each drawing.
  auto editWidth = [&](int width) {
    combo.rect = QRect(0, 0, width, 23);
    return style->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxEditField).width();
  };
  // The width at which the field reaches 8 pixels is searched for, not written down, as it depends
  // on the room the style keeps for the arrow and margins. The loop relies on the field growing
  // with the box; the assertion then confirms that it did not jump past 8.
  int narrow = 10;
  while (editWidth(narrow) < 8) ++narrow;
  ASSERT_EQ(editWidth(narrow), 8);
  combo.rect = QRect(0, 0, narrow, 23);
  EXPECT_TRUE(untouched(
      paint({60, 23}, kBackground, [&](QPainter& p) { style->drawControl(QStyle::CE_ComboBoxLabel, &combo, &p); })));
  // One more pixel gives the first width at which text is drawn, so the two checks together pin
  // the limit from both sides.
  combo.rect = QRect(0, 0, narrow + 1, 23);
  EXPECT_FALSE(untouched(
      paint({60, 23}, kBackground, [&](QPainter& p) { style->drawControl(QStyle::CE_ComboBoxLabel, &combo, &p); })));
  // An editable combo box shows its text in a line edit, so the label must draw nothing. The width
  // of 60 is larger than needed, which rules out the narrow case as the reason.
  combo.editable = true;
  combo.rect = QRect(0, 0, 60, 23);
  EXPECT_TRUE(untouched(
      paint({60, 23}, kBackground, [&](QPainter& p) { style->drawControl(QStyle::CE_ComboBoxLabel, &combo, &p); })));
}

TEST(ModernDrawing, HeaderSectionsWithAndWithoutNoDownBorder) {
  auto* style = new ModernStyle;
  AppStyle scope(style);
  const QRgb border = style->extColor(WindowBorder, QColor()).rgb();
  const QRgb base = style->extColor(WindowBase, QColor()).rgb();
  QStyleOptionHeader header;
  header.rect = QRect(0, 0, 40, 16);
  header.orientation = Qt::Horizontal;
  header.position = QStyleOptionHeader::Middle;
  QWidget parent;
  // The view is a child of a stack object and is declared after it, so it is destroyed first and
  // the parent never tries to delete it.
  QHeaderView view(Qt::Horizontal, &parent);
  QImage image = paint({40, 16}, kBackground,
                       [&](QPainter& p) { style->drawControl(QStyle::CE_HeaderSection, &header, &p, &view); });
  EXPECT_EQ(image.pixel(20, 0), border);
  EXPECT_EQ(image.pixel(20, 1), border);  // two pixels thick
  EXPECT_EQ(image.pixel(20, 8), base);
  // Set on the view's parent, not on the view. Despite its name it takes away the top and left
  // lines; the checks below show the bottom and right ones being drawn.
  parent.setProperty("noDownBorder", true);
  image = paint({40, 16}, kBackground,
                [&](QPainter& p) { style->drawControl(QStyle::CE_HeaderSection, &header, &p, &view); });
  EXPECT_EQ(image.pixel(20, 0), base);  // no top line
  EXPECT_EQ(image.pixel(0, 8), base);   // no left line
  // The section is 40 by 16, so row 15 is its last row and column 39 its last column.
  EXPECT_EQ(image.pixel(20, 15), border);
  EXPECT_EQ(image.pixel(39, 8), border);
}

TEST(ModernDrawing, ScrollBarSliderLightensWhenHoveredAndPressed) {
  auto* style = new ModernStyle;
  AppStyle scope(style);
  const QColor fill = style->extColor(ScrollSliderColor, QColor());
  QStyleOptionSlider bar;
  bar.rect = QRect(0, 0, 100, 12);
  bar.orientation = Qt::Horizontal;
  // Pressing counts only together with hover: both give 120, hover alone 110, and a press without
  // hover keeps the plain colour, as when the pointer has left the slider during a drag.
  const struct {
    QStyle::State state;
    QRgb expected;
  } rows[] = {{QStyle::State_Enabled, fill.rgb()},
              {QStyle::State_Enabled | QStyle::State_MouseOver, fill.lighter(110).rgb()},
              {QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Sunken, fill.lighter(120).rgb()},
              {QStyle::State_Enabled | QStyle::State_Sunken, fill.rgb()}};
  for (const auto& row : rows) {
    bar.state = row.state;
    const QImage image =
        paint({100, 12}, kBackground, [&](QPainter& p) { style->drawControl(QStyle::CE_ScrollBarSlider, &bar, &p); });
    EXPECT_EQ(image.pixel(50, 6), row.expected) << int(row.state);
  }
  // Arrow buttons draw nothing.
  EXPECT_TRUE(untouched(
      paint({100, 12}, kBackground, [&](QPainter& p) { style->drawControl(QStyle::CE_ScrollBarAddLine, &bar, &p); })));
}

TEST(ModernDrawing, ScrollBarWithoutARangeStillShowsItsSlider) {
  auto* style = new ModernStyle;
  AppStyle scope(style);
  // Minimum and maximum keep their defaults, both 0, so there is no range from which a slider
  // length could be computed.
  QStyleOptionSlider bar;
  bar.rect = QRect(0, 0, 100, 12);
  bar.orientation = Qt::Horizontal;
  bar.palette = style->standardPalette();
  bar.state = QStyle::State_Enabled;
  bar.subControls = QStyle::SC_All;
  const QRgb slider = style->extColor(ScrollSliderColor, QColor()).rgb();
  const QRgb window = bar.palette.color(QPalette::Window).rgb();
  QImage image =
      paint({100, 12}, kBackground, [&](QPainter& p) { style->drawComplexControl(QStyle::CC_ScrollBar, &bar, &p); });
  EXPECT_EQ(image.pixel(50, 6), slider);
  // Row 0 carries the bar's outline, taken from the active colour group.
  EXPECT_EQ(image.pixel(50, 0), bar.palette.color(QPalette::Active, QPalette::Midlight).rgb());
  // Leaves the slider out of the requested parts, so the same pixel now shows the groove in the
  // window colour. This proves that the earlier colour came from the slider.
  bar.subControls = QStyle::SC_ScrollBarGroove;
  image =
      paint({100, 12}, kBackground, [&](QPainter& p) { style->drawComplexControl(QStyle::CC_ScrollBar, &bar, &p); });
  EXPECT_EQ(image.pixel(50, 6), window);
}

TEST(ModernDrawing, RangeSliderMiddleLightensWithHoverAndPress) {
  auto* style = new ModernStyle;
  AppStyle scope(style);
  const QColor middle = style->extColor(DualSliderMiddleArea, QColor());
  RangeSliderStyleOption range;
  range.rect = QRect(0, 0, 120, 20);
  // Both brushes are transparent, so the colours expected below are the style's own and not ones
  // supplied by the option.
  range.trackBrush = QBrush(Qt::transparent);
  range.rangeBrush = QBrush(Qt::transparent);
  // The range runs from 20 to 100. The probe at x = 60 is 40 pixels from either end, well clear of
  // the 10 pixel handles, and the probe at x = 2 is on the track outside the range.
  range.lowPosition = 20;
  range.highPosition = 100;
  range.handleWidth = 10;
  range.lowHandleOffset = range.highHandleOffset = 5;
  // As with the scroll bar, a press has no effect without hover, but the factors here are 120 and
  // 130.
  const struct {
    bool hovered, pressed;
    QRgb expected;
  } rows[] = {{false, false, middle.rgb()},
              {true, false, middle.lighter(120).rgb()},
              {true, true, middle.lighter(130).rgb()},
              {false, true, middle.rgb()}};
  for (const auto& row : rows) {
    range.hovered = row.hovered;
    range.pressed = row.pressed;
    const QImage image = paint({120, 20}, kBackground, [&](QPainter& p) {
      style->drawComplexControl(QStyle::ComplexControl(CC_RangeSlider), &range, &p);
    });
    EXPECT_EQ(image.pixel(60, 10), row.expected);
    // The track, outside the range, in the window base darkened.
    EXPECT_EQ(image.pixel(2, 10), style->extColor(WindowBase, QColor()).darker(120).rgb());
  }
}

TEST(ModernDrawing, ToolPalettePanelEndsAboveTheBottomByTheScale) {
  for (const auto& [scale, gap] : {std::pair{1.0, 5}, {2.0, 10}}) {
    // Each scale gets a fresh style and scope, so nothing from the first pass carries over into
    // the second.
    auto* style = new ModernStyle;
    style->setScale(scale);
    AppStyle scope(style);
    QWidget palette;
    palette.resize(100, 60);
    ToolPaletteStyleOption option;
    option.initFrom(&palette);
    const QRgb window = option.palette.color(QPalette::Active, QPalette::Window).rgb();
    const QImage image = paint({100, 60}, kBackground, [&](QPainter& p) {
      style->drawControl(QStyle::ControlElement(CE_ToolPalettePanel), &option, &p, &palette);
    });
    // At scale 1 the gap is 5, so row 54 must be panel and row 56 background; at scale 2 the rows
    // are 49 and 51. The row between them is left out of the probes.
    EXPECT_EQ(image.pixel(50, 60 - gap - 1), window) << scale;
    EXPECT_EQ(image.pixel(50, 60 - gap + 1), kBackground.rgb()) << scale;
    // Corners of radius 4 at any scale.
    EXPECT_NE(image.pixel(0, 0), window) << scale;
    // Row 5 is just below a corner of radius 4. At scale 2 a radius that grew to 8 would still cut
    // into this pixel.
    EXPECT_EQ(image.pixel(0, 5), window) << scale;
  }
}

TEST(ModernDrawing, PopupFrameLeavesItsShadowBandOutsideTheBody) {
  auto* style = new ModernStyle;
  AppStyle scope(style);
  QWidget popup;
  popup.resize(200, 100);
  QStyleOptionFrame frame;
  frame.initFrom(&popup);
  // Painted on white because the shadow is found by how much it darkens; over the nearly black
  // kBackground it would hardly show.
  const QImage image = paint({200, 100}, Qt::white, [&](QPainter& p) {
    style->drawControl(QStyle::ControlElement(CE_PopupFrame), &frame, &p, &popup);
  });
  const QRgb border = extendedColor(WindowBorder, QColor()).rgb();
  EXPECT_EQ(image.pixel(0, 50), border);
  // An outline of 195 by 95 touches columns 0 to 195 and rows 0 to 95, which is 196 by 96 pixels.
  // That leaves a band of 4 pixels on the right and at the bottom for the shadow.
  EXPECT_EQ(image.pixel(195, 50), border);  // the 195 × 95 rectangle's outline
  EXPECT_EQ(image.pixel(100, 95), border);
  EXPECT_EQ(image.pixel(100, 50), extendedColor(WindowBase, QColor()).rgb());
  // The shadow darkens the band right of and below the 196 × 96 rectangle.
  EXPECT_LT(qRed(image.pixel(197, 50)), 255);
  EXPECT_LT(qRed(image.pixel(100, 97)), 255);
  // The shadow starts further down than the body, so the band stays pure white next to the top
  // right corner.
  EXPECT_EQ(image.pixel(199, 2), qRgb(255, 255, 255));
}

TEST(ModernDrawing, FocusedColourButtonFrameIsTwoPixelsOfTheFocusColour) {
  auto* style = new ModernStyle;
  AppStyle scope(style);
  QWidget widget;
  widget.resize(40, 24);
  ColorButtonStyleOption button;
  button.initFrom(&widget);
  button.rect = button.contents = QRect(0, 0, 40, 24);
  button.color = QColor(200, 40, 40);
  button.state |= QStyle::State_HasFocus;
  QImage image = paint({40, 24}, kBackground, [&](QPainter& p) {
    style->drawControl(QStyle::ControlElement(CE_ColorButton), &button, &p, &widget);
  });
  EXPECT_EQ(image.pixel(20, 0), kFocus);
  EXPECT_EQ(image.pixel(20, 1), kFocus);
  // The ring surrounds the colour without tinting it, so the centre still matches exactly.
  EXPECT_EQ(image.pixel(20, 12), qRgb(200, 40, 40));
  // Corner radius 4·u + 2: the arc leaves the corner's pixels to the background.
  EXPECT_EQ(image.pixel(0, 0), kBackground.rgb());
  EXPECT_EQ(image.pixel(1, 1), kBackground.rgb());
  button.state &= ~QStyle::State_HasFocus;
  image = paint({40, 24}, kBackground,
                [&](QPainter& p) { style->drawControl(QStyle::ControlElement(CE_ColorButton), &button, &p, &widget); });
  EXPECT_NE(image.pixel(20, 0), kFocus);
  EXPECT_NE(image.pixel(20, 1), kFocus);
  // A transparent colour shows the pattern, a disabled button the window.
  button.colorAlpha = 0;
  QPixmap pattern(8, 8);
  pattern.fill(QColor(10, 200, 10));
  button.pattern = pattern;
  image = paint({40, 24}, kBackground,
                [&](QPainter& p) { style->drawControl(QStyle::ControlElement(CE_ColorButton), &button, &p, &widget); });
  EXPECT_EQ(image.pixel(20, 12), qRgb(10, 200, 10));
  // The option is not initialised again and keeps the enabled state it took from the widget
  // earlier. The window colour can therefore appear only if the style asks the widget itself
  // whether it is enabled.
  widget.setEnabled(false);
  image = paint({40, 24}, kBackground,
                [&](QPainter& p) { style->drawControl(QStyle::ControlElement(CE_ColorButton), &button, &p, &widget); });
  EXPECT_EQ(image.pixel(20, 12), widget.palette().color(QPalette::Window).rgb());
}

TEST(ModernDrawing, TabButtonsOfThreeLooks) {
  auto* style = new ModernStyle;
  AppStyle scope(style);
  QWidget widget;
  widget.resize(60, 20);
  const QRgb window = widget.palette().color(QPalette::Window).rgb();
  const QRgb line = style->extColor(TabLineHighlight, QColor()).rgb();
  // Builds a new option for each look, so the checked and marked flags never carry over from one
  // drawing to the next.
  auto draw = [&](bool checked, bool marked) {
    PushButtonTabStyleOption tab;
    tab.initFrom(&widget);
    tab.rect = QRect(0, 0, 60, 20);
    tab.checked = checked;
    tab.marked = marked;
    return paint({60, 20}, kBackground,
                 [&](QPainter& p) { style->drawControl(QStyle::ControlElement(CE_PushButtonTab), &tab, &p, &widget); });
  };
  const QImage checked = draw(true, false);
  EXPECT_EQ(checked.pixel(30, 0), line);     // the top of the outline
  EXPECT_EQ(checked.pixel(30, 19), window);  // open between the feet
  // The feet run out along the bottom, half a line wide at the ends.
  EXPECT_LT(qGray(checked.pixel(1, 19)), qGray(window) - 10);
  EXPECT_LT(qGray(checked.pixel(58, 19)), qGray(window) - 10);
  const QImage plain = draw(false, false);
  // An unchecked button is the reverse of a checked one: nothing along the top, and a closed line
  // along the bottom.
  EXPECT_EQ(plain.pixel(30, 0), window);
  EXPECT_EQ(plain.pixel(30, 19), line);
  const QImage marked = draw(false, true);
  EXPECT_EQ(marked.pixel(30, 19), line);
  int lit = 0;
  // Counts the pixels of the top row that have the line colour, 44 at most between x = 8 and 51. A
  // solid line would give 44 and a missing one 0, so a count from 6 to 39 indicates dashes. The
  // first and last eight columns are skipped to avoid the corners.
  for (int x = 8; x < 52; ++x) lit += marked.pixel(x, 0) == line;
  EXPECT_GT(lit, 5);   // dashes
  EXPECT_LT(lit, 40);  // with gaps
}

TEST(ModernDrawing, FakeDisabledStateIsPutBackWhenDrawingThrows) {
  auto* style = new ThrowingStyle;
  AppStyle scope(style);
  QWidget panel;
  panel.setProperty("FakeDisabled", 1);
  QWidget bar(&panel);
  QStyleOptionSlider option;
  option.rect = QRect(0, 0, 100, 12);
  // A disabled state and the disabled colour group are what the style replaces while it draws for
  // a widget under a "FakeDisabled" parent. Both have to be back afterwards.
  option.state = QStyle::State_None;
  option.palette.setCurrentColorGroup(QPalette::Disabled);
  option.subControls = QStyle::SC_All;
  // Gives the bar a range. Qt's common style asks for the minimum slider length only when there is
  // one, and that request is what throws.
  option.maximum = 10;
  QImage image(100, 12, QImage::Format_ARGB32);
  QPainter painter(&image);
  EXPECT_THROW(style->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &bar), std::runtime_error);
  // The exception skips the normal end of the drawing call, so these two checks hold only if the
  // style restores the option while the stack unwinds.
  EXPECT_FALSE(option.state & QStyle::State_Enabled);
  EXPECT_EQ(option.palette.currentColorGroup(), QPalette::Disabled);
}

// The darkest fully opaque pixel of an image and where it is.
QPoint darkestOpaque(const QImage& image) {
  // Remains (-1, -1) if no pixel is fully opaque, which the caller has to check before using the
  // point.
  QPoint best(-1, -1);
  // Starts above 255, the largest grey value, so the first opaque pixel is accepted whatever its
  // colour.
  int value = 1000;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      // Partly transparent pixels are skipped because blending and rounding alter them, while an
      // opaque one keeps its exact colour when drawn. With equal greys the first one in row order
      // is kept.
      if (qAlpha(c) == 255 && qGray(c) < value) {
        value = qGray(c);
        best = QPoint(x, y);
      }
    }
  return best;
}

// Draws on a transparent image without a widget, so the result depends only on the style passed in
// and on whichever style the application uses at that moment.
QImage drawArrow(const QStyle* style) {
  ArrowPolygonStyleOption arrow;
  arrow.state = QStyle::State_Enabled;
  arrow.polygon = QPolygon(QRect(0, 0, 30, 20));
  QImage image(30, 20, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  style->drawPrimitive(QStyle::PrimitiveElement(PE_ArrowPolygon), &arrow, &p);
  return image;
}

TEST(ModernGrayStyle, ArrowsAreLightenedOnlyWhenGreyIsTheApplicationStyle) {
  {
    // The inner block ends this scope before the grey style is installed below, so the two
    // application styles never overlap.
    auto* app = new ModernStyle;
    AppStyle scope(app);
    const QImage modern = drawArrow(app);
    // A grey style that is not the application style draws the same.
    ModernGray grey;
    EXPECT_EQ(drawArrow(&grey), modern);
  }
  auto* grey = new ModernGray;
  AppStyle scope(grey);
  QPixmap source;
  // An assertion, not an expectation, because the checks that follow are worthless without the
  // source picture.
  ASSERT_TRUE(loadPixmap(&source, QStringLiteral(":/Styles/ModernGray/components/arrow_down-normal.svg")));
  const QImage picture = source.toImage().convertToFormat(QImage::Format_ARGB32);
  const QPoint at = darkestOpaque(picture);
  ASSERT_GE(at.x(), 0);
  const QImage drawn = drawArrow(grey);
  // Centred 5 pixels left of and 3 above the polygon's centre.
  const QRect b = QPolygon(QRect(0, 0, 30, 20)).boundingRect();
  // The polygon has corners at 0 and 30 by 0 and 20, and its bounding rectangle counts both ends,
  // making it 31 by 21. For a picture 10 wide the left edge would be 15.5 − 5 − 5 = 5.5, rounded
  // to 6. The style must round in the same way for the probe to hit the right pixel.
  const QPoint origin(qRound(b.x() + b.width() / 2.0 - 5 - picture.width() / 2.0),
                      qRound(b.y() + b.height() / 2.0 - 3 - picture.height() / 2.0));
  EXPECT_EQ(drawn.pixel(origin + at), QColor(picture.pixel(at)).lighter(150).rgb());
  // Guards the check above: lightening leaves pure black unchanged, and with such a pixel a style
  // that skipped the lightening would pass as well.
  EXPECT_NE(QColor(picture.pixel(at)).lighter(150).rgb(), picture.pixel(at));
}

TEST(ModernGrayStyle, SkinsFallBackToTheDarkRootOnlyUnderGrey) {
  {
    auto* modern = new ModernStyle;
    AppStyle scope(modern);
    QPixmap pixmap;
    EXPECT_FALSE(modern->resourcePixmap("skin/panel-grip-normal.svg", &pixmap));
    // Shows that the lookup works under the modern style, so the failure just before it is due to
    // that one picture and not to the lookup as a whole.
    EXPECT_TRUE(modern->resourcePixmap("skin/checkbox-normal.svg", &pixmap));
  }
  auto* grey = new ModernGray;
  AppStyle scope(grey);
  QPixmap pixmap;
  EXPECT_TRUE(grey->resourcePixmap("skin/panel-grip-normal.svg", &pixmap));
  // Checks the output as well as the return value, since success with an empty pixmap would draw
  // nothing.
  EXPECT_FALSE(pixmap.isNull());
}

TEST(ModernGrayStyle, ApplicationPolishPreloadsTheGreyArrows) {
  auto* grey = new ModernGray;
  AppStyle scope(grey);
  // Emptied after the style is installed and right before polishing, so pictures cached by earlier
  // tests or by the installation cannot satisfy the lookups below.
  QPixmapCache::clear();
  grey->polish(qApp);
  for (const char* name : {"arrow_down-checked.svg", "arrow_down-normal.svg", "arrow_down-disabled.svg"}) {
    QPixmap cached;
    // The cache key is the full resource path, so preloading under another key would fail here.
    EXPECT_TRUE(QPixmapCache::find(QStringLiteral(":/Styles/ModernGray/components/") + QLatin1String(name), &cached))
        << name;
  }
}

}  // namespace

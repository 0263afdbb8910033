// The modern style's metrics, geometry and polish against the values of its
// tables at scale 1 and at larger scales.
#include "style/ExtendedRole.h"
#include "style/ModernGray.h"
#include "style/ModernStyle.h"
#include "style/StyleOptions.h"

#include "StyleTestSupport.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOption>
#include <QTabBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include <climits>
#include <memory>

// Stands in for the product's spin box: a widget holding the toolkit's spin
// box as a member, recognised by its class name.
class TavroSpinBox : public QWidget {
  Q_OBJECT

public:
  // The inner box is a child of this widget, so the widget tree deletes it. The class needs its
  // own Q_OBJECT: without it metaObject()->className() would answer QWidget, and a style that
  // looks for this class name would not find it.
  TavroSpinBox() : inner(new QSpinBox(this)) {}
  QSpinBox* inner;
};

namespace {

using namespace Tavro::Style;
using StyleTest::AppStyle;

// Builds a style that belongs to the caller and is not installed on the application. The scale is
// set before the style is handed out, so each metric asked of it already sees the final scale.
std::unique_ptr<ModernStyle> modern(double scale = 1.0) {
  auto style = std::make_unique<ModernStyle>();
  style->setScale(scale);
  return style;
}

// The cast is needed because these metrics have no name in QStyle's own enumeration. No widget is
// passed, so anything that depends on a widget's shape property has to be tested through
// pixelMetric directly.
int custom(const QStyle& style, int n, const QStyleOption* option = nullptr) {
  return style.pixelMetric(QStyle::PixelMetric(customMetric(n)), option);
}

TEST(ModernMetrics, ConstructionNamesTheStyleAndItsResourceRoot) {
  ModernStyle style;
  EXPECT_EQ(style.objectName(), QStringLiteral("ModernStyle"));
  EXPECT_EQ(style.property("ResourcePath").toString(), QStringLiteral(":/Styles/ModernStyle/"));
  EXPECT_TRUE(style.isModern());
  ModernGray grey;
  EXPECT_EQ(grey.objectName(), QStringLiteral("ModernGray"));
  EXPECT_EQ(grey.property("ResourcePath").toString(), QStringLiteral(":/Styles/ModernGray/"));
  // The casts show that the grey style is also a modern style, and through it a TavroStyle. Code
  // that looks for either base class therefore accepts the grey one as well.
  EXPECT_TRUE(qobject_cast<ModernStyle*>(&grey));
  EXPECT_TRUE(qobject_cast<TavroStyle*>(&grey));
  // The grey palettes come from the grey root.
  EXPECT_EQ(grey.standardPalette().color(QPalette::Active, QPalette::Window), QColor(74, 74, 74));
  EXPECT_EQ(style.standardPalette().color(QPalette::Active, QPalette::WindowText), QColor(51, 51, 51));
  // Darker than the light grey it was, so that the numbers read at 4.5:1.
  EXPECT_EQ(grey.extColor(SpinBoxBackgroundColor, QColor()), QColor(88, 88, 88));
  EXPECT_EQ(style.extColor(OnKeyBoardFocusColor, QColor()), QColor(52, 158, 217));
  // Every extended role is defined in both files.
  for (int role = 1; role < kExtendedRoleCount; ++role) {
    EXPECT_TRUE(style.extendedPalette()->contains(role)) << extendedRoleName(role);
    EXPECT_TRUE(grey.extendedPalette()->contains(role)) << extendedRoleName(role);
  }
}

TEST(ModernMetrics, PixelMetricsAtScaleOne) {
  auto style = modern();
  QWidget plain, mini, midi, topBar;
  // The shape is a dynamic property on an ordinary widget, so a plain QWidget is enough to select
  // a variant. No real scroll bar or tool bar is needed here.
  mini.setProperty("tavroShape", QStringLiteral("ScrollMini"));
  midi.setProperty("tavroShape", QStringLiteral("ScrollMidi"));
  topBar.setProperty("tavroShape", QStringLiteral("TopBar"));
  EXPECT_EQ(style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &plain), 12);
  // With neither option nor widget the metric is the same as for a widget that carries no shape.
  // Both small shapes below bring the extent from 12 down to 10.
  EXPECT_EQ(style->pixelMetric(QStyle::PM_ScrollBarExtent), 12);
  EXPECT_EQ(style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &mini), 10);
  EXPECT_EQ(style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &midi), 10);
  EXPECT_EQ(style->pixelMetric(QStyle::PM_ScrollBarSliderMin), 25);
  EXPECT_EQ(style->pixelMetric(QStyle::PM_SliderThickness), 15);
  EXPECT_EQ(style->pixelMetric(QStyle::PM_SliderLength), 13);
  EXPECT_EQ(style->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, &topBar), 0);
  EXPECT_EQ(style->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, &plain), 1);
  EXPECT_EQ(style->pixelMetric(QStyle::PM_ToolBarFrameWidth), 1);
  EXPECT_EQ(style->pixelMetric(QStyle::PM_TitleBarHeight), 30);
  EXPECT_EQ(style->pixelMetric(QStyle::PM_SpinBoxFrameWidth), 2);
  EXPECT_EQ(style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing), 8);
  // The grip picture is 16 high; five of its rows are margin.
  EXPECT_EQ(style->pixelMetric(QStyle::PM_SizeGripSize), 11);

  // Each row pairs a custom metric number with its value when no option is given. Number 27 is 82
  // only in that case: with a progress bar option it becomes a quarter of the bar's width, as the
  // scaling test checks. Numbers missing from the table, such as 3 and 21, are not pinned.
  const struct {
    int n, value;
  } customs[] = {{1, 20},  {2, 2},   {4, 0},   {8, 1},   {11, 3},  {12, 65}, {14, 35}, {15, 36}, {16, 233}, {17, 14},
                 {18, 22}, {19, 40}, {20, 64}, {22, 70}, {24, 62}, {25, 23}, {26, 20}, {27, 82}, {28, 5}};
  for (const auto& row : customs) EXPECT_EQ(custom(*style, row.n), row.value) << "PM_CustomBase + " << row.n;

  // Without a tab option the tab metrics take their fallbacks.
  EXPECT_EQ(style->pixelMetric(QStyle::PM_TabBarTabVSpace), -1);
  EXPECT_EQ(style->pixelMetric(QStyle::PM_TabBarTabOverlap), 3);
  // With a tab option the shape decides. A rounded tab gets a vertical space of 12 and an overlap
  // of 2, a triangular one 6 and 1, and the option's other fields stay at their defaults.
  QStyleOptionTab tab;
  tab.shape = QTabBar::RoundedNorth;
  EXPECT_EQ(style->pixelMetric(QStyle::PM_TabBarTabVSpace, &tab), 12);
  EXPECT_EQ(style->pixelMetric(QStyle::PM_TabBarTabOverlap, &tab), 2);
  tab.shape = QTabBar::TriangularWest;
  EXPECT_EQ(style->pixelMetric(QStyle::PM_TabBarTabVSpace, &tab), 6);
  EXPECT_EQ(style->pixelMetric(QStyle::PM_TabBarTabOverlap, &tab), 1);
}

TEST(ModernMetrics, ScaledMetricsTruncateAndKeepTheirParity) {
  const struct {
    double scale;
    // The slider minimum starts at 25 and stays odd: 31.25 becomes 31, 37.5 becomes 37, and 50
    // becomes 51. The navigator starts at 40 and stays even at 50, 60 and 80. The extent is not 12
    // times the scale; its values fit 8 times the scale plus 4, so 1.5 gives 16.
    int extent, sliderMin, navigator;
  } rows[] = {{1.25, 14, 31, 50}, {1.5, 16, 37, 60}, {2.0, 20, 51, 80}};
  for (const auto& row : rows) {
    auto style = modern(row.scale);
    EXPECT_EQ(style->pixelMetric(QStyle::PM_ScrollBarExtent), row.extent) << row.scale;
    EXPECT_EQ(style->pixelMetric(QStyle::PM_ScrollBarSliderMin), row.sliderMin) << row.scale;
    EXPECT_EQ(custom(*style, 19), row.navigator) << row.scale;
    EXPECT_EQ(custom(*style, 16), 233) << row.scale;  // a plain pixel count
  }
  // A quarter of a progress bar's width, rounded half away from zero.
  auto style = modern();
  QStyleOptionProgressBar bar;
  // 101 / 4 is 25.25 and gives 25, while 102 / 4 is 25.5 and goes up to 26; an empty bar gives 0.
  // The first entry spells out std::pair because the element type of the list is deduced from it.
  for (const auto& [width, value] : {std::pair{101, 25}, {102, 26}, {0, 0}, {200, 50}}) {
    bar.rect = QRect(0, 0, width, 10);
    EXPECT_EQ(custom(*style, 27, &bar), value) << width;
  }
}

TEST(ModernMetrics, ContentsSizes) {
  auto style = modern();
  QPushButton empty;
  // The option stays at its defaults through all three button checks, so the differences come from
  // the contents size and the widget. With text the width is the contents plus 30, 90 + 30 = 120,
  // and the PushLeft shape adds only 21. The empty button comes out at 76, far more than its
  // padding alone would give.
  QStyleOptionButton button;
  EXPECT_EQ(style->sizeFromContents(QStyle::CT_PushButton, &button, QSize(0, 0), &empty), QSize(76, 25));
  QPushButton text(QStringLiteral("Wide label"));
  EXPECT_EQ(style->sizeFromContents(QStyle::CT_PushButton, &button, QSize(90, 14), &text), QSize(120, 25));
  text.setProperty("tavroShape", QStringLiteral("PushLeft"));
  EXPECT_EQ(style->sizeFromContents(QStyle::CT_PushButton, &button, QSize(90, 14), &text), QSize(111, 25));

  QComboBox combo, twin;
  // Both combo boxes are measured with the same option and contents, so the property alone
  // accounts for the extra width. That extra grows with the scale: 20 at scale 1 and 30 at 1.5.
  twin.setProperty("fixedWidthTwinCombo", true);
  QStyleOptionComboBox comboOption;
  const QSize single = style->sizeFromContents(QStyle::CT_ComboBox, &comboOption, QSize(60, 14), &combo);
  EXPECT_EQ(single.height(), 23);
  EXPECT_EQ(style->sizeFromContents(QStyle::CT_ComboBox, &comboOption, QSize(60, 14), &twin).width(),
            single.width() + 20);
  auto wide = modern(1.5);
  const QSize wideSingle = wide->sizeFromContents(QStyle::CT_ComboBox, &comboOption, QSize(60, 14), &combo);
  EXPECT_EQ(wideSingle.height(), 35);  // int(34.5) with the lowest bit set
  EXPECT_EQ(wide->sizeFromContents(QStyle::CT_ComboBox, &comboOption, QSize(60, 14), &twin).width(),
            wideSingle.width() + 30);

  QStyleOptionSpinBox spin;
  // No widget is passed, so the size must come from the option and the contents alone. A contents
  // width of 10 grows to 62.
  EXPECT_EQ(style->sizeFromContents(QStyle::CT_SpinBox, &spin, QSize(10, 14), nullptr), QSize(62, 23));

  QScrollBar bar(Qt::Vertical);
  QStyleOptionSlider slider;
  slider.orientation = Qt::Vertical;
  // The contents size is invalid on purpose, so the result comes from the metrics: the width is
  // the extent of 12 and the length is the slider minimum of 25.
  EXPECT_EQ(style->sizeFromContents(QStyle::CT_ScrollBar, &slider, QSize(), &bar), QSize(12, 25));
  bar.setProperty("noScrollLeftBorder", true);
  EXPECT_EQ(style->sizeFromContents(QStyle::CT_ScrollBar, &slider, QSize(), &bar), QSize(11, 25));
  // The left border property is still set, so the two reductions add up: 12, then 11, then 10. The
  // length along the bar does not change.
  bar.setProperty("noScrollRightBorder", true);
  EXPECT_EQ(style->sizeFromContents(QStyle::CT_ScrollBar, &slider, QSize(), &bar), QSize(10, 25));
}

TEST(ModernMetrics, ScrollBarGeometryHasNoArrowsAndAWideSafeSlider) {
  auto style = modern();
  QStyleOptionSlider bar;
  bar.state = QStyle::State_Enabled;
  bar.orientation = Qt::Horizontal;
  bar.rect = QRect(0, 0, 200, 12);
  bar.minimum = 0;
  bar.maximum = 100;
  bar.pageStep = 100;
  bar.sliderPosition = 0;
  // The lambda holds the option by reference, so every call sees the fields as they were last
  // changed. The checks below depend on their order for that reason.
  auto rect = [&](QStyle::SubControl sc) { return style->subControlRect(QStyle::CC_ScrollBar, &bar, sc); };
  EXPECT_TRUE(rect(QStyle::SC_ScrollBarAddLine).isNull());
  EXPECT_TRUE(rect(QStyle::SC_ScrollBarSubLine).isNull());
  EXPECT_EQ(rect(QStyle::SC_ScrollBarGroove), bar.rect);
  // Half the range in view: half the groove, one pixel in from top and bottom.
  EXPECT_EQ(rect(QStyle::SC_ScrollBarSlider), QRect(0, 1, 100, 10));
  bar.maximum = 0;
  EXPECT_EQ(rect(QStyle::SC_ScrollBarSlider), QRect(0, 1, 200, 10));  // range 0: the full length
  bar.maximum = 100;
  bar.state = {};
  EXPECT_TRUE(rect(QStyle::SC_ScrollBarSlider).isNull());  // disabled
  bar.state = QStyle::State_Enabled;
  // A page step whose product with the length passes 2^32: the 64-bit
  // product keeps the share; a 32-bit unsigned one would wrap.
  bar.pageStep = 100;
  bar.maximum = 0x40000000;
  bar.rect = QRect(0, 0, 4000, 12);
  EXPECT_EQ(rect(QStyle::SC_ScrollBarSlider).width(), 25);  // a range above 0x3FFFFFFF: the minimum
  bar.maximum = 0x3FFFFFFF;
  // The slider length is the groove length times the page step, divided by range plus page step.
  // Here that is 4000 * 0x3FFFFFFF / (2 * 0x3FFFFFFF) = 2000. The product is about 4.3 * 10^12,
  // while the divisor, 0x7FFFFFFE, still fits a signed 32-bit integer.
  bar.pageStep = 0x3FFFFFFF;
  EXPECT_EQ(rect(QStyle::SC_ScrollBarSlider).width(), 2000);
}

TEST(ModernMetrics, SpinComboAndSliderGeometry) {
  auto style = modern();
  QStyleOptionSpinBox spin;
  spin.rect = QRect(0, 0, 80, 23);
  spin.frame = true;
  QWidget plain, arrow;
  // This property switches the spin box to a layout with one button: the up button disappears and
  // the down button moves to the right end. The option is the same for both widgets.
  arrow.setProperty("SpinBoxDownArrow", true);
  auto spinRect = [&](QStyle::SubControl sc, const QWidget* w) {
    return style->subControlRect(QStyle::CC_SpinBox, &spin, sc, w);
  };
  // Without the property both buttons cover the whole spin box and overlap each other and the edit
  // field. Code that hit-tests the sub-controls cannot assume that they are disjoint.
  EXPECT_EQ(spinRect(QStyle::SC_SpinBoxUp, &plain), spin.rect);
  EXPECT_EQ(spinRect(QStyle::SC_SpinBoxDown, &plain), spin.rect);
  // The two-point QRect constructor takes inclusive corners, so x runs from 2 to 77 and the field
  // is 76 wide and 21 high.
  EXPECT_EQ(spinRect(QStyle::SC_SpinBoxEditField, &plain), QRect(QPoint(2, 0), QPoint(77, 20)));
  EXPECT_TRUE(spinRect(QStyle::SC_SpinBoxUp, &arrow).isNull());
  // The left edge works out to 63. The edit field below ends at 61, which leaves column 62 free
  // between the two.
  EXPECT_EQ(spinRect(QStyle::SC_SpinBoxDown, &arrow), QRect(79 - 16 - 2 + 2, 0, 23, 23));
  EXPECT_EQ(spinRect(QStyle::SC_SpinBoxEditField, &arrow), QRect(QPoint(8, 0), QPoint(61, 20)));

  QStyleOptionComboBox combo;
  combo.rect = QRect(0, 0, 100, 23);
  // The corners are inclusive: the arrow is 16 wide and 21 high, and it stays one pixel inside the
  // frame at the top, right and bottom.
  EXPECT_EQ(style->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxArrow),
            QRect(QPoint(83, 1), QPoint(98, 21)));
  EXPECT_EQ(style->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxFrame), combo.rect);

  QStyleOptionSlider slider;
  slider.orientation = Qt::Horizontal;
  // A width of 113 less the 13-pixel handle leaves 100 pixels of travel, one for each step of the
  // range 0 to 100. Position 100 therefore puts the handle at x = 100, and the spare height of 15
  // - 13 = 2 is split to give y = 1.
  slider.rect = QRect(0, 0, 113, 15);
  slider.maximum = 100;
  slider.sliderPosition = 100;
  EXPECT_EQ(style->subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderGroove), QRect(0, 0, 113, 15));
  EXPECT_EQ(style->subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderHandle), QRect(100, 1, 13, 13));
}

TEST(ModernMetrics, CustomSubElementsFollowTheApplicationScaleExceptTheFixedOnes) {
  for (double scale : {1.0, 1.5, 2.0}) {
    auto* style = new ModernStyle;
    // The scale is set before the style goes to AppStyle, so nothing sees the style at another
    // scale. The test never deletes the raw pointer itself.
    style->setScale(scale);
    AppStyle scope(style);
    QStyleOptionComplex complex;
    auto rect = [&](int n, const QStyleOption* o) {
      return style->subElementRect(QStyle::SubElement(customSubElement(n)), o);
    };
    // At 1.5 the position is (63, 1), because int(1.5) drops the fraction, while the size stays 25
    // by 22 at every scale. Element 10 keeps its 14 by 14 in the same way; at 1.5 its x is
    // int(34.5) = 34.
    EXPECT_EQ(rect(5, &complex), QRect(int(42 * scale), int(scale), 25, 22)) << scale;
    EXPECT_EQ(rect(10, &complex), QRect(int(23 * scale), 0, 14, 14)) << scale;
    // Here position and size both scale, each truncated by itself: at 1.5 the rectangle is (3, 4)
    // with sides of int(58.5) = 58.
    EXPECT_EQ(rect(1, &complex), QRect(int(2 * scale), int(3 * scale), int(39 * scale), int(39 * scale))) << scale;
    // Element 1 needs a complex option. A plain one gives a null rectangle rather than one built
    // from defaults.
    QStyleOption plain;
    EXPECT_TRUE(rect(1, &plain).isNull()) << scale;
  }
}

TEST(ModernMetrics, WidgetPolishBoldsCentresFlattensAndPaintsTheTopBar) {
  auto* style = new ModernGray;
  AppStyle scope(style);
  QPushButton push;
  QComboBox combo;
  QSpinBox spin;
  QTabBar tabs;
  QTreeView tree;
  QListView list;
  QWidget other;
  // The list type is written out because the pointers have different classes. The widgets are
  // never shown, so polish is called by hand. The last one is of no special kind and must keep the
  // default font weight.
  for (QWidget* w : std::initializer_list<QWidget*>{&push, &combo, &spin, &tabs, &tree, &list, &other}) {
    style->polish(w);
    EXPECT_EQ(w->font().weight(), w == &other ? QFont().weight() : 75) << w->metaObject()->className();
  }
  EXPECT_TRUE(push.testAttribute(Qt::WA_Hover));
  EXPECT_EQ(spin.alignment(), Qt::AlignCenter);
  // Unpolish has to take back both the weight and the hover attribute, or a button would carry
  // traces of this style into the next one.
  style->unpolish(&push);
  EXPECT_EQ(push.font().weight(), 50);
  EXPECT_FALSE(push.testAttribute(Qt::WA_Hover));

  QPushButton unbold;
  // The property is set before polish, which is where the weight is decided.
  unbold.setProperty("unBoldFont", true);
  style->polish(&unbold);
  EXPECT_EQ(unbold.font().weight(), 50);

  TavroSpinBox product;
  // Only the wrapper is polished; the alignment must reach the inner spin box through it. The
  // double spin box after it is a sibling class of QSpinBox, not a subclass, so it gets its own
  // check.
  style->polish(&product);
  EXPECT_EQ(product.inner->alignment(), Qt::AlignCenter);
  QDoubleSpinBox dbl;
  style->polish(&dbl);
  EXPECT_EQ(dbl.alignment(), Qt::AlignCenter);

  QGroupBox box;
  style->polish(&box);
  EXPECT_TRUE(box.isFlat());
  EXPECT_EQ(box.alignment(), Qt::AlignLeft | Qt::AlignVCenter);

  QFrame top;
  // The frame and margins are set to visible values first, so that the checks below prove that
  // polish removed them and do not merely see the defaults.
  top.setFrameStyle(QFrame::Box | QFrame::Sunken);
  top.setContentsMargins(3, 3, 3, 3);
  top.setProperty("tavroShape", QStringLiteral("TopBar"));
  style->polish(&top);
  EXPECT_EQ(top.contentsMargins(), QMargins(0, 0, 0, 0));
  EXPECT_EQ(top.frameStyle(), int(QFrame::Plain | QFrame::NoFrame));
  // The two colour checks use the Inactive and Disabled groups, so a polish that filled only the
  // Active group would fail here.
  EXPECT_EQ(top.palette().color(QPalette::Inactive, QPalette::Window), QColor(74, 74, 74));
  EXPECT_EQ(top.palette().color(QPalette::Disabled, QPalette::WindowText), QColor(Qt::white));
  // A child widget paints its Window colour only when this flag is on, so without it the grey
  // palette could stay invisible on a bar inside a window.
  EXPECT_TRUE(top.autoFillBackground());
}

TEST(ModernMetrics, StyleHintsNotListedComeFromTheCommonStyle) {
  auto style = modern();
  QCommonStyle common;
  EXPECT_EQ(style->styleHint(QStyle::SH_ToolButton_PopupDelay), 400);
  EXPECT_EQ(style->styleHint(QStyle::SH_FormLayoutFormAlignment), int(Qt::AlignLeft | Qt::AlignTop));
  EXPECT_EQ(style->styleHint(QStyle::SH_MessageBox_TextInteractionFlags), 5);
  QStyleOptionComboBox combo;
  combo.editable = false;
  // The popup hint is 1 only for a combo box that cannot be edited. An editable one gives 0, and
  // so does a call without an option.
  EXPECT_EQ(style->styleHint(QStyle::SH_ComboBox_Popup, &combo), 1);
  combo.editable = true;
  EXPECT_EQ(style->styleHint(QStyle::SH_ComboBox_Popup, &combo), 0);
  EXPECT_EQ(style->styleHint(QStyle::SH_ComboBox_Popup), 0);
  // These hints are compared with a live QCommonStyle, not with fixed numbers, so the test still
  // holds if the toolkit's defaults change.
  for (QStyle::StyleHint hint : {QStyle::SH_EtchDisabledText, QStyle::SH_UnderlineShortcut, QStyle::SH_Menu_Scrollable})
    EXPECT_EQ(style->styleHint(hint), common.styleHint(hint)) << hint;
}

}  // namespace

#include "ModernMetricsTest.moc"

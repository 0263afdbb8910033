// The classic style's numbers: pixel metrics at scales 1 and 1.5, custom
// metrics, hints, layout spacings, contents sizes, scroll-bar and slider
// geometry, custom sub-elements and the window mask.
#include "style/StyleOptions.h"
#include "style/StyleResourceSizes.h"
#include "style/TavroStyle.h"

#include "StyleTestSupport.h"

#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOption>

#include <gtest/gtest.h>

namespace {

using namespace Tavro::Style;
namespace RS = Tavro::Style::ResourceSize;
using StyleTest::AppStyle;

// Returns a heap object that the caller must place: the tests put it in a unique_ptr when they
// query it directly, or hand it to AppStyle when it should act as the application's style.
TavroStyle* scaledStyle(double scale) {
  auto* style = new TavroStyle;
  style->setScale(scale);
  return style;
}

// Tags the widget in place and returns it, so the call can sit inside an argument list. The widget
// must not be null, and the tag stays on it for later queries.
QWidget* shaped(QWidget* w, const char* shape) {
  w->setProperty("tavroShape", QString::fromLatin1(shape));
  return w;
}

TEST(ClassicMetrics, ScrollBarsAndSlidersAtScaleOneAndOneAndAHalf) {
  QWidget plain, mini, midi;
  shaped(&mini, "ScrollMini");
  shaped(&midi, "ScrollMidi");
  // The 1.5 row is not the first row times 1.5: 15 · 1.5 is 22.5 but the extent is 21, and 8 · 1.5
  // is 12 but the thickness is 11, whereas the length 26 · 1.5 = 39 is exact. Derive new rows from
  // the style's own rounding, not by multiplying.
  const struct {
    double scale;
    int extent, extentMini, extentMidi, sliderMin, sliderLength, sliderThickness;
  } rows[] = {
      {1.0, 15, 7, 11, 19, 26, 8},
      {1.5, 21, 9, 15, 27, 39, 11},
  };
  for (const auto& row : rows) {
    // The style is queried without being installed, so it is owned here and destroyed after each
    // row.
    std::unique_ptr<TavroStyle> style(scaledStyle(row.scale));
    EXPECT_EQ(style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &plain), row.extent) << row.scale;
    EXPECT_EQ(style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &mini), row.extentMini) << row.scale;
    EXPECT_EQ(style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &midi), row.extentMidi) << row.scale;
    EXPECT_EQ(style->pixelMetric(QStyle::PM_ScrollBarSliderMin), row.sliderMin) << row.scale;
    EXPECT_EQ(style->pixelMetric(QStyle::PM_SliderLength), row.sliderLength) << row.scale;
    EXPECT_EQ(style->pixelMetric(QStyle::PM_SliderThickness), row.sliderThickness) << row.scale;
  }
}

TEST(ClassicMetrics, FramesTitleBarsLayoutMarginsAndPictures) {
  AppStyle scope(new TavroStyle);
  TavroStyle style;
  QMenu menu;
  QWidget other;
  // A menu gets a thinner frame than other widgets, and a call without a widget is treated like
  // the ordinary case.
  EXPECT_EQ(style.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &menu), 1);
  EXPECT_EQ(style.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &other), 2);
  EXPECT_EQ(style.pixelMetric(QStyle::PM_DefaultFrameWidth), 2);
  EXPECT_EQ(style.pixelMetric(QStyle::PM_TitleBarHeight), 30);
  QStyleOption window;
  // The window flag alone raises the margin from 9 to 11, so a caller with an option but no widget
  // can still ask for the window margin.
  window.state |= QStyle::State_Window;
  EXPECT_EQ(style.pixelMetric(QStyle::PM_LayoutLeftMargin, &window), 11);
  EXPECT_EQ(style.pixelMetric(QStyle::PM_LayoutLeftMargin, &menu == nullptr ? nullptr : &window, nullptr), 11);
  EXPECT_EQ(style.pixelMetric(QStyle::PM_LayoutTopMargin), 9);
  EXPECT_EQ(style.pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, &other), 11);  // a parentless widget is a window
  // A spacing of −1 tells Qt's layouts to ask layoutSpacing() for each pair of controls, so the
  // table in LayoutSpacingRules takes effect only while this stays negative.
  EXPECT_EQ(style.pixelMetric(QStyle::PM_LayoutHorizontalSpacing), -1);
  EXPECT_EQ(style.pixelMetric(QStyle::PM_IndicatorWidth), RS::kIndicatorSide);
  EXPECT_EQ(style.pixelMetric(QStyle::PM_ExclusiveIndicatorHeight), RS::kIndicatorSide);
  // The metric comes from the picture's height less 5, not from a fixed number.
  EXPECT_EQ(style.pixelMetric(QStyle::PM_SizeGripSize), RS::kSizeGripHeight - 5);
  // shaped() changes the widget for good, so a later check on it would see the TopBar shape too.
  EXPECT_EQ(style.pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, shaped(&other, "TopBar")), 0);
}

// A style whose root holds no size-grip picture.
class BareStyle : public TavroStyle {
public:
  // Points the style at a root without pictures. The override below takes effect only once the
  // base constructor has finished; calls made from inside that constructor reach the base version.
  BareStyle() { setProperty("ResourcePath", QStringLiteral(":/nowhere/")); }
  // Reports failure and leaves the pixmap as it was, so a caller has to test the result before
  // using the picture.
  bool resourcePixmap(const char*, QPixmap*) const override { return false; }
};

TEST(ClassicMetrics, SizeGripWithoutItsPictureTakesTheCommonSize) {
  BareStyle style;
  QCommonStyle common;
  // Compared with what QCommonStyle answers at run time, so the test does not depend on the number
  // Qt uses.
  EXPECT_EQ(style.pixelMetric(QStyle::PM_SizeGripSize), common.pixelMetric(QStyle::PM_SizeGripSize));
  // Taking 5 off the height of a null picture would give −5; this rules out such a negative size.
  EXPECT_GE(style.pixelMetric(QStyle::PM_SizeGripSize), 0);
}

TEST(ClassicMetrics, CustomMetricsAtScaleOneAndAHalf) {
  std::unique_ptr<TavroStyle> style(scaledStyle(1.5));
  // n is the offset from PM_CustomBase. Offsets 4 and 5 depend on the option passed in and are
  // covered by the next test.
  const struct {
    int n, value;
  } rows[] = {{1, 30},   {2, 0},    {3, 0},   {8, 3},   {9, 1},   {12, 97},  {14, 52},
              {15, 54},  {16, 199}, {17, 18}, {18, 24}, {19, 75}, {20, 106}, {21, 96},
              {22, 159}, {23, 144}, {24, 81}, {25, 33}, {26, 30}, {27, 123}, {28, 0}};
  for (const auto& row : rows)
    EXPECT_EQ(style->pixelMetric(QStyle::PixelMetric(QStyle::PM_CustomBase + row.n)), row.value) << row.n;
}

TEST(ClassicMetrics, LineDockMarginsReadTheOrientationOfTheDocksOwnOptionOnly) {
  TavroStyle style;
  LineDockStyleOption horizontal;
  horizontal.orientation = Qt::Horizontal;
  LineDockStyleOption vertical;
  vertical.orientation = Qt::Vertical;
  // Offsets 4 and 5 are the left and top margins. A horizontal dock has its one pixel on the left,
  // a vertical one at the top, so swapping the two orientations fails all four checks.
  const int left = QStyle::PM_CustomBase + 4, top = QStyle::PM_CustomBase + 5;
  EXPECT_EQ(style.pixelMetric(QStyle::PixelMetric(left), &horizontal), 1);
  EXPECT_EQ(style.pixelMetric(QStyle::PixelMetric(top), &horizontal), 0);
  EXPECT_EQ(style.pixelMetric(QStyle::PixelMetric(left), &vertical), 0);
  EXPECT_EQ(style.pixelMetric(QStyle::PixelMetric(top), &vertical), 1);
  // Another complex option has no orientation member to read.
  QStyleOptionComplex foreign;
  // For an option of another type the answer must be the common style's, which shows that nothing
  // was read from members the option does not have.
  QCommonStyle common;
  EXPECT_EQ(style.pixelMetric(QStyle::PixelMetric(left), &foreign),
            common.pixelMetric(QStyle::PixelMetric(left), &foreign));
}

TEST(ClassicMetrics, LayoutSpacingRules) {
  TavroStyle style;
  using P = QSizePolicy;
  // a is the control that comes first, to the left or above, and b the one after it. The same pair
  // may differ by direction: a label before a check box gets 8 horizontally and 6 vertically, so
  // both order and orientation must reach the rule.
  const struct {
    P::ControlType a, b;
    Qt::Orientation o;
    int spacing;
  } rows[] = {
      {P::RadioButton, P::Label, Qt::Horizontal, 5},    {P::Label, P::CheckBox, Qt::Horizontal, 8},
      {P::Label, P::CheckBox, Qt::Vertical, 6},         {P::Label, P::LineEdit, Qt::Vertical, 7},
      {P::Frame, P::Label, Qt::Vertical, 11},           {P::PushButton, P::Label, Qt::Horizontal, 10},
      {P::PushButton, P::Label, Qt::Vertical, 9},       {P::Label, P::ButtonBox, Qt::Vertical, 11},
      {P::ToolButton, P::RadioButton, Qt::Vertical, 1}, {P::CheckBox, P::CheckBox, Qt::Vertical, 2},
      {P::CheckBox, P::RadioButton, Qt::Horizontal, 8}, {P::Label, P::Label, Qt::Horizontal, 6},
  };
  for (const auto& row : rows)
    EXPECT_EQ(style.layoutSpacing(row.a, row.b, row.o), row.spacing) << row.a << " " << row.b << " " << row.o;
}

TEST(ClassicMetrics, PushButtonSizes) {
  QPushButton ok(QStringLiteral("OK"));
  QPushButton left;
  shaped(&left, "PushLeft");
  QPushButton empty;
  std::unique_ptr<TavroStyle> one(scaledStyle(1.0));
  QStyleOptionButton option;
  // Content of width 20 comes out as 50, while 60 below becomes 71, so narrow buttons are raised
  // to a minimum width and wide ones get padding.
  EXPECT_EQ(one->sizeFromContents(QStyle::CT_PushButton, &option, QSize(20, 10), &ok), QSize(50, 19));
  EXPECT_EQ(one->sizeFromContents(QStyle::CT_PushButton, &option, QSize(60, 10), &left), QSize(71, 19));
  std::unique_ptr<TavroStyle> big(scaledStyle(1.5));
  // At scale 1.5 the minimum grows to 50 · 1.5 = 75, again more than the narrow content needs.
  EXPECT_EQ(big->sizeFromContents(QStyle::CT_PushButton, &option, QSize(10, 10), &empty), QSize(75, 27));
  QStyleOptionComboBox combo;
  EXPECT_EQ(big->sizeFromContents(QStyle::CT_ComboBox, &combo, QSize(10, 10)).height(), 29);
  // A splitter's size has to come without the option, which is null here, and without the invalid
  // contents size.
  EXPECT_EQ(one->sizeFromContents(QStyle::CT_Splitter, nullptr, QSize()), QSize(3, 3));
}

// A thickness of 15 matches the scroll-bar extent at scale 1. State_Enabled matters for the
// geometry too: without it the bar has no slider rectangle.
QStyleOptionSlider scrollBar(int length, int minimum, int maximum, int pageStep) {
  QStyleOptionSlider bar;
  bar.rect = QRect(0, 0, length, 15);
  bar.orientation = Qt::Horizontal;
  bar.minimum = minimum;
  bar.maximum = maximum;
  bar.pageStep = pageStep;
  bar.sliderPosition = minimum;
  bar.state = QStyle::State_Enabled;
  return bar;
}

TEST(ClassicMetrics, ScrollBarSliderLengthAndParts) {
  TavroStyle style;
  QStyleOptionSlider bar = scrollBar(200, 0, 90, 10);
  // maxLen 170, 10·170/100 = 17, raised to the minimum 19.
  EXPECT_EQ(style.subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSlider).width(), 19);
  EXPECT_EQ(style.subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSubLine), QRect(0, 0, 15, 15));
  // The two 15-pixel buttons leave 200 − 30 = 170 for the groove, the length that the slider's
  // size is computed from.
  EXPECT_EQ(style.subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarGroove), QRect(15, 0, 170, 15));
  // With an empty range the page is the whole content: 10 · 170 / (0 + 10) = 170, so the slider
  // fills the groove.
  bar = scrollBar(200, 0, 0, 10);
  EXPECT_EQ(style.subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSlider).width(), 170);
  bar.state = QStyle::State_None;
  EXPECT_TRUE(style.subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSlider).isNull());
  // Without a slider the two page areas still share the groove, columns 15 to 184, and meet at its
  // middle: 15 + 170 / 2 = 100.
  EXPECT_EQ(style.subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSubPage).right(), 99);
  EXPECT_EQ(style.subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarAddPage).left(), 100);
  // A page step whose product with the length passes 32 bits: 64-bit
  // arithmetic gives the true proportion (half the space).
  bar = scrollBar(200, 0, 100000000, 100000000);
  // 100000000 · 170 is 17000000000, far above the 32-bit limit; divided by 200000000 it gives 85.
  EXPECT_EQ(style.subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSlider).width(), 85);
  QWidget over;
  shaped(&over, "ScrollOver");
  bar = scrollBar(200, 0, 90, 10);
  // The ScrollOver shape widens this button by one pixel and leaves the groove at 170, so 15 + 170
  // + 16 makes 201, one more than the bar's length.
  EXPECT_EQ(style.subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarAddLine, &over).width(), 16);
  EXPECT_EQ(style.subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarGroove, &over).width(), 170);
  // The smallest useful bar holds both buttons and the minimum slider: 15 + 15 + 19 = 49.
  EXPECT_EQ(style.sizeFromContents(QStyle::CT_ScrollBar, &bar, QSize()), QSize(49, 15));
}

TEST(ClassicMetrics, CustomSubElementsFollowTheInterfaceScale) {
  std::unique_ptr<AppStyle> scope = std::make_unique<AppStyle>(scaledStyle(1.5));
  // This style keeps its own default scale; the expected rectangles follow the style given to
  // AppStyle instead, first 1.5 and later 2.0.
  TavroStyle style;
  QStyleOptionComplex complex;
  EXPECT_EQ(style.subElementRect(QStyle::SubElement(QStyle::SE_CustomBase + 1), &complex), QRect(3, 4, 58, 58));
  QStyleOption plain;
  // An option that is not a complex one gives a null rectangle instead of an answer.
  EXPECT_TRUE(style.subElementRect(QStyle::SubElement(QStyle::SE_CustomBase + 1), &plain).isNull());
  // The old scope has to end before the new one begins. Plain assignment would build the new one
  // first and destroy the old one afterwards, so any clean-up by the old scope would come after
  // the new style was set.
  scope.reset();
  scope = std::make_unique<AppStyle>(scaledStyle(2.0));
  EXPECT_EQ(style.subElementRect(QStyle::SubElement(QStyle::SE_CustomBase + 5), &complex), QRect(84, 2, 25, 22));
  EXPECT_EQ(style.subElementRect(QStyle::SubElement(QStyle::SE_CustomBase + 10), &complex), QRect(48, 0, 14, 14));
}

TEST(ClassicMetrics, WindowMaskCutsThreeTopAndOneBottomPixelPerCorner) {
  TavroStyle style;
  QStyleOption option;
  // Columns run from 0 to 9 and rows from 0 to 7, so the last top-right pixel is (9, 0) and the
  // last bottom-left one (0, 7).
  option.rect = QRect(0, 0, 10, 8);
  QStyleHintReturnMask mask;
  EXPECT_EQ(style.styleHint(QStyle::SH_WindowFrame_Mask, &option, nullptr, &mask), 1);
  for (QPoint p :
       {QPoint(0, 0), QPoint(1, 0), QPoint(8, 0), QPoint(9, 0), QPoint(0, 1), QPoint(9, 1), QPoint(0, 7), QPoint(9, 7)})
    EXPECT_FALSE(mask.region.contains(p)) << p.x() << "," << p.y();
  // Most of these points touch a cut corner and must survive, which keeps the mask from removing
  // more than the listed pixels.
  for (QPoint p : {QPoint(2, 0), QPoint(1, 1), QPoint(8, 1), QPoint(1, 7), QPoint(0, 6), QPoint(5, 4)})
    EXPECT_TRUE(mask.region.contains(p)) << p.x() << "," << p.y();
  EXPECT_EQ(mask.region.rectCount() > 0, true);
  FloatingDockStyleOption dock;
  dock.rect = option.rect;
  // The mask still holds the region from the first call, so a style that merely returned early for
  // a floating dock would fail the next check; the region has to be emptied.
  style.styleHint(QStyle::SH_WindowFrame_Mask, &dock, nullptr, &mask);
  EXPECT_TRUE(mask.region.isEmpty());
}

TEST(ClassicMetrics, SliderGeometryAndHitTest) {
  TavroStyle style;
  QStyleOptionSlider slider;
  slider.rect = QRect(0, 0, 126, 8);
  slider.orientation = Qt::Horizontal;
  slider.minimum = 0;
  slider.maximum = 100;
  slider.sliderPosition = 50;
  const QRect groove = style.subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderGroove);
  EXPECT_EQ(groove, QRect(0, 1, 126, 6));  // off = half = (8 − 6) / 2
  const QRect handle = style.subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderHandle);
  // The 126-pixel groove less the 26-pixel handle leaves 100 pixels for a range of 100, one pixel
  // per value, so position 50 starts at x = 50.
  EXPECT_EQ(handle, QRect(50, 0, 26, 8));
  // Point (60, 4) lies in both the groove and the handle (columns 50 to 75), so the handle has to
  // be tested first.
  EXPECT_EQ(style.hitTestComplexControl(QStyle::CC_Slider, &slider, QPoint(60, 4)), QStyle::SC_SliderHandle);
  EXPECT_EQ(style.hitTestComplexControl(QStyle::CC_Slider, &slider, QPoint(10, 4)), QStyle::SC_SliderGroove);
}

}  // namespace

namespace {

using namespace Tavro::Style;

TEST(ClassicMetrics, ToolBarHandleStripSitsInsideTheWidgetsMargins) {
  TavroStyle style;
  QWidget palette;
  // Four different margins, so that mixing up two sides changes the result.
  palette.setContentsMargins(2, 3, 4, 5);
  ToolPaletteStyleOption option;
  option.rect = QRect(0, 0, 100, 30);
  option.state |= QStyle::State_Horizontal;
  // e = 9: R(l, t, l + e − 1, t + h − 1 − b).
  EXPECT_EQ(style.subElementRect(QStyle::SE_ToolBarHandle, &option, &palette), QRect(QPoint(2, 3), QPoint(10, 27)));
  option.state &= ~QStyle::State_Horizontal;
  // The axes swap roles: the right edge is 2 + 100 − 1 − 4 = 97 and the bottom edge 3 + 9 − 1 =
  // 11. QRect built from two points includes both corners.
  EXPECT_EQ(style.subElementRect(QStyle::SE_ToolBarHandle, &option, &palette), QRect(QPoint(2, 3), QPoint(97, 11)));
  // An option of version 0 is older than any option class accepts, so it must be turned down with
  // a null rectangle.
  QStyleOption versionZero(0);
  EXPECT_TRUE(style.subElementRect(QStyle::SE_ToolBarHandle, &versionZero, &palette).isNull());
}

TEST(ClassicMetrics, ExactFormatPicturesHaveTheirFormats) {
  TavroStyle style;  // registers the resources
  // The first pair is spelled out because it fixes the element type; the second entry is converted
  // to it.
  for (auto [name, side] : {std::pair{"toolbar-handle.png", RS::kToolBarHandleSide},
                            {"toolbar-handle-simple.png", RS::kSplitterGripSide}}) {
    // Loaded as a QImage because that keeps the file's own pixel format, whereas a QPixmap may
    // convert it and lose the colour table checked below.
    const QImage image(QStringLiteral(":/Styles/TavroStyle/skin/") + QLatin1String(name));
    EXPECT_EQ(image.size(), QSize(side, side)) << name;
    EXPECT_EQ(image.format(), QImage::Format_Indexed8) << name;
    EXPECT_EQ(image.colorCount(), 4) << name;
    // Index 0 has to be the fully transparent entry of the four.
    EXPECT_EQ(qAlpha(image.color(0)), 0) << name;
  }
  // Ties the constants to the real picture; the size-grip metric is checked against
  // kSizeGripHeight, so a picture of another size would otherwise go unnoticed.
  EXPECT_EQ(QImage(QStringLiteral(":/Styles/TavroStyle/skin/statusbar-resizeico.png")).size(),
            QSize(RS::kSizeGripWidth, RS::kSizeGripHeight));
}

}  // namespace

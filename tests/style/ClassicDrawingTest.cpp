// Pixel probes of the classic drawing: frames, skins, arrows, the busy
// progress bar, slider ticks, the text glow, custom elements and the old
// style's slider.
#include "style/ClassicDrawing.h"
#include "style/StyleOptions.h"
#include "style/TavroOldStyle.h"
#include "style/TavroStyle.h"

#include "StyleTestSupport.h"

#include <QPainter>
#include <QPixmapCache>
#include <QStyleOption>

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace Tavro::Style;
using StyleTest::AppStyle;
using StyleTest::paint;

// The classic style with its busy phase under the test's control.
class SteppedStyle : public TavroStyle {
public:
  // The busy phase is set directly here, so a picture of the busy bar depends on the number passed
  // in and not on elapsed time.
  void step(int s) { setAnimationStep(s); }
};

// Probes tell drawn pixels from undrawn ones by comparing with this colour, so an element that
// painted exactly (1, 2, 3) would count as not drawn.
const QColor kBackground(1, 2, 3);

// True while the whole image still has the fill colour. It judges the result, not the calls:
// painting with the background colour also passes.
bool untouched(const QImage& image) {
  return StyleTest::onlyColour(image, kBackground);
}

// The same frame option is painted at two line widths, so the width is the one thing that differs
// between the empty picture and the two-pixel line.
TEST(ClassicDrawing, PlainFrameLineFollowsTheScaleAndZeroDrawsNothing) {
  auto* style = new TavroStyle;
  style->setScale(1.5);
  AppStyle scope(style);
  QStyleOptionFrame frame;
  frame.rect = QRect(0, 0, 20, 20);
  frame.palette = style->standardPalette();
  frame.lineWidth = 0;
  // A width of zero has to stay zero after scaling; raising a scaled width to at least one pixel
  // would break this.
  EXPECT_TRUE(untouched(
      paint({20, 20}, kBackground, [&](QPainter& p) { style->drawPrimitive(QStyle::PE_Frame, &frame, &p); })));
  frame.lineWidth = 1;
  const QImage image =
      paint({20, 20}, kBackground, [&](QPainter& p) { style->drawPrimitive(QStyle::PE_Frame, &frame, &p); });
  const QRgb midlight = frame.palette.color(QPalette::Midlight).rgb();
  EXPECT_EQ(image.pixel(0, 5), midlight);
  EXPECT_EQ(image.pixel(1, 5), midlight);  // qRound(1.5) = 2 pixels
  // The third column pins the line to exactly two pixels; the two probes above would also pass for
  // a thicker line.
  EXPECT_EQ(image.pixel(2, 5), kBackground.rgb());
}

TEST(ClassicDrawing, CheckBoxSkinFollowsTheStateAndTheFakeDisabledLook) {
  auto* style = new TavroStyle;
  AppStyle scope(style);
  QStyleOptionButton box;
  box.rect = QRect(0, 0, 20, 20);
  box.state = QStyle::State_Enabled | QStyle::State_Off;
  // The lambda captures the option by reference and paints anew on each call, so the changes made
  // to box.state between the calls take effect. Pixel (2, 2) serves as the sample that tells one
  // skin picture from another.
  auto interior = [&](const QWidget* w) {
    return paint({20, 20}, kBackground,
                 [&](QPainter& p) { style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &p, w); })
        .pixel(2, 2);
  };
  EXPECT_EQ(interior(nullptr), qRgb(0xf6, 0xf6, 0xf6));
  box.state = QStyle::State_Off;
  EXPECT_EQ(interior(nullptr), qRgb(0xe6, 0xe6, 0xe6));  // the "-disabled" picture
  QWidget panel;
  // The property sits on the parent while the child is the widget passed to the draw call, so the
  // style has to look beyond the widget itself. box.state still lacks State_Enabled here, yet the
  // enabled grey 0xf6 is expected.
  panel.setProperty("FakeDisabled", 1);
  auto* check = new QWidget(&panel);
  EXPECT_EQ(interior(check), qRgb(0xf6, 0xf6, 0xf6));
  // The option belongs to the caller and may be used for further drawing, so any state altered to
  // pick the picture must be restored before the call returns.
  EXPECT_FALSE(box.state & QStyle::State_Enabled);  // set back after the call
  // Drawn at its own size from the top-left corner, never stretched.
  const QImage image = paint({20, 20}, kBackground,
                             [&](QPainter& p) { style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &p, check); });
  // Stretched over the 20 x 20 rectangle, the picture would cover (15, 15).
  EXPECT_EQ(image.pixel(15, 15), kBackground.rgb());
}

// In a 10 x 30 rectangle the centred square has side 10 and starts at row (30 − 10) / 2 = 10, so
// ink may appear only in rows 10 to 19.
TEST(ClassicDrawing, ArrowsAreSquareAndCentredAndTinyRectanglesDrawNothing) {
  TavroStyle style;
  QStyleOption option;
  option.state = QStyle::State_Enabled;
  option.rect = QRect(0, 0, 10, 30);
  const QImage image = paint({10, 30}, kBackground,
                             [&](QPainter& p) { style.drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &p); });
  // Both start outside the image on the wrong sides. If nothing is drawn they stay 30 and −1,
  // which satisfies the two range checks but fails top < bottom, so an empty picture cannot pass.
  int top = 30, bottom = -1;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 10; ++x)
      if (image.pixel(x, y) != kBackground.rgb()) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  EXPECT_GE(top, 10);
  EXPECT_LE(bottom, 19);
  EXPECT_LT(top, bottom);
  // One pixel of width is too little for an arrow, however tall the rectangle is.
  option.rect = QRect(0, 0, 1, 30);
  EXPECT_TRUE(untouched(paint({10, 30}, kBackground,
                              [&](QPainter& p) { style.drawPrimitive(QStyle::PE_IndicatorArrowUp, &option, &p); })));
}

// The rectangle fills the 200 x 20 canvas used by the callers. Orientation is given both as the
// member and as State_Horizontal, so a style reading either one sees a horizontal bar. Minimum and
// maximum both 0 ask for the busy look; an equal pair such as 5 and 5 does not.
QStyleOptionProgressBar progressBar(int minimum, int maximum, int progress) {
  QStyleOptionProgressBar bar;
  bar.rect = QRect(0, 0, 200, 20);
  bar.minimum = minimum;
  bar.maximum = maximum;
  bar.progress = progress;
  bar.orientation = Qt::Horizontal;
  bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
  return bar;
}

TEST(ClassicDrawing, BusyBarMovesOnePixelPerStepAndWrapsAfterTheTrackAndBlockLength) {
  SteppedStyle style;
  const QStyleOptionProgressBar bar = progressBar(0, 0, 0);
  // The step has to be set before painting, because the picture is taken from the style's current
  // phase.
  auto at = [&](int step) {
    style.step(step);
    return paint({200, 20}, kBackground,
                 [&](QPainter& p) { style.drawControl(QStyle::CE_ProgressBarContents, &bar, &p); });
  };
  // W = 200 − 2·1 − 2 = 196, B = 82: the phase repeats every 278 steps.
  const int period = 196 + 82;
  // Steps 100 and 378 must give the same picture. The next line checks the wrap from the very
  // start, 0 against 278.
  EXPECT_EQ(at(100), at(100 + period));
  EXPECT_EQ(at(0), at(period));
  // Without this a bar that never moved would satisfy both period checks above.
  EXPECT_NE(at(100), at(101));
  const QImage a = at(120), b = at(121);
  // One step moves the content one pixel to the right, so column x at step 120 reappears at x + 1
  // at step 121. The loop ends at 198 because x + 1 must stay within the 200 columns.
  for (int x = 0; x < 199; ++x) EXPECT_EQ(a.pixel(x, 10), b.pixel(x + 1, 10)) << x;
}

TEST(ClassicDrawing, DeterminateBarsWithoutARangeOrProgressDrawNoContents) {
  TavroStyle style;
  // Three ways to have nothing to fill: an empty range away from zero, a progress of −1 below the
  // minimum, and an empty negative range whose progress lies above it.
  for (const auto& bar : {progressBar(5, 5, 5), progressBar(0, 10, -1), progressBar(-3, -3, 0)}) {
    EXPECT_TRUE(untouched(paint({200, 20}, kBackground,
                                [&](QPainter& p) { style.drawControl(QStyle::CE_ProgressBarContents, &bar, &p); })));
  }
  // The counterpart to the empty cases: 50 of 100 fills about half of the 200 columns, so column 5
  // is drawn and column 150 is not.
  const QStyleOptionProgressBar half = progressBar(0, 100, 50);
  const QImage image =
      paint({200, 20}, kBackground, [&](QPainter& p) { style.drawControl(QStyle::CE_ProgressBarContents, &half, &p); });
  EXPECT_NE(image.pixel(5, 10), kBackground.rgb());
  EXPECT_EQ(image.pixel(150, 10), kBackground.rgb());
}

// Columns above the groove in which a tick was drawn.
int tickColumns(const QImage& image, int row) {
  // Counts inked pixels in a single row, so two ticks in adjacent columns count as two and a tick
  // that does not reach the row is missed.
  int count = 0;
  for (int x = 0; x < image.width(); ++x)
    if (image.pixel(x, row) != kBackground.rgb()) ++count;
  return count;
}

// With the 26-pixel slider length of scale 1, a width of 226 leaves 200 pixels of travel, so a
// range of 0 to 10 with interval 1 puts the ticks 20 pixels apart. Only the tick marks are
// requested, which keeps groove and handle out of the pixel counts.
QStyleOptionSlider tickedSlider(int minimum, int maximum, int interval) {
  QStyleOptionSlider slider;
  slider.rect = QRect(0, 0, 226, 30);
  slider.orientation = Qt::Horizontal;
  slider.minimum = minimum;
  slider.maximum = maximum;
  slider.tickInterval = interval;
  slider.tickPosition = QSlider::TicksAbove;
  slider.subControls = QStyle::SC_SliderTickmarks;
  slider.state = QStyle::State_Enabled;
  return slider;
}

TEST(ClassicDrawing, SliderTicksAreOnePerPixelAtMostAndAZeroRangeDrawsOne) {
  TavroStyle style;
  const int row = 2;  // above the groove, where only ticks reach
  const QStyleOptionSlider ten = tickedSlider(0, 10, 1);
  const QImage image =
      paint({226, 30}, kBackground, [&](QPainter& p) { style.drawComplexControl(QStyle::CC_Slider, &ten, &p); });
  EXPECT_GT(tickColumns(image, 12), 5);

  // Minimum equals maximum, so a position computed as value over range would divide by zero. One
  // tick is still expected.
  const QStyleOptionSlider zero = tickedSlider(5, 5, 1);
  const QImage one =
      paint({226, 30}, kBackground, [&](QPainter& p) { style.drawComplexControl(QStyle::CC_Slider, &zero, &p); });
  // A column counts once if any of its 30 rows is inked, so the result does not depend on how tall
  // the tick is or where it sits.
  int columns = 0;
  for (int x = 0; x < 226; ++x) {
    bool inked = false;
    for (int y = 0; y < 30; ++y) inked |= one.pixel(x, y) != kBackground.rgb();
    columns += inked;
  }
  EXPECT_EQ(columns, 1);

  // One tick per value would mean over two thousand million steps, and an int counter stepping
  // past INT_MAX overflows. The drawing therefore has to thin the ticks to what the pixels can
  // show.
  const QStyleOptionSlider huge = tickedSlider(0, INT_MAX, 1);
  const QImage many =
      paint({226, 30}, kBackground, [&](QPainter& p) { style.drawComplexControl(QStyle::CC_Slider, &huge, &p); });
  EXPECT_LE(tickColumns(many, row + 10), 226);
  EXPECT_GT(tickColumns(many, 12), 0);
}

TEST(ClassicDrawing, GlowAlphaPeaksHalfwayOutAndEndsAtTheRadius) {
  // d2 is the squared distance from the ink and the radius is 5. The values fit 128·(d/3)² up to d
  // = 3 and 128·((6 − d)/3)² beyond it: d = 2 gives 128·4/9 = 56.9, rounded to 57, and d = 5 gives
  // 14. From d = 6 on the alpha is 0.
  const struct { int d2, alpha; } rows[] = {{0, 0}, {1, 14}, {4, 57}, {9, 128}, {16, 57}, {25, 14}, {36, 0}, {50, 0}};
  for (const auto& row : rows) EXPECT_EQ(glowAlpha(row.d2, 5), row.alpha) << row.d2;
  QImage ink(21, 21, QImage::Format_ARGB32_Premultiplied);
  // QImage leaves its pixels uninitialised, so the clear is needed before a single ink pixel can
  // be the sole source of the glow.
  ink.fill(0);
  // The ink sits 10 pixels from each side, more than the distance 6 at which the glow has faded,
  // so no edge clips it.
  ink.setPixel(10, 10, qRgba(0, 0, 0, 255));
  const QImage glow = textGlow(ink, 5, Qt::white);
  EXPECT_EQ(qAlpha(glow.pixel(10, 10)), 0);  // ink stays clear
  // Three pixels away d2 is 9, the table's peak; at (16, 10) below it is 36, where the table gives
  // 0.
  EXPECT_EQ(qAlpha(glow.pixel(13, 10)), 128);
  EXPECT_EQ(qAlpha(glow.pixel(16, 10)), 0);
}

TEST(ClassicDrawing, CustomElementsDrawNothingForAForeignOption) {
  auto* style = new TavroStyle;
  AppStyle scope(style);
  // These options lack the members the custom elements need. The style has to check the option's
  // type before reading further, since a blind downcast would read beyond the object.
  QStyleOption plain;
  plain.rect = QRect(0, 0, 30, 30);
  QStyleOptionComplex complex;
  complex.rect = plain.rect;
  for (int element : {int(CE_ColorButton), int(CE_PushButtonTab), int(CE_ColorSwatch), int(CE_RoundedFrame)})
    EXPECT_TRUE(untouched(paint({30, 30}, kBackground, [&](QPainter& p) {
      style->drawControl(QStyle::ControlElement(element), &plain, &p);
    }))) << element;
  for (unsigned control :
       {unsigned(CC_StyleIcon), unsigned(CC_MainWindowLines), unsigned(CC_LineDock), unsigned(CC_PanelGroupHeader),
        unsigned(CC_ColorPairLarge), unsigned(CC_ColorSlider), unsigned(CC_RangeSlider)})
    EXPECT_TRUE(untouched(paint({30, 30}, kBackground, [&](QPainter& p) {
      style->drawComplexControl(QStyle::ComplexControl(control), &complex, &p);
    }))) << control;

  // With its own option type the swatch does paint, so the empty pictures above come from the
  // option and not from an element that never draws.
  ColorSwatchStyleOption swatch;
  swatch.rect = plain.rect;
  swatch.color = Qt::red;
  const QImage image = paint({30, 30}, kBackground, [&](QPainter& p) {
    style->drawControl(QStyle::ControlElement(CE_ColorSwatch), &swatch, &p);
  });
  EXPECT_EQ(image.pixel(15, 15), qRgb(255, 0, 0));
  // 11 is qGray's weight for red out of a total of 32; 2805 / 32 = 87.66 is cut to 87.
  swatch.inColor = false;  // its grey: (11·255) / 32 = 87
  EXPECT_EQ(paint({30, 30}, kBackground,
                  [&](QPainter& p) { style->drawControl(QStyle::ControlElement(CE_ColorSwatch), &swatch, &p); })
                .pixel(15, 15),
            qRgb(87, 87, 87));
}

TEST(ClassicDrawing, LineDockDrawsItsEdgesByArea) {
  auto* style = new TavroStyle;
  AppStyle scope(style);
  LineDockStyleOption dock;
  dock.rect = QRect(0, 0, 30, 30);
  dock.palette = style->standardPalette();
  dock.area = Qt::LeftDockWidgetArea;
  const QImage image = paint({30, 30}, kBackground, [&](QPainter& p) {
    style->drawComplexControl(QStyle::ComplexControl(CC_LineDock), &dock, &p);
  });
  // The colour group is named, so the expected value does not hang on the palette's current group.
  const QRgb line = dock.palette.color(QPalette::Active, QPalette::Midlight).rgb();
  // A dock in the left area gets its lines along the top and bottom rows, 0 and 29 of a 30-pixel
  // rectangle.
  EXPECT_EQ(image.pixel(15, 0), line);
  EXPECT_EQ(image.pixel(15, 29), line);
  EXPECT_EQ(image.pixel(0, 15), kBackground.rgb());  // no edge flags: no side lines
}

TEST(ClassicDrawing, OldStyleGreyGrooveRunsToTheGroovesEnd) {
  TavroOldStyle style;
  EXPECT_EQ(style.pixelMetric(QStyle::PM_SliderThickness), 18);
  EXPECT_EQ(style.pixelMetric(QStyle::PM_SliderLength), 11);
  EXPECT_EQ(style.pixelMetric(QStyle::PM_SliderControlThickness), 6);
  EXPECT_EQ(style.styleHint(QStyle::SH_Slider_AbsoluteSetButtons), int(Qt::LeftButton));
  QStyleOptionSlider slider;
  // The rectangle starts at x = 30 so that a groove's right coordinate and its width differ; at x
  // = 0 mixing them up would hardly show.
  slider.rect = QRect(30, 0, 200, 18);
  slider.orientation = Qt::Horizontal;
  slider.minimum = 0;
  slider.maximum = 100;
  slider.sliderPosition = 0;
  slider.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
  slider.state = QStyle::State_Enabled;
  const QRect groove = style.subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderGroove);
  const QRect handle = style.subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderHandle);
  // The probe at groove.right() − 10 lies beyond groove.right() − groove.left() only if left is
  // more than 10. Otherwise it could not tell a groove drawn to its end from one cut off at its
  // width, hence ASSERT.
  ASSERT_GT(groove.left(), 10);
  const QImage image =
      paint({240, 30}, kBackground, [&](QPainter& p) { style.drawComplexControl(QStyle::CC_Slider, &slider, &p); });
  // Between the handle and the right cap, also beyond G.x2 − G.x1.
  const int row = handle.top() + 4;
  EXPECT_EQ(image.pixel(groove.right() - 10, row), qRgb(0xa0, 0xa0, 0xa0));
  EXPECT_EQ(image.pixel(handle.right() + 20, row), qRgb(0xa0, 0xa0, 0xa0));

  // Groove and handle are still requested; turning the orientation alone must leave the canvas
  // empty.
  slider.orientation = Qt::Vertical;
  slider.rect = QRect(0, 0, 18, 200);
  EXPECT_TRUE(untouched(
      paint({30, 240}, kBackground, [&](QPainter& p) { style.drawComplexControl(QStyle::CC_Slider, &slider, &p); })));
}

}  // namespace

namespace {

using namespace Tavro::Style;
using StyleTest::paint;

// Both unnamed namespaces in this file are one and the same, so declaring kBackground again would
// not compile; this constant holds the same colour under another name.
const QColor kPaper(1, 2, 3);

TEST(ClassicDrawing, SpinBoxAtItsMaximumDrawsTheUpButtonDisabled) {
  TavroStyle style;
  QStyleOptionSpinBox spin;
  spin.rect = QRect(0, 0, 80, 20);
  spin.palette = style.standardPalette();
  spin.state = QStyle::State_Enabled;
  spin.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
  // The spin box as a whole is enabled; leaving out StepUpEnabled is what marks the maximum.
  spin.stepEnabled = QAbstractSpinBox::StepDownEnabled;
  const QImage image =
      paint({80, 20}, kPaper, [&](QPainter& p) { style.drawComplexControl(QStyle::CC_SpinBox, &spin, &p); });
  const QRect up = style.subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxUp);
  const QRect down = style.subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxDown);
  const QColor shadow = spin.palette.color(QPalette::Shadow);
  // Each button is probed two pixels in from its own edges. The up button shows the darkened
  // shadow colour, the down button the plain one, so the disabled look applies per button.
  EXPECT_EQ(image.pixel(up.left() + 2, up.top() + 2), shadow.darker(120).rgb());
  EXPECT_EQ(image.pixel(down.left() + 2, down.bottom() - 2), shadow.rgb());
}

TEST(ClassicDrawing, FlatPushButtonGetsATintOnlyWhileHovered) {
  TavroStyle style;
  QStyleOptionButton button;
  button.rect = QRect(0, 0, 60, 20);
  button.palette = style.standardPalette();
  button.features = QStyleOptionButton::Flat;
  button.state = QStyle::State_Enabled | QStyle::State_MouseOver;
  const QColor white(255, 255, 255);
  // Captures the option by reference, so clearing the hover flag below changes what the next call
  // paints.
  auto centre = [&] {
    return paint({60, 20}, white, [&](QPainter& p) { style.drawControl(QStyle::CE_PushButtonBevel, &button, &p); })
        .pixel(30, 10);
  };
  EXPECT_NE(centre(), white.rgb());
  // Clears the hover bit alone; the button stays enabled and flat, so the tint can be put down to
  // hovering.
  button.state &= ~QStyle::State_MouseOver;
  EXPECT_EQ(centre(), white.rgb());
}

TEST(ClassicDrawing, MenuSeparatorLineKeepsItsInsetFromBothEnds) {
  TavroStyle style;
  QStyleOptionMenuItem item;
  item.rect = QRect(0, 0, 100, 6);
  item.palette = style.standardPalette();
  item.menuItemType = QStyleOptionMenuItem::Separator;
  const QImage image = paint({100, 6}, kPaper, [&](QPainter& p) { style.drawControl(QStyle::CE_MenuItem, &item, &p); });
  // The line's colour is taken from the picture itself, and the next check makes sure that this
  // pixel differs from row 0, so it is not plain background.
  const QRgb line = image.pixel(50, 2);
  EXPECT_NE(line, image.pixel(50, 0));
  // The line covers columns 5 to 94 of 0 to 99; columns 4 and 95 are the first ones outside it on
  // either side.
  EXPECT_EQ(image.pixel(5, 2), line);
  EXPECT_EQ(image.pixel(94, 2), line);  // x2 − 5
  EXPECT_NE(image.pixel(4, 2), line);
  EXPECT_NE(image.pixel(95, 2), line);
}

}  // namespace

/*
 * Checks a hue and lightness field from picking to painting: the colour under a pixel is compared
 * with a separate HSL calculation, and the images with known bytes. Several tests first make the
 * field fill the widget and grab it, so that widget coordinates are field coordinates and the
 * images exist before they are read. The mouse tests send events at chosen points and count the
 * resulting signals with spies. The others cover frame insets, the style scale and when the cached
 * image is rebuilt.
 */
#include "gui/ColorPalette.h"

#include "ColorTestSupport.h"
#include "WidgetTestSupport.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Tavro::DataStorage::ColorExchange;
using Tavro::GUI::ColorFrame;
using Tavro::GUI::ColorPalette;

// HSL at full saturation, as the textbook gives it.
void hslReference(double h, double l, double rgb[3]) {
  // The spread between the largest and smallest channel: 1 at lightness 0.5, 0 at black and white.
  // For hue 0.2 and lightness 0.8 it is 1 - 0.6 = 0.4.
  const double c = (1 - std::fabs(2 * l - 1));
  // The remainder turns hue 1.0 into 0, so the right edge gives red again and the value stays
  // below 6. Hue 0.2 gives 1.2.
  const double hp = std::fmod(h, 1.0) * 6;
  // The middle channel, rising and falling over each pair of sectors. At 1.2 it is 0.4 * (1 - 0.2)
  // = 0.32.
  const double x = c * (1 - std::fabs(std::fmod(hp, 2) - 1));
  double r = 0, g = 0, b = 0;
  if (hp < 1) {
    r = c;
    g = x;
  } else if (hp < 2) {
    r = x;
    g = c;
  } else if (hp < 3) {
    g = c;
    b = x;
  } else if (hp < 4) {
    g = x;
    b = c;
  } else if (hp < 5) {
    r = x;
    b = c;
  } else {
    r = c;
    b = x;
  }
  // Shifts the channels so that the largest and smallest lie evenly around the lightness. In the
  // example m is 0.8 - 0.2 = 0.6, giving (0.92, 1.0, 0.6).
  const double m = l - c / 2;
  rgb[0] = r + m;
  rgb[1] = g + m;
  rgb[2] = b + m;
}

// A frameless palette whose field is the whole widget, images built.
void frameless(ColorPalette& p, int w, int h) {
  // The colour's zero alpha cancels the widths given beside it, so no inset is left.
  p.setFrame(ColorFrame{QColor(0, 0, 0, 0), 1, 0, 0, 1});
  p.resize(w, h);
  // Grabbing paints the widget without showing it, and the images are read only after such a
  // paint.
  p.grab();
}

TEST(ColorPalette, PickedColoursFollowHueAndLightness) {
  struct Case {
    // Taken off both ends of the lightness range: 0.2 puts 0.8 on the top row and 0.2 on the
    // bottom row, while the middle row stays at 0.5.
    float margin;
    int x, y;
    double hue, lightness;
  };
  // A 101 × 51 field: hue x / 100, lightness 1 − y / 50 before the margin.
  const Case cases[] = {
      {0, 0, 0, 0, 1},       {0, 50, 0, 0.5, 1},     {0, 37, 50, 0.37, 0},
      {0, 0, 25, 0, 0.5},    {0.2f, 0, 0, 0, 0.8},   {0.2f, 60, 50, 0.6, 0.2},
      {0.2f, 0, 25, 0, 0.5}, {0, 100, 25, 1.0, 0.5}, {0, 20, 10, 0.2, 0.8},
  };
  for (const Case& c : cases) {
    ColorPalette p;
    p.setLightnessMargin(c.margin);
    frameless(p, 101, 51);
    ColorExchange out;
    ASSERT_TRUE(p.colorAt(c.x, c.y, &out));
    // Picks come back as RGB although the field is laid out by hue and lightness.
    EXPECT_EQ(out.model, 2);
    double ref[3];
    hslReference(c.hue, c.lightness, ref);
    // The components are floats and the reference is double, so a small difference is allowed.
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(out.components[i], ref[i], 1.0 / 65535) << c.margin << " " << c.x << "," << c.y << " #" << i;
    EXPECT_EQ(out.components[3], 1.0f);
  }
}

// Hue runs over width minus one, so column 63 of 64 has hue 1, which wraps to 0. Column 64 and row
// -1 lie just outside and must be refused.
TEST(ColorPalette, RightEdgeIsTheSameRedAsTheLeft) {
  ColorPalette p;
  frameless(p, 64, 21);
  ColorExchange left, right;
  ASSERT_TRUE(p.colorAt(0, 10, &left));
  ASSERT_TRUE(p.colorAt(63, 10, &right));
  EXPECT_TRUE(ColorTest::same(left, right));
  EXPECT_EQ(p.colorImage().pixel(0, 10), p.colorImage().pixel(63, 10));
  EXPECT_EQ(p.colorImage().pixel(0, 10), qRgb(255, 0, 0));
  EXPECT_FALSE(p.colorAt(64, 10, &right));
  EXPECT_FALSE(p.colorAt(0, -1, &right));
}

TEST(ColorPalette, DisabledGreyWeighsElevenSixteenFive) {
  ColorPalette p;
  frameless(p, 7, 51);  // row 25 has lightness 0.5; columns 0, 2, 4 are red, green, blue
  struct Case {
    int x;
    int grey;
  };
  // The weights add up to 32, hence the shift by 5, which cuts the fraction off: 2805 becomes 87,
  // 4080 becomes 127 and 1275 becomes 39.
  const Case cases[] = {{0, (11 * 255) >> 5}, {2, (16 * 255) >> 5}, {4, (5 * 255) >> 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(p.greyImage().pixel(c.x, 25), qRgb(c.grey, c.grey, c.grey)) << c.x;
  }
  // Top row: white stays white (11 + 16 + 5 = 32).
  EXPECT_EQ(p.greyImage().pixel(3, 0), qRgb(255, 255, 255));
}

// With one pixel, width minus one and height minus one are both 0, so position cannot be a plain
// quotient. The expected colour is (1.0, 0.6, 0.6).
TEST(ColorPalette, OnePixelFieldShowsHueZeroAndTheTopLightness) {
  ColorPalette p;
  p.setLightnessMargin(0.2f);
  frameless(p, 1, 1);
  ColorExchange out;
  ASSERT_TRUE(p.colorAt(0, 0, &out));
  double ref[3];
  hslReference(0, 0.8, ref);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(out.components[i], ref[i], 1.0 / 65535);
}

TEST(ColorPalette, TransparentFrameColourRemovesTheFrame) {
  ColorPalette p;
  p.setFrame(ColorFrame{QColor(10, 10, 10, 0), 3, 0, 1, 1});
  EXPECT_EQ(p.frame().frameWidth, 0);
  EXPECT_EQ(p.horizontalInset(), 0);
  p.setFrame(ColorFrame{QColor(10, 10, 10), 3, 2, 1, 1});
  EXPECT_EQ(p.horizontalInset(), 4);
  EXPECT_EQ(p.verticalInset(), 5);
  p.resize(40, 30);
  p.grab();
  // Insets count on both sides: 40 - 2 * 4 = 32 and 30 - 2 * 5 = 20.
  EXPECT_EQ(p.colorImage().size(), QSize(32, 20));
}

TEST(ColorPalette, ReleaseAlwaysFinishesWithTheLastPick) {
  ColorPalette p;
  p.setFrame(ColorFrame{QColor(131, 130, 129), 2, 0, 0, 1});  // insets 3
  // Leaves a field of 97 by 51, so its last row is at widget row 3 + 50 = 53.
  p.resize(103, 57);
  p.grab();
  QSignalSpy selected(&p, &ColorPalette::colorSelected);
  QSignalSpy finished(&p, &ColorPalette::colorFinished);
  // On the frame: nothing picked, the release still reports opaque black.
  WidgetTest::press(&p, QPointF(1, 1));
  WidgetTest::release(&p, QPointF(1, 1));
  EXPECT_EQ(selected.count(), 0);
  ASSERT_EQ(finished.count(), 1);
  EXPECT_TRUE(ColorTest::same(finished[0][0].value<ColorExchange>(), ColorTest::rgb(0, 0, 0)));
  // In the field at (3, 3): the top-left corner, white.
  WidgetTest::press(&p, QPointF(3.4, 3.4));
  ASSERT_EQ(selected.count(), 1);
  EXPECT_TRUE(ColorTest::same(selected[0][0].value<ColorExchange>(), ColorTest::rgb(1, 1, 1)));
  WidgetTest::drag(&p, QPointF(3, 53));  // bottom row: black
  ASSERT_EQ(selected.count(), 2);
  // Far outside the widget: the release reports the colour of the last drag, not one for this
  // position.
  WidgetTest::release(&p, QPointF(200, 200));
  ASSERT_EQ(finished.count(), 2);
  EXPECT_TRUE(ColorTest::same(finished[1][0].value<ColorExchange>(), ColorTest::rgb(0, 0, 0)));
  EXPECT_TRUE(ColorTest::same(p.current(), ColorTest::rgb(0, 0, 0)));
}

TEST(ColorPalette, HoverReportsEveryMoveAndLeavesOnce) {
  ColorPalette p;
  frameless(p, 50, 20);
  QSignalSpy enter(&p, &ColorPalette::colorHoverEnter);
  QSignalSpy leave(&p, &ColorPalette::colorHoverLeave);
  QSignalSpy selected(&p, &ColorPalette::colorSelected);
  // Five moves without a button held give five reports and select nothing.
  for (int x = 5; x < 10; ++x) WidgetTest::hover(&p, QPointF(x, 5));
  EXPECT_EQ(enter.count(), 5);
  EXPECT_EQ(selected.count(), 0);
  QEvent leaveEvent(QEvent::Leave);
  QApplication::sendEvent(&p, &leaveEvent);
  EXPECT_EQ(leave.count(), 1);
}

TEST(ColorPalette, DisabledEmitsNothingAndShowsGrey) {
  ColorPalette p;
  frameless(p, 50, 20);
  p.setEnabled(false);
  QSignalSpy selected(&p, &ColorPalette::colorSelected);
  QSignalSpy finished(&p, &ColorPalette::colorFinished);
  QSignalSpy enter(&p, &ColorPalette::colorHoverEnter);
  QSignalSpy leave(&p, &ColorPalette::colorHoverLeave);
  WidgetTest::hover(&p, QPointF(5, 5));
  WidgetTest::press(&p, QPointF(5, 5));
  WidgetTest::release(&p, QPointF(5, 5));
  QEvent enterEvent(QEvent::Enter);
  QApplication::sendEvent(&p, &enterEvent);
  QEvent leaveEvent(QEvent::Leave);
  QApplication::sendEvent(&p, &leaveEvent);
  EXPECT_EQ(selected.count() + finished.count() + enter.count() + leave.count(), 0);
  EXPECT_EQ(p.cursor().shape(), Qt::ArrowCursor);
  const QImage shot = p.grab().toImage();
  // This pixel is close to red in the coloured image, so equal channels show that the grey image
  // was painted.
  const QRgb c = shot.pixel(1, 10);
  EXPECT_EQ(qRed(c), qGreen(c));
  EXPECT_EQ(qGreen(c), qBlue(c));
}

TEST(ColorPalette, CellSizeFollowsTheStyleScale) {
  ColorPalette p;
  EXPECT_EQ(p.cellSize(), 11);
  EXPECT_EQ(p.minimumHeight(), 11);
  {
    // Lives only in this block. The change event is sent by hand and handled before the sizes are
    // read.
    WidgetTest::ProductStyle style(1.5);
    QEvent change(QEvent::StyleChange);
    QApplication::sendEvent(&p, &change);
    EXPECT_EQ(p.cellSize(), 17);  // 16.5 rounds up
    EXPECT_EQ(p.minimumHeight(), 17);
  }
}

TEST(ColorPalette, CacheIsRebuiltOnlyAfterAChange) {
  ColorPalette p;
  p.setFrame(ColorFrame{QColor(0, 0, 0, 0), 1, 0, 0, 1});
  p.resize(40, 20);
  p.show();
  // A widget that is not visible ignores repaint, so the window has to be up before the cache is
  // examined.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p, 60000));
  p.repaint();
  EXPECT_TRUE(p.cacheValid());
  // QImage gives altered contents a new key, so an equal key after two repaints means that the
  // image was not rebuilt.
  const qint64 key = p.colorImage().cacheKey();
  p.repaint();
  p.repaint();
  EXPECT_EQ(p.colorImage().cacheKey(), key);
  p.setLightnessMargin(0.2f);
  // A new margin only marks the cache stale; the image is built again at the next paint.
  EXPECT_FALSE(p.cacheValid());
  p.repaint();
  EXPECT_NE(p.colorImage().cacheKey(), key);
  p.resize(41, 20);
  QApplication::processEvents();
  p.repaint();
  EXPECT_TRUE(p.cacheValid());
  EXPECT_EQ(p.colorImage().width(), 41);
}

}  // namespace

/*
 * Drives the gradient bar with synthetic mouse events and checks its preview painting pixel by
 * pixel. The first group works on one bar of fixed size: a test sets stops, sends presses, moves
 * and releases at computed pixels, then reads back the gradient, the selected stop and the
 * signals. A click or drag is expected to report its change once, on release, while an edit in the
 * popup panel reports at once. The second group needs no widget: it paints a gradient into a small
 * image and compares pixels with blend formulas worked out here.
 */
#include "document/GradientEdit.h"

#include "gui/GradientContextUI.h"
#include "gui/PopupDialog.h"
#include "gui/TavroSpinBox.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Tavro::DataStorage::ColorExchange;
using Tavro::Document::sGradient;
using Tavro::Document::sGradientStop;
using Tavro::GUI::GradientEdit;

// 207 wide: with the marker radius 6, t = (x − 6) / 194 and the stop at t
// has its hit centre at x = trunc(194 t + 6); the free band is rows 9 ... 20
// and the markers' centres sit on row 15.
constexpr int kWidth = 207;
constexpr int kHeight = 24;
constexpr int kMarkerRow = 15;
constexpr int kBandRow = 9;  // six rows above the markers' centres: no marker reaches it

// The event goes straight to the widget and is handled before this returns, so a test can check
// the result on the next line without running an event loop. Qt does not take ownership of an
// event sent this way, which is why it can live on the stack.
void send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(pos), w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
void press(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
  send(w, QEvent::MouseButtonPress, p, b, b);
}
// A move has no button of its own; the held left button is passed in the button state, as Qt
// reports a real drag.
void drag(QWidget* w, QPoint p) {
  send(w, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
}
void release(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
  send(w, QEvent::MouseButtonRelease, p, b, Qt::NoButton);
}

// Position runs from 0 to 1 but opacity is a percentage. By default the stop sets both colour and
// opacity; clearing a flag leaves its value in the stop while marking it as not set there.
sGradientStop stop(float position, QColor c, int opacity = 100, bool colourFlag = true, bool opacityFlag = true) {
  sGradientStop s;
  s.position = position;
  s.color = ColorExchange(c);
  s.opacity = opacity;
  s.isColorStop = colourFlag;
  s.isOpacityStop = opacityFlag;
  return s;
}

// The cast drops the fraction, so a position does not survive the round trip exactly: 0.3 gives
// 64.2, thus pixel 64, which reads back as 58 / 194 = 0.299. Checks on dragged positions therefore
// need a tolerance.
int hitX(float t) {
  return int(t * (kWidth - 13) + 6);
}

// Each test gets its own bar, holding the default gradient with stops at 0 and 1 until useStops
// replaces it. The resize must match kWidth, since hitX and the literal pixel columns are derived
// from it.
class GradientEditTest : public ::testing::Test {
protected:
  void SetUp() override { edit.resize(kWidth, kHeight); }
  void useStops(std::vector<sGradientStop> stops, int smoothness = 100) {
    sGradient g;
    g.stops = std::move(stops);
    g.smoothness = smoothness;
    edit.setGradient(g);
  }
  std::vector<float> positions() const {
    std::vector<float> v;
    for (const auto& s : edit.gradient().stops) v.push_back(s.position);
    return v;
  }
  GradientEdit edit;
};

// At t = 0.5 the linear and the smoothstep weight are both 0.5, so the expected colour is halfway
// between black and white whatever the smoothness.
TEST_F(GradientEditTest, ClickOnTheBandAddsTheHalfwayColour) {
  QSignalSpy changed(&edit, &GradientEdit::dataChanged);
  const QPoint middle(6 + 97, kBandRow);  // t = 0.5
  press(&edit, middle);
  EXPECT_EQ(changed.count(), 0);
  release(&edit, middle);
  EXPECT_EQ(changed.count(), 1);
  ASSERT_EQ(edit.gradient().stops.size(), 3u);
  const sGradientStop& added = edit.gradient().stops[1];
  EXPECT_FLOAT_EQ(added.position, 0.5f);
  EXPECT_TRUE(added.isColorStop);
  EXPECT_TRUE(added.isOpacityStop);
  EXPECT_EQ(added.opacity, 100);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(added.color.components[i], 0.5f, 1e-6) << i;
  EXPECT_EQ(edit.selectedStop(), 1);
}

TEST_F(GradientEditTest, NothingIsAddedWithinOnePercentOfTheEnds) {
  QSignalSpy changed(&edit, &GradientEdit::dataChanged);
  // x = 7 and 8 are t = 0.0052 and 0.0103; 198 and 199 are 0.9897 and 0.9948.
  struct Case {
    int x;
    size_t stops;
    int reports;
  };
  // The cases share one bar and one spy, so the numbers are running totals and the order matters:
  // the two refused clicks leave 2 stops and 0 reports, then x = 8 makes it 3 and 1, and x = 198
  // makes it 4 and 2.
  const Case cases[] = {{7, 2, 0}, {199, 2, 0}, {8, 3, 1}, {198, 4, 2}};
  for (const Case& c : cases) {
    press(&edit, QPoint(c.x, kBandRow));
    release(&edit, QPoint(c.x, kBandRow));
    EXPECT_EQ(edit.gradient().stops.size(), c.stops) << c.x;
    EXPECT_EQ(changed.count(), c.reports) << c.x;
  }
}

TEST_F(GradientEditTest, DraggingPastANeighbourReorders) {
  useStops({stop(0, Qt::black), stop(0.3f, Qt::red), stop(0.6f, Qt::green), stop(1, Qt::white)});
  QSignalSpy changed(&edit, &GradientEdit::dataChanged);
  press(&edit, QPoint(hitX(0.3f), kMarkerRow));
  EXPECT_EQ(edit.selectedStop(), 1);
  drag(&edit, QPoint(hitX(0.8f), kMarkerRow));
  // The selection follows the dragged stop to its new index: red passes green at 0.6 and so moves
  // from index 1 to 2.
  EXPECT_EQ(edit.selectedStop(), 2);
  ASSERT_EQ(edit.gradient().stops.size(), 4u);
  EXPECT_EQ(edit.gradient().stops[2].color.toQColor(), QColor(Qt::red));
  EXPECT_EQ(edit.gradient().stops[1].color.toQColor(), QColor(Qt::green));
  EXPECT_NEAR(edit.gradient().stops[2].position, 0.8f, 0.01f);
  release(&edit, QPoint(hitX(0.8f), kMarkerRow));
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(GradientEditTest, DraggingOffTheBarRemovesAndBackOnRestores) {
  useStops({stop(0, Qt::black), stop(0.5f, Qt::red, 40), stop(1, Qt::white)});
  QSignalSpy changed(&edit, &GradientEdit::dataChanged);
  press(&edit, QPoint(hitX(0.5f), kMarkerRow));
  // Row 34 lies below the 24-row bar, so the stop is taken out while the button is still down. The
  // same gesture can bring it back with its colour and its opacity of 40, and the whole gesture
  // counts as one change.
  drag(&edit, QPoint(hitX(0.5f), kHeight + 10));
  EXPECT_EQ(edit.gradient().stops.size(), 2u);
  EXPECT_EQ(edit.selectedStop(), -1);
  drag(&edit, QPoint(hitX(0.25f), kMarkerRow));
  ASSERT_EQ(edit.gradient().stops.size(), 3u);
  EXPECT_EQ(edit.gradient().stops[1].color.toQColor(), QColor(Qt::red));
  EXPECT_EQ(edit.gradient().stops[1].opacity, 40);
  EXPECT_EQ(edit.selectedStop(), 1);
  // Off again and released there: it stays removed.
  drag(&edit, QPoint(2, kMarkerRow));  // t below 0.01
  release(&edit, QPoint(2, kMarkerRow));
  EXPECT_EQ(edit.gradient().stops.size(), 2u);
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(GradientEditTest, EndStopsStayWhereTheyAre) {
  QSignalSpy changed(&edit, &GradientEdit::dataChanged);
  press(&edit, QPoint(hitX(0), kMarkerRow));
  EXPECT_EQ(edit.selectedStop(), 0);
  EXPECT_EQ(edit.hitCode(), GradientEdit::HitFirst);
  // Column 100 would be t = 0.48, well inside the bar, yet the first stop can be selected but not
  // moved, and a drag without effect reports nothing.
  drag(&edit, QPoint(100, kMarkerRow));
  release(&edit, QPoint(100, kMarkerRow));
  EXPECT_EQ(positions(), (std::vector<float>{0, 1}));
  EXPECT_EQ(changed.count(), 0);
}

TEST_F(GradientEditTest, RightClickOpensThePanelOnlyOnAStop) {
  QSignalSpy eyedropper(&edit, &GradientEdit::EyedropperEnabled);
  // Column 100 is t = 0.48, far from both end stops, so there is no stop to open the panel for.
  press(&edit, QPoint(100, kMarkerRow), Qt::RightButton);
  EXPECT_EQ(edit.popup(), nullptr);
  EXPECT_EQ(eyedropper.count(), 0);
  press(&edit, QPoint(hitX(1), kMarkerRow), Qt::RightButton);
  ASSERT_NE(edit.popup(), nullptr);
  EXPECT_TRUE(edit.popup()->isVisible());
  // This has to be an assertion that ends the test, because the next lines index into the recorded
  // signals.
  ASSERT_EQ(eyedropper.count(), 1);
  EXPECT_EQ(eyedropper[0][0].toBool(), true);
  EXPECT_EQ(eyedropper[0][1].toInt(), 1);
  Tavro::GUI::GradientContextUI* panel = edit.stopPanel();
  EXPECT_TRUE(panel->endStop);
  // An end stop's position is shown in percent but locked, in line with the rule that end stops
  // cannot be dragged.
  EXPECT_FALSE(panel->positionSpin()->isEnabled());
  EXPECT_EQ(panel->positionSpin()->value(), 100);
  // While the popup is open the bar takes no presses.
  press(&edit, QPoint(100, kBandRow));
  EXPECT_EQ(edit.gradient().stops.size(), 2u);
  edit.popup()->done(0);
  ASSERT_EQ(eyedropper.count(), 2);
  EXPECT_EQ(eyedropper[1][0].toBool(), false);
}

TEST_F(GradientEditTest, PanelChangesReachTheStopAtOnce) {
  useStops({stop(0, Qt::black), stop(0.5f, Qt::red), stop(1, Qt::white)});
  QSignalSpy changed(&edit, &GradientEdit::dataChanged);
  send(&edit, QEvent::MouseButtonDblClick, QPoint(hitX(0.5f), kMarkerRow), Qt::LeftButton, Qt::LeftButton);
  ASSERT_NE(edit.popup(), nullptr);
  Tavro::GUI::GradientContextUI* panel = edit.stopPanel();
  EXPECT_FALSE(panel->endStop);
  panel->positionSpin()->spinBox()->setValue(20);
  // Checked before the popup is closed, so the report comes from the spin box edit itself and not
  // from accepting the panel. The box counts in percent: 20 becomes position 0.2.
  EXPECT_EQ(changed.count(), 1);
  EXPECT_FLOAT_EQ(edit.gradient().stops[1].position, 0.2f);
  edit.popup()->done(1);
}

TEST_F(GradientEditTest, GradientWithoutEndStopsGetsNoStops) {
  struct Case {
    const char* name;
    std::vector<sGradientStop> stops;
  };
  const Case cases[] = {
      {"none", {}},
      {"one", {stop(0.5f, Qt::red)}},
      {"ends inside", {stop(0.2f, Qt::red), stop(0.8f, Qt::blue)}},
  };
  for (const Case& c : cases) {
    useStops(c.stops);
    // Created after the stops are set, so that only what the click causes is counted.
    QSignalSpy changed(&edit, &GradientEdit::dataChanged);
    press(&edit, QPoint(6 + 97, kBandRow));
    release(&edit, QPoint(6 + 97, kBandRow));
    EXPECT_EQ(edit.gradient().stops.size(), c.stops.size()) << c.name;
    EXPECT_EQ(changed.count(), 0) << c.name;
    // Only the checkerboard: grey at the top-left of the area, white beside.
    const QImage shot = edit.grab().toImage();
    EXPECT_EQ(shot.pixel(9, 2), qRgb(0xc0, 0xc0, 0xc0)) << c.name;
    EXPECT_EQ(shot.pixel(13, 2), qRgb(0xff, 0xff, 0xff)) << c.name;
    // The checkerboard repeats every 8 rows, so rows 15 and 7 match where only the ground is
    // painted. A marker for the click at column 103 would have radius 6 and cover column 100 on
    // row 15, making them differ.
    EXPECT_EQ(shot.pixel(100, 15), shot.pixel(100, 7)) << c.name;  // no marker
  }
}

// The preview of a gradient into a 100-column area, read back.
QImage preview(const sGradient& g, bool enabled = true) {
  QImage image(102, 6, QImage::Format_ARGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  // The area starts one pixel in, so its column x is image column 1 + x; the tests add that 1 when
  // they read pixels and when they work out the checkerboard.
  GradientEdit::drawGradientPreview(p, nullptr, g, QRect(1, 1, 100, 4), enabled);
  return image;
}

double smooth(double l) {
  return l * l * (3 - 2 * l);
}

TEST(GradientPreview, WeightBlendsLinearAndSmoothstepBySmoothness) {
  for (int smoothness : {0, 50, 100}) {
    sGradient g;  // black to white
    g.smoothness = smoothness;
    const QImage image = preview(g);
    const double s = smoothness / 100.0;
    for (int x : {0, 10, 25, 50, 73, 99}) {
      const double l = x / 100.0;
      // For example, smoothness 50 at x = 25: l = 0.25, smoothstep 0.15625, so w = 0.203 and the
      // expected grey is int(51.8) = 51.
      const double w = l * (1 - s) + smooth(l) * s;
      const int expected = int(255 * w);
      EXPECT_NEAR(qRed(image.pixel(1 + x, 2)), expected, 1) << smoothness << " at " << x;
      EXPECT_EQ(qRed(image.pixel(1 + x, 2)), qBlue(image.pixel(1 + x, 2)));
    }
  }
}

TEST(GradientPreview, OpacityComesFromTheStopsThatSetIt) {
  // Only the first stop sets an opacity (20 %); the last stop serves as the
  // right-hand partner. Colours blend black to white as before.
  sGradient g;
  g.smoothness = 0;
  // The middle stop has its opacity flag off, so its 100 % must not show: alpha runs straight from
  // the first stop to the last, while the colour still turns at red.
  g.stops = {stop(0, Qt::black, 20), stop(0.5f, Qt::red, 100, true, false), stop(1, Qt::white, 80, true, true)};
  g.stops[2].isOpacityStop = 1;
  const QImage image = preview(g);
  // Alpha at x: 0.2·255 = 51 at 0, 0.8·255 = 204 at 1, linear between.
  for (int x : {0, 25, 50, 75}) {
    const double l = x / 100.0;
    const int alpha = int(51 * (1 - l) + 204 * l);
    // Painted over the checkerboard (grey where the 4-pixel cells of column
    // and row match): red is colour × alpha + ground × (1 − alpha).
    const double colourW = x < 50 ? x / 50.0 : (x - 50) / 50.0;
    // From red to white the red channel stays at 255, so in the right half only alpha and the
    // ground change the result.
    const int red = x < 50 ? int(255 * colourW) : 255;
    const int ground = ((1 + x) % 8) / 4 == 0 ? 0xc0 : 0xff;
    // At x = 25: alpha 89, red 127, grey ground 192, giving (127 × 89 + 192 × 166) / 255 = 169.
    EXPECT_NEAR(qRed(image.pixel(1 + x, 2)), (red * alpha + ground * (255 - alpha)) / 255, 2) << x;
  }
}

TEST(GradientPreview, DisabledIsLightenedGrey) {
  sGradient g;
  g.smoothness = 0;
  const QImage image = preview(g, false);
  EXPECT_EQ(qRed(image.pixel(1, 2)), 51);  // black lifts to 51
  const QRgb last = image.pixel(100, 2);   // 0.99 · 255 = 252
  // The factor 52432 / 65536 is just over 0.8, so 0 ... 255 is squeezed into 51 ... 255. Here 252
  // gives 201 + 51 = 252.
  EXPECT_EQ(qRed(last), ((252 * 52432) >> 16) + 51);
  EXPECT_EQ(qRed(last), qGreen(last));
}

}  // namespace

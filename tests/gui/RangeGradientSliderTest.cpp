#include "gui/RangeGradientSlider.h"

#include "WidgetTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace WidgetTest;
using Tavro::GUI::RangeGradientSlider;
using Tavro::GUI::RestTimer;

// At scale 1: margin 4, handles 9 x 8, and a track of 200 pixels.
struct RangeFixture {
  explicit RangeFixture(const QVector<float>& positions, bool paired = true) {
    slider.resize(209, 20);
    slider.setPaired(paired);
    slider.setPositions(positions);
    changed = std::make_unique<QSignalSpy>(&slider, &RangeGradientSlider::valueChanged);
    deferred = std::make_unique<QSignalSpy>(&slider, &RangeGradientSlider::defferedValueChanged);
    commit = std::make_unique<QSignalSpy>(&slider, &RangeGradientSlider::valueCommit);
  }
  // The widget x of a track coordinate.
  static QPointF x(int track) { return QPointF(4 + track, 15); }
  RangeGradientSlider slider;
  std::unique_ptr<QSignalSpy> changed, deferred, commit;
};

TEST(RangeGradientSlider, GeometryAtScale1) {
  RangeFixture f({0.0f});
  EXPECT_EQ(f.slider.margin(), 4);
  EXPECT_EQ(f.slider.handleHeight(), 8);
  EXPECT_EQ(f.slider.trackLength(), 200);
}

TEST(RangeGradientSlider, ClosedPairMovesAsOne) {
  RangeFixture f({0, 0, 1, 1});
  press(&f.slider, f.x(0));
  EXPECT_EQ(f.slider.activeHandle(), 0);
  drag(&f.slider, f.x(50));
  EXPECT_FLOAT_EQ(f.slider.position(0), 0.25f);
  EXPECT_FLOAT_EQ(f.slider.position(1), 0.25f);
  release(&f.slider, f.x(50));
  EXPECT_EQ(f.commit->count(), 1);
}

TEST(RangeGradientSlider, CtrlPressRightOfTheTipTakesTheUpperHandle) {
  RangeFixture f({0, 0, 1, 1});
  press(&f.slider, f.x(2), Qt::ControlModifier);
  EXPECT_EQ(f.slider.activeHandle(), 1);
  EXPECT_EQ(f.slider.handleOrder().mid(0, 2), (QVector<int>{1, 0}));
  drag(&f.slider, f.x(52), Qt::ControlModifier);
  EXPECT_FLOAT_EQ(f.slider.position(1), 0.25f);
  EXPECT_FLOAT_EQ(f.slider.position(0), 0.0f);
}

TEST(RangeGradientSlider, CtrlDragAcrossSwapsRolesOnTheFirstStep) {
  RangeFixture f({0.5f, 0.5f});
  press(&f.slider, f.x(102), Qt::ControlModifier);  // the upper half
  ASSERT_EQ(f.slider.activeHandle(), 1);
  drag(&f.slider, f.x(92), Qt::ControlModifier);
  EXPECT_FLOAT_EQ(f.slider.position(1), 0.45f);
  EXPECT_FLOAT_EQ(f.slider.position(0), 0.5f);
  EXPECT_EQ(f.slider.activeHandle(), 0);
  drag(&f.slider, f.x(82), Qt::ControlModifier);
  EXPECT_FLOAT_EQ(f.slider.position(0), 0.4f);
  EXPECT_FLOAT_EQ(f.slider.position(1), 0.45f);
}

TEST(RangeGradientSlider, NeighbourPairsBoundAndPush) {
  RangeFixture f({0.2f, 0.3f, 0.6f, 0.8f});
  f.slider.setHandlePosition(1, false, 0.7f);  // stops at the next pair
  EXPECT_FLOAT_EQ(f.slider.position(1), 0.6f);
  f.slider.setHandlePosition(1, false, 0.1f);  // carries its lower half
  EXPECT_FLOAT_EQ(f.slider.position(1), 0.1f);
  EXPECT_FLOAT_EQ(f.slider.position(0), 0.1f);
  f.slider.setHandlePosition(2, false, 0.05f);  // not below the pair before
  EXPECT_FLOAT_EQ(f.slider.position(2), 0.1f);
}

TEST(RangeGradientSlider, UnpairedHandlesStayInOrder) {
  RangeFixture f({0.2f, 0.5f, 0.9f}, false);
  f.slider.setHandlePosition(1, false, 0.95f);
  EXPECT_FLOAT_EQ(f.slider.position(1), 0.9f);
  f.slider.setHandlePosition(0, false, -1.0f);
  EXPECT_FLOAT_EQ(f.slider.position(0), 0.0f);
}

TEST(RangeGradientSlider, ProgrammaticMoveReportsAtOnce) {
  RangeFixture f({0, 0, 1, 1});
  f.slider.setHandlePosition(3, false, 0.75f);
  ASSERT_EQ(f.changed->count(), 2 - 1);
  EXPECT_EQ(f.changed->at(0).at(0).toInt(), 3);
  EXPECT_FLOAT_EQ(f.changed->at(0).at(1).toFloat(), 0.75f);
  EXPECT_EQ(f.deferred->count(), 0);
  EXPECT_FALSE(f.slider.restTimer().isRunning());
}

TEST(RangeGradientSlider, DragReportsAfterRestAndCommitsOnRelease) {
  RangeFixture f({0, 0, 1, 1});
  press(&f.slider, f.x(200));
  const int active = f.slider.activeHandle();
  drag(&f.slider, f.x(180));
  drag(&f.slider, f.x(160));
  EXPECT_EQ(f.changed->count(), 0);
  const int id = f.slider.restTimer().id();
  tick(&f.slider, id, RestTimer::kQuietTicks - 1);
  EXPECT_EQ(f.changed->count(), 0);
  tick(&f.slider, id);
  ASSERT_EQ(f.changed->count(), 1);
  EXPECT_EQ(f.changed->at(0).at(0).toInt(), active);
  EXPECT_FLOAT_EQ(f.changed->at(0).at(1).toFloat(), 0.8f);
  EXPECT_EQ(f.deferred->count(), 1);
  drag(&f.slider, f.x(150));
  release(&f.slider, f.x(150));
  // The release flushes the pending move.
  EXPECT_EQ(f.deferred->count(), 2);
  ASSERT_EQ(f.changed->count(), 2);
  EXPECT_FLOAT_EQ(f.changed->at(1).at(1).toFloat(), 0.75f);
  EXPECT_EQ(f.commit->count(), 1);
  EXPECT_FALSE(f.slider.restTimer().isRunning());
  EXPECT_EQ(f.slider.activeHandle(), -1);
}

TEST(RangeGradientSlider, ReleaseInPlaceCommitsNothing) {
  RangeFixture f({0, 0, 1, 1});
  press(&f.slider, f.x(0));
  release(&f.slider, f.x(0));
  EXPECT_EQ(f.commit->count(), 0);
  EXPECT_EQ(f.changed->count(), 0);
}

TEST(RangeGradientSlider, PressDuringADragIsIgnored) {
  RangeFixture f({0, 0, 1, 1});
  press(&f.slider, f.x(0));
  press(&f.slider, f.x(200));
  EXPECT_EQ(f.slider.activeHandle(), 0);
}

TEST(RangeGradientSlider, NarrowWidgetPaintsBackgroundAndIgnoresPresses) {
  RangeFixture f({0.5f});
  f.slider.resize(8, 20);  // below 2m + 1
  press(&f.slider, QPointF(4, 15));
  EXPECT_EQ(f.slider.activeHandle(), -1);
  const QImage shot = f.slider.grab().toImage();
  const QRgb background = f.slider.palette().color(QPalette::Window).rgb();
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) ASSERT_EQ(shot.pixel(x, y), background) << x << "," << y;
}

TEST(RangeGradientSlider, HandlesAreDrawnWithTheirTipsAtTheirPositions) {
  RangeFixture f({0.5f}, false);
  f.slider.setStopColors(0, Qt::red, Qt::blue);
  const QImage shot = f.slider.grab().toImage();
  // Tip at x = m + 100, top of the handle at h - H = 12.
  EXPECT_EQ(QColor(shot.pixel(104, 12)), QColor(Qt::blue));
  EXPECT_EQ(QColor(shot.pixel(104, 17)), QColor(Qt::red));
  EXPECT_NE(QColor(shot.pixel(104, 11)), QColor(Qt::blue));
}

}  // namespace

namespace {

// An upper handle lying at 0 on the next pair's lower handle hands the press
// over to it, which can move.
TEST(RangeGradientSlider, PressHandsOverAtTheEnds) {
  RangeFixture f({0, 0, 0, 1});
  press(&f.slider, f.x(2), Qt::ControlModifier);
  EXPECT_EQ(f.slider.activeHandle(), 2);
  drag(&f.slider, f.x(42), Qt::ControlModifier);
  EXPECT_FLOAT_EQ(f.slider.position(2), 0.2f);
  EXPECT_FLOAT_EQ(f.slider.position(1), 0.0f);
}

}  // namespace

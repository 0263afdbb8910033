// Before and After side by side in the product window: each view shows half
// the width, so between fit and actual pixels the image overflows one view
// sideways. The horizontal scroll bar then covers what one view cannot show,
// the plain wheel pans up and down only where there is height to pan, and
// the wheel with Ctrl pans sideways; the same after the window is resized.

#include "gpu/FastViewport.h"
#include "gpu/GPUWidget.h"
#include "tests/retouch/ProductWindowFixture.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr int kSideBySide = 3;  // two views, Before beside After
constexpr int kUnits = Tavro::DataView::ImageWindow::kScrollUnits;
constexpr double kWheelStepPx = 20;

class SideBySide : public Tavro::Test::ProductWindow {
protected:
  Tavro::DataView::ImageWindow& view() { return *window->mainView; }
  QScrollBar* bar(Qt::Orientation o) {
    for (QScrollBar* b : view().findChildren<QScrollBar*>())
      if (b->orientation() == o) return b;
    return nullptr;
  }
  // One wheel notch away from the user over the left view.
  DPoint wheel(Qt::KeyboardModifiers modifiers) {
    QWidget* gpu = view().GPUWidget();
    const QPoint at(gpu->width() / 4, gpu->height() / 3);
    const DPoint before = view().ImagePivot();
    QWheelEvent e(QPointF(at), QPointF(gpu->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton, modifiers,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(gpu, &e);
    Tavro::Test::settle(50);
    const DPoint after = view().ImagePivot();
    return DPoint{after.x - before.x, after.y - before.y};
  }
};

TEST_F(SideBySide, ScrollRangeAndWheelFollowOneViewBetweenFitAndActualPixels) {
  open();
  view().SetSplitMode(kSideBySide, 0);
  idle();
  const int side = view().BaseImageSize().width;
  ASSERT_EQ(side, 512);
  // Resized between the rows, without a new fit: the range follows the
  // window as well as the zoom.
  const struct {
    QSize window;
    double zoom;
  } rows[] = {
      {{1100, 760}, 0.83}, {{1100, 760}, 0.92}, {{1100, 760}, 1.0}, {{900, 650}, 0.92},
      {{1250, 900}, 0.95}, {{1000, 700}, 0.8},  {{900, 650}, 1.2},
  };
  for (const auto& r : rows) {
    window->resize(r.window);
    Tavro::Test::settle(250);
    view().SetImagePivotZoom(DPoint{256.0, 256.0}, r.zoom, false);
    Tavro::Test::settle(150);
    Tavro::GPU::FastViewport* vp = view().TabViewport();
    ASSERT_NE(vp, nullptr);
    const QRect one = vp->LocalRect();
    const double scaled = side * view().ImageZoom();
    SCOPED_TRACE(testing::Message() << r.window.width() << "x" << r.window.height() << " zoom " << r.zoom << " view "
                                    << one.width() << "x" << one.height());
    // One view is half the drawing area, and the image overflows it.
    EXPECT_LE(one.width(), view().GPUWidget()->width() / 2);
    ASSERT_GT(scaled, one.width());
    EXPECT_EQ(bar(Qt::Horizontal)->maximum(), int(std::lround(scaled * kUnits)) - kUnits * one.width());
    const int height = std::max(0, int(std::lround(scaled * kUnits)) - kUnits * one.height());
    EXPECT_EQ(bar(Qt::Vertical)->maximum(), height);

    // A notch moves the centred pivot 20 view pixels where the overflow
    // leaves that much room, and towards the edge where it leaves less.
    const double zoom = view().ImageZoom();
    auto expectStep = [&](double moved, int shown) {
      const double room = (scaled - shown) / 2;
      if (room <= 0)
        EXPECT_EQ(moved, 0.0);  // nothing to pan that way
      else if (room > kWheelStepPx + 1)
        EXPECT_NEAR(moved, kWheelStepPx / zoom, 1e-9);
      else {
        EXPECT_GT(moved, 0.0);
        EXPECT_LE(moved, kWheelStepPx / zoom);
      }
    };
    const DPoint plain = wheel(Qt::NoModifier);
    EXPECT_EQ(plain.x, 0.0);
    expectStep(plain.y, one.height());
    const DPoint sideways = wheel(Qt::ControlModifier);
    expectStep(sideways.x, one.width());
    EXPECT_EQ(sideways.y, 0.0);
  }
}

}  // namespace

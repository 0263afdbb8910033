// Before and After side by side (split mode 2): the scroll bars span the
// picture both panes show together and pan it, the wheel pans it, and a
// navigator that goes leaves nothing behind in the window.
#include "tests/view/ViewTestSupport.h"

#include "view/ImageWindowLayout.h"
#include "view/Navigator.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <memory>

namespace Tavro::DataView::Test {
namespace {

// Both panes on one large picture, zoomed in so that it overflows the area.
struct SideBySide {
  SideBySide() {
    shown.Show(shown.window.MasterViewport(), Ramp(1600, 1200));
    shown.window.SetSplitMode(2, 0);
    QApplication::processEvents();
    shown.window.SetImageZoom(1.0, false);
    QApplication::processEvents();
  }
  QScrollBar* horizontal() { return shown.layout()->HorizontalScrollBar(); }
  QScrollBar* vertical() { return shown.layout()->VerticalScrollBar(); }
  ShownWindow shown;
};

TEST(SideBySide, ScrollBarsSpanThePictureAndPanIt) {
  SideBySide s;
  ImageWindow& w = s.shown.window;
  ASSERT_EQ(w.SplitMode(), 2);
  const ISize area = w.Viewports()->ViewSize();
  ASSERT_GT(area.width, 0);
  // At 100 % the picture is larger than the panes together in both axes.
  ASSERT_LT(area.width, 1600);
  ASSERT_LT(area.height, 1200);
  EXPECT_GT(s.horizontal()->maximum(), 0) << "no horizontal range";
  EXPECT_GT(s.vertical()->maximum(), 0) << "no vertical range";

  s.horizontal()->setValue(s.horizontal()->maximum());
  s.vertical()->setValue(s.vertical()->maximum());
  QApplication::processEvents();
  const DPoint bottomRight = w.ImagePivot();
  EXPECT_NEAR(bottomRight.x, 1600 - area.width / 2.0, 1.0);
  EXPECT_NEAR(bottomRight.y, 1200 - area.height / 2.0, 1.0);
  s.horizontal()->setValue(s.horizontal()->minimum());
  s.vertical()->setValue(s.vertical()->minimum());
  QApplication::processEvents();
  const DPoint topLeft = w.ImagePivot();
  // The left edge of the picture at the left edge of the area.
  EXPECT_NEAR(topLeft.x, area.width / 2.0, 1.0);
  EXPECT_NEAR(topLeft.y, area.height / 2.0, 1.0);

  // And the bars follow a pan made elsewhere.
  w.SetImagePivot(DPoint{800, 600}, true);
  QApplication::processEvents();
  EXPECT_NEAR(s.horizontal()->value(), (800 - area.width / 2.0) * ImageWindow::kScrollUnits, ImageWindow::kScrollUnits);
}

TEST(SideBySide, TheWheelPansThePicture) {
  SideBySide s;
  ImageWindow& w = s.shown.window;
  FastViewport* pane = w.MasterViewport();
  const QPoint local(40, 40);
  QCursor::setPos(s.shown.Global(pane, local));
  SendMove(s.shown.gpu(), s.shown.WidgetPos(pane, local));
  const DPoint before = w.ImagePivot();
  const QPoint at = s.shown.WidgetPos(pane, local);
  QWheelEvent down(at, s.shown.gpu()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(s.shown.gpu(), &down);
  QApplication::processEvents();
  const DPoint after = w.ImagePivot();
  EXPECT_GT(after.y, before.y) << "the wheel did not pan down";
  EXPECT_DOUBLE_EQ(after.x, before.x);
  PointerAway();
}

// Reads the navigator's viewport when it lets go, as the preview-rectangle
// tool does to take its decoration off.
class NavigatorReadingTool : public RecordingTool {
public:
  void ResetNavigator() override {
    if (navigator) seen.push_back(navigator->Viewport());
    RecordingTool::ResetNavigator();
  }
  std::vector<FastViewport*> seen;
};

TEST(SideBySide, ADestroyedNavigatorLeavesNoPointerBehind) {
  ShownWindow shown;
  shown.Show(shown.window.MasterViewport(), Ramp(400, 300));
  NavigatorReadingTool tool;
  shown.window.SetTool(&tool);
  auto navigator = std::make_unique<Navigator>();
  navigator->show();
  QApplication::processEvents();
  shown.window.SetNavigator(navigator.get());
  ASSERT_EQ(tool.navigator, navigator.get());

  navigator.reset();
  QApplication::processEvents();
  EXPECT_EQ(shown.window.GetNavigator(), nullptr);
  EXPECT_EQ(tool.navigator, nullptr);
  // Whatever the tool read while the navigator went was no freed viewport.
  for (FastViewport* v : tool.seen) EXPECT_EQ(v, nullptr);
  shown.window.SetTool(nullptr);
}

}  // namespace
}  // namespace Tavro::DataView::Test

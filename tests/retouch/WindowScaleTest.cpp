// The product window at the interface scales the options offer: its
// minimum size stays within the screen it is on, the settings panel scrolls
// what no longer fits, and going back to the automatic scale gives the
// window back the size it had.

#include "style/StyleScaling.h"
#include "style/TavroStyle.h"
#include "tests/retouch/ProductWindowFixture.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr double kLargeScale = 1.75;
const QSize kDesignMinimum(740, 600);
const QSize kOpenedSize(1100, 760);

// The style's scale as the options dialog applies it on a screen wide
// enough to offer it; put back to automatic when the case ends.
class ScaleScope {
public:
  ~ScaleScope() { Tavro::Style::setApplicationScale(0.0); }
  void apply(double scale) {
    auto* style = qobject_cast<Tavro::Style::TavroStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    style->setScale(scale);
    for (QWidget* w : QApplication::allWidgets()) {
      QEvent change(QEvent::StyleChange);
      QCoreApplication::sendEvent(w, &change);
    }
    for (QWidget* top : QApplication::topLevelWidgets()) Tavro::Style::scaleWidget(top, true, scale);
  }
};

}  // namespace

class WindowScale : public Tavro::Test::ProductWindow {};

TEST_F(WindowScale, MinimumFitsTheScreenAtALargeScaleAndAutoGivesTheSizeBack) {
  open();
  ASSERT_EQ(window->size(), kOpenedSize);
  ASSERT_EQ(window->minimumSize(), kDesignMinimum);
  const QRect room = window->screen()->availableGeometry();
  ScaleScope scale;
  scale.apply(kLargeScale);
  Tavro::Test::settle(300);
  ASSERT_DOUBLE_EQ(Tavro::Style::uiScale(), kLargeScale);

  EXPECT_LE(window->minimumSize().width(), room.width());
  EXPECT_LE(window->minimumSize().height(), room.height());
  EXPECT_LE(window->minimumSizeHint().height(), room.height());
  EXPECT_LE(window->frameGeometry().height(), room.height());
  // The panel and its hints end inside the window: what is below scrolls.
  const QWidget* area = window->scrollArea;
  EXPECT_LE(area->mapTo(window.get(), QPoint(0, area->height())).y(), window->height());
  EXPECT_GT(window->scrollArea->verticalScrollBar()->maximum(), 0);
  Tavro::Test::screenshotOf(*window, QStringLiteral("window-scale-175.png"));

  Tavro::Style::setApplicationScale(0.0);
  Tavro::Test::settle(300);
  EXPECT_EQ(window->minimumSize(), kDesignMinimum);
  EXPECT_EQ(window->size(), kOpenedSize);
}

class WindowResize : public Tavro::Test::ProductWindow {
protected:
  double zoom() { return window->mainView->ImageZoom(); }
  // Waits for the view's report of its new size and what follows it.
  void resizeTo(const QSize& size) {
    window->resize(size);
    Tavro::Test::settle(50);
    Tavro::Test::waitUntil([&] { return !window->mainView->DeferredTimerRunning(); }, Tavro::Test::kViewWaitMs);
    Tavro::Test::settle(100);
  }
};

TEST_F(WindowResize, AViewAtFitStaysAtFitAndAChosenZoomStays) {
  open();
  resizeTo(QSize(800, 600));
  window->zoomFitToView();
  Tavro::Test::settle(100);
  const double small = zoom();
  ASSERT_LT(small, 1.0) << "the portrait fits the small view at 100 %";

  // Grown (as maximised) the view fits again: the portrait now shows whole
  // at 100 %, not at the small window's zoom in a grey field.
  resizeTo(QSize(1280, 1000));
  EXPECT_DOUBLE_EQ(zoom(), 1.0);
  Tavro::Test::screenshotOf(*window, QStringLiteral("window-grown-at-fit.png"));
  resizeTo(QSize(800, 600));
  EXPECT_DOUBLE_EQ(zoom(), small);

  // A zoom the user chose is left alone.
  window->zoomIn();
  Tavro::Test::settle(100);
  const double chosen = zoom();
  ASSERT_NE(chosen, small);
  resizeTo(QSize(1280, 1000));
  EXPECT_DOUBLE_EQ(zoom(), chosen);
}

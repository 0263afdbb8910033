// The ruler's painted scale read back from the widget, its pointer mark and
// its unit menu.
#include "tests/view/ViewTestSupport.h"

#include "view/CornerWidget.h"
#include "view/InternalAssistant.h"
#include "view/MeasureUnit.h"
#include "view/Ruler.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QFile>
#include <QSignalSpy>

#include <sys/wait.h>

#include <cmath>
#include <set>

namespace Tavro::DataView::Test {
namespace {

constexpr int kThickness = 24;
constexpr int kLabelRow = 14;  // below the text, above the mid ticks

struct RulerWindow : ShownWindow {
  RulerWindow(int iw, int ih, double zoom, int unit) {
    Show(window.MasterViewport(), Ramp(iw, ih));
    const ISize view = window.MasterViewport()->ViewportSize();
    // The image's left edge at viewport 0 whenever the image is wider.
    window.SetImagePivotZoom({view.width / 2.0 / zoom, view.height / 2.0 / zoom}, zoom, false);
    window.Assistant()->rulerScheme = RulerScheme();
    window.Assistant()->rulerScheme.units = unit;
    window.Assistant()->SetResolution(72, 72);
    ruler = new Ruler(Qt::Horizontal, window.Assistant(), &window);
    ruler->window = &window;
    ruler->resize(view.width, kThickness);
    ruler->show();
  }
  std::set<int> BlackColumns(int row) {
    const QImage img = ruler->grab().toImage();
    std::set<int> out;
    for (int x = 1; x < img.width(); ++x)  // column 0 holds the faint border
      if (qGray(img.pixel(x, row)) < 64) out.insert(x);
    return out;
  }
  double ImageStart() { return std::round(window.MasterViewport()->MapImageToViewport(DPoint{0, 0}).x); }
  Ruler* ruler;
};

// Labelled ticks run the full height one pixel after each multiple of the
// label spacing from the image's left edge.
TEST(Ruler, LabelledTicksReadFromThePaintedRuler) {
  struct Case {
    int unit;
    double zoom;
    int imageWidth;
    double labelPixels;  // M: pixels per unit times units per label
  } cases[] = {
      {kUnitPixels, 1.0, 3000, 50.0},
      {kUnitPixels, 4.0, 3000, 40.0},
      {kUnitPixels, 0.1, 3000, 50.0},
      {kUnitInches, 1.0, 3000, 72.0},
      {kUnitMillimetres, 1.0, 3000, 20 * 72.0 / 25.4},
      {kUnitPoints, 1.0, 3000, 36.0},
      {kUnitPercent, 0.5, 2000, 50.0},
  };
  for (const Case& c : cases) {
    RulerWindow shown(c.imageWidth, 2000, c.zoom, c.unit);
    const double g = shown.ImageStart();
    const int L = shown.ruler->width();
    std::set<int> expected;
    const int k0 = -int(std::ceil(g / c.labelPixels)) - 2;
    for (int k = k0; k < 100; ++k) {
      const int t = int(g + 1.0 + k * c.labelPixels);
      if (t >= 1 && t < std::min(L, 400)) expected.insert(t);
    }
    std::set<int> seen;
    for (int x : shown.BlackColumns(kLabelRow))
      if (x < 400) seen.insert(x);
    EXPECT_EQ(seen, expected) << "unit " << c.unit << " zoom " << c.zoom << " start " << g;
  }
}

// Mid ticks every 10 and small every 5 pixels at zoom 1; at zoom 4 mid every
// 20 and small every 4 screen pixels.
TEST(Ruler, MidAndSmallTicksInThePixelScale) {
  struct Case {
    double zoom;
    std::set<int> midOrLabel, anyTick;  // within the first 45 columns
  } cases[] = {
      {1.0, {1, 11, 21, 31, 41}, {1, 6, 11, 16, 21, 26, 31, 36, 41}},
      {4.0, {1, 21, 41}, {1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41}},
  };
  for (const Case& c : cases) {
    RulerWindow shown(3000, 2000, c.zoom, kUnitPixels);
    ASSERT_EQ(shown.ImageStart(), 0);
    auto first = [](const std::set<int>& s) {
      std::set<int> out;
      for (int x : s)
        if (x < 45) out.insert(x);
      return out;
    };
    EXPECT_EQ(first(shown.BlackColumns(kThickness - 4)), c.midOrLabel) << c.zoom;
    EXPECT_EQ(first(shown.BlackColumns(kThickness - 2)), c.anyTick) << c.zoom;
  }
}

TEST(Ruler, PointerMarkAndNoMarkAtZero) {
  RulerWindow shown(3000, 2000, 1.0, kUnitPixels);
  shown.window.Assistant()->rulerScheme.mouseMark = QColor(255, 0, 0);
  auto redColumns = [&]() {
    const QImage img = shown.ruler->grab().toImage();
    std::set<int> out;
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, kLabelRow) == qRgb(255, 0, 0)) out.insert(x);
    return out;
  };
  EXPECT_TRUE(redColumns().empty());
  shown.ruler->mousePos = shown.ruler->mapToGlobal(QPoint(123, 5));
  EXPECT_EQ(redColumns(), std::set<int>{123});
  shown.ruler->mousePos = QPoint(0, 300);
  EXPECT_TRUE(redColumns().empty());
}

TEST(Ruler, ChoosingAUnitRepaintsAndAnnouncesOnce) {
  RulerWindow shown(3000, 2000, 1.0, kUnitPixels);
  QSignalSpy spy(&shown.window, &ImageWindow::InternalAssistantChanged);
  shown.ruler->grab();
  ASSERT_FALSE(shown.ruler->dirty);
  EXPECT_EQ(shown.ruler->unitActions[kUnitMillimetres]->text(), "mm");
  shown.ruler->unitActions[kUnitMillimetres]->trigger();
  EXPECT_EQ(shown.window.Assistant()->rulerScheme.units, kUnitMillimetres);
  EXPECT_TRUE(shown.ruler->dirty);
  EXPECT_EQ(spy.count(), 1);
  shown.ruler->grab();
  shown.ruler->unitActions[kUnitMillimetres]->trigger();  // already the unit
  EXPECT_EQ(spy.count(), 1);
  EXPECT_FALSE(shown.ruler->dirty);
}

// Run as a child on a screen of scale 2 (QT_SCALE_FACTOR set before the
// application exists): the ruler is painted in device pixels, its labelled
// ticks where they are at scale 1 (a logical column is two device columns)
// and its figures drawn finer than whole logical pixels.
TEST(RulerChild, DISABLED_PaintsInDevicePixels) {
  ASSERT_DOUBLE_EQ(qApp->devicePixelRatio(), 2.0);
  RulerWindow shown(3000, 2000, 1.0, kUnitPixels);
  ASSERT_EQ(shown.ImageStart(), 0);
  const QImage img = shown.ruler->grab().toImage();
  ASSERT_EQ(img.size(), shown.ruler->size() * 2);
  std::set<int> labels;
  for (int x = 2; x < 440; x += 2)
    if (qGray(img.pixel(x, 2 * kLabelRow)) < 64 && qGray(img.pixel(x + 1, 2 * kLabelRow)) < 64) labels.insert(x / 2);
  EXPECT_EQ(labels, (std::set<int>{1, 51, 101, 151, 201}));
  // Pairs of device columns that differ in the figures' rows: none where a
  // logical picture is only enlarged.
  int finer = 0;
  for (int y = 0; y < 2 * kLabelRow; ++y)
    for (int x = 0; x + 1 < img.width(); x += 2) finer += img.pixel(x, y) != img.pixel(x + 1, y);
  EXPECT_GT(finer, 20);
}

TEST(Ruler, SharpOnAScreenOfScaleTwo) {
  Tavro::Test::ChildSpec spec;
  spec.test = "RulerChild.DISABLED_PaintsInDevicePixels";
  spec.unset = {"QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING"};
  spec.env = {{"QT_SCALE_FACTOR", "2"}};
  spec.outPath = Tavro::Test::buildPath("ruler-scale-2.out");
  spec.errPath = Tavro::Test::buildPath("ruler-scale-2.err");
  const int status = Tavro::Test::runTestChild(spec);
  QFile out(QString::fromStdString(spec.outPath));
  out.open(QIODevice::ReadOnly);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out.readAll().toStdString();
}

TEST(Ruler, ResolutionThatIsNotPositiveAndFiniteIsKept) {
  RulerWindow shown(3000, 2000, 1.0, kUnitInches);
  for (double bad : {0.0, -72.0, std::nan(""), HUGE_VAL}) {
    shown.window.Assistant()->SetResolution(bad, bad);
    double x = 0, y = 0;
    shown.window.Assistant()->Resolution(x, y);
    EXPECT_EQ(x, 72.0);
    EXPECT_EQ(y, 72.0);
  }
  shown.ruler->dirty = true;
  EXPECT_FALSE(shown.BlackColumns(kLabelRow).empty());
}

}  // namespace
}  // namespace Tavro::DataView::Test

namespace Tavro::DataView::Test {
namespace {

TEST(CornerWidget, DoubleClickPutsTheOriginBackOnce) {
  RulerWindow shown(3000, 2000, 1.0, kUnitPixels);
  CornerWidget corner(shown.window.Assistant(), &shown.window);
  corner.window = &shown.window;
  corner.resize(kThickness, kThickness);
  corner.show();
  struct Case {
    int x, y;
  } cases[] = {{5, 7}, {0, 0}, {-3, 0}};
  // The assistant's own pair of rulers repaint.
  Ruler* rulers[2] = {shown.window.Assistant()->horizontalRuler, shown.window.Assistant()->verticalRuler};
  for (const Case& c : cases) {
    shown.window.Assistant()->origin[0] = c.x;
    shown.window.Assistant()->origin[1] = c.y;
    for (Ruler* r : rulers) r->dirty = false;
    QTest::mouseDClick(&corner, Qt::LeftButton);
    EXPECT_EQ(shown.window.Assistant()->origin[0], 0);
    EXPECT_EQ(shown.window.Assistant()->origin[1], 0);
    for (Ruler* r : rulers) EXPECT_EQ(r->dirty, c.x != 0 || c.y != 0) << c.x << "," << c.y;
  }
}

// The origin moves the labels: left of it positions count up again.
TEST(Ruler, LabelsCountFromTheOrigin) {
  RulerWindow shown(3000, 2000, 1.0, kUnitPixels);
  ASSERT_EQ(shown.ImageStart(), 0);
  shown.window.Assistant()->origin[0] = 30;
  shown.ruler->dirty = true;
  std::set<int> first;
  for (int x : shown.BlackColumns(kLabelRow))
    if (x < 220) first.insert(x);
  EXPECT_EQ(first, (std::set<int>{31, 81, 131, 181}));
}

}  // namespace
}  // namespace Tavro::DataView::Test

#include "view/GuideTool.h"

namespace Tavro::DataView::Test {
namespace {

// A guide tool that records what the rulers hand it.
class RecordingGuideTool : public GuideTool {
public:
  bool MayStart() override { return mayStart; }
  void OnMousePress(const QPoint& pos, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton, bool* accepted, qint64,
                    const TabletInfo*) override {
    calls.push_back({"press", pos});
    *accepted = true;
  }
  void OnMouseMove(const QPoint& pos, Qt::MouseButtons, Qt::KeyboardModifiers, bool* accepted, qint64,
                   const TabletInfo*) override {
    calls.push_back({"move", pos});
    *accepted = true;
  }
  void OnMouseRelease(const QPoint& pos, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton, bool* accepted,
                      qint64, const TabletInfo*) override {
    calls.push_back({"release", pos});
    *accepted = true;
  }
  void OnKeyPress(int key, Qt::KeyboardModifiers, bool autoRepeat, bool* accepted, qint64) override {
    calls.push_back({"key", QPoint(key, autoRepeat)});
    *accepted = true;
  }
  bool mayStart = true;
  std::vector<std::pair<std::string, QPoint>> calls;
};

// A left press on a ruler pulls a guideline out: the guide tool becomes the
// window's temporary tool and gets the press, moves and release as its own
// input, in viewport coordinates.
TEST(Ruler, PressPullsAGuidelineOutThroughTheGuideTool) {
  RulerWindow shown(3000, 2000, 1.0, kUnitPixels);
  InternalAssistant* a = shown.window.Assistant();
  RecordingGuideTool guide;
  a->SetGuideTool(&guide);
  struct Case {
    bool fromRulers, mayStart;
    bool starts;
  } cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
  for (const Case& c : cases) {
    a->guidesFromRulers = c.fromRulers;
    guide.mayStart = c.mayStart;
    guide.calls.clear();
    QTest::mousePress(shown.ruler, Qt::LeftButton, Qt::NoModifier, QPoint(40, 5));
    EXPECT_EQ(shown.window.IsTemporaryToolActive(), c.starts) << c.fromRulers << c.mayStart;
    EXPECT_EQ(shown.ruler->dragging, c.starts);
    if (!c.starts) continue;
    EXPECT_EQ(shown.window.TemporaryTool(), &guide);
    EXPECT_EQ(a->NewGuideOrientation(), 0);  // a horizontal guideline from the top ruler
    FastViewport* m = shown.window.MasterViewport();
    const QPoint target = shown.Global(m, QPoint(60, 120));
    QMouseEvent move(QEvent::MouseMove, shown.ruler->mapFromGlobal(target), target, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(shown.ruler, &move);
    QTest::keyPress(shown.ruler, Qt::Key_Shift);
    QMouseEvent release(QEvent::MouseButtonRelease, shown.ruler->mapFromGlobal(target), target, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(shown.ruler, &release);
    EXPECT_FALSE(shown.ruler->dragging);
    ASSERT_EQ(guide.calls.size(), 4u);
    EXPECT_EQ(guide.calls[0].first, "press");
    EXPECT_EQ(guide.calls[0].second, m->MapFromGlobal(shown.ruler->mapToGlobal(QPoint(40, 5))));
    EXPECT_EQ(guide.calls[1], std::make_pair(std::string("move"), QPoint(60, 120)));
    EXPECT_EQ(guide.calls[2], std::make_pair(std::string("key"), QPoint(Qt::Key_Shift, 0)));
    EXPECT_EQ(guide.calls[3], std::make_pair(std::string("release"), QPoint(60, 120)));
    shown.window.SetTemporaryTool(nullptr);
  }
  // The left ruler pulls out a vertical one.
  a->guidesFromRulers = true;
  QTest::mousePress(a->verticalRuler, Qt::LeftButton, Qt::NoModifier, QPoint(3, 40));
  EXPECT_EQ(a->NewGuideOrientation(), 1);
  QTest::mouseRelease(a->verticalRuler, Qt::LeftButton, Qt::NoModifier, QPoint(3, 40));
  shown.window.SetTemporaryTool(nullptr);
  a->SetGuideTool(nullptr);
}

}  // namespace
}  // namespace Tavro::DataView::Test

#include "retouch/tools/StampCloneState.h"
#include "retouch/tools/StampTool.h"
#include "gpu/ShapePie.h"
#include "tests/retouch/ToolTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tavro::DataView::FastViewport;
using Tavro::DataView::Test::Ramp;
using Tavro::DataView::Test::ShownWindow;
using Tavro::Document::Filters::StampCloneState;
using Tavro::Document::Filters::StampTool;
using Tavro::GPU::Decoration;

class FakeCloneState : public StampCloneState {
public:
  bool StrokeTransactionOpen() const override { return transactionOpen; }
  QPoint ImageOrigin() const override { return origin; }
  ImageFacts RestoreImage() const override { return restore; }
  ImageFacts DocumentImage() const override { return document; }
  QString MessageTitle() const override { return "Clone"; }

  bool transactionOpen = false;
  QPoint origin;
  ImageFacts restore;
  ImageFacts document;
};

constexpr uint32_t kRgb = (1u << 2) | (1u << 3) | (1u << 4);
constexpr uint32_t kGrey = 1u << 1;
constexpr uint32_t kCmyk = (1u << 5) | (1u << 6) | (1u << 7) | (1u << 8);

bool ShapeShown(Decoration& d, uint32_t id) {
  auto* s = d.FindShape(id);
  return s && s->visible;
}

double PieRadius(Decoration& d, uint32_t id) {
  auto* s = static_cast<Tavro::GPU::cShapePie*>(d.FindShape(id, Tavro::GPU::cDecoShape::kPie));
  return s ? s->radius : -1;
}

// A shown window at 100 % with a 300 x 200 picture and the tool attached as
// the filter panel sets it up.
class StampToolTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { Tavro::Test::EnsureApplication(); }

  void SetUp() override {
    shown = std::make_unique<ShownWindow>();
    shown->Show(vp(), Ramp(300, 200));
    QApplication::processEvents();
    tool.setFilter(&state);
    tool.setCloneMode(true);
    tool.setInnerCircle(true);
    tool.setMessageSink(
        [this](const QString& title, const QString& text) { messages.push_back((title + ": " + text).toStdString()); });
    shown->window.SetTool(&tool);
    state.document = {300, 200, kRgb, 1};
    state.restore = state.document;
  }
  void TearDown() override {
    shown->window.SetTool(nullptr);
    shown.reset();
  }

  FastViewport* vp() { return shown->window.MasterViewport(); }
  // The widget position over whole image pixel (x, y).
  QPoint At(double x, double y) {
    const DPoint v = vp()->MapImageToViewport(DPoint{x, y});
    return shown->WidgetPos(vp(), QPoint(int(std::lround(v.x)), int(std::lround(v.y))));
  }
  QWidget* gpu() { return shown->gpu(); }

  FakeCloneState state;
  StampTool tool;
  std::unique_ptr<ShownWindow> shown;
  std::vector<std::string> messages;
};

struct Signal {
  std::string name;
  QPointF a, b;
  bool pressed = false;
  bool operator==(const Signal& o) const { return name == o.name && a == o.a && b == o.b && pressed == o.pressed; }
};

std::ostream& operator<<(std::ostream& os, const Signal& s) {
  return os << s.name << "(" << s.pressed << ", " << s.a.x() << "," << s.a.y() << " -> " << s.b.x() << "," << s.b.y()
            << ")";
}

// Records both signals in the order they arrive.
struct SignalLog {
  explicit SignalLog(StampTool& tool) {
    QObject::connect(&tool, &StampTool::key_pressed, [this](bool pressed, QPointF pt) {
      events.push_back({"key", pt, {}, pressed});
    });
    QObject::connect(&tool, &StampTool::mouse_moved, [this](QPointF from, QPointF to) {
      events.push_back({"move", from, to, false});
    });
  }
  std::vector<Signal> events;
};

TEST(StampTool, BrushSizeIsClampedToItsRange) {
  struct Case {
    int asked, stored;
  } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {250, 250}, {5000, 5000}, {7000, 5000}};
  StampTool tool;
  for (const Case& c : cases) {
    EXPECT_EQ(tool.setBrushSize(c.asked), c.stored) << c.asked;
    EXPECT_EQ(tool.brushSize(), c.stored) << c.asked;
  }
}

TEST_F(StampToolTest, BrushOutlineFollowsTheOnScreenDiameter) {
  ASSERT_DOUBLE_EQ(vp()->ImageZoom(), 1.0);
  struct Case {
    int size;
    float inner;
    bool innerOn;
    bool cross;
    double outerRadius;  // 0: hidden
    double innerRadius;  // 0: hidden
  } cases[] = {
      {10, 0.5f, true, true, 0, 0},      // too small for a circle
      {30, 0.5f, true, false, 15, 7.5},  // both circles, no centre mark
      {200, 0.5f, true, true, 100, 50},  // inner diameter 100 >= 64
      {30, 0.2f, true, true, 15, 0},     // inner diameter 6 < 12: cross instead
      {200, 1.0f, true, true, 100, 98},  // inner kept 4 pixels inside the outer
      {40, 0.0f, false, false, 20, 0},   // no inner circle, small outer
      {64, 0.0f, false, true, 32, 0},    // no inner circle, d >= 64
  };
  for (const Case& c : cases) {
    tool.setInnerCircle(c.innerOn);
    tool.setInnerFactor(c.inner);
    tool.setBrushSize(c.size);
    Decoration& d = tool.brushOutline();
    EXPECT_EQ(ShapeShown(d, StampTool::kCross), c.cross) << c.size << " " << c.inner;
    EXPECT_EQ(ShapeShown(d, StampTool::kOuterCircle), c.outerRadius > 0) << c.size;
    if (c.outerRadius > 0) {
      EXPECT_DOUBLE_EQ(PieRadius(d, StampTool::kOuterCircle), c.outerRadius) << c.size;
    }
    EXPECT_EQ(ShapeShown(d, StampTool::kInnerCircle), c.innerRadius > 0) << c.size << " " << c.inner;
    if (c.innerRadius > 0) {
      EXPECT_DOUBLE_EQ(PieRadius(d, StampTool::kInnerCircle), c.innerRadius) << c.size;
    }
  }
}

TEST_F(StampToolTest, BrushOutlineScalesWithTheZoom) {
  tool.setInnerCircle(false);
  tool.setBrushSize(10);
  EXPECT_TRUE(ShapeShown(tool.brushOutline(), StampTool::kCross));
  EXPECT_FALSE(ShapeShown(tool.brushOutline(), StampTool::kOuterCircle));
  vp()->SetImagePivotScale(vp()->ImagePivot(), DPoint{4, 4}, false);
  tool.OnImageZoomed(4);
  EXPECT_TRUE(ShapeShown(tool.brushOutline(), StampTool::kOuterCircle));
  EXPECT_DOUBLE_EQ(PieRadius(tool.brushOutline(), StampTool::kOuterCircle), 20);
}

TEST_F(StampToolTest, AltClickSetsTheSourceAndEmitsNothing) {
  SignalLog log(tool);
  state.origin = QPoint(5, 7);
  state.anchorSet = true;
  QTest::mouseClick(gpu(), Qt::LeftButton, Qt::AltModifier, At(40, 30));
  EXPECT_TRUE(log.events.empty());
  EXPECT_TRUE(state.sourceDefined);
  EXPECT_EQ(state.source, QPoint(35, 23));
  EXPECT_FALSE(state.anchorSet);
  EXPECT_FALSE(tool.isPressed());
}

TEST_F(StampToolTest, ClickWithoutSourceAsksForOneAndStartsNoStroke) {
  SignalLog log(tool);
  QTest::mouseClick(gpu(), Qt::LeftButton, Qt::NoModifier, At(40, 30));
  EXPECT_TRUE(log.events.empty());
  EXPECT_EQ(messages, std::vector<std::string>{
                          "Clone: Select an image source: hold down the Alt-key and then click on the area."});
  EXPECT_FALSE(state.anchorSet);
}

TEST_F(StampToolTest, RestoreModeChecksTheRestoreImageInOrder) {
  using Facts = StampCloneState::ImageFacts;
  const Facts doc{300, 200, kRgb, 1};
  struct Case {
    Facts restore;
    const char* message;  // null: the stroke starts
  } cases[] = {
      {{0, 0, 0, 0}, "Restore data not defined or not valid."},
      {{301, 200, kRgb, 1}, "Restore data not defined or not valid."},
      {{300, 200, kCmyk, 2}, "Restore data have different color mode."},  // model is checked before depth
      {{300, 200, kGrey, 1}, "Restore data have different color mode."},
      {{300, 200, kRgb, 2}, "Restore data have different bit depth."},
      {{300, 200, kRgb | (1u << 20), 1}, "Restore data have different color mode."},
      {{300, 200, kRgb, 1}, nullptr},
  };
  for (const Case& c : cases) {
    messages.clear();
    SignalLog log(tool);
    state.document = doc;
    state.restore = c.restore;
    state.ctrlHeld = true;
    QTest::mousePress(gpu(), Qt::LeftButton, Qt::NoModifier, At(40, 30));
    if (c.message) {
      EXPECT_EQ(messages, std::vector<std::string>{std::string("Clone: ") + c.message});
      EXPECT_TRUE(log.events.empty());
      EXPECT_FALSE(tool.isPressed());
    } else {
      EXPECT_TRUE(messages.empty());
      ASSERT_EQ(log.events.size(), 1u);
      EXPECT_EQ(log.events[0], (Signal{"key", QPointF(40, 30), {}, true}));
    }
    QTest::mouseRelease(gpu(), Qt::LeftButton, Qt::NoModifier, At(40, 30));
    QObject::disconnect(&tool, nullptr, nullptr, nullptr);
  }
}

TEST_F(StampToolTest, DragEmitsPressMovesAndRelease) {
  state.sourceDefined = true;
  state.source = QPoint(100, 100);
  SignalLog log(tool);
  QTest::mousePress(gpu(), Qt::LeftButton, Qt::NoModifier, At(10, 10));
  Tavro::DataView::Test::SendMove(gpu(), At(20, 15), Qt::LeftButton);
  Tavro::DataView::Test::SendMove(gpu(), At(30, 15), Qt::LeftButton);
  QTest::mouseRelease(gpu(), Qt::LeftButton, Qt::NoModifier, At(30, 15));
  const std::vector<Signal> expected = {
      {"key", {10, 10}, {}, true},
      {"move", {10, 10}, {20, 15}, false},
      {"move", {20, 15}, {30, 15}, false},
      {"key", {30, 15}, {}, false},
  };
  EXPECT_EQ(log.events, expected);
}

TEST_F(StampToolTest, ShiftClickJoinsThePreviousStrokeEnd) {
  state.sourceDefined = true;
  QTest::mouseClick(gpu(), Qt::LeftButton, Qt::NoModifier, At(10, 10));
  SignalLog log(tool);
  QTest::mousePress(gpu(), Qt::LeftButton, Qt::ShiftModifier, At(50, 10));
  const std::vector<Signal> expected = {{"key", {10, 10}, {}, true}, {"move", {10, 10}, {50, 10}, false}};
  EXPECT_EQ(log.events, expected);
  QTest::mouseRelease(gpu(), Qt::LeftButton, Qt::ShiftModifier, At(50, 10));

  // At the previous end itself there is no segment to draw.
  log.events.clear();
  QTest::mousePress(gpu(), Qt::LeftButton, Qt::ShiftModifier, At(50, 10));
  EXPECT_EQ(log.events, (std::vector<Signal>{{"key", {50, 10}, {}, true}}));
  QTest::mouseRelease(gpu(), Qt::LeftButton, Qt::ShiftModifier, At(50, 10));

  // Detaching forgets the end.
  shown->window.SetTool(nullptr);
  shown->window.SetTool(&tool);
  log.events.clear();
  QTest::mousePress(gpu(), Qt::LeftButton, Qt::ShiftModifier, At(80, 10));
  EXPECT_EQ(log.events, (std::vector<Signal>{{"key", {80, 10}, {}, true}}));
  QTest::mouseRelease(gpu(), Qt::LeftButton, Qt::ShiftModifier, At(80, 10));
}

TEST_F(StampToolTest, AlignedModeKeepsTheFirstAnchor) {
  struct Case {
    bool aligned;
    QPoint secondAnchor;
  } cases[] = {{false, QPoint(60, 40)}, {true, QPoint(20, 20)}};
  for (const Case& c : cases) {
    state.sourceDefined = true;
    state.source = QPoint(100, 100);
    state.anchorSet = false;
    state.aligned = c.aligned;
    QTest::mouseClick(gpu(), Qt::LeftButton, Qt::NoModifier, At(20, 20));
    EXPECT_TRUE(state.anchorSet);
    EXPECT_EQ(state.anchor, QPoint(20, 20));
    QTest::mousePress(gpu(), Qt::LeftButton, Qt::NoModifier, At(60, 40));
    EXPECT_EQ(state.anchor, c.secondAnchor) << c.aligned;
    // The marker sits at the clone source of the pointer: pointer - anchor + source.
    const QPoint expectedSource = QPoint(60, 40) - c.secondAnchor + state.source;
    const DPoint v = vp()->MapImageToViewport(DPoint{double(expectedSource.x()), double(expectedSource.y())});
    const DAffineTransform& t = tool.sourceMarker().transform;
    EXPECT_DOUBLE_EQ(t.m[6], v.x) << c.aligned;
    EXPECT_DOUBLE_EQ(t.m[7], v.y) << c.aligned;
    EXPECT_TRUE(tool.sourceMarker().state & Decoration::kVisible);
    QTest::mouseRelease(gpu(), Qt::LeftButton, Qt::NoModifier, At(60, 40));
    EXPECT_FALSE(tool.sourceMarker().state & Decoration::kVisible);
  }
}

TEST_F(StampToolTest, KeysSetRestoreModeAndPicking) {
  bool accepted = false;
  tool.OnKeyPress(Qt::Key_Control, Qt::ControlModifier, false, &accepted, 0);
  EXPECT_TRUE(state.ctrlHeld);
  tool.OnKeyRelease(Qt::Key_Control, Qt::NoModifier, false, &accepted, 0);
  EXPECT_FALSE(state.ctrlHeld);

  tool.OnKeyPress(Qt::Key_Alt, Qt::AltModifier, false, &accepted, 0);
  EXPECT_TRUE(tool.isPicking());
  EXPECT_FALSE(tool.brushOutline().state & Decoration::kVisible);
  EXPECT_TRUE(tool.sourceMarker().state & Decoration::kVisible);
  EXPECT_TRUE(ShapeShown(tool.sourceMarker(), StampTool::kSourceCircle));
  tool.OnKeyRelease(Qt::Key_Alt, Qt::NoModifier, false, &accepted, 0);
  EXPECT_FALSE(tool.isPicking());
  EXPECT_TRUE(tool.brushOutline().state & Decoration::kVisible);
  EXPECT_FALSE(tool.sourceMarker().state & Decoration::kVisible);
  EXPECT_FALSE(ShapeShown(tool.sourceMarker(), StampTool::kSourceCircle));
}

TEST_F(StampToolTest, KeysAreIgnoredWhileAStrokeTransactionIsOpenOrAlreadyTaken) {
  struct Case {
    bool transaction, alreadyAccepted;
  } cases[] = {{true, false}, {false, true}};
  for (const Case& c : cases) {
    state.transactionOpen = c.transaction;
    bool accepted = c.alreadyAccepted;
    tool.OnKeyPress(Qt::Key_Alt, Qt::AltModifier, false, &accepted, 0);
    EXPECT_FALSE(tool.isPicking()) << c.transaction;
    tool.OnKeyPress(Qt::Key_Control, Qt::ControlModifier, false, &accepted, 0);
    EXPECT_FALSE(state.ctrlHeld) << c.transaction;
  }
}

TEST_F(StampToolTest, DecorationsAreConnectedWhileAttached) {
  EXPECT_TRUE(vp()->IsConnected(&tool.brushOutline()));
  EXPECT_TRUE(vp()->IsConnected(&tool.sourceMarker()));
  shown->window.SetTool(nullptr);
  EXPECT_FALSE(vp()->IsConnected(&tool.brushOutline()));
  EXPECT_FALSE(vp()->IsConnected(&tool.sourceMarker()));
  shown->window.SetTool(&tool);
}

TEST(StampToolDetached, HandlersDoNothingWithoutAWindow) {
  Tavro::Test::EnsureApplication();
  StampTool tool;
  FakeCloneState state;
  state.sourceDefined = true;
  tool.setFilter(&state);
  tool.setCloneMode(true);
  SignalLog log(tool);
  bool accepted = false;
  tool.OnMousePress(QPoint(5, 5), Qt::LeftButton, Qt::NoModifier, Qt::LeftButton, &accepted, 0, nullptr);
  tool.OnMouseMove(QPoint(6, 5), Qt::LeftButton, Qt::NoModifier, &accepted, 0, nullptr);
  tool.OnMouseRelease(QPoint(6, 5), Qt::NoButton, Qt::NoModifier, Qt::LeftButton, &accepted, 0, nullptr);
  tool.UpdateCursor(0);
  EXPECT_FALSE(accepted);
  EXPECT_TRUE(log.events.empty());
}

}  // namespace

/*
 * Drives the shapes layer's property panel inside a workspace and checks what it leaves in the
 * document, the history and its own controls. The fixture opens a document with one layer and
 * starts a panel on it, which puts the workspace in a transaction. Tests then edit through
 * handlers, clicks or emitted signals, read the edited style back, and may end with accept(true)
 * to commit or accept(false) to roll back. A table test compares pairs of styles without any
 * panel, and the last test reuses the fixture to write screenshots in every style.
 */
#include "document/ShapesLayerUI.h"

#include "document/GradientEdit.h"
#include "document/ShapesStyleEquality.h"
#include "document/WorkSpace.h"
#include "document/layers/ShapesLayer.h"
#include "gui/ColorPalette.h"
#include "gui/ColorWidget.h"
#include "gui/Param.h"
#include "gui/TavroAngleParam.h"
#include "gui/TavroSpinBox.h"

#include <QSignalSpy>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using namespace Tavro::Document;
using Tavro::DataStorage::ColorExchange;
using Point = Layer::Point;
using Rect = Layer::Rect;

// The fixture's only layer gets this id, and tests look the layer up by it again after accept() to
// see what the document really holds.
constexpr uint32_t kLayerId = 7;
const QString kStep = QStringLiteral("Shapes Layer Property");

// Point type 0 starts a contour and 1 draws a line to the point, so the first corner is repeated
// at the end to close the outline.
Shape_Elements::ptr_t rectList(double l, double t, double r, double b) {
  Shape_Elements::ptr_t list(new Shape_Elements);
  const QPointF pts[] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
  for (int i = 0; i < 5; ++i) list->points.push_back({pts[i].x(), pts[i].y(), i == 0 ? 0u : 1u});
  list->elementFlags |= Shape_Elements::kWinding;
  // The points were written directly, so the list has to be told; this marks its cached path stale
  // and renews its version.
  list->SetChanged(true);
  return list;
}

// Members are destroyed in reverse order, so the panel goes before the workspace it was started
// on. The source pointer owns nothing and is valid only for the document opened last.
class ShapesPanel : public ::testing::Test {
protected:
  ShapesPanel() : ws(3, false) {}
  // The style is edited before the layer is normalized and drawn, so the raster is already built
  // for the style under test. A test that calls this in a loop must first end the running
  // transaction with accept(false).
  void open(const std::function<void(sShapesStyle&)>& setUp = {}) {
    ShapeDrawContext ctx;
    ShapesLayer::ptr_t layer(new ShapesLayer);
    layer->SetId(kLayerId);
    ShapesLayer::sDataHolder::ptr_t h(new ShapesLayer::sDataHolder);
    h->shapes->elements = {rectList(0, 0, 50, 30)};
    // The default argument is an empty function, and calling an empty std::function throws.
    if (setUp) setUp(h->style);
    layer->SetData(h);
    ShapesLayer::NormalizeShapes(*h, *layer, h->shapes->Placement(&ctx, Point(), 0), &ctx);
    // The origin has to be set before drawing, because drawShapes() is given the layer's data
    // origin.
    layer->SetDataOrigin(Point(100, 100));
    ShapesLayer::drawShapes(*h, QSize(400, 300), layer->dataOrigin(), &ctx, nullptr);
    DocumentData::ptr_t d(new DocumentData);
    d->SetSize(400, 300);
    d->RootGroup()->children() = {layer};
    ws.OpenDocument({{d, QString()}}, -1, QStringLiteral("doc"), 1);
    // Taken from the opened document and not from the local pointer, so the panel gets the layer
    // the workspace itself finds under this id.
    source = static_cast<ShapesLayer*>(ws.Document()->FindLayer(kLayerId).get());
    panel.reset(new ShapesLayerUI(source));
    // From here the workspace is in a transaction until accept() is called with either value.
    panel->start(&ws);
  }
  // Names of the history's steps after "Open".
  std::vector<QString> steps() const {
    std::vector<QString> names;
    // Only entries directly under the working root are read, and those of another kind are
    // dropped, so an empty result means that no edit was committed.
    for (const auto& e : ws.History().Working().root->entries)
      if (e.kind == HistoryEntry::kStep) names.push_back(e.name);
    return names;
  }
  const ShapesLayerUI::Form& ui() const { return panel->form(); }

  WorkSpace ws;
  ShapesLayer* source = nullptr;
  std::unique_ptr<ShapesLayerUI> panel;
};

TEST_F(ShapesPanel, TheLayerMakesItsOwnUnparentedPanel) {
  open();
  // Ends the transaction of the fixture's own panel, so that the second panel can start one of its
  // own.
  panel->accept(false);
  std::unique_ptr<BaseAutomationUI> made(source->CreatePropertyUI());
  auto* shapesPanel = qobject_cast<ShapesLayerUI*>(made.get());
  ASSERT_NE(shapesPanel, nullptr);
  // The unique_ptr must be the sole owner; a Qt parent would delete the panel as well.
  EXPECT_EQ(shapesPanel->parentWidget(), nullptr);
  EXPECT_EQ(shapesPanel->sourceLayer(), source);
  // The panel works on the layer it was made for.
  shapesPanel->start(&ws);
  EXPECT_TRUE(ws.InTransaction());
  shapesPanel->OnOpacityChanged(40);
  shapesPanel->accept(true);
  EXPECT_EQ(steps(), std::vector<QString>{QStringLiteral("Shapes Layer Property")});
  EXPECT_EQ(static_cast<ShapesLayer*>(ws.Document()->FindLayer(kLayerId).get())->Data()->style.opacity, 40);
}

TEST_F(ShapesPanel, NoChangeLeavesNoUndoStep) {
  open();
  EXPECT_TRUE(ws.InTransaction());
  // Accepting closes the transaction even when there is nothing to record.
  panel->accept(true);
  EXPECT_FALSE(ws.InTransaction());
  EXPECT_TRUE(steps().empty());
}

// Opacity goes 100, 40, 100 and ends where it began, which has to count as no change although two
// edits were applied on the way.
TEST_F(ShapesPanel, AChangeAndItsReversalLeaveNoStep) {
  open();
  panel->OnOpacityChanged(40);
  EXPECT_EQ(panel->editedStyle().opacity, 40);
  EXPECT_EQ(panel->transactionLayer()->Data()->style.opacity, 40);  // applied at once
  panel->OnOpacityChanged(100);
  panel->accept(true);
  EXPECT_TRUE(steps().empty());
}

TEST_F(ShapesPanel, OneChangeLeavesOneNamedStep) {
  open();
  panel->OnOpacityChanged(40);
  panel->accept(true);
  EXPECT_EQ(steps(), (std::vector<QString>{kStep}));
  const auto* layer = static_cast<const ShapesLayer*>(ws.Document()->FindLayer(kLayerId).get());
  EXPECT_EQ(layer->Data()->style.opacity, 40);
}

// An edit reaches the transaction's layer at once, so rejecting has to undo work already done: 40
// goes back to the default 100.
TEST_F(ShapesPanel, RejectRollsBack) {
  open();
  panel->OnOpacityChanged(40);
  panel->accept(false);
  EXPECT_TRUE(steps().empty());
  const auto* layer = static_cast<const ShapesLayer*>(ws.Document()->FindLayer(kLayerId).get());
  EXPECT_EQ(layer->Data()->style.opacity, 100);
}

// The two controls convert differently: scale 0.125 is 12.5 percent and shows as 13, while angle
// 44.9 loses its fraction and shows as 44.
TEST_F(ShapesPanel, ScaleRoundsAndAngleTruncates) {
  open([](sShapesStyle& s) {
    s.fillMode = 2;
    s.scale = 0.125;
    s.angle = 44.9;
  });
  EXPECT_EQ(ui().vBgrGradientScale->value(), 13);
  EXPECT_EQ(ui().vBgrGradientRotate->spinBox()->value(), 44);
  // Values beyond the spin box's range are clamped by the handler.
  panel->OnBgrGradientScale(5);
  // The handler takes percent: 5 would be 0.05 and stops at 0.1, 400 would be 4.0 and stops at
  // 1.5, and 100 passes through as 1.0.
  EXPECT_DOUBLE_EQ(panel->editedStyle().scale, 0.1);
  panel->OnBgrGradientScale(400);
  EXPECT_DOUBLE_EQ(panel->editedStyle().scale, 1.5);
  panel->OnBgrGradientScale(100);
  EXPECT_DOUBLE_EQ(panel->editedStyle().scale, 1.0);
}

TEST_F(ShapesPanel, FillDefaultsKeepTheMode) {
  // The fields start away from the values a reset gives, such as opacity 30 against 100, so one
  // that the handler skips shows up. The fill mode and the pen width are the two that must come
  // through unchanged.
  open([](sShapesStyle& s) {
    s.fillMode = 2;
    s.fillColor = ColorExchange(QColor(200, 10, 10));
    s.gradient.smoothness = 20;
    s.gradientType = 3;
    s.opacity = 30;
    s.reverse = 1;
    s.dither = 0;
    s.offsetX = 0.25;
    s.angle = 45;
    s.scale = 0.5;
    s.alignWithLayer = 0;
    s.penWidth = 9;
  });
  panel->OnBgrDefaults();
  const sShapesStyle& s = panel->editedStyle();
  const sShapesStyle d;
  EXPECT_EQ(s.fillMode, 2);
  EXPECT_TRUE(ColorExchange::isEqual(s.fillColor, d.fillColor, false));
  EXPECT_TRUE(sameGradient(s.gradient, d.gradient));
  EXPECT_EQ(s.gradientType, 0);
  EXPECT_EQ(s.opacity, 100);
  EXPECT_EQ(s.reverse, 0);
  EXPECT_EQ(s.dither, 1);
  EXPECT_EQ(s.offsetX, 0.0);
  EXPECT_EQ(s.angle, 0.0);
  EXPECT_EQ(s.scale, 1.0);
  EXPECT_EQ(s.alignWithLayer, 1);
  EXPECT_EQ(s.penWidth, 9);  // the pen is not the fill's
  // The reset has to reach the controls too, or the panel would show 30 while the style holds 100.
  EXPECT_EQ(ui().vBgrOpacity->value(), 100);
  // The pen's Defaults answer only on their own tab.
  panel->OnPenDefaults();
  EXPECT_EQ(panel->editedStyle().penWidth, 9);
}

TEST_F(ShapesPanel, PenDefaultsKeepModeAndDashes) {
  open([](sShapesStyle& s) {
    s.penMode = 1;
    s.penStyle = 3;
    s.capStyle = 0x20;
    s.joinStyle = 0x80;
    s.penWidth = 7;
    s.penColor = ColorExchange(QColor(0, 200, 0));
    s.dashPattern = {2, 4};
  });
  // The pen's reset acts only while the stroke tab is current, so the tab is switched first.
  ui().tbFillMode->setCurrentIndex(1);
  panel->OnPenDefaults();
  const sShapesStyle& s = panel->editedStyle();
  EXPECT_EQ(s.penMode, 1);
  EXPECT_EQ(s.penStyle, 1);
  EXPECT_EQ(s.capStyle, 0);
  EXPECT_EQ(s.joinStyle, 0);
  EXPECT_EQ(s.penWidth, 1);
  EXPECT_TRUE(ColorExchange::isEqual(s.penColor, ColorExchange(QColor(Qt::black)), false));
  // The dashes stay although the line style is solid again; they have no effect there and are
  // still present if a custom line is chosen later.
  EXPECT_EQ(s.dashPattern, (std::vector<float>{2, 4}));
}

// Mode 0 paints nothing, 1 a solid colour and 2 a gradient. Opacity applies to both painted modes,
// while the None button and Defaults stay usable in each mode.
TEST_F(ShapesPanel, FillModeEnablesItsControls) {
  struct Case {
    int fillMode;
    bool solid;
    bool grad;
    bool opacity;
  };
  const Case cases[] = {{0, false, false, false}, {1, true, false, true}, {2, false, true, true}};
  for (const Case& c : cases) {
    // Capturing the case by reference is enough, because open() runs the function before it
    // returns.
    open([&](sShapesStyle& s) { s.fillMode = c.fillMode; });
    EXPECT_EQ(ui().bgrColorPalette->isEnabled(), c.solid) << c.fillMode;
    EXPECT_EQ(ui().bnBgrSolidColor->isEnabled(), c.solid) << c.fillMode;
    EXPECT_EQ(ui().bgrGradientEdit->isEnabled(), c.grad) << c.fillMode;
    EXPECT_EQ(ui().vBgrSmooth->isEnabled(), c.grad) << c.fillMode;
    EXPECT_EQ(ui().btnBgrGradientType->isEnabled(), c.grad) << c.fillMode;
    EXPECT_EQ(ui().vBgrOpacity->isEnabled(), c.opacity) << c.fillMode;
    EXPECT_TRUE(ui().rbBgrNone->isEnabled());
    EXPECT_TRUE(ui().btnDefaultsBgr->isEnabled());
    // Closes this pass's transaction before the next open().
    panel->accept(false);
  }
}

TEST_F(ShapesPanel, ClickingTheCheckedModeKeepsItCheckedAndChangesNothing) {
  open();
  // A default style has a solid fill, so this clicks the button that is already checked; it has to
  // stay on and not toggle off.
  ui().rbBgrSolidColor->click();
  EXPECT_TRUE(ui().rbBgrSolidColor->isChecked());
  EXPECT_FALSE(ui().rbBgrNone->isChecked());
  ui().rbBgrGradient->click();
  EXPECT_TRUE(ui().rbBgrGradient->isChecked());
  EXPECT_FALSE(ui().rbBgrSolidColor->isChecked());
  EXPECT_EQ(panel->editedStyle().fillMode, 2);
  EXPECT_TRUE(ui().bgrGradientEdit->isEnabled());
}

// During a drag colorSelected recolours only the button, and the style keeps its default black. On
// release colorFinished writes the style, converted through QColor to model 2, while the button
// goes on showing the model 4 colour it was given.
TEST_F(ShapesPanel, PaletteDragPreviewsReleaseStoresRgb) {
  open();
  ColorExchange lab(4);
  lab.components[0] = 0.5f;
  lab.components[1] = 0.7f;
  lab.components[2] = 0.5f;
  emit ui().bgrColorPalette->colorSelected(lab);
  EXPECT_TRUE(ColorExchange::isEqual(panel->editedStyle().fillColor, ColorExchange(QColor(Qt::black)), false));
  EXPECT_EQ(ui().bnBgrSolidColor->color().model, 4);
  emit ui().bgrColorPalette->colorFinished(lab);
  EXPECT_EQ(panel->editedStyle().fillColor.model, 2);
  EXPECT_TRUE(ColorExchange::isEqual(panel->editedStyle().fillColor, ColorExchange(lab.toQColor()), false));
  EXPECT_EQ(ui().bnBgrSolidColor->color().model, 4);
}

TEST_F(ShapesPanel, SmoothnessSurvivesAStopDrag) {
  open([](sShapesStyle& s) { s.fillMode = 2; });
  panel->OnGrSmoothChanged(30);
  // The handler must pass the value to the gradient editor as well. If the editor kept the old
  // smoothness, the next stop drag would bring it back into the style.
  EXPECT_EQ(ui().bgrGradientEdit->gradient().smoothness, 30);
  emit ui().bgrGradientEdit->dataChanged();
  EXPECT_EQ(panel->editedStyle().gradient.smoothness, 30);
}

// Widening the pen from 1 to 10 raises the outset from 0 to 20. The origin moves 20 left and up
// and the bounds grow by 20 on each side, so the outline itself stays where it was in the
// document.
TEST_F(ShapesPanel, WiderMiterPenRefitsTheRaster) {
  open([](sShapesStyle& s) {
    s.penMode = 1;
    s.penWidth = 1;
    s.joinStyle = Qt::MiterJoin;
  });
  ShapesLayer* layer = panel->transactionLayer();
  ASSERT_NE(layer, nullptr);
  ShapeDrawContext ctx;
  EXPECT_EQ(layer->Data()->StrokeOutset(), 0);
  // Origin and bounds are copied now, since the edit below changes this same layer.
  const Point before = layer->dataOrigin();
  const Rect outline = layer->ShapeBounds(&ctx, true);
  panel->OnPenWidthChanged(10);
  EXPECT_EQ(layer->Data()->StrokeOutset(), 20);
  EXPECT_EQ(layer->dataOrigin(), Point(before.x - 20, before.y - 20));
  EXPECT_EQ(layer->ShapeBounds(&ctx, true),
            Rect(outline.left - 20, outline.top - 20, outline.right + 20, outline.bottom + 20));
  panel->accept(true);
  // The new width and the refitted raster must be undone together, so they share one step.
  EXPECT_EQ(steps(), (std::vector<QString>{kStep}));
}

// Each case edits two default styles, and an empty function leaves its side at the defaults.
// Fields the current mode does not use are ignored, such as the pen colour without a pen. Pen
// width is different: it counts even when the pen is off.
TEST(ShapesStyleEquality, ComparesOnlyWhatTheModesUse) {
  struct Case {
    const char* name;
    std::function<void(sShapesStyle&)> a;
    std::function<void(sShapesStyle&)> b;
    bool equal;
  };
  // Used on both sides of a case, so that they agree on the mode and differ only in the field
  // under test.
  auto gradientFill = [](sShapesStyle& s) { s.fillMode = 2; };
  const Case cases[] = {
      {"defaults", {}, {}, true},
      {"fill mode", {}, [](sShapesStyle& s) { s.fillMode = 0; }, false},
      {"fill colour under a gradient", [&](sShapesStyle& s) { gradientFill(s); },
       [&](sShapesStyle& s) {
         gradientFill(s);
         // Mode 2 paints the gradient, so this colour has no effect and must not make the styles
         // differ.
         s.fillColor = ColorExchange(QColor(Qt::red));
       },
       true},
      {"fill colour of a solid fill", {}, [](sShapesStyle& s) { s.fillColor = ColorExchange(QColor(Qt::red)); }, false},
      {"gradient under a solid fill", {}, [](sShapesStyle& s) { s.gradient.smoothness = 5; }, true},
      {"smoothness of a gradient", gradientFill,
       [&](sShapesStyle& s) {
         gradientFill(s);
         s.gradient.smoothness = 5;
       },
       false},
      {"offset within 1e-6", gradientFill,
       [&](sShapesStyle& s) {
         gradientFill(s);
         s.offsetX = 5e-7;
       },
       true},
      {"offset beyond 1e-6", gradientFill,
       [&](sShapesStyle& s) {
         gradientFill(s);
         s.offsetX = 2e-6;
       },
       false},
      {"NaN angle",
       [&](sShapesStyle& s) {
         gradientFill(s);
         // A NaN is never within a tolerance of anything, itself included, so two styles with the
         // same NaN angle compare as different.
         s.angle = std::nan("");
       },
       [&](sShapesStyle& s) {
         gradientFill(s);
         s.angle = std::nan("");
       },
       false},
      {"stop position within 1e-6", gradientFill,
       [&](sShapesStyle& s) {
         gradientFill(s);
         // Floats just below 1 are about 6e-8 apart, so 5e-7 is not rounded away and the tolerance
         // is really put to the test.
         s.gradient.stops[1].position = 1.0f - 5e-7f;
       },
       true},
      {"pen colour without a pen", {}, [](sShapesStyle& s) { s.penColor = ColorExchange(QColor(Qt::red)); }, true},
      {"pen colour with a pen", [](sShapesStyle& s) { s.penMode = 1; },
       [](sShapesStyle& s) {
         s.penMode = 1;
         s.penColor = ColorExchange(QColor(Qt::red));
       },
       false},
      {"pen width without a pen", {}, [](sShapesStyle& s) { s.penWidth = 3; }, false},
      {"dashes of a solid line",
       [](sShapesStyle& s) {
         s.penMode = 1;
         s.dashPattern = {1, 2};
       },
       [](sShapesStyle& s) { s.penMode = 1; }, true},
      {"dashes of a custom line",
       [](sShapesStyle& s) {
         s.penMode = 1;
         // Pen style 6 is the custom line, the one where the dash pattern matters; in the solid
         // case above different dashes still compare equal.
         s.penStyle = 6;
         s.dashPattern = {1, 2};
       },
       [](sShapesStyle& s) {
         s.penMode = 1;
         s.penStyle = 6;
         s.dashPattern = {1, 3};
       },
       false},
      {"reserved of a gradient", gradientFill,
       [&](sShapesStyle& s) {
         gradientFill(s);
         s.gradientReserved = 3;
       },
       false},
  };
  for (const Case& c : cases) {
    sShapesStyle a, b;
    if (c.a) c.a(a);
    if (c.b) c.b(b);
    EXPECT_EQ(a == b, c.equal) << c.name;
    // Compared both ways round, so a rule that looks at the mode of one side only is caught.
    EXPECT_EQ(b == a, c.equal) << c.name;
  }
}

}  // namespace

#include "style/StyleRegistry.h"
#include "style/TavroStyle.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QStyleFactory>
#include <QTest>

#include <cstdlib>

namespace {

// The shapes panel's two tabs side by side in every style, written as
// screenshots/colour/<Style>-shapes.png under the build directory.
TEST_F(ShapesPanel, GalleryOfBothTabsInEveryStyle) {
  const char* build = std::getenv("BRISEL_BUILD_DIR");
  // The suffix brings its own slash, so the last character of the fallback path is cut off.
  const QString dir =
      (build ? QString::fromLocal8Bit(build) : QString::fromStdString(Tavro::Test::buildPath("")).chopped(1)) +
      QStringLiteral("/screenshots/colour");
  ASSERT_TRUE(QDir().mkpath(dir));
  for (const QString& name : Tavro::Style::styleNames()) {
    SCOPED_TRACE(name.toStdString());
    // The application takes ownership in setStyle() and deletes the style it had before, so this
    // pointer must not be used once another style is set.
    QStyle* style = Tavro::Style::createStyle(name);
    QApplication::setPalette(style->standardPalette());
    QApplication::setStyle(style);
    open([](sShapesStyle& s) {
      s.fillMode = 2;
      // Puts a third stop between the two ends, first as a copy of the front one, then moved to
      // 0.4 with its own colour.
      s.gradient.stops.insert(s.gradient.stops.begin() + 1, s.gradient.stops.front());
      s.gradient.stops[1].position = 0.4f;
      s.gradient.stops[1].color = ColorExchange(QColor(220, 60, 30));
      s.penMode = 1;
      s.penWidth = 3;
      s.penColor = ColorExchange(QColor(30, 90, 200));
    });
    panel->resize(240, 420);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get(), 60000));
    const QImage fillTab = panel->grab().toImage();
    panel->form().tbFillMode->setCurrentIndex(1);
    // Runs the event loop briefly, so the newly chosen tab can be laid out and painted before it
    // is grabbed.
    QTest::qWait(20);
    const QImage strokeTab = panel->grab().toImage();
    QImage shot(fillTab.width() + strokeTab.width() + 8, std::max(fillTab.height(), strokeTab.height()),
                QImage::Format_ARGB32);
    // A new QImage has undefined pixels; the fill covers the 8 pixel gap and any strip below the
    // shorter picture.
    shot.fill(Qt::white);
    {
      // The inner block ends the painter before the image is saved.
      QPainter p(&shot);
      p.drawImage(0, 0, fillTab);
      p.drawImage(fillTab.width() + 8, 0, strokeTab);
    }
    EXPECT_TRUE(Tavro::Test::savePicture(shot, QStringLiteral("%1/%2-shapes.png").arg(dir, name)));
    panel->hide();
    panel->accept(false);
    // Puts Fusion back after each pass, which also deletes the style created above.
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    QApplication::setPalette(fusion->standardPalette());
    QApplication::setStyle(fusion);
  }
}

}  // namespace

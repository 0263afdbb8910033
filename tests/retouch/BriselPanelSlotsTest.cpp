// The filter's panel-side slots in a shown product window: undo and redo
// over its three histories, the tool defaults, the tool context popup, the
// mask display choice, colour picks from the image, the tone colours and
// their lock, the preview size and the vignette controls.

#include "gui/PowerParam.h"
#include "gui/TavroParam.h"
#include "gui/TavroParamDouble.h"
#include "gui/TavroShift.h"
#include "gui/colorButton.h"
#include "gpu/FastViewport.h"
#include "presets/BriselParams.h"
#include "presets/PresetsComboUI.h"
#include "gpu/GPUWidget.h"
#include "retouch/panel/TonePalette.h"
#include "retouch/panel/BriselPanel.h"
#include "retouch/panel/ui_BriselUI.h"
#include "storage/PlaneCopy.h"
#include "tests/retouch/ProductWindowFixture.h"
#include "tests/retouch/RetouchFixtures.h"
#include "tests/support/LogCapture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMessageBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <vector>

using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document::Filters;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;
using Tavro::Test::readAll;
using Tavro::Test::settle;
using Tavro::Test::waitUntil;

namespace {

constexpr int kParamUndoRedo = 7;
constexpr int kMaskChannelId = 13;
constexpr int kOverlayChannelId = 14;

int countLines(const Tavro::Test::LogCapture& log, const char* text) {
  const QStringList lines = log.texts(QtWarningMsg, "default");
  return int(std::count(lines.begin(), lines.end(), QString::fromLatin1(text)));
}

// The 8-bit samples of one channel of a pyramid's full-size level.
std::vector<uint8_t> levelChannel(Tavro::DataStorage::DataPyramid& p, int id) {
  const PixelPlane plane(p.level(0));
  const DataChannel* c = plane.channel(id);
  return c ? readAll<uint8_t>(*c) : std::vector<uint8_t>();
}

// The red samples of a plane over a rectangle, row by row.
std::vector<uint8_t> redOver(const PixelPlane& p, const Rect& r) {
  const std::vector<uint8_t> all = readAll<uint8_t>(*p.channel(2));
  std::vector<uint8_t> out;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) out.push_back(all[size_t(y) * size_t(p.width()) + size_t(x)]);
  return out;
}

}  // namespace

class PanelSlots : public Tavro::Test::ProductWindow {
protected:
  Ui::BriselUIClass& ui() { return filter().panel()->form(); }
  Tavro::DataView::ImageWindow& view() { return *window->mainView; }
  int availability() { return filter().paramValue(kParamUndoRedo).toInt(); }
};

// --- undo and redo -------------------------------------------------------------

TEST_F(PanelSlots, StrokeUndoRestoresItsSnapshotAndRedoNeedsAResult) {
  open();
  Filter& f = filter();
  ASSERT_EQ(view().SplitMode(), 1);
  view().SetSplitTabbedIndex(0, true);  // tab 0: the stroke history
  choose(11);
  // Tab 0 shows the result: the switch made one, and that run must not
  // commit over the histories set up below.
  idle();
  ASSERT_TRUE(f.m_resultReady);
  const PixelPlane before = f.m_imageHistory.current();
  ASSERT_EQ(before.width(), 512);

  // One recorded stroke whose snapshot paints the area white.
  const Rect area(100, 100, 160, 140);
  PixelPlane painted(before);
  const uint8_t white[3] = {255, 255, 255};
  Tavro::DataStorage::fill(painted, area, white, Tavro::DataStorage::PixelFormat(0x1Cu, kTypeU8));
  StrokeRecord r;
  r.tool = 11;
  r.options[1] = 11;
  r.options[16] = 20;
  r.area = area;
  r.mask = DataChannel(512, 512, Tavro::DataStorage::kTypeU16);
  const uint16_t zero = 0, full = 65535;
  r.mask.fill(r.mask.bounds(), &zero);
  r.mask.fill(area, &full);
  f.m_strokeHistory.push(r);
  f.m_imageHistory.push(painted);
  f.m_resultPlane = PixelPlane(painted);
  emit f.stackStateChanged();
  EXPECT_EQ(availability(), 1);
  EXPECT_TRUE(window->btnUndo->isEnabled());
  EXPECT_FALSE(window->btnRedo->isEnabled());

  pressShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
  EXPECT_EQ(f.m_strokeHistory.index, 0);
  EXPECT_EQ(f.m_imageHistory.index, 0);
  EXPECT_EQ(redOver(f.m_resultPlane, area), redOver(before, area));
  // Only the stroke's area is restored.
  const Rect outside(200, 200, 210, 210);
  EXPECT_EQ(redOver(f.m_resultPlane, outside), redOver(painted, outside));
  EXPECT_EQ(availability(), 2);
  EXPECT_FALSE(window->btnUndo->isEnabled());
  EXPECT_TRUE(window->btnRedo->isEnabled());

  pressShortcut(QKeySequence(QStringLiteral("Ctrl+Y")));
  EXPECT_EQ(f.m_strokeHistory.index, 1);
  EXPECT_EQ(redOver(f.m_resultPlane, area), std::vector<uint8_t>(size_t(area.width() * area.height()), 255));

  // Without a whole-image result a redo without its snapshot asks for one.
  window->doUndo();
  f.m_imageHistory.clear();
  f.m_imageHistory.push(before);
  QStringList messages;
  f.setMessageHook([&](QWidget*, const QString& title, const QString& text) { messages << title << text; });
  f.m_resultReady = false;  // as after a mask edit
  EXPECT_EQ(f.undoRedo(2), 0);
  EXPECT_EQ(messages, (QStringList{"Warning", "Result must be ready. Press 'Run', please."}));
  EXPECT_EQ(f.m_strokeHistory.index, 0);

  // A run (without repeating the strokes) drops the snapshots: the stroke
  // stays a redo entry that is computed again on the work thread.
  f.setAskHook([](QWidget*, const QString&, const QString&) { return int(QMessageBox::No); });
  window->runFilter();
  idle();
  ASSERT_TRUE(f.m_resultReady);
  ASSERT_EQ(f.m_imageHistory.count(), 1);
  ASSERT_EQ(f.m_strokeHistory.index, 0);
  EXPECT_EQ(availability(), 2);
  Tavro::Test::LogCapture log;
  EXPECT_EQ(f.undoRedo(2), 1);
  EXPECT_EQ(f.m_strokeHistory.index, 1);
  EXPECT_EQ(f.threadTask(), Tavro::Document::Filters::eTaskRunPen);
  EXPECT_EQ(countLines(log, "setParamValue(stackState): m_threadTask = eTaskRunPen"), 1);
  idle();
  EXPECT_EQ(f.m_imageHistory.count(), 2);  // the recomputed stroke's snapshot
  EXPECT_EQ(f.m_imageHistory.index, 1);
}

TEST_F(PanelSlots, MaskUndoRestoresTheIncludeMaskAndItsView) {
  open();
  Filter& f = filter();
  view().SetSplitMode(0, view().SplitDirection());
  ui().briselShowMask->setCurrentIndex(1);
  idle();
  choose(2);  // Effect Area: the mask history, then the stroke history
  idle();
  const DataChannel neutral = f.m_includeMask;
  const int neutralStep = f.m_includeMaskStep;
  ASSERT_EQ(f.m_cache.toneMask.type(), Tavro::DataStorage::kTypeU8);
  const std::vector<uint8_t> tone = readAll<uint8_t>(f.m_cache.toneMask);

  // A mask stroke that excluded the top-left corner.
  const Rect corner(0, 0, 64, 64);
  DataChannel excluded(neutral);
  const uint16_t none = 0;
  excluded.fill(corner, &none);
  f.m_maskHistory.push(excluded);
  f.m_includeMask = excluded;
  f.m_includeMaskStep = f.m_maskHistory.currentId();
  EXPECT_EQ(availability(), 1);

  f.m_resultReady = true;
  window->doUndo();
  EXPECT_EQ(f.m_maskHistory.index, 0);
  EXPECT_EQ(f.m_includeMaskStep, neutralStep);
  uint16_t v = 0;
  EXPECT_TRUE(f.m_includeMask.isUniform(&v));
  EXPECT_EQ(v, kIncludeNeutral);
  EXPECT_FALSE(f.m_resultReady);
  // The neutral include mask passes the tone mask unchanged.
  EXPECT_EQ(levelChannel(f.m_maskPyramid, kMaskChannelId), tone);
  EXPECT_EQ(availability(), 2);

  window->doRedo();
  EXPECT_EQ(f.m_includeMaskStep, f.m_maskHistory.ids.at(1));
  // An include value of 0 takes 255 off the tone mask, clamped at 0.
  const std::vector<uint8_t> shown = levelChannel(f.m_maskPyramid, kMaskChannelId);
  ASSERT_EQ(shown.size(), tone.size());
  for (int y = 0; y < 512; y += 7)
    for (int x = 0; x < 512; x += 7) {
      const size_t i = size_t(y) * 512 + size_t(x);
      const bool inCorner = x < corner.right && y < corner.bottom;
      const int expected = inCorner ? std::max(0, int(tone[i]) - 255) : tone[i];
      ASSERT_EQ(shown[i], expected) << x << "," << y;
    }

  // Nothing moves while a stroke is open, nor with a tool that paints nothing.
  f.m_inTransaction.store(true);
  EXPECT_EQ(availability(), 0);
  EXPECT_EQ(f.undoRedo(1), 0);
  EXPECT_EQ(f.m_maskHistory.index, 1);
  f.m_inTransaction.store(false);
  choose(18);
  EXPECT_EQ(availability(), 0);
  EXPECT_EQ(f.undoRedo(1), 0);
  EXPECT_EQ(f.m_maskHistory.index, 1);
}

TEST_F(PanelSlots, TabbedViewChoosesTheHistoryByTab) {
  open();
  Filter& f = filter();
  ASSERT_EQ(view().SplitMode(), 1);
  f.m_strokeHistory.push(StrokeRecord());
  f.m_maskHistory.push(f.m_includeMask);
  view().SetSplitTabbedIndex(0, true);
  EXPECT_EQ(availability(), 1);  // the stroke history
  view().SetSplitTabbedIndex(1, true);
  ASSERT_EQ(f.m_showMask, 0);
  EXPECT_EQ(availability(), 0);  // tab 1 without the mask display: nothing
  EXPECT_EQ(f.undoRedo(1), 0);
  EXPECT_EQ(f.m_strokeHistory.index, 1);
  EXPECT_EQ(f.m_maskHistory.index, 1);
}

// --- tool defaults and the context popup ----------------------------------------

TEST_F(PanelSlots, ToolDefaultsRestoreTheToolsOptions) {
  open();
  Filter& f = filter();
  view().SetSplitTabbedIndex(0, true);
  choose(11);  // Blur Tool: size 100, hardness 50, blur radius 2.0
  idle();
  ui().toolsPenSize->setValue(37);
  ui().toolsPenHard->setIntValue(80);
  f.syncToolState();
  ASSERT_EQ(f.m_retouchPen.size, 37);

  ui().toolsDefaults->click();
  EXPECT_EQ(ui().toolsPenSize->value(), 100);
  EXPECT_EQ(ui().toolsPenHard->value(), 50);
  EXPECT_DOUBLE_EQ(ui().toolsBlurRadius->slider()->doubleValue(), 2.0);
  EXPECT_EQ(f.m_retouchPen.size, 100);
  EXPECT_FLOAT_EQ(f.m_retouchPen.innerRatio, 0.5f);
  for (const OptionBinding& b : f.m_tools.at(11).options) EXPECT_EQ(b.value, b.defaultValue);

  // The Hand Tool has no options: the controls keep what they show.
  choose(18);
  ui().toolsPenSize->setValue(37);
  ui().toolsDefaults->click();
  EXPECT_EQ(ui().toolsPenSize->value(), 37);
}

TEST_F(PanelSlots, ContextPopupCopiesTheToolsControls) {
  open();
  Filter& f = filter();
  view().SetSplitTabbedIndex(0, true);
  choose(12);  // History Brush
  idle();
  QWidget* drawing = view().GPUWidget();
  const QPoint local = drawing->rect().center();
  QCursor::setPos(drawing->mapToGlobal(local));
  auto openPopup = [&]() -> QWidget* {
    QContextMenuEvent menu(QContextMenuEvent::Mouse, local, drawing->mapToGlobal(local));
    QCoreApplication::sendEvent(drawing, &menu);
    waitUntil([&] { return f.m_contextPopup && f.m_contextPopup->isVisible(); });
    return f.m_contextPopup;
  };
  auto hardnessCopy = [&] {
    for (QWidget* c : f.m_popups.clones())
      if (c && c->objectName() == QLatin1String("toolsPenHard")) return static_cast<TavroParam*>(c);
    return static_cast<TavroParam*>(nullptr);
  };

  QWidget* popup = openPopup();
  ASSERT_NE(popup, nullptr);
  QStringList rows;
  for (QWidget* c : f.m_popups.clones()) rows << (c ? c->objectName() : QString());
  EXPECT_EQ(rows, (QStringList{"toolsFromCombo", "toolsPenSize", "toolsPenHard", "toolsPenOpacity"}));
  ASSERT_NE(popup->findChild<QPushButton*>(QStringLiteral("toolsDefaults")), nullptr);
  settle(200);
  Tavro::Test::screenshotOf(*window, QStringLiteral("PluginUI-context-popup.png"));

  // Escape puts the panel back and the tool re-reads it.
  ASSERT_NE(hardnessCopy(), nullptr);
  hardnessCopy()->setIntValue(80);
  hardnessCopy()->calculateNowSignal();
  EXPECT_EQ(ui().toolsPenHard->value(), 80);
  EXPECT_FLOAT_EQ(f.m_retouchPen.innerRatio, 0.8f);
  QTest::keyClick(popup, Qt::Key_Escape);
  settle();
  EXPECT_EQ(ui().toolsPenHard->value(), 50);
  EXPECT_FLOAT_EQ(f.m_retouchPen.innerRatio, 0.5f);
  EXPECT_TRUE(f.m_popups.clones().isEmpty());
  EXPECT_EQ(f.m_contextPopup, nullptr);

  // Return keeps the change.
  popup = openPopup();
  ASSERT_NE(popup, nullptr);
  hardnessCopy()->setIntValue(70);
  hardnessCopy()->calculateNowSignal();  // the slider's release reports the value
  QTest::keyClick(popup, Qt::Key_Return);
  settle();
  EXPECT_EQ(ui().toolsPenHard->value(), 70);
  EXPECT_FLOAT_EQ(f.m_retouchPen.innerRatio, 0.7f);

  // The reset button gives the tool its defaults; the copies follow silently.
  popup = openPopup();
  ASSERT_NE(popup, nullptr);
  TavroParam* copy = hardnessCopy();
  ASSERT_EQ(copy->value(), 70);
  QSignalSpy slid(copy, SIGNAL(sliderChanged(int)));
  QSignalSpy changed(copy, SIGNAL(valueChanged(int)));
  popup->findChild<QPushButton*>(QStringLiteral("toolsDefaults"))->click();
  EXPECT_EQ(ui().toolsPenHard->value(), 50);
  EXPECT_EQ(ui().toolsPenSize->value(), 200);
  EXPECT_EQ(copy->value(), 50);
  EXPECT_EQ(slid.count(), 0);
  EXPECT_EQ(changed.count(), 0);
  QTest::keyClick(popup, Qt::Key_Return);
  settle();
  EXPECT_EQ(f.m_contextPopup, nullptr);
}

// --- mask display and preview rectangle -------------------------------------------

TEST_F(PanelSlots, MaskDisplayShowsTheCachedMaskWhileItMatches) {
  open();
  Filter& f = filter();
  Tavro::Test::LogCapture log;
  ui().briselShowMask->setCurrentIndex(1);
  EXPECT_EQ(view().SplitTabbedIndex(), 1);
  EXPECT_EQ(f.m_showMask, 1);
  idle();
  ASSERT_TRUE(f.m_maskViewReady);
  const int maskJobs = countLines(log, "recalcMask() exec");
  EXPECT_GE(maskJobs, 1);
  // The mask tools show with the mask, the Preview Box does not.
  EXPECT_TRUE(f.m_tools.at(2).action->isVisible());
  EXPECT_FALSE(f.m_tools.at(1).action->isVisible());

  f.maskBtnClicked(0);
  EXPECT_EQ(ui().briselShowMask->currentIndex(), 0);
  EXPECT_EQ(f.m_showMask, 0);
  idle();
  // Showing it again while the cached mask still matches starts no mask job
  // and lays the cached merged mask into the view.
  const std::vector<uint8_t> merged = readAll<uint8_t>(f.m_cache.mergedMask);
  f.m_maskPyramid.setData(DataChannel(512, 512, Tavro::DataStorage::kTypeU8), kMaskChannelId, Rect(0, 0, 512, 512),
                          Point(0, 0));
  f.maskBtnClicked(2);
  EXPECT_EQ(ui().briselShowMask->currentIndex(), 2);
  EXPECT_EQ(countLines(log, "recalcMask() exec"), maskJobs);
  EXPECT_EQ(levelChannel(f.m_maskPyramid, kMaskChannelId), merged);

  // A new include-mask step makes the cache stale: the mask is made again.
  f.maskBtnClicked(0);
  f.m_maskHistory.push(f.m_includeMask);
  f.m_includeMaskStep = f.m_maskHistory.currentId();
  f.maskBtnClicked(1);
  EXPECT_EQ(countLines(log, "recalcMask() exec"), maskJobs + 1);
  idle();
}

TEST_F(PanelSlots, PreviewRectangleEndsPastItsLastPixel) {
  open();
  Filter& f = filter();
  Tavro::Test::LogCapture log;
  f.my_effectRectChanged(QRect(QPoint(10, 20), QPoint(109, 69)));
  EXPECT_EQ(countLines(log, "my_effectRectChanged() exec"), 1);
  EXPECT_EQ(countLines(log, "recalcPreview() exec"), 1);
  idle();
}

// --- colour picks ----------------------------------------------------------------

TEST_F(PanelSlots, PickedColourGoesIntoThePickerButton) {
  open();
  Filter& f = filter();
  Tavro::DataView::AbstractTool* toolBefore = view().Tool();
  ASSERT_NE(f.panel()->cellGroup(0), nullptr);
  auto* cell = qobject_cast<colorButton*>(f.panel()->cellGroup(0)->buttons().value(0));
  ASSERT_NE(cell, nullptr);
  const QColor original = cell->color();

  const struct {
    QColor picked;
    QColor expected;
  } cases[] = {
      {QColor(10, 20, 30, 128), QColor(10, 20, 30, 255)},  // alpha made opaque
      {QColor(200, 100, 50, 0), QColor()},                 // transparent: no change
      {QColor(), QColor()},                                // invalid: no change
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picked.name(QColor::HexArgb).toStdString());
    cell->setColor(original);
    f.pickerClicked(cell);
    EXPECT_EQ(f.m_pickButton, cell);
    EXPECT_EQ(view().Tool(), &f.m_eyeDropTool);
    EXPECT_TRUE(cell->animated());
    emit f.m_eyeDropTool.colorSelected(c.picked);
    EXPECT_EQ(f.m_pickButton, nullptr);
    EXPECT_EQ(view().Tool(), toolBefore);
    EXPECT_FALSE(cell->animated());
    EXPECT_EQ(cell->color(), c.expected.isValid() ? c.expected : original);
  }
  // A colour with no pick waiting changes nothing.
  emit f.m_eyeDropTool.colorSelected(QColor(1, 2, 3));
  EXPECT_EQ(cell->color(), original);
}

TEST_F(PanelSlots, PickedColourBecomesTheTonePalettesColour) {
  open();
  Filter& f = filter();
  TonePalette* palette = ui().tonePaletteW;
  auto* cell = palette->findChild<colorButton*>();
  ASSERT_NE(cell, nullptr);
  QSignalSpy changed(palette, SIGNAL(valueChanged()));
  cell->click();  // the palette asks the filter for a pick from the image
  ASSERT_EQ(f.m_pickButton, cell);
  emit f.m_eyeDropTool.colorSelected(QColor(180, 120, 90));
  EXPECT_EQ(palette->color(), QColor(180, 120, 90));
  EXPECT_GE(changed.count(), 1);
  EXPECT_EQ(f.m_pickButton, nullptr);
}

// --- tone colours, their lock and the preview size ------------------------------

TEST_F(PanelSlots, ManualCellColourMakesTheMaskFromTheManualColours) {
  open();
  Filter& f = filter();
  ASSERT_TRUE(ui().briselAuto->isChecked());
  ASSERT_EQ(f.m_params.maskingMethod, 1);
  colorButton* cell = ui().briselColor_2;
  // Picked from the image, as a click on the cell starts it.
  f.m_resultReady = true;
  f.pickerClicked(cell);
  emit f.m_eyeDropTool.colorSelected(QColor(120, 80, 60));
  EXPECT_TRUE(ui().briselManual->isChecked());
  EXPECT_EQ(f.m_params.maskingMethod, 2);
  EXPECT_EQ(f.m_params.maskingToneColor2, QColor(120, 80, 60).rgba());
  EXPECT_FALSE(f.m_resultReady);
  EXPECT_TRUE(f.presetsCombo()->isChanged());
  idle();

  // With the mask shown the change remakes the mask.
  ui().briselShowMask->setCurrentIndex(1);
  idle();
  Tavro::Test::LogCapture log;
  ui().briselColor_3->setColor(QColor(200, 150, 120));
  EXPECT_EQ(f.m_params.maskingToneColor3, QColor(200, 150, 120).rgba());
  EXPECT_EQ(countLines(log, "recalcMask() exec"), 1);
  idle();
  // The panel's own writes are no change of the user's.
  BriselParams p = f.m_params;
  p.maskingToneColor1 = QColor(1, 2, 3).rgba();
  f.toScreenFrom(p);
  EXPECT_EQ(countLines(log, "recalcMask() exec"), 1);
}

TEST_F(PanelSlots, LockBoxShowsTheLockedCellsAndKeepsOrTakesTheColours) {
  const QColor manual(90, 60, 40), locked(230, 200, 180);
  const struct {
    const char* name;
    bool manualBefore;
    QColor expectedManual, expectedLocked;
  } cases[] = {
      // The automatic mode: the locked colours become the manual ones.
      {"automatic", false, locked, locked},
      // Chosen by hand: the colours in use are kept in the locked cells.
      {"manual", true, manual, manual},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    Filter& f = filter();
    ui().briselColor_1->blockSignals(true);
    ui().briselColor_1->setColor(manual);
    ui().briselColor_1->blockSignals(false);
    (c.manualBefore ? ui().briselManual : ui().briselAuto)->setChecked(true);
    ASSERT_EQ(ui().lockedColor_1->color(), locked);
    f.m_resultReady = true;

    ui().briselLockMode->setChecked(true);
    EXPECT_EQ(ui().stackedColors->currentIndex(), 1);
    EXPECT_FALSE(ui().labelMasking->isEnabled());
    EXPECT_FALSE(ui().briselAuto->isEnabled());
    EXPECT_FALSE(ui().briselManual->isEnabled());
    EXPECT_TRUE(ui().briselManual->isChecked());
    EXPECT_EQ(ui().briselColor_1->color(), c.expectedManual);
    EXPECT_EQ(ui().lockedColor_1->color(), c.expectedLocked);
    EXPECT_TRUE(f.lockedColoursMatch());
    // Only a take-over is a change to compute.
    EXPECT_EQ(f.m_resultReady, c.manualBefore);
    if (!c.manualBefore) {
      EXPECT_EQ(f.m_params.maskingMethod, 2);
      EXPECT_EQ(f.m_params.maskingToneColor1, locked.rgba());
    }

    ui().briselLockMode->setChecked(false);
    EXPECT_EQ(ui().stackedColors->currentIndex(), 0);
    EXPECT_TRUE(ui().labelMasking->isEnabled());
    EXPECT_TRUE(ui().briselAuto->isEnabled());
    EXPECT_TRUE(ui().briselManual->isEnabled());
    EXPECT_EQ(ui().briselColor_1->color(), c.expectedManual);
    idle();
    window.reset();
  }
}

TEST_F(PanelSlots, PreviewSizeControlMovesTheBoxAndAPlainCallOnlyTakesTheSize) {
  open();
  Filter& f = filter();
  ASSERT_EQ(f.m_previewSize, 600);
  ASSERT_EQ(view().Tool(), &f.m_previewTool);
  // The control reports only in the strip of run mode 1.
  f.setRunMode(1);
  Tavro::Test::LogCapture log;
  ui().previewSize->setIntValue(300);
  ui().previewSize->calculateNowSignal();
  EXPECT_EQ(f.m_previewSize, 300);
  const Rect box = f.m_previewTool.effectRect;
  EXPECT_EQ(box.right - box.left, 300);
  EXPECT_EQ(box.bottom - box.top, 300);
  EXPECT_EQ(countLines(log, "recalcPreview() exec"), 1);
  idle();

  ui().previewSize->setIntValue(400);
  f.OnOptionValueChanged();
  EXPECT_EQ(f.m_previewSize, 400);
  EXPECT_EQ(f.m_previewTool.effectRect.right - f.m_previewTool.effectRect.left, 300);
  EXPECT_EQ(countLines(log, "recalcPreview() exec"), 1);
  f.setRunMode(2);
}

// --- vignette -----------------------------------------------------------------

TEST_F(PanelSlots, VignetteOverlayFollowsTheControls) {
  open();
  Filter& f = filter();
  Tavro::GPU::FastViewport* master = view().MasterViewport();
  ASSERT_NE(master, nullptr);
  ui().effVintColor->setColor(QColor(200, 40, 40));
  ui().effVintAmount->setIntValue(40);
  ui().effVintFeather->setIntValue(60);
  f.vintageChanged();
  EXPECT_EQ(f.m_params.vignetteAmount, 40);
  EXPECT_EQ(f.m_params.vignetteSmoothing, 60);
  EXPECT_EQ(f.m_params.vignetteColor, QColor(200, 40, 40));
  QColor overlay(200, 40, 40);
  overlay.setAlphaF(0.4);
  EXPECT_EQ(master->MaskColor(), overlay);
  ASSERT_GT(f.m_overlayPyramid.levelCount(), 0);
  EXPECT_EQ(f.m_overlayPyramid.level(0).size(), QSize(512, 512));
  const std::vector<uint8_t> mask = levelChannel(f.m_overlayPyramid, kOverlayChannelId);
  ASSERT_EQ(mask.size(), size_t(512 * 512));
  EXPECT_GT(mask[0], mask[256 * 512 + 256]);  // darker at the corner than in the middle

  // Colour or amount alone repaint the overlay and keep the mask: a marker
  // in the mask survives.
  DataChannel marker(1, 1, Tavro::DataStorage::kTypeU8);
  const uint8_t seven = 7;
  marker.fill(marker.bounds(), &seven);
  f.m_overlayPyramid.setData(marker, kOverlayChannelId, Rect(0, 0, 1, 1), Point(256, 256));
  ui().effVintAmount->setIntValue(70);
  ui().effVintColor->setColor(QColor(0, 0, 200));
  f.vintageChanged();
  EXPECT_EQ(levelChannel(f.m_overlayPyramid, kOverlayChannelId)[256 * 512 + 256], 7);
  QColor blue(0, 0, 200);
  blue.setAlphaF(0.7);
  EXPECT_EQ(master->MaskColor(), blue);
  ui().effVintFeather->setIntValue(20);
  f.vintageChanged();
  EXPECT_NE(levelChannel(f.m_overlayPyramid, kOverlayChannelId)[256 * 512 + 256], 7);

  // Switched off, Apply's image is the plain result again.
  ui().effVintAmount->setIntValue(0);
  f.vintageChanged();
  PixelPlane composed;
  ASSERT_TRUE(f.composeResult(composed, f.m_vignetteState));
  const PixelPlane plain(f.m_resultPyramid.level(0));
  EXPECT_EQ(redOver(composed, Rect(0, 0, 512, 512)), redOver(plain, Rect(0, 0, 512, 512)));
}

TEST_F(PanelSlots, ApplySendsTheVignetteThePanelShows) {
  open();
  Filter& f = filter();
  const PixelPlane plain(f.m_resultPyramid.level(0));
  // Moved without telling the filter: the vignette rows have no connection.
  ui().effVintColor->setColor(QColor(255, 255, 255));
  ui().effVintAmount->setIntValue(60);
  window->saveHostImage();
  ASSERT_EQ(state->saves, 1);
  const PixelPlane& sent = state->saved;
  ASSERT_EQ(sent.width(), 512);
  // White laid over the edges, nothing over the centre.
  const Rect corner(0, 0, 8, 8), centre(252, 252, 260, 260);
  const std::vector<uint8_t> sentCorner = redOver(sent, corner), plainCorner = redOver(plain, corner);
  for (size_t i = 0; i < sentCorner.size(); ++i)
    if (plainCorner[i] < 250) {
      EXPECT_GT(sentCorner[i], plainCorner[i]) << i;
    }
  EXPECT_EQ(redOver(sent, centre), redOver(plain, centre));
}

TEST_F(PanelSlots, VignetteShiftBetweenFrameAndSpinBoxes) {
  open();
  Filter& f = filter();
  QObject::connect(ui().vintageShift_X, qOverload<double>(&QDoubleSpinBox::valueChanged), &f, &Filter::vintageChanged);
  ui().vintageShift_X->setValue(0.25);
  EXPECT_EQ(ui().vintageShiftFrame->value(), QPointF(0.25, 0.0));
  EXPECT_EQ(f.m_params.vignetteShiftX, 25);

  QSignalSpy x(ui().vintageShift_X, qOverload<double>(&QDoubleSpinBox::valueChanged));
  QSignalSpy y(ui().vintageShift_Y, qOverload<double>(&QDoubleSpinBox::valueChanged));
  f.my_shiftChanged(QPointF(-0.5, 0.75));
  EXPECT_DOUBLE_EQ(ui().vintageShift_X->value(), -0.5);
  EXPECT_DOUBLE_EQ(ui().vintageShift_Y->value(), 0.75);
  EXPECT_EQ(x.count(), 0);
  EXPECT_EQ(y.count(), 0);
  EXPECT_EQ(f.m_params.vignetteShiftX, 25);  // nothing else happens
}

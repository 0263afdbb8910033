// The filter object's parameter interface, the logs of an empty commit and
// of a rollback without a transaction, and what a rolled-back stroke leaves
// behind, on a filter without a workspace.
#include "presets/ParamTree.h"
#include "retouch/filter/Brisel.h"
#include "retouch/filter/BriselParamsGlue.h"
#include "retouch/panel/BriselPanel.h"
#include "retouch/panel/ui_BriselUI.h"
#include "presets/BuiltInPresets.h"
#include "presets/BriselPresetsDialog.h"
#include "presets/PresetsComboUI.h"
#include "presets/PresetsPrompts.h"
#include "tests/support/TestSupport.h"

#include <QDialog>
#include "tests/retouch/RetouchFixtures.h"
#include "tests/retouch/ToolTestSupport.h"
#include "tests/support/LogCapture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Tavro::Document::Filters;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;
using Tavro::Test::LogCapture;

namespace {

// Compares whole lines, so the text has to carry the line's own ending: "TransactionCommit().+\n"
// is found with its newline and missed without it.
bool logged(const LogCapture& log, const char* text) {
  for (const auto& l : log.lines())
    if (l.text == text) return true;
  return false;
}

// rfind with position 0 can match just at the start of a line, which makes this a prefix test. Qt
// prints a warning with this prefix when a connect by signature strings finds no such signal or
// slot.
bool connectWarnings(const LogCapture& log) {
  for (const auto& l : log.lines())
    if (l.text.rfind("QObject::connect:", 0) == 0) return true;
  return false;
}

// A filter held as the workspace holds it, with its message boxes counted.
struct Filter {
  // holder is built from the same pointer as f, and f is never deleted here; the tests use it as a
  // shortcut to the members.
  Tavro::Document::WorkSpaceFilter::ptr_t holder;
  Brisel* f = nullptr;
  QStringList boxes;
  Filter() {
    // Qt needs the application object before the first widget exists, and the filter brings its
    // panel with it.
    Tavro::Test::EnsureApplication();
    // The capture starts before the constructor runs, because a failed connection prints its
    // warning at the moment it is made.
    LogCapture log;
    f = new Brisel;
    holder = Tavro::Document::WorkSpaceFilter::ptr_t(f);
    EXPECT_FALSE(connectWarnings(log));
    // The hook keeps this, so a Filter has to stay at the address where it was built; the hook of
    // a moved one would still write to the old boxes.
    f->setMessageHook([this](QWidget*, const QString&, const QString& text) { boxes.append(text); });
  }
  // Binds an image as the connection would, with the layer covering it.
  void bind(const PixelPlane& image) {
    bindImage(f->m_run, image);
    f->m_layerGeometry.origin = QPoint(0, 0);
    f->m_layerGeometry.size = QSize(image.width(), image.height());
  }
  // The serial is the key under which a test stores the stroke's options in m_strokes.options, so
  // the two must agree, as serial 5 and options[5] do in the empty commit test. Key 1 inside that
  // map repeats the tool number. Hardness 0.5 and pressure 1.0 are the same for all jobs made
  // here.
  StrokeJob job(int tool, int action, double x, double y, int size, int serial) {
    StrokeJob j;
    j.tool = tool;
    j.action = action;
    j.x = x;
    j.y = y;
    j.serial = serial;
    j.brushSize = size;
    j.hardness = 0.5f;
    j.pressure = 1.0f;
    return j;
  }
};

// Red and green are ramps that wrap at 256 and blue mixes both coordinates, so direct neighbours
// in a row or column differ. At (60, 10) red is 300 & 255 = 44, green is 30 and blue is 60 ^ 10 =
// 54, packed as 0x2C1E36.
PixelPlane texture(int w, int h) {
  return Tavro::Test::rgbPlane(
      w, h, [](int x, int y) { return uint32_t((x * 5 & 255) << 16 | (y * 3 & 255) << 8 | ((x ^ y) & 255)); });
}

TEST(setParamValue, AcceptsEachIdOnlyWithItsValueType) {
  Filter t;
  // The rows run in order against one filter, so accepted values build up: id 1 takes 450 and then
  // 500, while the text "400" is refused although a QVariant could convert it to a number. Id 6
  // takes a bool and refuses the 2 that follows.
  const struct {
    int id;
    QVariant value;
    int answer;
  } cases[] = {
      {1, QVariant(), 0},
      {1, QVariant(QStringLiteral("400")), 0},
      {1, QVariant(450), 1},
      {1, QVariant(500u), 1},
      {3, QVariant(1), 0},
      {5, QVariant(true), 0},
      {6, QVariant(true), 1},
      {6, QVariant(2), 0},
      {7, QVariant(true), 0},
      {2, QVariant(3), 0},
      {2, QVariant(QStringLiteral("no preset text")), 0},
      {4, QVariant(1), 0},
      {99, QVariant(1), 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(t.f->setParamValue(c.id, c.value), c.answer) << c.id << " " << c.value.typeName();
  // The state the table leaves behind: the last accepted value of id 1, and true for id 6, since
  // the refused 2 did not overwrite it. Id 5 was refused and still reads false.
  EXPECT_EQ(t.f->paramValue(1).toInt(), 500);
  EXPECT_TRUE(t.f->paramValue(6).toBool());
  EXPECT_FALSE(t.f->paramValue(5).toBool());
  EXPECT_FALSE(t.f->paramValue(4).isValid());
  // The combo's presets, the built-in ones first.
  const QStringList names = t.f->paramValue(8).toStringList();
  // More than eight names are allowed, as other presets may follow the built-in ones; the
  // comparison below is cut to the first eight for the same reason.
  ASSERT_GE(names.size(), 8);
  const QStringList builtIn = {"TAVRO Default",  "TAVRO Aphrodite", "TAVRO Baby Skin", "TAVRO Beautify",
                               "TAVRO Charming", "TAVRO Nymph",     "TAVRO Satin",     "TAVRO Smoothing"};
  EXPECT_EQ(names.mid(0, 8), builtIn);
  EXPECT_EQ(t.f->paramValue(9).toInt(), t.f->presetsCombo()->currentIndex());
}

TEST(setParamValue, AParameterTextReachesThePanelOrSelectsItsPreset) {
  Filter t;
  Tavro::XmlTools::PresetsComboUI* combo = t.f->presetsCombo();
  ASSERT_NE(combo, nullptr);
  BriselParams wanted;
  wanted.detailBlur = 7;
  Tavro::XmlTools::Preset p;
  toPreset(wanted, p);
  p.setInt(kSSm, 45);  // beyond the panel: shown as 30
  QString text;
  p.toString(text);
  EXPECT_EQ(t.f->setParamValue(2, text), 1);
  EXPECT_EQ(t.f->panel()->form().smoothAmount->value(), 30);
  EXPECT_EQ(t.f->panel()->form().smoothAmount_2->value(), 30);
  EXPECT_EQ(t.f->panel()->form().smoothDetail->value(), 7);
  // The parameters follow the limited value on the panel, 30, and not the 45 of the text.
  EXPECT_EQ(t.f->m_params.baseBlur, 30);
  EXPECT_TRUE(combo->isChanged());

  // The text of a preset in the list selects that preset.
  BriselParams satin;
  // Index 6 is TAVRO Satin in the built-in order checked by the test above. Its values pass
  // through BriselParams and back into text, so the match has to survive that round trip. The
  // amount of 15 then replaces the 30 left by the first half of the test.
  fromPreset(combo->presets().at(6), satin);
  EXPECT_EQ(t.f->setParamValue(2, paramsToText(satin)), 1);
  EXPECT_EQ(combo->currentIndex(), 6);
  EXPECT_EQ(t.f->panel()->form().smoothAmount->value(), 15);
}

TEST(toScreenFrom, APresetFillsTheSmoothingAndMaskRows) {
  Filter t;
  Ui::BriselUIClass& ui = t.f->panel()->form();
  Tavro::XmlTools::Preset p;
  // This value and the next lie outside the panel's range, one on either side: 45 is shown as 30
  // and -5 as 0. Codes missing from the preset still have a definite expected value below.
  p.setInt(kSSm, 45);
  p.setInt(kSDe, -5);
  p.setInt(kSMO, 60);
  p.setInt(kMFe, 30);
  p.setInt(kMAu, 2);  // not applied to the panel
  LogCapture log;
  t.f->toScreenFrom(p);
  EXPECT_TRUE(logged(log, "toScreenFrom() exec"));
  EXPECT_EQ(ui.smoothAmount->value(), 30);
  EXPECT_EQ(ui.smoothAmount_2->value(), 30);
  EXPECT_EQ(ui.smoothDetail->value(), 0);
  EXPECT_EQ(ui.smoothDetail_2->value(), 0);
  EXPECT_EQ(ui.smoothBigSpot->value(), 0);  // absent
  EXPECT_EQ(ui.smoothNoised->value(), 0);   // absent
  EXPECT_EQ(ui.smoothOpacity->value(), 60);
  EXPECT_EQ(ui.briselFuzziness->value(), 100);  // absent
  EXPECT_EQ(ui.briselLatitude->value(), 50);    // absent
  EXPECT_EQ(ui.briselFeathering->value(), 30);
  EXPECT_FALSE(ui.briselManual->isChecked());
  // The jobs' parameters follow the panel.
  EXPECT_EQ(t.f->m_params.baseBlur, 30);
  // Panel and parameters use different units: feathering 30 on the panel is 2.0 here, and opacity
  // 60 is a fade of 0.6. The paramValue test further down goes the other way, from 2.0 to 30.
  EXPECT_EQ(t.f->m_params.maskingFeathering, 2.0f);
  EXPECT_FLOAT_EQ(t.f->m_params.smoothFade, 0.6f);

  // The panel back into a preset: the eight codes, nothing else.
  Tavro::XmlTools::Preset out;
  // An option foreign to the panel goes in first. The 9 expected below is this one plus the eight
  // codes of the panel, so fromScreenTo has to add to a preset without emptying it.
  out.setInt(kGOp, 12);
  t.f->fromScreenTo(out);
  EXPECT_EQ(out.options.size(), 9);
  EXPECT_EQ(out.intValue(kSSm, -1), 30);
  EXPECT_EQ(out.intValue(kSMO, -1), 60);
  EXPECT_EQ(out.intValue(kMFe, -1), 30);
  EXPECT_EQ(out.intValue(kGOp, -1), 12);
}

TEST(my_comboPresets_changed, LockedColoursTakeOverWhenTheyDiffer) {
  Filter t;
  Ui::BriselUIClass& ui = t.f->panel()->form();
  t.f->m_resultReady = true;
  // Signals are held back so that ticking the box runs no slot yet. Otherwise the colours could be
  // taken over here, and the call under test would find them matching already.
  ui.briselLockMode->blockSignals(true);
  ui.briselLockMode->setChecked(true);
  ui.briselLockMode->blockSignals(false);
  ui.lockedColor_1->setColor(QColor(10, 20, 30));
  EXPECT_FALSE(t.f->lockedColoursMatch());
  t.f->my_comboPresets_changed(1);
  EXPECT_TRUE(ui.briselManual->isChecked());
  EXPECT_EQ(ui.briselColor_1->color(), QColor(10, 20, 30));
  EXPECT_TRUE(t.f->lockedColoursMatch());
  // Method 2 goes with the ticked briselManual button. The tone colour is stored as a QRgb with
  // full alpha, so QColor(10, 20, 30) becomes 0xFF0A141E.
  EXPECT_EQ(t.f->m_params.maskingMethod, 2);
  EXPECT_EQ(t.f->m_params.maskingToneColor1, QColor(10, 20, 30).rgba());
  // Matching colours: the choice only stales the result.
  t.f->my_comboPresets_changed(2);
  EXPECT_FALSE(t.f->m_resultReady);
}

TEST(paramValue, TheParameterTextIsThatOfTheShownResult) {
  Filter t;
  // The text has to come from m_resultParams, so the test changes these and leaves m_params, which
  // follows the panel, alone.
  t.f->m_resultParams = BriselParams();
  t.f->m_resultParams.baseBlur = 27;
  t.f->m_resultParams.maskingFeathering = 2.0f;
  const QString text = t.f->paramValue(2).toString();
  Tavro::XmlTools::Preset p;
  ASSERT_TRUE(presetFromText(text, p));
  EXPECT_EQ(p.intValue(kSSm, -1), 27);
  EXPECT_EQ(p.intValue(kMFe, -1), 30);
}

TEST(TransactionCommit, AStrokeThatPaintsNothingRecordsNothing) {
  Filter t;
  t.bind(texture(64, 48));
  // A dab of size 20 at (300, 300) is far outside the 64 x 48 layer, which is what leaves the
  // commit with an empty region.
  const StrokeJob press = t.job(2, StrokeJob::kPress, 300.0, 300.0, 20, 5);
  t.f->m_strokes.options[5] = QMap<int, QVariant>{{1, 2}};
  LogCapture log;
  ASSERT_TRUE(t.f->TransactionBegin(&press, 6));
  t.f->strokeDab(press);  // outside the layer: paints nothing
  t.f->TransactionCommit(&press);
  EXPECT_TRUE(logged(log, "TransactionCommit( rg.empty ).-\n"));
  EXPECT_EQ(t.f->m_maskHistory.count(), 0);
  EXPECT_FALSE(t.f->m_inTransaction.load());
  // The stroke's options go even when nothing was recorded, so no entry stays behind under its
  // serial.
  EXPECT_FALSE(t.f->m_strokes.options.contains(5));
  // A second commit finds no transaction.
  LogCapture again;
  t.f->TransactionCommit(&press);
  // A single line means that the call stopped after its entry message; the first commit also
  // reported the empty region.
  ASSERT_EQ(again.lines().size(), 1u);
  EXPECT_EQ(again.lines()[0].text, "TransactionCommit().+\n");
}

TEST(TransactionCommit, AFailedPointClickShowsItsReason) {
  Filter t;
  t.bind(texture(64, 48));
  const StrokeJob click = t.job(7, StrokeJob::kPress, -40.0, 10.0, 40, 6);
  // Options 14 and 15 repeat the point and size of the click. With x = -40 the point lies left of
  // the layer, so the dab fails and leaves its reason in m_errMess.
  t.f->m_strokes.options[6] = QMap<int, QVariant>{{1, 7}, {14, QPointF(-40.0, 10.0)}, {15, 40}};
  ASSERT_TRUE(t.f->TransactionBegin(&click, 6));
  t.f->strokeDab(click);
  EXPECT_FALSE(t.f->m_errMess.isEmpty());
  LogCapture log;
  t.f->TransactionCommit(&click);
  EXPECT_TRUE(logged(log, "TransactionCommit( rg.empty ).-\n"));
  // Events are run before counting, so a box shown through the event queue is included. Comparing
  // with a list of one also rules out a second box.
  QCoreApplication::processEvents();
  EXPECT_EQ(t.boxes, QStringList{t.f->m_errMess});
  EXPECT_FALSE(t.f->m_strokes.options.contains(6));
}

TEST(TransactionRollback, WithoutATransactionOnlyLogs) {
  Filter t;
  // A reason is put in place beforehand; with an empty one, the absence of a box would prove
  // little.
  t.f->m_errMess = QStringLiteral("No find red eye");
  const StrokeJob job = t.job(7, StrokeJob::kPress, 1.0, 1.0, 10, 1);
  LogCapture log;
  t.f->TransactionRollback(&job);
  QCoreApplication::processEvents();
  EXPECT_TRUE(logged(log, "TransactionRollback().-???\n"));
  EXPECT_TRUE(t.boxes.isEmpty());
}

TEST(TransactionRollback, ARolledBackImageStrokeRestoresThePixelsBeforeIt) {
  Filter t;
  t.bind(texture(160, 120));
  // The History Brush paints the retouched image without strokes: make it
  // differ everywhere.
  t.f->m_originalPlane = Tavro::Test::rgbPlane(160, 120, [](int, int) { return 0x10F020u; });
  const PixelPlane before(t.f->m_resultPlane);
  // Option 9 with value 1 selects the retouched image without strokes, the plane replaced above,
  // and option 5 is the opacity, here full.
  t.f->m_strokes.options[9] = QMap<int, QVariant>{{1, 12}, {5, 1.0f}, {9, 1}};
  const StrokeJob press = t.job(12, StrokeJob::kPress, 40.0, 40.0, 30, 9);
  ASSERT_TRUE(t.f->TransactionBegin(&press, 6));
  // Six dabs run from (40, 40) to (100, 80), inside the 160 x 120 image. The test then calls
  // applyStroke and TransactionUpdate itself, as it starts no work thread.
  for (int i = 0; i < 6; ++i) t.f->strokeDab(t.job(12, StrokeJob::kMove, 40.0 + 12.0 * i, 40.0 + 8.0 * i, 30, 9));
  t.f->applyStroke(press, false, false);
  t.f->TransactionUpdate(&press);
  using Tavro::Test::readAll;
  // Guards the test itself: had nothing been painted, the comparison after the rollback would hold
  // anyway. It also shows that before does not share its samples with the result plane.
  ASSERT_NE(readAll<uint8_t>(*t.f->m_resultPlane.channel(2)), readAll<uint8_t>(*before.channel(2)));  // painted

  t.f->TransactionRollback(&press);
  for (int id = 2; id <= 4; ++id)
    EXPECT_EQ(readAll<uint8_t>(*t.f->m_resultPlane.channel(id)), readAll<uint8_t>(*before.channel(id))) << id;
  EXPECT_FALSE(t.f->m_strokes.options.contains(9));
}

TEST(TransactionRollback, ARolledBackMaskStrokeRestoresTheMaskBeforeIt) {
  Filter t;
  t.bind(texture(160, 120));
  // The mask is entered into the history first, so that the newest entry and m_includeMask agree
  // when the stroke begins.
  t.f->m_maskHistory.push(t.f->m_includeMask);
  using Tavro::Test::readAll;
  const auto before = readAll<uint16_t>(t.f->m_includeMask);
  const StrokeJob press = t.job(3, StrokeJob::kPress, 60.0, 50.0, 40, 4);
  t.f->m_strokes.options[4] = QMap<int, QVariant>{{1, 3}};
  ASSERT_TRUE(t.f->TransactionBegin(&press, 6));
  for (int i = 0; i < 5; ++i) t.f->strokeDab(t.job(3, StrokeJob::kMove, 60.0 + 10.0 * i, 50.0, 40, 4));
  t.f->applyStroke(press, false, false);
  ASSERT_NE(readAll<uint16_t>(t.f->m_includeMask), before);
  t.f->TransactionRollback(&press);
  EXPECT_EQ(readAll<uint16_t>(t.f->m_includeMask), before);
}

TEST(pen_key_pressed, AReleaseWithoutATransactionIsDropped) {
  Filter t;
  LogCapture log;
  // Emitter and filter live in the test's thread, so the slot has finished when emit returns and
  // the log can be read without waiting.
  emit t.f->m_maskPen.key_pressed(false, QPointF(3.0, 4.0));
  EXPECT_TRUE(logged(log, "pen_key_pressed( no ): exit by no transaction"));
  EXPECT_EQ(t.f->threadTask(), Tavro::Document::Filters::eTaskNone);
}

TEST(runStrokeJob, AHistoryBrushStrokePaintsTheRestoreSourceAlongItsPathAndCommitsOnce) {
  Filter t;
  const int w = 200, h = 120;
  t.bind(texture(w, h));
  const uint32_t solid = 0x10F020u;
  t.f->m_originalPlane = Tavro::Test::rgbPlane(w, h, [=](int, int) { return solid; });
  const PixelPlane before(t.f->m_resultPlane);
  // The History Brush's entry with its bindings: restore source, size,
  // hardness, opacity.
  ToolEntry entry;
  entry.id = 12;
  entry.task = Tavro::Document::Filters::eTaskRunPen;
  for (int id : {9, 2, 3, 5}) {
    OptionBinding b;
    b.optionId = id;
    entry.options.append(b);
  }
  t.f->m_tools[12] = entry;
  t.f->m_currentTool = 12;
  t.f->m_resultReady = true;
  t.f->m_brushState.source = 1;  // the retouched image without strokes
  t.f->m_brushState.opacity = 1.0f;
  // Size is a diameter: 20 gives the radius of 10 used in the checks below. An inner ratio of 1.0
  // makes the brush hard up to its edge.
  t.f->m_retouchPen.size = 20;
  t.f->m_retouchPen.innerRatio = 1.0f;
  // The leading 1 is what Qt's SLOT() macro puts before a signature, so this names a slot in spite
  // of the word Signal in it.
  t.f->StartThread(t.f, "1SignalFromWorkThread( int, const void* )", true, QThread::NormalPriority);

  LogCapture log;
  emit t.f->m_retouchPen.key_pressed(true, QPointF(30.0, 60.0));
  for (int i = 1; i <= 14; ++i) {
    emit t.f->m_retouchPen.mouse_moved(QPointF(30.0 + 10.0 * (i - 1), 60.0), QPointF(30.0 + 10.0 * i, 60.0));
    // Waiting after moves 5 and 10, and once more after the loop, makes the work thread finish
    // parts of the stroke before the release. The single history entry expected below therefore
    // covers several batches.
    if (i % 5 == 0) t.f->WaitForIdle(QEventLoop::AllEvents);  // several batches
  }
  t.f->WaitForIdle(QEventLoop::AllEvents);
  emit t.f->m_retouchPen.key_pressed(false, QPointF(170.0, 60.0));
  t.f->WaitForIdle(QEventLoop::AllEvents);
  // The thread is stopped before the planes are read, so nothing can write to them during the
  // checks.
  t.f->StopThread();

  EXPECT_FALSE(t.f->m_inTransaction.load());
  EXPECT_EQ(t.f->m_strokeHistory.count(), 1);
  EXPECT_TRUE(logged(log, "pen_key_pressed( yes ): m_threadTask = eTaskRunPen"));
  EXPECT_TRUE(logged(log, "pen_key_pressed( no ): m_threadTask = eTaskRunPen"));
  // A hard brush of radius 10 along y = 60 from x = 30 to 170: the path's
  // core takes the restore source; far from it nothing changed.
  using Tavro::Test::readAll;
  const auto r = readAll<uint8_t>(*t.f->m_resultPlane.channel(2));
  const auto g = readAll<uint8_t>(*t.f->m_resultPlane.channel(3));
  const auto r0 = readAll<uint8_t>(*before.channel(2));
  // The steps of 7 hit both ends, as 30 + 20 * 7 = 170. Rows 55 to 65 stay within 5 pixels of the
  // path, half the radius, so the samples at the brush's edge are not part of the check.
  for (int x = 30; x <= 170; x += 7)
    for (int y = 55; y <= 65; ++y) {
      EXPECT_EQ(r[size_t(y) * w + x], 0x10) << x << "," << y;
      EXPECT_EQ(g[size_t(y) * w + x], 0xF0) << x << "," << y;
    }
  // The nearest of these rows, 30 and 90, are 30 pixels from the path, three times the radius.
  for (int x = 0; x < w; x += 9)
    for (int y : {0, 30, 90, 119}) EXPECT_EQ(r[size_t(y) * w + x], r0[size_t(y) * w + x]) << x << "," << y;
  // The stroke's option map went with the commit.
  EXPECT_TRUE(t.f->m_strokes.options.isEmpty());
}

// Reads a preset file back the way the import does.
QStringList presetNamesIn(const QString& path) {
  Tavro::XmlTools::BriselPresetsDialog reader(nullptr);
  // A failed read gets a name of its own, because an empty list is a valid answer: the first
  // export below expects exactly that.
  if (!reader.loadPresetsFromFile(path)) return {QStringLiteral("<unreadable>")};
  QStringList names;
  for (const auto& p : reader.presets) names.append(p.name);
  return names;
}

TEST(OnSavePresetsClicked, ExportsTheUserPresetsOnlyAndTheImportAddsThem) {
  using Tavro::XmlTools::PresetsPrompts;
  Filter t;
  Tavro::Test::TempDir dir;
  const QString mine = QString::fromStdString(dir.file("mine.brisel"));
  const QString exported = QString::fromStdString(dir.file("out.brisel"));
  {
    Tavro::XmlTools::BriselPresetsDialog writer(nullptr);
    Tavro::XmlTools::Preset p;
    p.name = QStringLiteral("Mine");
    p.setInt(kSSm, 5);
    writer.presets = {p};
    ASSERT_TRUE(writer.savePresetsToFile(mine));
  }
  QString fileAnswer;
  // The hook captures fileAnswer by reference, so each later assignment decides which file the
  // next save or load is given.
  PresetsPrompts::setFileHook(
      [&](bool, QWidget*, const QString&, const QString&, const QString&) { return fileAnswer; });
  PresetsPrompts::setDialogHook([](QDialog&) { return int(QDialog::Accepted); });
  PresetsPrompts::setMessageHook([](auto, QWidget*, const QString&, const QString&) { return QMessageBox::Ok; });
  const int before = t.f->presetsCombo()->presets().size();

  // Only the built-in presets: the export holds none of them.
  fileAnswer = exported;
  t.f->OnSavePresetsClicked();
  // An empty list and not the "<unreadable>" marker: without user presets the export still has to
  // write a file that loads.
  EXPECT_EQ(presetNamesIn(exported), QStringList());

  fileAnswer = mine;
  t.f->OnLoadPresetsClicked();
  const auto& list = t.f->presetsCombo()->presets();
  ASSERT_EQ(list.size(), before + 1);
  EXPECT_EQ(list.last().name, QStringLiteral("Mine"));

  fileAnswer = exported;
  t.f->OnSavePresetsClicked();
  EXPECT_EQ(presetNamesIn(exported), QStringList{QStringLiteral("Mine")});

  // The hooks are set through static calls and would stay in force after this test, with the file
  // hook pointing at a local that is gone.
  PresetsPrompts::setFileHook({});
  PresetsPrompts::setDialogHook({});
  PresetsPrompts::setMessageHook({});
}

}  // namespace

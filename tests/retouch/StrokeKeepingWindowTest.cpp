// Retouching strokes in the product window when something else happens
// meanwhile, tried as a retoucher meets it on the drawn face: a slider, a
// preset or a mask stroke sets the strokes aside and Redo paints them again
// as they would be painted anew; Apply asks before it drops them, a new
// stroke drops them as any new action drops redo; a box, a pop-up or
// another window ends a stroke at once; the mask display stays through a
// slider; an undo given during a long run is done when the run ends.

#include "presets/PresetsComboUI.h"
#include "tests/retouch/FilterTestSupport.h"
#include "tests/retouch/ToolWindowFixture.h"

#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <functional>

using Tavro::Test::readAll;
using Tavro::Test::settle;
using Tavro::Test::waitUntil;
namespace Face = Tavro::Test::Face;

namespace {

using Tavro::Document::Filters::kToolBlur;
using Tavro::Document::Filters::kToolEffectArea;
using Tavro::Document::Filters::kToolHistoryBrush;
using Tavro::Document::Filters::kToolTeeth;

// Tabs of the tabbed view and the white mask display.
constexpr int kKeepingAfterTab = 0;
constexpr int kKeepingBeforeTab = 1;
constexpr int kKeepingMaskWhite = 1;
const char kRepeatQuestion[] = "Repeat the changes made with Retouching Tools ?";

class StrokeKeeping : public Tavro::Test::ToolWindow {
protected:
  // The window as it opens: tabbed, the whole-image result on the After tab,
  // on the drawn face or on the sample photograph. Every call starts
  // afresh, with nothing kept from a window before.
  PluginUI& openTabbed(bool samplePortrait = false) {
    window.reset();
    services.store.clear();
    state = std::make_shared<Tavro::Test::PortraitPort::State>();
    messages.clear();
    questions.clear();
    if (!samplePortrait) state->image = Face::portrait();
    PluginUI& w = open();
    filter().setMessageHook([this](QWidget*, const QString& title, const QString& text) {
      messages.push_back({title, text});
    });
    filter().setAskHook([this](QWidget*, const QString&, const QString& text) {
      questions.push_back(text.toStdString());
      return answer;
    });
    w.runFilter();
    idle();
    EXPECT_TRUE(filter().m_resultReady);
    EXPECT_EQ(w.mainView->SplitMode(), 1);
    EXPECT_EQ(w.mainView->SplitTabbedIndex(), kKeepingAfterTab);
    return w;
  }

  // A click on the tab, as the tab button gives it.
  void showTab(int tab) {
    window->mainView->SetSplitTabbedIndex(tab, true);
    idle();
  }

  void brush(int tool, int size) {
    choose(tool);
    filter().panel()->form().toolsPenSize->setValue(size);
    filter().syncToolState();
  }

  // Two strokes, one over the hair and one over the cheek; each changes the image.
  void paintTwo() {
    for (const auto& [from, to] : {std::pair{Face::kHair - QPointF(40, 0), Face::kHair + QPointF(40, 0)},
                                   std::pair{Face::kCheek - QPointF(40, 10), Face::kCheek + QPointF(40, 10)}}) {
      const std::vector<uint8_t> before = resultBytes();
      drag(from, to);
      idle();
      ASSERT_NE(resultBytes(), before) << "the stroke changed nothing";
    }
  }

  // The smoothing slider moved, a preset picked, a stroke of the mask.
  using Change = std::function<void()>;
  Change slider() {
    return [this] {
      // As the slider reports a move once it rests.
      filter().panel()->form().smoothAmount->setIntValue(30);
      filter().panel()->form().smoothAmount->calculateNowSignal();
      idle();
    };
  }
  Change preset(const QString& name) {
    return [this, name] {
      Tavro::XmlTools::PresetsComboUI* combo = filter().presetsCombo();
      int index = -1;
      for (int i = 0; i < combo->presets().size(); ++i)
        if (combo->presets()[i].name == name) index = i;
      ASSERT_GE(index, 0) << name.toStdString();
      combo->OnComboPresetsActivated(index);
      idle();
    };
  }
  Change maskStroke() {
    return [this] {
      filter().panel()->form().briselShowMask->setCurrentIndex(kKeepingMaskWhite);
      idle();
      brush(kToolEffectArea, 60);
      idle();
      const std::vector<uint16_t> mask = readAll<uint16_t>(filter().m_includeMask);
      drag(Face::kCheek - QPointF(0, 50), Face::kCheek + QPointF(0, 50));
      idle();
      ASSERT_NE(readAll<uint16_t>(filter().m_includeMask), mask) << "the mask stroke painted nothing";
    };
  }

  // The view's picture of the result (what the After tab draws) over the
  // image: equal to the result plane.
  bool afterViewShowsResult() {
    Tavro::DataStorage::DataPyramid& shown = filter().m_resultPyramid;
    const Tavro::DataStorage::PixelPlane& result = filter().m_resultPlane;
    const Tavro::Detail::RectT<int> all(0, 0, result.width(), result.height());
    for (int id = 2; id <= 4; ++id) {
      const Tavro::DataStorage::DataChannel* c = shown.level(0).channel(all, id);
      if (!c || readAll<uint8_t>(*c) != readAll<uint8_t>(*result.channel(id))) return false;
    }
    return true;
  }

  static std::vector<uint8_t> rgbBytes(const Tavro::DataStorage::PixelPlane& p) {
    std::vector<uint8_t> out;
    for (int id = 2; id <= 4; ++id) {
      const auto v = readAll<uint8_t>(*p.channel(id));
      out.insert(out.end(), v.begin(), v.end());
    }
    return out;
  }

  void press(QPointF p) { QTest::mousePress(drawing(), Qt::LeftButton, Qt::NoModifier, at(p)); }
  void move(QPointF p, Qt::MouseButtons buttons) {
    const QPoint pos = at(p);
    QMouseEvent e(QEvent::MouseMove, pos, drawing()->mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(drawing(), &e);
  }
  void release(QPointF p) { QTest::mouseRelease(drawing(), Qt::LeftButton, Qt::NoModifier, at(p)); }

  int answer = QMessageBox::Cancel;
  std::vector<std::string> questions;
};

// ---- strokes set aside by a new result ------------------------------------

TEST_F(StrokeKeeping, StrokesSetAsideByASliderAPresetOrAMaskStrokeComeBackWithRedo) {
  struct Case {
    const char* name;
    int tool;
    Change change;
  };
  const Case cases[] = {
      {"blur, then the smoothing slider", kToolBlur, slider()},
      {"history brush, then a preset", kToolHistoryBrush, preset(QStringLiteral("TAVRO Smoothing"))},
      {"blur, then a stroke of the mask", kToolBlur, maskStroke()},
      {"history brush, then the smoothing slider", kToolHistoryBrush, slider()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PluginUI& w = openTabbed();
    Filter& f = filter();
    brush(c.tool, 40);
    paintTwo();
    c.change();
    showTab(kKeepingAfterTab);
    ASSERT_TRUE(f.m_resultReady);
    const std::vector<uint8_t> bare = resultBytes();
    const Tavro::DataStorage::PixelPlane barePlane = f.m_resultPlane;

    // The new result holds no stroke yet; both wait as redo entries.
    EXPECT_FALSE(w.btnUndo->isEnabled());
    ASSERT_TRUE(w.btnRedo->isEnabled()) << "the strokes set aside cannot be reached";
    for (int i = 0; i < 2; ++i) {
      QTest::mouseClick(w.btnRedo, Qt::LeftButton);
      idle();
    }
    EXPECT_FALSE(w.btnRedo->isEnabled());
    EXPECT_TRUE(w.btnUndo->isEnabled());
    const std::vector<uint8_t> replayed = resultBytes();
    EXPECT_NE(replayed, bare);
    EXPECT_TRUE(afterViewShowsResult()) << "the After view does not show the strokes";
    saveBeforeAfter(barePlane, QRect(150, 20, 220, 320), std::string("strokes-back-") + std::to_string(&c - cases));

    // The strokes painted again equal the same strokes painted anew on the
    // new result.
    pressShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    idle();
    pressShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    idle();
    EXPECT_TRUE(resultBytes() == bare) << "undo after the redo";
    brush(c.tool, 40);
    paintTwo();
    EXPECT_TRUE(resultBytes() == replayed) << "the replay differs from painting the strokes anew";
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    messages.clear();
    questions.clear();
    window.reset();
  }
}

TEST_F(StrokeKeeping, ApplyAsksBeforeItDropsStrokesSetAside) {
  struct Case {
    const char* name;
    int answer;
    bool saved;
    bool withStrokes;
  };
  const Case cases[] = {
      {"yes: painted again, then applied", QMessageBox::Yes, true, true},
      {"no: applied without them", QMessageBox::No, true, false},
      {"cancel: nothing applied", QMessageBox::Cancel, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PluginUI& w = openTabbed();
    Filter& f = filter();
    brush(kToolBlur, 40);
    paintTwo();
    const std::vector<uint8_t> painted = resultBytes();
    slider()();
    showTab(kKeepingAfterTab);
    const std::vector<uint8_t> bare = rgbBytes(f.m_resultPlane);
    answer = c.answer;
    w.saveChanges();
    idle();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions.front(), kRepeatQuestion);
    EXPECT_EQ(state->saves, c.saved ? 1 : 0);
    if (c.saved) {
      const std::vector<uint8_t> out = rgbBytes(state->saved);
      EXPECT_EQ(out == bare, !c.withStrokes);
      EXPECT_TRUE(out == rgbBytes(f.m_resultPlane));
    }
    if (c.withStrokes) {
      EXPECT_EQ(f.m_strokeHistory.index, 2);
      EXPECT_NE(resultBytes(), painted);  // over the new smoothing
    }
    // Run remembers the answer: a second Apply asks nothing more.
    if (c.answer == QMessageBox::No) {
      w.saveChanges();
      EXPECT_EQ(questions.size(), 1u);
      EXPECT_EQ(state->saves, 2);
    }
    questions.clear();
    window.reset();
  }
}

// A press after a new result paints at once, whatever Run was last told:
// the strokes set aside go as any redo goes before a new action, and no
// question takes the pointer from the stroke being drawn.
TEST_F(StrokeKeeping, ANewStrokePaintsAndDropsStrokesSetAside) {
  struct Case {
    const char* name;
    int remembered;  // Run's last answer: 0 none, 1 yes, 2 no
  };
  const Case cases[] = {
      {"Run never asked", 0},
      {"Run was told yes", 1},
      {"Run was told no", 2},
  };
  const QPointF forehead = Face::kDots[2];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PluginUI& w = openTabbed();
    Filter& f = filter();
    brush(kToolBlur, 40);
    paintTwo();
    slider()();
    showTab(kKeepingAfterTab);
    ASSERT_TRUE(w.btnRedo->isEnabled());
    f.m_redoAnswer = c.remembered;
    const std::vector<uint8_t> bare = resultBytes();
    brush(kToolBlur, 40);
    answer = QMessageBox::Cancel;
    drag(forehead - QPointF(30, 0), forehead + QPointF(30, 0));
    idle();
    EXPECT_TRUE(questions.empty()) << questions.front();
    EXPECT_EQ(f.m_strokeHistory.count(), 2);
    EXPECT_EQ(f.m_strokeHistory.index, 1);
    EXPECT_NE(resultBytes(), bare) << "the stroke painted nothing";
    EXPECT_TRUE(afterViewShowsResult());
    EXPECT_FALSE(w.btnRedo->isEnabled());
    EXPECT_TRUE(w.btnUndo->isEnabled());
    EXPECT_EQ(f.m_redoAnswer, 0);
    // The one undo step is the new stroke.
    QTest::mouseClick(w.btnUndo, Qt::LeftButton);
    idle();
    EXPECT_TRUE(resultBytes() == bare);
    questions.clear();
    window.reset();
  }
}

// The teeth brush chooses what it whitens from the image under the stroke:
// set aside by a new smoothing and redone, the stroke selects from the new
// result, as the same stroke painted anew there does.
TEST_F(StrokeKeeping, ARedoneTeethStrokeEqualsTheStrokePaintedAnew) {
  struct Case {
    const char* name;
    TavroParam* Ui::BriselUIClass::*control;
    int value;
  };
  const Case cases[] = {
      {"Skin Texture 22", &Ui::BriselUIClass::smoothNoised, 22},
      {"Smooth Level 28", &Ui::BriselUIClass::smoothAmount, 28},
  };
  // Along the smile of the sample photograph, where smoothing moves the
  // colours the dab compares.
  const QPointF from(205, 146), to(243, 146);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PluginUI& w = openTabbed(true);
    Filter& f = filter();
    brush(kToolTeeth, 40);
    const std::vector<uint8_t> before = resultBytes();
    drag(from, to);
    idle();
    ASSERT_FALSE(resultBytes() == before) << "the teeth stroke changed nothing";
    ((f.panel()->form()).*c.control)->setIntValue(c.value);
    ((f.panel()->form()).*c.control)->calculateNowSignal();
    idle();
    showTab(kKeepingAfterTab);
    ASSERT_TRUE(f.m_resultReady);
    const std::vector<uint8_t> bare = resultBytes();
    ASSERT_TRUE(w.btnRedo->isEnabled());
    QTest::mouseClick(w.btnRedo, Qt::LeftButton);
    idle();
    const std::vector<uint8_t> replayed = resultBytes();
    ASSERT_FALSE(replayed == bare);

    pressShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    idle();
    ASSERT_TRUE(resultBytes() == bare);
    brush(kToolTeeth, 40);
    drag(from, to);
    idle();
    const std::vector<uint8_t> anew = resultBytes();
    size_t differ = 0;
    for (size_t i = 0; i < anew.size() && i < replayed.size(); ++i) differ += anew[i] != replayed[i];
    EXPECT_EQ(differ, 0u) << "bytes of the replay that differ from painting the stroke anew";
    EXPECT_TRUE(anew == replayed);
    EXPECT_TRUE(questions.empty());
    questions.clear();
    messages.clear();
    window.reset();
  }
}

// ---- a stroke interrupted ---------------------------------------------------

TEST_F(StrokeKeeping, ABoxAPopupOrAnotherWindowEndsTheStrokeAtOnce) {
  QWidget other;
  other.setWindowTitle(QStringLiteral("another program"));
  other.resize(240, 120);
  other.setAttribute(Qt::WA_ShowWithoutActivating);
  struct Case {
    const char* name;
    std::function<void()> interrupt;
  };
  const Case cases[] = {
      {"the close question, answered Cancel",
       [&] {
         state->closeQuestion = [](QWidget* parent) {
           QMessageBox box(QMessageBox::Question, QStringLiteral("Brisel"), QStringLiteral("Apply the changes?"),
                           QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
           // Shown before the box's own loop takes this timer; answered
           // once it is on the screen, as a user answers it.
           QTimer::singleShot(0, &box, [&box] {
             EXPECT_TRUE(QTest::qWaitForWindowActive(&box, 60000));
             box.reject();
           });
           box.exec();
           return false;
         };
         EXPECT_FALSE(window->close());
         EXPECT_TRUE(window->isVisible());
       }},
      {"a pop-up menu",
       [&] {
         QMenu menu;
         menu.addAction(QStringLiteral("an entry"));
         menu.popup(window->mapToGlobal(QPoint(40, 40)));
         settle(20);
         menu.close();
       }},
      {"another window takes the focus",
       [&] {
         other.activateWindow();
         ASSERT_TRUE(waitUntil([&] { return !window->isActiveWindow(); }, 60000));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other, 60000));
    PluginUI& w = openTabbed();
    Filter& f = filter();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 60000));
    brush(kToolBlur, 40);
    idle();
    const std::vector<uint8_t> before = resultBytes();
    const int strokes = f.m_strokeHistory.count();

    const QPointF from = Face::kHair - QPointF(40, 0);
    press(from);
    for (int i = 1; i <= 10; ++i) move(from + QPointF(2 * i, 0), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return f.m_inTransaction.load(); }, 60000));
    c.interrupt();
    if (!waitUntil([&] { return !f.m_inTransaction.load() && !f.IsWorking(); }, 60000)) {
      ADD_FAILURE() << "the stroke is still open";
      release(from);
      continue;
    }
    idle();
    EXPECT_EQ(f.m_strokeHistory.count(), strokes + 1);
    const std::vector<uint8_t> painted = resultBytes();
    EXPECT_NE(painted, before);

    // The pointer goes on over the face, with and without the button: it
    // paints nothing, and the late release ends nothing.
    for (int i = 0; i <= 20; ++i) move(Face::kCheek + QPointF(3 * i - 30, 0), Qt::NoButton);
    for (int i = 0; i <= 20; ++i) move(Face::kCheek + QPointF(3 * i - 30, 20), Qt::LeftButton);
    release(Face::kCheek + QPointF(30, 20));
    idle();
    EXPECT_TRUE(resultBytes() == painted) << "the brush painted on after the interruption";
    EXPECT_EQ(f.m_strokeHistory.count(), strokes + 1);

    // One undo takes the whole stroke back.
    EXPECT_TRUE(w.btnUndo->isEnabled());
    pressShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    idle();
    EXPECT_TRUE(resultBytes() == before);
    state->closeQuestion = nullptr;
    window.reset();
  }
}

// ---- the mask display ---------------------------------------------------------

TEST_F(StrokeKeeping, TheMaskDisplayStaysThroughASliderOrAPreset) {
  struct Case {
    const char* name;
    Change change;
  };
  const Case cases[] = {
      {"the smoothing slider", slider()},
      {"a preset", preset(QStringLiteral("TAVRO Smoothing"))},
      {"the fuzziness slider",
       [this] {
         filter().panel()->form().briselFuzziness->setIntValue(60);
         filter().panel()->form().briselFuzziness->calculateNowSignal();
         idle();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PluginUI& w = openTabbed();
    Filter& f = filter();
    f.panel()->form().briselShowMask->setCurrentIndex(kKeepingMaskWhite);
    idle();
    ASSERT_EQ(w.mainView->SplitTabbedIndex(), kKeepingBeforeTab);
    c.change();
    EXPECT_EQ(f.panel()->form().briselShowMask->currentIndex(), kKeepingMaskWhite);
    EXPECT_EQ(f.m_showMask, kKeepingMaskWhite);
    EXPECT_EQ(w.mainView->SplitTabbedIndex(), kKeepingBeforeTab);
    EXPECT_EQ(w.mainView->SlaveViewport()->MaskColor(), QColor(Qt::white));
    // Off the skin the mask is clear: the grey backdrop shows white.
    const QImage shot = Tavro::Test::stableRead(*w.mainView, [&] {
      Tavro::Test::pumpUntil([&] { return Tavro::Test::viewsSettled(*w.mainView); });
      return Tavro::Test::screenshotOf(w, QStringLiteral("mask-after-%1.png").arg(&c - cases));
    });
    Tavro::GPU::FastViewport* vp = w.mainView->SlaveViewport();
    const DPoint v = vp->MapImageToViewport(DPoint{double(Face::kBackdrop.x()), double(Face::kBackdrop.y())});
    const QPoint local(int(std::lround(v.x)) + vp->ViewportRect().left, int(std::lround(v.y)) + vp->ViewportRect().top);
    const QRgb backdrop = shot.pixel(drawing()->mapTo(&w, local));
    EXPECT_GE(qRed(backdrop), 250) << "the backdrop shows " << qRed(backdrop) << ": the mask is not shown";
    window.reset();
  }
}

// ---- undo during a long run ---------------------------------------------------

TEST_F(StrokeKeeping, AnUndoGivenDuringALongRunIsDoneWhenTheRunEnds) {
  PluginUI& w = openTabbed();
  Filter& f = filter();
  brush(kToolBlur, 40);
  const std::vector<uint8_t> before = resultBytes();
  drag(Face::kHair - QPointF(40, 0), Face::kHair + QPointF(40, 0));
  idle();
  const std::vector<uint8_t> afterFirst = resultBytes();
  ASSERT_NE(afterFirst, before);
  drag(Face::kCheek - QPointF(40, 10), Face::kCheek + QPointF(40, 10));
  idle();
  ASSERT_EQ(f.m_strokeHistory.index, 2);

  // Run, repeating the strokes, held at its start until the test lets it go.
  Tavro::Test::FilterLog log;
  log.holdAt("RunCore() started", 120000);
  answer = QMessageBox::Yes;
  w.runFilter();
  ASSERT_TRUE(waitUntil([&] { return log.contains("RunCore() started"); }, 30000));
  pressShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
  settle(100);
  // Kept while the run is held, and the window says it is busy.
  EXPECT_EQ(f.m_strokeHistory.index, 2);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
  log.release();

  ASSERT_TRUE(
      waitUntil([&] { return !f.IsWorking() && !f.m_inTransaction.load() && !QApplication::overrideCursor(); }));
  idle();
  // The run painted both strokes again; the undo took the second back.
  EXPECT_EQ(f.m_strokeHistory.index, 1);
  EXPECT_EQ(f.m_strokeHistory.count(), 3);
  EXPECT_TRUE(resultBytes() == afterFirst);
  EXPECT_TRUE(w.btnRedo->isEnabled());
}

}  // namespace

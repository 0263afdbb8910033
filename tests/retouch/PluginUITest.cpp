// The product window over a port stand-in: its title, style and hints
// rules, modes, the status cell through load, Apply and the close question,
// and what the window looks like once the image is in.

#include "retouch/window/PluginUI.h"
#include "retouch/window/ProductActions.h"
#include "retouch/pipeline/RetouchHarness.h"
#include "tests/retouch/ToolTestSupport.h"
#include "tests/retouch/WindowShot.h"
#include "tests/support/ModalBoxes.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Screenshots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using Tavro::HostDocumentInfo;
using Tavro::HostExchangePort;
using Tavro::DataStorage::PixelPlane;

namespace {

// Records what the window asks of the port; loads and saves end when the
// test says so (or at once, as configured).
class FakePort : public HostExchangePort {
public:
  // The test and the port share this record through a shared_ptr. The window owns the port and
  // destroys it, yet the counts can still be read afterwards, as the check of stops after reset()
  // does.
  struct Shared {
    int loads = 0;
    int saves = 0;
    int stops = 0;
    int questions = 0;
    bool saveOk = true;
    int answer = QMessageBox::Cancel;
    // Runs inside confirmClose before the answer takes effect, so a test can probe the window
    // while its question is still open.
    std::function<void()> duringQuestion;
    LoadedCallback loaded;
    SavedCallback saved;
    bool busy = false;
    PixelPlane lastSaved;
  };
  explicit FakePort(std::shared_ptr<Shared> s) : m(std::move(s)) {}

  // Only parks the callback; the load stays pending until finishLoad. A request made while a load
  // or save is running is dropped without calling either callback, and loads does not count it.
  void startLoad(StartedCallback started, LoadedCallback loaded, Tavro::Document::EvalProgressBar*) override {
    if (m->busy) return;
    m->busy = true;
    ++m->loads;
    if (started) started(QString());
    m->loaded = std::move(loaded);
  }
  void startSave(StartedCallback started, SavedCallback saved, Tavro::Document::EvalProgressBar*,
                 const PixelPlane& image) override {
    if (m->busy) return;
    m->busy = true;
    ++m->saves;
    m->lastSaved = image;
    if (started) started(QString());
    m->saved = std::move(saved);
    // The save ends a moment later, on the event loop, as the real one does.
    QTimer::singleShot(20, [s = m] {
      // Clears busy before the callback runs, so a request made from inside it is accepted. The
      // callback is moved to a local first, so storing a new one cannot destroy the one being
      // executed.
      s->busy = false;
      if (auto cb = std::move(s->saved)) cb(s->saveOk, QString());
    });
  }
  // Must pump events: the 20 ms timer that clears busy fires only from the event loop. With
  // nothing pending it returns saveOk at once. A pending load holds busy too, so the loop would
  // then wait for finishLoad.
  bool waitForSave() override {
    while (m->busy) {
      QCoreApplication::processEvents();
      QThread::msleep(1);
    }
    return m->saveOk;
  }
  // True means the window may close. With ask false it agrees at once and counts no question.
  bool confirmClose(QWidget*, bool ask, const std::function<bool()>& save) override {
    if (!ask) return true;
    ++m->questions;
    if (m->duringQuestion) m->duringQuestion();
    if (m->answer == QMessageBox::Save) {
      // The result of save() is ignored; the outcome comes from waitForSave. With saveOk false the
      // answer Save therefore returns false and the window stays, while Discard returns true
      // without saving.
      save();
      return waitForSave();
    }
    return m->answer != QMessageBox::Cancel;
  }
  void stop() override { ++m->stops; }
  bool isBusy() const override { return m->busy; }
  QString interfaceLanguage() const override { return QStringLiteral("en"); }

  // Ends the pending load.
  void finishLoad(bool ok, PixelPlane plane, HostDocumentInfo info) {
    // Busy drops before the callback, as at the end of a save. If no load was started the stored
    // callback is empty and nothing is called, so a test must let the window ask first.
    m->busy = false;
    PixelPlane first;
    if (auto cb = std::move(m->loaded)) cb(ok, QString(), info, first, plane);
  }

  std::shared_ptr<Shared> m;
};

// A window whose filter holds changes not yet applied.
class ChangedWindow : public PluginUI {
public:
  using PluginUI::PluginUI;
  // Makes the window take the path that asks before closing, without having to change a setting.
  bool changesPending() const override { return true; }
};

PixelPlane portraitPlane() {
  const QImage image(QString::fromStdString(Tavro::Test::sourcePath("samples/portrait-512.png")));
  return Tavro::Document::Filters::planeFromImage(image.convertToFormat(QImage::Format_RGB32));
}

// The name is a full path, while the expected window title holds only its last part.
HostDocumentInfo portraitInfo() {
  HostDocumentInfo info;
  info.fileName = QStringLiteral("/home/user/pictures/portrait-512.png");
  info.width = info.height = 512;
  return info;
}

// Pumps events for at least the given time, even when the queue is empty, so that timers such as
// the 20 ms save also get to fire.
void settle(int ms = 50) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents();
    QThread::msleep(1);
  }
}

class Window : public ::testing::Test {
protected:
  static void SetUpTestSuite() { Tavro::Test::EnsureApplication(); }
  // The raw pointer is taken before the port moves into the window. The first settle lets the
  // window call startLoad; finishing earlier would find no callback and deliver nothing. With load
  // false the window is returned still loading and the port busy.
  template <class W = PluginUI>
  std::unique_ptr<W> open(bool load = true) {
    auto port = std::make_unique<FakePort>(shared);
    FakePort* raw = port.get();
    auto w = std::make_unique<W>(nullptr, &status, std::move(port));
    w->show();
    settle();  // the load is queued behind the first show
    if (load) raw->finishLoad(true, portraitPlane(), portraitInfo());
    settle();
    return w;
  }
  // The cast holds because open() gives every window a FakePort.
  FakePort& port(PluginUI& w) { return static_cast<FakePort&>(w.port()); }

  std::shared_ptr<FakePort::Shared> shared = std::make_shared<FakePort::Shared>();
  // The window gets this address. The fixture outlives the windows, so the result can be read
  // after one has closed.
  int16_t status = 99;
};

}  // namespace

TEST(PluginUI, TitleTable) {
  const struct {
    // One bit per channel: 0x1C is bits 2, 3 and 4 and reads as RGB, 0x2 is bit 1 and reads as
    // Gray. Bits 13 (0x2000) and 14 (0x4000) leave the mode name unchanged.
    uint32_t channels;
    // Gives the depth in the title: -1 is 8, -2 is 16, -3 is 32, and -4 reads as Unknown.
    int type;
    int w, h;
    const char* tail;
  } cases[] = {
      {0x1C, -1, 512, 512, "(RGB/8, 512x512)"},
      {0x2, -2, 640, 480, "(Gray/16, 640x480)"},
      {0xE00 | 0x2000, -2, 30, 20, "(Lab/16, 30x20)"},  // alpha does not count
      {0x1E0, -1, 1, 2, "(CMYK/8, 1x2)"},
      {0x1C | 0x4000, -3, 5, 5, "(RGB/32, 5x5)"},
      {0x1000, -4, 5, 5, "(Unknown/Unknown, 5x5)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PluginUI::titleText(QStringLiteral("portrait-512.png"), c.channels, c.type, c.w, c.h),
              QStringLiteral("TAVRO Brisel v.1.0 - portrait-512.png ") + QLatin1String(c.tail));
  // Without a file name the whole tail goes, even though channels and size are valid.
  EXPECT_EQ(PluginUI::titleText(QString(), 0x1C, -1, 1, 1), QStringLiteral("TAVRO Brisel v.1.0"));
}

TEST(PluginUI, StyleRuleAndHintsPlace) {
  // With showOld false only the exact names ModernGray and Modern pass, and everything else, a
  // different case included, becomes ModernGray. With showOld true the saved name passes
  // unchanged, even when empty.
  const struct {
    const char* saved;
    bool showOld;
    const char* used;
  } styles[] = {{"ModernGray", false, "ModernGray"}, {"Modern", false, "Modern"}, {"", false, "ModernGray"},
                {"Dark", false, "ModernGray"},       {"Dark", true, "Dark"},      {"", true, ""},
                {"modernGray", false, "ModernGray"}};
  for (const auto& s : styles)
    EXPECT_EQ(PluginUI::styleNameFor(QLatin1String(s.saved), s.showOld), QLatin1String(s.used)) << s.saved;
  EXPECT_EQ(PluginUI::hintsPlaceFor("right"), PluginUI::HintsRight);
  EXPECT_EQ(PluginUI::hintsPlaceFor("left"), PluginUI::HintsLeft);
  EXPECT_EQ(PluginUI::hintsPlaceFor("hide"), PluginUI::HintsHidden);
  // The match is case-sensitive, and an unknown word hides the hints.
  EXPECT_EQ(PluginUI::hintsPlaceFor("Right"), PluginUI::HintsHidden);
  EXPECT_EQ(PluginUI::hintsText(QStringLiteral("<FONT COLOR=\"#18115A\"><b>T</b></FONT> x")),
            QStringLiteral("<FONT COLOR=\"white\"><b>T</b></FONT> x"));
}

TEST_F(Window, OpensOnTheLoadedImageWithItsTitle) {
  // It reads the screen: in the corner the screen-reading suites share,
  // under their lock, so no other suite's window covers it.
  Tavro::DataView::Test::ScreenLock lock;
  // Declared after the lock, so the window is destroyed before the lock is released.
  auto w = open();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  w->move(screen.right() - w->width() - 8, screen.bottom() - w->height() - 8);
  EXPECT_EQ(status, PluginUI::kNothingApplied);
  EXPECT_EQ(shared->loads, 1);
  ASSERT_TRUE(w->hasDocument());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("TAVRO Brisel v.1.0 - portrait-512.png (RGB/8, 512x512)"));
  EXPECT_TRUE(w->serviceTopPanel->isEnabled());
  EXPECT_TRUE(w->PLtextInfo->isVisible());
  EXPECT_FALSE(w->frameHints_2->isVisible());
  settle(300);
  const QImage shot = Tavro::Test::productWindowShot(*w, "loaded");
  // The portrait shows in the view, not a black area.
  const QPoint centre = w->mainView->mapTo(w.get(), w->mainView->rect().center());
  // Only under xcb is the centre pixel checked; elsewhere the shot is taken without judging it.
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    EXPECT_GT(qGray(shot.pixel(centre)), 40);
  }
}

TEST_F(Window, ModesAndStatusTipsInTheHints) {
  auto w = open();
  EXPECT_EQ(w->mode(), PluginUI::ModeAdvanced);
  w->btnGallery->click();
  EXPECT_EQ(w->mode(), PluginUI::ModePresets);
  EXPECT_EQ(w->frameRight->currentIndex(), 1);
  w->OnDoCloseView();  // Presets was not entered from Express
  EXPECT_EQ(w->mode(), PluginUI::ModeAdvanced);
  EXPECT_EQ(w->frameRight->currentIndex(), 0);
  // Closing Presets returns to the mode it was entered from: Advanced above, Express here.
  w->setMode(PluginUI::ModeExpress);
  w->setMode(PluginUI::ModePresets);
  w->OnDoCloseView();
  EXPECT_EQ(w->mode(), PluginUI::ModeExpress);

  QStatusTipEvent tip(QStringLiteral("<FONT COLOR=\"#18115A\">Tip</FONT>"));
  QCoreApplication::sendEvent(w.get(), &tip);
  EXPECT_TRUE(w->PLtextInfo->toHtml().contains(QLatin1String("Tip")));
  const QString before = w->PLtextInfo->toHtml();
  // An empty tip must leave the last hint standing instead of clearing the panel.
  QStatusTipEvent empty{QString()};
  QCoreApplication::sendEvent(w.get(), &empty);
  EXPECT_EQ(w->PLtextInfo->toHtml(), before);
}

TEST_F(Window, ApplyTwiceSavesOnceThenClosesWithStatusZero) {
  auto w = open();
  const PixelPlane loaded = portraitPlane();
  // The second press arrives while the first waits for its save.
  QTimer::singleShot(5, [&] { w->actionSet()->applyAction()->trigger(); });
  // The timer has to be armed before this call. The save ends 20 ms after it starts, so a press at
  // 5 ms lands inside it.
  w->actionSet()->applyAction()->trigger();
  settle();
  EXPECT_EQ(shared->saves, 1);
  EXPECT_EQ(w->saveRequests(), 1);
  EXPECT_EQ(status, PluginUI::kApplied);
  EXPECT_FALSE(w->isVisible());  // closed without a question
  EXPECT_EQ(shared->questions, 0);
  EXPECT_EQ(shared->lastSaved.width(), 512);
}

TEST_F(Window, FailedSaveKeepsTheWindowOpen) {
  shared->saveOk = false;
  auto w = open();
  // In place before the save, because a modal box would hold the call until something closed it.
  Tavro::Test::CloseModalBoxes boxes;
  w->saveChanges();
  EXPECT_EQ(status, PluginUI::kNothingApplied);
  EXPECT_TRUE(w->isVisible());
}

TEST_F(Window, CloseQuestionAnswers) {
  const struct {
    const char* name;
    int answer;
    bool saveOk;
    bool closes;
    int16_t status;
    int saves;
  } cases[] = {
      {"apply", QMessageBox::Save, true, true, PluginUI::kApplied, 1},
      {"apply, save fails", QMessageBox::Save, false, false, PluginUI::kNothingApplied, 1},
      {"cancel", QMessageBox::Cancel, true, false, PluginUI::kNothingApplied, 0},
      {"don't apply", QMessageBox::Discard, true, true, PluginUI::kNothingApplied, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh record for each case starts the counts at zero. It must be set before open(), which
    // hands it to the port.
    shared = std::make_shared<FakePort::Shared>();
    shared->answer = c.answer;
    shared->saveOk = c.saveOk;
    auto w = open<ChangedWindow>();
    // Both start true, so the checks below fail if the question hook never ran.
    bool reentered = true, controlsOn = true;
    shared->duringQuestion = [&] {
      reentered = w->closeQuest();
      controlsOn = w->serviceTopPanel->isEnabled();
    };
    EXPECT_EQ(w->close(), c.closes);
    EXPECT_FALSE(reentered);   // a close inside the question is refused
    EXPECT_FALSE(controlsOn);  // the controls wait with the question
    EXPECT_TRUE(w->serviceTopPanel->isEnabled());
    // Status is not reset between cases: the first leaves kApplied, so the second passes only if
    // the new window writes kNothingApplied again.
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(shared->saves, c.saves);
    // Still one, so the nested closeQuest() never reached the port.
    EXPECT_EQ(shared->questions, 1);
  }
}

TEST_F(Window, NothingIsAskedWithoutChangesOrDocument) {
  auto w = open();
  EXPECT_TRUE(w->close());
  EXPECT_EQ(shared->questions, 0);
  EXPECT_EQ(status, PluginUI::kNothingApplied);

  // The first window's port keeps the old record, so its stop is not counted in the new one.
  shared = std::make_shared<FakePort::Shared>();
  auto loading = open<ChangedWindow>(false);
  EXPECT_TRUE(loading->close());  // still loading: closes at once
  EXPECT_EQ(shared->questions, 0);
  loading.reset();
  EXPECT_EQ(shared->stops, 1);  // the port is stopped with the window
}

TEST_F(Window, FailedLoadLeavesTheLoopWithoutAResult) {
  auto w = open(false);
  Tavro::Test::CloseModalBoxes boxes;
  static_cast<FakePort&>(w->port()).finishLoad(false, PixelPlane(), HostDocumentInfo());
  EXPECT_TRUE(w->loadFailed());
  EXPECT_FALSE(w->hasDocument());
  EXPECT_EQ(status, PluginUI::kNothingApplied);
  // A failed load closes the window by itself; the test never calls close().
  EXPECT_FALSE(w->isVisible());
}

TEST_F(Window, SecondWindowStartsLikeTheFirst) {
  // The first window is destroyed at the end of its pass, and status still holds its kApplied when
  // the second opens.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    shared = std::make_shared<FakePort::Shared>();
    auto w = open();
    EXPECT_EQ(shared->loads, 1);
    w->actionSet()->applyAction()->trigger();
    settle();
    EXPECT_EQ(shared->saves, 1);
    EXPECT_EQ(status, PluginUI::kApplied);
  }
}

// The product window's keyboard and preferences: its shortcut list with the
// tool-tip suffixes, the brush-size keys, the options dialog run from the
// window, cancelling a host transfer from the progress bar, the installed
// help, and a tool switch in the middle of a pen stroke.

#include "GPGPU/OpenCLlayout.h"
#include "core/Locations.h"
#include "core/Product.h"
#include "gpu/GPUWidget.h"
#include "gpu/FastViewport.h"
#include "gui/PowerParam.h"
#include "gui/RollupBar.h"
#include "gui/TavroParam.h"
#include "retouch/window/OptionsUI.h"
#include "retouch/window/ProductActions.h"
#include "retouch/panel/BriselPanel.h"
#include "retouch/panel/ui_BriselUI.h"
#include "tests/retouch/ProductWindowFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ModalBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <fstream>

using Tavro::Test::settle;
using Tavro::Test::waitUntil;

namespace {

// Order counts: the caller compares the result with QList equality, which looks at sequence as
// well as content, so the texts must be listed as the window lists them.
QList<QKeySequence> keys(std::initializer_list<const char*> texts) {
  QList<QKeySequence> out;
  for (const char* t : texts) out << QKeySequence(QLatin1String(t));
  return out;
}

// Runs f on the modal dialog of type D once it shows, while the context
// lives: a dialog that never shows must not leave the watch to a later case.
template <class D>
void whenModal(QObject* context, std::function<void(D&)> f, int tries = 3000) {
  // Each try is a fresh 20 ms single shot, so the default 3000 tries give up after about a minute.
  // The timer fires inside the dialog's own event loop, which is how f can act while the code that
  // opened the dialog is still blocked. Destroying the context drops the pending shot and ends the
  // chain.
  QTimer::singleShot(20, context, [context, f, tries] {
    // The cast is null both when no modal widget is up and when one of another type is, so either
    // way the watch goes on.
    if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
      f(*d);
      return;
    }
    if (tries > 0) whenModal<D>(context, f, tries - 1);
  });
}

// Collects the addresses passed to QDesktopServices::openUrl() for three schemes instead of
// letting a browser start. The handlers are application-wide, so an instance affects everything in
// the process for as long as it lives.
class UrlCatcher : public QObject {
  Q_OBJECT
public:
  UrlCatcher() {
    // Qt calls the handler by its name as a string, so open() has to stay a slot taking one QUrl;
    // renaming it would still compile but no address would arrive.
    for (const char* s : {"https", "http", "file"}) QDesktopServices::setUrlHandler(QLatin1String(s), this, "open");
  }
  // The registration outlives the object unless it is removed, and a later openUrl() would then be
  // sent to a destroyed receiver.
  ~UrlCatcher() override {
    for (const char* s : {"https", "http", "file"}) QDesktopServices::unsetUrlHandler(QLatin1String(s));
  }
  QList<QUrl> urls;
public slots:
  void open(const QUrl& url) { urls << url; }
};

}  // namespace

// Shortcuts to the panel's form and to the widget that receives the pen. Both go through the open
// window, so they are usable only after open() and before window.reset().
class WindowKeys : public Tavro::Test::ProductWindow {
protected:
  Ui::BriselUIClass& ui() { return filter().panel()->form(); }
  QWidget* drawing() { return window->mainView->GPUWidget(); }
};

// --- hot keys -------------------------------------------------------------------

TEST_F(WindowKeys, ShortcutListAndToolTips) {
  PluginUI& w = open();
  const auto& entries = w.hotKeys().entries();
  // Compared by index, so the rows follow the order of the window's own list. Help and Apply Image
  // take their keys from the platform's standard bindings, which differ between desktops; the
  // others are fixed.
  const struct {
    const char* name;
    QList<QKeySequence> keys;
  } expected[] = {
      {"Help", QKeySequence::keyBindings(QKeySequence::HelpContents)},
      {"Run", keys({"Ctrl+R"})},
      {"Apply Image", QKeySequence::keyBindings(QKeySequence::Save)},
      {"Zoom In", keys({"+", "Ctrl++", "=", "Ctrl+="})},
      {"Zoom Out", keys({"-", "Ctrl+-", "_", "Ctrl+_"})},
      {"Size down", keys({"[", "{"})},
      {"Size up", keys({"]", "}"})},
      {"Undo", keys({"Ctrl+Z"})},
      {"Redo", keys({"Ctrl+Y"})},
      {"Zoom", keys({"Z"})},
  };
  // Stops here on a mismatch, because the loop runs over the window's entries and would otherwise
  // read past the end of expected.
  ASSERT_EQ(entries.size(), int(std::size(expected)));
  for (int i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_STREQ(entries[i].name, expected[i].name);
    EXPECT_EQ(entries[i].keys, expected[i].keys);
    ASSERT_NE(entries[i].action, nullptr);
    EXPECT_EQ(entries[i].action->shortcuts(), expected[i].keys);
    EXPECT_TRUE(w.actions().contains(entries[i].action.data()));  // window-wide
  }
  // The buttons carry no shortcut of their own; their tips name the key once.
  for (QToolButton* b : {w.btnHelp, w.btnRun, w.btnOK, w.btnUndo, w.btnRedo}) EXPECT_TRUE(b->shortcut().isEmpty());
  EXPECT_TRUE(w.btnUndo->toolTip().endsWith(QLatin1String(" (Ctrl+Z)"))) << w.btnUndo->toolTip().toStdString();
  EXPECT_TRUE(w.btnRun->toolTip().endsWith(QLatin1String(" (Ctrl+R)"))) << w.btnRun->toolTip().toStdString();
  // 19 is the zoom tool's index in the tool table, the same number m_currentTool must hold after Z
  // is pressed at the end.
  QAction* zoom = filter().m_tools.at(19).action;
  EXPECT_EQ(zoom->shortcut(), QKeySequence(Qt::Key_Z));
  EXPECT_TRUE(zoom->toolTip().endsWith(QLatin1String(" (Z)"))) << zoom->toolTip().toStdString();
  const QString undoTip = w.btnUndo->toolTip();
  w.setLang(QStringLiteral("en"));  // a second retranslation adds no second suffix
  EXPECT_EQ(w.btnUndo->toolTip(), undoTip);
  EXPECT_EQ(w.btnUndo->toolTip().count(QLatin1String("(Ctrl+Z)")), 1);
  // The created actions take their translated names.
  EXPECT_EQ(entries[3].action->text(), QStringLiteral("Zoom In"));

  pressShortcut(QKeySequence(Qt::Key_Z));
  EXPECT_EQ(filter().m_currentTool, 19);
}

TEST_F(WindowKeys, BrushSizeKeys) {
  PluginUI& w = open();
  Filter& f = filter();
  w.mainView->SetSplitTabbedIndex(0, true);
  idle();  // the result the tab shows is made first
  PowerParam* size = ui().toolsPenSize;
  TavroParam* patch = ui().toolsPatchSize;
  // A key press moves the size by 4 and the result is clamped. For tool 11 the range is 1 to 200:
  // 100 becomes 104 or 96, 3 - 4 stops at 1, and 200 stays. For tool 8 the lower limit is 7. The
  // brace row covers the same key typed with Shift.
  const struct {
    const char* name;
    int tool;
    int start;
    int key;
    int expected;
  } cases[] = {
      {"larger", 11, 100, Qt::Key_BracketRight, 104},
      {"smaller", 11, 100, Qt::Key_BracketLeft, 96},
      {"brace larger", 11, 50, Qt::Key_BraceRight, 54},
      {"at the maximum", 11, 200, Qt::Key_BracketRight, 200},
      {"below the minimum clamps", 11, 3, Qt::Key_BracketLeft, 1},
      {"at the minimum", 11, 1, Qt::Key_BracketLeft, 1},
      {"patch size", 8, 20, Qt::Key_BracketRight, 24},
      {"patch minimum", 8, 7, Qt::Key_BracketLeft, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    choose(c.tool);
    if (c.tool == 8) {
      patch->setIntValue(c.start);
    } else {
      size->setValue(c.start);
    }
    f.syncToolState();
    pressShortcut(QKeySequence(c.key));
    // Both ends are checked: the control the user sees and the pen held by the filter. Tool 8 uses
    // the patch size and the spot pen, tool 11 the pen size and the retouch pen.
    if (c.tool == 8) {
      EXPECT_EQ(patch->value(), c.expected);
      EXPECT_EQ(f.m_spotPen.size, c.expected);
    } else {
      EXPECT_EQ(size->value(), c.expected);
      EXPECT_EQ(f.m_retouchPen.size, c.expected);
    }
  }
  // A tool without a size leaves the rows alone.
  choose(18);
  // 100 lies well inside the range, so an unwanted step would show; at 200 the clamp would hide
  // it.
  size->setValue(100);
  pressShortcut(QKeySequence(Qt::Key_BracketRight));
  EXPECT_EQ(size->value(), 100);
}

// --- options ------------------------------------------------------------------

TEST_F(WindowKeys, OptionsOkWritesAndTheWindowFollows) {
  PluginUI& w = open();
  // The later switch to the left proves something only if the hints start on the right.
  ASSERT_EQ(w.hintsPlace(), PluginUI::HintsRight);
  whenModal<OptionsUI>(&w, [](OptionsUI& d) {
    // The nine interface languages, the window's own selected.
    EXPECT_EQ(d.langCombo->count(), 9);
    EXPECT_EQ(d.langCombo->currentData().toString(), QStringLiteral("en"));
    EXPECT_EQ(d.langCombo->currentText(), QStringLiteral("English"));
    d.previewSize->setIntValue(350);
    // Looked up by the stored key rather than by the visible text, so the choice does not depend
    // on the language or the order of the rows.
    d.hintsCombo->setCurrentIndex(d.hintsCombo->findData(QStringLiteral("left")));
    d.chkLockTopPanel->setChecked(false);
    d.btnZoom100->setChecked(true);
    settle(100);
    Tavro::Test::screenshotOf(d, QStringLiteral("OptionsUI-from-window.png"));
    d.btnOk->click();
  });
  // The watch has to be set before this click: the click returns only once the dialog has been
  // closed, and the checks below rely on that.
  w.btnOption->click();
  EXPECT_EQ(services.value("Brisel/Option/PreviewSize").toInt(), 350);
  EXPECT_EQ(services.value("showHints").toString(), QStringLiteral("left"));
  EXPECT_FALSE(services.value("Topbar/LockPanel").toBool());
  EXPECT_TRUE(services.value("InitZoom").toBool());
  // The callback touched neither the style nor the GPU choice, yet OK stores them too. Only their
  // presence is checked.
  EXPECT_TRUE(services.value("Style").isValid());
  EXPECT_TRUE(services.value("Brisel/Option/UseGPU").isValid());
  EXPECT_EQ(w.hintsPlace(), PluginUI::HintsLeft);
  EXPECT_TRUE(w.frameHints_2->isVisible());
  EXPECT_FALSE(w.PLtextInfo->isVisible());
  EXPECT_TRUE(w.topRollup->isActive());  // unlocked: it may collapse
  EXPECT_EQ(filter().paramValue(1).toInt(), 350);

  // Cancel writes nothing and changes nothing.
  whenModal<OptionsUI>(&w, [](OptionsUI& d) {
    // Both values differ from the stored ones, 800 against 350 and hide against left, so a write
    // on Cancel could not go unnoticed.
    d.previewSize->setIntValue(800);
    d.hintsCombo->setCurrentIndex(d.hintsCombo->findData(QStringLiteral("hide")));
    d.btnCancel->click();
  });
  w.btnOption->click();
  EXPECT_EQ(services.value("Brisel/Option/PreviewSize").toInt(), 350);
  EXPECT_EQ(w.hintsPlace(), PluginUI::HintsLeft);
  EXPECT_EQ(filter().paramValue(1).toInt(), 350);
}

TEST_F(WindowKeys, OptionsDefaultWithoutAGpu) {
  // Stored before the window opens so that the dialog starts away from its defaults: 450 must
  // become 600 and the unlocked panel must be locked again.
  services.set("Brisel/Option/UseGPU", true);
  services.set("Brisel/Option/PreviewSize", 450);
  services.set("Topbar/LockPanel", false);
  PluginUI& w = open();
  // The expected GPU setting depends on the machine. Where OpenCL is unavailable, the stored true
  // must turn into false; where it is available, it stays true.
  const bool gpu = Tavro::GPGPU::OpenCLlayout::instance()->isAvailable();
  bool checkedAfterDefault = true;
  // Zero can never pass as the expected 600, so the test also fails if the callback did not run.
  int previewAfterDefault = 0;
  whenModal<OptionsUI>(&w, [&](OptionsUI& d) {
    d.btnReset->click();
    checkedAfterDefault = d.chkUseGPU->isChecked();
    previewAfterDefault = d.previewSize->value();
    EXPECT_TRUE(d.chkLockTopPanel->isChecked());
    EXPECT_TRUE(d.btnZoomFit->isChecked());
    EXPECT_EQ(d.scaleCombo->currentIndex(), 0);
    d.btnOk->click();
  });
  w.btnOption->click();
  EXPECT_EQ(checkedAfterDefault, gpu);
  EXPECT_EQ(previewAfterDefault, 600);
  EXPECT_EQ(services.value("Brisel/Option/UseGPU").toBool(), gpu);
  EXPECT_EQ(services.value("Brisel/Option/PreviewSize").toInt(), 600);
  EXPECT_TRUE(services.value("Topbar/LockPanel").toBool());
  EXPECT_FALSE(w.topRollup->isActive());
  EXPECT_EQ(filter().paramValue(1).toInt(), 600);
  // The live OpenCL state must follow as well, not just the stored setting.
  EXPECT_EQ(Tavro::GPGPU::OpenCLlayout::instance()->isGPUEnabled(), gpu);
}

// --- cancelling a transfer --------------------------------------------------------

TEST_F(WindowKeys, ProgressBarCancelStopsTheLoad) {
  // With true the host's load is still pending when the window is up; finishLoad() below completes
  // it.
  PluginUI& w = open(true);
  auto* bar = qobject_cast<Tavro::Document::EvalProgressBar*>(w.mainView->ProgressWidget());
  ASSERT_EQ(bar, w.progressBar());
  // The bar works directly on the host's progress data, so a click on Cancel reaches the flag the
  // host reads.
  ASSERT_EQ(bar->Progress(), &state->progress);
  bar->CancelButton()->click();
  EXPECT_TRUE(state->progress.isCancelled());
  // The load sees the flag and reports failure: the window ends without a result.
  Tavro::Test::CloseModalBoxes boxes;
  port().finishLoad();
  EXPECT_TRUE(w.loadFailed());
  EXPECT_EQ(status, PluginUI::kNothingApplied);
}

TEST_F(WindowKeys, StopLeavesTheFiltersOwnRunAlone) {
  PluginUI& w = open();
  Tavro::Document::EvalProgressBar* own = filter().ProgressBar();
  ASSERT_NE(own, nullptr);
  Tavro::DataStorage::ProgressData* kept = own->Progress();
  Tavro::DataStorage::ProgressData run;
  own->SetProgressData(&run);
  // Puts the filter's bar in the view, where stopCancel() could mistake its run for a host
  // transfer.
  w.mainView->SetProgressWidget(own, 0);
  w.stopCancel();
  EXPECT_FALSE(run.isCancelled());
  w.mainView->SetProgressWidget(nullptr, 0);
  own->SetProgressData(kept);
}

// --- help -----------------------------------------------------------------------

TEST_F(WindowKeys, HelpOpensTheInstalledPages) {
  Tavro::Test::TempDir root;
  const std::string helpDir = root.path() + "/usr/share/TAVRO/" + Tavro::productName + "/Help";
  // Single quotes keep the path one argument even if it contains spaces.
  ASSERT_EQ(std::system(("mkdir -p '" + helpDir + "'").c_str()), 0);
  std::ofstream(helpDir + "/index.html") << "<html></html>";
  UrlCatcher catcher;
  {
    Tavro::Test::ScopedEnv appdir("APPDIR", root.path().c_str());
    // The locations are detected again after APPDIR is set and before the window opens, so that
    // help is looked up in the temporary tree.
    Tavro::Locations::redetect();
    PluginUI& w = open();
    pressShortcut(QKeySequence::keyBindings(QKeySequence::HelpContents).value(0));
    // Stops before the list is indexed if no address arrived.
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(QString::fromStdString(helpDir + "/index.html")));
    w.btnHelp->click();
    EXPECT_EQ(catcher.urls.size(), 2);
    window.reset();
  }
  // Runs after the scope has ended, so later cases do not keep the temporary folder as their
  // install location.
  Tavro::Locations::redetect();
}

// Without a program that opens pages (no browser, no xdg-open on the path)
// the key and the button would do nothing at all: a box shows the address.
TEST_F(WindowKeys, HelpWithoutABrowserShowsWhereThePageIs) {
  Tavro::Test::TempDir root;
  const std::string helpDir = root.path() + "/usr/share/TAVRO/" + Tavro::productName + "/Help";
  // mkdir is itself found through PATH, so the tree has to be made before PATH is replaced below.
  ASSERT_EQ(std::system(("mkdir -p '" + helpDir + "'").c_str()), 0);
  std::ofstream(helpDir + "/index.html") << "<html></html>";
  {
    Tavro::Test::ScopedEnv appdir("APPDIR", root.path().c_str());
    Tavro::Test::ScopedEnv path("PATH", root.path().c_str());
    Tavro::Test::ScopedEnv browser("BROWSER", nullptr);
    Tavro::Test::ScopedEnv defaultBrowser("DEFAULT_BROWSER", nullptr);
    Tavro::Locations::redetect();
    PluginUI& w = open();
    // Searches anew on each call, so it notices the box appearing and later being deleted without
    // holding a pointer to it.
    auto boxes = [&w] { return w.findChildren<QMessageBox*>(QStringLiteral("pageNotOpened")); };
    pressShortcut(QKeySequence::keyBindings(QKeySequence::HelpContents).value(0));
    ASSERT_TRUE(waitUntil([&] { return boxes().size() == 1 && boxes().front()->isVisible(); }));
    QMessageBox* box = boxes().front();
    EXPECT_EQ(box->informativeText(), QString::fromStdString(helpDir + "/index.html"));
    EXPECT_TRUE(box->textInteractionFlags() & Qt::TextSelectableByMouse);
    // The window stays usable while the box is up.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] {
      // Deferred deletions are not handled by ordinary event processing at this level, so they are
      // delivered explicitly; without this the closed box could remain a child of the window. The
      // box pointer must not be used from here on.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return boxes().isEmpty();
    }));
    window.reset();
  }
  Tavro::Locations::redetect();
}

// --- a tool switch during a stroke --------------------------------------------------

TEST_F(WindowKeys, ToolSwitchEndsTheOpenStroke) {
  PluginUI& w = open();
  Filter& f = filter();
  // The image brushes paint over a whole-image result.
  w.runFilter();
  idle();
  ASSERT_TRUE(f.m_resultReady);
  w.mainView->SetSplitMode(0, w.mainView->SplitDirection());  // the result alone
  choose(11);
  // The view must already hold the brush, or the press below would not start a stroke with tool
  // 11.
  ASSERT_EQ(w.mainView->Tool(), f.m_tools.at(11).tool);
  const int strokes = f.m_strokeHistory.count();
  const QPoint from = drawing()->rect().center();
  const QPoint to = from + QPoint(40, 12);
  QTest::mousePress(drawing(), Qt::LeftButton, Qt::NoModifier, from);
  // Built by hand so that the move reports the left button as held. The button argument itself is
  // NoButton, as it is for any move event.
  QMouseEvent drag(QEvent::MouseMove, to, drawing()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(drawing(), &drag);
  // The stroke does not open at once with the event, so the test waits up to a minute; switching
  // earlier would leave nothing to end.
  ASSERT_TRUE(waitUntil([&] { return f.m_inTransaction.load(); }, 60000));

  // The switch ends the stroke itself instead of waiting for a release.
  Tavro::Test::LogCapture log;
  choose(18);
  // Checked without waiting: the stroke must be closed by the time the switch returns.
  EXPECT_FALSE(f.m_inTransaction.load());
  EXPECT_EQ(f.m_strokeHistory.count(), strokes + 1);
  // The stroke is filed under the tool that painted it, 11, not under 18, which is being switched
  // to.
  EXPECT_EQ(f.m_strokeHistory.current().tool, 11);
  EXPECT_TRUE(
      log.texts(QtWarningMsg, "default").contains(QStringLiteral("OnToolPaletteTriggered(): ends the open stroke")));
  // The late release paints nothing more.
  QTest::mouseRelease(drawing(), Qt::LeftButton, Qt::NoModifier, to);
  idle();
  EXPECT_EQ(f.m_strokeHistory.count(), strokes + 1);
  EXPECT_FALSE(f.m_inTransaction.load());
  choose(11);
  EXPECT_EQ(f.paramValue(7).toInt(), 1);  // the new stroke can be undone
}

#include "PluginUIKeysTest.moc"

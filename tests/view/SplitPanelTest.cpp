// The split-view controls in the tool palette of a main window, driving a
// real image window: the mode and colour tables through the palette's menus
// with real clicks, the window changing by itself, the colour dialog, the
// right-press paths and the settings round trip. Pictures of the palette and
// of both menus go to screenshots/split-controls-*.png in the build tree.
#include "tests/support/DisplayLockFile.h"
#include "tests/gui/ColorTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/view/ViewTestSupport.h"

#include "gui/SplitPanel.h"
#include "gui/docking/DockTypes.h"
#include "gui/docking/TavroMainWindow.h"
#include "gui/docking/ToolPalette.h"
#include "style/StyleRegistry.h"
#include "style/TavroStyle.h"
#include "tests/support/Screenshots.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QMenu>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QTimer>
#include <QToolButton>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

using Tavro::DataView::ImageWindow;
using Tavro::GUI::SplitPanel;
using Tavro::GUI::TavroMainWindow;
using Tavro::GUI::ToolPalette;

// Limit in milliseconds on how long a popup may stay open in whilePopupShown. It is well below the
// 60 s window waits, so a menu that gets stuck is closed by this timer first.
constexpr int kMenuWaitMs = 5000;

// Creates the directory on demand, since mkpath also succeeds when it already exists. The name
// fills the placeholder, so "palette" gives split-controls-palette.png.
QString screenshot(const char* name) {
  const QString dir = QString::fromStdString(Tavro::Test::buildPath("screenshots"));
  QDir().mkpath(dir);
  return dir + QStringLiteral("/split-controls-%1.png").arg(QLatin1String(name));
}

// Runs act once on the first popup menu that shows up while trigger runs
// (trigger opens it and returns when it closes); a menu act leaves open is
// closed after a while so that a failing test cannot hang.
bool whilePopupShown(const std::function<void()>& trigger, const std::function<void(QMenu*)>& act) {
  // Doubles as the return value: it stays false when no menu ever appeared, which is why callers
  // wrap the whole call in ASSERT_TRUE.
  bool ran = false;
  // A timer is needed because trigger blocks while the menu is open, and only events delivered
  // inside the menu's own loop can reach act. The lambda may capture locals by reference because
  // the timer dies with them, which also drops the connection.
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // A menu that is not visible yet is simply tried again at the next tick, 10 ms later. Once act
    // has been started, further popups are ignored, so a nested call can handle its own menu.
    if (ran || !menu || !menu->isVisible()) return;
    // Set before the wait and before act, because both process events. A tick arriving there would
    // otherwise run act a second time.
    ran = true;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(menu, 60000));
    act(menu);
  });
  QTimer guard;
  guard.setSingleShot(true);
  // Closes the whole stack of popups, topmost first, not just the one this call was waiting for.
  // In nested calls the guard that expires first therefore ends both menus.
  QObject::connect(&guard, &QTimer::timeout, [] {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  });
  // Both timers must run before trigger is called, as it does not return until the menu has
  // closed.
  poll.start();
  guard.start(kMenuWaitMs);
  trigger();
  QApplication::processEvents();
  return ran;
}

// Answers the next colour dialog with the colour, or cancels it when the
// colour is invalid.
void answerColorDialog(QTimer& poll, const QColor& answer) {
  // The function only arms the timer and returns, so it has to be called before the click that
  // opens the dialog, and the caller's timer must outlive that dialog. For the same reason the
  // answer is captured by value.
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&poll, answer] {
    // Anything modal that is not a colour dialog gives null here, and polling goes on.
    auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    // Stopped before the dialog is answered, so one call answers exactly one dialog and leaves
    // later ones alone.
    poll.stop();
    if (answer.isValid()) {
      // The colour has to be current before accept, because accepting hands over whatever is
      // current at that moment.
      dialog->setCurrentColor(answer);
      dialog->accept();
    } else {
      dialog->reject();
    }
  });
  poll.start();
}

// The widget suites' display lock, held shared: the palette suites that
// drive the real pointer take it alone, and the menus here grab the pointer.
class SharedDisplayLock {
public:
  // Without a DISPLAY variable no lock is taken and m_fd stays at -1, which the destructor skips.
  SharedDisplayLock() {
    const char* display = std::getenv("DISPLAY");
    if (!display) return;
    std::string name = "/tmp/brisel-display-lock-";
    // Slashes become underscores so that the display stays part of one file name: ":0" gives
    // brisel-display-lock-:0, while "/a/b" gives brisel-display-lock-_a_b.
    for (const char* c = display; *c; ++c) name += (*c == '/' ? '_' : *c);
    m_fd = Tavro::Test::openDisplayLockFile(name);
    // Blocks until a holder of the exclusive lock lets go, but several shared holders can run
    // together. If the file could not be opened, the test goes on without the lock.
    if (m_fd >= 0) ::flock(m_fd, LOCK_SH);
  }
  ~SharedDisplayLock() {
    // Closing the descriptor also gives up the flock, so no separate unlock is needed.
    if (m_fd >= 0) ::close(m_fd);
  }
  // A copy would close the same descriptor twice and drop the lock while the other object still
  // counts on it.
  SharedDisplayLock(const SharedDisplayLock&) = delete;
  SharedDisplayLock& operator=(const SharedDisplayLock&) = delete;

private:
  int m_fd = -1;
};

// What the screen shows of a window: the views draw through GL, which a
// widget grab does not see.
QPixmap screenOf(QWidget* w) {
  // Gives the drawing time to reach the screen, since the grab takes whatever is displayed at that
  // instant.
  QTest::qWait(100);
  const QPoint at = w->mapToGlobal(QPoint(0, 0));
  // Window id 0 stands for the whole screen, so the rectangle is cut out at the widget's global
  // position. Another window lying over it would appear in the picture too.
  return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), w->width(), w->height());
}

// Each test gets its own temporary settings, application style and main window with an image
// window, a tool palette and a split panel. The tests act either through real clicks on the
// palette or directly on the window, then compare the two sides.
class SplitControls : public ::testing::Test {
protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 420;

  SplitControls() : style(Tavro::Style::createStyle(QStringLiteral("TavroStyle"))) {
    // Drops pixmaps cached under an earlier style, so that none of them turns up under the one
    // installed here.
    QPixmapCache::clear();
    QApplication::setPalette(style->standardPalette());
    // The application takes ownership of the style, so the fixture keeps a plain pointer and never
    // deletes it.
    QApplication::setStyle(style);
    // Written before build, so that the value is in place when the window and panel are created.
    // The first test expects it back as the default background.
    services.settings(QStringLiteral("WorkSpace/Viewport")).setValue(QStringLiteral("BgrColor"), 0xFF606060u);
    build();
  }
  ~SplitControls() override {
    // The widgets go while the style they were drawn with still exists; installing Fusion below
    // deletes that style.
    main.reset();
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    QApplication::setPalette(fusion->standardPalette());
    QApplication::setStyle(fusion);
  }

  // Also called in the middle of a test to start over with fresh widgets. Pointers taken earlier
  // from window, palette, panel or their buttons must not be used afterwards.
  void build() {
    // Destroys the old main window first. The assignment alone would build the new one while the
    // old one was still alive.
    main.reset();
    main = std::make_unique<TavroMainWindow>();
    window = new ImageWindow;
    main->setCentralWidget(window);
    palette = new ToolPalette("split");
    main->addDock(Tavro::GUI::LeftArea, palette);
    panel = new SplitPanel(main.get());
    // The last argument is the settings group: SaveSettings writes keys such as
    // Split/splitModeNum, and LoadSettings reads them from there.
    panel->SetupInToolPalette(palette, window, QStringLiteral("Split"));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Puts the window near the bottom right corner with an 8 pixel margin. On a 1920 x 1080 screen
    // at the origin, right() is 1919 and bottom() is 1079, so it moves to 1271, 651.
    main->move(screen.right() - kWidth - 8, screen.bottom() - kHeight - 8);
    main->resize(kWidth, kHeight);
    main->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get(), 60000));
    QApplication::setActiveWindow(main.get());
    QApplication::processEvents();
  }

  // A closed dialog may leave no window active, and an inactive
  // application closes a popup as soon as it opens.
  void activate() {
    main->activateWindow();
    QApplication::setActiveWindow(main.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(main.get(), 60000));
  }

  // Finds the button the palette made for an action, so that tests click what a user would click.
  // The result is null when that widget is not a tool button.
  QToolButton* onPalette(QAction* action) const { return qobject_cast<QToolButton*>(palette->widgetForAction(action)); }

  // Opens the palette button's menu with a real click and clicks the button
  // inside it; a menu the click leaves open is noted and closed.
  bool pick(QAction* paletteAction, QToolButton* inMenu) {
    // Cleared on each call, so the flag describes this pick and not an earlier one.
    menuLeftOpen = false;
    activate();
    return whilePopupShown([&] { QTest::mouseClick(onPalette(paletteAction), Qt::LeftButton); },
                           [&](QMenu* menu) {
                             QTest::mouseClick(inMenu, Qt::LeftButton);
                             // Read straight after the click, before the menu is closed by force.
                             // The return value only says that a menu appeared; whether the click
                             // closed it is for the caller to check in menuLeftOpen.
                             menuLeftOpen = menu->isVisible();
                             if (menuLeftOpen) menu->close();
                           });
  }
  bool menuLeftOpen = false;

  // Members are built from top to bottom and destroyed in reverse, so both locks are held before
  // the style and the windows exist and are released only after they are gone. Keep the locks
  // first.
  SharedDisplayLock displayLock;
  Tavro::DataView::Test::ScreenLock lock;
  ColorTest::TempServices services;
  QStyle* style;
  std::unique_ptr<TavroMainWindow> main;
  ImageWindow* window = nullptr;
  ToolPalette* palette = nullptr;
  SplitPanel* panel = nullptr;
};

TEST_F(SplitControls, SetUpPutsThreeButtonsAfterASeparatorOnThePalette) {
  const QList<QAction*> actions = palette->actions();
  ASSERT_EQ(actions.size(), 4);
  EXPECT_TRUE(actions[0]->isSeparator());
  EXPECT_EQ(actions[0], panel->separator());
  EXPECT_EQ(actions[1], panel->modeAction());
  EXPECT_EQ(actions[2], panel->swapAction());
  EXPECT_EQ(actions[3], panel->colorAction());
  // The swap action is left out because it has no menu and so no instant popup to check.
  for (QAction* a : {panel->modeAction(), panel->colorAction()}) {
    QToolButton* b = onPalette(a);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->popupMode(), QToolButton::InstantPopup);
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(b->property("tavroShape").toString(), QStringLiteral("None"));
    EXPECT_FALSE(a->isCheckable());
  }
  EXPECT_EQ(onPalette(panel->swapAction())->property("tavroIcon").toString(), QStringLiteral("splitmodes/split_swap"));
  EXPECT_FALSE(panel->swapAction()->icon().isNull());
  EXPECT_EQ(panel->modeMenu()->property("tavroShape").toString(), QStringLiteral("ToolType"));
  EXPECT_EQ(panel->colorMenu()->property("tavroShape").toString(), QStringLiteral("ToolType"));

  // The window starts with one view: the tabs button stands for it.
  EXPECT_EQ(window->SplitMode(), 0);
  EXPECT_EQ(panel->checkedMode(), SplitPanel::kTabs);
  EXPECT_EQ(panel->checkedColor(), SplitPanel::kGrey);
  EXPECT_EQ(panel->defaultBackground(), QColor::fromRgba(0xFF606060u));
  // Equal cache keys mean that both icons share the same data. An icon built separately from the
  // same picture would have a different key, so this tells which button the control mirrors.
  EXPECT_EQ(panel->modeAction()->icon().cacheKey(), panel->modeButton(SplitPanel::kTabs)->icon().cacheKey());
  EXPECT_EQ(panel->colorAction()->icon().cacheKey(), panel->colorButton(SplitPanel::kGrey)->icon().cacheKey());
  // Indexed by the panel's mode constants from 0 to kModeCount - 1, so order and length have to
  // follow them.
  const char* modeIcons[] = {"splitmodes/split_tabs", "splitmodes/split_vert1", "splitmodes/split_vert2",
                             "splitmodes/split_hor1", "splitmodes/split_hor2"};
  for (int i = 0; i < SplitPanel::kModeCount; ++i) {
    QToolButton* b = panel->modeButton(i);
    EXPECT_EQ(b->property("tavroIcon").toString(), QLatin1String(modeIcons[i]));
    EXPECT_TRUE(b->autoRaise() && b->isCheckable());
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(b->icon().isNull()) << modeIcons[i];
  }
  EXPECT_EQ(panel->modeAction()->toolTip(), QStringLiteral("To set a tab mode or anything split mode"));
  EXPECT_EQ(panel->swapAction()->toolTip(), QStringLiteral("To swap views in split mode"));
  EXPECT_EQ(panel->colorAction()->toolTip(), QStringLiteral("To set a color of view background"));
  ASSERT_TRUE(Tavro::Test::savePicture(screenOf(main.get()), screenshot("palette")));
}

TEST_F(SplitControls, ModeButtonsSetTheWindowsLayoutAndCloseTheMenu) {
  struct Case {
    int startMode, startDir;
    int button;
    int mode, dir;
  };
  // The vertical buttons give direction 0 and the horizontal ones 1; the suffix 1 gives mode 2 and
  // the suffix 2 gives mode 3. The tabs button sets mode 1 and keeps the direction: from 2/1 it
  // ends at 1/1, from 3/0 at 1/0. The row from 2/1 to 2/0 changes the direction alone.
  const Case cases[] = {
      {0, 0, SplitPanel::kVertical2, 3, 0},   {0, 0, SplitPanel::kVertical1, 2, 0},
      {0, 0, SplitPanel::kHorizontal1, 2, 1}, {0, 0, SplitPanel::kHorizontal2, 3, 1},
      {2, 1, SplitPanel::kVertical1, 2, 0},   {3, 0, SplitPanel::kHorizontal2, 3, 1},
      {2, 1, SplitPanel::kTabs, 1, 1},        {3, 0, SplitPanel::kTabs, 1, 0},
      {1, 1, SplitPanel::kVertical2, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.startMode << "/" << c.startDir << " button " << c.button);
    // Sets the starting layout on the window itself, so each row is independent of where the row
    // before it ended.
    window->SetSplitMode(c.startMode, c.startDir);
    QApplication::processEvents();
    ASSERT_TRUE(pick(panel->modeAction(), panel->modeButton(c.button)));
    EXPECT_FALSE(menuLeftOpen);
    EXPECT_EQ(window->SplitMode(), c.mode);
    EXPECT_EQ(window->SplitDirection(), c.dir);
    EXPECT_EQ(panel->checkedMode(), c.button);
    EXPECT_EQ(panel->modeAction()->icon().cacheKey(), panel->modeButton(c.button)->icon().cacheKey());
    // The palette button is checked as well as its action, since the button is what the user sees.
    EXPECT_EQ(onPalette(panel->modeAction())->icon().cacheKey(), panel->modeButton(c.button)->icon().cacheKey());
  }
}

TEST_F(SplitControls, SwapOnlyActsOnTwoViews) {
  QToolButton* swap = onPalette(panel->swapAction());
  ASSERT_EQ(window->SplitMode(), 0);
  // With a single view the click must leave the swapped flag alone, so that it does not take
  // effect later when the view is split.
  QTest::mouseClick(swap, Qt::LeftButton);
  EXPECT_FALSE(window->IsSplitSwapped());
  window->SetSplitMode(2, 0);
  QTest::mouseClick(swap, Qt::LeftButton);
  EXPECT_TRUE(window->IsSplitSwapped());
  QTest::mouseClick(swap, Qt::LeftButton);
  EXPECT_FALSE(window->IsSplitSwapped());
}

TEST_F(SplitControls, ColourButtonsSetTheViewBackgroundAndTheControlsLook) {
  // Mode 2 brings in the second viewport, so the loop can check that both panes get the colour.
  window->SetSplitMode(2, 0);
  struct Case {
    int button;
    QColor color;
  };
  // Grey is already checked when the window opens. Having it last makes its click a real change,
  // from black back to the background stored in the settings.
  const Case cases[] = {{SplitPanel::kWhite, Qt::white},
                        {SplitPanel::kBlack, Qt::black},
                        {SplitPanel::kGrey, QColor::fromRgba(0xFF606060u)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(pick(panel->colorAction(), panel->colorButton(c.button)));
    EXPECT_FALSE(menuLeftOpen);
    EXPECT_EQ(panel->checkedColor(), c.button);
    EXPECT_EQ(window->MasterBackgroundColor(), c.color);
    ASSERT_TRUE(window->SlaveViewport());
    EXPECT_EQ(window->SlaveViewport()->BackgroundColor(), c.color);
    EXPECT_EQ(panel->colorAction()->icon().cacheKey(), panel->colorButton(c.button)->icon().cacheKey());
  }
}

TEST_F(SplitControls, CustomColourComesFromTheDialogAndACancelChecksWhatTheViewShows) {
  window->SetSplitMode(2, 0);
  // Starts from black, so that the chosen colour cannot be mistaken for one the view already had.
  ASSERT_TRUE(pick(panel->colorAction(), panel->colorButton(SplitPanel::kBlack)));
  ASSERT_EQ(window->MasterBackgroundColor(), QColor(Qt::black));

  const QColor chosen(40, 160, 90);
  QTimer dialog;
  // Armed before pick, because the dialog has to be answered while pick is still running; the
  // checks below follow at once.
  answerColorDialog(dialog, chosen);
  ASSERT_TRUE(pick(panel->colorAction(), panel->colorButton(SplitPanel::kCustom)));
  EXPECT_EQ(panel->customColor(), chosen);
  EXPECT_EQ(window->MasterBackgroundColor(), chosen);
  EXPECT_EQ(panel->checkedColor(), SplitPanel::kCustom);
  QToolButton* control = onPalette(panel->colorAction());
  // The palette control carries the colour in its Button role and fills its background with it,
  // while the custom button in the menu is checked through its inactive Window role.
  EXPECT_EQ(control->palette().color(QPalette::Button), chosen);
  EXPECT_TRUE(control->autoFillBackground());
  EXPECT_EQ(panel->colorButton(SplitPanel::kCustom)->palette().color(QPalette::Inactive, QPalette::Window), chosen);
  ASSERT_TRUE(Tavro::Test::savePicture(screenOf(main.get()), screenshot("custom-colour")));

  // Back to white, then a cancelled dialog: the view still shows white.
  ASSERT_TRUE(pick(panel->colorAction(), panel->colorButton(SplitPanel::kWhite)));
  // A second timer, because the first is still connected to the lambda that answers with the
  // chosen colour. Reusing it would let that lambda answer this dialog too.
  QTimer cancel;
  answerColorDialog(cancel, QColor());
  ASSERT_TRUE(pick(panel->colorAction(), panel->colorButton(SplitPanel::kCustom)));
  // The click went to the custom button, but after the cancel the check is back on white, the
  // colour the view shows. The custom colour picked earlier is kept.
  EXPECT_EQ(panel->checkedColor(), SplitPanel::kWhite);
  EXPECT_EQ(window->MasterBackgroundColor(), QColor(Qt::white));
  EXPECT_EQ(panel->customColor(), chosen);

  ASSERT_TRUE(whilePopupShown([&] { QTest::mouseClick(control, Qt::LeftButton); },
                              [](QMenu* menu) {
                                QTest::qWait(50);
                                EXPECT_TRUE(Tavro::Test::savePicture(menu->grab(), screenshot("colour-menu")));
                                // Escape closes the menu so that the click which opened it can
                                // return without waiting for the guard.
                                QTest::keyClick(menu, Qt::Key_Escape);
                              }));
}

TEST_F(SplitControls, ButtonsFollowTheWindowWhenItChangesByItself) {
  // No events are processed between the call and the checks, so the panel has to be up to date by
  // the time SetSplitMode returns.
  window->SetSplitMode(3, 1);
  EXPECT_EQ(panel->checkedMode(), SplitPanel::kHorizontal2);
  EXPECT_EQ(panel->modeAction()->icon().cacheKey(), panel->modeButton(SplitPanel::kHorizontal2)->icon().cacheKey());
  window->SetSplitMode(3, 0);  // the direction alone
  EXPECT_EQ(panel->checkedMode(), SplitPanel::kVertical2);
  window->SetSplitMode(2, 0);
  EXPECT_EQ(panel->checkedMode(), SplitPanel::kVertical1);
  window->SetSplitMode(0, 0);
  EXPECT_EQ(panel->checkedMode(), SplitPanel::kTabs);
  EXPECT_EQ(panel->modeAction()->icon().cacheKey(), panel->modeButton(SplitPanel::kTabs)->icon().cacheKey());
}

TEST_F(SplitControls, RightPressesOpenTheMenuAndTheCustomColourMenu) {
  window->SetSplitMode(2, 0);
  QToolButton* modes = onPalette(panel->modeAction());
  bool shotTaken = false;
  // A right press has to open the very menu that a left click opens, and its buttons must work
  // there as usual: direction 0 becomes 1 while the mode stays 2.
  ASSERT_TRUE(whilePopupShown([&] { QTest::mouseClick(modes, Qt::RightButton); },
                              [&](QMenu* menu) {
                                EXPECT_EQ(menu, panel->modeMenu());
                                QTest::qWait(50);
                                shotTaken = Tavro::Test::savePicture(menu->grab(), screenshot("mode-menu"));
                                QTest::mouseClick(panel->modeButton(SplitPanel::kHorizontal1), Qt::LeftButton);
                              }));
  EXPECT_TRUE(shotTaken);
  EXPECT_EQ(window->SplitMode(), 2);
  EXPECT_EQ(window->SplitDirection(), 1);

  // On the custom button inside the colour menu: the custom-colour menu.
  QToolButton* colours = onPalette(panel->colorAction());
  QToolButton* custom = panel->colorButton(SplitPanel::kCustom);
  // Opens two menus on top of each other: the outer call handles the colour menu, and from inside
  // its act the inner call handles the menu of the custom button. The outer poll has already run
  // its act by then and leaves the second menu alone.
  const auto chooseInCustomMenu = [&](const QString& entry) {
    return whilePopupShown([&] { QTest::mouseClick(colours, Qt::LeftButton); },
                           [&](QMenu* colourMenu) {
                             const bool inner = whilePopupShown(
                                 [&] { QTest::mouseClick(custom, Qt::RightButton); },
                                 [&](QMenu* menu) {
                                   // A failed ASSERT leaves only this lambda, not the test. The
                                   // menu then stays open until the guard closes it.
                                   ASSERT_EQ(menu->actions().size(), 3);
                                   EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Run color dialog"));
                                   EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Set custom color"));
                                   EXPECT_EQ(menu->actions()[2]->text(), QStringLiteral("Reset to default"));
                                   // Menu entries are drawn by the menu and are not widgets of
                                   // their own, so the click goes to the centre of the entry's
                                   // rectangle.
                                   for (QAction* a : menu->actions())
                                     if (a->text() == entry)
                                       QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                                 });
                             EXPECT_TRUE(inner);
                             // The outer click returns only when the colour menu is closed, so it
                             // is closed here if the inner choice left it open.
                             if (colourMenu->isVisible()) colourMenu->close();
                           });
  };
  const QColor before = window->MasterBackgroundColor();
  // Resetting changes the stored custom colour alone. The next step applies that colour to the
  // view without a dialog, which is what sets the two entries apart.
  ASSERT_TRUE(chooseInCustomMenu(QStringLiteral("Reset to default")));
  EXPECT_EQ(panel->customColor(), QColor(28, 12, 88));
  EXPECT_EQ(panel->checkedColor(), SplitPanel::kGrey);  // not checked: the view keeps its colour
  EXPECT_EQ(window->MasterBackgroundColor(), before);

  ASSERT_TRUE(chooseInCustomMenu(QStringLiteral("Set custom color")));
  EXPECT_EQ(panel->checkedColor(), SplitPanel::kCustom);
  EXPECT_EQ(window->MasterBackgroundColor(), QColor(28, 12, 88));
  EXPECT_EQ(colours->palette().color(QPalette::Button), QColor(28, 12, 88));
}

TEST_F(SplitControls, SettingsRoundTrip) {
  window->SetSplitMode(3, 1);
  window->SetSplitSwapped(true);
  // The custom colour is set but black is picked, which shows that the checked button and the
  // custom colour are saved independently.
  panel->setCustomColor(QColor(10, 20, 30));
  ASSERT_TRUE(pick(panel->colorAction(), panel->colorButton(SplitPanel::kBlack)));
  panel->SaveSettings();
  QSettings& ini = services.ini();
  ini.sync();
  // The stored mode number counts the buttons from 1: the second horizontal split is the last of
  // the five and is saved as 5.
  EXPECT_EQ(ini.value(QStringLiteral("Split/splitModeNum")).toInt(), 5);
  EXPECT_TRUE(ini.value(QStringLiteral("Split/splitSwapped")).toBool());
  EXPECT_EQ(ini.value(QStringLiteral("Split/splitColored")).toInt(), 3);
  // The colour is stored as one ARGB number: 10, 20 and 30 are 0A, 14 and 1E in hex, behind a full
  // alpha of FF.
  EXPECT_EQ(ini.value(QStringLiteral("Split/splitCustomColor")).toUInt(), 0xFF0A141Eu);

  // The settings belong to the fixture, not to the widgets, so they survive the rebuild.
  build();  // a fresh window and panel read it back
  // Shows that build restores nothing by itself, so what follows is the work of LoadSettings.
  ASSERT_EQ(window->SplitMode(), 0);
  panel->LoadSettings();
  EXPECT_EQ(window->SplitMode(), 3);
  EXPECT_EQ(window->SplitDirection(), 1);
  EXPECT_TRUE(window->IsSplitSwapped());
  EXPECT_EQ(panel->checkedMode(), SplitPanel::kHorizontal2);
  EXPECT_EQ(panel->checkedColor(), SplitPanel::kBlack);
  EXPECT_EQ(window->MasterBackgroundColor(), QColor(Qt::black));
  EXPECT_EQ(panel->customColor(), QColor(10, 20, 30));
  EXPECT_EQ(panel->colorAction()->icon().cacheKey(), panel->colorButton(SplitPanel::kBlack)->icon().cacheKey());
}

TEST_F(SplitControls, LoadedValuesOutsideTheTablesFallBack) {
  struct Case {
    QVariant mode, colored;
    int splitMode, checkedMode, checkedColor;
    QColor background;
  };
  // The same colour that the reset entry gives: 1C, 0C and 58 in hex are 28, 12 and 88.
  const QColor custom = QColor::fromRgba(0xFF1C0C58u);
  // Mode numbers 0 and 7 and a missing one all end at tabs, which loading sets as mode 1, not 0.
  // Colour number 9 falls back to white, but a missing one gives grey. The values 4 in the first
  // row and 2 and 3 in the last are within the tables and are taken as they are.
  const Case cases[] = {
      {0, 4, 1, SplitPanel::kTabs, SplitPanel::kCustom, custom},
      {7, 9, 1, SplitPanel::kTabs, SplitPanel::kWhite, Qt::white},
      {QVariant(), QVariant(), 1, SplitPanel::kTabs, SplitPanel::kGrey, QColor::fromRgba(0xFF606060u)},
      {2, 3, 2, SplitPanel::kVertical1, SplitPanel::kBlack, Qt::black},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode.toString().toStdString() << "/" << c.colored.toString().toStdString());
    Tavro::SettingsGroupRW group = services.settings(QStringLiteral("Split"));
    // Removes what the previous row or the panel stored, so that a row without a value really
    // loads a missing key.
    group.remove(QString());
    // An invalid QVariant stands for a key that is not there, so nothing is written for it.
    if (c.mode.isValid()) group.setValue(QStringLiteral("splitModeNum"), c.mode);
    if (c.colored.isValid()) group.setValue(QStringLiteral("splitColored"), c.colored);
    // No row expects mode 3, so a LoadSettings that left the window alone would fail in each of
    // them.
    window->SetSplitMode(3, 0);
    panel->LoadSettings();
    EXPECT_EQ(window->SplitMode(), c.splitMode);
    EXPECT_EQ(panel->checkedMode(), c.checkedMode);
    EXPECT_EQ(panel->checkedColor(), c.checkedColor);
    EXPECT_EQ(window->MasterBackgroundColor(), c.background);
    EXPECT_EQ(onPalette(panel->colorAction())->palette().color(QPalette::Button),
              panel->colorButton(c.checkedColor)->palette().color(QPalette::Button));
    // No row stores a custom colour, so the built-in one has to come back each time, whichever
    // button is checked.
    EXPECT_EQ(panel->customColor(), custom);
  }
}

}  // namespace

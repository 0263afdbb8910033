// The product window's hot keys: actions made window-wide, shortcuts kept
// out of the buttons, tool tips with the first shortcut, and the names of
// the created actions.
#include "ToolTestSupport.h"
#include "retouch/window/HotKeys.h"

#include <QAction>
#include <QCoreApplication>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

using Tavro::Document::Filters::HotKeys;

TEST(HotKeys, ToolTipWithShortcut) {
  const QList<QKeySequence> ctrlZ = {QKeySequence(QStringLiteral("Ctrl+Z"))};
  const QString z = QKeySequence(QStringLiteral("Ctrl+Z")).toString(QKeySequence::NativeText);
  struct Case {
    QString text;
    QList<QKeySequence> keys;
    QString expected;
  };
  const Case cases[] = {
      {"Undo", ctrlZ, "Undo (" + z + ")"},
      // An earlier shortcut with a plus is not written twice.
      {"Undo (" + z + ")", ctrlZ, "Undo (" + z + ")"},
      // A short suffix is taken for a key; " (pixels)" is 8 long and has no plus.
      {"Zoom (Z)", {QKeySequence(QStringLiteral("Z"))}, "Zoom (Z)"},
      {"Size (pixels)", ctrlZ, "Size (pixels) (" + z + ")"},
      {"Size (pix)", {}, "Size"},
      {"Size (pixel)", {}, "Size (pixel)"},
      {"Plain", {}, "Plain"},
      // The parenthesis must open after the first character.
      {" (F1)", {}, " (F1)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HotKeys::toolTipWithShortcut(c.text, c.keys), c.expected) << c.text.toStdString();
}

struct AppFirst {
  AppFirst() { Tavro::Test::EnsureApplication(); }
};

struct Window : AppFirst {
  Window() {
    helpAction = new QAction(QStringLiteral("Help"), &window);
    helpAction->setShortcuts(QKeySequence::HelpContents);
    help = new QToolButton(&window);
    help->setToolTip(QStringLiteral("Help"));
    help->setStatusTip(QStringLiteral("help tip"));
    help->setShortcut(QKeySequence(QStringLiteral("F2")));
    undo = new QToolButton(&window);
    undo->setToolTip(QStringLiteral("Undo"));
    undo->setShortcut(QKeySequence(QStringLiteral("U")));
    zoomTool = new QAction(QStringLiteral("Zoom Tool"), &window);
    zoomTool->setShortcut(QKeySequence(QStringLiteral("Z")));
    keys.add("Help", help, helpAction);
    keys.add("Zoom In", nullptr,
             {QKeySequence(QStringLiteral("+")), QKeySequence(QStringLiteral("Ctrl++")),
              QKeySequence(QStringLiteral("=")), QKeySequence(QStringLiteral("Ctrl+="))},
             &target, [this] { ++zoomIns; });
    keys.add("Undo", undo, {QKeySequence(QStringLiteral("Ctrl+Z"))}, &target, [this] { ++undos; });
    keys.add("Zoom", zoomTool, zoomTool);
    keys.apply(&window);
  }
  QWidget window;
  QObject target;
  int zoomIns = 0;
  int undos = 0;
  QAction* helpAction;
  QToolButton* help;
  QToolButton* undo;
  QAction* zoomTool;
  HotKeys keys;
};

TEST(HotKeys, ApplyMakesActionsWindowWide) {
  Window w;
  const QList<HotKeys::Entry>& e = w.keys.entries();
  ASSERT_EQ(e.size(), 4);
  EXPECT_EQ(e[0].keys, QKeySequence::keyBindings(QKeySequence::HelpContents));
  EXPECT_EQ(e[0].defaultKeys, e[0].keys);
  // The buttons keep no shortcut of their own.
  EXPECT_TRUE(w.help->shortcut().isEmpty());
  EXPECT_TRUE(w.undo->shortcut().isEmpty());
  EXPECT_TRUE(w.window.actions().contains(w.helpAction));
  ASSERT_NE(e[1].action, nullptr);
  EXPECT_EQ(e[1].action->parent(), &w.window);
  EXPECT_EQ(e[1].action->shortcuts().size(), 4);
  EXPECT_TRUE(w.window.actions().contains(e[1].action.data()));
  // Z on the Zoom tool's action.
  EXPECT_EQ(w.zoomTool->shortcuts(), QList<QKeySequence>{QKeySequence(QStringLiteral("Z"))});
  EXPECT_TRUE(w.window.actions().contains(w.zoomTool));

  // The created actions run the entries' commands.
  ASSERT_NE(e[2].action, nullptr);
  EXPECT_EQ(e[2].action->shortcuts(), QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z"))});
  e[2].action->trigger();
  EXPECT_EQ(w.undos, 1);
  EXPECT_EQ(w.zoomIns, 0);
  e[1].action->trigger();
  EXPECT_EQ(w.zoomIns, 1);
}

TEST(HotKeys, ButtonWithoutReceiverClicksItself) {
  Tavro::Test::EnsureApplication();
  QWidget window;
  auto* run = new QToolButton(&window);
  int clicks = 0;
  QObject::connect(run, &QToolButton::clicked, [&] { ++clicks; });
  HotKeys keys;
  keys.add("Run", run, {QKeySequence(QStringLiteral("Ctrl+R"))}, nullptr, nullptr);
  keys.apply(&window);
  ASSERT_NE(keys.entries()[0].action, nullptr);
  keys.entries()[0].action->trigger();
  EXPECT_EQ(clicks, 1);
}

class NameTranslator : public QTranslator {
public:
  QString translate(const char* context, const char* source, const char*, int) const override {
    if (qstrcmp(context, "HotkeysUI") != 0) return QString();
    return QString::fromLatin1(context) + QLatin1Char('|') + QString::fromUtf8(source);
  }
  bool isEmpty() const override { return false; }
};

TEST(HotKeys, RetranslateWritesShortcutsIntoTips) {
  Window w;
  NameTranslator translator;
  QCoreApplication::installTranslator(&translator);
  w.keys.retranslate();
  w.keys.retranslate();
  const QString f1 = QKeySequence::keyBindings(QKeySequence::HelpContents).first().toString(QKeySequence::NativeText);
  EXPECT_EQ(w.help->toolTip(), "Help (" + f1 + ")");
  EXPECT_EQ(w.helpAction->toolTip(), w.help->toolTip());
  EXPECT_EQ(w.helpAction->statusTip(), "help tip");
  const QString ctrlZ = QKeySequence(QStringLiteral("Ctrl+Z")).toString(QKeySequence::NativeText);
  EXPECT_EQ(w.undo->toolTip(), "Undo (" + ctrlZ + ")");
  EXPECT_EQ(w.zoomTool->toolTip(), "Zoom Tool (Z)");
  EXPECT_EQ(w.keys.entries()[1].action->text(), "HotkeysUI|Zoom In");
  QCoreApplication::removeTranslator(&translator);
}

TEST(HotKeys, EntriesFollowTheirWindow) {
  HotKeys keys;
  {
    Window w;
    keys = w.keys;
  }
  // The window's widgets and actions are gone with it.
  for (const HotKeys::Entry& e : keys.entries()) {
    EXPECT_EQ(e.object, nullptr);
    EXPECT_EQ(e.action, nullptr);
  }
  keys.retranslate();
}

}  // namespace

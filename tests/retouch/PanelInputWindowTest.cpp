// Input to the product window's settings panel. The wheel scrolls the
// panel and changes a value only over a control that holds the keyboard
// focus (turns go through the window system's path, as a mouse's do); a
// number typed past a row's range becomes the range's end.

#include "gui/TavroParam.h"
#include "presets/PresetsPrompts.h"
#include "resources/CommonResources.h"
#include "tests/retouch/ProductWindowFixture.h"
#include "tests/support/WindowInput.h"

#include <QComboBox>
#include <QStatusTipEvent>
#include <QTextEdit>
#include <QToolButton>
#include <QTranslator>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr int kNotchDown = -120;

}  // namespace

class PanelInput : public Tavro::Test::ProductWindow {
protected:
  QScrollBar* bar() { return window->scrollArea->verticalScrollBar(); }
  template <class W>
  W* panelChild(const char* name) {
    return window->scrollArea->widget()->findChild<W*>(QLatin1String(name));
  }
  // The keyboard focus away from the panel, the panel scrolled to its top.
  void reset() {
    // Only the active window's widgets hold the keyboard focus.
    QApplication::setActiveWindow(window.get());
    window->mainView->setFocus(Qt::OtherFocusReason);
    bar()->setValue(0);
    Tavro::Test::settle(20);
  }
};

TEST_F(PanelInput, ScrollsThePanelOverUnfocusedControlsAndChangesOnlyAFocusedOne) {
  open();
  window->resize(1100, 700);
  Tavro::Test::settle(100);
  ASSERT_GT(bar()->maximum(), 0) << "the panel fits; nothing to scroll";
  TavroParam* texture = panelChild<TavroParam>("smoothNoised");
  ASSERT_NE(texture, nullptr);
  texture->setIntValue(10);

  const struct {
    const char* what;
    QWidget* control;
  } unfocused[] = {
      {"slider", texture->slider()},
      {"spin box", texture->spinBox()},
      {"presets combo", panelChild<QComboBox>("comboPresets")},
  };
  for (const auto& c : unfocused) {
    SCOPED_TRACE(c.what);
    if (!c.control) {
      ADD_FAILURE() << "no such control";
      continue;
    }
    reset();
    const int preset = c.control == unfocused[2].control ? static_cast<QComboBox*>(c.control)->currentIndex() : -1;
    ASSERT_TRUE(c.control->isVisible());
    Tavro::Test::wheelAt(c.control, c.control->rect().center(), kNotchDown);
    Tavro::Test::settle(20);
    EXPECT_EQ(texture->value(), 10);
    if (preset >= 0) {
      EXPECT_EQ(static_cast<QComboBox*>(c.control)->currentIndex(), preset);
    }
    EXPECT_GT(bar()->value(), 0) << "the panel did not scroll";
    EXPECT_FALSE(c.control->hasFocus()) << "the turn took the focus";
  }

  // Once the user has picked the row (a click in its number box), the wheel
  // over its slider or box steps the value and leaves the panel where it is.
  for (QWidget* over : {static_cast<QWidget*>(texture->slider()), static_cast<QWidget*>(texture->spinBox())}) {
    reset();
    texture->setIntValue(10);
    QLineEdit* number = texture->spinBox()->findChild<QLineEdit*>();
    ASSERT_NE(number, nullptr);
    QTest::mouseClick(number, Qt::LeftButton, Qt::NoModifier, number->rect().center());
    ASSERT_EQ(texture->value(), 10);
    ASSERT_TRUE(texture->spinBox()->hasFocus());
    const int scrolled = bar()->value();
    Tavro::Test::wheelAt(over, over->rect().center(), kNotchDown);
    Tavro::Test::settle(20);
    EXPECT_LT(texture->value(), 10) << over->metaObject()->className();
    EXPECT_EQ(bar()->value(), scrolled);
  }
  Tavro::Test::screenshotOf(*window, QStringLiteral("panel-wheel.png"));
}

TEST_F(PanelInput, TypedNumbersPastTheRangeBecomeItsEnds) {
  open();
  QApplication::setActiveWindow(window.get());
  TavroParam* level = panelChild<TavroParam>("smoothAmount");
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->spinBox()->minimum(), 0);
  ASSERT_EQ(level->spinBox()->maximum(), 30);
  QLineEdit* number = level->spinBox()->findChild<QLineEdit*>();
  ASSERT_NE(number, nullptr);
  const struct {
    const char* typed;
    int value;
  } cases[] = {{"999", 30}, {"-5", 0}, {"17", 17}, {"31", 30}, {"99999999999999999999", 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    level->setIntValue(c.value == 17 ? 5 : 17);
    QTest::mouseClick(number, Qt::LeftButton, Qt::NoModifier, number->rect().center());
    number->selectAll();
    QTest::keyClicks(number, QLatin1String(c.typed));
    QTest::keyClick(number, Qt::Key_Return);
    Tavro::Test::settle(20);
    EXPECT_EQ(level->value(), c.value);
    EXPECT_EQ(level->spinBox()->text(), QString::number(c.value));
  }
}

TEST_F(PanelInput, ExportAndImportStartInAFolderTheUserSees) {
  open();
  using Tavro::XmlTools::PresetsPrompts;
  QStringList folders;
  PresetsPrompts::setDialogHook([](QDialog&) { return int(QDialog::Accepted); });
  PresetsPrompts::setFileHook([&](bool, QWidget*, const QString&, const QString& directory, const QString&) {
    folders << directory;
    return QString();  // the user cancels
  });
  struct Unhook {
    ~Unhook() {
      PresetsPrompts::setDialogHook({});
      PresetsPrompts::setFileHook({});
    }
  } unhook;
  QTest::mouseClick(window->btnSavePresets, Qt::LeftButton);
  QTest::mouseClick(window->btnLoadPresets, Qt::LeftButton);
  Tavro::Test::settle(50);
  ASSERT_EQ(folders.size(), 2);
  for (const QString& folder : folders) {
    EXPECT_TRUE(QDir(folder).exists()) << folder.toStdString();
    // Under the home, no folder on the way is a hidden one.
    const QString below = QDir(QDir::homePath()).relativeFilePath(folder);
    for (const QString& part : below.split(QLatin1Char('/'), Qt::SkipEmptyParts))
      EXPECT_FALSE(part.startsWith(QLatin1Char('.')) && part != QLatin1String(".") && part != QLatin1String(".."))
          << folder.toStdString();
  }
}

TEST_F(PanelInput, HintsPanelShowsEveryLineOfTheLongestHints) {
  // In English, the hints' own words rather than their keys.
  Tavro::initCommonTranslations();
  QTranslator shared, product;
  ASSERT_TRUE(shared.load(QStringLiteral(":/translate/Translations/tavrolib_en.qm")));
  ASSERT_TRUE(product.load(QStringLiteral(":/translate/Translations/brisel_en.qm")));
  QCoreApplication::installTranslator(&shared);
  QCoreApplication::installTranslator(&product);
  struct Remove {
    QTranslator& a;
    QTranslator& b;
    ~Remove() {
      QCoreApplication::removeTranslator(&b);
      QCoreApplication::removeTranslator(&a);
    }
  } remove{shared, product};
  open();
  QTextEdit* hints = window->PLtextInfo;
  ASSERT_TRUE(hints->isVisible());
  // The image window's hint and every other one the window's controls give.
  QStringList tips{window->mainView->statusTip()};
  for (QWidget* w : window->findChildren<QWidget*>())
    if (!w->statusTip().isEmpty()) tips << w->statusTip();
  tips.removeDuplicates();
  ASSERT_GT(tips.size(), 10);
  QStringList cut;
  for (const QString& tip : tips) {
    QStatusTipEvent event(tip);
    QCoreApplication::sendEvent(window.get(), &event);
    Tavro::Test::settle(5);
    if (hints->verticalScrollBar()->maximum() > 0) cut << hints->toPlainText().left(40);
  }
  EXPECT_TRUE(cut.isEmpty()) << "hints not shown whole:\n" << qPrintable(cut.join(QLatin1Char('\n')));
  QStatusTipEvent image(window->mainView->statusTip());
  QCoreApplication::sendEvent(window.get(), &image);
  bar()->setValue(bar()->maximum());
  Tavro::Test::settle(50);
  Tavro::Test::screenshotOf(*window, QStringLiteral("hints-image-window.png"));
}

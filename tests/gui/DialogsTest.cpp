#include "gui/QuitDialog.h"
#include "gui/RoundedShadowdedDialog.h"
#include "gui/TavroStyledPushBTab.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Tavro::GUI::RoundedShadowdedDialog;

TEST(RoundedShadowdedDialog, CloseButtonPlaceAtScale1) {
  RoundedShadowdedDialog dialog(nullptr, RoundedShadowdedDialog::CloseButton);
  dialog.resize(300, 200);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 60000));
  const QRect c = dialog.contentsRect();
  const QRect close = dialog.closeButton()->geometry();
  EXPECT_EQ(close.left(), c.right() - 22);
  EXPECT_EQ(close.right(), c.right() - 8);
  EXPECT_EQ(close.top(), c.top() + 6);
  EXPECT_EQ(close.bottom(), c.top() + 20);
  EXPECT_EQ(dialog.minimizeButton(), nullptr);
  EXPECT_EQ(dialog.maximizeButton(), nullptr);
}

TEST(RoundedShadowdedDialog, NoButtonsStillDrawsFrameAndTitleLine) {
  RoundedShadowdedDialog dialog(nullptr, 0);
  dialog.resize(200, 100);
  EXPECT_TRUE(dialog.findChildren<QToolButton*>().isEmpty());
  const QImage shot = dialog.grab().toImage();
  // Frame and the line under the title bar share one colour.
  EXPECT_EQ(shot.pixel(100, 24), shot.pixel(100, 0));
  EXPECT_EQ(shot.pixel(0, 50), shot.pixel(100, 0));
}

TEST(RoundedShadowdedDialog, RollingUpTwiceRestoresTheHeight) {
  RoundedShadowdedDialog dialog(nullptr, 7);
  dialog.resize(300, 240);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 60000));
  dialog.minimizeWindow();
  EXPECT_TRUE(dialog.isRolledUp());
  EXPECT_EQ(dialog.height(), 48);
  dialog.minimizeWindow();
  EXPECT_FALSE(dialog.isRolledUp());
  dialog.resize(300, 1);  // the minimum holds it at the former height
  EXPECT_EQ(dialog.height(), 240);
}

TEST(RoundedShadowdedDialog, RestoreFromMaximisedGoesToTheCentre) {
  RoundedShadowdedDialog dialog(nullptr, 2);
  dialog.resize(300, 200);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 60000));
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  dialog.maximizeWindow();
  EXPECT_EQ(dialog.geometry(), available.adjusted(3, 3, 20, 20));
  dialog.maximizeWindow();
  EXPECT_EQ(dialog.size(), QSize(300, 200));
  EXPECT_EQ(dialog.pos(), available.center());
}

// Runs the quit question and acts on it once it is shown.
int askAndAnswer(const QString& name, const std::function<void(QWidget*)>& answer, QString* question = nullptr) {
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    if (question) *question = dialog->findChild<QLabel*>()->text();
    answer(dialog);
  });
  return Tavro::GUI::quitDialog(nullptr, name);
}

QPushButton* button(QWidget* dialog, const char* text) {
  for (QPushButton* b : dialog->findChildren<QPushButton*>())
    if (b->text() == QLatin1String(text)) return b;
  return nullptr;
}

TEST(QuitDialog, AnswersAndCodes) {
  EXPECT_EQ(askAndAnswer(QString(), [](QWidget* d) { button(d, "&Apply")->click(); }), 2048);
  EXPECT_EQ(askAndAnswer(QString(), [](QWidget* d) { button(d, "&Don't apply")->click(); }), 8388608);
  EXPECT_EQ(askAndAnswer(QString(), [](QWidget* d) { button(d, "Cancel")->click(); }), 4194304);
  EXPECT_EQ(askAndAnswer(QString(), [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }), 4194304);
  EXPECT_EQ(askAndAnswer(QString(), [](QWidget* d) { d->close(); }), 4194304);
  EXPECT_EQ(askAndAnswer(QString(), [](QWidget* d) { QTest::keyClick(d, Qt::Key_Return); }), 2048);
}

TEST(QuitDialog, QuestionNamesTheDocument) {
  QString question;
  askAndAnswer(
      QStringLiteral("portrait.tif"), [](QWidget* d) { d->close(); }, &question);
  EXPECT_EQ(question, QStringLiteral("Do you want to apply the changes to portrait.tif?"));
  askAndAnswer(
      QString(), [](QWidget* d) { d->close(); }, &question);
  EXPECT_EQ(question, QStringLiteral("Do you want to apply the changes?"));
}

TEST(TavroStyledPushBTab, ExclusiveTwentyHighAndNeverFocused) {
  QWidget parent;
  auto* a = new TavroStyledPushBTab(&parent);
  auto* b = new TavroStyledPushBTab(&parent);
  a->setText(QStringLiteral("Before"));
  b->setText(QStringLiteral("After\nwith a second line"));
  a->setChecked(true);
  b->click();
  EXPECT_TRUE(b->isChecked());
  EXPECT_FALSE(a->isChecked());
  b->click();
  EXPECT_TRUE(b->isChecked());
  EXPECT_EQ(b->height(), 20);
  EXPECT_EQ(b->minimumHeight(), 20);
  EXPECT_EQ(b->maximumHeight(), 20);
  EXPECT_EQ(a->focusPolicy(), Qt::NoFocus);
}

TEST(TavroStyledPushBTab, TakesTheApplicationPaletteOnStyleChange) {
  TavroStyledPushBTab tab;
  const QPalette old = QApplication::palette();
  QPalette changed = old;
  changed.setColor(QPalette::Button, QColor(1, 2, 3));
  QApplication::setPalette(changed);
  QEvent styleChange(QEvent::StyleChange);
  QApplication::sendEvent(&tab, &styleChange);
  EXPECT_EQ(tab.palette().color(QPalette::Button), QColor(1, 2, 3));
  QApplication::setPalette(old);
}

}  // namespace

#include "style/StyleOptions.h"

#include <QProxyStyle>

namespace {

// Records what the tab button hands to the style.
class RecordingStyle : public QProxyStyle {
public:
  RecordingStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == ControlElement(Tavro::Style::CE_PushButtonTab)) {
      if (const auto* tab = Tavro::Style::customOption<Tavro::Style::PushButtonTabStyleOption>(option))
        seen.push_back(*tab);
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
  mutable std::vector<Tavro::Style::PushButtonTabStyleOption> seen;
};

TEST(TavroStyledPushBTab, StyleGetsStateAndTextWithEveryPaint) {
  RecordingStyle style;
  TavroStyledPushBTab tab;
  tab.setStyle(&style);
  tab.setText(QStringLiteral("After"));
  tab.resize(60, 20);
  tab.setChecked(true);
  tab.grab();
  tab.setEnabled(false);
  tab.grab();
  ASSERT_EQ(style.seen.size(), 2u);
  EXPECT_TRUE(style.seen[0].checked);
  EXPECT_TRUE(style.seen[0].enabled);
  EXPECT_EQ(style.seen[0].text, QStringLiteral("After"));
  EXPECT_TRUE(style.seen[0].QStyleOptionToolButton::text.isEmpty());
  EXPECT_FALSE(style.seen[1].enabled);
  tab.setStyle(nullptr);
}

}  // namespace

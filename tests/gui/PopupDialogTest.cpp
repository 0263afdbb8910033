#include "gui/PopupDialog.h"

#include <QApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Tavro::GUI::PopupDialog;

// Records the order of the popups' ends.
struct EndLog {
  void watch(PopupDialog* p, const QString& name) {
    QObject::connect(p, &PopupDialog::finished,
                     [this, name](int r) { ends << QStringLiteral("%1:%2").arg(name).arg(r); });
  }
  QStringList ends;
};

TEST(PopupDialog, KeysEndIt) {
  PopupDialog popup;
  popup.resize(100, 60);
  QSignalSpy finished(&popup, &PopupDialog::finished);
  QSignalSpy accepted(&popup, &PopupDialog::accepted);
  QSignalSpy rejected(&popup, &PopupDialog::rejected);
  popup.show();
  QTest::keyClick(&popup, Qt::Key_Escape);
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
  EXPECT_EQ(rejected.count(), 1);
  EXPECT_FALSE(popup.isVisible());
  popup.show();
  EXPECT_FALSE(popup.isFinished());
  QTest::keyClick(&popup, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(finished.count(), 1);
  QTest::keyClick(&popup, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(accepted.count(), 1);
  EXPECT_EQ(popup.result(), 1);
}

TEST(PopupDialog, IgnoredKeyboardLetsKeysThrough) {
  PopupDialog popup;
  QSignalSpy finished(&popup, &PopupDialog::finished);
  popup.show();
  popup.SetIgnoreKeyboard();
  QTest::keyClick(&popup, Qt::Key_Escape);
  QTest::keyClick(&popup, Qt::Key_Return);
  EXPECT_EQ(finished.count(), 0);
  popup.SetEnabledKeyboard();
  QTest::keyClick(&popup, Qt::Key_Return);
  EXPECT_EQ(finished.count(), 1);
}

TEST(PopupDialog, ClickingElsewhereAccepts) {
  QWidget other;
  other.resize(200, 200);
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other, 60000));
  PopupDialog popup;
  popup.resize(100, 60);
  QSignalSpy finished(&popup, &PopupDialog::finished);
  QSignalSpy accepted(&popup, &PopupDialog::accepted);
  popup.ShowAt(QPoint(300, 300));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup, 60000));
  QApplication::setActiveWindow(&other);
  popup.TryDeactivate();
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished.at(0).at(0).toInt(), 1);
  EXPECT_EQ(accepted.count(), 1);
}

TEST(PopupDialog, IgnoreAllKeepsItOpenEvenWhenFalse) {
  QWidget other;
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other, 60000));
  PopupDialog popup;
  popup.setProperty("IgnoreAll", false);
  popup.ShowAt(QPoint(300, 300));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup, 60000));
  QApplication::setActiveWindow(&other);
  popup.TryDeactivate();
  EXPECT_FALSE(popup.isFinished());
}

TEST(PopupDialog, NestedPopupsCloseOuterFirst) {
  QWidget other;
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other, 60000));
  PopupDialog outer;
  outer.resize(200, 100);
  auto* inner = new PopupDialog(&outer);
  inner->resize(100, 50);
  EndLog log;
  log.watch(&outer, QStringLiteral("outer"));
  log.watch(inner, QStringLiteral("inner"));
  outer.ShowAt(QPoint(100, 100));
  inner->ShowAt(QPoint(150, 150));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(inner, 60000));
  // A click into the outer popup closes only the inner one.
  QApplication::setActiveWindow(&outer);
  inner->TryDeactivate();
  EXPECT_EQ(log.ends, QStringList{QStringLiteral("inner:1")});
  EXPECT_FALSE(outer.isFinished());
  // A click outside both closes both, the outer one first.
  log.ends.clear();
  inner->ShowAt(QPoint(150, 150));
  QApplication::setActiveWindow(&other);
  inner->TryDeactivate();
  EXPECT_EQ(log.ends, (QStringList{QStringLiteral("outer:1"), QStringLiteral("inner:1")}));
}

TEST(PopupDialog, FitOnScreenKeepsTwoPixels) {
  const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
  PopupDialog popup;
  popup.setFixedSize(100, 80);
  EXPECT_EQ(PopupDialog::FitOnScreen(a.topLeft(), &popup), QRect(a.left() + 2, a.top() + 2, 100, 80));
  EXPECT_EQ(PopupDialog::FitOnScreen(a.bottomRight(), &popup).bottomRight(), QPoint(a.right() - 2, a.bottom() - 2));
  EXPECT_EQ(PopupDialog::FitOnScreen(QPoint(a.left() + 50, a.top() + 60), &popup).topLeft(),
            QPoint(a.left() + 50, a.top() + 60));
  PopupDialog wide;
  wide.setFixedSize(a.width() + 100, 50);
  EXPECT_EQ(PopupDialog::FitOnScreen(QPoint(a.left() + 10, a.top() + 10), &wide).left(), a.left() + 2);
  // A point on no screen: the primary screen's area.
  EXPECT_EQ(PopupDialog::FitOnScreen(QPoint(-100000, -100000), &popup).topLeft(), a.topLeft() + QPoint(2, 2));
  EXPECT_EQ(PopupDialog::FitOnScreen(QPoint(1, 1), nullptr), QRect());
}

}  // namespace

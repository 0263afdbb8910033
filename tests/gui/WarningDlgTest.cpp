/*
 * Opens the modal warning dialog the way a caller does and checks what it returns, which buttons
 * it has and which text it shows. A helper queues a callback before the blocking call, and the
 * callback reaches the dialog from inside its modal loop. Each callback has to end that loop, by a
 * click, a key or a close, or the question does not return. The last test builds the dialog
 * directly and reads its initial form without running a loop.
 */
#include "gui/WarningDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Answer = std::function<void(WarningDlg*)>;

// Asks once and acts on the dialog when its modal loop is running.
int ask(bool withCancel, const Answer& answer, QString* text = nullptr, QString* title = nullptr) {
  // Queued first because the question below blocks; the zero timer fires once the nested event
  // loop turns. Capturing by reference works since this function's locals stay alive during that
  // loop.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<WarningDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // Both strings are copied out before the answer, which ends the dialog.
    if (text) *text = dialog->messageLabel()->text();
    if (title) *title = dialog->windowTitle();
    answer(dialog);
  });
  const QString message = QStringLiteral("Delete this preset?");
  const QString heading = QStringLiteral("Warning");
  return withCancel ? WarningDlg::questionWithCancel(nullptr, message, heading)
                    : WarningDlg::question(nullptr, message, heading);
}

Answer clickButton(QDialogButtonBox::StandardButton which) {
  return [which](WarningDlg* d) {
    // A button the box was not given comes back null, so asking for Cancel in the two-button form
    // fails here and is not dereferenced.
    QPushButton* b = d->buttonBox()->button(which);
    ASSERT_NE(b, nullptr);
    b->click();
  };
}

struct AnswerCase {
  const char* name;
  bool withCancel;
  Answer answer;
  int expected;
};

// Expected results are plain numbers so that a change in the returned values shows: 16384 is Yes
// (0x4000), 65536 is No (0x10000) and 4194304 is Cancel (0x400000). Escape gives 0 even when a
// Cancel button is present, so callers can tell the two apart.
TEST(WarningDlg, AnswersAreStandardButtonValuesAndClosingIsZero) {
  const Answer escape = [](WarningDlg* d) { QTest::keyClick(d, Qt::Key_Escape); };
  const Answer close = [](WarningDlg* d) { d->close(); };
  const AnswerCase cases[] = {
      {"yes", false, clickButton(QDialogButtonBox::Yes), 16384},
      {"no", false, clickButton(QDialogButtonBox::No), 65536},
      {"escape", false, escape, 0},
      {"close", false, close, 0},
      {"yes with cancel", true, clickButton(QDialogButtonBox::Yes), 16384},
      {"no with cancel", true, clickButton(QDialogButtonBox::No), 65536},
      {"cancel", true, clickButton(QDialogButtonBox::Cancel), 4194304},
      {"escape with cancel", true, escape, 0},
      {"close with cancel", true, close, 0},
  };
  for (const AnswerCase& c : cases) EXPECT_EQ(ask(c.withCancel, c.answer), c.expected) << c.name;
}

TEST(WarningDlg, ButtonsAreCentredAndOnlyTheAskedOnes) {
  QDialogButtonBox::StandardButtons two, three;
  bool centred = false;
  // The flags are copied into locals while the dialog is up and compared after the call has
  // returned.
  ask(false, [&](WarningDlg* d) {
    two = d->buttonBox()->standardButtons();
    centred = d->buttonBox()->centerButtons();
    d->close();
  });
  ask(true, [&](WarningDlg* d) {
    three = d->buttonBox()->standardButtons();
    d->close();
  });
  EXPECT_EQ(two, QDialogButtonBox::Yes | QDialogButtonBox::No);
  EXPECT_EQ(three, QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
  EXPECT_TRUE(centred);
}

TEST(WarningDlg, ShowsTheTextAndTitleItWasGiven) {
  QString text, title;
  ask(
      false, [](WarningDlg* d) { d->close(); }, &text, &title);
  EXPECT_EQ(text, QStringLiteral("Delete this preset?"));
  EXPECT_EQ(title, QStringLiteral("Warning"));
}

TEST(WarningDlg, FormBeforeAnyQuestion) {
  WarningDlg dialog;
  EXPECT_EQ(dialog.objectName(), QStringLiteral("WarningDlgClass"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("WarningDlg"));
  EXPECT_EQ(dialog.messageLabel()->text(), QStringLiteral("Question, Warning or Message"));
  EXPECT_TRUE(dialog.messageLabel()->wordWrap());
  EXPECT_EQ(dialog.messageLabel()->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
  EXPECT_EQ(dialog.minimumWidth(), 300);
  EXPECT_EQ(dialog.buttonBox()->contentsMargins(), QMargins(6, 0, 6, 0));
  EXPECT_EQ(dialog.buttonBox()->minimumHeight(), 24);
  auto* line = dialog.findChild<QFrame*>(QStringLiteral("line"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->frameShape(), QFrame::HLine);
}

}  // namespace

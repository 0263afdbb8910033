/*
 * Shows a modal message with a row of standard buttons and returns which one was clicked. The
 * static question functions choose the buttons and call ask(), which fills a dialog on the stack
 * and blocks in exec(). A click reaches clickedButton(), whose done() call ends exec() with the
 * button's value. Closing the dialog without a click returns 0, which is none of Yes, No or
 * Cancel, so callers should compare with the button they need.
 */
#include "gui/WarningDlg.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>

namespace {
constexpr int kInitialWidth = 200;
constexpr int kInitialHeight = 100;
constexpr int kMinimumWidth = 300;
constexpr int kSideGap = 20;
constexpr int kRowGap = 6;
constexpr int kButtonBoxMinHeight = 24;
constexpr int kButtonBoxSideMargin = 6;

QString translated(const char* text) {
  // The fixed context must match the one in the QT_TRANSLATE_NOOP marks, or the lookup finds no
  // translation.
  return QCoreApplication::translate("WarningDlgClass", text);
}
}  // namespace

WarningDlg::WarningDlg(QWidget* parent) : QDialog(parent, Qt::Dialog) {
  if (objectName().isEmpty()) setObjectName(QStringLiteral("WarningDlgClass"));
  resize(kInitialWidth, kInitialHeight);
  setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);

  auto* grid = new QGridLayout(this);
  grid->setObjectName(QStringLiteral("gridLayout"));
  grid->setSpacing(0);
  grid->setContentsMargins(0, 0, 0, 0);

  // It has no parent here because the grid takes it over in addLayout().
  auto* row = new QHBoxLayout();
  row->setObjectName(QStringLiteral("horizontalLayout"));
  row->setSpacing(0);
  // This spacer and its twin after the label keep the text clear of both window edges.
  row->addItem(new QSpacerItem(kSideGap, kSideGap, QSizePolicy::Fixed, QSizePolicy::Minimum));
  m_message = new QLabel(this);
  m_message->setObjectName(QStringLiteral("msgLabel"));
  m_message->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
  m_message->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  // Long messages wrap and make the dialog taller instead of ever wider.
  m_message->setWordWrap(true);
  row->addWidget(m_message);
  row->addItem(new QSpacerItem(kSideGap, kSideGap, QSizePolicy::Fixed, QSizePolicy::Minimum));
  grid->addLayout(row, 0, 0);

  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("line"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  grid->addWidget(line, 1, 0);

  grid->addItem(new QSpacerItem(kRowGap, kRowGap, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 0);
  m_buttons = new QDialogButtonBox(this);
  m_buttons->setObjectName(QStringLiteral("buttonBox"));
  m_buttons->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  m_buttons->setMinimumSize(0, kButtonBoxMinHeight);
  grid->addWidget(m_buttons, 3, 0);
  grid->addItem(new QSpacerItem(kRowGap, kRowGap, QSizePolicy::Minimum, QSizePolicy::Fixed), 4, 0);

  retranslate();
  m_buttons->setContentsMargins(kButtonBoxSideMargin, 0, kButtonBoxSideMargin, 0);
  // Only clicked is connected, so every button takes the same path whatever its accept or reject
  // role.
  connect(m_buttons, &QDialogButtonBox::clicked, this, &WarningDlg::clickedButton);
  // This exceeds the initial width of 200, so the dialog really starts at 300.
  setMinimumWidth(kMinimumWidth);
}

WarningDlg::~WarningDlg() = default;

void WarningDlg::retranslate() {
  // Puts the default title and message in place. A call after ask() has set its own texts would
  // overwrite them.
  setWindowTitle(translated(QT_TRANSLATE_NOOP("WarningDlgClass", "WarningDlg")));
  m_message->setText(translated(QT_TRANSLATE_NOOP("WarningDlgClass", "Question, Warning or Message")));
}

void WarningDlg::clickedButton(QAbstractButton* button) {
  // The result is the StandardButton value itself, not Accepted or Rejected.
  done(int(m_buttons->standardButton(button)));
}

int WarningDlg::ask(QWidget* parent, const QString& text, const QString& title, int buttons) {
  WarningDlg dialog(parent);
  // The int holds StandardButton flags joined with |, and the box creates one button for each.
  dialog.m_buttons->setStandardButtons(QDialogButtonBox::StandardButtons(buttons));
  dialog.m_buttons->setCenterButtons(true);
  dialog.setWindowTitle(title);
  // Title and message are set after construction because the constructor fills in the defaults.
  dialog.m_message->setText(text);
  return dialog.exec();
}

int WarningDlg::question(QWidget* parent, const QString& text, const QString& title) {
  // Callers compare the result with QDialogButtonBox::Yes; testing it for non-zero would also
  // accept No.
  return ask(parent, text, title, QDialogButtonBox::Yes | QDialogButtonBox::No);
}

int WarningDlg::questionWithCancel(QWidget* parent, const QString& text, const QString& title) {
  // Escape returns 0 and not the Cancel value, so a caller has to treat both as a cancel.
  return ask(parent, text, title, QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
}

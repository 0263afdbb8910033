#pragma once
// The product's message box: a centred, word-wrapped message above a line and
// a row of centred standard buttons. The static questions answer with the
// clicked button's QDialogButtonBox::StandardButton value, or 0 when the
// dialog was closed some other way (Escape, the window's close).

#include <QDialog>

class QAbstractButton;
class QDialogButtonBox;
class QLabel;

class WarningDlg : public QDialog {
  Q_OBJECT
public:
  explicit WarningDlg(QWidget* parent = nullptr);
  ~WarningDlg() override;

  QLabel* messageLabel() const { return m_message; }
  QDialogButtonBox* buttonBox() const { return m_buttons; }

  static int question(QWidget* parent, const QString& text, const QString& title);
  static int questionWithCancel(QWidget* parent, const QString& text, const QString& title);

public slots:
  void clickedButton(QAbstractButton* button);

private:
  void retranslate();
  static int ask(QWidget* parent, const QString& text, const QString& title, int buttons);

  QLabel* m_message = nullptr;
  QDialogButtonBox* m_buttons = nullptr;
};

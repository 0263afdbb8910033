#pragma once
// What the parameter rows share: the generated form, the caption, and the
// delay timer that commits a value some time after the last slider move.
// The rows keep their own signals, slots and commit rules; this frame adds
// no meta-object of its own, so a row's class chain stays row, then QFrame.

#include "gui/ParamRowForm.h"

#include <QTimer>

template <class SpinBox>
class ParamRow : public QFrame {
public:
  // Below this interval the delay timer is not started: the row commits
  // only at the end of editing.
  static constexpr int kMinimumDelayMs = 90;

  ~ParamRow() override { delete m_ui; }

  void setText(const QString& text) { m_ui->label->setText(text); }
  QString text() const { return m_ui->label->text(); }
  void setTimerInterval(int ms) { m_delayTimer.setInterval(ms); }
  TavroSlider* slider() const { return m_ui->ParamSlider; }
  const QTimer& delayTimer() const { return m_delayTimer; }
  int lastValue() const { return m_lastValue; }

protected:
  static constexpr int kDefaultDelayMs = 250;

  ParamRow(QWidget* parent, const char* className, const char* layoutName)
      : QFrame(parent), m_ui(new ParamRowForm<SpinBox>) {
    m_ui->setupUi(this, className, layoutName);
    m_ui->labelSuffix->setText(QString());
    m_delayTimer.setSingleShot(true);
    m_delayTimer.setInterval(kDefaultDelayMs);
  }

  ParamRowForm<SpinBox>* m_ui;
  int m_lastValue = 0;
  QTimer m_delayTimer;
};

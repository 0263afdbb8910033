#pragma once
// A parameter row for an angle: caption, degree sign, dial and a wrapping
// spin box kept in step, reporting one committed angle when the user has
// finished (release of the dial, end of typing, or half a second after the
// last step).

#include <QFrame>
#include <QTimer>

class QHBoxLayout;
class QLabel;
class QSpinBox;

namespace Tavro::GUI {
class TavroAngle;
}

class TavroAngleParamClass {
public:
  QHBoxLayout* horizontalLayout = nullptr;
  QHBoxLayout* horizontalLayout_2 = nullptr;
  QLabel* labelAngle = nullptr;
  QLabel* label = nullptr;
  Tavro::GUI::TavroAngle* tvrAngle = nullptr;
  QSpinBox* spinBox = nullptr;

  void setupUi(QFrame* row);
};

class TavroAngleParam : public QFrame {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText)
public:
  static constexpr int kCommitDelayMs = 500;
  // my_valueChanged's stand-in for "the spin box's current value".
  static constexpr int kSpinBoxValue = 9999;

  explicit TavroAngleParam(QWidget* parent = nullptr);
  ~TavroAngleParam() override;

  QString text() const;
  void setText(const QString& text);
  void setClockwise(bool clockwise);
  Tavro::GUI::TavroAngle* dial() const { return m_ui->tvrAngle; }
  QSpinBox* spinBox() const { return m_ui->spinBox; }
  const QTimer& commitTimer() const { return m_commitTimer; }

signals:
  void valueChanged(int val);

public slots:
  void setValue(int val);
  void my_valueChanged(int val);
  void my_valueChanged();
  void my_shiftChanged(int val);

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void follow(QObject* source, int v);

  TavroAngleParamClass* m_ui;
  QTimer m_commitTimer;
  int m_lastCommitted = 0;
};

#pragma once
// The slider of the parameter rows: calculateNowSignal tells that an
// interaction has ended, at the release of a left-button drag and half a
// second after the last wheel step, so that costly work runs once.

#include "gui/SkinnedSlider.h"

#include <QTimer>

class TavroSlider : public Tavro::GUI::SkinnedSlider {
  Q_OBJECT
public:
  static constexpr int kWheelRestMs = 500;

  explicit TavroSlider(QWidget* parent = nullptr);
  ~TavroSlider() override;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool isPressed() const { return m_pressed; }
  const QTimer& delayTimer() const { return m_delay; }

signals:
  void calculateNowSignal();

protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

private:
  QTimer m_delay;
  bool m_pressed = false;
};

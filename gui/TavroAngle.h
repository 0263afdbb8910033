#pragma once
// A round dial for an angle in whole degrees: the user points at the rim;
// shiftChanged follows the drag and valueChanged reports the release.

#include <QFrame>

namespace Tavro::GUI {

class TavroAngle : public QFrame {
  Q_OBJECT
public:
  explicit TavroAngle(QWidget* parent = nullptr);
  ~TavroAngle() override;

  int value() const { return m_value; }
  int minimum() const { return m_minimum; }
  int span() const;
  void setClockwise(bool clockwise) { m_clockwise = clockwise; }
  // The angle in [minimum, minimum + span]; both ends stay as they are.
  int normalized(int angle) const;
  // The angle under a point, before snapping and normalisation.
  int angleAt(const QPointF& point) const;
  int frameWidthForDrawing() const;

  QSize sizeHint() const override;

signals:
  void valueChanged(int val);
  void shiftChanged(int val);

public slots:
  void setValue(int val);

protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

private:
  void pointTo(const QMouseEvent* e);

  int m_value = 0;
  int m_minimum = -180;
  bool m_clockwise = true;
  bool m_halfTurn = false;
};

}  // namespace Tavro::GUI

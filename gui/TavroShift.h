#pragma once
// A square pad with a cross-hair grid and a handle that chooses a 2-D offset,
// each coordinate in [-1, 1], positive y upwards. shiftChanged follows the
// drag, valueChanged reports the release.

#include <QFrame>
#include <QPointF>

namespace Tavro::GUI {

class TavroShift : public QFrame {
  Q_OBJECT
public:
  explicit TavroShift(QWidget* parent = nullptr);
  ~TavroShift() override;

  QPointF value() const { return QPointF(m_x, m_y); }
  void setValue(const QPointF& value);
  // The handle centre of the current value, in widget coordinates.
  QPoint handleCentre() const;
  QSize sizeHint() const override;

signals:
  void valueChanged(QPointF pt);
  void shiftChanged(QPointF pt);

protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

private:
  struct Geometry {
    int cx, cy, left, right, up, down, m, fw;
  };
  Geometry geometry() const;
  void store(double x, double y);
  void pointTo(const QPointF& point);

  double m_x = 0;
  double m_y = 0;
};

}  // namespace Tavro::GUI

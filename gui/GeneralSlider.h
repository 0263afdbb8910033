#pragma once
// The slider of the newer widget set: a press jumps the handle to the
// pointer, a drag follows it, and the value that counts is reported with
// finalizedValue when the drag ends (or at once for a change that does not
// come from a drag). The groove can show a colour ramp, converted to the
// monitor profile once per setColors.

#include <QBrush>
#include <QColor>
#include <QSlider>
#include <QVector>

namespace Tavro::GUI {

class GeneralSlider : public QSlider {
  Q_OBJECT
public:
  explicit GeneralSlider(QWidget* parent = nullptr);
  ~GeneralSlider() override;

  void setColors(const QColor* colors, int count);
  int valueCount() const { return maximum() - minimum() + 1; }
  // The value under a point, not clamped to the range.
  int valueFromPosition(const QPointF& point) const;
  bool isPressed() const { return m_pressed; }
  bool isHovered() const { return m_hovered; }
  int halfHandleLength() const { return m_halfHandle; }
  const QBrush& trackBrush() const { return m_trackBrush; }

  // Halves go up, also below zero (-2.5 gives -2).
  static int nearest(double x);

signals:
  void finalizedValue(int value);

public slots:
  void OnValueChanged(int value);
  void OnReleasedValue();

protected:
  bool event(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  virtual void updateTrackBrush();

  int axisLength() const;
  int styleHalfHandle() const;
  void convertColorsToScreen();

  bool m_pressed = false;
  bool m_hovered = false;
  QVector<QColor> m_colors;
  int m_halfHandle = 0;
  QBrush m_trackBrush;
};

}  // namespace Tavro::GUI

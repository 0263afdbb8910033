#pragma once
// A black-to-white bar with triangular handles under it, each at a position
// in [0, 1]. In paired mode handles 0-1, 2-3, ... mark the two ends of a soft
// transition: a pair on one spot is drawn as one handle and moves as one;
// with Ctrl held its halves can be pulled apart. While a handle is dragged,
// positions are reported when the drag rests (256 ms) and once more at the
// release; valueCommit tells that a drag changed something.

#include "gui/RestTimer.h"

#include <QBrush>
#include <QColor>
#include <QPixmap>
#include <QVector>
#include <QWidget>

namespace Tavro::GUI {

class RangeGradientSlider : public QWidget {
  Q_OBJECT
public:
  explicit RangeGradientSlider(QWidget* parent = nullptr);
  ~RangeGradientSlider() override;

  void setPositions(const QVector<float>& positions);
  void setStopColors(int i, const QColor& fill, const QColor& outline);
  void setPaired(bool paired);
  float position(int i) const { return m_positions[i]; }
  int handleCount() const { return m_positions.size(); }
  void setHandlePosition(int i, bool ctrl, float value);

  // Geometry at the current interface scale: the handles' half width and
  // the bar's margin, the handle height, and the track length in pixels.
  int margin() const;
  int handleHeight() const;
  int trackLength() const;
  int activeHandle() const { return m_active; }
  const QVector<int>& handleOrder() const { return m_order; }
  const RestTimer& restTimer() const { return m_rest; }

  static int nearest(double x);

signals:
  void valueChanged(int slider, float pos);
  void defferedValueChanged();
  void valueCommit();

protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void timerEvent(QTimerEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

private:
  int partnerOf(int i) const;
  bool sameSpot(int a, int b) const;
  int trackCoordinate(float v, int length) const;
  void dropImages();
  void flushPending();
  QPixmap handleImage(int i, int m, int h, double scale);

  bool m_paired = false;
  QVector<float> m_positions;
  QVector<int> m_order;
  QVector<QColor> m_fills;
  QVector<QColor> m_outlines;
  QVector<QPixmap> m_images;
  int m_active = -1;
  int m_partner = -1;
  float m_activePress = 0;
  float m_partnerPress = 0;
  int m_grab = 0;
  bool m_justPressed = false;
  bool m_dragging = false;
  QBrush m_gradient;
  QColor m_startColor = Qt::black;
  QColor m_endColor = Qt::white;
  int m_gradientWidth = -1;
  bool m_deferred = true;
  RestTimer m_rest;
  QVector<float> m_committed;
  int m_pending = -1;
};

}  // namespace Tavro::GUI

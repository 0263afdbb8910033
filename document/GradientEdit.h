#pragma once
// The gradient bar of the shapes panel's gradient fill: the gradient over a
// checkerboard with one round marker per stop under it. A click on the free
// band adds a stop, a drag moves a middle stop (off the bar removes it, back
// on the bar restores it), and a right click or a double click on a marker
// edits the stop in a popup. Every finished change is reported with
// dataChanged. It lives beside the document because it edits the document's
// gradient record.

#include "document/layers/sGradient.h"

#include <QPointer>
#include <QWidget>

class QPainter;

namespace Tavro::GUI {

class GradientContextUI;
class PopupDialog;

class GradientEdit : public QWidget {
  Q_OBJECT
public:
  // What the last hit test found; 4 also marks the drag of a middle stop.
  enum Hit { HitNothing = 0, HitBand = 1, HitFirst = 2, HitLast = 3, HitMiddle = 4 };

  explicit GradientEdit(QWidget* parent = nullptr);
  ~GradientEdit() override;

  void setGradient(const Document::sGradient& gradient);
  const Document::sGradient& gradient() const { return m_gradient; }
  int selectedStop() const { return m_selected; }
  int hitCode() const { return m_hit; }
  int markerRadius() const;
  GradientContextUI* stopPanel() const;
  PopupDialog* popup() const { return m_popup; }

  // Marker centres and the bar position of a column, for this size.
  QPointF markerCentre(float position) const;
  QPoint markerHitCentre(float position) const;
  float positionAt(int x) const;
  // The preview of a gradient into a rectangle (columns left..right).
  static void drawGradientPreview(QPainter& painter, const QWidget* widget, const Document::sGradient& gradient,
                                  const QRect& area, bool enabled);
  // Whether the editor can add stops to a gradient: stops at 0 and at 1.
  static bool hasEndStops(const Document::sGradient& gradient);

signals:
  void dataChanged();
  void EyedropperEnabled(bool enabled, int stop);

public slots:
  void OnContextChanged();
  void StopPopupForm(int result);

protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void enterEvent(QEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

private:
  int hitTest(const QPoint& p);
  void setCursorFromHit();
  void openStopPanel(int i);
  bool popupVisible() const;
  QRect gradientArea() const;

  Document::sGradient m_gradient;
  Document::sGradientStop m_held;
  int m_hit = HitNothing;
  bool m_leftHeld = false;
  int m_selected = -1;
  int m_markerX = 0;
  int m_dragOffset = 0;
  QPointer<GradientContextUI> m_panel;
  PopupDialog* m_popup = nullptr;
};

}  // namespace Tavro::GUI

/*
 * Paints the joint from two style colours, the fill first so that the edge line stays on top.
 */
#include "view/ScrollBarsJoint.h"

#include "style/StylePalette.h"

#include <QPainter>

namespace Tavro::DataView {

ScrollBarsJoint::ScrollBarsJoint(QWidget* parent) : QWidget(parent) {
  setObjectName("ScrollBarsJoint");
}

void ScrollBarsJoint::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor fill = Tavro::Style::extendedColor(kFillRole, QColor());
  // The fallback is an invalid colour, so a role without one leaves its part unpainted.
  if (fill.isValid()) p.fillRect(rect(), fill);
  const QColor edge = Tavro::Style::extendedColor(kEdgeRole, QColor());
  if (edge.isValid()) {
    p.setPen(edge);
    p.drawLine(-1, height() - 1, width() - 1, height() - 1);
  }
}

}  // namespace Tavro::DataView

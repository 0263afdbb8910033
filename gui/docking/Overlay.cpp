/*
 * Paints a filled and framed rectangle over a dock without taking part in its input. It starts
 * hidden and empty, and while rect is invalid nothing is painted.
 */
#include "gui/docking/Overlay.h"

#include "style/ExtendedRole.h"
#include "style/PainterStateSaver.h"
#include "style/StylePalette.h"

#include <QPainter>

namespace Tavro::GUI {

namespace {
const QColor kFallbackFill(0, 160, 255, 100);
const QColor kFallbackEdge(0, 160, 255, 255);
constexpr int kEdgePen = 2;
}  // namespace

Overlay::Overlay(QWidget* dock) : QWidget(dock, Qt::FramelessWindowHint), rect(QRect()) {
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(QRect());
  hide();
}

void Overlay::paintEvent(QPaintEvent*) {
  if (!rect.isValid()) return;
  QPainter painter(this);
  painter.fillRect(rect, Style::extendedColor(Style::OverlayTransparent, kFallbackFill));
  Style::PainterStateSaver saver(&painter);
  painter.setPen(QPen(Style::extendedColor(Style::OverlayEdge, kFallbackEdge), kEdgePen));
  painter.setBrush(Qt::NoBrush);
  // The two-pixel pen is centred on the outline, so the one-pixel inset keeps the stroke inside
  // the filled area.
  painter.drawRect(QRect(QPoint(rect.left() + 1, rect.top() + 1), QPoint(rect.right() - 2, rect.bottom() - 2)));
}

}  // namespace Tavro::GUI

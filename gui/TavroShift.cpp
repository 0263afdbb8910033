/*
 * Turns mouse positions on a pad into an offset and paints the handle where that offset lies.
 * Press, move and release go through pointTo(), which scales pixels to the -1 to 1 range, and then
 * store(), which setValue() also uses and which alone changes m_x and m_y. store() emits
 * shiftChanged for real changes, while valueChanged comes only from a left-button release. The
 * pixel layout is worked out afresh by geometry() on each use, so a resize or a new scale needs no
 * cached state refreshed.
 */
#include "gui/TavroShift.h"

#include "style/StyleScaling.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tavro::GUI {

namespace {
constexpr double kHandleAtScale1 = 3;
constexpr int kWidthInHandles = 12;
constexpr int kHeightInHandles = 10;
// Changes smaller than this are no change.
constexpr double kEpsilon = 1e-12;

int roundAway(double x) {
  // The cast cuts towards zero, so half is added with the sign of x: 2.5 gives 3 and -2.5 gives
  // -3, the same on both sides of the centre.
  return int(x < 0 ? x - 0.5 : x + 0.5);
}
}  // namespace

TavroShift::TavroShift(QWidget* parent) : QFrame(parent) {
  setCursor(Qt::PointingHandCursor);
}

TavroShift::~TavroShift() = default;

QSize TavroShift::sizeHint() const {
  const int m = roundAway(kHandleAtScale1 * Style::uiScale());
  // The handle is 2 * m + 1 pixels wide, so it has a true middle pixel. At scale 1, m is 3, d is 7
  // and the hint is 84 by 70.
  const int d = 2 * m + 1;
  return QSize(kWidthInHandles * d, kHeightInHandles * d);
}

TavroShift::Geometry TavroShift::geometry() const {
  Geometry g;
  g.m = roundAway(kHandleAtScale1 * Style::uiScale());
  // No frame counts as 0, and a style of exactly Panel, without shadow bits, uses the line width.
  g.fw = frameStyle() == 0 ? 0 : frameStyle() == QFrame::Panel ? lineWidth() : frameWidth();
  const int w = width();
  const int h = height();
  g.cx = (w - 1) / 2;
  g.cy = (h - 1) / 2;
  // Each side has its own reach because an even size has no middle pixel: 84 wide, unframed, with
  // m = 3 gives cx 41, left 38 and right 39. The floor of 1 keeps pointTo() from dividing by zero.
  g.left = std::max(g.cx - (g.fw + g.m), 1);
  g.up = std::max(g.cy - (g.fw + g.m), 1);
  g.right = std::max((w - 1 - g.fw - g.m) - g.cx, 1);
  g.down = std::max((h - 1 - g.fw - g.m) - g.cy, 1);
  // An extent below 2 counts as 1.
  if (g.left < 2) g.left = 1;
  if (g.up < 2) g.up = 1;
  if (g.right < 2) g.right = 1;
  if (g.down < 2) g.down = 1;
  return g;
}

QPoint TavroShift::handleCentre() const {
  const Geometry g = geometry();
  const double vx = std::clamp(m_x, -1.0, 1.0);
  // Widget y grows downwards while the stored y grows upwards, hence the sign change.
  const double vy = std::clamp(-m_y, -1.0, 1.0);
  const int ex = vx < 0.5 ? g.left : g.right;
  const int ey = vy < 0.5 ? g.up : g.down;
  return QPoint(g.cx + roundAway(ex * vx), g.cy + roundAway(ey * vy));
}

void TavroShift::store(double x, double y) {
  // Dragging past the edge pins the coordinate at -1 or 1.
  x = std::clamp(x, -1.0, 1.0);
  y = std::clamp(y, -1.0, 1.0);
  if (std::fabs(x - m_x) <= kEpsilon && std::fabs(y - m_y) <= kEpsilon) return;
  m_x = x;
  m_y = y;
  // The members are already set, so a receiver that calls value() sees the new offset.
  emit shiftChanged(value());
  update();
}

void TavroShift::setValue(const QPointF& value) {
  store(value.x(), value.y());
}

void TavroShift::pointTo(const QPointF& point) {
  const Geometry g = geometry();
  const int px = roundAway(point.x());
  const int py = roundAway(point.y());
  // On that 84-pixel pad, x = 80 gives 39 / 39 = 1 and x = 3 gives -38 / 38 = -1.
  const double x = double(px - g.cx) / (px >= g.cx ? g.right : g.left);
  const double y = -double(py - g.cy) / (py >= g.cy ? g.down : g.up);
  store(x, y);
}

void TavroShift::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) pointTo(e->localPos());
}

void TavroShift::mouseMoveEvent(QMouseEvent* e) {
  // A move event has no button() of its own, so the held buttons are tested.
  if (e->buttons() & Qt::LeftButton) pointTo(e->localPos());
}

void TavroShift::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // The last position is stored first, so valueChanged carries it; it is emitted even if nothing
  // moved.
  pointTo(e->localPos());
  emit valueChanged(value());
}

void TavroShift::paintEvent(QPaintEvent* e) {
  if (frameStyle() != 0) QFrame::paintEvent(e);
  QPainter painter(this);
  painter.setOpacity(isEnabled() ? 1.0 : 0.5);
  const Geometry g = geometry();
  const QRect r(QPoint(g.fw, g.fw), QPoint(width() - 1 - g.fw, height() - 1 - g.fw));
  // A pad too small for one whole handle shows only its frame.
  if (r.width() < 2 * g.m + 1 || r.height() < 2 * g.m + 1) return;
  painter.fillRect(r, Qt::darkGray);
  const QRect grid(QPoint(r.left() + g.m, r.top() + g.m), QPoint(r.right() - g.m, r.bottom() - g.m));
  if (!grid.isEmpty()) {
    painter.setPen(Qt::lightGray);
    painter.drawRect(QRect(grid.topLeft(), QPoint(grid.right() - 1, grid.bottom() - 1)));
    const int midY = (grid.top() + grid.bottom()) / 2;
    const int midX = (grid.left() + grid.right()) / 2;
    painter.drawLine(grid.left(), midY, grid.right(), midY);
    painter.drawLine(midX, grid.top(), midX, grid.bottom());
  }
  const QPoint c = handleCentre();
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  // A one-pixel outline adds a pixel to each dimension, so 2 * m paints the full 2 * m + 1 handle.
  painter.drawRect(QRect(c.x() - g.m, c.y() - g.m, 2 * g.m, 2 * g.m));
}

}  // namespace Tavro::GUI

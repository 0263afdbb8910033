#include "gui/TavroAngle.h"

#include "style/StyleScaling.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tavro::GUI {

namespace {
constexpr int kFullTurn = 360;
constexpr int kHalfTurn = 180;
constexpr double kRadiusAtScale1 = 20;
constexpr double kDotRadiusAtScale1 = 2;
constexpr double kPenWidth = 1.2;
constexpr int kShiftSnap = 5;
constexpr int kCtrlSnap = 10;
constexpr double kPi = 3.14159265358979323846;

int roundAway(double x) {
  return int(x < 0 ? x - 0.5 : x + 0.5);
}
}  // namespace

TavroAngle::TavroAngle(QWidget* parent) : QFrame(parent, Qt::WindowFlags()) {
  setCursor(Qt::PointingHandCursor);
}

TavroAngle::~TavroAngle() = default;

int TavroAngle::span() const {
  return m_halfTurn ? kHalfTurn : kFullTurn;
}

int TavroAngle::normalized(int a) const {
  const int min = m_minimum;
  const int s = span();
  const int below = min > a ? 1 : 0;
  const unsigned k = unsigned(std::max(min, a) - a - below) / unsigned(s);
  int v = int(k + below + 1) * s + a;
  do {
    v -= s;
  } while (v > min + s);
  return v;
}

QSize TavroAngle::sizeHint() const {
  const int r = roundAway(kRadiusAtScale1 * Style::uiScale());
  return QSize(2 * r + 1, 2 * r + 1);
}

void TavroAngle::setValue(int val) {
  const int v = normalized(val);
  if (v == m_value) return;
  m_value = v;
  emit shiftChanged(v);
  update();
}

int TavroAngle::frameWidthForDrawing() const {
  if (frameStyle() == 0) return 0;
  if (frameStyle() == QFrame::Panel) return lineWidth();
  return frameWidth();
}

int TavroAngle::angleAt(const QPointF& point) const {
  const double cx = width() / 2.0;
  const double cy = height() / 2.0;
  const double x = roundAway(point.x());
  const double y = roundAway(point.y());
  const int a = roundAway(std::atan2(-(y - cy), x - cx) * 180.0 / kPi);
  return m_clockwise ? -a : a;
}

void TavroAngle::pointTo(const QMouseEvent* e) {
  int a = angleAt(e->localPos());
  if (e->modifiers() & Qt::ShiftModifier)
    a = (a / kShiftSnap) * kShiftSnap;
  else if (e->modifiers() & Qt::ControlModifier)
    a = (a / kCtrlSnap) * kCtrlSnap;
  a = normalized(a);
  if (a != m_value) {
    m_value = a;
    emit shiftChanged(a);
    update();
  }
}

void TavroAngle::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) pointTo(e);
}

void TavroAngle::mouseMoveEvent(QMouseEvent* e) {
  if (e->buttons() & Qt::LeftButton) pointTo(e);
}

void TavroAngle::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  pointTo(e);
  emit valueChanged(m_value);
}

void TavroAngle::paintEvent(QPaintEvent* e) {
  if (frameStyle() != 0) QFrame::paintEvent(e);
  const int fw = frameWidthForDrawing();
  const int w = width();
  const int h = height();
  if (w - 3 - fw < fw + 2 || h - 3 - fw < fw + 2) return;
  QPainter painter(this);
  painter.setOpacity(isEnabled() ? 1.0 : 0.5);
  const QColor colour = palette().color(QPalette::WindowText);
  painter.setPen(QPen(colour, kPenWidth));
  painter.setRenderHint(QPainter::Antialiasing);
  const QPointF c(w / 2.0, h / 2.0);
  const double d = std::max(std::min(w, h) - 2 * fw - 4, 0);
  auto pointFor = [&](double degrees) {
    const double t = degrees * kPi / 180.0;
    return QPointF(c.x() + d / 2 * std::cos(t), c.y() - d / 2 * std::sin(t));
  };
  const double theta = m_clockwise ? -m_value : m_value;
  if (m_halfTurn)
    painter.drawLine(pointFor(theta), pointFor(theta + kHalfTurn));
  else
    painter.drawLine(c, pointFor(theta));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(c, d / 2, d / 2);
  painter.setBrush(colour);
  const double dot = kDotRadiusAtScale1 * Style::uiScale();
  painter.drawEllipse(c, dot, dot);
}

}  // namespace Tavro::GUI

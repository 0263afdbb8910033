#include "gui/RangeGradientSlider.h"

#include "style/StyleScaling.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace Tavro::GUI {

namespace {
constexpr double kHalfWidthAtScale1 = 4;
constexpr double kHandleHeightAtScale1 = 8;
constexpr double kCentreTickAtScale1 = 3;
// Two handles closer than this lie on one spot.
constexpr float kSameSpot = 1e-6f;
}  // namespace

int RangeGradientSlider::nearest(double x) {
  return int(x < 0 ? x - 0.5 : x + 0.5);
}

RangeGradientSlider::RangeGradientSlider(QWidget* parent) : QWidget(parent), m_gradient(Qt::transparent), m_rest(this) {
  setMouseTracking(true);
  setPositions({0.0f});
  setStopColors(0, Qt::white, Qt::black);
}

RangeGradientSlider::~RangeGradientSlider() = default;

int RangeGradientSlider::margin() const {
  return nearest(kHalfWidthAtScale1 * Style::uiScale());
}

int RangeGradientSlider::handleHeight() const {
  return nearest(kHandleHeightAtScale1 * Style::uiScale());
}

int RangeGradientSlider::trackLength() const {
  return (width() - 1) - 2 * margin();
}

int RangeGradientSlider::trackCoordinate(float v, int length) const {
  return nearest(double(v) * length);
}

void RangeGradientSlider::setPositions(const QVector<float>& positions) {
  const int n = positions.size();
  m_positions = positions;
  m_committed = positions;
  m_order.resize(n);
  for (int i = 0; i < n; ++i) m_order[i] = i;
  m_fills = QVector<QColor>(n, Qt::white);
  m_outlines = QVector<QColor>(n, Qt::black);
  m_images = QVector<QPixmap>(n);
  m_active = m_partner = m_pending = -1;
  m_dragging = false;
  update();
}

void RangeGradientSlider::setStopColors(int i, const QColor& fill, const QColor& outline) {
  if (i < 0 || i >= m_positions.size()) return;
  m_fills[i] = fill;
  m_outlines[i] = outline;
  m_images[i] = QPixmap();
  update();
}

void RangeGradientSlider::setPaired(bool paired) {
  if (paired == m_paired) return;
  m_paired = paired;
  dropImages();
  update();
}

void RangeGradientSlider::dropImages() {
  for (QPixmap& p : m_images) p = QPixmap();
}

int RangeGradientSlider::partnerOf(int i) const {
  if (!m_paired) return -1;
  if (i % 2 == 1) return i - 1;
  return i + 1 < m_positions.size() ? i + 1 : -1;
}

bool RangeGradientSlider::sameSpot(int a, int b) const {
  return std::fabs(m_positions[a] - m_positions[b]) <= kSameSpot;
}

void RangeGradientSlider::setHandlePosition(int i, bool ctrl, float value) {
  if (i < 0 || i >= m_positions.size()) return;
  const int n = m_positions.size();
  float v = std::clamp(value, 0.0f, 1.0f);
  if (m_positions[i] == v) return;
  const int p = partnerOf(i);
  auto at = [&](int k, float outside) { return k >= 0 && k < n ? m_positions[k] : outside; };
  float lo, hi;
  if (p < 0) {
    lo = at(i - 1, 0.0f);
    hi = at(i + 1, 1.0f);
  } else if (i % 2 == 1) {
    lo = at(i - 2, 0.0f);
    hi = at(i + 1, 1.0f);
  } else {
    lo = at(i - 1, 0.0f);
    hi = at(i + 2, 1.0f);
  }
  v = std::min(std::max(v, lo), hi);
  if (m_positions[i] == v) return;
  if (p >= 0) {
    const bool coincident = sameSpot(i, p);
    const bool crossing = i % 2 == 1 ? m_positions[p] >= v : v >= m_positions[p];
    if (crossing) {
      if (coincident && m_justPressed && ctrl) {
        // Pulling the upper half of a closed pair below it (or the lower
        // above): the drag goes on with the other half.
        std::swap(m_active, m_partner);
        std::swap(m_activePress, m_partnerPress);
      } else {
        m_positions[p] = v;
      }
    } else if (coincident && !ctrl) {
      m_positions[p] = v;
    }
    const bool coincidentAfter = std::fabs(m_positions[p] - v) <= kSameSpot;
    if (coincident != coincidentAfter) {
      m_images[i] = QPixmap();
      m_images[p] = QPixmap();
    }
    m_justPressed = false;
  }
  m_positions[i] = v;
  update();
  if (signalsBlocked()) {
    m_committed[i] = v;
    return;
  }
  if (m_deferred && m_dragging) {
    m_pending = i;
    m_rest.restart();
  } else {
    emit valueChanged(i, v);
  }
}

void RangeGradientSlider::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || m_positions.isEmpty() || m_dragging) return;
  m_active = m_partner = -1;
  m_grab = 0;
  m_justPressed = false;
  const int m = margin();
  const int length = trackLength();
  if (length < 0 || height() < m + 2) return;
  const int x = std::clamp(nearest(e->localPos().x()) - m, 0, length);
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  for (int h : m_order) {
    const int c = trackCoordinate(m_positions[h], length);
    const int p = partnerOf(h);
    if (p < 0 || (!ctrl && sameSpot(h, p))) {
      if (c - (m + 1) <= x && x <= c + (m + 1)) {
        m_active = h;
        m_activePress = m_partnerPress = m_positions[h];
        m_grab = c - x;
        break;
      }
      continue;
    }
    const int cp = trackCoordinate(m_positions[p], length);
    bool hitSelf, hitPartner;
    if (h % 2 == 1) {
      hitSelf = c <= x && x <= c + m + 1;
      hitPartner = cp - (m + 1) <= x && x <= cp;
    } else {
      hitSelf = c - (m + 1) <= x && x <= c;
      hitPartner = cp <= x && x <= cp + m + 1;
    }
    if (hitSelf || hitPartner) {
      m_active = hitSelf ? h : p;
      m_partner = hitSelf ? p : h;
      m_activePress = m_positions[m_active];
      m_partnerPress = m_positions[m_partner];
      m_grab = trackCoordinate(m_positions[m_active], length) - x;
      break;
    }
  }
  if (m_active < 0) return;
  m_dragging = true;
  m_justPressed = true;
  if (m_paired) {
    // At the ends a closed gap between two pairs would trap the inner handle
    // under the outer one: the press takes the one that can move.
    const int a = m_active;
    const int n = m_positions.size();
    int handOver = -1;
    if (a % 2 == 1 && std::fabs(m_positions[a]) <= kSameSpot && a + 1 < n && m_positions[a + 1] == m_positions[a])
      handOver = a + 1;
    else if (a % 2 == 0 && a != 0 && partnerOf(a) >= 0 && m_positions[a] == 1.0f && m_positions[a - 1] == 1.0f)
      handOver = a - 1;
    if (handOver >= 0) {
      m_active = handOver;
      m_partner = -1;
      m_justPressed = false;
      m_activePress = m_partnerPress = m_positions[handOver];
      m_grab = trackCoordinate(m_positions[handOver], length) - x;
    }
  }
  QVector<int> order;
  order << m_active;
  const int activePartner = m_paired ? partnerOf(m_active) : -1;
  if (activePartner >= 0) order << activePartner;
  for (int h : m_order)
    if (h != m_active && h != activePartner) order << h;
  if (order != m_order) {
    m_order = order;
    update();
  }
}

void RangeGradientSlider::mouseMoveEvent(QMouseEvent* e) {
  if (!m_dragging) return;
  if (!(e->buttons() & Qt::LeftButton)) {
    QMouseEvent release(QEvent::MouseButtonRelease, e->localPos(), e->windowPos(), e->screenPos(), Qt::LeftButton,
                        Qt::NoButton, e->modifiers());
    mouseReleaseEvent(&release);
    return;
  }
  const int length = trackLength();
  if (length <= 0) return;
  const float value = float(nearest(e->localPos().x()) + m_grab - margin()) / float(length);
  setHandlePosition(m_active, e->modifiers() & Qt::ControlModifier, value);
}

void RangeGradientSlider::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !m_dragging) return;
  m_dragging = false;
  const int length = trackLength();
  if (length > 0) {
    const float value = float(nearest(e->localPos().x()) + m_grab - margin()) / float(length);
    setHandlePosition(m_active, e->modifiers() & Qt::ControlModifier, value);
  }
  if (m_rest.isRunning()) {
    m_rest.stop();
    flushPending();
  }
  if ((m_active >= 0 && m_positions[m_active] != m_activePress) ||
      (m_partner >= 0 && m_positions[m_partner] != m_partnerPress))
    emit valueCommit();
  m_active = -1;
}

void RangeGradientSlider::flushPending() {
  if (m_pending < 0 || m_pending >= m_positions.size()) return;
  if (m_positions[m_pending] != m_committed[m_pending]) {
    emit valueChanged(m_pending, m_positions[m_pending]);
    emit defferedValueChanged();
    m_committed[m_pending] = m_positions[m_pending];
  }
}

void RangeGradientSlider::timerEvent(QTimerEvent* e) {
  if (m_rest.isRestTick(e->timerId())) flushPending();
}

QPixmap RangeGradientSlider::handleImage(int i, int m, int h, double scale) {
  enum Shape { Full, LeftHalf, RightHalf };
  Shape shape = Full;
  if (m_paired) {
    const int p = partnerOf(i);
    if (i % 2 == 0)
      shape = p >= 0 && !sameSpot(i, p) ? LeftHalf : Full;
    else
      shape = RightHalf;  // an odd handle on its partner's spot has no image
  }
  QImage image(2 * m + 1, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setPen(m_outlines[i]);
  painter.setBrush(m_fills[i]);
  const int bottom = h - 1;
  QPolygon polygon;
  switch (shape) {
  case Full:
    polygon << QPoint(m, 0) << QPoint(0, m) << QPoint(0, bottom) << QPoint(m, bottom) << QPoint(2 * m, bottom)
            << QPoint(2 * m, m);
    break;
  case LeftHalf: polygon << QPoint(m, 0) << QPoint(0, m) << QPoint(0, bottom) << QPoint(m, bottom); break;
  case RightHalf: polygon << QPoint(m, 0) << QPoint(m, bottom) << QPoint(2 * m, bottom) << QPoint(2 * m, m); break;
  }
  painter.drawPolygon(polygon, Qt::OddEvenFill);
  if (m_paired && shape == Full) painter.drawLine(m, bottom - nearest(kCentreTickAtScale1 * scale), m, bottom);
  painter.end();
  return QPixmap::fromImage(image);
}

void RangeGradientSlider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int w = width();
  const int h = height();
  painter.fillRect(rect(), palette().brush(QPalette::Window));
  const double scale = Style::uiScale();
  const int m = margin();
  const int length = trackLength();
  if (length < 0 || h - 1 - m < 1) return;
  QPen frame(palette().color(QPalette::Midlight), 1);
  frame.setJoinStyle(Qt::MiterJoin);
  painter.setPen(frame);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(m - 1, 0, (w - 1 - m) - (m - 1), h - 1 - m));
  const int g = length + 1;
  if (g != m_gradientWidth) {
    m_gradientWidth = g;
    QLinearGradient gradient(0, 0, g, 0);
    gradient.setColorAt(0.0, m_startColor);
    gradient.setColorAt(1.0, m_endColor);
    m_gradient = QBrush(gradient);
  }
  painter.fillRect(QRect(m, 1, (w - 1 - m) - m, (h - 1 - m) - 1), m_gradient);

  const int H = handleHeight();
  const int n = m_positions.size();
  for (int i = 0; i < n; ++i) {
    if (m_images[i].size() == QSize(2 * m + 1, H)) continue;
    if (!m_paired && i > 0 && m_fills[i] == m_fills[i - 1] && m_outlines[i] == m_outlines[i - 1] &&
        m_images[i - 1].size() == QSize(2 * m + 1, H))
      m_images[i] = m_images[i - 1];
    else
      m_images[i] = handleImage(i, m, H, scale);
  }
  for (int k = m_order.size() - 1; k >= 0; --k) {
    const int i = m_order[k];
    if (m_paired && i % 2 == 1 && sameSpot(i, i - 1)) continue;
    painter.drawPixmap(trackCoordinate(m_positions[i], length), h - H, m_images[i]);
  }
}

}  // namespace Tavro::GUI

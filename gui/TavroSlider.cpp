#include "gui/TavroSlider.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QWheelEvent>

TavroSlider::TavroSlider(QWidget* parent) : SkinnedSlider(parent) {
  m_delay.setInterval(kWheelRestMs);
  m_delay.setSingleShot(true);
  connect(&m_delay, &QTimer::timeout, this, &TavroSlider::calculateNowSignal);
  QApplication::style()->polish(this);
  // Without tracking, a move without buttons never reaches the slider, and a
  // lost release could not be repaired.
  setMouseTracking(true);
}

TavroSlider::~TavroSlider() = default;

QSize TavroSlider::sizeHint() const {
  return QSlider::sizeHint();
}

QSize TavroSlider::minimumSizeHint() const {
  return QSlider::minimumSizeHint();
}

void TavroSlider::mousePressEvent(QMouseEvent* e) {
  SkinnedSlider::mousePressEvent(e);
  if (e->button() == Qt::LeftButton) m_pressed = true;
}

void TavroSlider::mouseMoveEvent(QMouseEvent* e) {
  SkinnedSlider::mouseMoveEvent(e);
  if (m_pressed && !(e->buttons() & Qt::LeftButton)) {
    // The release went elsewhere (outside the window): end the drag here.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(e->pos()), e->windowPos(), e->screenPos(), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    mouseReleaseEvent(&release);
  }
}

void TavroSlider::mouseReleaseEvent(QMouseEvent* e) {
  SkinnedSlider::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton && m_pressed) {
    m_pressed = false;
    emit calculateNowSignal();
  }
}

void TavroSlider::wheelEvent(QWheelEvent* e) {
  SkinnedSlider::wheelEvent(e);
  m_delay.start();
}

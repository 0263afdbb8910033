/*
 * Turns the inner spin box's signals into live reports and commits, leaving out values equal to
 * the last one recorded. A change in the focused box only restarts a timer, and the pending value
 * goes out at its tick or just ahead of a commit. The event filter tracks the focus that decides
 * between waiting and reporting at once.
 */
#include "gui/tTavroSpinBox.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QResizeEvent>
#include <QSpinBox>
#include <QTimer>

template <class SpinBox, class T>
tTavroSpinBox<SpinBox, T>::tTavroSpinBox(QWidget* parent) : QWidget(parent, Qt::WindowFlags()), m_timer(this) {
  m_inner = new SpinBox(this);
  setSizePolicy(m_inner->sizePolicy());
  setFocusPolicy(Qt::WheelFocus);
  setFocusProxy(m_inner);
  QObject::connect(m_inner.data(), qOverload<T>(&SpinBox::valueChanged), this, [this](T v) { onLiveChange(v); });
  QObject::connect(m_inner.data(), &QAbstractSpinBox::editingFinished, this, [this] { onCommit(); });
  m_inner->installEventFilter(this);
}

template <class SpinBox, class T>
tTavroSpinBox<SpinBox, T>::~tTavroSpinBox() {
  m_timer.stop();
}

template <class SpinBox, class T>
void tTavroSpinBox<SpinBox, T>::setValue(T v) {
  // Both records are set first because the inner setValue emits valueChanged before it returns,
  // and onLiveChange drops only a value it finds already recorded.
  m_lastReported = v;
  m_lastFinalized = v;
  m_inner->setValue(v);
}

template <class SpinBox, class T>
QSize tTavroSpinBox<SpinBox, T>::sizeHint() const {
  return m_inner->sizeHint();
}

template <class SpinBox, class T>
QSize tTavroSpinBox<SpinBox, T>::minimumSizeHint() const {
  return m_inner->minimumSizeHint();
}

template <class SpinBox, class T>
void tTavroSpinBox<SpinBox, T>::onLiveChange(T v) {
  if (signalsBlocked() || v == m_lastReported) return;
  if (m_deferred && m_focused) {
    // Quick changes to 1, 12 and 125 each restart the wait, so only 125 is reported.
    m_timer.restart();
    return;
  }
  m_timer.stop();
  emitValueChanged(v);
  m_lastReported = v;
}

template <class SpinBox, class T>
void tTavroSpinBox<SpinBox, T>::timerEvent(QTimerEvent* e) {
  if (!m_timer.isRestTick(e->timerId())) return;
  m_timer.stop();
  // Read at the tick, not kept from the change: a step from 5 to 6 and back to 5 reports nothing.
  const T v = m_inner->value();
  if (v != m_lastReported) {
    emitValueChanged(v);
    m_lastReported = v;
  }
}

template <class SpinBox, class T>
void tTavroSpinBox<SpinBox, T>::onCommit() {
  const T v = m_inner->value();
  // Qt emits editingFinished on Enter and again on losing focus; the second one stops here.
  if (v == m_lastFinalized) return;
  if (m_timer.isRunning()) {
    m_timer.stop();
    if (v != m_lastReported) {
      emitValueChanged(v);
      m_lastReported = v;
    }
  }
  emitFinalizedValue(v);
  m_lastFinalized = v;
}

template <class SpinBox, class T>
bool tTavroSpinBox<SpinBox, T>::eventFilter(QObject* watched, QEvent* e) {
  if (watched == m_inner.data()) {
    if (e->type() == QEvent::FocusIn) {
      if (static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason) {
        // After the click itself, which would otherwise place the cursor.
        QPointer<SpinBox> inner = m_inner;
        QTimer::singleShot(0, this, [inner] {
          if (inner) inner->selectAll();
        });
      }
      m_focused = true;
    } else if (e->type() == QEvent::FocusOut) {
      m_focused = false;
    }
  }
  return QWidget::eventFilter(watched, e);
}

template <class SpinBox, class T>
void tTavroSpinBox<SpinBox, T>::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  m_inner->setGeometry(QRect(QPoint(0, 0), size()));
}

// The template bodies are in this file, so other files can link only against the instantiations
// named here.
template class tTavroSpinBox<QSpinBox, int>;
template class tTavroSpinBox<QDoubleSpinBox, double>;

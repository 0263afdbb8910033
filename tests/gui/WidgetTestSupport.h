#pragma once
// Shared pieces of the widget tests: mouse events with exact buttons (the
// test library's moves carry none), and stepping a rest timer through its
// ticks without waiting.

#include "style/StyleRegistry.h"
#include "style/TavroStyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QMouseEvent>
#include <QTimerEvent>
#include <QWidget>

namespace WidgetTest {

inline void mouse(QWidget* w, QEvent::Type type, const QPointF& pos, Qt::MouseButton button, Qt::MouseButtons buttons,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QMouseEvent e(type, pos, w->mapToGlobal(pos.toPoint()), button, buttons, modifiers);
  QApplication::sendEvent(w, &e);
}
inline void press(QWidget* w, const QPointF& pos, Qt::KeyboardModifiers m = Qt::NoModifier) {
  mouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, m);
}
inline void drag(QWidget* w, const QPointF& pos, Qt::KeyboardModifiers m = Qt::NoModifier) {
  mouse(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton, m);
}
inline void release(QWidget* w, const QPointF& pos, Qt::KeyboardModifiers m = Qt::NoModifier) {
  mouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton, m);
}
inline void hover(QWidget* w, const QPointF& pos) {
  mouse(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
}

// Delivers n ticks of the timer to its owner, as the event loop would.
inline void tick(QObject* owner, int timerId, int n = 1) {
  for (int i = 0; i < n; ++i) {
    QTimerEvent e(timerId);
    QApplication::sendEvent(owner, &e);
  }
}

// The product's style (the classic one unless named) at a scale, as the
// application style for the life of the scope; Fusion afterwards.
class ProductStyle {
public:
  explicit ProductStyle(double scale, const QString& name = QStringLiteral("TavroStyle")) {
    QStyle* style = Tavro::Style::createStyle(name);
    if (auto* own = qobject_cast<Tavro::Style::TavroStyle*>(style)) own->setScale(scale);
    QApplication::setPalette(style->standardPalette());
    QApplication::setStyle(style);
  }
  ~ProductStyle() {
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    QApplication::setPalette(fusion->standardPalette());
    QApplication::setStyle(fusion);
  }
  ProductStyle(const ProductStyle&) = delete;
  ProductStyle& operator=(const ProductStyle&) = delete;
};

}  // namespace WidgetTest

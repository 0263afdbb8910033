#include "core/ToolkitLayer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

// Qt's own record of the widget under the current press. A press that we
// deliver elsewhere never reaches Qt's release handling, so the record would
// keep routing the pointer's later moves to the old widget; it is cleared by
// hand at the end of such a press.
extern QWidget* qt_button_down;

namespace {

// Sees every event sent to a window before the toolkit picks the widget that
// receives it, so that it can still deliver moves whose pressed widget was
// hidden meanwhile (which makes Qt drop them).
class PressRouter : public QObject {
public:
  QPointer<QWidget> record;
  QPointer<QWidget> pressed;  // the widget the press began on

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWindowType()) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (me->button() == Qt::LeftButton && me->buttons() == Qt::LeftButton) {
        pressed = widgetAt(static_cast<QWindow*>(watched), me->pos());
        record = pressed;
      }
      return false;
    }
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (!handedOver() || !(me->buttons() & Qt::LeftButton)) return false;
      deliver(record, me);
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (me->button() != Qt::LeftButton) return false;
      QPointer<QWidget> target = handedOver() ? record : QPointer<QWidget>();
      record = nullptr;
      pressed = nullptr;
      if (!target) return false;
      deliver(target, me);
      if (!(me->buttons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton))) qt_button_down = nullptr;
      return true;
    }
    default: return false;
    }
  }

private:
  bool handedOver() const { return record && record != pressed; }

  static QWidget* widgetAt(QWindow* window, const QPoint& pos) {
    if (QWidget* grabber = QWidget::mouseGrabber()) return grabber;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->windowHandle() != window) continue;
      QWidget* child = top->childAt(pos);
      return child ? child : top;
    }
    return nullptr;
  }

  static void deliver(QWidget* target, const QMouseEvent* me) {
    const QPointF screen = me->screenPos();
    const QPointF local = QPointF(target->mapFromGlobal(screen.toPoint())) + (screen - QPointF(screen.toPoint()));
    const QPointF inWindow = target->window()->mapFromGlobal(screen.toPoint());
    QMouseEvent copy(me->type(), local, inWindow, screen, me->button(), me->buttons(), me->modifiers(), me->source());
    copy.setTimestamp(me->timestamp());
    QCoreApplication::sendEvent(target, &copy);
  }
};

QPointer<PressRouter>& router() {
  static QPointer<PressRouter> instance;
  return instance;
}

void installPressRouter() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app || (router() && router()->parent() == app)) return;
  router() = new PressRouter;
  router()->setParent(app);
  app->installEventFilter(router());
}

// Installed with every application object, so that a press made before the
// first call of tavro_qt_button_down is recorded too.
Q_COREAPP_STARTUP_FUNCTION(installPressRouter)

QPointer<QWidget>& fallbackRecord() {
  static QPointer<QWidget> none;
  return none;
}

const char* const kHoverTrackerName = "tavro_hover_tracker";

// Follows the hovered index of one view through its viewport's hover events.
class HoverTracker : public QObject {
public:
  explicit HoverTracker(QAbstractItemView* view) : QObject(view), m_view(view) {
    setObjectName(kHoverTrackerName);
    QWidget* viewport = view->viewport();
    viewport->setAttribute(Qt::WA_Hover);
    viewport->installEventFilter(this);
    if (viewport->underMouse()) index = view->indexAt(viewport->mapFromGlobal(QCursor::pos()));
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != m_view->viewport()) return false;
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove: index = m_view->indexAt(static_cast<QHoverEvent*>(event)->pos()); break;
    case QEvent::HoverLeave: index = QPersistentModelIndex(); break;
    default: break;
    }
    return false;
  }

  QPersistentModelIndex index;

private:
  QAbstractItemView* m_view;
};

HoverTracker* trackerOf(QAbstractItemView* view) {
  auto* tracker = view->findChild<HoverTracker*>(kHoverTrackerName, Qt::FindDirectChildrenOnly);
  return tracker ? tracker : new HoverTracker(view);
}

}  // namespace

QPointer<QWidget>& tavro_qt_button_down() {
  installPressRouter();
  return router() ? router()->record : fallbackRecord();
}

void tavro_setEditable(QComboBox* combo, bool editable, bool keepState) {
  if (!combo) return;
  const int index = combo->currentIndex();
  combo->setEditable(editable);
  if (keepState && combo->currentIndex() != index && index < combo->count()) combo->setCurrentIndex(index);
}

TavroHoverIndex::TavroHoverIndex(QAbstractItemView* view) : m_view(view) {
  trackerOf(view);
}

TavroHoverIndex::operator const QPersistentModelIndex&() const {
  return index();
}

const QPersistentModelIndex& TavroHoverIndex::index() const {
  return trackerOf(m_view)->index;
}

TavroHoverIndex& TavroHoverIndex::operator=(const QModelIndex& index) {
  HoverTracker* tracker = trackerOf(m_view);
  if (index.isValid()) {
    tracker->index = index;
    return *this;
  }
  // The view keeps its own hover index, which only its viewport's hover-leave
  // clears; the tracker follows the same event.
  QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1));
  QCoreApplication::sendEvent(m_view->viewport(), &leave);
  tracker->index = QPersistentModelIndex();
  return *this;
}

TavroHoverIndex tavro_hover(QAbstractItemView* view) {
  return TavroHoverIndex(view);
}

namespace Tavro::GUI {

void handOverPress(QWidget* widget) {
  tavro_qt_button_down() = widget;
}

}  // namespace Tavro::GUI

#include "gui/PopupDialog.h"

#include "style/StyleOptions.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionFrame>
#include <QTimer>

namespace Tavro::GUI {

namespace {
constexpr int kScreenMargin = 2;
constexpr char kIgnoreAll[] = "IgnoreAll";
constexpr char kIgnoreWidget[] = "IgnoreWidget";
}  // namespace

PopupDialog::PopupDialog(QWidget* parent, bool movable)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_movable(movable) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
}

PopupDialog::~PopupDialog() = default;

void PopupDialog::done(int code) {
  m_finished = true;
  m_result = code;
  hide();
  close();
  emit finished(code);
  if (code == 0)
    emit rejected();
  else if (code == 1)
    emit accepted();
}

void PopupDialog::ShowAt(const QPoint& topLeft) {
  move(topLeft);
  show();
  raise();
  activateWindow();
}

void PopupDialog::Activate() {
  raise();
  activateWindow();
}

QRect PopupDialog::FitOnScreen(const QPoint& p, const QWidget* popup) {
  if (!popup) return QRect();
  QScreen* screen = QGuiApplication::screenAt(p);
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect a = screen ? screen->availableGeometry() : QRect();
  const QSize hint = popup->sizeHint();
  const int w = std::min(std::max(hint.width(), popup->minimumWidth()), popup->maximumWidth());
  const int h = std::min(std::max(hint.height(), popup->minimumHeight()), popup->maximumHeight());
  // The far edge is pulled in first, so that for a popup larger than the
  // area the near edge wins and its start stays on screen.
  auto shift = [](int p, int size, int low, int high) {
    int d = 0;
    if (p + size > high - 1) d = (high - 1) - (p + size);
    if (p + d < low + kScreenMargin) d = low + kScreenMargin - p;
    return d;
  };
  const int dx = shift(p.x(), w, a.left(), a.right());
  const int dy = shift(p.y(), h, a.top(), a.bottom());
  return QRect(p.x() + dx, p.y() + dy, w, h);
}

void PopupDialog::TryDeactivate() {
  if (m_finished || !isVisible() || property(kIgnoreAll).isValid()) return;
  QWidget* active = QApplication::activeWindow();
  if (active) {
    if (active == this) return;
    auto* ignored = property(kIgnoreWidget).value<QWidget*>();
    if (ignored && (active == ignored ||
                    (ignored->isVisible() && ignored->rect().contains(ignored->mapFromGlobal(QCursor::pos()))))) {
      QTimer::singleShot(0, this, &PopupDialog::Activate);
      return;
    }
    for (QWidget* w = active; w; w = w->parentWidget())
      if (w == this) return;
  }
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* outer = qobject_cast<PopupDialog*>(w)) {
      outer->TryDeactivate();
      break;
    }
  }
  if (!m_finished) accept();
}

bool PopupDialog::event(QEvent* e) {
  switch (e->type()) {
  case QEvent::WindowDeactivate: TryDeactivate(); break;
  case QEvent::KeyPress: {
    if (m_ignoreKeyboard || m_finished) break;
    auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() == Qt::Key_Escape) {
      reject();
      return true;
    }
    if ((key->key() == Qt::Key_Return && key->modifiers() == Qt::NoModifier) ||
        (key->key() == Qt::Key_Enter && key->modifiers() == Qt::KeypadModifier)) {
      accept();
      return true;
    }
    break;
  }
  case QEvent::Leave: emit leave(); break;
  case QEvent::Show: m_finished = false; break;
  case QEvent::Hide: m_dragPressed = false; break;
  default: break;
  }
  if (m_moveByDrag) {
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
      m_dragPressed = true;
      m_lastDragPoint = static_cast<QMouseEvent*>(e)->globalPos();
    } else if (e->type() == QEvent::MouseMove && m_dragPressed) {
      const QPoint now = static_cast<QMouseEvent*>(e)->globalPos();
      move(pos() + (now - m_lastDragPoint));
      m_lastDragPoint = now;
    } else if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
      m_dragPressed = false;
    }
  }
  return QWidget::event(e);
}

void PopupDialog::mousePressEvent(QMouseEvent* e) {
  if (m_movable && e->button() == Qt::LeftButton) {
    m_movePressPoint = e->pos();
    setCursor(Qt::ArrowCursor);
  }
  QWidget::mousePressEvent(e);
}

void PopupDialog::mouseMoveEvent(QMouseEvent* e) {
  if (m_movable && e->buttons() != Qt::NoButton) setGeometry(QRect(pos() + (e->pos() - m_movePressPoint), size()));
  QWidget::mouseMoveEvent(e);
}

void PopupDialog::mouseReleaseEvent(QMouseEvent* e) {
  if (m_movable && e->button() == Qt::LeftButton) setCursor(Qt::ArrowCursor);
  QWidget::mouseReleaseEvent(e);
}

void PopupDialog::paintEvent(QPaintEvent* e) {
  QStyleOptionFrame option;
  option.initFrom(this);
  {
    QPainter painter(this);
    style()->drawControl(QStyle::ControlElement(Style::CE_PopupFrame), &option, &painter, this);
  }
  QWidget::paintEvent(e);
}

}  // namespace Tavro::GUI

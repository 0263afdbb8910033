/*
 * Draws and runs a frameless dialog: title bar, border and shadow are painted here, and moving and
 * resizing are worked out from mouse events. The options word is fixed at construction and
 * consulted by the painting, the layout of the buttons and the mouse handling. hitTest turns a
 * point into a zone kept in m_zone; a press on a zone starts a resize, and resizeStep then reads
 * that zone for as long as the drag lasts. A press elsewhere records the point by which the dialog
 * is dragged.
 */
#include "gui/FileOptionsDialog.h"

#include "core/Product.h"
#include "style/DropShadow.h"
#include "style/ExtendedRole.h"
#include "style/StyleIcons.h"
#include "style/StyleOptions.h"
#include "style/StylePalette.h"
#include "style/StyleScaling.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QHoverEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

#include <algorithm>

namespace Tavro::GUI {

namespace {
constexpr int kButtonSide = 16;
constexpr int kButtonTop = 6;
constexpr int kButtonStride = 24;
constexpr int kIconSide = 16;
constexpr int kIconLeft = 8;
constexpr int kTitleGap = 4;
constexpr double kBorderAtScale1 = 8;
constexpr int kShadowSize = 8;
constexpr double kShadowOpacity = 0.3;
constexpr int kBoldWeight = 75;
constexpr int kNormalWeight = 50;
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 96, 128, 256};
constexpr int kMaximizedInset = 3;
constexpr int kMaximizedOutset = 20;
// Movable and Resizable are absent because they need no room at the top. TitleBarOnly has the room
// reserved although paintEvent draws nothing for it.
constexpr int kTitleBarOptions = FileOptionsDialog::Icon | FileOptionsDialog::Title | FileOptionsDialog::CloseButton |
                                 FileOptionsDialog::TitleBarOnly | FileOptionsDialog::MaximizeButton;

// Cuts the fraction off: a length of 27 at scale 1.25 is 33.75 and gives 33.
int scaled(int length) {
  return int(length * Style::uiScale());
}

// Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3; the cast alone would cut towards
// zero.
int roundAway(double x) {
  return int(x < 0 ? x - 0.5 : x + 0.5);
}

QPoint rounded(const QPointF& p) {
  return QPoint(roundAway(p.x()), roundAway(p.y()));
}
}  // namespace

int FileOptionsDialog::borderWidth() {
  return roundAway(kBorderAtScale1 * Style::uiScale());
}

FileOptionsDialog::FileOptionsDialog(QWidget* parent, int options)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint), m_options(options) {
  setAutoFillBackground(false);
  // Hover events reach event() with no button held, which is how the cursor changes over a border
  // before a press.
  setAttribute(Qt::WA_Hover);
  setContentsMargins(0, 0, 1, 1);
  const QSize buttonSize(kButtonSide, kButtonSide);
  if (options & CloseButton) {
    m_close = new QToolButton(this);
    m_close->setFocusPolicy(Qt::NoFocus);
    Style::setButtonIcon(m_close, "skin/top-icon-closew", Style::Shape::None, buttonSize);
    connect(m_close, &QToolButton::clicked, this, &FileOptionsDialog::closeWindow);
  }
  if (options & MaximizeButton) {
    m_maximize = new QToolButton(this);
    m_maximize->setFocusPolicy(Qt::NoFocus);
    Style::setButtonIcon(m_maximize, "skin/top-icon-maxw", Style::Shape::None, buttonSize);
    connect(m_maximize, &QToolButton::clicked, this, &FileOptionsDialog::maximizeWindow);
  }
  if (options & Icon) {
    const QString pattern = QStringLiteral(":/appicon/Resources/") + QLatin1String(Tavro::productName) +
                            QStringLiteral("_%1x%1.png");
    for (int size : kIconSizes) {
      const QString file = pattern.arg(size);
      // Sizes come in order; the first gap ends the set.
      if (!QFile::exists(file)) break;
      m_icon.addFile(file, QSize(size, size), QIcon::Normal, QIcon::Off);
    }
  }
}

FileOptionsDialog::~FileOptionsDialog() = default;

// Each call adds the height again, so a layout should be passed here once.
void FileOptionsDialog::reserveTitleBar(QLayout* layout, int options) {
  if (!layout || !(options & kTitleBarOptions)) return;
  QMargins m = layout->contentsMargins();
  m.setTop(m.top() + kTitleBarHeight);
  layout->setContentsMargins(m);
}

void FileOptionsDialog::setVisible(bool visible) {
  // Without a frame the window manager places the dialog itself when no
  // place was asked for, and the toolkit may then never hear where it went:
  // its drop-down lists opened at the screen's corner. An explicit place is
  // one the window manager keeps and the toolkit knows.
  // The place is taken for the size the dialog will show at: polished (the
  // style scales its fonts and lengths as it polishes) and laid out (its
  // layout grows it to the scaled minimum), not its unscaled design size.
  if (visible && !isVisible() && !testAttribute(Qt::WA_Moved) && parentWidget()) {
    ensurePolished();
    if (!testAttribute(Qt::WA_Resized))
      adjustSize();
    else if (layout())
      layout()->activate();
    const QRect owner = parentWidget()->window()->geometry();
    // Half the spare room goes on either side: an 800 wide owner and a 300 wide dialog give an
    // offset of 250. The move also sets WA_Moved, so a later show skips this block and the dialog
    // returns where the user left it.
    move(owner.topLeft() + QPoint((owner.width() - width()) / 2, (owner.height() - height()) / 2));
  }
  QDialog::setVisible(visible);
}

void FileOptionsDialog::closeWindow() {
  close();
}

void FileOptionsDialog::maximizeWindow() {
  const QSize buttonSize(kButtonSide, kButtonSide);
  if (!m_maximized) {
    m_maximized = true;
    // Only the size of this rectangle is used on restoring; the place comes from m_savedPos. Both
    // are taken before setGeometry overwrites them. Without a window frame, pos() and the
    // geometry's corner are the same point.
    m_savedSize = QRect(QPoint(0, 0), size());
    m_savedPos = pos();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    setGeometry(available.adjusted(kMaximizedInset, kMaximizedInset, kMaximizedOutset, kMaximizedOutset));
    if (m_maximize) Style::setButtonIcon(m_maximize, "skin/top-icon-restoresize", Style::Shape::None, buttonSize);
    return;
  }
  m_maximized = false;
  if (m_savedSize.isValid()) {
    setGeometry(QRect(m_savedPos, m_savedSize.size()));
    if (m_maximize) Style::setButtonIcon(m_maximize, "skin/top-icon-maxw", Style::Shape::None, buttonSize);
  }
}

// Keeps the buttons at the right end of the title bar. At scale 1 a dialog 400 wide has its
// contents end at 398, so the close button starts at 375 and the maximise button at 351, each 16
// wide with 8 free pixels after it. Without a close button the maximise button takes its place.
void FileOptionsDialog::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  const QRect c = contentsRect();
  const int side = scaled(kButtonSide);
  const int top = c.top() + scaled(kButtonTop);
  if (m_close) m_close->setGeometry(c.right() - scaled(kButtonStride) + 1, top, side, side);
  if (m_maximize) {
    const int left = m_close ? c.right() - scaled(2 * kButtonStride) + 1 : c.right() - scaled(kButtonStride) + 1;
    m_maximize->setGeometry(left, top, side, side);
  }
}

void FileOptionsDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect c = contentsRect();
  drawDropShadow(painter, c, kShadowSize, borderWidth(), kShadowOpacity);
  const QColor border = Style::extendedColor(Style::TabBorder, QColor());
  painter.setPen(QPen(border, 1));
  painter.setBrush(Style::extendedColor(Style::WindowBase, QColor()));
  // The half pixel puts the one-pixel pen on whole pixels. The outline reaches one pixel past the
  // contents, into the margin the constructor leaves at the right and bottom.
  painter.drawRect(QRectF(c.left() + 0.5, c.top() + 0.5, c.width(), c.height()));
  const int bar = scaled(kTitleBarHeight);
  // Stands in for the icon's right edge when there is none. At scale 1 the title then starts at
  // 12, and at 28 when the icon's box ends at 23.
  int boxRight = scaled(kIconLeft) - 1;
  if (m_options & Icon) {
    const int side = scaled(kIconSide);
    const QRect box(c.left() + scaled(kIconLeft), c.top() + (bar - side) / 2, side, side);
    m_icon.paint(&painter, box, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    boxRight = box.right();
  }
  if (m_options & Title) {
    QFont font = QApplication::font();
    font.setWeight(kBoldWeight);
    painter.setFont(font);
    painter.setPen(Style::extendedColor(Style::WindowTitle, QColor()));
    const QFontMetrics metrics(font);
    const int baseline = c.top() + (bar - metrics.height()) / 2 + metrics.ascent() + 1;
    painter.drawText(boxRight + 1 + scaled(kTitleGap), baseline, windowTitle());
    font.setWeight(kNormalWeight);
    painter.setFont(font);
  }
  if (m_options & (Icon | Title | CloseButton | MaximizeButton)) {
    painter.setPen(border);
    const int y = c.top() + bar - 1;
    painter.drawLine(c.left(), y, c.right(), y);
  }
}

// Has side effects besides its answer: it stores the zone for resizeStep and sets the cursor, and
// a miss resets both. Dialogs without Resizable end up in that reset for every point.
bool FileOptionsDialog::hitTest(const QPoint& p) {
  const QRect c = contentsRect();
  if ((m_options & Resizable) && c.contains(p)) {
    const int b = borderWidth();
    const int W = c.width();
    const int H = c.height();
    // The first match wins, so sides come before corners where they overlap: at scale 1 the point
    // (8, 8) is in both the left and the top band and counts as left. The right and bottom
    // rectangles run far beyond the dialog, which does no harm because the contents test above has
    // already bounded the point.
    const struct {
      QRect rect;
      int zone;
      Qt::CursorShape cursor;
    } zones[] = {
        {QRect(c.left(), c.top() + b, kEdgeBand, H - 2 * b), Left, Qt::SizeHorCursor},
        {QRect(c.left() + b, c.top(), W - 2 * b, kEdgeBand), Top, Qt::SizeVerCursor},
        {QRect(W - kEdgeBand, c.top() + b, W, H - 2 * b), Right, Qt::SizeHorCursor},
        {QRect(c.left() + b, H - kEdgeBand, W - 2 * b, H), Bottom, Qt::SizeVerCursor},
        {QRect(c.left(), c.top(), b, b), TopLeft, Qt::SizeFDiagCursor},
        {QRect(W - b, c.top(), W, b), TopRight, Qt::SizeBDiagCursor},
        {QRect(c.left(), H - b, b, H), BottomLeft, Qt::SizeBDiagCursor},
        {QRect(W - b, H - b, W, H), BottomRight, Qt::SizeFDiagCursor},
    };
    for (const auto& z : zones) {
      if (z.rect.contains(p)) {
        m_zone = z.zone;
        setCursor(z.cursor);
        return true;
      }
    }
  }
  m_zone = NoZone;
  setCursor(Qt::ArrowCursor);
  return false;
}

bool FileOptionsDialog::event(QEvent* e) {
  switch (e->type()) {
  case QEvent::HoverEnter:
  case QEvent::HoverMove:
  case QEvent::HoverLeave:
    // The zone must not change during a resize, since the pointer can leave the border when a size
    // limit stops the edge.
    if (m_resizing) return true;
    return hitTest(rounded(static_cast<QHoverEvent*>(e)->posF()));
  default: return QDialog::event(e);
  }
}

void FileOptionsDialog::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint p = rounded(e->localPos());
  if (hitTest(p)) {
    m_resizing = true;
    // Kept in screen coordinates, because resizing from the left or top moves the dialog and its
    // local coordinates with it.
    m_lastPointer = rounded(e->screenPos());
  } else if (!m_resizing && (m_options & Movable)) {
    m_pressPoint = p;
    setCursor(Qt::ArrowCursor);
  }
}

void FileOptionsDialog::mouseMoveEvent(QMouseEvent* e) {
  if (m_resizing && (m_options & Resizable)) {
    resizeStep(rounded(e->screenPos()));
  } else if (m_options & Movable) {
    // The local position is compared with the press point, not with the last event: once the
    // dialog has moved, the pointer is back over the press point. A press at (40, 10) followed by
    // an event at (45, 12) moves the dialog by (5, 2).
    move(pos() + (rounded(e->localPos()) - m_pressPoint));
  }
}

void FileOptionsDialog::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  m_resizing = false;
  setCursor(Qt::ArrowCursor);
}

// Applies the pointer's travel since the last step to the edges named by m_zone. Width and height
// are handled apart, so a corner zone goes through one branch of each pair. cx and cy hold how far
// a size limit kept an edge from following the pointer; they are zero when no limit was met.
void FileOptionsDialog::resizeStep(const QPoint& P) {
  const int dx = P.x() - m_lastPointer.x();
  const int dy = P.y() - m_lastPointer.y();
  QRect g = geometry();
  int x = g.x(), y = g.y(), w = g.width(), h = g.height();
  int cx = 0, cy = 0;
  const QSize minimum = minimumSize();
  const QSize maximum = maximumSize();
  const bool leftEdge = m_zone == Left || m_zone == TopLeft || m_zone == BottomLeft;
  const bool rightEdge = m_zone == Right || m_zone == TopRight || m_zone == BottomRight;
  const bool topEdge = m_zone == Top || m_zone == TopLeft || m_zone == TopRight;
  const bool bottomEdge = m_zone == Bottom || m_zone == BottomLeft || m_zone == BottomRight;
  if (leftEdge) {
    const int w2 = std::min(std::max(minimum.width(), w - dx), maximum.width());
    // Holds the right edge still while the left one moves. With a width of 300, a minimum of 250
    // and a pointer 80 to the right, w2 is 250, x grows by 50 and cx is -30, which takes the
    // pointer back to the stopped edge.
    x = x + w - w2;
    cx = w - (dx + w2);
    w = w2;
  } else if (rightEdge) {
    const int w2 = std::min(std::max(minimum.width(), w + dx), maximum.width());
    cx = w2 - (w + dx);
    w = w2;
  }
  if (topEdge) {
    const int h2 = std::min(std::max(minimum.height(), h - dy), maximum.height());
    y = y + h - h2;
    cy = h - (dy + h2);
    h = h2;
  } else if (bottomEdge) {
    const int h2 = std::min(std::max(minimum.height(), h + dy), maximum.height());
    cy = h2 - (h + dy);
    h = h2;
  }
  QPoint pointer = P;
  if (cx != 0 || cy != 0) {
    // A limit stopped the edge: keep the pointer on it.
    pointer = QPoint(P.x() + cx, P.y() + cy);
    QCursor::setPos(pointer);
  }
  setGeometry(x, y, w, h);
  // The corrected pointer is stored, not the event's, so the next step measures from where the
  // cursor was put and does not count the blocked travel again.
  m_lastPointer = pointer;
}

}  // namespace Tavro::GUI

#include "gui/RoundedShadowdedDialog.h"

#include "style/ExtendedRole.h"
#include "style/StyleIcons.h"
#include "style/StyleOptions.h"
#include "style/StylePalette.h"
#include "style/StyleScaling.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace Tavro::GUI {

namespace {
constexpr int kTitleBarHeight = 25;
constexpr int kButtonSize = 15;
constexpr int kButtonTop = 6;
constexpr int kButtonStride = 23;
constexpr int kTitleLeft = 12;
constexpr int kRolledUpHeight = 48;
constexpr int kBoldWeight = 75;
// The maximised geometry: 3 pixels inside the available area at the top
// left, 20 beyond it at the bottom right.
constexpr int kMaximizedInset = 3;
constexpr int kMaximizedOutset = 20;

int scaled(int length) {
  return int(length * Style::uiScale());
}
}  // namespace

RoundedShadowdedDialog::RoundedShadowdedDialog(QWidget* parent, int buttonFlags)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint), m_buttonFlags(buttonFlags) {
  setAutoFillBackground(false);
  setAttribute(Qt::WA_Hover);
  m_layout = new QVBoxLayout(this);
  m_layout->setContentsMargins(0, kTitleBarHeight, 0, 0);
  m_content = new QWidget(this);
  m_content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  m_layout->addWidget(m_content);
  const QSize iconSize(kButtonSize, kButtonSize);
  auto makeButton = [this, iconSize](const char* icon) {
    auto* button = new QToolButton(this);
    Style::setButtonIcon(button, icon, Style::Shape::None, iconSize);
    return button;
  };
  if (buttonFlags & MinimizeButton) {
    m_minimize = makeButton("skin/top-icon-minw");
    connect(m_minimize, &QToolButton::clicked, this, &RoundedShadowdedDialog::minimizeWindow);
  }
  if (buttonFlags & MaximizeButton) {
    m_maximize = makeButton("skin/top-icon-maxw");
    connect(m_maximize, &QToolButton::clicked, this, &RoundedShadowdedDialog::maximizeWindow);
  }
  if (buttonFlags & CloseButton) {
    m_close = makeButton("skin/top-icon-closew");
    connect(m_close, &QToolButton::clicked, this, &QWidget::close);
  }
}

RoundedShadowdedDialog::~RoundedShadowdedDialog() = default;

void RoundedShadowdedDialog::setContentLayout(QLayout* layout) {
  m_content->setLayout(layout);
}

void RoundedShadowdedDialog::resizeEvent(QResizeEvent* e) {
  if (m_rolledUp && m_maximized) return;
  QDialog::resizeEvent(e);
  m_content->setGeometry(m_layout->contentsRect());
  const QRect c = contentsRect();
  const int side = scaled(kButtonSize);
  const int top = c.top() + scaled(kButtonTop);
  const int right = c.right() + 1;
  if (m_close) m_close->setGeometry(right - scaled(kButtonStride), top, side, side);
  if (m_maximize) m_maximize->setGeometry(right - scaled(2 * kButtonStride), top, side, side);
  if (m_minimize) m_minimize->setGeometry(right - scaled(3 * kButtonStride), top, side, side);
}

void RoundedShadowdedDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int w = width();
  const int h = height();
  const QColor border = Style::extendedColor(Style::TabBorder, QColor());
  QPen pen(border, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
  painter.setPen(pen);
  painter.setBrush(Style::extendedColor(Style::WindowBase, QColor()));
  painter.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
  QFont font = QApplication::font();
  font.setWeight(kBoldWeight);
  painter.setFont(font);
  painter.setPen(Style::extendedColor(Style::WindowTitle, QColor()));
  const QFontMetrics metrics(font);
  const int baseline = (scaled(kTitleBarHeight) - metrics.height()) / 2 + metrics.ascent() + 1;
  painter.drawText(scaled(kTitleLeft), baseline, windowTitle());
  if (!m_rolledUp) {
    painter.setPen(border);
    const int y = scaled(kTitleBarHeight) - 1;
    painter.drawLine(0, y, w - 1, y);
  }
}

void RoundedShadowdedDialog::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  m_pressPos = QPoint(qRound(e->localPos().x()), qRound(e->localPos().y()));
  setCursor(Qt::OpenHandCursor);
}

void RoundedShadowdedDialog::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p(qRound(e->localPos().x()), qRound(e->localPos().y()));
  move(pos() + (p - m_pressPos));
}

void RoundedShadowdedDialog::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) setCursor(Qt::ArrowCursor);
}

void RoundedShadowdedDialog::minimizeWindow() {
  if (m_rolledUp) {
    m_rolledUp = false;
    if (m_savedHeight >= 1) {
      setMinimumHeight(m_savedHeight);
      setMaximumHeight(QGuiApplication::primaryScreen()->availableGeometry().height());
    }
  } else {
    m_savedHeight = height();
    m_rolledUp = true;
    setFixedHeight(scaled(kRolledUpHeight));
  }
  update();
}

void RoundedShadowdedDialog::maximizeWindow() {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  if (!m_maximized) {
    m_maximized = true;
    m_savedGeometry = QRect(QPoint(0, 0), size());
    const QRect target = available.adjusted(kMaximizedInset, kMaximizedInset, kMaximizedOutset, kMaximizedOutset);
    setMinimumHeight(m_savedGeometry.height());
    setMaximumHeight(target.height());
    setGeometry(target);
    return;
  }
  m_maximized = false;
  if (!m_savedGeometry.isValid()) return;
  setMinimumHeight(m_savedGeometry.height());
  setMaximumHeight(available.height());
  setGeometry(m_savedGeometry);
  move(available.center());
}

}  // namespace Tavro::GUI

/*
 * Keeps two colours in step, the one that was set and its monitor rendering, and hands both to the
 * style for painting. Colours arrive through the integer setter, the dialog's result or a clearing
 * press, and all end in the QColor overload, which updates the swatch and emits valueChanged. The
 * click mode decides whether a click or a double click opens the dialog. A repeating timer
 * advances the dash phase while animated.
 */
#include "gui/colorButton.h"

#include "gui/MonitorColor.h"
#include "style/ExtendedRole.h"
#include "style/StyleOptions.h"
#include "style/StylePalette.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QVector>

namespace {
constexpr int kCheckerSize = 6;
constexpr int kCheckerCell = 3;
constexpr QRgb kCheckerLight = 0xffffffffu;
constexpr QRgb kCheckerDark = 0xffccccccu;
constexpr int kAnimationInterval = 100;
// The dash period (3 on, 3 off): the phase walks one pixel per tick.
constexpr int kAnimationPhases = 6;
constexpr qreal kDash = 3;
constexpr QRgb kDefaultColour = 0xffc0dcc0u;  // rgb(192, 220, 192)

// Builds one 6 by 6 tile of four 3-pixel cells: pixel (4, 1) has cell parities 1 and 0 and is
// dark, (4, 4) has 1 and 1 and is light.
QPixmap makeChecker() {
  QImage image(kCheckerSize, kCheckerSize, QImage::Format_RGB32);
  for (int y = 0; y < kCheckerSize; ++y)
    for (int x = 0; x < kCheckerSize; ++x)
      image.setPixel(x, y, ((x / kCheckerCell) % 2 == (y / kCheckerCell) % 2) ? kCheckerLight : kCheckerDark);
  return QPixmap::fromImage(image);
}
}  // namespace

Tavro::GUI::ColorDialogHook colorButton::dialogHook = &Tavro::GUI::defaultColorDialogHook;

colorButton::colorButton(QWidget* parent) : QToolButton(parent) {
  Tavro::DataStorage::registerColorExchangeMetaType();
  m_color = Tavro::Style::extendedColor(Tavro::Style::ColorButton1, QColor::fromRgb(kDefaultColour));
  m_displayColor = Tavro::GUI::toMonitorColor(this, m_color);
  // The mode field starts at -1, so this call passes the equality test and makes the clicked
  // connection that mode 0 needs.
  setClickMode(0);
  m_checkerPixmap = makeChecker();
  m_dashPen.setDashPattern(QVector<qreal>{kDash, kDash});
  m_animationTimer.setInterval(kAnimationInterval);
  m_animationTimer.setSingleShot(false);
  connect(&m_animationTimer, &QTimer::timeout, this, &colorButton::updateAnimate);
}

colorButton::~colorButton() = default;

void colorButton::setColor(const QColor& c) {
  if (c == m_color) return;
  m_color = c;
  // A transparent colour keeps the former swatch; the style shows the
  // checker by the option's alpha.
  if (c.alpha() != 0) m_displayColor = Tavro::GUI::toMonitorColor(this, c);
  update();
  if (!signalsBlocked()) emit valueChanged(int(c.rgba()));
}

void colorButton::setColor(int rgba) {
  QRgb value = QRgb(rgba);
  // Without alpha support the top byte is forced to opaque: 0x00123456 is stored as 0xff123456.
  if (!m_alphaEnabled) value |= 0xff000000u;
  setColor(QColor::fromRgba(value));
}

void colorButton::setClickMode(int mode) {
  if (mode == m_clickMode) return;
  if (mode == 0) connect(this, &QToolButton::clicked, this, &colorButton::showDialog);
  if (m_clickMode == 0) disconnect(this, &QToolButton::clicked, this, &colorButton::showDialog);
  m_clickMode = mode;
}

void colorButton::mousePressEvent(QMouseEvent* e) {
  if (m_alphaEnabled &&
      (e->button() == Qt::RightButton || (e->button() == Qt::LeftButton && (e->modifiers() & Qt::AltModifier))))
    setColor(QColor::fromRgba(0));
  QToolButton::mousePressEvent(e);
}

// The base handler is not called: QWidget would treat the event as another press, and the button
// could then emit a second clicked.
void colorButton::mouseDoubleClickEvent(QMouseEvent*) {
  if (!signalsBlocked()) emit mouseDblClickEvent();
  if (m_clickMode == 1) showDialog();
}

void colorButton::showDialog() {
  if (!isEnabled() || !dialogHook) return;
  dialogHook(Tavro::DataStorage::ColorExchange(m_color), this,
             QCoreApplication::translate("ColorDialog", "Select Color"));
}

void colorButton::onColorSelected(Tavro::DataStorage::ColorExchange v) {
  // A result that compares equal to transparent is dropped, so the current colour stays.
  if (Tavro::DataStorage::ColorExchange::isEqual(v, Tavro::DataStorage::ColorExchange(QColor(Qt::transparent)), false))
    return;
  setColor(v.toQColor());
}

void colorButton::setAnimated(bool a) {
  if (a == m_animated) return;
  m_animated = a;
  if (a)
    m_animationTimer.start();
  else
    m_animationTimer.stop();
  update();
}

void colorButton::updateAnimate() {
  // Phase 5 wraps to 0; an offset of 6 would draw the same dashes as 0, so the motion shows no
  // jump.
  m_animationPhase = (m_animationPhase + 1) % kAnimationPhases;
  update();
}

void colorButton::paintEvent(QPaintEvent*) {
  Tavro::Style::ColorButtonStyleOption option;
  option.initFrom(this);
  option.contents = contentsRect();
  option.dashed = m_animationTimer.isActive();
  option.modern = true;
  option.color = m_displayColor;
  option.pattern = m_checkerPixmap;
  // Alpha comes from the set colour, because the display colour still holds the former swatch
  // after a clear.
  option.colorAlpha = m_color.alpha();
  option.dashPen = m_dashPen;
  option.dashOffset = m_animationPhase;
  QPainter painter(this);
  style()->drawControl(QStyle::ControlElement(Tavro::Style::CE_ColorButton), &option, &painter, this);
}

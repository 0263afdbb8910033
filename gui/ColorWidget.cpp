/*
 * Holds a colour value together with its monitor rendering, and signals when either changes. The
 * alpha of m_displayColor doubles as the shown flag: clear zeroes it and leaves m_color alone, so
 * the two must be set together when a colour arrives. Drops go through setColor, while
 * onColorSelected takes a chosen colour and also emits colorSelected. Mouse handlers follow
 * clickMode, and painting passes the display colour and frame to the style.
 */
#include "gui/ColorWidget.h"

#include "gui/MonitorColor.h"
#include "style/StyleOptions.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace Tavro::GUI {

namespace {
const DataStorage::ColorExchange& transparentValue() {
  static const DataStorage::ColorExchange value{QColor(Qt::transparent)};
  return value;
}
}  // namespace

IColorExchanger::~IColorExchanger() = default;

ColorDialogHook ColorWidget::dialogHook = &defaultColorDialogHook;

// The display colour starts with alpha 0, so the well counts as cleared and the first setColor is
// never dropped as a repeat.
ColorWidget::ColorWidget(QWidget* parent)
    : QWidget(parent),
      m_displayColor(0, 0, 0, 0),
      m_color(QColor(Qt::transparent)),
      m_frame{QColor::fromRgb(ColorFrame::kDefaultColour)} {
  DataStorage::registerColorExchangeMetaType();
  setAttribute(Qt::WA_MouseTracking);
  setAcceptDrops(true);
}

ColorWidget::~ColorWidget() = default;

ColorFrame ColorWidget::frame() const {
  return m_frame;
}

void ColorWidget::setFrame(const ColorFrame& f) {
  m_frame = f.Shown();
  update();
}

// Both selectors are ignored, and a cleared well still returns its kept value. A null out is
// allowed.
bool ColorWidget::getColor(int, const void*, DataStorage::ColorExchange* out) const {
  if (out) *out = m_color;
  return true;
}

void ColorWidget::setColor(DataStorage::ColorExchange v) {
  // An equal colour is skipped only while one is shown; after clear, setting the same colour again
  // must bring it back and signal.
  if (showsColor() && DataStorage::ColorExchange::isEqual(v, m_color, true)) {
    update();
    return;
  }
  m_color = v;
  m_displayColor = toMonitorColor(this, m_color.toQColor());
  emit colorChanged(m_color);
  if (id >= 0) emit changed(id);
  update();
}

// Unlike setColor, this has no check against the current colour, so choosing the same one again
// still signals. A value equal to transparent is ignored.
void ColorWidget::onColorSelected(DataStorage::ColorExchange v) {
  if (DataStorage::ColorExchange::isEqual(v, transparentValue(), false)) return;
  m_color = v;
  m_displayColor = toMonitorColor(this, m_color.toQColor());
  update();
  emit colorSelected(m_color);
  emit colorChanged(m_color);
  if (id >= 0) emit changed(id);
}

void ColorWidget::clear() {
  if (!showsColor()) return;
  m_displayColor.setAlpha(0);
  update();
  emit colorDropped();
  if (id >= 0) emit changed(id);
}

void ColorWidget::callColorDlg() {
  if (dialogHook) dialogHook(m_color, this, QCoreApplication::translate("ColorDialog", "Select Color"));
}

void ColorWidget::mousePressEvent(QMouseEvent* e) {
  if (isEnabled() && e->button() == Qt::LeftButton && clickMode != 0 && showsColor()) emit colorSelected(m_color);
  QWidget::mousePressEvent(e);
}

void ColorWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (isEnabled()) {
    if (e->button() == Qt::RightButton) {
      const QPoint p(qRound(e->localPos().x()), qRound(e->localPos().y()));
      // Qt sends the release to the widget that got the press, so moving off the well before
      // letting go cancels the clearing.
      if (clearable && rect().contains(p) && showsColor()) clear();
    } else if (e->button() == Qt::LeftButton && clickMode == 0) {
      // The zero timer opens the dialog after this handler has returned, so a modal dialog does
      // not run inside the mouse event. The call is dropped if the widget is destroyed first.
      QTimer::singleShot(0, this, &ColorWidget::callColorDlg);
    }
  }
  QWidget::mouseReleaseEvent(e);
}

// The event is not passed on, because QWidget's own handler calls mousePressEvent, which would
// emit colorSelected once more.
void ColorWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  if (isEnabled() && e->button() == Qt::LeftButton && clickMode == 1)
    QTimer::singleShot(0, this, &ColorWidget::callColorDlg);
}

void ColorWidget::enterEvent(QEvent* e) {
  if (isEnabled()) emit colorHoverEnter(m_color);
  QWidget::enterEvent(e);
}

void ColorWidget::leaveEvent(QEvent* e) {
  if (isEnabled()) emit colorHoverLeave();
  QWidget::leaveEvent(e);
}

bool ColorWidget::event(QEvent* e) {
  // The right click clears; no menu competes with it.
  if (isEnabled() && e->type() == QEvent::ContextMenu && clearable) return true;
  return QWidget::event(e);
}

void ColorWidget::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData() && e->mimeData()->hasFormat(QString::fromLatin1(DataStorage::DragAndDropColorExchange::kMimeType)))
    e->acceptProposedAction();
}

void ColorWidget::dropEvent(QDropEvent* e) {
  // Only the in-process drag object carries a colour; bytes in the colour
  // format from elsewhere are never decoded.
  const DataStorage::ColorExchange* dropped = DataStorage::fromMimeData(e->mimeData());
  // dragEnterEvent looks only at the format name, so a drag accepted there can still end here
  // without a colour.
  if (!dropped) return;
  setColor(*dropped);
  e->acceptProposedAction();
}

void ColorWidget::paintEvent(QPaintEvent*) {
  Style::ColorSwatchStyleOption option;
  option.initFrom(this);
  option.color = m_displayColor;
  option.inColor = isEnabled();
  option.frameColor = m_frame.frameColor;
  option.frameWidth = m_frame.frameWidth;
  option.cornerRadius = m_frame.cornerRadius;
  option.bevel = m_frame.sunken != 0;
  option.innerLine = m_frame.innerFrame != 0;
  QPainter painter(this);
  style()->drawControl(QStyle::ControlElement(Style::CE_ColorSwatch), &option, &painter, this);
}

}  // namespace Tavro::GUI

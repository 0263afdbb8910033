/*
 * Runs a strip of tool buttons as a widget: actions added here become items of its
 * ToolPaletteLayout, which creates, places and hides their widgets. Action events from Qt keep
 * that list in step when an action is removed or changed. Setters that have a signal change the
 * state first and then emit, and buttons, separators and spacers follow through these signals. A
 * left press on the handle leaves its position in the layout's pressPos, and a long enough drag
 * from there moves the palette out of its LineDock into a new FloatingDock.
 */
#include "gui/docking/ToolPalette.h"

#include "core/SettingsGroup.h"
#include "core/ToolkitLayer.h"
#include "gui/docking/FloatingDock.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/MainDockLayout.h"
#include "gui/docking/TavroMainWindow.h"
#include "gui/docking/ToolPaletteItem.h"
#include "gui/docking/ToolPaletteLayout.h"
#include "style/StyleOptions.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>

namespace Tavro::GUI {

namespace {
// Manhattan distance in pixels: a drag by (20, 6) sums to 26 and tears off, one by (15, 10) sums
// to 25 and does not.
constexpr int kTearOffDistance = 26;
constexpr double kMovingOpacity = 0.75;

Style::ToolPaletteStyleOption styleOption(const ToolPalette* palette) {
  Style::ToolPaletteStyleOption option;
  option.initFrom(palette);
  if (palette->paletteLayout()->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
  if (auto* window = qobject_cast<TavroMainWindow*>(palette->parentWidget()))
    option.dockPosition = window->dockLayout()->areaOf(palette);
  option.handle = palette->paletteLayout()->isMovable() && isDockingEnabled();
  option.floating = qobject_cast<FloatingDock*>(palette->parentWidget()) != nullptr;
  option.spacing = palette->paletteLayout()->spacing();
  return option;
}
}  // namespace

ToolPalette::ToolPalette(const char* idString, QWidget* parent)
    : QWidget(parent),
      m_idString(idString),
      m_allowedAreas(fDockArea(kAllDockAreas)),
      m_toggleAction(new QAction(this)) {
  m_toggleAction->setCheckable(true);
  m_toggleAction->setChecked(true);
  // triggered() comes from activating the action and not from setChecked(), so setVisible() can
  // set the check mark without being called again.
  connect(m_toggleAction, SIGNAL(triggered(bool)), this, SLOT(setVisible(bool)));
  m_layout = new ToolPaletteLayout(this);
  const int frame = style()->pixelMetric(QStyle::PM_ToolBarFrameWidth);
  setContentsMargins(frame, frame, frame, frame);
}

// The items delete their widgets, which must happen while the palette is
// still whole.
ToolPalette::~ToolPalette() {
  delete m_layout;
}

void ToolPalette::addAction(QAction* action) {
  // Qt removes an action the widget already has before adding it again, so actionEvent() drops the
  // old item and a repeated action moves to the end.
  QWidget::addAction(action);
  m_layout->insertAction(-1, action);
}

QAction* ToolPalette::addSpacer() {
  QAction* action = m_layout->insertSpacer(-1);
  // The base addAction() just registers the action. The one of this class would insert a second
  // item for it.
  QWidget::addAction(action);
  return action;
}

QAction* ToolPalette::addSeparator() {
  auto* action = new QAction(this);
  action->setSeparator(true);
  addAction(action);
  return action;
}

QWidget* ToolPalette::widgetForAction(QAction* action) const {
  for (int i = 0; i < m_layout->count(); ++i)
    if (auto* item = dynamic_cast<ToolPaletteItem*>(m_layout->itemAt(i)); item && item->action() == action)
      return item->widget();
  return nullptr;
}

void ToolPalette::setAllowedAreas(fDockArea areas) {
  areas &= fDockArea(kAllDockAreas);
  if (areas == m_allowedAreas) return;
  m_allowedAreas = areas;
  emit allowedAreasChanged(areas);
}

void ToolPalette::setMovable(bool movable) {
  if (movable == m_layout->isMovable()) return;
  m_layout->setMovable(movable);
  m_layout->invalidate();
  emit movableChanged(movable);
}

void ToolPalette::setIconSize(QSize iconSize) {
  if (iconSize.width() < 0 || iconSize.height() < 0 || iconSize == m_layout->iconSize()) return;
  m_layout->setIconSize(iconSize);
  emit iconSizeChanged(iconSize);
  m_layout->invalidate();
}

void ToolPalette::setToolButtonStyle(Qt::ToolButtonStyle toolButtonStyle) {
  if (toolButtonStyle == m_toolButtonStyle) return;
  m_toolButtonStyle = toolButtonStyle;
  // The layout imposes its minimum on the palette; the old one is cleared so that a smaller button
  // style can shrink it.
  setMinimumSize(0, 0);
  emit toolButtonStyleChanged(toolButtonStyle);
}

void ToolPalette::setVisible(bool visible) {
  m_toggleAction->setChecked(visible);
  QWidget::setVisible(visible);
}

QRect ToolPalette::handleRect() const {
  const Style::ToolPaletteStyleOption option = styleOption(this);
  return style()->subElementRect(QStyle::SE_ToolBarHandle, &option, this);
}

bool ToolPalette::isOnHandle(const QPoint& globalPos) const {
  return handleRect().contains(mapFromGlobal(globalPos));
}

void ToolPalette::saveState(SettingsGroupRW& parent) {
  SettingsArrayRW array(parent, QStringLiteral("ToolPalette"), -1);
  array.setValue(QStringLiteral("IdString"), QString::fromUtf8(m_idString));
  // The check mark records what setVisible() was last asked for; isVisible() would also be false
  // while just a parent is hidden.
  array.setValue(QStringLiteral("Visible"), m_toggleAction->isChecked());
}

bool ToolPalette::event(QEvent* event) {
  switch (event->type()) {
  case QEvent::ParentChange:
    // A palette takes the orientation of the strip it lands in. The layout turns first, then the
    // signal turns separators and spacers; a parent of another kind leaves the orientation as it
    // is.
    if (auto* strip = qobject_cast<LineDock*>(parentWidget())) {
      if (strip->orientation() != m_layout->orientation()) {
        m_layout->setOrientation(strip->orientation());
        m_layout->invalidate();
        emit orientationChanged(strip->orientation());
      }
      m_layout->invalidate();
    }
    break;
  case QEvent::ShowToParent:
    if (QWidget* parent = parentWidget()) parent->show();
    break;
  case QEvent::HideToParent: updateGeometry(); break;
  case QEvent::StyleChange: {
    const int m = style()->pixelMetric(QStyle::PM_ToolBarFrameWidth);
    // Setting equal margins does nothing in Qt, so a resize event to the same size prompts the
    // layout instead.
    if (contentsMargins() == QMargins(m, m, m, m)) {
      QResizeEvent resize(size(), size());
      QCoreApplication::sendEvent(this, &resize);
    } else {
      setContentsMargins(m, m, m, m);
    }
    break;
  }
  default: break;
  }
  return QWidget::event(event);
}

void ToolPalette::actionEvent(QActionEvent* event) {
  if (event->type() == QEvent::ActionRemoved) {
    for (int i = 0; i < m_layout->count(); ++i)
      if (auto* item = dynamic_cast<ToolPaletteItem*>(m_layout->itemAt(i)); item && item->action() == event->action()) {
        // takeAt() disposes of the widget and leaves the item to the caller.
        delete m_layout->takeAt(i);
        break;
      }
  } else if (event->type() == QEvent::ActionChanged) {
    // The action's visibility may have changed, and with it which items count as empty.
    m_layout->invalidate();
  }
}

void ToolPalette::paintEvent(QPaintEvent*) {
  const Style::ToolPaletteStyleOption option = styleOption(this);
  QPainter painter(this);
  style()->drawControl(QStyle::ControlElement(Style::CE_ToolPalettePanel), &option, &painter, this);
}

void ToolPalette::mousePressEvent(QMouseEvent* event) {
  if (m_layout->isMovable() && isDockingEnabled() && event->button() == Qt::LeftButton &&
      handleRect().contains(event->localPos().toPoint())) {
    m_layout->pressPos = event->screenPos().toPoint();
    event->accept();
    return;
  }
  event->ignore();
}

void ToolPalette::mouseMoveEvent(QMouseEvent* event) {
  if (!m_layout->pressPos || !(event->buttons() & Qt::LeftButton)) {
    event->ignore();
    return;
  }
  const QPoint g = event->screenPos().toPoint();
  if ((g - *m_layout->pressPos).manhattanLength() < kTearOffDistance) {
    event->ignore();
    return;
  }
  auto* strip = qobject_cast<LineDock*>(parentWidget());
  if (!strip) {
    event->ignore();
    return;
  }
  // tearOff() reads pressPos, so it is cleared only afterwards.
  tearOff(g);
  m_layout->pressPos.reset();
  event->accept();
}

// A press on the handle that did not tear the palette off is forgotten, so
// that a later drag starting elsewhere does not tear it off.
void ToolPalette::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) m_layout->pressPos.reset();
  event->ignore();
}

// Needs a LineDock as parent and a set pressPos, both checked by mouseMoveEvent(). Position and
// size are read before the palette leaves the strip.
void ToolPalette::tearOff(const QPoint& g) {
  auto* strip = qobject_cast<LineDock*>(parentWidget());
  const QPoint P = mapToGlobal(QPoint(0, 0));
  const int w = width(), h = height();
  const QPoint d = g - *m_layout->pressPos;
  QRect r;
  if (m_layout->orientation() == Qt::Vertical) {
    r = QRect(P.x() + d.x(), P.y() + d.y(), w, h);
  } else {
    // Turned upright about the cursor.
    const int left = g.x() - (P.y() + d.y() + h - 1 - g.y());
    const int top = g.y() - (g.x() - (P.x() + d.x()));
    // The cursor's distance to the bottom edge becomes its distance to the left edge, and that to
    // the left edge becomes that to the top. A 300x40 palette at (100, 50), pressed at (105, 60)
    // and dragged to (125, 70), gives d = (20, 10), left = 125 - 29 = 96 and top = 70 - 5 = 65,
    // for a rectangle of 40x300.
    r = QRect(left, top, h, w);
  }
  QWidget* owner = strip->parentWidget();
  strip->removeWidget(this);
  auto* floating = new FloatingDock(owner);
  floating->addWidget(this);
  handOverPress(floating);
  // r is where the palette itself belongs, so the dock is larger by its own margins.
  floating->setGeometry(r.marginsAdded(floating->contentsMargins()));
  floating->startMoving(g);
  floating->raise();
  floating->show();
}

}  // namespace Tavro::GUI

/*
 * Creates the widgets behind the layout items and settles who disposes of them. Buttons and
 * separators go with their item, the widget of a widget action is handed back to that action, and
 * a spacer goes with the action its item makes for it. New buttons, separators and spacers start
 * from the palette's current settings, and signal connections carry later changes to them.
 */
#include "gui/docking/ToolPaletteItem.h"

#include "gui/docking/DockTypes.h"
#include "gui/docking/ToolPalette.h"
#include "gui/docking/ToolPaletteButton.h"
#include "gui/docking/ToolPaletteLayout.h"
#include "gui/docking/ToolPaletteSeparator.h"
#include "gui/docking/ToolPaletteSpacer.h"
#include "style/StyleIcons.h"
#include "style/StyleOptions.h"

#include <QAction>
#include <QStyle>
#include <QWidgetAction>

namespace Tavro::GUI {

// Goes by the action and not by the widget, because the layout itself hides the widgets of empty
// items; asking the widget would keep a hidden item hidden for good. A deleted action counts as
// empty.
bool ToolPaletteItem::isEmpty() const {
  return !m_action || !m_action->isVisible();
}

namespace {
ToolPaletteButton* makeButton(ToolPalette* palette, QAction* action) {
  auto* button = new ToolPaletteButton(palette);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setIconSize(palette->paletteLayout()->iconSize());
  button->setToolButtonStyle(palette->toolButtonStyle());
  QObject::connect(palette, SIGNAL(iconSizeChanged(QSize)), button, SLOT(setIconSize(QSize)));
  QObject::connect(palette, SIGNAL(toolButtonStyleChanged(Qt::ToolButtonStyle)), button,
                   SLOT(setToolButtonStyle(Qt::ToolButtonStyle)));
  button->setDefaultAction(action);
  Style::setButtonShape(button, Style::Shape::ToolType);
  QObject::connect(button, SIGNAL(triggered(QAction*)), palette, SIGNAL(actionTriggered(QAction*)));
  return button;
}
}  // namespace

ToolPaletteButtonItem::ToolPaletteButtonItem(ToolPalette* palette, QAction* action)
    : ToolPaletteItem(makeButton(palette, action), action) {}

ToolPaletteButtonItem::~ToolPaletteButtonItem() {
  // The item may go while the button is still handling the click that removed its action, so
  // deletion waits for the event loop.
  if (QWidget* w = widget()) w->deleteLater();
}

ToolPaletteWidgetItem::ToolPaletteWidgetItem(QWidget* widget, QWidgetAction* action)
    : ToolPaletteItem(widget, action) {}

ToolPaletteWidgetItem::~ToolPaletteWidgetItem() {
  // The widget came from the action's requestWidget(), so it is handed back and not deleted here.
  if (auto* action = qobject_cast<QWidgetAction*>(m_action.data()); action && widget()) action->releaseWidget(widget());
}

ToolPaletteSeparatorItem::ToolPaletteSeparatorItem(ToolPalette* palette, QAction* action)
    : ToolPaletteItem(new ToolPaletteSeparator(palette->paletteLayout()->orientation(), palette), action),
      m_palette(palette) {
  QObject::connect(palette, SIGNAL(orientationChanged(Qt::Orientation)), widget(),
                   SLOT(setOrientation(Qt::Orientation)));
}

ToolPaletteSeparatorItem::~ToolPaletteSeparatorItem() {
  delete widget();
}

Qt::Orientation ToolPaletteSeparatorItem::orientation() const {
  return static_cast<ToolPaletteSeparator*>(const_cast<ToolPaletteSeparatorItem*>(this)->widget())->orientation();
}

int ToolPaletteSeparatorItem::extent() const {
  QWidget* w = const_cast<ToolPaletteSeparatorItem*>(this)->widget();
  return w->style()->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, nullptr, w);
}

QSize ToolPaletteSeparatorItem::sizeHint() const {
  // The -1 across the bar adds nothing to the layout's thickness and tells its setGeometry() to
  // span the bar.
  return orientation() == Qt::Horizontal ? QSize(extent(), -1) : QSize(-1, extent());
}

QSize ToolPaletteSeparatorItem::minimumSize() const {
  return orientation() == Qt::Horizontal ? QSize(extent(), 0) : QSize(0, extent());
}

QSize ToolPaletteSeparatorItem::maximumSize() const {
  // Hint, minimum and maximum agree along the bar, so a separator never takes spare length.
  return orientation() == Qt::Horizontal ? QSize(extent(), kMaxWidgetSize) : QSize(kMaxWidgetSize, extent());
}

Qt::Orientations ToolPaletteSeparatorItem::expandingDirections() const {
  return orientation() == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal;
}

namespace {
ToolPaletteSpacer* makeSpacer(ToolPalette* palette) {
  auto* spacer = new ToolPaletteSpacer(palette->paletteLayout()->orientation(), palette);
  QObject::connect(palette, SIGNAL(orientationChanged(Qt::Orientation)), spacer, SLOT(setOrientation(Qt::Orientation)));
  return spacer;
}

QWidgetAction* spacerAction(ToolPalette* palette, QWidget* spacer) {
  auto* action = new QWidgetAction(palette);
  action->setDefaultWidget(spacer);
  return action;
}
}  // namespace

ToolPaletteSpacerItem::ToolPaletteSpacerItem(ToolPalette* palette) : ToolPaletteItem(makeSpacer(palette), nullptr) {
  // The spacer must exist before its action can, so the base starts with a null action. Without
  // this line isEmpty() would be true and the spacer would stay hidden.
  m_action = spacerAction(palette, widget());
}

ToolPaletteSpacerItem::~ToolPaletteSpacerItem() {
  // The action owns the spacer as its default widget and takes it along.
  if (m_action) m_action->deleteLater();
}

}  // namespace Tavro::GUI

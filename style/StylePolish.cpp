/*
 * Decides which widgets need hover tracking and sets up top bars and icon buttons through ordinary
 * widget properties. The functions share no state and each works on the one widget it is given.
 * Button set-up is driven by dynamic properties on the button, so a button without them is left
 * alone.
 */
#include "style/StylePolish.h"

#include "style/StyleHelpers.h"
#include "style/StyleIcons.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSlider>
#include <QSplitterHandle>
#include <QTabBar>
#include <QToolButton>

namespace Tavro::Style {

namespace {

// These classes are matched by name through inherits, so none of their headers is needed here.
const char* const kHoverClasses[] = {"QWorkspaceTitleBar", "QDockSeparator", "QDockWidgetSeparator",
                                     "Q3DockWindowResizeHandle"};

// A request large enough that a button's icon answers its own full size.
constexpr int kLargeIconRequest = 512;

}  // namespace

// The casts accept derived classes, so a QDoubleSpinBox passes as a QAbstractSpinBox. The widget
// must not be null: the casts would tolerate it, but the inherits call further down would not.
bool wantsHover(const QWidget* w, bool withToolButton) {
  if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QComboBox*>(w) ||
      qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QGroupBox*>(w) ||
      qobject_cast<const QSplitterHandle*>(w) || qobject_cast<const QTabBar*>(w) ||
      qobject_cast<const QScrollBar*>(w) || qobject_cast<const QSlider*>(w) || qobject_cast<const QSizeGrip*>(w) ||
      qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
    return true;
  if (withToolButton && qobject_cast<const QToolButton*>(w)) return true;
  for (const char* name : kHoverClasses)
    if (w->inherits(name)) return true;
  return false;
}

void polishTopBar(QWidget* widget, const QColor& background) {
  widget->setContentsMargins(0, 0, 0, 0);
  if (auto* frame = qobject_cast<QFrame*>(widget)) frame->setFrameStyle(QFrame::Plain | QFrame::NoFrame);
  // Starting from the widget's present palette keeps the roles that are not overwritten below.
  QPalette palette = widget->palette();
  palette.setBrush(QPalette::All, QPalette::Window, QBrush(background));
  palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(Qt::white));
  widget->setPalette(palette);
  // Without this a plain QWidget would not paint the Window brush set above.
  widget->setAutoFillBackground(true);
}

void polishButtonIcon(QAbstractButton* button) {
  const QString name = button->property("tavroIcon").toString();
  if (name.isEmpty()) return;
  // An icon that is already there is kept, so polishing the button again does not replace it.
  if (button->icon().isNull()) button->setIcon(iconByPrefix(name, button->property("tavroIconSize").toSize()));
  // The icon is tested again after the assignment, so a button still without one keeps its icon
  // size. A pixmap icon is not enlarged to fit the request: a single 24 by 24 picture answers 24
  // by 24, not 512 by 512.
  if (!button->icon().isNull() && !widgetShape(button).isEmpty())
    button->setIconSize(button->icon().actualSize(QSize(kLargeIconRequest, kLargeIconRequest)));
}

}  // namespace Tavro::Style

// The modern style's construction, application and widget polish, and its
// style hints.
#include "style/ModernStyle.h"

#include "style/ExtendedRole.h"
#include "style/StyleHelpers.h"
#include "style/StyleIcons.h"
#include "style/StyleOptions.h"
#include "style/StylePalette.h"
#include "style/StylePolish.h"
#include "style/StyleScaling.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QListView>
#include <QMenuBar>
#include <QPixmapCache>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSlider>
#include <QSpinBox>
#include <QSplitterHandle>
#include <QStyleOption>
#include <QTabBar>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QTreeView>

namespace Tavro::Style {

namespace {

// Bold and normal on the 0 to 99 weight scale of Qt 5's QFont.
constexpr int kBoldWeight = 75;
constexpr int kNormalWeight = 50;
constexpr int kGreyArrowFactor = 150;
constexpr int kPlainFactor = 100;

const char* const kArrowNames[] = {"arrow_down-checked.svg", "arrow_down-normal.svg", "arrow_down-disabled.svg"};
bool getsBold(const QWidget* w) {
  return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QPushButton*>(w) || qobject_cast<const QTabBar*>(w) || qobject_cast<const QTreeView*>(w) ||
         qobject_cast<const QListView*>(w);
}

// Changes a copy of the widget's current font, so family and size carry over.
void setWeight(QWidget* widget, int weight) {
  QFont font = widget->font();
  font.setWeight(weight);
  widget->setFont(font);
}

// Only the direct parent counts: a button inside a container that sits on a tool bar is not
// matched.
bool onToolBar(const QWidget* w) {
  return qobject_cast<const QMenuBar*>(w) || qobject_cast<const QToolBar*>(w) ||
         (w->parentWidget() && qobject_cast<const QToolBar*>(w->parentWidget()));
}

// The product's spin boxes hold the toolkit's spin box as a member.
void alignSpinBoxes(QWidget* widget, Qt::Alignment productAlignment, Qt::Alignment doubleAlignment, bool plainToo) {
  // inherits() compares class names as text, so no header of the product's classes is needed, but
  // renaming one of them would silently end the match. The inner spin box may be absent, hence the
  // null tests.
  if (widget->inherits("TavroSpinBoxDbl")) {
    if (auto* inner = widget->findChild<QDoubleSpinBox*>()) inner->setAlignment(productAlignment);
  } else if (widget->inherits("TavroSpinBox")) {
    if (auto* inner = widget->findChild<QSpinBox*>()) inner->setAlignment(productAlignment);
  } else if (auto* dbl = qobject_cast<QDoubleSpinBox*>(widget)) {
    dbl->setAlignment(doubleAlignment);
  } else if (auto* spin = qobject_cast<QSpinBox*>(widget); spin && plainToo) {
    spin->setAlignment(doubleAlignment);
  }
}

}  // namespace

// The directory comes from the application style's object name, not from ResourcePath: under
// ModernGray, "arrow_down-normal.svg" becomes
// ":/Styles/ModernGray/components/arrow_down-normal.svg". An object name that differs from its
// resource directory would break the lookup.
QString modernArrowPath(const char* name) {
  const QString styleName = QApplication::style() ? QApplication::style()->objectName() : QString();
  return QStringLiteral(":/Styles/") + styleName + QStringLiteral("/components/") + QLatin1String(name);
}

int modernArrowFactor() {
  const bool grey = QApplication::style() && QApplication::style()->objectName() == QLatin1String("ModernGray");
  return grey ? kGreyArrowFactor : kPlainFactor;
}

ModernStyle::ModernStyle() {
  setObjectName(QStringLiteral("ModernStyle"));
  setProperty("ResourcePath", QStringLiteral(":/Styles/ModernStyle/"));
}

bool ModernStyle::isModern() const {
  return true;
}

// The arrow paths depend on QApplication::style(), which QApplication::setStyle() has already
// switched to the new style when it calls this.
void ModernStyle::polish(QApplication* application) {
  TavroStyle::polish(application);
  for (const char* name : kArrowNames) {
    const QString path = modernArrowPath(name);
    QPixmap pixmap;
    // Loads only on a cache miss and inserts only after a successful load, so a failed picture is
    // never cached and is tried again at the next polish.
    if (!QPixmapCache::find(path, &pixmap) && loadPixmap(&pixmap, path)) QPixmapCache::insert(path, pixmap);
  }
}

// Replaces the classic widget polish: TavroStyle::polish(widget) is not called, so a step added
// there does not reach widgets polished here.
void ModernStyle::polish(QWidget* widget) {
  if (widgetShape(widget) == QLatin1String(Shape::TopBar))
    polishTopBar(widget, extendedColor(TopBarBackground, widget->palette().color(QPalette::Window)));
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) polishButtonIcon(button);
  if (wantsHover(widget, true) || qobject_cast<QTreeView*>(widget) || qobject_cast<QListView*>(widget)) {
    // WA_Hover makes Qt repaint the widget when the pointer enters or leaves; without it a hover
    // look would not update.
    widget->setAttribute(Qt::WA_Hover);
    if (getsBold(widget)) setWeight(widget, kBoldWeight);
  }
  // Must follow the bold step so that the property wins: a push button with unBoldFont set ends at
  // 50, not 75. An unset property reads as false. The property is read only here, so set it before
  // the widget is polished.
  if (widget->property("unBoldFont").toBool()) setWeight(widget, kNormalWeight);
  alignSpinBoxes(widget, Qt::AlignCenter, Qt::AlignCenter, true);
  if (auto* box = qobject_cast<QGroupBox*>(widget)) {
    box->setFlat(true);
    box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  if (onToolBar(widget)) widget->setBackgroundRole(QPalette::Window);
  // Qt keeps one entry per filter object, so polishing twice does not deliver events twice.
  // unpolish() removes the filter again.
  if (qobject_cast<QProgressBar*>(widget)) widget->installEventFilter(this);
  scaleWidget(widget, false);
}

// Writes fixed values, since polish() stores nothing about the widget's earlier state: a push
// button with a custom weight comes out at normal weight.
void ModernStyle::unpolish(QWidget* widget) {
  if (wantsHover(widget, false)) widget->setAttribute(Qt::WA_Hover, false);
  if (qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
      qobject_cast<QPushButton*>(widget) || qobject_cast<QTabBar*>(widget))
    setWeight(widget, kNormalWeight);
  alignSpinBoxes(widget, Qt::AlignLeft, Qt::AlignLeft | Qt::AlignVCenter, false);
  if (auto* box = qobject_cast<QGroupBox*>(widget)) {
    box->setFlat(false);
    box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  if (qobject_cast<QMenuBar*>(widget) || qobject_cast<QToolBox*>(widget) || onToolBar(widget))
    widget->setBackgroundRole(QPalette::Button);
  if (qobject_cast<QProgressBar*>(widget)) widget->removeEventFilter(this);
}

int ModernStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const {
  // The classic answers but two: a left click sets the scroll bar's position,
  // and the frame mask is asked for but leaves the mask alone.
  switch (hint) {
  case SH_ScrollBar_LeftClickAbsolutePosition:
  case SH_WindowFrame_Mask: return 1;
  default: return TavroStyle::styleHint(hint, option, widget, returnData);
  }
}

}  // namespace Tavro::Style

#include "gui/PanelWheel.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace Tavro::GUI {

namespace {

bool isValueControl(const QWidget* w) {
  if (qobject_cast<const QScrollBar*>(w)) return false;
  return qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QComboBox*>(w);
}

// Hands an unfocused control's wheel on to its parents, up to the scroll
// area, as an ignored event is.
class WheelToPanel : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::Wheel || !watched->isWidgetType()) return false;
    if (wheelReachesControl(static_cast<QWidget*>(watched))) return false;
    e->ignore();
    return true;
  }
};

constexpr char kFilterName[] = "wheelToPanel";

WheelToPanel* filterFor(QScrollArea* area) {
  if (QObject* f = area->findChild<QObject*>(QLatin1String(kFilterName), Qt::FindDirectChildrenOnly))
    return static_cast<WheelToPanel*>(f);
  auto* f = new WheelToPanel(area);
  f->setObjectName(QLatin1String(kFilterName));
  return f;
}

}  // namespace

bool wheelReachesControl(const QWidget* control) {
  if (!control) return false;
  const QWidget* focus = QApplication::focusWidget();
  if (!focus) return false;
  if (focus == control || control->isAncestorOf(focus)) return true;
  // A control that never takes the focus (the slider of a parameter row)
  // follows the value control beside it that does.
  const QWidget* row = control->parentWidget();
  if (control->focusPolicy() != Qt::NoFocus || !row) return false;
  for (const QWidget* w = focus; w && w != row; w = w->parentWidget())
    if (w->parentWidget() == row) return isValueControl(w);
  return false;
}

void wheelScrollsPanel(QScrollArea* area) {
  if (!area || !area->widget()) return;
  WheelToPanel* filter = filterFor(area);
  for (QWidget* w : area->widget()->findChildren<QWidget*>()) {
    // A wheel turn would otherwise give the control the focus before it
    // sees the turn, and so always reach it.
    if (w->focusPolicy() == Qt::WheelFocus) w->setFocusPolicy(Qt::StrongFocus);
    if (!isValueControl(w)) continue;
    w->removeEventFilter(filter);
    w->installEventFilter(filter);
  }
}

}  // namespace Tavro::GUI

#include "view/CornerWidget.h"

#include "view/InternalAssistant.h"
#include "view/Ruler.h"

#include <QPainter>

namespace Tavro::DataView {

CornerWidget::CornerWidget(InternalAssistant* a, QWidget* parent) : QWidget(parent), assistant(a) {}

CornerWidget::~CornerWidget() = default;

void CornerWidget::paintEvent(QPaintEvent*) {
  if (!assistant) return;
  QPainter p(this);
  p.fillRect(rect(), assistant->rulerScheme.background);
}

void CornerWidget::mouseDoubleClickEvent(QMouseEvent*) {
  if (!assistant || (assistant->origin[0] == 0 && assistant->origin[1] == 0)) return;
  assistant->origin[0] = assistant->origin[1] = 0;
  update();
  if (QWidget* host = parentWidget())
    for (Ruler* r : host->findChildren<Ruler*>())
      if (r->assistant == assistant) {
        r->dirty = true;
        r->update();
      }
  assistant->DrawGrid(0);
  assistant->DrawGrid(1);
}

}  // namespace Tavro::DataView

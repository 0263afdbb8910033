#include "gui/RollupHeaderWidget.h"

#include "style/ExtendedRole.h"
#include "style/StylePalette.h"

#include <QEvent>

namespace Tavro::GUI {

RollupHeaderWidget::RollupHeaderWidget(QWidget* parent) : QWidget(parent) {
  applyColours();
}

RollupHeaderWidget::~RollupHeaderWidget() = default;

void RollupHeaderWidget::applyColours() {
  QPalette p = palette();
  const QColor window = p.color(QPalette::Window);
  p.setColor(QPalette::All, QPalette::WindowText,
             Style::extendedColor(Style::RollupHeaderTextColor, p.color(QPalette::WindowText)));
  p.setColor(QPalette::All, QPalette::Window, Style::extendedColor(Style::RollupHeaderColor, window));
  setPalette(p);
}

bool RollupHeaderWidget::event(QEvent* e) {
  if (e->type() == QEvent::StyleChange) applyColours();
  return QWidget::event(e);
}

}  // namespace Tavro::GUI

#pragma once
// One widget of a strip. A panel group counts as empty while it shows no
// panel or while another group of the strip shows a solo panel.

#include <QWidgetItem>

namespace Tavro::GUI {

class LineDockLayout;

class LineDockLayoutItem : public QWidgetItem {
public:
  LineDockLayoutItem(QWidget* widget, const LineDockLayout* owner) : QWidgetItem(widget), m_owner(owner) {}
  QSize sizeHint() const override;
  bool isEmpty() const override;

  // The next pass scrolls this item to the start of the visible area.
  bool scrollTo = false;

private:
  const LineDockLayout* m_owner;
};

}  // namespace Tavro::GUI

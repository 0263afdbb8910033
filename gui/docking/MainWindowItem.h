#pragma once
// The layout item of every widget the main window's dock layout places. For
// a dock line it remembers the band of the whole line, which the styles
// paint.

#include <QRect>
#include <QWidgetItem>

namespace Tavro::GUI {

class MainWindowItem : public QWidgetItem {
public:
  explicit MainWindowItem(QWidget* widget);
  // The widget's own size hint, without the toolkit's adjustments.
  QSize sizeHint() const override;

  QRect rect;
};

// The band stored in a main-window item, or the item's geometry for any
// other item.
QRect layoutItemRect(const QLayoutItem* item);

}  // namespace Tavro::GUI

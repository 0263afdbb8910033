#pragma once
// The scroll bar of a strip whose content is longer than the strip.

#include <QScrollBar>

namespace Tavro::GUI {

class LineDockScrollBar : public QScrollBar {
  Q_OBJECT
public:
  LineDockScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

signals:
  void showing();

protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace Tavro::GUI

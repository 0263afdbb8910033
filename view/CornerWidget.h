#pragma once
// The square where the two rulers meet: a left drag from it runs the origin
// tool, and a double click puts the ruler origin back at the image's
// top-left corner.

#include "view/SetOriginTool.h"

#include <QWidget>

namespace Tavro::DataView {

class ImageWindow;
class InternalAssistant;

class CornerWidget : public QWidget {
  Q_OBJECT

public:
  CornerWidget(InternalAssistant* assistant, QWidget* parent = nullptr);
  ~CornerWidget() override;

  InternalAssistant* assistant;
  ImageWindow* window = nullptr;
  SetOriginTool originTool;
  bool dragging = false;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
};

}  // namespace Tavro::DataView

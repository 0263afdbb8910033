#pragma once
// The square where the two rulers meet: it shows the rulers' background, and
// a double click puts the ruler origin back at the image's top-left corner.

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
  bool dragging = false;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace Tavro::DataView

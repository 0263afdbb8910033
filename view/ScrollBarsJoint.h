#pragma once
// The square between the two scroll bars of an image window.

#include <QWidget>

namespace Tavro::DataView {

class ScrollBarsJoint : public QWidget {
public:
  static constexpr int kFillRole = 101;
  static constexpr int kEdgeRole = 84;

  explicit ScrollBarsJoint(QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace Tavro::DataView

#pragma once
// The header strip of a roll-up box: the style's roll-up header colours,
// applied again on every style change.

#include <QWidget>

namespace Tavro::GUI {

class RollupHeaderWidget : public QWidget {
  Q_OBJECT
public:
  explicit RollupHeaderWidget(QWidget* parent = nullptr);
  ~RollupHeaderWidget() override;

protected:
  bool event(QEvent* e) override;

private:
  void applyColours();
};

}  // namespace Tavro::GUI

#pragma once
// A push button for a row of them in a fixed width: when the row is short
// of room it may give up the style's padding, down to its text's width and
// a margin on each side, so that a longer translation still fits beside
// its neighbours instead of pushing into them.

#include <QPushButton>

namespace Tavro::GUI {

class FittingPushButton : public QPushButton {
public:
  // The least room between the text and either edge, at scale 1.
  static constexpr int kTextMargin = 6;

  explicit FittingPushButton(QWidget* parent = nullptr);

  QSize minimumSizeHint() const override;
};

}  // namespace Tavro::GUI

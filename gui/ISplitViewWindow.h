#pragma once
// What the split-view controls need of a window that shows one image in one
// or two views: its split mode, direction and swap state, and the views'
// background colour. The image view implements it; the controls live below
// the view and reach the window only through this.

#include <QColor>

class QWidget;

namespace Tavro::GUI {

class ISplitViewWindow {
public:
  virtual ~ISplitViewWindow();

  // The window itself: the colour dialog's parent and the sender of
  // "SplitModeChanged(int)" and "SplitDirectionChanged(int)".
  virtual QWidget* SplitWidget() = 0;
  // 0 one view, 1 tabbed, 2 and 3 the two side-by-side arrangements.
  virtual int SplitMode() const = 0;
  // 0 or 1; 0 without a split.
  virtual int SplitDirection() const = 0;
  virtual void SetSplitMode(int mode, int direction) = 0;
  virtual bool IsSplitSwapped() const = 0;
  virtual void SetSplitSwapped(bool swapped) = 0;
  // Sets the background of every view.
  virtual void SetBackgroundColor(const QColor& color) = 0;
  // The master view's background; invalid without a master view.
  virtual QColor MasterBackgroundColor() const = 0;
};

}  // namespace Tavro::GUI

#pragma once
// Shared pieces of the docking tests: a widget of chosen sizes, a scope that
// installs a style of the family at a scale, and a proxy that widens the
// splitter gap.

#include <QProxyStyle>
#include <QSize>
#include <QWidget>

namespace DockingTest {

// A widget whose size hint and minimum size the test sets.
class Box : public QWidget {
public:
  explicit Box(const QSize& hint, const QSize& minimum = QSize(0, 0), QWidget* parent = nullptr)
      : QWidget(parent), hint(hint), minimum(minimum) {
    setMinimumSize(minimum);
  }
  QSize sizeHint() const override { return hint; }
  QSize minimumSizeHint() const override { return minimum; }
  QSize hint;
  QSize minimum;
};

// Makes the named style of the family the application style at the scale
// for the life of the scope, then puts Fusion back.
class StyleScope {
public:
  StyleScope(const char* name, double scale);
  ~StyleScope();
  StyleScope(const StyleScope&) = delete;
  StyleScope& operator=(const StyleScope&) = delete;
  QStyle* style() const { return m_style; }

private:
  QStyle* m_style;
};

// The classic style with a splitter gap of the given width.
class WideSplitterStyle : public QProxyStyle {
public:
  explicit WideSplitterStyle(int width);
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;

private:
  int m_width;
};

// Spins the event loop until the queued layout work has run.
void settle(int ms = 0);

// Waits until the X server has answered every request made so far and the
// toolkit has taken in the events they caused: a window just shown, moved or
// resized may still get the server's notices of its earlier geometry, which
// the toolkit applies as they come.
void catchUp();

// Spins until the window's place on the screen has stopped changing: the X
// server may still move a freshly shown window after it is exposed, and a
// test that maps points to global coordinates must not straddle that move.
void settlePlacement(const QWidget& window);

}  // namespace DockingTest

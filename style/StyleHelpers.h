#pragma once
// Small functions that the drawing code of every style shares.

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>

class QPainter;
class QStyleOption;
class QWidget;
class QWindow;

namespace Tavro::Style {

// A relative resource name prefixed with the application style's resource
// root; empty, absolute (first character '$', '/', ':' or '\') and drive
// names (second character ':') come back unchanged.
QString resolveResourcePath(const QString& name);

// "name-state-direction-activeSubControls-paletteKey-WxH"; the sub-controls
// are 0 for an option that is not complex.
QString pixmapCacheKey(const QString& name, const QStyleOption* option, const QSize& size);

// a's alpha with each of red, green and blue (a·f + b·(100 − f)) / 100, in
// integers truncated toward zero; f is a percentage.
QColor mergedColors(const QColor& a, const QColor& b, int f);

// Direction of drawLineTriangle's apex.
enum TriangleDirection { TriangleLeft = 0, TriangleUp = 1, TriangleRight = 2, TriangleDown = 3 };

// A solid triangle of count one-pixel lines whose apex lies offset pixels
// from the centre in the direction, widening by one pixel per side per line.
void drawLineTriangle(QPainter* painter, const QPoint& centre, int count, int offset, int direction);

// The window handle of the widget's top-level window; null for null.
QWindow* windowHandleOf(const QWidget* widget);

// True when the widget or an ancestor up to its window carries
// "FakeDisabled" and no widget on that path was disabled explicitly without
// carrying it.
bool isFakeDisabled(const QWidget* widget, bool inherited = false);

// The widget's "tavroShape" property as a string, empty without one.
QString widgetShape(const QWidget* widget);

}  // namespace Tavro::Style

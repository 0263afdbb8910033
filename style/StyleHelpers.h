#pragma once
// Small functions that the drawing code of every style shares.

#include <QColor>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStyleOption>

class QPainter;
class QStyle;
class QWidget;
class QWindow;

namespace Tavro::Style {

// True for names used as they stand: empty, first character '$', '/', ':'
// or '\', or a drive name (second character ':').
bool isAbsoluteResourceName(const QString& name);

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

// The widget's palette, or the option's without a widget.
const QPalette& widgetPalette(const QWidget* widget, const QStyleOption* option);

// True when the shape name (widgetShape) is the named one.
inline bool isShape(const QString& shape, const char* name) {
  return shape == QLatin1String(name);
}

// The widget's boolean property of the name; false for a null widget.
bool flag(const QWidget* widget, const char* name);
// The same property of the widget's parent; false without either.
bool parentFlag(const QWidget* widget, const char* name);

// Qt::TextHideMnemonic unless the style underlines shortcuts, else 0.
int mnemonicFlags(const QStyle* style, const QStyleOption* option, const QWidget* widget);

// "skin/kind-mark[-state].svg": mark partial (check boxes only), checked or
// normal, state disabled, clicked or hovered.
QString skinName(const char* kind, QStyle::State state, bool checkBox);

// A solid pen with square caps.
inline QPen squarePen(const QColor& color, double width, Qt::PenJoinStyle join) {
  return QPen(QBrush(color), width, Qt::SolidLine, Qt::SquareCap, join);
}

// The sides a tab bar's tabs sit on, rounded and triangular alike.
inline bool isNorthTab(QTabBar::Shape s) {
  return s == QTabBar::RoundedNorth || s == QTabBar::TriangularNorth;
}
inline bool isSouthTab(QTabBar::Shape s) {
  return s == QTabBar::RoundedSouth || s == QTabBar::TriangularSouth;
}
inline bool isWestTab(QTabBar::Shape s) {
  return s == QTabBar::RoundedWest || s == QTabBar::TriangularWest;
}
inline bool isEastTab(QTabBar::Shape s) {
  return s == QTabBar::RoundedEast || s == QTabBar::TriangularEast;
}
inline bool isVerticalTab(QTabBar::Shape s) {
  return isWestTab(s) || isEastTab(s);
}
inline bool isRoundedTab(QTabBar::Shape s) {
  return s == QTabBar::RoundedNorth || s == QTabBar::RoundedSouth || s == QTabBar::RoundedWest ||
         s == QTabBar::RoundedEast;
}
inline bool isTriangularTab(QTabBar::Shape s) {
  return s == QTabBar::TriangularNorth || s == QTabBar::TriangularSouth || s == QTabBar::TriangularWest ||
         s == QTabBar::TriangularEast;
}

// True for a complex option (a sub-control's option) of version 1 or later.
inline bool isComplexOption(const QStyleOption* o) {
  return o && o->version >= 1 && o->type >= QStyleOption::SO_Complex;
}

// The rectangle with the corners (x1, y1) and (x2, y2), both inside.
inline QRect corners(int x1, int y1, int x2, int y2) {
  return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

// The option as T when it has the type and at least the version; else null.
template <class T>
const T* optionOf(const QStyleOption* o, int type, int version) {
  return o && o->type == type && o->version >= version ? static_cast<const T*>(o) : nullptr;
}

inline const QStyleOptionSlider* sliderOption(const QStyleOption* o) {
  return optionOf<QStyleOptionSlider>(o, QStyleOption::SO_Slider, 1);
}

// A push button's icon, when it has one, drawn centred with the text's width
// in rect and moved by shift (the pressed button's offset); returns what is
// left of rect for the text, also moved by shift, and adds the text's
// horizontal alignment to flags (left beside an icon, else centred).
QRect drawPushButtonIcon(QPainter* painter, const QStyleOptionButton* button, const QRect& rect, int* flags,
                         const QPoint& shift, const QWidget* widget);

// A menu item's icon at the size, disabled, active while selected or else
// normal, centred in rect; the painter is left without pen and brush.
void drawMenuItemIcon(QPainter* painter, const QStyleOptionMenuItem* item, const QRect& rect, int size,
                      QIcon::State state);

// A combo box's current icon at the leading end of its edit field, over a
// fill of the palette role while the box is editable; returns the edit field
// moved past the icon for the text.
QRect drawComboBoxIcon(const QStyle* style, const QStyleOptionComboBox* combo, QPainter* painter,
                       const QRect& editField, QPalette::ColorRole editableFill);

// A plain tool button's frame: one Midlight line (of the disabled group when
// disabled), half the default frame width wide with mitred corners from a
// width of 2, inset by a quarter of that width.
void drawToolButtonFrame(const QStyle* style, const QStyleOption* option, QPainter* painter, const QWidget* widget);

// A tool-bar separator: two lines along it, one of the colour on its leading
// edge and one of the palette's Base on its trailing edge, each from one
// pixel after its start to two before its end.
void drawToolBarSeparatorLines(const QStyleOption* option, QPainter* painter, const QColor& line);

// A tool palette's handle, drawn as the style's tool-bar handle in its
// handle rectangle; nothing unless the option is the palette's own and asks
// for a handle, or when the rectangle is empty.
void drawToolPaletteHandle(const QStyle* style, const QStyleOption* option, QPainter* painter, const QWidget* widget);

// A tab bar's scroll button: a box of the fill framed in Midlight, the
// arrow's triangle of the arrow colour in its middle, four rows by the
// scale. Disabled, the arrow fades halfway into the fill; hovered, both
// lighten (more while pressed or on).
void drawTabScrollBox(QPainter* painter, const QStyleOptionToolButton* button, QColor arrow, QColor fill,
                      Qt::ArrowType arrowType, double scale);

// A tab's shape and then its label, each drawn through the style.
void drawTabParts(const QStyle* style, const QStyleOptionTab* tab, QPainter* painter, const QWidget* widget);
// The same in bold, a tab bar's current text elided again for the bold
// font's width; the painter keeps the bold font.
void drawBoldTabParts(const QStyle* style, const QStyleOptionTab* tab, QPainter* painter, const QWidget* widget);

// The length of a scroll bar's slider in a groove of the length: the page
// step's share of the page step plus the range, the whole groove for an
// empty range, the minimum when shorter or when the range is reversed or
// too large to divide; never longer than the groove.
int scrollBarSliderLength(const QStyleOptionSlider* bar, int length, int minimum);

// A slider's size for its contents: the style's thickness plus the tick-mark
// offset for each side that carries tick marks, across the orientation.
QSize sliderSizeFromContents(const QStyle* style, const QStyleOptionSlider* slider, const QSize& contentsSize,
                             const QWidget* widget);

}  // namespace Tavro::Style

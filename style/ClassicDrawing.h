#pragma once
// The classic drawing routines that TavroStyle's drawControl and
// drawComplexControl hand elements to, one per element, grouped in files by
// the widgets they draw.

#include <QImage>
#include <QStyle>

class QPainter;
class QStyleOption;
class QStyleOptionComplex;
class QWidget;

namespace Tavro::Style {

class TavroStyle;

// Menus and tool bars (TavroStyleMenus.cpp).
void drawMenuItem(const TavroStyle* style, const QStyleOption* option, QPainter* painter, const QWidget* widget);
void drawMenuBarItem(const TavroStyle* style, const QStyleOption* option, QPainter* painter, const QWidget* widget);
void drawMenuBarEmptyArea(const TavroStyle* style, const QStyleOption* option, QPainter* painter,
                          const QWidget* widget);
void drawToolBar(const TavroStyle* style, const QStyleOption* option, QPainter* painter, const QWidget* widget);

// Progress bars, scroll-bar parts, splitters and size grips
// (TavroStyleBars.cpp).
void drawProgressBarGroove(const TavroStyle* style, const QStyleOption* option, QPainter* painter);
void drawProgressBarContents(const TavroStyle* style, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget);
void drawProgressBarLabel(const TavroStyle* style, const QStyleOption* option, QPainter* painter);
void drawScrollBarLine(const TavroStyle* style, QStyle::ControlElement element, const QStyleOption* option,
                       QPainter* painter, const QWidget* widget);
void drawScrollBarPage(const TavroStyle* style, const QStyleOption* option, QPainter* painter);
void drawScrollBarSlider(const TavroStyle* style, const QStyleOption* option, QPainter* painter, const QWidget* widget);
void drawSplitter(const TavroStyle* style, const QStyleOption* option, QPainter* painter, const QWidget* widget);
void drawSizeGrip(const TavroStyle* style, const QStyleOption* option, QPainter* painter);

// The family's own elements (TavroStyleCustom.cpp); false when the number
// is not one of them.
bool drawCustomControl(const TavroStyle* style, int element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget);
bool drawCustomComplexControl(const TavroStyle* style, int control, const QStyleOptionComplex* option,
                              QPainter* painter, const QWidget* widget);

// The recoloured grip picture of the tool-bar handle and the splitter
// (TavroStylePrimitives.cpp).
QImage classicGripImage(const char* name, const QStyleOption* option, const QWidget* widget);

}  // namespace Tavro::Style

namespace Tavro::Style {

// The glow behind a hovered text-only tool button: the alpha of a pixel at
// squared distance distanceSquared from the nearest ink pixel, for a glow of
// the radius; 0 from radius + 1 on.
int glowAlpha(int distanceSquared, int radius);
// The glow image of a text image (same size): every non-ink pixel within the
// radius of ink gets the colour at glowAlpha; ink pixels stay transparent.
QImage textGlow(const QImage& text, int radius, const QColor& color);

}  // namespace Tavro::Style

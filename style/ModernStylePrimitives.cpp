// The modern style's primitive elements, the rounded style panel and the
// lightened arrow pictures.
#include "style/ModernStyle.h"

#include "style/ExtendedRole.h"
#include "style/FakeEnabledScope.h"
#include "style/PainterStateSaver.h"
#include "style/StyleHelpers.h"
#include "style/StyleIcons.h"
#include "style/StyleOptions.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QStyleOption>
#include <QTabBar>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>

namespace Tavro::Style {

namespace {

// Paints the style's basic elements: frames, button panels, check and radio indicators, tool bar
// parts, arrows and dock shadows. drawPrimitive lets drawModernPrimitive try first and calls
// TavroStyle only when that returns false. drawModernPrimitive checks the option and hands the
// larger elements to the free functions here, which take what they need of scale and extended
// colours from the style. qDrawStylePanel and drawLightenedPixmap know no style option and paint
// from plain arguments.
constexpr int kShadowPlain = 0x10;
constexpr int kShadowRaised = 0x20;
constexpr int kShadowSunken = 0x30;
constexpr double kPanelRadius = 6.0;
constexpr double kCornerRadius = 4.0;
constexpr double kFocusWidth = 2.0;
constexpr double kRadioFocusGround = 3.0;
constexpr double kRadioFocusRing = 1.75;
constexpr double kNewsItemRadius = 12.0;
constexpr double kDockShadowRadius = 8.0;
constexpr double kDockShadowInset = 3.0;
constexpr int kMenuHighlightAlpha = 128;
constexpr double kArrowOffsetX = 5.0;
constexpr double kArrowOffsetY = 3.0;

// Sunken wins when both bits are set, and neither gives plain. The three results equal the values
// of QFrame's Plain, Raised and Sunken.
int frameShadow(QStyle::State state) {
  return (state & QStyle::State_Sunken) ? kShadowSunken : (state & QStyle::State_Raised) ? kShadowRaised : kShadowPlain;
}

// Draws nothing for a line width below 1. Rounding turns a width of 1 into 2 at scale 1.5. The
// state's shadow matters just for the three rounded shapes; any other frame is a flat Midlight
// rectangle with its inside left as it was.
void drawFrame(const ModernStyle* style, const QStyleOptionFrame* frame, QPainter* painter, const QWidget* widget) {
  if (frame->lineWidth < 1) return;
  const int lw = qRound(frame->lineWidth * style->scale());
  const QString shape = widgetShape(widget);
  const QPalette& pal = frame->palette;
  if (isShape(shape, Shape::RoundedBox) || isShape(shape, Shape::RoundedFill) ||
      isShape(shape, Shape::RoundedFillBack)) {
    // Kept as locals because fill points at one of them and must stay valid during the call below;
    // a null fill leaves the panel unfilled.
    const QBrush midlight = pal.brush(QPalette::Midlight);
    const QBrush window = pal.brush(QPalette::Window);
    const QBrush* fill = isShape(shape, Shape::RoundedFill)       ? &midlight
                         : isShape(shape, Shape::RoundedFillBack) ? &window
                                                                  : nullptr;
    qDrawStylePanel(painter, frame->rect, pal, frameShadow(frame->state), lw, fill,
                    qRound(style->scaled(kPanelRadius)));
    return;
  }
  qDrawPlainRect(painter, frame->rect, pal.color(QPalette::Midlight), lw, nullptr);
}

// Paints the Base ground together with the outline, square or, with qlineEditModernStyle, with
// rounded corners. Focus widens the line from 1 to 2 pixels and gives it the focus colour.
void drawLineEditFrame(const ModernStyle* style, const QStyleOption* option, QPainter* painter, const QWidget* widget) {
  PainterStateSaver saver(painter);
  const QRect& r = option->rect;
  const bool focus = option->state & QStyle::State_HasFocus;
  painter->setBrush(option->palette.brush(QPalette::Base));
  if (!flag(widget, "qlineEditModernStyle")) {
    const double w = focus ? kFocusWidth : 1.0;
    const QColor c = focus ? style->extColor(OnKeyBoardFocusColor, QColor())
                           : option->palette.color(QPalette::Active, QPalette::Midlight);
    painter->setPen(squarePen(c, w, Qt::MiterJoin));
    // The pen is centred on its path, so the path is moved in by half the width. With w = 2 a
    // field 100 wide gets a path from 1 to 99, and the line covers 0 to 100.
    painter->drawRect(QRectF(r.left() + w / 2, r.top() + w / 2, r.width() - w, r.height() - w));
    return;
  }
  painter->setRenderHint(QPainter::Antialiasing, true);
  const QColor c = style->extColor(focus ? OnKeyBoardFocusColor : ComboBoxFrameColor, QColor());
  painter->setPen(squarePen(c, focus ? kFocusWidth : 1.0, Qt::BevelJoin));
  const QRect shape = focus ? r.adjusted(1, 1, -1, -1) : r;
  painter->drawRoundedRect(shape, kCornerRadius, kCornerRadius);
  painter->setRenderHint(QPainter::Antialiasing, false);
}

// The widget must not be null, which the PE_FrameTabWidget case checks. The ground is filled
// first, then the edges that the widget's shape or flags ask for are drawn over it. The shape is
// tested before the flags, so it wins when both are set.
void drawTabWidgetFrame(const QStyleOptionTabWidgetFrame* frame, QPainter* painter, const QWidget* widget) {
  PainterStateSaver saver(painter, true);
  const QMargins m = widget->contentsMargins();
  const QRect f = frame->rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
  const QPalette& pal = frame->palette;
  painter->fillRect(f, pal.brush(QPalette::Window));
  painter->setPen(pal.color(QPalette::Midlight));
  painter->setBackground(pal.brush(QPalette::Window));
  const int x1 = f.left(), y1 = f.top(), x2 = f.right(), y2 = f.bottom();
  const QString shape = widgetShape(widget);
  const QLine top(x1, y1, x2, y1), bottom(x1, y2, x2, y2), left(x1, y1, x1, y2), right(x2, y1, x2, y2);
  if (isShape(shape, Shape::BorderNone) || isShape(shape, Shape::BorderOver) || isShape(shape, Shape::ScrollOver)) {
    const bool both = isShape(shape, Shape::BorderOver);
    switch (frame->shape) {
    case QTabBar::RoundedNorth:
    case QTabBar::TriangularNorth:
      painter->drawLine(top);
      if (both) painter->drawLine(bottom);
      break;
    case QTabBar::RoundedSouth:
    case QTabBar::TriangularSouth:
      painter->drawLine(bottom);
      if (both) painter->drawLine(top);
      break;
    case QTabBar::RoundedWest:
    case QTabBar::TriangularWest:
      painter->drawLine(left);
      if (both) painter->drawLine(right);
      break;
    case QTabBar::RoundedEast:
    case QTabBar::TriangularEast:
      painter->drawLine(right);
      if (both) painter->drawLine(left);
      break;
    }
  } else if (flag(widget, "rawDialogTabs")) {
    painter->drawLine(top);
    painter->drawLine(bottom);
  } else if (flag(widget, "rawDialogTabsIns")) {
    painter->drawLine(top);
  } else if (flag(widget, "offsetLeftTabBorder")) {
    painter->drawRect(corners(x1 - 1, y1, x2 - 1, y2 - 1));
  } else {
    // QPainter outlines a QRect one pixel beyond its right and bottom, so the corners stop at x2 -
    // 1 and y2 - 1 to put the lines on x2 and y2.
    painter->drawRect(corners(x1, y1, x2 - 1, y2 - 1));
  }
}

// The fill and outline colours of a push button's state, first match wins.
void buttonColours(const ModernStyle* style, QStyle::State state, QColor* fill, QColor* pen) {
  int fillRole = ButtonNormalColor, penRole = ComboBoxFrameColor;
  // A disabled button keeps both defaults, even under the mouse. Below, hover is tested before
  // checked and pressed, so a pressed button under the mouse shows the hovered colour.
  if (!(state & QStyle::State_Enabled)) {
  } else if (state & QStyle::State_MouseOver) {
    fillRole = penRole = ButtonHoveredColor;
  } else if (state & QStyle::State_On) {
    fillRole = penRole = ButtonCheckedColor;
  } else if (state & QStyle::State_Sunken) {
    fillRole = penRole = ButtonClickedColor;
  }
  *fill = style->extColor(fillRole, QColor());
  *pen = style->extColor(penRole, QColor());
}

void drawButtonPanel(const ModernStyle* style, const QStyleOption* option, QPainter* painter, const QWidget* widget) {
  QColor fill, pen;
  buttonColours(style, option->state, &fill, &pen);
  PainterStateSaver saver(painter);
  // Rounded to whole pixels: scale 1.25 gives 1 and 1.5 gives 2. The focus width that may replace
  // it is not scaled.
  double w = qRound(style->scale());
  if (option->state & QStyle::State_HasFocus) {
    w = kFocusWidth;
    pen = style->extColor(OnKeyBoardFocusColor, QColor());
  }
  painter->setPen(squarePen(pen, w, Qt::BevelJoin));
  painter->setBrush(fill);
  const QRect& r = option->rect;
  const QRectF shape(r.left() + w / 2, r.top() + w / 2, r.width() - w, r.height() - w);
  const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
  painter->setRenderHint(QPainter::Antialiasing, true);
  if (flag(widget, Shape::RectangularPushButton))
    painter->drawRect(shape);
  else
    painter->drawRoundedRect(shape, style->scaled(kCornerRadius), style->scaled(kCornerRadius));
  painter->setRenderHint(QPainter::Antialiasing, antialiased);
}

// Chooses among three looks. ToolButton and None get a blended fill with a thin outline; other
// buttons get a flat ground at rest and a highlighted panel when checked or hovered. A disabled
// button still gets the panel when it is checked, but not when it is merely hovered.
void drawToolPanel(const ModernStyle* style, const QStyleOption* option, QPainter* painter, const QWidget* widget) {
  QString shape = widgetShape(widget);
  // A button without a shape of its own takes that of its parent, so a container can set the look
  // for the buttons in it.
  if (shape.isEmpty() && widget) shape = widgetShape(widget->parentWidget());
  const QPalette& pal = option->palette;
  const QRect& r = option->rect;
  const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
  const QStyle::State state = option->state;
  const bool on = state & QStyle::State_On;
  const bool sunken = state & QStyle::State_Sunken;
  const bool hovered = state & QStyle::State_MouseOver;
  const bool enabled = state & QStyle::State_Enabled;
  const int d = int(style->scale());
  if (isShape(shape, Shape::ToolButton) || isShape(shape, Shape::None)) {
    PainterStateSaver saver(painter);
    const QColor c1 = style->extColor(ToolButtonHighlight, pal.color(QPalette::Dark));
    const QColor c0 = style->extColor(ButtonNormalColor, QColor());
    // The factor for mergedColors is 100 at rest, 90 hovered, 85 pressed, and 55 when checked,
    // pressed and hovered together.
    const int f = (on ? 80 : 100) - (sunken ? 15 : 0) - (hovered ? 10 : 0);
    painter->setBrush(mergedColors(c0, c1, f));
    painter->setPen(pal.color(QPalette::Active, QPalette::Midlight));
    painter->drawRect(corners(x1 + d, y1 + d, x2 - d - 1, y2 - d - 1));
    return;
  }
  if (!on && !(hovered && enabled)) {
    painter->fillRect(r, style->extColor(ButtonNormalColor, QColor()));
    return;
  }
  {
    PainterStateSaver saver(painter);
    const QColor h = style->extColor(ToolButtonHighlight, QColor());
    const QColor b = style->extColor(TooLButtonBorder, pal.color(QPalette::Dark));
    const bool rectangular = flag(widget, Shape::RectangularPushButton);
    // A checked button first fills its whole rectangle with the border colour; the highlight
    // further down then covers all but a rim of about d pixels. A button that is only hovered
    // skips this, and its rim keeps what was painted there before.
    if (on) {
      painter->setRenderHint(QPainter::Antialiasing, true);
      painter->setPen(b);
      painter->setBrush(h);
      if (!rectangular) {
        QPainterPath outer;
        outer.addRoundedRect(QRectF(r), kCornerRadius, kCornerRadius);
        painter->fillPath(outer, b);
        painter->strokePath(outer, QPen(b));
        painter->drawRoundedRect(corners(x1 + d, y1 + d, x2 - d - 1, y2 - d - 1), kCornerRadius, kCornerRadius);
      } else {
        painter->fillRect(r, b);
        painter->drawRect(r);
        painter->drawRect(corners(x1 + d, y1 + d, x2 - d, y2 - d));
      }
      painter->setRenderHint(QPainter::Antialiasing, false);
    }
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(h);
    if (!rectangular) {
      QPainterPath inner;
      inner.addRoundedRect(QRectF(x1 + d, y1 + d, x2 - x1 - 2 * d, y2 - y1 - 2 * d), kCornerRadius, kCornerRadius);
      painter->fillPath(inner, h);
      painter->strokePath(inner, QPen(h));
    } else {
      const QRect inner = corners(x1 + d, y1 + d, x2 - d, y2 - d);
      painter->fillRect(inner, h);
      painter->drawRect(inner);
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
  }
  // Checked buttons, the ToolType and ToolBar shapes and auto-raise buttons end with the flat
  // panel. The frame is thus left for hovered, enabled buttons of the other shapes.
  if (isShape(shape, Shape::ToolType) || on || isShape(shape, Shape::ToolBar) || (state & QStyle::State_AutoRaise))
    return;
  PainterStateSaver saver(painter);
  drawToolButtonFrame(style, option, painter, widget);
}

void drawCheckBox(const ModernStyle* style, const QStyleOption* option, QPainter* painter) {
  const QRect& r = option->rect;
  QPixmap skin;
  // The temporary byte array lives until the end of the whole expression, which keeps the char
  // pointer valid for the call. Storing that pointer in a variable first would leave it dangling.
  if (style->resourcePixmap(skinName("checkbox", option->state, true).toLatin1().constData(), &skin))
    painter->drawPixmap(r.topLeft(), skin);
  if (!(option->state & QStyle::State_HasFocus)) return;
  PainterStateSaver saver(painter);
  painter->setPen(QPen(QBrush(style->extColor(OnKeyBoardFocusColor, QColor())), kFocusWidth, Qt::SolidLine,
                       Qt::RoundCap, Qt::RoundJoin));
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(r.adjusted(1, 1, -1, -1));
}

// With focus, three layers go on in order: the picture, a ring of the window colour that clears
// its rim, and the focus ring. Drawn before the wider window ring, the focus ring would be partly
// covered.
void drawRadioButton(const ModernStyle* style, const QStyleOption* option, QPainter* painter) {
  const QRect& r = option->rect;
  QPixmap skin;
  const bool loaded =
      style->resourcePixmap(skinName("radiobutton", option->state, false).toLatin1().constData(), &skin);
  if (!(option->state & QStyle::State_HasFocus)) {
    if (loaded) painter->drawPixmap(r.topLeft(), skin);
    return;
  }
  if (loaded) painter->drawPixmap(r.left() + 1, r.top(), skin);
  PainterStateSaver saver(painter);
  const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setBrush(Qt::NoBrush);
  painter->setPen(QPen(option->palette.color(QPalette::Window), kRadioFocusGround));
  painter->drawEllipse(QRectF(r.left() + 1, r.top() + 1, r.width() - 2, r.height() - 2));
  painter->setPen(squarePen(style->extColor(OnKeyBoardFocusColor, QColor()), kRadioFocusRing, Qt::BevelJoin));
  painter->drawEllipse(QRectF(r.left() + 1, r.top(), r.width() - 1, r.height() - 1));
  painter->setRenderHint(QPainter::Antialiasing, antialiased);
}

// The polygon's points are not painted. They just give the bounding box from which the place of
// the arrow picture is worked out.
void drawArrowPolygon(const ModernStyle* style, const ArrowPolygonStyleOption* arrow, QPainter* painter) {
  painter->setRenderHint(QPainter::Antialiasing, true);
  const QRect b = arrow->polygon.boundingRect();
  const bool enabled = arrow->state & QStyle::State_Enabled;
  ModernStyle::drawLightenedPixmap(
      painter, modernArrowPath(enabled ? "arrow_down-normal.svg" : "arrow_down-disabled.svg"), modernArrowFactor(),
      b.x() + b.width() / 2.0 - style->scaled(kArrowOffsetX), b.y() + b.height() / 2.0 - style->scaled(kArrowOffsetY));
  painter->setRenderHint(QPainter::Antialiasing, false);
}

// Painted at a fixed 3 pixel inset from the painter's origin; the size of shadowRect counts, but
// not its position.
void drawDockShadow(const ModernStyle* style, const DockShadowStyleOption* shadow, QPainter* painter) {
  const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
  painter->setRenderHint(QPainter::Antialiasing, true);
  const QColor window = shadow->shadowPalette.color(QPalette::Window);
  painter->setPen(window);
  painter->setBrush(window);
  const QRectF rounded(kDockShadowInset, kDockShadowInset, shadow->shadowRect.width() + 1,
                       shadow->shadowRect.height() + 1);
  const double radius = qRound(style->scaled(kDockShadowRadius));
  painter->drawRoundedRect(rounded, radius, radius);
  painter->setPen(style->extColor(FloatingDockFrameColor, QColor()));
  // The half pixel shift puts the outline's path in the middle of a pixel, so with antialiasing a
  // 1 pixel line at 3.5 covers 3 to 4 and stays sharp.
  painter->drawRoundedRect(rounded.translated(0.5, 0.5), radius, radius);
  painter->setRenderHint(QPainter::Antialiasing, antialiased);
}

}  // namespace

void ModernStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
  FakeEnabledScope fake(option, widget);
  if (!drawModernPrimitive(element, option, painter, widget))
    TavroStyle::drawPrimitive(element, option, painter, widget);
}

// Returns true when the element belongs to this style, even if the option has the wrong type and
// nothing was painted; false sends drawPrimitive on to TavroStyle. A new case must therefore
// return true unless the base should paint as well.
bool ModernStyle::drawModernPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const {
  if (!option) return true;  // nothing to draw from
  const QRect& r = option->rect;
  const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
  const QPalette& pal = option->palette;
  switch (int(element)) {
  case PE_Frame:
    if (const auto* frame = optionOf<QStyleOptionFrame>(option, QStyleOption::SO_Frame, 3))
      drawFrame(this, frame, painter, widget);
    return true;
  case PE_FrameLineEdit:
    if (optionOf<QStyleOptionFrame>(option, QStyleOption::SO_Frame, 1))
      drawLineEditFrame(this, option, painter, widget);
    return true;
  case PE_FrameMenu: {
    PainterStateSaver saver(painter);
    painter->setPen(pal.color(QPalette::Midlight));
    painter->drawRect(corners(x1, y1, x2 - 1, y2 - 1));
    return true;
  }
  case PE_FrameTabWidget:
    if (const auto* frame = optionOf<QStyleOptionTabWidgetFrame>(option, QStyleOption::SO_TabWidgetFrame, 2);
        frame && widget)
      drawTabWidgetFrame(frame, painter, widget);
    return true;
  case PE_PanelButtonCommand:
    if (optionOf<QStyleOptionButton>(option, QStyleOption::SO_Button, 1))
      drawButtonPanel(this, option, painter, widget);
    return true;
  case PE_PanelButtonTool: drawToolPanel(this, option, painter, widget); return true;
  case PE_IndicatorCheckBox: drawCheckBox(this, option, painter); return true;
  case PE_IndicatorRadioButton: drawRadioButton(this, option, painter); return true;
  case PE_IndicatorToolBarHandle: {
    PainterStateSaver saver(painter);
    painter->setPen(extColor(ActiveTabHeaderColor, QColor()));
    if (option->state & State_Horizontal)
      painter->drawLine(x2, y1, x2, y2);
    else
      painter->drawLine(x1, y2, x2, y2);
    return true;
  }
  case PE_IndicatorToolBarSeparator:
    drawToolBarSeparatorLines(option, painter, extColor(MenuAndComboboxSplittersColor, QColor()));
    return true;
  case PE_PanelStatusBar: {
    PainterStateSaver saver(painter);
    // The ground comes from the application's palette, so a palette set on the bar itself affects
    // just the line on top.
    painter->fillRect(r, QGuiApplication::palette().brush(QPalette::Window));
    painter->setPen(pal.color(QPalette::Active, QPalette::Midlight));
    painter->drawLine(x1, y1, x2, y1);
    return true;
  }
  case PE_ItemBaseFill:
    if (optionOf<QStyleOptionViewItem>(option, QStyleOption::SO_ViewItem, 4))
      painter->fillRect(r, extColor(BrushPresetUncheckedColor, QColor()));
    return true;
  case PE_NewsItemFrame:
    if (optionOf<QStyleOptionFrame>(option, QStyleOption::SO_Frame, 1)) {
      PainterStateSaver saver(painter);
      painter->setRenderHint(QPainter::Antialiasing, true);
      const QColor c = extColor(NotificationsNewsItemBackgroundColor, QColor());
      painter->setPen(c);
      painter->setBrush(c);
      painter->drawRoundedRect(QRectF(r), kNewsItemRadius, kNewsItemRadius);
      painter->setRenderHint(QPainter::Antialiasing, false);
    }
    return true;
  case PE_ToolButtonOutline:
    // An option of another type paints nothing but still counts as handled.
    if (option->type == QStyleOption::SO_ToolButton || option->type == SO_ArrowPolygon) {
      PainterStateSaver saver(painter);
      painter->setBrush(Qt::NoBrush);
      painter->setPen(extColor(ComboBoxFrameColor, QColor()));
      painter->setRenderHint(QPainter::Antialiasing, true);
      const int h = qRound(scale()) / 2;
      painter->drawRoundedRect(QRectF(x1 + h, y1 + h, r.width() - 2 * h, r.height() - 2 * h), scaled(kCornerRadius),
                               scaled(kCornerRadius));
      painter->setRenderHint(QPainter::Antialiasing, false);
    }
    return true;
  case PE_MenuHighlightFill:
    if (option->type == QStyleOption::SO_ToolButton || option->type == SO_ArrowPolygon) {
      QColor c = extColor(MenuItemHighlight, QColor());
      // Replaces whatever alpha the colour had; 128 of 255 lets about half of the ground show
      // through.
      c.setAlpha(kMenuHighlightAlpha);
      QPainterPath path;
      path.addRoundedRect(QRectF(r), scaled(kCornerRadius), scaled(kCornerRadius));
      painter->fillPath(path, c);
    }
    return true;
  case PE_ArrowPolygon:
    if (const auto* arrow = customOption<ArrowPolygonStyleOption>(option)) drawArrowPolygon(this, arrow, painter);
    return true;
  case PE_DockShadow:
    if (const auto* shadow = customOption<DockShadowStyleOption>(option)) drawDockShadow(this, shadow, painter);
    return true;
  default: return false;
  }
}

// Draws a panel with one flat outline for kShadowPlain and a two-coloured edge for other shadows.
// Radius 0 goes to Qt's own square-cornered functions, and a rectangle with a zero side draws
// nothing. A null fill leaves the inside untouched. The painter gets its pen, brush, hints and
// transform back at the end.
void qDrawStylePanel(QPainter* painter, const QRect& rect, const QPalette& palette, int shadow, int lineWidth,
                     const QBrush* fill, double radius) {
  if (rect.width() == 0 || rect.height() == 0) return;
  if (radius == 0) {
    if (shadow == kShadowPlain)
      qDrawPlainRect(painter, rect, palette.color(QPalette::Midlight), lineWidth, fill);
    else
      qDrawShadePanel(painter, rect, palette, shadow == kShadowSunken, lineWidth, fill);
    return;
  }
  if (rect.width() < 0 || rect.height() < 0 || lineWidth < 0) qWarning("qDrawStylePanel: Invalid parameters");

  double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
  int lw = lineWidth;
  int saves = 0;
  if (QPaintDevice* device = painter->device()) {
    const double ratio = device->devicePixelRatioF();
    // From here on the work is in device pixels: the painter is scaled down by the ratio and the
    // lengths are scaled up, so the line can be rounded to whole device pixels. At ratio 1.5 a
    // line of 1 becomes 2. The comparison has a tolerance, so a ratio that is 1 but for rounding
    // errors skips the step.
    if (std::abs(ratio - 1.0) > 1e-12 * std::min(std::abs(ratio), 1.0)) {
      painter->save();
      ++saves;
      painter->scale(1.0 / ratio, 1.0 / ratio);
      x *= ratio;
      y *= ratio;
      w *= ratio;
      h *= ratio;
      radius *= ratio;
      lw = qRound(lw * ratio);
    }
  }
  // Kept by hand because save() was called only for a ratio other than 1.
  const QPen oldPen = painter->pen();
  const QBrush oldBrush = painter->brush();
  const QPainter::RenderHints oldHints = painter->renderHints();
  painter->setRenderHint(QPainter::Antialiasing, true);
  const QRectF q(x + lw / 2.0, y + lw / 2.0, w - lw, h - lw);
  painter->setBrush(fill ? *fill : QBrush(Qt::NoBrush));
  if (shadow == kShadowPlain) {
    painter->setPen(squarePen(palette.color(QPalette::Midlight), lw, Qt::BevelJoin));
    painter->drawRoundedRect(q, radius, radius);
  } else {
    // A raised panel is light at the top left and dark at the bottom right; a sunken one swaps the
    // two.
    const bool sunken = shadow == kShadowSunken;
    const QColor c1 = palette.color(sunken ? QPalette::Dark : QPalette::Light);
    const QColor c2 = palette.color(sunken ? QPalette::Light : QPalette::Dark);
    // The edge is put together from separate lines and arcs, which enclose no area to fill, so the
    // ground is painted first without a pen and the brush is then cleared.
    if (fill) {
      painter->setPen(Qt::NoPen);
      painter->drawRoundedRect(q, radius, radius);
      painter->setBrush(Qt::NoBrush);
    }
    const double qx = q.x(), qy = q.y(), qw = q.width(), qh = q.height(), r = radius;
    painter->setPen(squarePen(c1, lw, Qt::BevelJoin));
    // The lines stop one radius short of each corner, so at width 40 and radius 6 the top runs
    // from 6 to 34.
    painter->drawLine(QPointF(qx + r, qy), QPointF(qx + qw - r, qy));
    painter->drawLine(QPointF(qx, qy + r), QPointF(qx, qy + qh - r));
    // Angles are in sixteenths of a degree, counterclockwise from three o'clock; 90 to 180 degrees
    // is the top left corner.
    painter->drawArc(QRectF(qx, qy, 2 * r, 2 * r), 90 * 16, 90 * 16);
    painter->setPen(squarePen(c2, lw, Qt::BevelJoin));
    painter->drawLine(QPointF(qx + r, qy + qh), QPointF(qx + qw - r, qy + qh));
    painter->drawLine(QPointF(qx + qw, qy + r), QPointF(qx + qw, qy + qh - r));
    painter->drawArc(QRectF(qx + qw - 2 * r, qy + qh - 2 * r, 2 * r, 2 * r), -90 * 16, 90 * 16);
    // The two remaining corners join edges of different colours. Each gradient starts where the c1
    // line ends and finishes where the c2 line begins, so no step shows.
    QLinearGradient topRight(qx + qw - r, qy, qx + qw, qy + r);
    topRight.setColorAt(0, c1);
    topRight.setColorAt(1, c2);
    painter->setPen(QPen(QBrush(topRight), lw, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawArc(QRectF(qx + qw - 2 * r, qy, 2 * r, 2 * r), 0, 90 * 16);
    QLinearGradient bottomLeft(qx, qy + qh - r, qx + r, qy + qh);
    bottomLeft.setColorAt(0, c1);
    bottomLeft.setColorAt(1, c2);
    painter->setPen(QPen(QBrush(bottomLeft), lw, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawArc(QRectF(qx, qy + qh - 2 * r, 2 * r, 2 * r), 180 * 16, 90 * 16);
  }
  painter->setRenderHints(oldHints, true);
  // setRenderHints changes just the hints it is given, so a second call has to turn off those that
  // were off before.
  painter->setRenderHints(~oldHints, false);
  painter->setPen(oldPen);
  painter->setBrush(oldBrush);
  while (saves-- > 0) painter->restore();
}

// Paints the picture centred on the given point, with its colours lightened by factor, a
// percentage where 100 leaves them alone. If the picture cannot be loaded, nothing is painted and
// the next call tries again.
void ModernStyle::drawLightenedPixmap(QPainter* painter, const QString& path, int factor, double centreX,
                                      double centreY) {
  QPixmap pixmap;
  if (!QPixmapCache::find(path, &pixmap)) {
    if (!loadPixmap(&pixmap, path)) return;
    // The cache holds the unchanged picture under its path, so calls with different factors can
    // share it; the lightening is repeated on each paint.
    QPixmapCache::insert(path, pixmap);
  }
  const int left = qRound(centreX - pixmap.width() / 2.0);
  const int top = qRound(centreY - pixmap.height() / 2.0);
  // Format_ARGB32 has one QRgb per pixel and colours not multiplied by alpha, which the loop below
  // relies on. The loop changes this copy, so the cached picture stays as it was.
  QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  if (factor != 100) {
    for (int y = 0; y < image.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      // fromRgba and rgba carry the alpha through, so transparent edges survive. A factor of 150
      // raises the brightness by half, and one below 100 darkens.
      for (int x = 0; x < image.width(); ++x) line[x] = QColor::fromRgba(line[x]).lighter(factor).rgba();
    }
  }
  painter->drawImage(left, top, image);
}

}  // namespace Tavro::Style

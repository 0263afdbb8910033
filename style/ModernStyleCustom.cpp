// The modern look of the family's own control elements: the tool-palette
// panel, the popup frame, the colour button and the tab-like push button.
#include "style/ModernStyle.h"

#include "style/DropShadow.h"
#include "style/ExtendedRole.h"
#include "style/PainterStateSaver.h"
#include "style/StyleHelpers.h"
#include "style/StyleOptions.h"
#include "style/StylePalette.h"
#include "style/StyleScaling.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <QWidget>

namespace Tavro::Style {

namespace {

constexpr double kPanelRadius = 4.0;  // not scaled
constexpr int kPanelBottomGap = 5;    // times the interface scale
constexpr int kPopupShadowBand = 4;
// One more than the shadow band, because drawRect puts its outline one pixel beyond the given
// size. In a popup 100 wide the frame's right edge falls on column 95 and columns 96 to 99 stay
// free for the shadow.
constexpr int kPopupFrameInset = 5;  // the frame leaves the shadow band free
constexpr double kPopupShadowOpacity = 0.3;
constexpr double kCornerRadius = 4.0;  // times the interface scale
constexpr double kTabRadius = 5.0;     // times the interface scale
constexpr int kBoldWeight = 75;
constexpr int kNormalWeight = 50;

// Fills and outlines a rounded panel in a single colour, then draws the handle on top of it, so
// the handle has to come last. Antialiasing is switched off again before the handle is drawn.
void drawToolPalettePanel(const ModernStyle* style, const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) {
  PainterStateSaver saver(painter);
  const QRect c = widget ? widget->contentsRect() : option->rect;
  const QColor k = option->palette.color(QPalette::Active, QPalette::Window);
  painter->setPen(k);
  painter->setRenderHint(QPainter::Antialiasing, true);
  QPainterPath path;
  // The gap is cut to whole pixels: at scale 1.5 it is int(7.5) = 7, so contents 100 high give a
  // panel of 93.
  path.addRoundedRect(QRectF(c.x(), c.y(), c.width(), c.height() - int(kPanelBottomGap * uiScale())), kPanelRadius,
                      kPanelRadius);
  painter->fillPath(path, QBrush(k));
  painter->drawPath(path);
  painter->setRenderHint(QPainter::Antialiasing, false);
  drawToolPaletteHandle(style, option, painter, widget);
}

void drawPopupFrame(const QStyleOption* option, QPainter* painter, const QWidget* widget) {
  PainterStateSaver saver(painter);
  // The widget's full size takes precedence over the option's rectangle, and drawing starts at 0,0
  // in either case.
  const QSize size = widget ? widget->size() : option->rect.size();
  painter->setPen(extendedColor(WindowBorder, QColor()));
  painter->setBrush(QBrush(extendedColor(WindowBase, QColor())));
  painter->drawRect(QRect(0, 0, size.width() - kPopupFrameInset, size.height() - kPopupFrameInset));
  Tavro::GUI::drawDropShadow(*painter, QRect(0, 0, size.width() - kPopupShadowBand, size.height() - kPopupShadowBand),
                             kPopupShadowBand, 0, kPopupShadowOpacity);
}

// Draws from the outside in terms of the line width lw: an outer frame, the colour swatch inside
// it and, on request, a dashed line inside the swatch. Each inset is derived from lw so that the
// rings lie next to each other.
void drawColorButton(const ModernStyle* style, const ColorButtonStyleOption* button, QPainter* painter,
                     const QWidget* widget) {
  const QPalette& wp = widgetPalette(widget, button);
  const double u = uiScale();
  const double x = button->contents.x(), y = button->contents.y();
  const double w = button->contents.width(), h = button->contents.height();
  const int lw = qRound(u);
  const bool disabled = widget ? widget->testAttribute(Qt::WA_Disabled) : !(button->state & QStyle::State_Enabled);
  PainterStateSaver saver(painter);
  // The order decides: a disabled button hides its colour altogether, and only an alpha of exactly
  // 0 shows the pattern. A half-transparent colour is painted as it is.
  if (disabled)
    painter->setBrush(wp.brush(QPalette::Window));
  else if (button->colorAlpha == 0)
    painter->setBrush(QBrush(button->pattern));
  else
    painter->setBrush(QBrush(button->color));
  painter->setPen(
      QPen(QBrush(wp.color(QPalette::Active, QPalette::Mid)), lw, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
  painter->setRenderHint(QPainter::Antialiasing, true);
  // The pen is centred on the path, so an inset of 1.5 line widths leaves one line width free for
  // the frame. At scale 2 lw is 2, t is 3 and the swatch's outline covers 2 to 4.
  const double t = 1.5 * lw;
  painter->drawRoundedRect(QRectF(x + t, y + t, w - 2 * t, h - 2 * t), kCornerRadius * u, kCornerRadius * u);
  painter->setRenderHint(QPainter::Antialiasing, false);

  const bool focus = button->state & QStyle::State_HasFocus;
  // The focus ring is two pixels wide at any scale. Integer division below then gives an inset of
  // 1, which keeps the ring within the contents.
  const int pw = focus ? 2 : lw;
  const QColor frame = style->extColor(focus ? OnKeyBoardFocusColor : SpinBoxFrameColor, QColor());
  // Without this the frame would fill its inside with the swatch's brush and cover the swatch's
  // outline. The dashed rectangles rely on it too.
  painter->setBrush(Qt::NoBrush);
  painter->setPen(QPen(QBrush(frame), pw, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
  painter->setRenderHint(QPainter::Antialiasing, true);
  const int e = pw / 2;
  painter->drawRoundedRect(QRectF(x + e, y + e, w - 2 * e, h - 2 * e), kCornerRadius * u + pw, kCornerRadius * u + pw);
  painter->setRenderHint(QPainter::Antialiasing, false);

  if (!button->dashed) return;
  // Just inside the swatch's outline: at scale 1 that outline ends at 2 and this one-pixel line
  // covers 2 to 3, with a radius of 4 - 1 = 3.
  const double g = 2 * lw + 0.5;
  const QRectF d(x + g, y + g, w - 2 * g, h - 2 * g);
  const double r = kCornerRadius * u - (0.5 * lw + 0.5);
  // The solid white line goes first, so the gaps between the dashes show white and the pattern
  // stands out on dark colours.
  painter->setPen(Qt::white);
  painter->drawRoundedRect(d, r, r);
  QPen dash = button->dashPen;
  dash.setDashOffset(button->dashOffset);
  painter->setPen(dash);
  painter->drawRoundedRect(d, r, r);
}

void drawPushButtonTab(const ModernStyle* style, const PushButtonTabStyleOption* tab, QPainter* painter,
                       const QWidget* widget) {
  const QPalette& wp = widgetPalette(widget, tab);
  const QRect& r = tab->rect;
  const double w = r.width(), h = r.height();
  painter->fillRect(r, wp.color(QPalette::Window));
  const QColor lc = style->extColor(TabLineHighlight, wp.color(QPalette::Dark));
  const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
  painter->setRenderHint(QPainter::Antialiasing, true);
  const int lw = qRound(uiScale());
  QPen pen(lc);
  pen.setWidth(lw);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  // Half a line width keeps the stroke within the tab's bounds.
  const double hl = lw / 2.0;
  // A checked tab gets a solid outline that is open at the bottom; a marked one gets it dashed,
  // with the solid base line below. A tab that is neither shows the base line alone.
  if (tab->checked || tab->marked) {
    const double rr = kTabRadius * uiScale();
    const double side = 1.5 * lw;
    QPainterPath path;
    // Runs from the left foot up the side, over the top and down to the right foot. The negative
    // sweep turns each arc clockwise, the first from 180 degrees to 90. At scale 1 the left side
    // lies at 1.5 and the top at 0.5.
    path.moveTo(hl, h - hl);
    path.lineTo(side, h - hl);
    path.lineTo(side, hl + rr);
    path.arcTo(QRectF(side, hl, 2 * rr, 2 * rr), 180, -90);
    path.lineTo(w - side - rr, hl);
    path.arcTo(QRectF(w - side - 2 * rr, hl, 2 * rr, 2 * rr), 90, -90);
    path.lineTo(w - side, h - hl);
    path.lineTo(w - hl, h - hl);
    pen.setStyle(tab->checked ? Qt::SolidLine : Qt::DashLine);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
  }
  if (!tab->checked) {
    pen.setStyle(Qt::SolidLine);
    painter->setPen(pen);
    painter->drawLine(QPointF(hl, h - hl), QPointF(w - hl, h - hl));
  }
  painter->setRenderHint(QPainter::Antialiasing, antialiased);
  QFont font = tab->font;
  font.setWeight(tab->checked ? kBoldWeight : kNormalWeight);
  painter->setFont(font);
  QApplication::style()->drawItemText(painter, r, Qt::AlignCenter, wp, tab->enabled, tab->text, QPalette::ButtonText);
}

}  // namespace

bool ModernStyle::drawModernCustomControl(int element, const QStyleOption* option, QPainter* painter,
                                          const QWidget* widget) const {
  // Qt numbers custom elements from CE_CustomBase, 0xf0000000, which is negative as an int; the
  // cast brings the value back to its unsigned form for the case labels.
  switch (unsigned(element)) {
  case CE_ToolPalettePanel:
    if (option && option->version >= 1) drawToolPalettePanel(this, option, painter, widget);
    return true;
  case CE_PopupFrame:
    if (option) drawPopupFrame(option, painter, widget);
    return true;
  case CE_ColorButton: {
    const auto* button = customOption<ColorButtonStyleOption>(option);
    // False hands this button to the base style through drawControl. An option of the wrong type
    // still returns true and draws nothing.
    if (button && !button->modern) return false;  // the classic colour button
    if (button) drawColorButton(this, button, painter, widget);
    return true;
  }
  case CE_PushButtonTab:
    if (const auto* tab = customOption<PushButtonTabStyleOption>(option)) drawPushButtonTab(this, tab, painter, widget);
    return true;
  default: return false;
  }
}

}  // namespace Tavro::Style

// The family's own elements as the classic style draws them: tool-palette
// panels, popup frames, colour buttons, tab buttons, swatches, rounded
// frames, and the docking, colour-pair and slider complex controls.
#include "style/ClassicDrawing.h"

#include "style/ExtendedRole.h"
#include "style/PainterStateSaver.h"
#include "style/StyleHelpers.h"
#include "style/StyleOptions.h"
#include "style/StylePalette.h"
#include "style/StyleScaling.h"
#include "style/TavroStyle.h"

#include <QApplication>
#include <QLayoutItem>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>

namespace Tavro::Style {

namespace {

void drawToolPalettePanel(const TavroStyle* style, const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) {
  if (option->version < 1) return;
  painter->fillRect(option->rect, option->palette.color(QPalette::Active, QPalette::Window));
  drawToolPaletteHandle(style, option, painter, widget);
}

void drawPopupFrame(const QStyleOption* option, QPainter* painter, const QWidget* widget) {
  if (option->type == QStyleOption::SO_Frame && option->version >= 3)
    QApplication::style()->drawPrimitive(QStyle::PE_FrameMenu, option, painter, widget);
  const QSize size = widget ? widget->size() : option->rect.size();
  PainterStateSaver saver(painter);
  painter->setPen(extendedColor(ComboBoxFrameColor, QColor()));
  QPainterPath path;
  path.addRect(0, 0, size.width() - 1, size.height() - 1);
  painter->fillPath(path, extendedColor(WindowBase, QColor()));
  painter->drawPath(path);
}

void drawColorButton(const ColorButtonStyleOption* button, QPainter* painter, const QWidget* widget) {
  const QPalette& wp = widgetPalette(widget, button);
  const int pw = qRound(uiScale());
  const QRect& sr = button->contents;
  const double W = sr.width(), H = sr.height();
  PainterStateSaver saver(painter);
  QBrush brush;
  if (!(button->state & QStyle::State_Enabled))
    brush = wp.brush(QPalette::Window);
  else if (button->colorAlpha == 0)
    brush = QBrush(button->pattern);
  else
    brush = QBrush(button->color);
  const double m = 1.5 * pw;
  painter->setBrush(brush);
  painter->setPen(QPen(wp.color(QPalette::Active, QPalette::Mid), pw));
  painter->drawRect(QRectF(sr.left() + m, sr.top() + m, W - 2 * m, H - 2 * m));
  painter->setBrush(Qt::NoBrush);
  painter->setPen(QPen(wp.color(QPalette::Active, QPalette::Midlight), pw));
  painter->drawRect(QRectF(sr.left() + pw / 2.0, sr.top() + pw / 2.0, W - pw, H - pw));
  if (button->dashed) {
    const int d = qRound(2.0 * pw);
    QPen dash = button->dashPen;
    dash.setDashOffset(button->dashOffset);
    const QRect r = corners(sr.left() + d, sr.top() + d, sr.right() - d - 1, sr.bottom() - d - 1);
    painter->setPen(Qt::white);
    painter->drawRect(r);
    painter->setPen(dash);
    painter->drawRect(r);
  }
}

void drawPushButtonTab(const TavroStyle* style, const PushButtonTabStyleOption* tab, QPainter* painter,
                       const QWidget* widget) {
  const QPalette& wp = widgetPalette(widget, tab);
  const QRect& r = tab->rect;
  const int W = r.right() - r.left(), H = r.bottom() - r.top();
  PainterStateSaver saver(painter, true);
  painter->fillRect(r, wp.color(QPalette::Window));
  const QColor c = style->extColor(TabLineHighlight, wp.color(QPalette::Dark));
  if (!tab->checked) {
    if (tab->marked) {
      painter->setPen(QPen(Qt::gray, 1, Qt::DashLine));
      const QPoint points[] = {{1, H}, {1, 1}, {W - 1, 1}, {W - 1, H}};
      painter->drawPolyline(points, 4);
    }
    painter->setPen(c);
    painter->drawLine(0, H, W + 1, H);
  } else {
    painter->setPen(c);
    const QPoint points[] = {{1, H}, {1, 0}, {W - 1, 0}, {W - 1, H}};
    painter->drawPolyline(points, 4);
    painter->drawLine(0, H, 1, H);
    painter->drawLine(W - 1, H, W, H);
  }
  QFont font = tab->font;
  font.setWeight(tab->checked ? 75 : 50);
  painter->setFont(font);
  QApplication::style()->drawItemText(painter, r, Qt::AlignCenter, wp, tab->enabled, tab->text, QPalette::ButtonText);
}

void drawColorSwatch(const ColorSwatchStyleOption* swatch, QPainter* painter) {
  QColor c = swatch->color;
  if (!swatch->inColor) {
    const int g = (11 * c.red() + 16 * c.green() + 5 * c.blue()) / 32;
    c = QColor(g, g, g, c.alpha());
  }
  const QRect& r = swatch->rect;
  const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
  const int w = r.width(), h = r.height();
  const int fw = swatch->frameWidth, rad = swatch->cornerRadius;
  PainterStateSaver saver(painter, true);
  if (fw == 0) {
    painter->fillRect(r, c);
    return;
  }
  if (rad == 0) {
    painter->setBrush(Qt::NoBrush);
    if (!swatch->bevel) {
      painter->setPen(QPen(swatch->frameColor, fw, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      painter->drawRect(corners(x1 + fw / 2, y1 + fw / 2, x2 - fw / 2 - 1, y2 - fw / 2 - 1));
    } else {
      const int k = fw / 2, l = x1 + k, t = y1 + k, rr = x2 - k, b = y2 - k;
      painter->setPen(
          QPen(extendedColor(ColorPalette1, QColor(0, 0, 0, 100)), fw, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      painter->drawLine(l, t, rr - 1, t);
      painter->drawLine(l, t + 1, l, b - 1);
      painter->setPen(QPen(extendedColor(ColorPalette2, QColor(255, 255, 255, 155)), fw, Qt::SolidLine, Qt::SquareCap,
                           Qt::MiterJoin));
      painter->drawLine(rr, t, rr, b);
      painter->drawLine(l, b, rr - 1, b);
    }
    QRect q = corners(x1 + fw, y1 + fw, x2 - fw, y2 - fw);
    if (swatch->innerLine) {
      painter->setPen(swatch->palette.color(QPalette::Window));
      painter->drawRect(corners(q.left(), q.top(), q.right() - 1, q.bottom() - 1));
      q.adjust(1, 1, -1, -1);
    }
    if (c.alpha() != 0) painter->fillRect(q, c);
    return;
  }
  painter->setRenderHint(QPainter::Antialiasing, true);
  QBrush frameBrush(swatch->frameColor);
  if (swatch->bevel) {
    painter->setPen(extendedColor(ColorPaletteInnerFrame, QColor(217, 217, 217)));
    painter->setBrush(swatch->innerLine ? QBrush(Qt::NoBrush) : QBrush(c));
    painter->drawRoundedRect(QRectF(x1 + fw - 0.5, y1 + fw + 0.5, w - 2 * (fw - 0.5), h - 2 * (fw + 0.5)), rad, rad);
    QLinearGradient gradient(x1, y1, x1, y2);
    gradient.setColorAt(0, extendedColor(ColorPaletteGradient0, QColor(119, 119, 119)));
    gradient.setColorAt(double(rad) / h, extendedColor(ColorPaletteGradient1, QColor(185, 185, 185)));
    gradient.setColorAt(1 - double(rad) / h, extendedColor(ColorPaletteGradient1, QColor(185, 185, 185)));
    gradient.setColorAt(1, extendedColor(ColorPaletteGradient2, QColor(Qt::white)));
    frameBrush = QBrush(gradient);
  }
  painter->setPen(QPen(frameBrush, fw, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter->setBrush(!swatch->bevel && !swatch->innerLine ? QBrush(c) : QBrush(Qt::NoBrush));
  painter->drawRoundedRect(QRectF(x1 + fw / 2.0, y1 + fw / 2.0, w - fw, h - fw), rad, rad);
  QRect q = corners(x1 + fw, y1 + fw, x2 - fw, y2 - fw);
  if (swatch->bevel) q.adjust(0, 1, 0, -1);
  if (swatch->innerLine) {
    painter->setBrush(c);
    painter->setPen(extendedColor(ColorPaletteDelimiter, QColor(Qt::white)));
    painter->drawRoundedRect(QRectF(q.left() + 0.5, q.top() + 0.5, q.width() - 1, q.height() - 1), rad, rad);
  }
}

void drawRoundedFrame(const RoundedFrameStyleOption* frame, QPainter* painter) {
  const QRect& r = frame->rect;
  const int pw = frame->penWidth;
  PainterStateSaver saver(painter);
  QPen pen = painter->pen();
  pen.setColor(extendedColor(ColorWidget2Pen, QColor(200, 0, 0)));
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  painter->drawRoundedRect(
      QRectF(r.left() + pw - 0.5, r.top() + pw + 0.5, r.width() - 2 * (pw - 0.5), r.height() - 2 * (pw + 0.5)),
      frame->cornerRadius, frame->cornerRadius);
}

void drawStyleIcon(const StyleIconStyleOption* icon, QPainter* painter) {
  if (icon->icon.isNull()) return;
  const QIcon::Mode mode = !(icon->state & QStyle::State_Enabled)    ? QIcon::Disabled
                           : icon->selected                          ? QIcon::Selected
                           : (icon->state & QStyle::State_MouseOver) ? QIcon::Active
                                                                     : QIcon::Normal;
  icon->icon.paint(painter, icon->rect, Qt::AlignCenter, mode, icon->on ? QIcon::On : QIcon::Off);
}

void drawMainWindowLines(const MainWindowStyleOption* window, QPainter* painter) {
  PainterStateSaver saver(painter);
  painter->setPen(window->palette.color(QPalette::Active, QPalette::Midlight));
  const int count = window->lines[0].size();
  for (int i = 0; i < count; ++i) {
    for (int list = 0; list < 4; ++list) {
      if (i >= window->lines[list].size()) continue;
      QLayoutItem* item = window->lines[list].at(i);
      if (!item || item->isEmpty()) continue;
      const QRect r = item->geometry();
      const QMargins m = item->widget() ? item->widget()->contentsMargins() : QMargins();
      if (list < 2) {
        painter->drawLine(r.left(), r.top(), r.right(), r.top());
        painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        if (m.left() > 0) painter->drawLine(r.left(), r.top(), r.left(), r.bottom());
        if (m.right() > 0) painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
      } else {
        painter->drawLine(r.left(), r.top(), r.left(), r.bottom());
        painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
        if (m.top() > 0) painter->drawLine(r.left(), r.top(), r.right(), r.top());
        if (m.bottom() > 0) painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
      }
    }
  }
}

void drawLineDock(const LineDockStyleOption* dock, QPainter* painter) {
  PainterStateSaver saver(painter);
  painter->setPen(dock->palette.color(QPalette::Active, QPalette::Midlight));
  const int x2 = dock->rect.right(), y2 = dock->rect.bottom();
  if (dock->area == Qt::LeftDockWidgetArea || dock->area == Qt::RightDockWidgetArea) {
    painter->drawLine(0, 0, x2, 0);
    painter->drawLine(0, y2, x2, y2);
    if (dock->leftEdge > 0) painter->drawLine(0, 0, 0, y2);
    if (dock->rightEdge > 0) painter->drawLine(x2, 0, x2, y2);
    return;
  }
  painter->drawLine(0, 0, 0, y2);
  painter->drawLine(x2, 0, x2, y2);
  if (dock->area == Qt::TopDockWidgetArea || dock->area == Qt::BottomDockWidgetArea) {
    if (dock->topEdge > 0) painter->drawLine(0, 0, x2, 0);
    if (dock->bottomEdge > 0) painter->drawLine(0, y2, x2, y2);
  }
}

void drawPanelGroupHeader(const PanelGroupStyleOption* group, QPainter* painter) {
  PainterStateSaver saver(painter, true);
  const QPalette& pal = group->palette;
  const int x2 = group->rect.right(), y2 = group->rect.bottom();
  const int headerHeight = group->headerHeight;
  painter->setPen(pal.color(QPalette::Active, QPalette::Midlight));
  painter->drawLine(0, 0, x2, 0);
  const QRect hr = corners(0, 1, group->rect.right() - group->rect.left(), headerHeight - 2);
  painter->fillRect(hr, group->useOwnColor ? group->ownColor : pal.color(QPalette::Active, QPalette::Window));
  painter->setPen(extendedColor(TabLineHighlight, pal.color(QPalette::Dark)));
  painter->drawLine(0, headerHeight - 2, x2, headerHeight - 2);
  if (!group->noBottomLine) {
    painter->setPen(pal.color(QPalette::Active, QPalette::Midlight));
    painter->drawLine(0, y2, x2, y2);
  }
  if (group->titleMode == 1) {
    QFont bold = painter->font();
    bold.setWeight(75);
    painter->setFont(bold);
    painter->setPen(pal.color(QPalette::WindowText));
    painter->drawText(corners(hr.left() + 11, hr.top() - 1, hr.right() - 10, hr.bottom()),
                      Qt::AlignLeft | Qt::AlignVCenter, group->title);
  }
}

void drawColorPair(const TavroStyle* style, bool large, const ColorPairStyleOption* pair, QPainter* painter,
                   const QWidget* widget) {
  const int n[4] = {large ? 2 : 7, large ? 1 : 6, large ? 4 : 9, large ? 3 : 8};
  QRect r[4];
  for (int i = 0; i < 4; ++i)
    r[i] = style->subElementRect(QStyle::SubElement(QStyle::SE_CustomBase + n[i]), pair, widget);
  PainterStateSaver saver(painter);
  const QRect& b = r[0];
  painter->setBrush(pair->background);
  painter->drawRect(b);
  painter->setBrush(Qt::NoBrush);
  painter->setPen(extendedColor(WindowBase, QColor()));
  painter->drawRect(b.adjusted(1, 1, -1, -1));
  const QRect& f = r[1];
  painter->setPen(QPen(Qt::black, 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  painter->drawRect(f.adjusted(-1, -1, 1, 1));
  painter->setPen(Qt::white);
  painter->setBrush(pair->foreground);
  painter->drawRect(f);
  painter->setPen(Qt::black);
  painter->setBrush(Qt::white);
  painter->drawRect(r[2]);
  painter->setPen(Qt::white);
  painter->setBrush(Qt::black);
  painter->drawRect(r[3]);
}

void drawColorSlider(const TavroStyle* style, const ColorSliderStyleOption* slider, QPainter* painter,
                     const QWidget* widget) {
  const int t = style->pixelMetric(QStyle::PM_SliderControlThickness);
  const QRect cr = widget ? widget->contentsRect() : slider->rect;
  const int top = (cr.bottom() - cr.top() - t + 1) / 2;
  const int m = slider->handleHalfWidth;
  PainterStateSaver saver(painter, true);
  const QRect groove = corners(cr.left() + m, top, cr.right() - m, top + t - 1);
  painter->fillRect(groove, slider->grooveBrush);
  painter->setPen(Qt::darkGray);
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(corners(groove.left() - 1, groove.top() - 1, groove.right(), groove.bottom()));
  painter->setPen(QPen(extendedColor(RGBSliderHandleColor, QColor()), 1.1));
  painter->setBrush(Qt::white);
  painter->setRenderHint(QPainter::Antialiasing, true);
  const int p = slider->handlePosition;
  const int y0 = top - 1 - int(uiScale());
  const QPointF rhombus[] = {{double(p + m), double(y0)},
                             {double(p), double(y0 + m)},
                             {double(p + m), double(y0 + 2 * m)},
                             {double(p + 2 * m), double(y0 + m)}};
  painter->drawPolygon(rhombus, 4);
}

void drawRangeHandle(const QPalette& pal, QPainter* painter, const QRect& handle, bool enabled, bool hovered,
                     bool pressed) {
  const double u = uiScale();
  const QColor frame = extendedColor(SliderFrame, pal.color(QPalette::Active, QPalette::Mid));
  QColor fill = pal.color(QPalette::Button).lighter(enabled ? 120 : 105);
  if (enabled && hovered) fill = fill.lighter(pressed ? 120 : 110);
  const int l = handle.left(), t = handle.top(), r = handle.right(), b = handle.bottom();
  painter->setPen(frame);
  painter->setBrush(fill);
  painter->drawRect(corners(l, t, r - 1, b - 1));
  painter->setPen(pal.color(QPalette::Active, QPalette::Midlight));
  const int c = (l + r - 1) / 2;
  const int g = int(2 * u);
  for (int x : {c + 1, c + 1 + g, c + 1 - g}) painter->drawLine(x, t + int(0.5 * u) + 1, x, b - 1 - int(0.5 * u));
}

void drawRangeSlider(const RangeSliderStyleOption* slider, QPainter* painter, const QWidget* widget) {
  const QPalette pal = slider->palette;
  const QRect& r = slider->rect;
  const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
  const int i = slider->topInset, top = y1 + i, gh = y2 - y1 - 2 * i + 1, v = slider->verticalOffset;
  PainterStateSaver saver(painter);
  painter->setPen(pal.color(QPalette::Midlight));
  painter->setBrush(pal.brush(QPalette::Button));
  painter->drawRect(corners(x1, top, x2 - 1, y2 - i - 1));
  QColor middle = extendedColor(DualSliderMiddleArea, pal.color(QPalette::Dark));
  if (slider->hovered && slider->pressed)
    middle = middle.lighter(130);
  else if (slider->hovered)
    middle = middle.lighter(120);
  painter->setPen(Qt::NoPen);
  painter->setBrush(middle);
  painter->drawRect(corners(x1 + slider->lowPosition, top + v + 1, x1 + slider->highPosition - 1, top + v + gh - 2));
  const bool enabled = !(widget && widget->testAttribute(Qt::WA_Disabled));
  const int lowX = x1 + slider->lowPosition - slider->lowHandleOffset + 1;
  const int highX = x1 + slider->highPosition - slider->highHandleOffset + 1;
  drawRangeHandle(pal, painter, corners(lowX, top, lowX + slider->handleWidth - 1, y2 - i), enabled, slider->lowHovered,
                  slider->lowPressed);
  drawRangeHandle(pal, painter, corners(highX, top, highX + slider->handleWidth - 1, y2 - i), enabled,
                  slider->highHovered, slider->highPressed);
}

}  // namespace

bool drawCustomControl(const TavroStyle* style, int element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) {
  // Each element reads the members of its own option struct only after its
  // type check; an option of another kind draws nothing.
  switch (unsigned(element)) {
  case CE_ToolPalettePanel: drawToolPalettePanel(style, option, painter, widget); return true;
  case CE_PopupFrame: drawPopupFrame(option, painter, widget); return true;
  case CE_ColorButton:
    if (const auto* button = customOption<ColorButtonStyleOption>(option)) drawColorButton(button, painter, widget);
    return true;
  case CE_PushButtonTab:
    if (const auto* tab = customOption<PushButtonTabStyleOption>(option))
      drawPushButtonTab(style, tab, painter, widget);
    return true;
  case CE_ColorSwatch:
    if (const auto* swatch = customOption<ColorSwatchStyleOption>(option)) drawColorSwatch(swatch, painter);
    return true;
  case CE_RoundedFrame:
    if (const auto* frame = customOption<RoundedFrameStyleOption>(option)) drawRoundedFrame(frame, painter);
    return true;
  default: return false;
  }
}

bool drawCustomComplexControl(const TavroStyle* style, int control, const QStyleOptionComplex* option,
                              QPainter* painter, const QWidget* widget) {
  switch (unsigned(control)) {
  case CC_StyleIcon:
    if (const auto* icon = customOption<StyleIconStyleOption>(option)) drawStyleIcon(icon, painter);
    return true;
  case CC_MainWindowLines:
    if (const auto* window = customOption<MainWindowStyleOption>(option)) drawMainWindowLines(window, painter);
    return true;
  case CC_LineDock:
    if (const auto* dock = customOption<LineDockStyleOption>(option)) drawLineDock(dock, painter);
    return true;
  case CC_FloatingDock:
    if (option && option->version >= 1 && option->type >= QStyleOption::SO_Complex) {
      PainterStateSaver saver(painter);
      painter->setBrush(Qt::NoBrush);
      painter->setPen(option->palette.color(QPalette::Active, QPalette::Midlight));
      const QRect& r = option->rect;
      painter->drawRect(corners(r.left() + 1, r.top() + 1, r.right() - 2, r.bottom() - 2));
    }
    return true;
  case CC_PanelGroupHeader:
    if (const auto* group = customOption<PanelGroupStyleOption>(option)) drawPanelGroupHeader(group, painter);
    return true;
  case CC_ColorPairLarge:
  case CC_ColorPairSmall:
    if (const auto* pair = customOption<ColorPairStyleOption>(option))
      drawColorPair(style, unsigned(control) == CC_ColorPairLarge, pair, painter, widget);
    return true;
  case CC_ColorSlider:
    if (const auto* slider = customOption<ColorSliderStyleOption>(option))
      drawColorSlider(style, slider, painter, widget);
    return true;
  case CC_RangeSlider:
    if (const auto* slider = customOption<RangeSliderStyleOption>(option)) drawRangeSlider(slider, painter, widget);
    return true;
  default: return false;
  }
}

}  // namespace Tavro::Style

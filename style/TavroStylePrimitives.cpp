// The classic style's primitive elements.
#include "style/TavroStyle.h"

#include "style/ClassicColors.h"
#include "style/ClassicDrawing.h"
#include "style/ExtendedRole.h"
#include "style/FakeEnabledScope.h"
#include "style/PainterStateSaver.h"
#include "style/StyleHelpers.h"
#include "style/StyleOptions.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOption>
#include <QTabBar>
#include <qdrawutil.h>

#include <algorithm>

namespace Tavro::Style {

namespace {

// The tool-bar handle and splitter grip pictures: a small indexed image whose
// colour entries 1 to 3 take the palette's colours.
QImage recolouredGrip(const char* name, const ClassicColors& colors, const QPalette& palette) {
  QImage image(resolveResourcePath(QString::fromLatin1(name)));
  if (image.isNull()) image = QImage(QStringLiteral(":/Styles/TavroStyle/") + QLatin1String(name));
  if (image.format() != QImage::Format_Indexed8 || image.colorCount() < 4) return image;
  QColor first = colors.alphaCornerColor;
  first.setAlpha(170);
  image.setColor(1, first.rgba());
  image.setColor(2, mergedColors(first, palette.color(QPalette::Light), 50).rgba());
  image.setColor(3, palette.color(QPalette::Light).rgba());
  return image;
}

}  // namespace

// Shared with the splitter drawing.
QImage classicGripImage(const char* name, const QStyleOption* option, const QWidget* widget) {
  return recolouredGrip(name, ClassicColors(option, widget), option->palette);
}

namespace {

void drawToolButtonPanel(const TavroStyle* style, const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) {
  const QPalette& pal = option->palette;
  const QRect& r = option->rect;
  const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
  QString shape = widgetShape(widget);
  if (shape.isEmpty() && widget) shape = widgetShape(widget->parentWidget());
  const QColor hl = style->extColor(ToolButtonHighlight, pal.color(QPalette::Dark));
  const QStyle::State state = option->state;
  const int k = int(style->scale());
  PainterStateSaver saver(painter);
  if (shape == QLatin1String(Shape::ToolButton) || shape == QLatin1String(Shape::None)) {
    int f = (state & QStyle::State_On) ? 80 : 100;
    if (state & QStyle::State_Sunken) f -= 15;
    if (state & QStyle::State_MouseOver) f -= 10;
    painter->setPen(pal.color(QPalette::Active, QPalette::Midlight));
    painter->setBrush(mergedColors(pal.color(QPalette::Window), hl, f));
    painter->drawRect(corners(x1 + k, y1 + k, x2 - k - 1, y2 - k - 1));
    return;
  }
  const bool hoverEnabled = (state & QStyle::State_MouseOver) && (state & QStyle::State_Enabled);
  if (!(state & QStyle::State_On) && !hoverEnabled) {
    painter->fillRect(r, pal.brush(QPalette::Window));
  } else {
    painter->fillRect(r, hl);
    if (state & QStyle::State_On) {
      painter->setPen(mergedColors(pal.color(QPalette::Window), hl, 40));
      QColor fill = mergedColors(pal.color(QPalette::Window), hl, 85);
      fill.setAlphaF((state & QStyle::State_Enabled) ? 0.5 : 1.0);
      painter->setBrush(fill);
      painter->drawRect(corners(x1 + k, y1 + k, x2 - k - 1, y2 - k - 1));
    }
  }
  if (shape == QLatin1String(Shape::ToolType) || shape == QLatin1String(Shape::ToolBar) ||
      (state & (QStyle::State_On | QStyle::State_AutoRaise)))
    return;
  drawToolButtonFrame(style, option, painter, widget);
}

void drawArrow(const TavroStyle* style, QStyle::PrimitiveElement element, const QStyleOption* option, QPainter* painter,
               const QWidget* widget) {
  const QRect& r = option->rect;
  const int w = r.width(), h = r.height();
  if (w < 2 || h < 2) return;
  const int size = std::min(w, h);
  const QString shape = widgetShape(widget);
  const bool tool = shape == QLatin1String(Shape::ToolButton) || shape == QLatin1String(Shape::ToolType);
  const QString key = QString::asprintf("%s-%s-%d-%d-%d-%lld%d", "$tavro_ia", style->metaObject()->className(),
                                        int(option->state), int(element), size, qlonglong(option->palette.cacheKey()),
                                        tool ? 1 : 0);
  QPixmap pixmap;
  if (!QPixmapCache::find(key, &pixmap)) {
    const int e = size & ~1;
    const int half = size / 2;
    const int d = size / 5;
    QImage image(e, e, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPolygon triangle;
    switch (element) {
    case QStyle::PE_IndicatorArrowDown:
      if (tool)
        triangle << QPoint(d, e - d) << QPoint(e - d, d) << QPoint(e - d, e - d);
      else
        triangle << QPoint(d, half) << QPoint(half, e - d) << QPoint(e - d, half);
      break;
    case QStyle::PE_IndicatorArrowLeft: triangle << QPoint(d, half) << QPoint(half, d) << QPoint(half, e - d); break;
    case QStyle::PE_IndicatorArrowRight:
      triangle << QPoint(e - d, half) << QPoint(half, d) << QPoint(half, e - d);
      break;
    default: triangle << QPoint(d, half) << QPoint(half, d) << QPoint(e - d, half); break;
    }
    const QRect bounds = triangle.boundingRect();
    const int cx = (bounds.left() + bounds.right()) / 2;
    const int cy = (bounds.top() + bounds.bottom()) / 2;
    QPainter p(&image);
    p.translate(half - cx - 1, half - cy - 1);
    const QPalette& pal = option->palette;
    QColor color;
    if (!(option->state & QStyle::State_Enabled))
      color = style->extColor(IndicatorArrowDisabled, pal.color(QPalette::HighlightedText));
    else if (option->state & (QStyle::State_MouseOver | QStyle::State_Selected))
      color = style->extColor(IndicatorArrowHidhlight, pal.color(QPalette::HighlightedText));
    else
      color = style->extColor(IndicatorArrowBase, pal.color(QPalette::Dark));
    p.setPen(color);
    p.setBrush(color);
    p.drawPolygon(triangle, Qt::OddEvenFill);
    if ((option->state & QStyle::State_Enabled) &&
        !(option->state & (QStyle::State_MouseOver | QStyle::State_Selected)) && tool) {
      const QColor shadow = style->extColor(IndicatorArrowShadow, pal.color(QPalette::Dark));
      p.setPen(shadow);
      p.setBrush(shadow);
      p.drawLine(triangle.point(0), triangle.point(1));
    }
    p.end();
    pixmap = QPixmap::fromImage(image);
    QPixmapCache::insert(key, pixmap);
  }
  painter->drawPixmap(r.left() + (w - size) / 2, r.top() + (h - size) / 2, pixmap);
}

void drawMenuCheckMark(const TavroStyle* style, const QStyleOptionMenuItem* item, QPainter* painter,
                       const QWidget* widget) {
  if (!item->checked) return;
  const QRect& r = item->rect;
  const int x1 = r.left(), y1 = r.top(), w = r.width(), h = r.height();
  const double s = style->scale();
  if (!qobject_cast<const QComboBox*>(widget) && item->checkType != QStyleOptionMenuItem::Exclusive) {
    const int n = std::min(int(7.0 * s), w);
    const int t = int(2.0 * s);
    const int x = x1 + (w - n) / 2 + 1;
    const int y = int(y1 + (h - n) / 2 + 3.0 * s);
    const int k = n >= 2 ? n / 2 : 0;
    QVector<QLineF> lines;
    for (int i = 0; i < k; ++i) lines << QLineF(x + i, y + i, x + i, y + i + t);
    const int yy = y + k - 2;
    for (int j = 0; j < n - k; ++j) lines << QLineF(x + k + j, yy - j, x + k + j, yy - j + t);
    painter->setPen(item->palette.color((item->state & QStyle::State_On) ? QPalette::HighlightedText : QPalette::Text));
    painter->drawLines(lines);
    return;
  }
  PainterStateSaver saver(painter, true);
  painter->setBrush(
      item->palette.color((item->state & QStyle::State_MouseOver) ? QPalette::HighlightedText : QPalette::ButtonText));
  painter->setPen(Qt::NoPen);
  painter->setRenderHint(QPainter::Antialiasing, true);
  const int cx = (r.left() + r.right()) / 2 + 1;
  const int cy = (r.top() + r.bottom()) / 2 + 1;
  const int rad = int(2.0 * s);
  painter->drawEllipse(QRect(cx - rad, cy - rad, 2 * rad, 2 * rad));
}

void drawTreeBranch(const TavroStyle* style, const QStyleOption* option, QPainter* painter,
                    const ClassicColors& colors) {
  const QRect& r = option->rect;
  const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
  const int mx = x1 + r.width() / 2, my = y1 + r.height() / 2;
  const QBrush dots(colors.alphaTextColor, Qt::Dense4Pattern);
  const QStyle::State state = option->state;
  if (state & QStyle::State_Item) {
    if (option->direction == Qt::RightToLeft)
      painter->fillRect(corners(x1, my, mx - 1, my), dots);
    else
      painter->fillRect(corners(mx, my, x2, my), dots);
  }
  if (state & QStyle::State_Sibling) painter->fillRect(corners(mx, my, mx, y2), dots);
  if (state & (QStyle::State_Open | QStyle::State_Children | QStyle::State_Item | QStyle::State_Sibling))
    painter->fillRect(corners(mx, y1, mx, my - 1), dots);
  if (state & QStyle::State_Children) {
    PainterStateSaver saver(painter);
    const int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    const int rad = int(3.0 * style->scale());
    painter->setPen(colors.alphaTextColor);
    painter->setBrush(option->palette.brush(QPalette::Base));
    painter->drawRect(corners(cx - rad, cy - rad, cx + rad + 1, cy + rad + 1));
    const int m = (rad + 1) / 2;
    painter->drawLine(cx + 1 - m, cy + 1, cx + 1 + m, cy + 1);
    if (!(state & QStyle::State_Open)) painter->drawLine(cx + 1, cy + 1 - m, cx + 1, cy + 1 + m);
  }
}

void drawToolBarHandle(const QStyleOption* option, QPainter* painter, const QWidget* widget,
                       const ClassicColors& colors) {
  const QRect& r = option->rect;
  const int w = r.width(), h = r.height();
  if (w <= 0 || h <= 0) return;
  QPixmap pixmap(w, h);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.fillRect(pixmap.rect(), option->palette.brush(widget ? widget->backgroundRole() : QPalette::Window));
  const QImage image = recolouredGrip("skin/toolbar-handle.png", colors, option->palette);
  const int o = widgetShape(widget) == QLatin1String(Shape::ToolBar) ? 1 : 3;
  if (!image.isNull()) {
    if (!(option->state & QStyle::State_Horizontal)) {
      const int n = w / image.width();
      for (int i = 0; i < n; ++i) p.drawImage((w - n * image.width()) / 2 + i * image.width(), o, image);
    } else {
      const int n = h / image.height();
      for (int i = 0; i < n; ++i) p.drawImage(o, (h - n * image.height()) / 2 + i * image.height(), image);
    }
  }
  p.end();
  painter->drawPixmap(r.left(), r.top(), pixmap);
}

void drawTabWidgetFrame(const TavroStyle* style, const QStyleOptionTabWidgetFrame* frame, QPainter* painter,
                        const QWidget* widget) {
  PainterStateSaver saver(painter, true);
  const QMargins m = widget ? widget->contentsMargins() : QMargins();
  QRect r = frame->rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
  painter->fillRect(r, frame->palette.brush(QPalette::Window));
  painter->setPen(style->extColor(TabLineHighlight, frame->palette.color(QPalette::Dark)));
  switch (frame->shape) {
  case QTabBar::TriangularSouth: r.setBottom(r.bottom() - 1); break;
  case QTabBar::TriangularWest: r.setLeft(r.left() + 1); break;
  case QTabBar::TriangularEast: r.setRight(r.right() - 1); break;
  default: break;
  }
  const QString t = widgetShape(widget);
  if (t == QLatin1String(Shape::BorderNone) || t == QLatin1String(Shape::ScrollOver)) {
    switch (frame->shape) {
    case QTabBar::TriangularSouth: painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom()); break;
    case QTabBar::TriangularWest: painter->drawLine(r.left(), r.top(), r.left(), r.bottom()); break;
    case QTabBar::TriangularEast: painter->drawLine(r.right(), r.top(), r.right(), r.bottom()); break;
    default: painter->drawLine(r.left(), r.top(), r.right(), r.top()); break;
    }
    return;
  }
  if (t == QLatin1String(Shape::BorderOver) && frame->shape == QTabBar::TriangularNorth) {
    painter->setClipRect(r, Qt::ReplaceClip);
    r.adjust(-1, 0, 1, 0);
  }
  painter->drawRect(corners(r.left(), r.top(), r.right() - 1, r.bottom() - 1));
}

void drawWindowFrame(const TavroStyle* style, const QStyleOption* option, QPainter* painter, const QWidget* widget) {
  const QRect& r = option->rect;
  const int x1 = r.left(), x2 = r.right(), y2 = r.bottom();
  const int top = r.top() + style->pixelMetric(QStyle::PM_TitleBarHeight, option, widget);
  QPalette pal = option->palette;
  const bool active = option->state & QStyle::State_Active;
  if (!active) pal.setCurrentColorGroup(QPalette::Disabled);
  PainterStateSaver saver(painter);
  const QColor highlight = pal.color(QPalette::Highlight);
  const QColor window = pal.color(QPalette::Window);
  painter->setPen(mergedColors(highlight, Qt::black, 50));
  painter->drawLine(x1 + 1, y2, x2 - 1, y2);
  painter->drawLine(x1, top, x1, y2 - 1);
  painter->drawLine(x2, top, x2, y2 - 1);
  painter->drawPoint(x1 + 1, y2 - 1);
  painter->drawPoint(x2 - 1, y2 - 1);
  painter->setPen(mergedColors(highlight, window, 55));
  painter->drawPoint(x1 + 2, y2 - 1);
  painter->drawPoint(x1 + 1, y2 - 2);
  painter->drawPoint(x2 - 2, y2 - 1);
  painter->drawPoint(x2 - 1, y2 - 2);
  painter->setPen(active ? mergedColors(highlight, window, 50) : window.darker(120));
  painter->drawLine(x1 + 1, top, x1 + 1, y2 - 2);
  painter->setPen(active ? mergedColors(highlight, window, 57) : window.darker(130));
  painter->drawLine(x2 - 1, top, x2 - 1, y2 - 2);
  painter->drawLine(x1 + 1, y2 - 1, x2 - 1, y2 - 1);
}

}  // namespace

void TavroStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
  FakeEnabledScope fake(option, widget);
  const ClassicColors colors(option, widget);
  const QPalette& pal = option->palette;
  const QRect& r = option->rect;
  const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
  const QStyle::State state = option->state;
  switch (element) {
  case PE_Frame:
    if (const auto* frame = optionOf<QStyleOptionFrame>(option, QStyleOption::SO_Frame, 3);
        frame && frame->lineWidth >= 1)
      qDrawPlainRect(painter, r, pal.color(QPalette::Midlight), qRound(frame->lineWidth * scale()), nullptr);
    return;
  case PE_FrameDefaultButton:
  case PE_FrameFocusRect:
  case PE_FrameTabBarBase: return;
  case PE_FrameDockWidget: {
    PainterStateSaver saver(painter);
    painter->setPen(pal.color(QPalette::Active, QPalette::Midlight));
    painter->drawRect(corners(x1 + 1, y1 + 1, x2 - 2, y2 - 2));
    return;
  }
  case PE_FrameGroupBox: {
    const auto* frame = optionOf<QStyleOptionFrame>(option, QStyleOption::SO_Frame, 3);
    if (!frame) return;
    if (frame->features & QStyleOptionFrame::Flat) {
      PainterStateSaver saver(painter);
      painter->setPen(QPen(pal.color(QPalette::Midlight), qRound(frame->lineWidth * scale()), Qt::SolidLine,
                           Qt::SquareCap, Qt::BevelJoin));
      painter->drawLine(x1, y1, x2, y1);
    } else {
      drawPrimitive(PE_Frame, option, painter, widget);
    }
    return;
  }
  case PE_FrameLineEdit: {
    if (!optionOf<QStyleOptionFrame>(option, QStyleOption::SO_Frame, 3)) return;
    PainterStateSaver saver(painter);
    painter->setPen(pal.color(QPalette::Active, QPalette::Midlight));
    painter->setBrush(pal.brush(QPalette::Base));
    painter->drawRect(corners(x1, y1, x2 - 1, y2 - 1));
    return;
  }
  case PE_FrameMenu: {
    PainterStateSaver saver(painter);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(pal.color(QPalette::Dark));
    painter->drawRect(corners(x1, y1, x2 - 1, y2 - 1));
    painter->setPen(pal.color(QPalette::Light));
    painter->drawRect(corners(x1 + 1, y1 + 1, x2 - 2, y2 - 2));
    return;
  }
  case PE_FrameStatusBarItem: {
    PainterStateSaver saver(painter);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(colors.borderColor);
    painter->drawRect(corners(x1, y1, x2 - 1, y2 - 1));
    return;
  }
  case PE_FrameTabWidget: {
    const auto* frame = optionOf<QStyleOptionTabWidgetFrame>(option, QStyleOption::SO_TabWidgetFrame, 2);
    if (!frame) return;
    if (frame->shape >= QTabBar::TriangularNorth && frame->shape <= QTabBar::TriangularEast)
      drawTabWidgetFrame(this, frame, painter, widget);
    else
      QCommonStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  case PE_FrameWindow: drawWindowFrame(this, option, painter, widget); return;
  case PE_PanelButtonCommand: {
    if (!optionOf<QStyleOptionButton>(option, QStyleOption::SO_Button, 1)) return;
    QColor fill = pal.color(QPalette::Button);
    if ((state & State_MouseOver) && (state & State_Enabled))
      fill = fill.lighter((state & (State_Sunken | State_On)) ? 120 : 110);
    PainterStateSaver saver(painter);
    painter->setPen(pal.color(QPalette::Active, QPalette::Midlight));
    painter->setBrush(fill);
    painter->drawRect(corners(x1, y1, x2 - 1, y2 - 1));
    return;
  }
  case PE_PanelButtonTool: drawToolButtonPanel(this, option, painter, widget); return;
  case PE_PanelMenuBar: return;
  case PE_PanelLineEdit: {
    const auto* frame = optionOf<QStyleOptionFrame>(option, QStyleOption::SO_Frame, 3);
    if (!frame) return;
    if (widget && (qobject_cast<const QComboBox*>(widget->parentWidget()) ||
                   qobject_cast<const QAbstractSpinBox*>(widget->parentWidget())))
      return;
    const int lw = frame->lineWidth;
    painter->fillRect(corners(x1 + lw, y1 + lw, x2 - lw, y2 - lw), pal.brush(QPalette::Base));
    if (lw > 0) drawPrimitive(PE_FrameLineEdit, option, painter, widget);
    return;
  }
  case PE_PanelItemViewRow: {
    const auto* item = optionOf<QStyleOptionViewItem>(option, QStyleOption::SO_ViewItem, 4);
    if (!item) return;
    const QPalette::ColorGroup group = !(state & State_Enabled) ? QPalette::Disabled
                                       : (state & State_Active) ? QPalette::Active
                                                                : QPalette::Inactive;
    if ((state & State_Selected) && proxy()->styleHint(SH_ItemView_ShowDecorationSelected, option, widget))
      painter->fillRect(r, pal.brush(group, QPalette::Highlight));
    else if (item->features & QStyleOptionViewItem::Alternate)
      painter->fillRect(r, pal.brush(group, QPalette::AlternateBase));
    return;
  }
  case PE_PanelStatusBar: {
    PainterStateSaver saver(painter);
    const QPalette app = QGuiApplication::palette();
    painter->fillRect(r, app.brush(QPalette::Window));
    painter->setPen(app.color(QPalette::Midlight));
    painter->drawLine(x1, y1, x2, y1);
    return;
  }
  case PE_IndicatorArrowDown:
  case PE_IndicatorArrowLeft:
  case PE_IndicatorArrowRight:
  case PE_IndicatorArrowUp: drawArrow(this, element, option, painter, widget); return;
  case PE_IndicatorBranch: drawTreeBranch(this, option, painter, colors); return;
  case PE_IndicatorButtonDropDown: drawPrimitive(PE_PanelButtonTool, option, painter, widget); return;
  case PE_IndicatorItemViewItemCheck:
  case PE_IndicatorCheckBox:
  case PE_IndicatorRadioButton: {
    const bool radio = element == PE_IndicatorRadioButton;
    QPixmap picture;
    if (resourcePixmap(skinName(radio ? "radiobutton" : "checkbox", state, !radio).toUtf8().constData(), &picture))
      painter->drawPixmap(x1, y1, picture);
    return;
  }
  case PE_IndicatorHeaderArrow: {
    PainterStateSaver saver(painter, true);
    painter->setRenderHint(QPainter::Antialiasing, true);
    QCommonStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  case PE_IndicatorMenuCheckMark:
    if (const auto* item = optionOf<QStyleOptionMenuItem>(option, QStyleOption::SO_MenuItem, 1))
      drawMenuCheckMark(this, item, painter, widget);
    else
      QCommonStyle::drawPrimitive(element, option, painter, widget);
    return;
  case PE_IndicatorToolBarHandle: drawToolBarHandle(option, painter, widget, colors); return;
  case PE_IndicatorToolBarSeparator: {
    PainterStateSaver saver(painter);
    painter->setPen(colors.alphaCornerColor);
    if (!(state & State_Horizontal)) {
      painter->drawLine(x1 + 1, y1, x2 - 2, y1);
      painter->setPen(pal.color(QPalette::Base));
      painter->drawLine(x1 + 1, y2, x2 - 2, y2);
    } else {
      painter->drawLine(x1, y1 + 1, x1, y2 - 2);
      painter->setPen(pal.color(QPalette::Base));
      painter->drawLine(x2, y1 + 1, x2, y2 - 2);
    }
    return;
  }
  case PE_IndicatorItemViewItemDrop:
    if (r.isNull()) return;
    if (r.height() == 0)
      painter->drawLine(x1, y1, x2, y1);
    else if (r.width() == 0)
      painter->drawLine(x1, y1, x1, y2);
    else if (x1 <= x2 && y1 <= y2)
      painter->drawRect(corners(x1, y1, x2 - 1, y2 - 1));
    return;
  default: break;
  }
  switch (int(element)) {
  case PE_ItemBaseFill:
    if (optionOf<QStyleOptionViewItem>(option, QStyleOption::SO_ViewItem, 4))
      painter->fillRect(r, pal.color((state & State_Enabled) ? QPalette::Active : QPalette::Disabled, QPalette::Base));
    return;
  case PE_NewsItemFrame:
    if (optionOf<QStyleOptionFrame>(option, QStyleOption::SO_Frame, 3)) {
      const QColor c = extColor(NotificationsNewsItemBackgroundColor, QColor());
      painter->setPen(c);
      painter->setBrush(c);
      painter->drawRect(r);
    }
    return;
  case PE_ToolButtonOutline:
    if (optionOf<QStyleOptionToolButton>(option, QStyleOption::SO_ToolButton, 1)) {
      painter->setBrush(Qt::NoBrush);
      painter->setPen(pal.color(QPalette::Active, QPalette::Midlight));
      painter->drawRect(corners(x1, y1, x2 - 1, y2 - 1));
    }
    return;
  case PE_MenuHighlightFill:
    if (optionOf<QStyleOptionToolButton>(option, QStyleOption::SO_ToolButton, 1)) {
      QColor c = extendedColor(MenuItemHighlight, QColor());
      c.setAlpha(128);
      painter->fillRect(r, c);
    }
    return;
  case PE_ArrowPolygon:
    if (const auto* arrow = customOption<ArrowPolygonStyleOption>(option)) {
      const bool enabled = state & State_Enabled;
      const QColor c = enabled ? extColor(IndicatorArrowBase, pal.color(QPalette::Dark))
                               : extColor(IndicatorArrowDisabled, pal.color(QPalette::HighlightedText));
      painter->setPen(c);
      painter->setBrush(c);
      painter->drawPolygon(arrow->polygon, Qt::OddEvenFill);
      if (enabled && arrow->polygon.size() >= 2) {
        const QColor shadow = extColor(IndicatorArrowShadow, pal.color(QPalette::Dark));
        painter->setPen(shadow);
        painter->setBrush(shadow);
        painter->drawLine(arrow->polygon.point(0), arrow->polygon.point(1));
      }
    }
    return;
  case PE_DockShadow: return;
  default: break;
  }
  QCommonStyle::drawPrimitive(element, option, painter, widget);
}

}  // namespace Tavro::Style

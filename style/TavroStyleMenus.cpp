// The classic style's menus, menu bar and tool bars.
#include "style/ClassicDrawing.h"

#include "style/ClassicColors.h"
#include "style/ExtendedRole.h"
#include "style/PainterStateSaver.h"
#include "style/StyleHelpers.h"
#include "style/StyleOptions.h"
#include "style/TavroStyle.h"

#include <QComboBox>
#include <QMainWindow>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace Tavro::Style {

namespace {

// Decides how drawMenuItem sizes the icon column: for these three shapes it takes 4 scaled pixels
// off the widest icon but never goes below the small icon size. A null widget gives false.
bool isIconMenu(const QWidget* widget) {
  const QString shape = widgetShape(widget);
  return widget && (shape == QLatin1String(Shape::ToolType) || shape == QLatin1String(Shape::ToolButton) ||
                    shape == QLatin1String(Shape::IconMenu));
}

// Fills the row, draws the caption if there is one, then a horizontal rule at mid-height that
// starts after the caption. An empty caption leaves the rule running the full width between the
// margins.
void drawSeparator(const TavroStyle* style, const QStyleOptionMenuItem* item, QPainter* painter,
                   const QColor& menuLight) {
  const QRect& r = item->rect;
  painter->fillRect(r, menuLight);
  const int m = style->scaledInt(5.0);
  int tw = 0;
  if (!item->text.isEmpty()) {
    painter->setFont(item->font);
    style->drawItemText(painter, corners(r.left() + m, r.top(), r.right() - m, r.bottom()),
                        Qt::AlignLeft | Qt::AlignVCenter, item->palette, item->state & QStyle::State_Enabled,
                        item->text, QPalette::Text);
    // The caption's width plus one margin is kept clear of the rule. With m = 5 and a caption 40
    // wide, tw is 45 and the rule starts 50 pixels from the left edge.
    tw = item->fontMetrics.horizontalAdvance(item->text) + m;
  }
  painter->setPen(mergedColors(item->palette.color(QPalette::Disabled, QPalette::Window),
                               item->palette.color(QPalette::Disabled, QPalette::WindowText), 50));
  const int cy = (r.top() + r.bottom()) / 2;
  // In a right-to-left menu the gap for the caption is taken from the right end of the rule
  // instead.
  if (item->direction == Qt::RightToLeft)
    painter->drawLine(r.left() + m, cy, r.right() - m - tw, cy);
  else
    painter->drawLine(r.left() + m + tw, cy, r.right() - m, cy);
}

}  // namespace

// Paints one row in layers: background, check square or check mark, icon, text, then submenu
// arrow. The order matters because each layer lies on top of the one before. Separators leave
// early and get none of the later layers.
void drawMenuItem(const TavroStyle* style, const QStyleOption* option, QPainter* painter, const QWidget* widget) {
  // The type and version tests must come before the cast, as they are what makes reading the menu
  // item fields valid.
  if (!option || option->type != QStyleOption::SO_MenuItem || option->version < 1) return;
  const auto* item = static_cast<const QStyleOptionMenuItem*>(option);
  PainterStateSaver saver(painter);
  const QPalette& pal = item->palette;
  const QColor menuLight = pal.color(QPalette::Window).lighter(103);
  const QBrush textBrush = pal.brush(QPalette::ButtonText);
  if (item->menuItemType == QStyleOptionMenuItem::Separator) {
    drawSeparator(style, item, painter, menuLight);
    return;
  }
  const QRect& r = item->rect;
  const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
  const int h = r.height();
  const double s = style->scale();
  const bool iconMenu = isIconMenu(widget);
  // A highlight needs an item that is both selected and enabled, so a disabled item under the
  // cursor looks like an unselected one. The same flag later picks the text color and the hover
  // state of the check mark.
  const bool plain = !(item->state & QStyle::State_Selected) || !(item->state & QStyle::State_Enabled);
  if (plain)
    painter->fillRect(r, menuLight);
  else
    painter->fillRect(r, style->extColor(MenuItemHighlight, pal.color(QPalette::Dark)));
  const int small = style->pixelMetric(QStyle::PM_SmallIconSize, option, widget);
  const bool checkable = item->checkType != QStyleOptionMenuItem::NotCheckable;
  if (checkable) {
    if (!item->icon.isNull()) {
      if (item->checked) {
        PainterStateSaver square(painter);
        // With a scale of 1, maxIconWidth 20 and small 21, an icon menu gets max(16, 21) = 21,
        // while another menu gets 20.
        const int size = iconMenu ? std::max(item->maxIconWidth - int(4.0 * s), small) : item->maxIconWidth;
        // Centers the square in the row: h = 30 and size = 20 give y1 + 5 to y1 + 24. It is then
        // mirrored for right-to-left menus and cut to the row, since a large icon width can exceed
        // the row height.
        QRect c = corners(x1, y1 + (h - size) / 2, x1 + size - 1, y1 + (h - size) / 2 + size - 1);
        c = QStyle::visualRect(item->direction, r, c) & r;
        const QColor hl = style->extColor(ToolButtonHighlight, pal.color(QPalette::Dark));
        QColor fill = mergedColors(pal.color(QPalette::Window), hl, 85);
        // On a selected row the square is half transparent, so the row's highlight shows through
        // it.
        fill.setAlphaF((item->state & QStyle::State_Selected) ? 0.5 : 1.0);
        painter->setBrush(fill);
        painter->setPen(mergedColors(pal.color(QPalette::Window), hl, 40));
        const int k = int(s);
        painter->drawRect(corners(c.left() + k, c.top() + k, c.right() - k, c.bottom() - k));
      }
    } else {
      // The option is const, so a copy carries the smaller rectangle and the extra state. The
      // primitive is called for unchecked items too, with the checked field passed along in the
      // copy.
      QStyleOptionMenuItem copy(*item);
      const int side = int(12.0 * s + 1.0);
      const int cy = (y1 + y2) / 2;
      // At scale 1 the side is 13 and the top is cy - 6, so the box covers cy - 6 to cy + 6,
      // evenly around the middle.
      copy.rect = QStyle::visualRect(item->direction, r, QRect(int(x1 + 2.0 * s), int(cy - 6.0 * s), side, side));
      if (!plain) copy.state |= QStyle::State_MouseOver;
      style->drawPrimitive(QStyle::PE_IndicatorMenuCheckMark, &copy, painter, widget);
    }
  }
  // The column is reserved even when this item has no icon, which keeps the texts of all rows
  // aligned. Outside icon menus it has a floor: at scale 1.5 with maxIconWidth 16 it is max(21,
  // 16) = 21.
  const int iw = iconMenu ? std::max(item->maxIconWidth - int(4.0 * s), small)
                          : std::max(int(14.0 * s), item->maxIconWidth);
  const QRect checkRect = QStyle::visualRect(item->direction, r, corners(x1, y1, x1 + iw - 1, y2));
  if (!item->icon.isNull())
    drawMenuItemIcon(painter, item, checkRect, small, checkable && item->checked ? QIcon::On : QIcon::Off);
  painter->setPen(plain ? textBrush.color() : pal.color(QPalette::HighlightedText));
  if (!item->text.isEmpty()) {
    PainterStateSaver textSaver(painter, true);
    // The right edge leaves room for the shortcut column and a further 15 scaled pixels. At scale
    // 1, a row from 0 to 199 with iw = 16 and tabWidth = 40 gives a text from 19 to 145.
    const QRect textRect = QStyle::visualRect(
        item->direction, r,
        corners(int(x1 + 3.0 * s + iw), y1 + int(2.0 * s), x2 - item->tabWidth - int(15.0 * s) + 1, y2 - int(2.0 * s)));
    int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
    // Hiding the mnemonic drops only the underline; the ampersand is still taken as a marker and
    // not printed.
    if (!style->styleHint(QStyle::SH_UnderlineShortcut, option, widget)) flags |= Qt::TextHideMnemonic;
    QString text = item->text;
    // A tab separates label from shortcut: in "Open\tCtrl+O" t is 4, so "Ctrl+O" goes to the
    // shortcut area and "Open" remains as the label. Without a tab t is -1 and the whole text is
    // the label.
    const int t = text.indexOf(QLatin1Char('\t'));
    QFont font = item->font;
    if (item->menuItemType == QStyleOptionMenuItem::DefaultItem) font.setWeight(75);
    painter->setFont(font);
    if (t >= 0) {
      const QRect shortcut =
          QStyle::visualRect(item->direction, r, corners(textRect.right(), textRect.top(), x2, textRect.bottom()));
      painter->drawText(shortcut, flags, text.mid(t + 1));
      text = text.left(t);
    }
    painter->drawText(textRect, flags, text);
  }
  if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
    // The arrow's square follows the row height. For y1 = 0 and y2 = 24, dim is 10 and top is 7,
    // so the arrow spans 7 to 16 and x2 - 13 to x2 - 4.
    const int dim = (y2 - y1 - 3) / 2;
    const int xpos = x2 - dim - 3;
    const int top = y1 + h / 2 - dim / 2;
    QStyleOptionMenuItem copy(*item);
    copy.rect = QStyle::visualRect(item->direction, r, corners(xpos, top, x2 - 4, top + dim - 1));
    style->drawPrimitive(
        item->direction == Qt::RightToLeft ? QStyle::PE_IndicatorArrowLeft : QStyle::PE_IndicatorArrowRight, &copy,
        painter, widget);
  }
}

// Only a selected and enabled item gets a frame; others get the plain window background. The
// option must not be null, since it is read without a test.
void drawMenuBarItem(const TavroStyle* style, const QStyleOption* option, QPainter* painter, const QWidget* widget) {
  const ClassicColors colors(option, widget);
  const QRect& r = option->rect;
  const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
  const QPalette& pal = option->palette;
  if ((option->state & QStyle::State_Selected) && (option->state & QStyle::State_Enabled)) {
    PainterStateSaver saver(painter);
    const bool down = option->state & (QStyle::State_Sunken | QStyle::State_On);
    painter->setPen(colors.borderColor);
    painter->setBrush(pal.brush(QPalette::Window));
    // A pen one pixel wide draws the outline one pixel beyond the rectangle's right and bottom, so
    // taking 1 off each puts the border exactly on x2 and y2.
    painter->drawRect(corners(x1, y1, x2 - 1, y2 - 1));
    painter->setPen(down ? pal.color(QPalette::Button).darker(118) : colors.gradientStartColor);
    painter->drawLine(x1 + 1, y1 + 1, x2 - 1, y1 + 1);
    painter->drawLine(x1 + 1, y1 + 2, x1 + 1, y2 - 2);
    painter->setPen(down ? pal.color(QPalette::Button).darker(114) : colors.gradientStopColor.darker(102));
    painter->drawLine(x1 + 1, y2 - 1, x2 - 1, y2 - 1);
    painter->drawLine(x2 - 1, y1 + 1, x2 - 1, y2 - 2);
  } else {
    painter->fillRect(r, pal.brush(QPalette::Window));
  }
  // The qualified call bypasses virtual dispatch, so the base class draws the label over the
  // background painted above without entering an override of drawControl.
  if (option->type == QStyleOption::SO_MenuItem && option->version >= 1)
    style->QCommonStyle::drawControl(QStyle::CE_MenuBarItem, option, painter, widget);
}

void drawMenuBarEmptyArea(const TavroStyle*, const QStyleOption* option, QPainter* painter, const QWidget* widget) {
  // Paints only for a direct child of a main window; elsewhere the area is left as it is.
  if (!widget || !qobject_cast<const QMainWindow*>(widget->parentWidget())) return;
  PainterStateSaver saver(painter);
  const QRect& r = option->rect;
  painter->fillRect(r, option->palette.brush(QPalette::Window));
  painter->setPen(option->palette.color(QPalette::Dark));
  painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

// A bar of the ToolBar shape gets a dark frame with a light one inside it. Others get single edge
// lines chosen by docking area and position in the line. A zero line width or the TopBar shape
// draws nothing.
void drawToolBar(const TavroStyle*, const QStyleOption* option, QPainter* painter, const QWidget* widget) {
  if (!option || option->type != QStyleOption::SO_ToolBar || option->version < 1) return;
  const auto* bar = static_cast<const QStyleOptionToolBar*>(option);
  const QString shape = widgetShape(widget);
  if (bar->lineWidth == 0 || shape == QLatin1String(Shape::TopBar)) return;
  const QRect& rect = bar->rect;
  const QPalette& pal = bar->palette;
  if (shape == QLatin1String(Shape::ToolBar)) {
    PainterStateSaver saver(painter, true);
    // The clip hides the frame edges that the adjustments below push outside. In the top area a
    // bar 30 high has its dark outline from y = -1 to 29, so the top edge vanishes and the bottom
    // one stays. At the left and right both horizontal edges fall outside.
    painter->setClipRect(rect);
    QRect r = rect;
    switch (bar->toolBarArea) {
    case Qt::LeftToolBarArea:
    case Qt::RightToolBarArea: r.adjust(0, -1, -1, 0); break;
    case Qt::BottomToolBarArea: r.adjust(0, 0, -1, 0); break;
    case Qt::TopToolBarArea: r.adjust(0, -1, -1, -1); break;
    default: break;
    }
    painter->setBrush(Qt::NoBrush);
    painter->setPen(pal.color(QPalette::Dark));
    painter->drawRect(r);
    painter->setPen(pal.color(QPalette::Light));
    painter->drawRect(r.adjusted(1, 1, -1, -1));
    return;
  }
  // This branch uses no state saver, so the pen the lambda changes is put back by hand at the end.
  const QPen previous = painter->pen();
  const QColor light = pal.color(QPalette::Window).lighter(104);
  const QColor dark = ClassicColors(option, widget).alphaCornerColor;
  const int x1 = rect.left(), y1 = rect.top(), x2 = rect.right(), y2 = rect.bottom();
  using P = QStyleOptionToolBar;
  const P::ToolBarPosition pos = bar->positionOfLine;
  auto line = [&](const QColor& c, int a, int b, int cc, int d) {
    painter->setPen(c);
    painter->drawLine(a, b, cc, d);
  };
  switch (bar->toolBarArea) {
  case Qt::BottomToolBarArea:
    if (pos == P::Middle || pos == P::End) {
      line(dark, x1, y2, x2, y2);
    } else {
      line(dark, x1, y2 - 1, x2, y2 - 1);
      line(light, x1, y2, x2, y2);
    }
    // The last line of bars here borders the window's content with its top edge, so it gets a dark
    // and light pair there; other positions get one light line.
    if (pos == P::End) {
      line(dark, x1, y1, x2, y1);
      line(light, x1, y1 + 1, x2, y1 + 1);
    } else {
      line(light, x1, y1, x2, y1);
    }
    break;
  case Qt::TopToolBarArea:
    if (pos == P::End || pos == P::OnlyOne) {
      line(light, x1, y2, x2, y2);
      line(dark, x1, y2 - 1, x2, y2 - 1);
    } else {
      line(dark, x1, y2, x2, y2);
    }
    line(light, x1, y1, x2, y1);
    break;
  case Qt::RightToolBarArea:
    if (pos == P::Middle || pos == P::End) line(dark, x2, y1, x2, y2);
    if (pos == P::End || pos == P::OnlyOne) {
      line(dark, x1, y1, x1, y2);
      line(light, x1 + 1, y1, x1 + 1, y2);
    } else {
      line(light, x1, y1, x1, y2);
    }
    break;
  case Qt::LeftToolBarArea:
    if (pos == P::Middle || pos == P::End) line(light, x1, y1, x1, y2);
    if (pos == P::End) {
      line(dark, x2 - 1, y1, x2 - 1, y2);
      line(light, x2, y1, x2, y2);
    } else {
      line(dark, x2, y1, x2, y2);
    }
    break;
  default: break;
  }
  painter->setPen(previous);
}

}  // namespace Tavro::Style

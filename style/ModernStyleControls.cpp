// The modern style's control elements: push-button labels, tabs, menu and
// menu-bar items, headers, the scroll-bar slider, combo-box labels, item-view
// items and shaped frames.
#include "style/ModernStyle.h"

#include "style/ExtendedRole.h"
#include "style/FakeEnabledScope.h"
#include "style/PainterStateSaver.h"
#include "style/StyleHelpers.h"
#include "style/StyleOptions.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QFrame>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleOption>
#include <QTabBar>
#include <QTextOption>
#include <qdrawutil.h>

#include <algorithm>

namespace Tavro::Style {

namespace {

// Passed to QFont::setWeight as a plain int on the 0 to 99 weight scale, where 75 equals
// QFont::Bold.
constexpr int kBoldWeight = 75;
// A percentage for QColor::lighter, where 100 means unchanged, so 103 lifts the window colour by
// three percent.
constexpr int kMenuLighter = 103;
constexpr double kCornerRadius = 4.0;
constexpr double kPanelRadius = 6.0;
constexpr int kMenuMargin = 5;
constexpr int kComboTextIndent = 5;
// An edit field this wide or narrower, in unscaled pixels, shows its icon but no text.
constexpr int kComboMinTextWidth = 8;
constexpr int kTabTextRaise = 3;
// Percentages for QColor::lighter: 110 brightens the slider by a tenth, 120 by a fifth.
constexpr int kSliderHover = 110;
constexpr int kSliderPressed = 120;

// Narrows one rectangle step by step: the icon step returns what is left beside the icon, the menu
// indicator takes its share, and the text gets the rest. The flags go to the icon step by pointer,
// so the text must be drawn with tf as it stands after that call.
void drawPushButtonLabel(const ModernStyle* style, const QStyleOptionButton* button, QPainter* painter,
                         const QWidget* widget) {
  const QStyle* proxy = style->proxy();
  // Only the top edge moves, so vertically centred content sits slightly higher than the true
  // middle.
  QRect t = button->rect.adjusted(0, -1, 0, 0);
  int tf = Qt::AlignVCenter | Qt::TextShowMnemonic;
  if (isShape(widgetShape(widget), Shape::PushWrapText)) tf |= Qt::TextWordWrap;
  tf |= mnemonicFlags(proxy, button, widget);
  const QStyle::State state = button->state;
  const bool shifted = state & (QStyle::State_On | QStyle::State_Sunken);
  const QPoint shift = shifted ? QPoint(proxy->pixelMetric(QStyle::PM_ButtonShiftHorizontal, button, widget),
                                        proxy->pixelMetric(QStyle::PM_ButtonShiftVertical, button, widget))
                               : QPoint();
  t = drawPushButtonIcon(painter, button, t, &tf, shift, widget);
  // The indicator's width comes off the trailing side, which is the left in a right-to-left
  // layout, so the text is centred in the space that remains.
  if (button->features & QStyleOptionButton::HasMenu) {
    const int indicator = proxy->pixelMetric(QStyle::PM_MenuButtonIndicator, button, widget);
    if (button->direction == Qt::RightToLeft)
      t.setLeft(t.left() + indicator);
    else
      t.setRight(t.right() - indicator);
  }
  // A disabled button is never lit, even when checked. The text call passes enabled as true in
  // both cases, so a dimmed look has to come from the current colour group of the option's
  // palette.
  const bool lit = (state & QStyle::State_Enabled) &&
                   (state & (QStyle::State_MouseOver | QStyle::State_On | QStyle::State_Sunken));
  proxy->drawItemText(painter, t, tf, button->palette, true, button->text,
                      lit ? QPalette::HighlightedText : QPalette::ButtonText);
}

void drawTabBarTab(const ModernStyle* style, const QStyleOptionTab* tab, QPainter* painter, const QWidget* widget) {
  if (!(tab->state & QStyle::State_Selected)) {
    drawTabParts(style, tab, painter, widget);
    return;
  }
  // The font is kept and put back around the selected branch, so a font set while drawing that tab
  // does not carry over to the next tab drawn with the same painter.
  const QFont kept = painter->font();
  drawBoldTabParts(style, tab, painter, widget);
  painter->setFont(kept);
}

// Draws the tab as one closed outline, rounded on the outer side and square on the side that meets
// the page, then paints a line over the page side. That last line either merges the tab with the
// page or closes it off, depending on the selection.
void drawTabBarTabShape(const ModernStyle* style, const QStyleOptionTab* tab, QPainter* painter,
                        const QWidget* widget) {
  const QPalette& pal = tab->palette;
  const QColor lh = style->extColor(TabLineHighlight, pal.color(QPalette::Dark));
  const QColor ls = style->extColor(TabLineShadow, pal.color(QPalette::Light));
  const QColor sh = style->extColor(TabShadow, pal.color(QPalette::Mid));
  QColor ac = style->extColor(ActiveTabHeaderColor, pal.color(QPalette::Dark));
  // A valid ActiveTabColor property on the widget overrides the style's colour for the selected
  // tab, both in its fill and in the line that joins it to the page.
  if (widget) {
    const QVariant own = widget->property("ActiveTabColor");
    if (own.isValid()) ac = own.value<QColor>();
  }
  // Must exist before the clip, pen and brush change, as it can only bring back the state that
  // held when it was made.
  PainterStateSaver saver(painter);
  painter->setClipRect(tab->rect, Qt::ReplaceClip);
  QRect r = tab->rect;
  // Every position but End is stretched one pixel along the bar, while the clip stays at the tab's
  // own rectangle. A north tab covering columns 0 to 99 gets x2 = 100, so its right border is
  // clipped away and the next tab's left border serves as the divider. The End tab keeps its own
  // closing border.
  const int n = tab->position == QStyleOptionTab::End ? 0 : 1;
  const QTabBar::Shape shape = tab->shape;
  if (isNorthTab(shape))
    r.adjust(0, 0, n, -1);
  else if (isSouthTab(shape))
    r.adjust(0, 1, n, 0);
  else if (isWestTab(shape))
    r.adjust(0, 0, -1, n);
  else if (isEastTab(shape))
    r.adjust(1, 0, 0, n);
  const bool selected = tab->state & QStyle::State_Selected;
  painter->setPen(selected ? lh : ls);
  painter->setBrush(QBrush(selected ? ac : sh));
  painter->setRenderHint(QPainter::Antialiasing, true);
  const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
  // The half-pixel offset centres the one-pixel pen on whole pixels; without it antialiasing would
  // smear each straight edge over two.
  const QRectF q(x1 + 0.5, y1 + 0.5, x2 - x1, y2 - y1);
  const double radius = style->scaled(kCornerRadius);
  QPainterPath path;
  // The rounded rectangle is joined with a plain rectangle over the half next to the page, which
  // squares those two corners. For a north tab that is the lower half. Winding fill keeps the
  // overlap filled, and simplified() below merges both into one outline; otherwise the pen would
  // also trace the inner edges across the tab.
  path.setFillRule(Qt::WindingFill);
  path.addRoundedRect(q, radius, radius);
  if (isNorthTab(shape))
    path.addRect(QRectF(q.x(), q.y() + q.height() / 2, q.width(), q.height() / 2));
  else if (isSouthTab(shape))
    path.addRect(QRectF(q.x(), q.y(), q.width(), q.height() / 2));
  else if (isWestTab(shape))
    path.addRect(QRectF(q.x() + q.width() / 2, q.y(), q.width() / 2, q.height()));
  else if (isEastTab(shape))
    path.addRect(QRectF(q.x(), q.y(), q.width() / 2, q.height()));
  painter->drawPath(path.simplified());
  painter->setRenderHint(QPainter::Antialiasing, false);
  // On a selected tab this line has the fill colour and erases the border towards the page,
  // stopping one pixel short at each end so that the side borders survive. On other tabs it runs
  // the full length in the highlight colour. It is drawn without antialiasing to cover its pixels
  // fully.
  painter->setPen(QPen(QBrush(selected ? ac : lh), 0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
  const int e = selected ? 1 : 0;
  if (isNorthTab(shape))
    painter->drawLine(x1 + e, y2, x2 - e, y2);
  else if (isSouthTab(shape))
    painter->drawLine(x1 + e, y1, x2 - e, y1);
  else if (isWestTab(shape))
    painter->drawLine(x2, y1 + e, x2, y2 - e);
  else if (isEastTab(shape))
    painter->drawLine(x1, y1 + e, x1, y2 - e);
}

void drawTabBarTabLabel(const ModernStyle* style, const QStyleOptionTab* tab, QPainter* painter,
                        const QWidget* widget) {
  QStyleOptionTab copy(*tab);
  const QRect& r = tab->rect;
  const bool west = isWestTab(tab->shape), east = isEastTab(tab->shape);
  // Side tabs are drawn in a turned coordinate system whose origin is a corner of the tab: top
  // right for east, with text reading downwards, and bottom left for west, with text reading
  // upwards. A tab 30 wide and 100 high becomes 100 by 30 there, and the text and icon rectangles
  // below are used in those coordinates.
  if (west || east) {
    painter->save();
    if (east) {
      painter->translate(r.right() + 1, r.top());
      painter->rotate(90);
    } else {
      painter->translate(r.left(), r.bottom() + 1);
      painter->rotate(-90);
    }
  }
  // The icon size must be changed in the copy before tabLayout runs, since the layout is computed
  // from that copy and the pixmap is later requested at the same size.
  if (parentFlag(widget, "rawDialogTabs")) copy.iconSize = QSize(style->scaledInt(32), style->scaledInt(24));
  QRect text, icon;
  style->tabLayout(&copy, widget, &text, &icon);
  if (!copy.icon.isNull()) {
    const QPixmap pixmap = copy.icon.pixmap(copy.iconSize,
                                            (copy.state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled,
                                            (copy.state & QStyle::State_Selected) ? QIcon::On : QIcon::Off);
    painter->drawPixmap(icon.topLeft(), pixmap);
  }
  const QStyle* proxy = style->proxy();
  const int flags = Qt::AlignCenter | Qt::TextShowMnemonic | mnemonicFlags(proxy, tab, widget);
  // Only the top edge is raised, so the centred text moves up by about half of the three pixels.
  proxy->drawItemText(painter, corners(text.left(), text.top() - kTabTextRaise, text.right(), text.bottom()), flags,
                      tab->palette, true, tab->text,
                      (tab->state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::WindowText);
  // Matches the save() above, which ran under the same condition; the two must stay paired.
  if (west || east) painter->restore();
}

// Paints a menu divider with an optional caption, the line starting after the text. With a row
// from 0 to 199, a margin of 5 and a caption 40 wide, t is 45 and the line runs from 50 to 196;
// without a caption it starts at 5. In a right-to-left layout the caption's width is taken off the
// right end instead. The font and pen set here are left to the saver in the caller.
void drawMenuSeparator(const ModernStyle* style, const QStyleOptionMenuItem* item, QPainter* painter) {
  const QRect& r = item->rect;
  painter->fillRect(r, item->palette.color(QPalette::Window).lighter(kMenuLighter));
  const int m = style->scaledInt(kMenuMargin);
  int t = 0;
  if (!item->text.isEmpty()) {
    painter->setFont(item->font);
    style->drawItemText(painter, corners(r.left() + m, r.top(), r.right() - m, r.bottom()),
                        Qt::AlignLeft | Qt::AlignVCenter, item->palette, true, item->text, QPalette::Text);
    t = item->fontMetrics.horizontalAdvance(item->text) + m;
  }
  painter->setPen(style->extColor(MenuAndComboboxSplittersColor, QColor()));
  const int y = (r.top() + r.bottom()) / 2;
  if (item->direction == Qt::RightToLeft)
    painter->drawLine(r.left() + m, y, r.right() - m - t + 2, y);
  else
    painter->drawLine(r.left() + m + t, y, r.right() - m + 2, y);
}

// Paints a row in layers: background, check box or frame, icon, text, then the submenu arrow. The
// order matters because the frame of a checked item lies beneath its icon. Rectangles are worked
// out left to right and mirrored through visualRect for right-to-left menus.
void drawMenuItem(const ModernStyle* style, const QStyleOptionMenuItem* item, QPainter* painter,
                  const QWidget* widget) {
  PainterStateSaver saver(painter, true);
  if (item->menuItemType == QStyleOptionMenuItem::Separator) {
    drawMenuSeparator(style, item, painter);
    return;
  }
  const QRect& r = item->rect;
  const QPalette& pal = item->palette;
  const QString shape = widgetShape(widget);
  const bool iconMenu = isShape(shape, Shape::ToolType) || isShape(shape, Shape::ToolButton) ||
                        isShape(shape, Shape::IconMenu);
  // A selected but disabled row counts as plain too, so it gets neither the highlight background
  // nor the highlighted text colour.
  const bool plain = !((item->state & QStyle::State_Selected) && (item->state & QStyle::State_Enabled));
  if (plain)
    painter->fillRect(r, pal.color(QPalette::Window).lighter(kMenuLighter));
  else
    painter->fillRect(r, style->extColor(MenuItemHighlight, pal.color(QPalette::Dark)));
  const int small = style->pixelMetric(QStyle::PM_SmallIconSize, item, widget);
  // Width of the leading column, which also fixes where the text begins. At scale 1 an ordinary
  // menu with maxIconWidth 0 still reserves 14 pixels; an icon menu with maxIconWidth 24 and small
  // icons of 16 reserves max(20, 16) = 20.
  const int c = iconMenu ? std::max(item->maxIconWidth - style->scaledInt(4), small)
                         : std::max(style->scaledInt(14), item->maxIconWidth);
  const QRect v = QStyle::visualRect(item->direction, r, QRect(r.left(), r.top(), c, r.height()));
  const bool checked = item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked;
  if (item->checkType != QStyleOptionMenuItem::NotCheckable) {
    // A checked item with an icon shows its state by a frame behind the icon, since there is no
    // room for a check mark. An unchecked one gets no frame. Without an icon the indicator is
    // drawn in both states, and the copied option tells the primitive which one applies.
    if (!item->icon.isNull() && checked) {
      PainterStateSaver frameSaver(painter);
      const int f = iconMenu ? std::max(item->maxIconWidth - style->scaledInt(4), small) : item->maxIconWidth;
      // The box is a square centred in the row; the intersection trims it when the row is lower
      // than the icon column is wide.
      const QRect box =
          QStyle::visualRect(item->direction, r, QRect(r.left(), r.top() + (r.height() - f) / 2, f, f)).intersected(r);
      const QColor b = style->extColor(ToolButtonHighlight, pal.color(QPalette::Dark));
      QColor fill = mergedColors(pal.color(QPalette::Window), b, 85);
      // Half transparent on a highlighted row, so the highlight shows through the frame.
      fill.setAlphaF(plain ? 1.0 : 0.5);
      painter->setBrush(fill);
      painter->setPen(mergedColors(pal.color(QPalette::Window), b, 40));
      const int k = style->scaledInt(1);
      painter->drawRect(box.adjusted(k, k, -k, -k));
    } else if (item->icon.isNull()) {
      const int cy = (r.top() + r.bottom()) / 2;
      // An odd side keeps the mark centred. At scale 1 it is 13, so in a row from 0 to 23 the
      // middle is 11 and the box covers 5 to 17.
      const int side = int(style->scaled(12) + 1);
      QStyleOptionMenuItem box(*item);
      box.rect = QStyle::visualRect(item->direction, r,
                                    QRect(int(r.left() + style->scaled(2)), int(cy - style->scaled(6)), side, side));
      // Tells the primitive that the row is highlighted; the copy leaves the caller's option
      // untouched.
      if (!plain) box.state |= QStyle::State_MouseOver;
      style->drawPrimitive(QStyle::PE_IndicatorMenuCheckMark, &box, painter, widget);
    }
  }
  if (!item->icon.isNull()) {
    PainterStateSaver iconSaver(painter);
    drawMenuItemIcon(painter, item, v, small, checked ? QIcon::On : QIcon::Off);
  }
  // The text below goes through QPainter::drawText, which takes its colour from this pen and not
  // from a palette role.
  painter->setPen(pal.color(plain ? QPalette::ButtonText : QPalette::HighlightedText));
  QString text = item->text;
  if (text.isEmpty())
    ;
  else {
    PainterStateSaver textSaver(painter, true);
    // Leaves the icon column on the left and the shortcut column on the right. At scale 1 with a
    // row from 0 to 199, c = 14 and tabWidth = 40, the caption spans 17 to 145 and the shortcut
    // starts at 149.
    const QRect t = corners(r.left() + int(style->scaled(3) + c), r.top() + style->scaledInt(2),
                            r.right() - item->tabWidth - style->scaledInt(15) + 1, r.bottom() - style->scaledInt(2));
    int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip | Qt::TextShowMnemonic;
    // When the style hint turns underlines off, the ampersand is still removed from the text but
    // no letter is underlined.
    if (!style->styleHint(QStyle::SH_UnderlineShortcut, item, widget)) flags |= Qt::TextHideMnemonic;
    QFont font = item->font;
    if (item->menuItemType == QStyleOptionMenuItem::DefaultItem) font.setWeight(kBoldWeight);
    painter->setFont(font);
    // The part after the first tab character is the shortcut: "Copy\tCtrl+C" gives "Ctrl+C" on the
    // far side and "Copy" as the caption. The shortcut has to be drawn before the text is cut.
    const int tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
      const QRect shortcut =
          QStyle::visualRect(item->direction, r, corners(t.right() + 4, t.top(), r.right(), t.bottom()));
      painter->drawText(shortcut, flags, text.mid(tab + 1));
      text = text.left(tab);
    }
    painter->drawText(QStyle::visualRect(item->direction, r, t), flags, text);
  }
  if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
    // The arrow's square is about half the row height and sits near the trailing edge. In a row 24
    // high that ends at column 199, d is 10 and the square covers columns 186 to 195, starting 7
    // pixels below the top.
    const int d = (r.height() - 4) / 2;
    QStyleOptionMenuItem arrow(*item);
    arrow.rect = QStyle::visualRect(item->direction, r,
                                    QRect(r.right() - d - 3, r.top() + r.height() / 2 - (r.height() - 4) / 4, d, d));
    style->drawPrimitive(
        item->direction == Qt::RightToLeft ? QStyle::PE_IndicatorArrowLeft : QStyle::PE_IndicatorArrowRight, &arrow,
        painter, widget);
  }
}

// Paints the background for whatever option arrives, but text only if the option really is a menu
// item. That is why drawControl checks here for null alone and leaves the type check to this
// function.
void drawMenuBarItem(const ModernStyle* style, const QStyleOption* option, QPainter* painter, const QWidget* widget) {
  const QRect& r = option->rect;
  const bool active = (option->state & QStyle::State_Selected) && (option->state & QStyle::State_Enabled);
  if (active) {
    PainterStateSaver saver(painter);
    painter->setPen(option->palette.color(QPalette::Highlight));
    painter->setBrush(option->palette.color(QPalette::Highlight));
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Width and height are one less than the rectangle's own, which leaves room for the outline
    // drawn around the fill.
    painter->drawRoundedRect(QRectF(r.left(), r.top(), r.right() - r.left(), r.bottom() - r.top()),
                             style->scaled(kCornerRadius), style->scaled(kCornerRadius));
    painter->setRenderHint(QPainter::Antialiasing, false);
  } else {
    painter->fillRect(r, option->palette.brush(QPalette::Window));
  }
  const auto* item = optionOf<QStyleOptionMenuItem>(option, QStyleOption::SO_MenuItem, 1);
  if (!item) return;
  // Wider than the background test: a hovered or pressed item gets the selected text colour even
  // while its background stays plain. The colour takes effect because NoRole makes drawItemText
  // use the current pen.
  const bool lit = active || (option->state & (QStyle::State_On | QStyle::State_Sunken | QStyle::State_MouseOver));
  painter->setPen(lit ? style->extColor(TabSelectedTextColor, QColor()) : option->palette.color(QPalette::Text));
  const int m = style->scaledInt(kMenuMargin);
  style->proxy()->drawItemText(painter, corners(r.left() + m, r.top(), r.right() - m, r.bottom()),
                               Qt::AlignLeft | Qt::AlignVCenter, item->palette, true, item->text, QPalette::NoRole);
  Q_UNUSED(widget);
}

// Steps from the header to its parent, because the noDownBorder flag is read from the parent. The
// result is null when there is no widget or no parent.
const QWidget* headerParent(const QWidget* widget) {
  return widget ? widget->parentWidget() : nullptr;
}

void drawHeaderSection(const ModernStyle* style, const QStyleOptionHeader* header, QPainter* painter,
                       const QWidget* widget) {
  PainterStateSaver saver(painter);
  const QRect& r = header->rect;
  const QColor border = style->extColor(WindowBorder, QColor());
  const QColor base = style->extColor(WindowBase, QColor());
  // Moves the leading edge back by one pixel so that neighbouring sections share a border.
  // drawRect puts its outline one pixel beyond a QRect's right edge, so a section from 100 to 199
  // is outlined on columns 99 and 199, and column 99 is also where the section before it ends.
  const int a = header->orientation == Qt::Horizontal && header->position != QStyleOptionHeader::OnlyOneSection ? 1 : 0;
  const int b = header->orientation == Qt::Vertical ? 1 : 0;
  const QRect s = corners(r.left() - a, r.top() - b, r.right() - 1, r.bottom() - 1);
  painter->setBrush(base);
  if (flag(headerParent(widget), "noDownBorder")) {
    // Here the outline takes the fill colour and vanishes; only the bottom and right edges are
    // then drawn in the border colour.
    painter->setPen(base);
    painter->drawRect(s);
    painter->setPen(border);
    painter->drawLine(s.left(), r.bottom(), s.right(), r.bottom());
    painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
    return;
  }
  painter->setPen(border);
  painter->drawRect(s);
  // This outline lies one pixel inside the first, which makes the frame two pixels thick.
  painter->drawRect(s.adjusted(1, 1, -1, -1));
}

void drawHeaderLabel(const QStyleOptionHeader* header, QPainter* painter, const QWidget* widget) {
  PainterStateSaver saver(painter);
  // Qt::AlignCenter centres both ways, while Qt::AlignLeft has no vertical part and so starts the
  // text at the top. QTextOption wraps at word boundaries by default, so long titles can take
  // several lines.
  const QTextOption text(flag(headerParent(widget), "noDownBorder") ? Qt::AlignLeft : Qt::AlignCenter);
  painter->drawText(QRectF(header->rect), header->text, text);
}

void drawScrollBarSlider(const ModernStyle* style, const QStyleOptionSlider* bar, QPainter* painter,
                         const QWidget* widget) {
  PainterStateSaver saver(painter);
  painter->setPen(style->extColor(SliderFrame, bar->palette.color(QPalette::Active, QPalette::Mid)));
  QColor fill = style->extColor(ScrollSliderColor, QColor());
  // Both brighter shades require the mouse to be over the slider; pressed without hover keeps the
  // base colour.
  if (bar->state & QStyle::State_MouseOver)
    fill = fill.lighter((bar->state & (QStyle::State_On | QStyle::State_Sunken)) ? kSliderPressed : kSliderHover);
  painter->setBrush(fill);
  const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
  painter->setRenderHint(QPainter::Antialiasing, true);
  const QRect& r = bar->rect;
  int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
  // The ends are pulled in by two pixels along the direction of travel, the sides by one. The
  // widget's flags give that one pixel back on the named side, so the slider reaches the edge
  // there.
  if (bar->orientation == Qt::Horizontal) {
    x1 += 2;
    x2 -= 2;
    y1 += 1;
    if (!flag(widget, "noDownBorder")) y2 -= 1;
  } else {
    y1 += 2;
    y2 -= 2;
    if (!flag(widget, "noScrollLeftBorder")) x1 += 1;
    if (!flag(widget, "noScrollRightBorder")) x2 -= 1;
  }
  const QRectF shape(x1 + 0.5, y1 + 0.5, x2 - x1, y2 - y1);
  // Half of the shorter side turns the ends into half circles: a vertical slider 14 pixels wide
  // gives x from 1 to 12, a shape 11 wide and a radius of 5.5.
  const double radius = std::min(shape.width(), shape.height()) / 2;
  painter->drawRoundedRect(shape, radius, radius);
  painter->setRenderHint(QPainter::Antialiasing, antialiased);
}

void drawComboBoxLabel(const ModernStyle* style, const QStyleOptionComboBox* combo, QPainter* painter,
                       const QWidget* widget) {
  const QStyle* proxy = style->proxy();
  QRect e = proxy->subControlRect(QStyle::CC_ComboBox, combo, QStyle::SC_ComboBoxEditField, widget);
  painter->setClipRect(e, Qt::ReplaceClip);
  // The icon step returns the space left for text; the intersection keeps that space inside the
  // edit field.
  if (!combo->currentIcon.isNull()) e = drawComboBoxIcon(proxy, combo, painter, e, QPalette::Window).intersected(e);
  // An editable combo box shows its text through its own line edit, so drawing it here as well
  // would double it.
  if (combo->editable || e.width() <= kComboMinTextWidth) return;
  if (combo->currentText.isEmpty()) {
    // Property names are case-sensitive, so this is a separate property from QComboBox's own
    // placeholderText. Without a widget there is no placeholder and nothing is drawn.
    const QString placeholder = widget ? widget->property("PlaceholderText").toString() : QString();
    if (placeholder.isEmpty()) return;
    // The hint uses the disabled text colour even in an enabled combo box, which sets it apart
    // from a real choice.
    painter->setPen(combo->palette.color(QPalette::Disabled, QPalette::WindowText));
    proxy->drawItemText(painter, e.translated(1, 0), QStyle::visualAlignment(combo->direction, Qt::AlignCenter),
                        combo->palette, true, placeholder, QPalette::NoRole);
    return;
  }
  if ((combo->state & QStyle::State_Enabled) &&
      (combo->state & (QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On)))
    painter->setPen(style->extColor(TabSelectedTextColor, QColor()));
  const bool left = flag(widget, "leftTextAlign");
  const QRect t = e.translated(left ? kComboTextIndent : 1, 0);
  // The text is measured with the widget's font if there is a widget, otherwise with the metrics
  // in the option.
  const QFontMetrics metrics = widget ? QFontMetrics(widget->font()) : combo->fontMetrics;
  const QString text = metrics.elidedText(combo->currentText, Qt::ElideRight, t.width());
  proxy->drawItemText(painter, t,
                      QStyle::visualAlignment(combo->direction,
                                              left ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter),
                      combo->palette, true, text, QPalette::NoRole);
}

void drawShapedFrame(const ModernStyle* style, const QStyleOptionFrame* frame, QPainter* painter,
                     const QWidget* widget) {
  const QRect& r = frame->rect;
  const QPalette& pal = frame->palette;
  const bool sunken = frame->state & QStyle::State_Sunken;
  const bool raised = frame->state & QStyle::State_Raised;
  // Sunken wins if both state bits are set; with neither, the frame is plain.
  const int shadow = sunken ? QFrame::Sunken : raised ? QFrame::Raised : QFrame::Plain;
  const bool plain = shadow == QFrame::Plain;
  // Taken from the Active group, so plain lines keep their colour when the window is inactive or
  // the widget disabled.
  const QColor fg = pal.color(QPalette::Active, QPalette::Midlight);
  const QString shape = widgetShape(widget);
  const double radius = qRound(style->scaled(kPanelRadius));
  const QBrush midlight = pal.brush(QPalette::Midlight), window = pal.brush(QPalette::Window);
  // Stays null for RoundedBox, which therefore gets an outline without a fill. The pointer refers
  // to the two local brushes, so it must not outlive this call.
  const QBrush* fill = isShape(shape, Shape::RoundedFill)       ? &midlight
                       : isShape(shape, Shape::RoundedFillBack) ? &window
                                                                : nullptr;
  int lw = frame->lineWidth, mw = frame->midLineWidth;
  // Line widths grow with the interface scale unless the widget opts out: a width of 1 at scale
  // 1.5 rounds to 2.
  if (!flag(widget, "IgnoreScale")) {
    lw = qRound(lw * style->scale());
    mw = qRound(mw * style->scale());
  }
  switch (frame->frameShape) {
  case QFrame::Box:
    if (plain)
      qDrawPlainRect(painter, r, fg, lw);
    else
      qDrawShadeRect(painter, r, pal, sunken, lw, mw);
    return;
  case QFrame::Panel:
    if (isShape(shape, Shape::RoundedBox) || isShape(shape, Shape::RoundedFill) ||
        isShape(shape, Shape::RoundedFillBack))
      qDrawStylePanel(painter, r, pal, shadow, lw, fill, radius);
    else if (plain)
      qDrawPlainRect(painter, r, fg, lw);
    else
      qDrawShadePanel(painter, r, pal, sunken, lw);
    return;
  case QFrame::WinPanel:
    if (plain)
      qDrawPlainRect(painter, r, fg, lw);
    else
      qDrawWinPanel(painter, r, pal, sunken);
    return;
  case QFrame::HLine:
  case QFrame::VLine: {
    const bool horizontal = frame->frameShape == QFrame::HLine;
    // This variant uses the unscaled line width and keeps the line one pixel from the top or left
    // edge rather than in the middle.
    if (flag(widget, "Crutch")) {
      painter->setPen(QPen(QBrush(fg), frame->lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
      if (horizontal)
        painter->drawLine(r.left(), r.top() + 1, r.right() + 1, r.top() + 1);
      else
        painter->drawLine(r.left() + 1, r.top(), r.left() + 1, r.bottom() + 1);
      return;
    }
    const QPoint p1 = horizontal ? QPoint(r.left(), r.top() + r.height() / 2)
                                 : QPoint(r.left() + r.width() / 2, r.top());
    const QPoint p2 = horizontal ? QPoint(r.right() + 1, r.top() + r.height() / 2)
                                 : QPoint(r.left() + r.width() / 2, r.bottom() + 1);
    if (plain) {
      // The flag affects plain lines only; sunken and raised ones are still drawn.
      if (flag(widget, "needToHide")) return;
      const QPen old = painter->pen();
      painter->setPen(QPen(QBrush(fg), lw, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
      painter->drawLine(p1, p2);
      painter->setPen(old);
    } else {
      qDrawShadeLine(painter, p1, p2, pal, sunken, lw, mw);
    }
    return;
  }
  case QFrame::StyledPanel:
    // Asking the widget's own style lets a style set on that one widget draw its panel.
    if (widget)
      widget->style()->drawPrimitive(QStyle::PE_Frame, frame, painter, widget);
    else
      style->proxy()->drawPrimitive(QStyle::PE_Frame, frame, painter, nullptr);
    return;
  default: return;
  }
}

void drawItemViewItem(const ModernStyle* style, const QStyleOption* option, QPainter* painter, const QWidget* widget) {
  const auto* item = optionOf<QStyleOptionViewItem>(option, QStyleOption::SO_ViewItem, 4);
  if (!item || item->icon.isNull()) {
    // The qualified name bypasses virtual dispatch. A plain drawControl call with this element
    // would come back to this function without end.
    style->QCommonStyle::drawControl(QStyle::CE_ItemViewItem, option, painter, widget);
    return;
  }
  // Selected rows keep the icon's own colours instead of the toolkit's tint.
  QStyleOptionViewItem copy(*item);
  // Copies each normal pixmap into the selected mode at its own size. addPixmap detaches the
  // copied icon, so the model's icon is not changed. An icon that reports no sizes passes through
  // as it is.
  for (const QSize& size : item->icon.availableSizes(QIcon::Normal, QIcon::Off))
    copy.icon.addPixmap(item->icon.pixmap(size, QIcon::Normal, QIcon::Off), QIcon::Selected, QIcon::Off);
  style->QCommonStyle::drawControl(QStyle::CE_ItemViewItem, &copy, painter, widget);
}

}  // namespace

// Picks the painter by element and checks the option's type first. A listed element whose option
// does not match draws nothing and does not fall back to the base style; only unlisted elements go
// on to the custom ones and then to TavroStyle.
void ModernStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
  // Created before the switch so that it spans all the drawing, including the base style's at the
  // end.
  FakeEnabledScope fake(option, widget);
  switch (element) {
  case CE_PushButtonLabel:
    if (const auto* button = optionOf<QStyleOptionButton>(option, QStyleOption::SO_Button, 1))
      drawPushButtonLabel(this, button, painter, widget);
    return;
  case CE_TabBarTab:
    if (const auto* tab = optionOf<QStyleOptionTab>(option, QStyleOption::SO_Tab, 3))
      drawTabBarTab(this, tab, painter, widget);
    return;
  case CE_TabBarTabShape:
    if (const auto* tab = optionOf<QStyleOptionTab>(option, QStyleOption::SO_Tab, 3))
      drawTabBarTabShape(this, tab, painter, widget);
    return;
  case CE_TabBarTabLabel:
    if (const auto* tab = optionOf<QStyleOptionTab>(option, QStyleOption::SO_Tab, 3))
      drawTabBarTabLabel(this, tab, painter, widget);
    return;
  case CE_MenuItem:
    if (const auto* item = optionOf<QStyleOptionMenuItem>(option, QStyleOption::SO_MenuItem, 1))
      drawMenuItem(this, item, painter, widget);
    return;
  case CE_MenuBarItem:
    if (option) drawMenuBarItem(this, option, painter, widget);
    return;
  case CE_HeaderSection:
    if (const auto* header = optionOf<QStyleOptionHeader>(option, QStyleOption::SO_Header, 1))
      drawHeaderSection(this, header, painter, widget);
    return;
  case CE_HeaderLabel:
    if (const auto* header = optionOf<QStyleOptionHeader>(option, QStyleOption::SO_Header, 1))
      drawHeaderLabel(header, painter, widget);
    return;
  case CE_ScrollBarSlider:
    if (const QStyleOptionSlider* bar = sliderOption(option)) drawScrollBarSlider(this, bar, painter, widget);
    return;
  // Deliberately empty: returning here keeps the base style from drawing the scroll bar's arrow
  // buttons.
  case CE_ScrollBarAddLine:
  case CE_ScrollBarSubLine: return;
  case CE_ComboBoxLabel:
    if (const auto* combo = optionOf<QStyleOptionComboBox>(option, QStyleOption::SO_ComboBox, 1))
      drawComboBoxLabel(this, combo, painter, widget);
    return;
  // While the scope is active the item is drawn without its widget, so the toolkit code has only
  // the option to read state from.
  case CE_ItemViewItem: drawItemViewItem(this, option, painter, fake.active() ? nullptr : widget); return;
  case CE_ShapedFrame:
    if (const auto* frame = optionOf<QStyleOptionFrame>(option, QStyleOption::SO_Frame, 3))
      drawShapedFrame(this, frame, painter, widget);
    return;
  default: break;
  }
  // True means the element was dealt with, even if nothing was painted; false passes it on to the
  // base style.
  if (drawModernCustomControl(int(element), option, painter, widget)) return;
  TavroStyle::drawControl(element, option, painter, widget);
}

}  // namespace Tavro::Style

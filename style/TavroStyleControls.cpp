// The classic style's control elements: the dispatch of drawControl, and
// buttons, tabs, tool boxes, headers, combo labels, item views and shaped
// frames.
#include "style/TavroStyle.h"

#include "style/ClassicColors.h"
#include "style/ClassicDrawing.h"
#include "style/ExtendedRole.h"
#include "style/FakeEnabledScope.h"
#include "style/PainterStateSaver.h"
#include "style/StyleHelpers.h"
#include "style/StyleOptions.h"

#include <QPainter>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <qdrawutil.h>

namespace Tavro::Style {

namespace {

void drawWrapPushLabel(const TavroStyle* style, const QStyleOptionButton* button, QPainter* painter,
                       const QWidget* widget) {
  int flags = Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextWordWrap |
              mnemonicFlags(style->proxy(), button, widget);
  const int shiftX = style->proxy()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, button, widget);
  const int shiftY = style->proxy()->pixelMetric(QStyle::PM_ButtonShiftVertical, button, widget);
  const bool pressed = button->state & (QStyle::State_On | QStyle::State_Sunken);
  QRect textRect =
      drawPushButtonIcon(painter, button, button->rect, &flags, pressed ? QPoint(shiftX, shiftY) : QPoint(), widget);
  if (button->features & QStyleOptionButton::HasMenu) {
    const int indicator = style->proxy()->pixelMetric(QStyle::PM_MenuButtonIndicator, button, widget);
    if (button->direction == Qt::LeftToRight)
      textRect.setRight(textRect.right() - indicator);
    else
      textRect.setLeft(textRect.left() + indicator);
  }
  style->proxy()->drawItemText(painter, textRect, flags, button->palette, button->state & QStyle::State_Enabled,
                               button->text, QPalette::ButtonText);
}

void drawTabShape(const TavroStyle* style, const QStyleOptionTab* tab, QPainter* painter, const QWidget* widget) {
  const QString shapeName = widgetShape(widget);
  const bool flag = shapeName == QLatin1String(Shape::BorderOver) || shapeName == QLatin1String(Shape::BorderNone);
  const bool first = tab->position == QStyleOptionTab::Beginning || tab->position == QStyleOptionTab::OnlyOneTab;
  const QPalette& pal = tab->palette;
  const QColor line = style->extColor(TabLineHighlight, pal.color(QPalette::Dark));
  const QColor shadowLine = style->extColor(TabLineShadow, pal.color(QPalette::Light));
  const QColor fill = style->extColor(TabShadow, pal.color(QPalette::Mid));
  const QVariant activeProperty = widget ? widget->property("ActiveTabColor") : QVariant();
  const QColor active = activeProperty.isValid() ? activeProperty.value<QColor>() : pal.color(QPalette::Window);
  QRect r = tab->rect;
  const QWidget* tabWidget = qobject_cast<const QTabWidget*>(widget) ? widget : nullptr;
  if (!tabWidget && widget && qobject_cast<const QTabWidget*>(widget->parentWidget()))
    tabWidget = widget->parentWidget();
  if (tabWidget) {
    const QMargins m = tabWidget->contentsMargins();
    if (first) r.setLeft(r.left() + m.left());
    r.setTop(r.top() + m.top());
  }
  PainterStateSaver saver(painter);
  if (tab->shape == QTabBar::TriangularNorth) r.setBottom(r.bottom() - 1);
  painter->setClipRect(r, Qt::ReplaceClip);
  QRect d = r;
  switch (tab->shape) {
  case QTabBar::TriangularNorth:
    d.setRight(d.right() - 1);
    if (flag && first) {
      r.setLeft(r.left() - 1);
      d.setLeft(d.left() - 1);
    }
    break;
  case QTabBar::TriangularSouth: d.adjust(0, -1, -1, -1); break;
  case QTabBar::TriangularWest: d.setBottom(d.bottom() - 1); break;
  default: d.adjust(-1, 0, -1, -1); break;
  }
  const bool selected = tab->state & QStyle::State_Selected;
  painter->setPen(selected ? line : shadowLine);
  painter->setBrush(selected ? active : fill);
  painter->drawRect(d);
  if (!selected) {
    painter->setPen(line);
    switch (tab->shape) {
    case QTabBar::TriangularNorth: painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom()); break;
    case QTabBar::TriangularSouth: painter->drawLine(r.left(), r.top(), r.right(), r.top()); break;
    case QTabBar::TriangularWest: painter->drawLine(r.right(), r.top(), r.right(), r.bottom()); break;
    default: painter->drawLine(r.left(), r.top(), r.left(), r.bottom()); break;
    }
  }
}

void drawTabLabel(const TavroStyle* style, const QStyleOptionTab* option, QPainter* painter, const QWidget* widget) {
  QStyleOptionTab tab(*option);
  const QRect& r = tab.rect;
  const bool east = tab.shape == QTabBar::RoundedEast || tab.shape == QTabBar::TriangularEast;
  const bool west = tab.shape == QTabBar::RoundedWest || tab.shape == QTabBar::TriangularWest;
  if (east || west) {
    painter->save();
    QTransform t;
    if (east) {
      t.translate(r.right() + 1, r.top());
      t.rotate(90);
    } else {
      t.translate(r.left(), r.bottom() + 1);
      t.rotate(-90);
    }
    painter->setTransform(t, true);
  }
  QRect textRect, iconRect;
  tabLayout(style, &tab, widget, &textRect, &iconRect);
  if (!tab.icon.isNull()) {
    const QPixmap pixmap = tab.icon.pixmap(tab.iconSize,
                                           (tab.state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled,
                                           (tab.state & QStyle::State_Selected) ? QIcon::On : QIcon::Off);
    painter->drawPixmap(iconRect.topLeft(), pixmap);
  }
  style->proxy()->drawItemText(painter, textRect,
                               Qt::AlignCenter | Qt::TextShowMnemonic | mnemonicFlags(style->proxy(), &tab, widget),
                               tab.palette, tab.state & QStyle::State_Enabled, tab.text, QPalette::WindowText);
  if (east || west) painter->restore();
}

void drawTab(const TavroStyle* style, const QStyleOptionTab* tab, QPainter* painter, const QWidget* widget) {
  if (!isTriangularTab(tab->shape) || !(tab->state & QStyle::State_Selected)) {
    drawTabParts(style, tab, painter, widget);
    return;
  }
  PainterStateSaver saver(painter, true);
  drawBoldTabParts(style, tab, painter, widget);
}

void drawToolBoxTabShape(const QStyleOption* option, QPainter* painter, const ClassicColors& colors) {
  const QRect& r = option->rect;
  const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
  const int d = r.width() / 10, k = r.height() - 2;
  int start, bend, slantEnd, end, step;
  if (option->direction == Qt::RightToLeft) {
    start = x1;
    bend = x1 + d;
    slantEnd = x1 + d + k;
    end = x2;
    step = 1;
  } else {
    start = x2;
    bend = x2 - d;
    slantEnd = x2 - d - k;
    end = x1;
    step = -1;
  }
  PainterStateSaver saver(painter);
  auto lines = [&](int dy) {
    painter->drawLine(start, y2 - 2 + dy, bend, y2 - 2 + dy);
    painter->drawLine(bend + step, y2 - 2 + dy, slantEnd, y1 + dy);
    painter->drawLine(slantEnd + step, y1 + dy, end, y1 + dy);
  };
  painter->setPen(colors.borderColor);
  lines(0);
  painter->setPen(option->palette.color(QPalette::Base));
  lines(1);
}

void drawHeaderSection(const QStyleOptionHeader* header, QPainter* painter, const ClassicColors& colors) {
  const QRect& r = header->rect;
  const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
  QColor fill = colors.gradientStartColor, outline = colors.gradientStartColor;
  if ((header->state & QStyle::State_Enabled) && (header->state & QStyle::State_Sunken)) {
    fill = header->palette.color(QPalette::Window).darker(110);
    outline = header->palette.color(QPalette::Window).darker(114);
  }
  const int a = header->orientation == Qt::Horizontal && header->position != QStyleOptionHeader::OnlyOneSection ? 1 : 0;
  const int b = header->orientation == Qt::Vertical ? 1 : 0;
  PainterStateSaver saver(painter);
  painter->setBrush(Qt::NoBrush);
  painter->setPen(colors.borderColor);
  painter->drawRect(corners(x1 - a, y1 - b, x2 - 1, y2 - 1));
  painter->setPen(outline);
  painter->setBrush(fill);
  painter->drawRect(corners(x1 + 1 - a, y1 + 1 - b, x2 - 2, y2 - 2));
}

void drawComboLabel(const TavroStyle* style, const QStyleOptionComboBox* combo, QPainter* painter,
                    const QWidget* widget) {
  PainterStateSaver saver(painter);
  QRect editRect = style->proxy()->subControlRect(QStyle::CC_ComboBox, combo, QStyle::SC_ComboBoxEditField, widget);
  painter->setClipRect(editRect, Qt::ReplaceClip);
  if (!combo->currentIcon.isNull())
    editRect = drawComboBoxIcon(style->proxy(), combo, painter, editRect, QPalette::Base);
  if (!combo->currentText.isEmpty() && !combo->editable)
    style->proxy()->drawItemText(painter, editRect.adjusted(1, 0, -1, 0),
                                 QStyle::visualAlignment(combo->direction, Qt::AlignLeft | Qt::AlignVCenter),
                                 combo->palette, combo->state & QStyle::State_Enabled, combo->currentText,
                                 QPalette::NoRole);
}

void drawShapedFrame(const TavroStyle* style, const QStyleOptionFrame* frame, QPainter* painter,
                     const QWidget* widget) {
  const bool ignore = widget && widget->property("IgnoreScale").toBool();
  const int lw = ignore ? frame->lineWidth : qRound(frame->lineWidth * style->scale());
  const int mlw = ignore ? frame->midLineWidth : qRound(frame->midLineWidth * style->scale());
  const QColor c = frame->palette.color(QPalette::Active, QPalette::Midlight);
  const bool shaded = frame->state & (QStyle::State_Sunken | QStyle::State_Raised);
  const bool sunken = frame->state & QStyle::State_Sunken;
  const QRect& r = frame->rect;
  switch (frame->frameShape) {
  case QFrame::Box:
    if (shaded)
      qDrawShadeRect(painter, r, frame->palette, sunken, lw, mlw);
    else
      qDrawPlainRect(painter, r, c, lw);
    break;
  case QFrame::Panel:
    if (shaded)
      qDrawShadePanel(painter, r, frame->palette, sunken, lw);
    else
      qDrawPlainRect(painter, r, c, lw);
    break;
  case QFrame::WinPanel:
    if (shaded)
      qDrawWinPanel(painter, r, frame->palette, sunken);
    else
      qDrawPlainRect(painter, r, c, lw);
    break;
  case QFrame::HLine:
  case QFrame::VLine: {
    QPoint p1, p2;
    if (frame->frameShape == QFrame::HLine) {
      p1 = QPoint(r.left(), r.top() + r.height() / 2);
      p2 = QPoint(r.right() + 1, p1.y());
    } else {
      p1 = QPoint(r.left() + r.width() / 2, r.top());
      p2 = QPoint(p1.x(), r.bottom() + 1);
    }
    if (shaded) {
      qDrawShadeLine(painter, p1, p2, frame->palette, sunken, lw, mlw);
    } else {
      const QPen previous = painter->pen();
      painter->setPen(QPen(c, lw, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
      painter->drawLine(p1, p2);
      painter->setPen(previous);
    }
    break;
  }
  case QFrame::StyledPanel:
    (widget ? widget->style() : style->proxy())->drawPrimitive(QStyle::PE_Frame, frame, painter, widget);
    break;
  default: break;
  }
}

}  // namespace

void TavroStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
  FakeEnabledScope fake(option, widget);
  const ClassicColors colors(option, widget);
  switch (element) {
  case CE_PushButtonBevel: {
    const auto* button = optionOf<QStyleOptionButton>(option, QStyleOption::SO_Button, 1);
    if (button && (button->features & QStyleOptionButton::Flat) && (button->state & State_MouseOver) &&
        (button->state & State_Enabled) && !(button->state & (State_Sunken | State_On))) {
      QColor tint = button->palette.color(QPalette::Button);
      tint.setAlphaF(0.4);
      painter->fillRect(
          corners(option->rect.left(), option->rect.top(), option->rect.right() - 1, option->rect.bottom() - 1), tint);
    }
    QCommonStyle::drawControl(element, option, painter, widget);
    return;
  }
  case CE_PushButtonLabel: {
    const auto* button = optionOf<QStyleOptionButton>(option, QStyleOption::SO_Button, 1);
    if (button && widgetShape(widget) == QLatin1String(Shape::PushWrapText))
      drawWrapPushLabel(this, button, painter, widget);
    else
      QCommonStyle::drawControl(element, option, painter, widget);
    return;
  }
  case CE_TabBarTab:
    if (const auto* tab = optionOf<QStyleOptionTab>(option, QStyleOption::SO_Tab, 3))
      drawTab(this, tab, painter, widget);
    return;
  case CE_TabBarTabShape:
    if (const auto* tab = optionOf<QStyleOptionTab>(option, QStyleOption::SO_Tab, 3);
        tab && isTriangularTab(tab->shape))
      drawTabShape(this, tab, painter, widget);
    return;
  case CE_TabBarTabLabel:
    if (const auto* tab = optionOf<QStyleOptionTab>(option, QStyleOption::SO_Tab, 3))
      drawTabLabel(this, tab, painter, widget);
    return;
  case CE_ToolBoxTabShape:
    if (optionOf<QStyleOptionToolBox>(option, QStyleOption::SO_ToolBox, 2))
      drawToolBoxTabShape(option, painter, colors);
    return;
  case CE_HeaderSection:
    if (const auto* header = optionOf<QStyleOptionHeader>(option, QStyleOption::SO_Header, 1))
      drawHeaderSection(header, painter, colors);
    return;
  case CE_ComboBoxLabel:
    if (const auto* combo = optionOf<QStyleOptionComboBox>(option, QStyleOption::SO_ComboBox, 1))
      drawComboLabel(this, combo, painter, widget);
    return;
  case CE_ItemViewItem: {
    const QWidget* passed = fake.active() ? nullptr : widget;
    const auto* item = optionOf<QStyleOptionViewItem>(option, QStyleOption::SO_ViewItem, 4);
    if (item && !item->icon.isNull()) {
      // Selected items show their icons untinted.
      QStyleOptionViewItem copy(*item);
      for (const QSize& size : item->icon.availableSizes(QIcon::Normal, QIcon::Off))
        copy.icon.addPixmap(item->icon.pixmap(size, QIcon::Normal, QIcon::Off), QIcon::Selected, QIcon::Off);
      QCommonStyle::drawControl(element, &copy, painter, passed);
    } else {
      QCommonStyle::drawControl(element, option, painter, passed);
    }
    return;
  }
  case CE_ShapedFrame:
    if (const auto* frame = optionOf<QStyleOptionFrame>(option, QStyleOption::SO_Frame, 3))
      drawShapedFrame(this, frame, painter, widget);
    return;
  case CE_MenuItem: drawMenuItem(this, option, painter, widget); return;
  case CE_MenuBarItem: drawMenuBarItem(this, option, painter, widget); return;
  case CE_MenuBarEmptyArea: drawMenuBarEmptyArea(this, option, painter, widget); return;
  case CE_ToolBar: drawToolBar(this, option, painter, widget); return;
  case CE_ProgressBarGroove: drawProgressBarGroove(this, option, painter); return;
  case CE_ProgressBarContents: drawProgressBarContents(this, option, painter, widget); return;
  case CE_ProgressBarLabel: drawProgressBarLabel(this, option, painter); return;
  case CE_ScrollBarAddLine:
  case CE_ScrollBarSubLine: drawScrollBarLine(this, element, option, painter, widget); return;
  case CE_ScrollBarAddPage:
  case CE_ScrollBarSubPage: drawScrollBarPage(this, option, painter); return;
  case CE_ScrollBarSlider: drawScrollBarSlider(this, option, painter, widget); return;
  case CE_Splitter: drawSplitter(this, option, painter, widget); return;
  case CE_SizeGrip: drawSizeGrip(this, option, painter); return;
  default: break;
  }
  if (drawCustomControl(this, int(element), option, painter, widget)) return;
  QCommonStyle::drawControl(element, option, painter, widget);
}

}  // namespace Tavro::Style

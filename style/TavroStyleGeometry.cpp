// The classic style's geometry: sub-element and sub-control rectangles, hit
// tests and sizes from contents.
#include "style/TavroStyle.h"

#include "style/StyleHelpers.h"
#include "style/StyleOptions.h"
#include "style/StyleScaling.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QPushButton>
#include <QSlider>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tavro::Style {

namespace {

constexpr int kSizeGripPictureInset = 5;

int odd(int x) {
  return x | 1;
}

struct CustomRect {
  double x, y, w, h;
  bool scaleX, scaleY, scaleSize;
};

// SE_CustomBase + 1 to + 10; "u" marks the values that follow the
// interface scale.
const CustomRect kCustomRects[10] = {
    {2, 3, 39, 39, true, true, true},    {21, 23, 38, 38, true, true, true}, {1, 48, 9, 9, true, true, true},
    {7, 53, 8, 8, true, true, true},     {42, 1, 25, 22, true, true, false}, {2, 2, 19, 19, true, true, true},
    {16, 16, 18, 18, true, true, true},  {1, 24, 7, 7, true, true, true},    {5, 28, 6, 6, true, true, true},
    {24, 0, 14, 14, true, false, false},
};

QRect tabButtonRect(const QStyle* style, const QStyleOptionTab* tab, bool left, const QWidget* widget) {
  int vs = style->pixelMetric(QStyle::PM_TabBarTabShiftVertical, tab, widget);
  const int hs = style->pixelMetric(QStyle::PM_TabBarTabShiftHorizontal, tab, widget);
  if (isSouthTab(tab->shape)) vs = -vs;
  int hShift, vShift;
  if (isVerticalTab(tab->shape)) {
    hShift = -vs;
    vShift = -hs;
  } else {
    hShift = hs;
    vShift = vs;
  }
  if (isWestTab(tab->shape)) hShift = -hShift;
  if (tab->state & QStyle::State_Selected) hShift = vShift = 0;
  const QSize button = left ? tab->leftButtonSize : tab->rightButtonSize;
  const int bw = button.width(), bh = button.height();
  const QRect& r = tab->rect;
  const int midHeight = int(std::ceil(float(r.height() + vShift - bh) / 2.0f));
  const int midWidth = (r.width() + hShift - bw) / 2;
  const int pad = int(4 * uiScale());
  if (isVerticalTab(tab->shape)) {
    const bool atTop = (left && isWestTab(tab->shape)) ||
                       (!left && (tab->shape == QTabBar::RoundedEast || tab->shape == QTabBar::TriangularEast));
    if (atTop) return QRect(midWidth, r.bottom() - pad - bh + 1, bw, bh);
    return QRect(midWidth, r.top() + pad, bw, bh);
  }
  const QRect result = left ? QRect(r.left() + pad, midHeight, bw, bh) : QRect(r.right() - pad - bw, midHeight, bw, bh);
  return QStyle::visualRect(tab->direction, tab->rect, result);
}

}  // namespace

void tabLayout(const QStyle* style, const QStyleOptionTab* option, const QWidget* widget, QRect* textRect,
               QRect* iconRect) {
  const QRect& rect = option->rect;
  const bool vertical = isVerticalTab(option->shape);
  const bool rounded = isRoundedTab(option->shape);
  QRect tr = vertical ? QRect(0, 0, rect.height(), rect.width()) : rect;
  int vShift = style->pixelMetric(QStyle::PM_TabBarTabShiftVertical, option, widget);
  const int hShift = style->pixelMetric(QStyle::PM_TabBarTabShiftHorizontal, option, widget);
  const int hSpace = style->pixelMetric(QStyle::PM_TabBarTabHSpace, option, widget);
  const int vSpace = style->pixelMetric(QStyle::PM_TabBarTabVSpace, option, widget);
  const int hPad = rounded ? hSpace / 2 : 2;
  if (isSouthTab(option->shape)) vShift = -vShift;
  tr.setTop(tr.top() + vShift - vSpace / 2);
  tr.setBottom(tr.bottom() + vSpace / 2);
  if (rounded && (option->state & QStyle::State_Selected)) {
    tr.setTop(tr.top() - vShift);
    tr.setRight(tr.right() - hShift);
  }
  const int pad = int(4.0 * uiScale());
  auto extent = [&](const QSize& button) {
    if (button.width() < 1 || button.height() < 1) return pad;
    return (vertical ? button.height() : button.width()) + 2 * pad;
  };
  int leftExtent = extent(option->leftButtonSize);
  const int rightExtent = extent(option->rightButtonSize);
  QRect icon;
  if (!option->icon.isNull()) {
    QSize size = option->iconSize;
    if (size.width() < 0 || size.height() < 0) {
      const int small = style->pixelMetric(QStyle::PM_SmallIconSize, option, widget);
      size = QSize(small, small);
    }
    const QSize actual =
        option->icon.actualSize(size, (option->state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled,
                                (option->state & QStyle::State_Selected) ? QIcon::On : QIcon::Off);
    const int cy = (tr.top() + tr.bottom()) / 2;
    icon = QRect(tr.left() + leftExtent, cy - actual.height() / 2 + 1, actual.width(), actual.height());
    if (!vertical) icon = QStyle::visualRect(option->direction, option->rect, icon);
    leftExtent += actual.width() + pad;
  }
  tr.setLeft(tr.left() + std::max(hPad, leftExtent));
  tr.setRight(tr.right() - std::max(hPad, rightExtent));
  if (!vertical) tr = QStyle::visualRect(option->direction, option->rect, tr);
  if (textRect) *textRect = tr;
  if (iconRect) *iconRect = icon;
}

QRect TavroStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const {
  if (!option) return QRect();
  const QRect& rect = option->rect;
  switch (element) {
  case SE_RadioButtonIndicator: {
    QRect r = visualRect(option->direction, rect, QCommonStyle::subElementRect(element, option, widget));
    r.adjust(0, 0, 1, 1);
    return visualRect(option->direction, rect, r);
  }
  case SE_ProgressBarGroove:
  case SE_ProgressBarContents:
  case SE_ProgressBarLabel: return rect;
  case SE_HeaderLabel:
    return visualRect(option->direction, rect,
                      QCommonStyle::subElementRect(element, option, widget).adjusted(1, 0, -1, 0));
  case SE_TabWidgetTabContents: {
    const auto* frame = optionOf<QStyleOptionTabWidgetFrame>(option, QStyleOption::SO_TabWidgetFrame, 2);
    if (!frame) return QRect();
    const QRect pane = QCommonStyle::subElementRect(SE_TabWidgetTabPane, option, widget);
    if (frame->lineWidth <= 0) return pane;
    if (widgetShape(widget) == QLatin1String(Shape::ScrollOver)) return pane.adjusted(0, 1, 0, 0);
    return pane.adjusted(2, 2, -2, -2);
  }
  case SE_GroupBoxLayoutItem: {
    const auto* box = optionOf<QStyleOptionGroupBox>(option, QStyleOption::SO_GroupBox, 1);
    if (!box) return QRect();
    QRect r = rect;
    if (box->subControls & (SC_GroupBoxCheckBox | SC_GroupBoxLabel)) r.setTop(r.top() + 2);
    return visualRect(option->direction, rect, r);
  }
  case SE_TabBarTabLeftButton:
  case SE_TabBarTabRightButton: {
    const auto* tab = optionOf<QStyleOptionTab>(option, QStyleOption::SO_Tab, 3);
    return tab ? tabButtonRect(proxy(), tab, element == SE_TabBarTabLeftButton, widget) : QRect();
  }
  case SE_TabBarTabText: {
    const auto* tab = optionOf<QStyleOptionTab>(option, QStyleOption::SO_Tab, 3);
    if (!tab) return QRect();
    QStyleOptionTab copy(*tab);
    QRect text;
    tabLayout(this, &copy, widget, &text, nullptr);
    return text;
  }
  case SE_ToolBarHandle: {
    if (option->version < 1) return QRect();
    if (option->type == QStyleOption::SO_ToolBar) return QCommonStyle::subElementRect(element, option, widget);
    const QMargins m = widget ? widget->contentsMargins() : QMargins();
    const int e = pixelMetric(PM_ToolBarHandleExtent);
    const int l = m.left(), t = m.top();
    if (option->state & State_Horizontal) return corners(l, t, l + e - 1, t + rect.height() - 1 - m.bottom());
    return corners(l, t, l + rect.width() - 1 - m.right(), t + e - 1);
  }
  default: break;
  }
  const int n = int(element) - int(SE_CustomBase);
  if (n >= 1 && n <= kCustomSubElementCount) {
    if (!isComplexOption(option)) return QRect();
    const double u = uiScale();
    const CustomRect& c = kCustomRects[n - 1];
    return QRect(c.scaleX ? int(c.x * u) : int(c.x), c.scaleY ? int(c.y * u) : int(c.y),
                 c.scaleSize ? int(c.w * u) : int(c.w), c.scaleSize ? int(c.h * u) : int(c.h));
  }
  return QCommonStyle::subElementRect(element, option, widget);
}

QRect TavroStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                                 const QWidget* widget) const {
  const QRect r0 = QCommonStyle::subControlRect(control, option, subControl, widget);
  const QRect& rect = option->rect;
  const int x1 = rect.left(), y1 = rect.top(), x2 = rect.right(), y2 = rect.bottom();
  const int w = rect.width(), h = rect.height();
  switch (control) {
  case CC_SpinBox: {
    const auto* spin = optionOf<QStyleOptionSpinBox>(option, QStyleOption::SO_SpinBox, 1);
    if (!spin) return r0;
    const int fw = spin->frame ? pixelMetric(PM_SpinBoxFrameWidth, option, widget) : 1;
    const int bw = odd(scaledInt(18));
    const bool noButtons = spin->buttonSymbols == QAbstractSpinBox::NoButtons;
    switch (subControl) {
    case SC_SpinBoxEditField:
      return visualRect(option->direction, rect, corners(x1 + fw, y1 + fw, x2 - (noButtons ? fw : bw), y2 - fw));
    case SC_SpinBoxUp:
      if (noButtons) return QRect();
      return visualRect(option->direction, rect, corners(x2 - bw + 1, y1, x2, y1 + h / 2 - 1));
    case SC_SpinBoxDown:
      if (noButtons) return QRect();
      return visualRect(option->direction, rect, corners(x2 - bw + 1, y1 + h / 2, x2, y2));
    default: return rect;
    }
  }
  case CC_ComboBox: {
    if (!optionOf<QStyleOptionComboBox>(option, QStyleOption::SO_ComboBox, 1)) return r0;
    const int a = odd(scaledInt(19));
    if (subControl == SC_ComboBoxEditField) {
      const int f = pixelMetric(PM_DefaultFrameWidth);
      return visualRect(option->direction, rect, corners(x1 + f, y1 + f, x2 - a - f, y2 - f));
    }
    if (subControl == SC_ComboBoxArrow) return visualRect(option->direction, rect, corners(x2 - a + 1, y1, x2, y2));
    return r0;
  }
  case CC_ScrollBar: {
    const auto* bar = optionOf<QStyleOptionSlider>(option, QStyleOption::SO_Slider, 1);
    if (!bar) return r0;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int e = pixelMetric(PM_ScrollBarExtent, option, widget);
    const int o = widgetShape(widget) == QLatin1String(Shape::ScrollOver) ? 1 : 0;
    const int length = horizontal ? w : h;
    const int maxLen = length - 2 * e;
    const int sliderLen = scrollBarSliderLength(bar, maxLen, pixelMetric(PM_ScrollBarSliderMin, option, widget));
    const int pos = e + sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, maxLen - sliderLen,
                                                bar->upsideDown);
    const bool enabled = option->state & State_Enabled;
    const int mid = enabled ? pos + sliderLen / 2 : length / 2;
    // Along the bar: start and end coordinates; across it the rectangle
    // keeps its own edges.
    const int a1 = horizontal ? x1 : y1;
    const int a2 = horizontal ? x2 : y2;
    auto along = [&](int from, int to) { return horizontal ? corners(from, y1, to, y2) : corners(x1, from, x2, to); };
    QRect result;
    switch (subControl) {
    case SC_ScrollBarSubLine: result = along(a1, a1 + e - 1); break;
    case SC_ScrollBarAddLine: result = along(a2 - e - o + 1, a2); break;
    case SC_ScrollBarSubPage: result = along(a1 + e, a1 + mid - 1); break;
    case SC_ScrollBarAddPage: result = along(a1 + mid, a2 - e - o); break;
    case SC_ScrollBarSlider: result = enabled ? along(a1 + pos, a1 + pos + sliderLen - 1) : QRect(); break;
    case SC_ScrollBarGroove: result = along(a1 + e, a2 - e); break;
    default: return r0;
    }
    if (result.left() <= result.right() && result.top() <= result.bottom())
      return visualRect(option->direction, rect, result);
    return result;
  }
  case CC_Slider: {
    const auto* slider = optionOf<QStyleOptionSlider>(option, QStyleOption::SO_Slider, 1);
    if (!slider) return r0;
    const bool horizontal = slider->orientation == Qt::Horizontal;
    const int t = pixelMetric(PM_SliderTickmarkOffset, option, widget);
    const int c = pixelMetric(PM_SliderControlThickness, option, widget);
    const int k = pixelMetric(PM_SliderThickness, option, widget);
    const int half = (k - c) / 2;
    const QSize cs = sizeFromContents(CT_Slider, option, QSize(w, h), widget);
    int a = horizontal ? y1 : x1;
    const int d = horizontal ? h - cs.height() : w - cs.width();
    if (d > 1) a += d / 2;
    if (subControl == SC_SliderGroove) {
      const int off = t != 0 ? t : half;
      return horizontal ? corners(x1, a + off, x2, a + off + c - 1) : corners(a + off, y1, a + off + c - 1, y2);
    }
    if (subControl == SC_SliderHandle) {
      const int len = pixelMetric(PM_SliderLength, option, widget);
      const int p = sliderPositionFromValue(slider->minimum, slider->maximum, slider->sliderPosition,
                                            pixelMetric(PM_SliderSpaceAvailable, option, widget), slider->upsideDown);
      const int cross = t > 0 ? t - half : t;
      return horizontal ? QRect(x1 + p, a + cross, len, k) : QRect(a + cross, y1 + p, k, len);
    }
    return r0;
  }
  case CC_GroupBox: {
    const auto* box = optionOf<QStyleOptionGroupBox>(option, QStyleOption::SO_GroupBox, 1);
    if (!box) return r0;
    switch (subControl) {
    case SC_GroupBoxCheckBox:
    case SC_GroupBoxLabel: {
      QFont bold = widget ? widget->font() : QFont();
      bold.setWeight(75);
      const QFontMetrics fm(bold);
      const int fh = fm.height();
      const int tw = fm.size(Qt::TextShowMnemonic, box->text + QLatin1Char(' ')).width();
      const int m = scaledInt(8);
      const QRect band = corners(x1 + m, y1, x2 - m, y1 + fh - 1);
      const bool checkable = box->subControls & SC_GroupBoxCheckBox;
      const int iw = proxy()->pixelMetric(PM_IndicatorWidth, option, widget);
      const int cw = checkable ? iw + proxy()->pixelMetric(PM_CheckBoxLabelSpacing, option, widget) - 1 : 0;
      const QRect rr = alignedRect(option->direction, box->textAlignment, QSize(cw + tw, fh), band);
      if (!checkable) return rr;
      if (subControl == SC_GroupBoxCheckBox) {
        const int ih = proxy()->pixelMetric(PM_IndicatorHeight, option, widget);
        const int x = option->direction == Qt::LeftToRight ? rr.left() : rr.right() - iw;
        return QRect(x, rr.top() + (fh - ih) / 2, iw, ih);
      }
      if (option->direction == Qt::LeftToRight)
        return corners(rr.left() + cw - 2, rr.top(), rr.right() - 2, rr.bottom());
      return corners(rr.left(), rr.top(), rr.right() - cw, rr.bottom());
    }
    case SC_GroupBoxFrame:
    case SC_GroupBoxContents: {
      int th = 0, topMargin = 0;
      if (!box->text.isEmpty() || (box->subControls & SC_GroupBoxCheckBox)) {
        th = option->fontMetrics.height();
        const int va = proxy()->styleHint(SH_GroupBox_TextLabelVerticalAlignment, option, widget);
        topMargin = (va & Qt::AlignVCenter) ? th / 2 : (va & Qt::AlignTop) ? th : 0;
      }
      if (subControl == SC_GroupBoxFrame) return corners(x1, topMargin, x2, y2);
      int fw = 0;
      if (!(widget && widget->inherits("Q3GroupBox")) && !(box->features & QStyleOptionFrame::Flat))
        fw = proxy()->pixelMetric(PM_DefaultFrameWidth, option, widget);
      return corners(x1 + fw, th + fw, x2 - fw, y2 - fw);
    }
    default: return r0;
    }
  }
  default: return r0;
  }
}

QStyle::SubControl TavroStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                     const QPoint& position, const QWidget* widget) const {
  if (optionOf<QStyleOptionSlider>(option, QStyleOption::SO_Slider, 1)) {
    if (control == CC_ScrollBar) {
      if (subControlRect(control, option, SC_ScrollBarSlider, widget).contains(position)) return SC_ScrollBarSlider;
    } else if (control == CC_Slider) {
      const QRect handle = subControlRect(control, option, SC_SliderHandle, widget);
      if (handle.isValid() && handle.contains(position)) return SC_SliderHandle;
      const QRect groove = subControlRect(control, option, SC_SliderGroove, widget);
      if (groove.isValid() && groove.contains(position)) return SC_SliderGroove;
    }
  }
  return QCommonStyle::hitTestComplexControl(control, option, position, widget);
}

QSize TavroStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                   const QWidget* widget) const {
  const QSize s0 = QCommonStyle::sizeFromContents(type, option, contentsSize, widget);
  const int w0 = s0.width(), h0 = s0.height();
  const int cw = contentsSize.width();
  const QString shape = widgetShape(widget);
  switch (type) {
  case CT_PushButton: {
    int width = cw;
    if (auto* button = qobject_cast<const QPushButton*>(widget); button && !button->text().isEmpty())
      width += scaledInt(10);
    width += scaledInt(shape == QLatin1String(Shape::PushLeft) ? 1 : 10);
    width += scaledInt(shape == QLatin1String(Shape::PushRight) ? 1 : 10);
    return QSize(std::max(width, scaledInt(50)), odd(scaledInt(18)));
  }
  case CT_ToolButton: {
    auto* button = qobject_cast<const QAbstractButton*>(widget);
    const bool ownShape = shape == QLatin1String(Shape::None) || shape == QLatin1String(Shape::ToolType) ||
                          shape == QLatin1String(Shape::ToolButton) || shape == QLatin1String(Shape::AboutButton);
    if (!button || !ownShape) return s0;
    QSize size;
    if (!button->icon().isNull()) {
      size = button->icon().actualSize(QSize(512, 512), QIcon::Normal, QIcon::Off);
      if (size.width() < 0 || size.height() < 0) size = button->iconSize();
    } else if (!button->text().isEmpty()) {
      return s0;
    } else {
      size = button->iconSize();
    }
    if (auto* tool = qobject_cast<const QToolButton*>(widget);
        tool && tool->popupMode() == QToolButton::MenuButtonPopup)
      size.rwidth() += pixelMetric(PM_MenuButtonIndicator, option, widget);
    return size;
  }
  case CT_ComboBox: return QSize(w0, odd(scaledInt(19)));
  case CT_Splitter: {
    const int side = std::max(3, pixelMetric(PM_SplitterWidth, option, widget));
    return QSize(side, side);
  }
  case CT_ProgressBar: {
    const auto* bar = optionOf<QStyleOptionProgressBar>(option, QStyleOption::SO_ProgressBar, 2);
    if (!bar) return s0;
    const int q = int(18 * scale() + 1);
    return bar->orientation == Qt::Horizontal ? QSize(w0, q) : QSize(q, h0);
  }
  case CT_MenuItem: {
    const auto* item = optionOf<QStyleOptionMenuItem>(option, QStyleOption::SO_MenuItem, 1);
    if (!item) return s0;
    const int fh = item->fontMetrics.height();
    int height;
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
      height = item->text.isEmpty() ? 2 : item->fontMetrics.lineSpacing();
    } else if (!item->icon.isNull()) {
      const int small = proxy()->pixelMetric(PM_SmallIconSize, option, widget);
      const int ih = item->icon.actualSize(QSize(small, small), QIcon::Normal, QIcon::Off).height();
      height = std::max(scaledInt(6) + fh, ih + 2 * scaledInt(2));
    } else {
      height = scaledInt(6) + fh;
    }
    int width = cw;
    if (item->text.contains(QLatin1Char('\t'))) width += scaledInt(12);
    if (item->menuItemType == QStyleOptionMenuItem::DefaultItem) {
      QFont bold = item->font;
      bold.setWeight(75);
      width += QFontMetrics(bold).horizontalAdvance(item->text) -
               QFontMetrics(item->font).horizontalAdvance(item->text);
    }
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) width += (height - 4) / 2 + 8;
    if (shape == QLatin1String(Shape::ToolType) || shape == QLatin1String(Shape::ToolButton) ||
        shape == QLatin1String(Shape::IconMenu))
      width += std::max(item->maxIconWidth - scaledInt(4), pixelMetric(PM_SmallIconSize, option, widget));
    else
      width += std::max(scaledInt(14), item->maxIconWidth);
    if (!item->text.isEmpty()) width += scaledInt(6);
    return QSize(width, height);
  }
  case CT_MenuBarItem:
    if (w0 > 0 && h0 > 0) return QSize(w0 + scaledInt(12), h0 + scaledInt(6));
    return s0;
  case CT_Slider: {
    const auto* slider = optionOf<QStyleOptionSlider>(option, QStyleOption::SO_Slider, 1);
    if (!slider) return s0;
    return sliderSizeFromContents(this, slider, s0, widget);
  }
  case CT_ScrollBar: {
    const auto* bar = optionOf<QStyleOptionSlider>(option, QStyleOption::SO_Slider, 1);
    if (!bar) return s0;
    const int e = pixelMetric(PM_ScrollBarExtent, option, widget);
    const int m = pixelMetric(PM_ScrollBarSliderMin, option, widget);
    return bar->orientation == Qt::Horizontal ? QSize(m + 2 * e, e) : QSize(e, m + 2 * e);
  }
  case CT_SpinBox: {
    const auto* spin = optionOf<QStyleOptionSpinBox>(option, QStyleOption::SO_SpinBox, 1);
    if (!spin) return s0;
    const int tw = spin->fontMetrics.horizontalAdvance(QStringLiteral("1000"));
    const int bh = odd(scaledInt(18));
    QStyleOptionSpinBox copy(*spin);
    copy.rect = QRect(spin->rect.x(), spin->rect.y(), tw + 37, bh + 6);
    const QRect edit1 = subControlRect(CC_SpinBox, &copy, SC_SpinBoxEditField, widget);
    copy.rect = QRect(spin->rect.x(), spin->rect.y(), 2 * tw - edit1.width() + 39, 2 * bh - edit1.height() + 6);
    const QRect edit2 = subControlRect(CC_SpinBox, &copy, SC_SpinBoxEditField, widget);
    const int fw = spin->frame ? proxy()->pixelMetric(PM_SpinBoxFrameWidth, option, widget) : 0;
    return QSize(std::max(3 * tw - edit1.width() - edit2.width() + 41, cw + bh + 2 * fw), bh);
  }
  case CT_SizeGrip: {
    QPixmap picture;
    if (!resourcePixmap("skin/statusbar-resizeico.png", &picture)) return s0;
    return QSize(picture.width(), picture.height() - kSizeGripPictureInset);
  }
  case CT_HeaderSection: {
    const auto* header = optionOf<QStyleOptionHeader>(option, QStyleOption::SO_Header, 1);
    if (!header) return s0;
    QStyleOptionHeader copy(*header);
    copy.icon = QIcon();
    return QCommonStyle::sizeFromContents(type, &copy, contentsSize, widget);
  }
  default: return s0;
  }
}

}  // namespace Tavro::Style

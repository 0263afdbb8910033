// The modern style's sub-control and sub-element rectangles and its tab
// layout.
#include "style/ModernStyle.h"

#include "style/StyleHelpers.h"
#include "style/StyleOptions.h"
#include "style/StyleScaling.h"

#include <QStyleOption>
#include <QTabBar>

#include <algorithm>
#include <cstdint>

namespace Tavro::Style {

namespace {

// Works out where the parts of complex controls, tabs, headers and tool bar handles lie.
// subControlRect replaces Qt's common rectangles for spin boxes, combo boxes, scroll bars and
// sliders; subElementRect answers numbered layout rectangles from a table first, then a few named
// elements. Both read sizes through pixelMetric and pass the controls or elements they do not
// handle to TavroStyle. Tab text is placed by tabLayout, which works in turned coordinates for
// vertical tabs.
constexpr double kSpinArrowWidth = 16.0;  // the drop-down button of "SpinBoxDownArrow", times the scale
constexpr int kSpinArrowEditGap = 6;
constexpr double kComboArrowWidth = 16.0;
constexpr int kHeaderRaise = 4;
constexpr int kTabPad = 4;
constexpr int kTabMinInset = 2;

// One rectangle at scale 1. The position is multiplied by uiScale() and cut to an int, and so is
// the size unless fixedSize is set. At scale 2 the entry {42, 1, 25, 22, true} gives position 84,
// 2 with its size still 25 by 22.
struct CustomRect {
  double x, y, w, h;
  bool fixedSize;  // width and height in pixels, not scaled
};

// SE_CustomBase + 1 to + 10: two sizes of the colour-pair layout.
const CustomRect kCustomRects[] = {
    {2, 3, 39, 39, false}, {21, 23, 38, 38, false}, {1, 48, 9, 9, false}, {7, 53, 8, 8, false}, {42, 1, 25, 22, true},
    {2, 2, 19, 19, false}, {16, 16, 18, 18, false}, {1, 24, 7, 7, false}, {5, 28, 6, 6, false}, {23, 0, 14, 14, true},
};

}  // namespace

// The four controls tested below start from QCommonStyle's rectangle, skipping TavroStyle, and it
// stays the answer when the option has the wrong type. visualRect mirrors a left-to-right result
// inside the option's rectangle for right-to-left layouts; slider rectangles do not go through it.
QRect ModernStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                                  const QWidget* widget) const {
  if (control != CC_SpinBox && control != CC_ComboBox && control != CC_ScrollBar && control != CC_Slider)
    return TavroStyle::subControlRect(control, option, subControl, widget);
  const QRect common = QCommonStyle::subControlRect(control, option, subControl, widget);
  const QRect r = option ? option->rect : QRect();
  const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
  switch (control) {
  case CC_SpinBox: {
    const auto* spin = optionOf<QStyleOptionSpinBox>(option, QStyleOption::SO_SpinBox, 1);
    if (!spin) return common;
    const int fw = spin->frame ? pixelMetric(PM_SpinBoxFrameWidth, option, widget) : 1;
    QRect result = common;
    if (!flag(widget, Shape::SpinBoxDownArrow)) {
      switch (subControl) {
      case SC_SpinBoxEditField: result = corners(x1 + fw, y1 + fw - 2, x2 - fw, y2 - fw); break;
      case SC_SpinBoxUp:
      case SC_SpinBoxDown:
      case SC_SpinBoxFrame: result = r; break;
      default: return common;
      }
    } else {
      const int d = int(scaled(kSpinArrowWidth));
      switch (subControl) {
      case SC_SpinBoxUp: return QRect();
      case SC_SpinBoxDown: result = QRect(x2 - d - fw - x1 + 2, fw - 2, r.height(), r.height()); break;
      // At scale 1 a framed 100 by 23 spin box at the origin has fw 2 and d 16, so the edit field
      // runs from x 8 to 81 and from y 0 to 20.
      case SC_SpinBoxEditField: result = corners(x1 + fw + kSpinArrowEditGap, y1 + fw - 2, x2 - d - fw, y2 - fw); break;
      case SC_SpinBoxFrame: result = r; break;
      default: return common;
      }
    }
    return visualRect(option->direction, r, result);
  }
  case CC_ComboBox: {
    if (!optionOf<QStyleOptionComboBox>(option, QStyleOption::SO_ComboBox, 1)) return common;
    const int arrow = qRound(scaled(kComboArrowWidth));
    switch (subControl) {
    case SC_ComboBoxArrow:
      return visualRect(option->direction, r, corners(x2 - arrow, y1 + qRound(scale()), x2 - 1, y2 - qRound(scale())));
    case SC_ComboBoxEditField: {
      const int f = pixelMetric(PM_DefaultFrameWidth);
      return visualRect(option->direction, r, corners(x1 + f, y1 + f, x2 - arrow, y2 - f));
    }
    case SC_ComboBoxFrame: return r;
    default: return common;
    }
  }
  case CC_ScrollBar: {
    const QStyleOptionSlider* bar = sliderOption(option);
    if (!bar) return common;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? r.width() : r.height();
    const int sliderLen = scrollBarSliderLength(bar, length, pixelMetric(PM_ScrollBarSliderMin, option, widget));
    // The slider can travel length - sliderLen pixels. In a bar of 200 with a slider of 50,
    // position 50 in a range of 0 to 100 gives start 75, and the slider covers 75 to 124.
    const int start =
        sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - sliderLen, bar->upsideDown);
    QRect result;
    switch (subControl) {
    case SC_ScrollBarAddLine:
    case SC_ScrollBarSubLine: return QRect();
    case SC_ScrollBarSlider:
      // A disabled bar has no slider to draw or grab.
      if (!(bar->state & State_Enabled)) return QRect();
      result = horizontal ? corners(x1 + start, y1 + 1, x1 + start + sliderLen - 1, y2 - 1)
                          : corners(x1 + 1, y1 + start, x2 - 1, y1 + start + sliderLen - 1);
      break;
    case SC_ScrollBarGroove: result = r; break;
    default: result = common; break;
    }
    return result.isValid() ? visualRect(option->direction, r, result) : result;
  }
  case CC_Slider: {
    const QStyleOptionSlider* slider = sliderOption(option);
    if (!slider) return common;
    const int len = pixelMetric(PM_SliderLength, option, widget);
    const int thick = pixelMetric(PM_SliderThickness, option, widget);
    const bool horizontal = slider->orientation == Qt::Horizontal;
    switch (subControl) {
    case SC_SliderGroove: return horizontal ? corners(x1, y1, x2, y1 + thick - 1) : corners(x1, y1, x1 + thick - 1, y2);
    case SC_SliderHandle: {
      // Centres the square handle across the groove: at scale 1, (15 - 13) / 2 leaves 1 pixel on
      // each side.
      const int off = (thick - len) / 2;
      // PM_SliderSpaceAvailable is the length less the handle, so the last value still ends inside
      // the groove.
      const int pos = sliderPositionFromValue(slider->minimum, slider->maximum, slider->sliderPosition,
                                              pixelMetric(PM_SliderSpaceAvailable, option, widget), slider->upsideDown);
      return horizontal ? QRect(x1 + pos, y1 + off, len, len) : QRect(x1 + off, y1 + pos, len, len);
    }
    default: return common;
    }
  }
  default: return common;
  }
}

// Elements above SE_CustomBase are looked up by number, so kCustomRects must hold at least
// kCustomSubElementCount entries in that order. The named elements return an empty rectangle when
// the option they need is missing.
QRect ModernStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const {
  const int n = int(element) - int(SE_CustomBase);
  if (n >= 1 && n <= kCustomSubElementCount) {
    if (!isComplexOption(option)) return QRect();
    const double s = uiScale();
    const CustomRect& c = kCustomRects[n - 1];
    return c.fixedSize ? QRect(int(c.x * s), int(c.y * s), int(c.w), int(c.h))
                       : QRect(int(c.x * s), int(c.y * s), int(c.w * s), int(c.h * s));
  }
  switch (element) {
  case SE_HeaderLabel: {
    if (!option) return QRect();
    QRect label = QCommonStyle::subElementRect(element, option, widget).adjusted(1, 0, -1, 0);
    if (parentFlag(widget, "noDownBorder")) label.setTop(label.top() - kHeaderRaise);
    return visualRect(option->direction, option->rect, label);
  }
  case SE_TabWidgetTabContents: {
    const auto* frame = optionOf<QStyleOptionTabWidgetFrame>(option, QStyleOption::SO_TabWidgetFrame, 1);
    if (!frame) return QRect();
    QRect pane = QCommonStyle::subElementRect(SE_TabWidgetTabPane, option, widget);
    // With no frame line the page fills the pane. Otherwise room is left for the lines: 1 pixel at
    // the top for ScrollOver, 2 at top and bottom for rawDialogTabs, which has lines on just those
    // edges, and 2 all round for the rest.
    if (frame->lineWidth < 1) return pane;
    if (widgetShape(widget) == QLatin1String(Shape::ScrollOver)) return pane.adjusted(0, 1, 0, 0);
    if (flag(widget, "rawDialogTabs")) return pane.adjusted(0, 2, 0, -2);
    return pane.adjusted(2, 2, -2, -2);
  }
  case SE_TabBarTabText: {
    const auto* tab = optionOf<QStyleOptionTab>(option, QStyleOption::SO_Tab, 1);
    if (!tab) return QRect();
    QStyleOptionTab copy(*tab);
    QRect text;
    tabLayout(&copy, widget, &text, nullptr);
    return visualRect(option->direction, option->rect, text);
  }
  case SE_ToolBarHandle: {
    if (!option) return QRect();
    if (option->type == QStyleOption::SO_ToolBar)
      return visualRect(option->direction, option->rect, QCommonStyle::subElementRect(element, option, widget));
    const QRect& r = option->rect;
    const int e = pixelMetric(PM_ToolBarHandleExtent, option, widget) - 1;
    const QRect handle = (option->state & State_Horizontal)
                             ? corners(r.left() + 1, r.top() + 1, r.left() + e, r.bottom() - 1)
                             : corners(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + e);
    return visualRect(option->direction, r, handle);
  }
  default: break;
  }
  return TavroStyle::subElementRect(element, option, widget);
}

// Places the text and icon of one tab. The option must not be null, but either output pointer may
// be. iconRect is left untouched when the tab has no icon, so the caller has to initialise it. For
// a vertical tab both results are in a turned frame, with its origin at 0, 0 and the tab's height
// as its width.
void ModernStyle::tabLayout(const QStyleOptionTab* option, const QWidget* widget, QRect* textRect,
                            QRect* iconRect) const {
  const QRect& rect = option->rect;
  const bool vertical = isVerticalTab(option->shape);
  QRect tr = vertical ? QRect(0, 0, rect.height(), rect.width()) : rect;
  int dv = pixelMetric(PM_TabBarTabShiftVertical, option, widget);
  if (isSouthTab(option->shape)) dv = -dv;
  const int vp = pixelMetric(PM_TabBarTabVSpace, option, widget) / 2;
  // Half the vertical space is added above and below, so the text box grows around the same
  // centre. A rounded tab at scale 1 has 12, which moves the top up by 6 and the bottom down by 6.
  tr.setTop(tr.top() + dv - vp);
  tr.setBottom(tr.bottom() + vp);
  const int m = int(kTabPad * uiScale());
  // Space to keep free at one end: the pad alone without a button, otherwise the button with a pad
  // on both sides, so a 16 pixel button takes 24 at scale 1. Vertical tabs use the button's height
  // because their text runs along the tab's height.
  auto inset = [&](const QSize& button) {
    if (button.width() < 1 || button.height() < 1) return m;
    return (vertical ? button.height() : button.width()) + 2 * m;
  };
  int left = inset(option->leftButtonSize);
  const int right = inset(option->rightButtonSize);
  if (!option->icon.isNull()) {
    QSize size = option->iconSize;
    if (size.width() < 0 || size.height() < 0) {
      const int small = pixelMetric(PM_SmallIconSize);
      size = QSize(small, small);
    }
    const QSize actual = option->icon.actualSize(size,
                                                 (option->state & State_Enabled) ? QIcon::Normal : QIcon::Disabled,
                                                 (option->state & State_Selected) ? QIcon::On : QIcon::Off);
    const int x = parentFlag(widget, "leftTabHeaderIcon") ? tr.left() + left
                                                          : (tr.left() + tr.right()) / 2 - actual.width() / 2;
    const int cy = (tr.top() + tr.bottom()) / 2;
    QRect icon(x, cy - actual.height() / 2 + 1, actual.width(), actual.height());
    if (!vertical) icon = visualRect(option->direction, rect, icon);
    if (iconRect) *iconRect = icon;
    left += actual.width() + m;
  }
  // Without buttons or icon, a tab 120 wide at the origin gets text from x 4 to 115 at scale 1.
  tr.setRight(tr.right() - std::max(right, kTabMinInset));
  tr.setLeft(tr.left() + std::max(left, kTabMinInset));
  if (!vertical) tr = visualRect(option->direction, rect, tr);
  if (textRect) *textRect = tr;
}

}  // namespace Tavro::Style

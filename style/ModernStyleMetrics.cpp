// The modern style's pixel metrics and contents sizes.
#include "style/ModernStyle.h"

#include "style/StyleHelpers.h"
#include "style/StyleOptions.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QStyleOption>
#include <QTabBar>

#include <algorithm>

namespace Tavro::Style {

namespace {

// Answers how large things are: pixelMetric gives single distances and sizeFromContents whole
// control sizes. Both test their own cases first and leave the rest to TavroStyle.
// sizeFromContents builds on pixelMetric and on QCommonStyle's sizes, and the geometry code asks
// for the same metrics, so a changed value can move painted parts as well as size hints. Lengths
// that follow the scale go through scaledInt or scaled; plain numbers stay in pixels.
constexpr int kScrollBarExtent = 8;  // plus the two border lines and the slider's inset
constexpr int kMiniScrollBarExtent = 6;
// Added after scaling, so a normal bar is 12 pixels thick at scale 1 and 20 at scale 2.
constexpr int kScrollBarBorders = 4;
constexpr int kScrollSliderMin = 25;
constexpr int kSliderThickness = 15;
constexpr int kSliderHandle = 13;
constexpr int kMinTitleBarHeight = 30;
constexpr int kSizeGripPictureInset = 5;
constexpr int kNavigatorWidth = 40;    // PM_CustomBase + 19, times the scale
constexpr int kProgressFallback = 82;  // PM_CustomBase + 27 without a progress option
constexpr float kProgressShare = 0.25f;
constexpr int kSpinBoxMinimumMetric = 24;  // PM_CustomBase + 24: the spin box's design width
constexpr int kPushButtonPad = 10;
constexpr int kPushButtonEdgePad = 1;
constexpr int kPushButtonMinWidth = 76;
constexpr int kPushButtonHeight = 24;
constexpr int kFieldHeight = 23;
constexpr int kTwinComboExtra = 20;
constexpr int kHeaderHeight = 16;
constexpr int kMenuBarItemPad = 3;

// Raises an even number to the next odd one, 24 to 25, and leaves odd ones alone, so the length
// has a middle pixel to centre on.
int odd(int x) {
  return x | 1;
}

const QStyleOptionTab* tabOption(const QStyleOption* o) {
  return optionOf<QStyleOptionTab>(o, QStyleOption::SO_Tab, 1);
}

// The plain custom values by n (PM_CustomBase + n); 19 and 27 depend on the
// scale or the option and are answered apart.
int customValue(int n) {
  switch (n) {
  case 1:
  case 26: return 20;
  case 2:
  case 3: return 2;
  case 4:
  case 5:
  case 6:
  case 7: return 0;
  case 8:
  case 9:
  case 10: return 1;
  case 11: return 3;
  case 12:
  case 13: return 65;
  case 14: return 35;
  case 15: return 36;
  case 16: return 233;
  case 17: return 14;
  case 18: return 22;
  case 20:
  case 21: return 64;
  case 22:
  case 23: return 70;
  case 24: return 62;
  case 25: return 23;
  case 28: return 5;
  // Within 1 to 28 just 19 and 27 end up here, and pixelMetric answers those two before it calls
  // this.
  default: return -1;
  }
}

}  // namespace

// Metrics above PM_CustomBase are answered by number after the switch. The option may be null: the
// cases that read it then use a fixed fallback value.
int ModernStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  switch (metric) {
  case PM_SpinBoxFrameWidth:
  case PM_TabBarBaseOverlap: return 2;
  case PM_ScrollBarExtent: {
    const QString shape = widgetShape(widget);
    const bool narrow = shape == QLatin1String(Shape::ScrollMini) || shape == QLatin1String(Shape::ScrollMidi);
    return scaledInt(narrow ? kMiniScrollBarExtent : kScrollBarExtent) + kScrollBarBorders;
  }
  case PM_ScrollBarSliderMin: return odd(scaledInt(kScrollSliderMin));
  case PM_SliderThickness: return scaledInt(kSliderThickness);
  case PM_SliderControlThickness:
  case PM_SliderLength: return scaledInt(kSliderHandle);
  case PM_SliderTickmarkOffset:
  case PM_TabBarTabShiftVertical:
  case PM_ToolBarItemMargin: return 0;
  case PM_SliderSpaceAvailable:
    if (const QStyleOptionSlider* slider = sliderOption(option)) {
      const int length = slider->orientation == Qt::Horizontal ? slider->rect.width() : slider->rect.height();
      // This is the handle's travel. subControlRect uses it as the span, so a slider 113 wide with
      // a 13 pixel handle has positions 0 to 100.
      return length - pixelMetric(PM_SliderLength, option, widget);
    }
    return 0;
  case PM_DockWidgetSeparatorExtent:
  case PM_ToolBarHandleExtent: return 6;
  case PM_DockWidgetHandleExtent: return 20;
  case PM_DockWidgetFrameWidth:
  case PM_SplitterWidth:
  case PM_ToolBarItemSpacing: return 1;
  case PM_TabBarTabOverlap:
    if (const QStyleOptionTab* tab = tabOption(option))
      return isRoundedTab(tab->shape) ? 2 : isTriangularTab(tab->shape) ? 1 : 3;
    return 3;
  case PM_TabBarTabHSpace: return 24;
  case PM_TabBarTabVSpace:
    if (const QStyleOptionTab* tab = tabOption(option))
      return isRoundedTab(tab->shape) ? scaledInt(12) : isTriangularTab(tab->shape) ? scaledInt(6) : -1;
    // The integer division in tabLayout turns this -1 into 0, so the text box gets no extra
    // height.
    return -1;
  case PM_TitleBarHeight:
    if (widget) return std::max(QFontMetrics(widget->font()).lineSpacing(), kMinTitleBarHeight);
    if (option) return std::max(option->fontMetrics.lineSpacing(), kMinTitleBarHeight);
    return kMinTitleBarHeight;
  case PM_HeaderMargin:
  case PM_ToolBarSeparatorExtent: return 3;
  case PM_TabBarTabShiftHorizontal:
  case PM_TabBarIconSize: return 12;
  case PM_ToolBarFrameWidth: return widgetShape(widget) == QLatin1String(Shape::TopBar) ? 0 : 1;
  case PM_ToolBarExtensionExtent: return 11;
  case PM_ToolBarIconSize: return 29;
  case PM_CheckBoxLabelSpacing: return 8;
  case PM_SizeGripSize: {
    QPixmap grip;
    resourcePixmap("skin/statusbar-resizeico.png", &grip);
    // The size follows the picture, so one that is 18 pixels high gives 13.
    return grip.height() - kSizeGripPictureInset;
  }
  default: break;
  }
  const int n = int(metric) - int(PM_CustomBase);
  if (n >= 1 && n <= kCustomMetricCount) {
    if (n == 19) return scaledInt(kNavigatorWidth);
    if (n == 27) {
      if (const auto* bar = optionOf<QStyleOptionProgressBar>(option, QStyleOption::SO_ProgressBar, 1))
        return qRound(kProgressShare * float(bar->rect.width()));
      return kProgressFallback;
    }
    return customValue(n);
  }
  return TavroStyle::pixelMetric(metric, option, widget);
}

// The heights of push buttons, combo boxes and spin boxes are fixed by the design, forced odd, and
// ignore the contents. When the option is missing or of another type, these controls get
// QCommonStyle's size instead.
QSize ModernStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                    const QWidget* widget) const {
  switch (type) {
  case CT_PushButton: {
    const QSize common = QCommonStyle::sizeFromContents(type, option, contentsSize, widget);
    const auto* button = optionOf<QStyleOptionButton>(option, QStyleOption::SO_Button, 1);
    if (!button) return common;
    int w = contentsSize.width();
    const auto* push = qobject_cast<const QPushButton*>(widget);
    if (push && !push->text().isEmpty()) w = int(scaled(kPushButtonPad) + w);
    const QString shape = widgetShape(widget);
    // PushLeft and PushRight each narrow one of the two pads. At scale 1, a button with text and
    // contents 50 wide comes to 60, then to 80 with both full pads; with one narrow pad it is 71,
    // which the minimum lifts to 76.
    const double a = scaled(shape == QLatin1String(Shape::PushLeft) ? kPushButtonEdgePad : kPushButtonPad);
    const double b = scaled(shape == QLatin1String(Shape::PushRight) ? kPushButtonEdgePad : kPushButtonPad);
    return QSize(std::max(int(b) + w + int(a), scaledInt(kPushButtonMinWidth)), odd(scaledInt(kPushButtonHeight)));
  }
  case CT_ComboBox: {
    const QSize common = QCommonStyle::sizeFromContents(type, option, contentsSize, widget);
    if (!optionOf<QStyleOptionComboBox>(option, QStyleOption::SO_ComboBox, 1)) return common;
    const int w = flag(widget, "fixedWidthTwinCombo") ? int(scaled(kTwinComboExtra) + common.width()) : common.width();
    return QSize(w, odd(scaledInt(kFieldHeight)));
  }
  case CT_MenuItem: {
    const QSize common = QCommonStyle::sizeFromContents(type, option, contentsSize, widget);
    const auto* item = optionOf<QStyleOptionMenuItem>(option, QStyleOption::SO_MenuItem, 1);
    if (!item) return common;
    int w = contentsSize.width();
    // The height has to be settled first, because the room for the submenu arrow is derived from
    // it.
    int h;
    const int small = pixelMetric(PM_SmallIconSize, option, widget);
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
      h = item->text.isEmpty() ? 3 : item->fontMetrics.lineSpacing() + 1;
    } else if (!item->icon.isNull()) {
      const QSize icon = item->icon.actualSize(QSize(small, small), QIcon::Normal, QIcon::Off);
      // With a font height of 15 and an icon height of 16 at scale 1 this is max(21, 20) = 21.
      h = std::max(scaledInt(6) + item->fontMetrics.height(), icon.height() + 2 * scaledInt(2));
    } else {
      h = item->fontMetrics.height() + scaledInt(6);
    }
    // A tab character divides the label from its shortcut, and the gap between them needs room.
    if (item->text.contains(QLatin1Char('\t'))) w += scaledInt(12);
    if (item->menuItemType == QStyleOptionMenuItem::DefaultItem) {
      QFont bold = item->font;
      bold.setWeight(QFont::Bold);
      // The default item is measured in bold, so just the extra width over the normal font is
      // added.
      w += QFontMetrics(bold).horizontalAdvance(item->text) - item->fontMetrics.horizontalAdvance(item->text);
    }
    // With h = 21 this adds (21 - 4) / 2 + 8 = 16.
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) w += (h - 4) / 2 + 8;
    const QString shape = widgetShape(widget);
    const bool iconMenu = shape == QLatin1String(Shape::ToolType) || shape == QLatin1String(Shape::ToolButton) ||
                          shape == QLatin1String(Shape::IconMenu);
    // Room for the icon column: icon menus take at least a small icon's width, the others at least
    // 14 scaled pixels. It is added for items without an icon too, which keeps the texts of a menu
    // aligned.
    w += iconMenu ? std::max(item->maxIconWidth - scaledInt(4), small) : std::max(scaledInt(14), item->maxIconWidth);
    if (!item->text.isEmpty()) w += scaledInt(6);
    return QSize(w, h);
  }
  case CT_MenuBarItem: {
    const QSize common = QCommonStyle::sizeFromContents(type, option, contentsSize, widget);
    // An empty item stays empty, since padding would give it a visible area. Others grow by 12 in
    // width and 6 in height at scale 1.
    if (common.width() > 0 && common.height() > 0)
      return QSize(common.width() + int(4 * scaled(kMenuBarItemPad)),
                   common.height() + int(2 * scaled(kMenuBarItemPad)));
    return common;
  }
  case CT_Slider:
    if (const QStyleOptionSlider* slider = sliderOption(option))
      return sliderSizeFromContents(this, slider, contentsSize, widget);
    return QCommonStyle::sizeFromContents(type, option, contentsSize, widget);
  case CT_ScrollBar: {
    const QStyleOptionSlider* bar = sliderOption(option);
    if (!bar) return QCommonStyle::sizeFromContents(type, option, contentsSize, widget);
    const int e = pixelMetric(PM_ScrollBarExtent, option, widget);
    const int m = pixelMetric(PM_ScrollBarSliderMin, option, widget);
    // The bar gets one pixel thinner for each of these border flags, so a vertical bar with both
    // of its flags goes from 12 to 10 at scale 1.
    if (bar->orientation == Qt::Horizontal) return QSize(m, flag(widget, "noDownBorder") ? e - 1 : e);
    const int open = int(flag(widget, "noScrollLeftBorder")) + int(flag(widget, "noScrollRightBorder"));
    return QSize(e - open, m);
  }
  case CT_SpinBox: {
    const QSize common = QCommonStyle::sizeFromContents(type, option, contentsSize, widget);
    if (!optionOf<QStyleOptionSpinBox>(option, QStyleOption::SO_SpinBox, 1)) return common;
    // The metric is the unscaled 62, so the minimum width is 93 at scale 1.5, and a wider common
    // size wins.
    const int m = pixelMetric(PixelMetric(customMetric(kSpinBoxMinimumMetric)));
    return QSize(std::max(qRound(scale() * m), common.width()), odd(scaledInt(kFieldHeight)));
  }
  case CT_HeaderSection: {
    const QSize common = QCommonStyle::sizeFromContents(type, option, contentsSize, widget);
    // The design height, or the text's with its margins where the font is
    // taller: a header never cuts the descenders of its text ("Type").
    return QSize(common.width(), std::max(scaledInt(kHeaderHeight), common.height()));
  }
  default: break;
  }
  return TavroStyle::sizeFromContents(type, option, contentsSize, widget);
}

}  // namespace Tavro::Style

// The classic style's pixel metrics, style hints, layout spacings, item text
// and widget and application polish.
#include "style/TavroStyle.h"

#include "style/ExtendedRole.h"
#include "style/StyleHelpers.h"
#include "style/StyleOptions.h"
#include "style/StylePolish.h"
#include "style/StyleScaling.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSlider>
#include <QSplitterHandle>
#include <QStyleOption>
#include <QTabBar>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>

namespace Tavro::Style {

namespace {

// Lower limit before scaling: a font with line spacing 36 raises the title bar to 36, one with 20
// leaves it at 30, and the result is then scaled.
constexpr int kMinTitleBarHeight = 30;
constexpr int kWindowLayoutMargin = 11;
constexpr int kChildLayoutMargin = 9;
constexpr int kSizeGripPictureInset = 5;

// Sets the lowest bit, so 14 becomes 15 and 15 stays. An odd extent has a middle pixel, on which a
// symmetric arrow or grip can be centered.
int odd(int x) {
  return x | 1;
}

// Returns null unless the option is a tab option of version 3 or later, which makes the cast
// valid. Callers treat null as its own case with a default value.
const QStyleOptionTab* tabOption(const QStyleOption* o) {
  return o && o->type == QStyleOption::SO_Tab && o->version >= 3 ? static_cast<const QStyleOptionTab*>(o) : nullptr;
}

// The classic values of the custom metrics whose value is n·s, by n.
int customFactor(int n) {
  // pixelMetric settles 2 to 7, 22, 23 and 28 itself, so it does not come here for them. A number
  // without a case yields 0.
  switch (n) {
  case 1:
  case 26: return 20;
  case 8:
  case 10: return 2;
  case 9:
  case 11: return 1;
  case 12:
  case 13: return 65;
  case 14: return 35;
  case 15: return 36;
  case 16: return 133;
  case 17: return 12;
  case 18: return 16;
  case 19: return 50;
  case 20: return 71;
  case 21: return 64;
  case 24: return 54;
  case 25: return 22;
  case 27: return 82;
  default: return 0;
  }
}

}  // namespace

// Answers in three stages: the standard metrics in the switch, then the custom range above
// PM_CustomBase, then QCommonStyle. A case that breaks instead of returning hands the question on
// to the later stages. Most lengths are scaled here, but some, such as the layout margins, are
// returned as they stand.
int TavroStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  const QString shape = widgetShape(widget);
  switch (metric) {
  case PM_ButtonMargin: return scaledInt(6);
  case PM_ButtonDefaultIndicator:
  case PM_ButtonShiftHorizontal:
  case PM_ButtonShiftVertical: return 0;
  case PM_MenuButtonIndicator: return scaledInt(12);
  case PM_DefaultFrameWidth: return qobject_cast<const QMenu*>(widget) ? scaledInt(1) : scaledInt(2);
  case PM_SpinBoxFrameWidth: return scaledInt(1);
  case PM_MaximumDragDistance: return -1;
  case PM_ScrollBarExtent: {
    // The base widths 6, 10 and 14 become 7, 11 and 15 at scale 1, because odd() is applied after
    // scaling.
    const int k = shape == QLatin1String(Shape::ScrollMini) ? 6 : shape == QLatin1String(Shape::ScrollMidi) ? 10 : 14;
    return odd(scaledInt(k));
  }
  case PM_ScrollBarSliderMin: return odd(scaledInt(18));
  // Adds whole pixels on both sides of the control: at scale 1.5, int(scale()) is 1, so the total
  // grows by 2.
  case PM_SliderThickness: return pixelMetric(PM_SliderControlThickness, option, widget) + 2 * int(scale());
  case PM_SliderControlThickness: return scaledInt(6);
  case PM_SliderLength: return scaledInt(26);
  case PM_SliderTickmarkOffset: {
    const QStyleOptionSlider* slider = sliderOption(option);
    return slider && (slider->tickPosition & (QSlider::TicksAbove | QSlider::TicksBelow)) ? scaledInt(12) : 0;
  }
  case PM_SliderSpaceAvailable: {
    const QStyleOptionSlider* slider = sliderOption(option);
    if (!slider) return 0;
    const int length = slider->orientation == Qt::Horizontal ? slider->rect.width() : slider->rect.height();
    // This is the distance the handle can travel: a groove 126 long with a handle of 26 leaves
    // 100. The length follows the slider's orientation, and without a slider option the answer is
    // 0.
    return length - pixelMetric(PM_SliderLength, option, widget);
  }
  case PM_DockWidgetSeparatorExtent: return scaledInt(6);
  case PM_DockWidgetHandleExtent: return scaledInt(20);
  case PM_DockWidgetFrameWidth: return 1;
  case PM_TabBarTabOverlap: {
    const QStyleOptionTab* tab = tabOption(option);
    return scaledInt(!tab ? 3 : isRoundedTab(tab->shape) ? 2 : 1);
  }
  case PM_TabBarTabHSpace: {
    const QStyleOptionTab* tab = tabOption(option);
    return scaledInt(tab && tab->text.isEmpty() ? 6 : 24);
  }
  case PM_TabBarTabVSpace: {
    const QStyleOptionTab* tab = tabOption(option);
    return scaledInt(!tab ? 2 : isRoundedTab(tab->shape) ? 6 : 7);
  }
  case PM_TabBarBaseOverlap: return 2;
  case PM_ProgressBarChunkWidth: return scaledInt(2);
  case PM_SplitterWidth: return scaledInt(1);
  case PM_TitleBarHeight: {
    int k = kMinTitleBarHeight;
    // The widget's font takes precedence; the option's font metrics count only when there is no
    // widget.
    if (widget)
      k = std::max(k, QFontMetrics(widget->font()).lineSpacing());
    else if (option)
      k = std::max(k, option->fontMetrics.lineSpacing());
    return scaledInt(k);
  }
  case PM_MenuHMargin:
  case PM_MenuVMargin:
  case PM_MenuBarHMargin: return 0;
  case PM_MenuPanelWidth:
  case PM_MenuBarVMargin: return scaledInt(2);
  case PM_MenuBarPanelWidth: return scaledInt(1);
  case PM_MenuBarItemSpacing: return scaledInt(3);
  case PM_IndicatorWidth:
  case PM_IndicatorHeight: {
    // The indicator is as large as its picture, with no scaling applied here, so replacing the
    // picture changes the layout of check boxes. A pixmap that stays null measures 0.
    QPixmap picture;
    resourcePixmap("skin/checkbox-normal.svg", &picture);
    return metric == PM_IndicatorWidth ? picture.width() : picture.height();
  }
  case PM_ExclusiveIndicatorWidth:
  case PM_ExclusiveIndicatorHeight: {
    QPixmap picture;
    resourcePixmap("skin/radiobutton-normal.svg", &picture);
    return metric == PM_ExclusiveIndicatorWidth ? picture.width() : picture.height();
  }
  case PM_MdiSubWindowFrameWidth: return scaledInt(4);
  case PM_HeaderMargin: return scaledInt(3);
  case PM_TabBarTabShiftVertical: return 0;
  case PM_TabBarScrollButtonWidth: return scaledInt(16);
  case PM_ToolBarFrameWidth: return shape == QLatin1String(Shape::TopBar) ? 0 : scaledInt(2);
  case PM_ToolBarHandleExtent: return scaledInt(9);
  case PM_ToolBarItemSpacing: return scaledInt(1);
  case PM_ToolBarItemMargin: return 0;
  case PM_ToolBarSeparatorExtent: return scaledInt(3);
  case PM_ToolBarExtensionExtent: return scaledInt(11);
  case PM_ToolBarIconSize: return scaledInt(29);
  case PM_SmallIconSize:
    // Without a widget there is no shape to go by, so the base class gives the size. drawMenuItem
    // uses this metric as the lower limit for icon columns, so changes here also widen icon menus.
    if (!widget) break;
    if (shape == QLatin1String(Shape::IconMenu)) return scaledInt(21);
    if (shape == QLatin1String(Shape::ToolType) || shape == QLatin1String(Shape::ToolButton)) return scaledInt(29);
    return scaledInt(16);
  case PM_TabBarIconSize: return scaledInt(12);
  case PM_SizeGripSize: {
    // Without the picture, or with one too small to hold the grip, the
    // common size is used rather than a negative one.
    QPixmap picture;
    if (!resourcePixmap("skin/statusbar-resizeico.png", &picture) || picture.height() - kSizeGripPictureInset < 0)
      break;
    return scaledInt(picture.height() - kSizeGripPictureInset);
  }
  case PM_DockWidgetTitleMargin: return 2;
  case PM_MessageBoxIconSize: return scaledInt(32);
  case PM_LayoutLeftMargin:
  case PM_LayoutTopMargin:
  case PM_LayoutRightMargin:
  case PM_LayoutBottomMargin: {
    bool window = false;
    // A given option decides alone, even if the widget is a window but the option lacks
    // State_Window. The widget is asked only when the option is null.
    if (option)
      window = option->state & State_Window;
    else if (widget)
      window = widget->isWindow();
    return window ? kWindowLayoutMargin : kChildLayoutMargin;
  }
  case PM_LayoutHorizontalSpacing:
  // A negative spacing makes Qt's layouts ask layoutSpacing() for each pair of neighboring
  // controls, so a fixed value here would put those rules out of use.
  case PM_LayoutVerticalSpacing: return -1;
  default: break;
  }
  // Custom metrics are numbered from 1 above PM_CustomBase. Anything outside the range, including
  // standard metrics that broke out of the switch above, goes to the base class.
  const int n = int(metric) - int(PM_CustomBase);
  if (n >= 1 && n <= kCustomMetricCount) {
    switch (n) {
    case 2:
    case 3:
    case 28: return 0;
    case 4:
    case 5:
    case 6:
    case 7: {
      // Only a line dock's own option says which way the strip runs.
      const LineDockStyleOption* dock = customOption<LineDockStyleOption>(option);
      // This leaves only the inner switch, so without a dock option the base class answers.
      if (!dock) break;
      const bool horizontal = dock->orientation == Qt::Horizontal;
      // Metrics 4 and 6 are 1 scaled pixel for a horizontal dock, 5 and 7 for a vertical one. For
      // n = 5 and a vertical dock, alongEnds is true; for n = 4 it is false and the result is 0.
      const bool alongEnds = (n == 4 || n == 6) ? horizontal : !horizontal;
      return alongEnds ? scaledInt(1) : 0;
    }
    case 22:
    case 23: {
      const int v = pixelMetric(PixelMetric(PM_CustomBase + (n == 22 ? 20 : 21)), option, widget);
      if (v == -1) break;
      return scaledInt(v);
    }
    default: return scaledInt(customFactor(n));
    }
  }
  return QCommonStyle::pixelMetric(metric, option, widget);
}

int TavroStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const {
  switch (hint) {
  case SH_ScrollBar_MiddleClickAbsolutePosition:
  case SH_Slider_SnapToValue:
  case SH_PrintDialog_RightAlignButtons:
  case SH_FontDialog_SelectAssociatedText:
  case SH_Menu_AllowActiveAndDisabled:
  case SH_MenuBar_AltKeyNavigation:
  case SH_ComboBox_ListMouseTracking:
  case SH_Menu_MouseTracking:
  case SH_MenuBar_MouseTracking:
  case SH_ItemView_ChangeHighlightOnFocus:
  case SH_TitleBar_NoBorder:
  case SH_Slider_StopMouseOverSlider:
  case SH_ToolBox_SelectedPageTitleBold:
  case SH_TitleBar_AutoRaise:
  case SH_ItemView_ShowDecorationSelected:
  case SH_Slider_AbsoluteSetButtons:
  case SH_Slider_PageSetButtons:
  case SH_ItemView_ArrowKeysNavigateIntoChildren: return 1;
  case SH_FormLayoutFieldGrowthPolicy: return 1;
  case SH_MainWindow_SpaceBelowMenuBar:
  case SH_DialogButtonBox_ButtonsHaveIcons:
  case SH_FormLayoutWrapPolicy: return 0;
  case SH_ComboBox_Popup: {
    const bool combo = option && option->type == QStyleOption::SO_ComboBox && option->version >= 1;
    // Only a combo box that cannot be edited gets the popup hint; an editable one, a null option
    // or one of another type gives 0.
    return combo && !static_cast<const QStyleOptionComboBox*>(option)->editable ? 1 : 0;
  }
  case SH_ToolButton_PopupDelay: return 400;
  case SH_DialogButtonLayout: return 2;
  case SH_MessageBox_TextInteractionFlags: return 5;
  case SH_FormLayoutFormAlignment: return 33;
  case SH_FormLayoutLabelAlignment: return 2;
  case SH_WindowFrame_Mask: {
    // The cast gives null for missing return data or data of another type. The region is then left
    // untouched, though the hint still returns 1.
    auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(returnData);
    if (!mask || !option) return 1;
    // Complex options get an empty region rather than one with cut corners.
    if (option->version >= 1 && option->type >= QStyleOption::SO_Complex) {
      mask->region = QRegion();
      return 1;
    }
    const QRect r = option->rect;
    const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
    QRegion region(r);
    // Rounds the frame by removing three pixels at each top corner and one at each bottom corner,
    // eight in all. Each is subtracted as a region of 1 by 1.
    const QPoint corners[] = {{x1, y1},     {x1 + 1, y1}, {x2 - 1, y1}, {x2, y1},
                              {x1, y1 + 1}, {x2, y1 + 1}, {x1, y2},     {x2, y2}};
    for (const QPoint& p : corners) region -= QRegion(p.x(), p.y(), 1, 1);
    mask->region = region;
    return 1;
  }
  default: break;
  }
  return QCommonStyle::styleHint(hint, option, widget, returnData);
}

// The rules are tried from top to bottom and the first match wins, so their order is part of the
// result. Control types are single bits, so (c1 | c2) & mask asks whether either control is of a
// listed kind. The distances are not scaled.
int TavroStyle::layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
                              Qt::Orientation orientation, const QStyleOption*, const QWidget*) const {
  using P = QSizePolicy;
  const int c1 = int(control1);
  const int c2 = int(control2);
  const bool horizontal = orientation == Qt::Horizontal;
  const bool vertical = orientation == Qt::Vertical;
  if (c2 == P::ButtonBox) return 11;
  // Stands before the line edit rule on purpose of precedence: a push button beside a line edit
  // gets 10 horizontally and 9 vertically, not 7.
  if ((c1 | c2) & (P::ButtonBox | P::PushButton)) return horizontal ? 10 : 9;
  // Order of the pair matters: a radio button followed by a label gives 5 in both directions,
  // while a label followed by a radio button gives 8 horizontally and 6 vertically.
  if (c1 == P::RadioButton &&
      (c2 == P::DefaultType || c2 == P::CheckBox || c2 == P::ComboBox || c2 == P::Label || c2 == P::LineEdit ||
       c2 == P::RadioButton || c2 == P::Slider || c2 == P::SpinBox || c2 == P::ToolButton))
    return 5;
  bool skipRule6 = false;
  if (c1 == P::ToolButton && c2 == P::RadioButton) {
    if (horizontal) return 8;
    if (vertical) return 1;
    skipRule6 = true;
  } else if ((c1 == P::ToolButton && c2 == P::CheckBox) || (c1 == P::CheckBox && c2 == P::CheckBox) ||
             (c1 == P::CheckBox && c2 == P::RadioButton)) {
    if (horizontal) return 8;
    if (vertical) return 2;
    skipRule6 = true;
  }
  if (!skipRule6 && horizontal && (c2 & (P::CheckBox | P::RadioButton))) return 8;
  if ((c1 | c2) & (P::GroupBox | P::Frame | P::TabWidget)) return 11;
  if ((c1 | c2) & (P::ComboBox | P::Line | P::LineEdit | P::Slider | P::SpinBox)) return 7;
  return 6;
}

// Sets the pen from the role, applies the disabled effects if the style hints ask for them, and
// draws the text. With NoRole the painter's current pen is used and left alone. The hints are read
// through proxy(), so a proxy style can switch the effects.
void TavroStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                              const QString& text, QPalette::ColorRole textRole) const {
  if (text.isEmpty()) return;
  const QPen saved = painter->pen();
  const bool penSet = textRole != QPalette::NoRole;
  // Takes the color from the palette but keeps the width of the pen that was set.
  if (penSet) painter->setPen(QPen(palette.brush(textRole), saved.widthF()));
  const QRect r = rect.adjusted(0, -1, 0, 0);
  if (!enabled && proxy()->styleHint(SH_DitherDisabledText)) {
    QRect bounds;
    painter->drawText(r, flags, text, &bounds);
    painter->fillRect(bounds, QBrush(painter->background().color(), Qt::Dense5Pattern));
    return;
  }
  if (!enabled && proxy()->styleHint(SH_EtchDisabledText)) {
    const QColor c = textRole != QPalette::NoRole ? palette.color(QPalette::Inactive, textRole)
                                                  : painter->pen().color();
    // A weighted brightness from 0 to 8160, as the weights add up to 32. Pure red gives 2805,
    // below the limit, and is etched with the palette's light color; a gray of 200 gives 6400 and
    // is etched in mid gray.
    const int g = 11 * c.red() + 16 * c.green() + 5 * c.blue();
    const QColor etch = g < 4512 ? palette.color(QPalette::Light) : QColor(180, 180, 180);
    const QPen previous = painter->pen();
    painter->setPen(etch);
    // The etched copy moves right and down with the scale, by 1 pixel at scale 1 and 1.5 at scale
    // 2. It must be drawn before the real text, which then covers it.
    const double d = (scale() - 1.0) / 2.0 + 1.0;
    painter->drawText(QRectF(r.x() + d, r.y() + d, r.width(), r.height()), flags, text);
    painter->setPen(previous);
  }
  painter->drawText(r, flags, text);
  if (penSet) painter->setPen(saved);
}

// Prepares a widget according to its shape and class. Several steps can apply to one widget, as
// the tests are independent, and scaling comes last.
void TavroStyle::polish(QWidget* w) {
  const QString shape = widgetShape(w);
  if (shape == QLatin1String(Shape::TopBar))
    polishTopBar(w, extColor(TopBarBackground, w->palette().color(QPalette::Window)));
  if (auto* button = qobject_cast<QAbstractButton*>(w)) polishButtonIcon(button);
  // With this attribute Qt repaints the widget when the mouse enters or leaves it, which hover
  // effects depend on.
  if (wantsHover(w, true)) w->setAttribute(Qt::WA_Hover, true);
  // Direct children of a tool bar get the window role too, so that they match the bar behind them.
  // A widget without a parent is fine, as the cast of a null pointer gives null.
  if (qobject_cast<QMenuBar*>(w) || qobject_cast<QToolBar*>(w) || qobject_cast<QToolBar*>(w->parentWidget()))
    w->setBackgroundRole(QPalette::Window);
  // The style object itself is the filter; unpolish must remove it again, or progress bars would
  // keep sending their events here.
  if (qobject_cast<QProgressBar*>(w)) w->installEventFilter(this);
  scaleWidget(w, false);
}

// Takes back the hover attribute, the background role and the event filter. The role is set to
// Button rather than to a remembered value, so a role chosen before polishing does not return.
void TavroStyle::unpolish(QWidget* w) {
  if (wantsHover(w, false)) w->setAttribute(Qt::WA_Hover, false);
  if (qobject_cast<QMenuBar*>(w) || qobject_cast<QToolBox*>(w) || qobject_cast<QToolBar*>(w) ||
      qobject_cast<QToolBar*>(w->parentWidget()))
    w->setBackgroundRole(QPalette::Button);
  if (qobject_cast<QProgressBar*>(w)) w->removeEventFilter(this);
}

void TavroStyle::polish(QApplication* application) {
  // The font is scaled first, so the base class polishes an application that already has its final
  // font.
  scaleApplicationFont(application);
  QCommonStyle::polish(application);
}

}  // namespace Tavro::Style

// The classic style's complex controls: spin boxes, combo boxes, scroll
// bars, sliders with their tick ramp, tool buttons and group boxes.
#include "style/TavroStyle.h"

#include "style/ClassicDrawing.h"
#include "style/ExtendedRole.h"
#include "style/FakeEnabledScope.h"
#include "style/PainterStateSaver.h"
#include "style/StyleHelpers.h"
#include "style/StyleOptions.h"
#include "style/StylePalette.h"

#include <QAbstractButton>
#include <QPainter>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tavro::Style {

namespace {

// A pixel with at least this alpha counts as ink: it casts the glow and takes none itself.
constexpr int kInkAlpha = 21;
constexpr double kGlowPeakAlpha = 128.0;

// Fill of a spin-box or combo-box button: darker when disabled, lighter when
// pressed or hovered.
QColor buttonFill(const QColor& shadow, bool disabled, bool pressed, bool hover) {
  // The order sets the priority: a disabled button ignores pressing, and a pressed one ignores
  // hovering.
  if (disabled) return shadow.darker(120);
  if (pressed) return shadow.lighter(130);
  if (hover) return shadow.lighter(110);
  return shadow;
}

void drawSpinBox(const TavroStyle* style, const QStyleOptionSpinBox* spin, QPainter* painter, const QWidget* widget) {
  PainterStateSaver saver(painter);
  const QPalette& pal = spin->palette;
  const QRect& r = spin->rect;
  painter->setPen(pal.color(QPalette::Active, QPalette::Midlight));
  painter->setBrush(pal.brush(QPalette::Base));
  painter->drawRect(corners(r.left(), r.top(), r.right() - 1, r.bottom() - 1));
  const double s = style->scale();
  for (QStyle::SubControl sc : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
    if (!(spin->subControls & sc)) continue;
    const bool up = sc == QStyle::SC_SpinBoxUp;
    const QRect b = style->subControlRect(QStyle::CC_SpinBox, spin, sc, widget);
    // A button also counts as disabled when only its own direction is blocked, such as up at the
    // maximum of a box that does not wrap.
    const bool disabled =
        !(spin->state & QStyle::State_Enabled) ||
        !(spin->stepEnabled & (up ? QAbstractSpinBox::StepUpEnabled : QAbstractSpinBox::StepDownEnabled));
    // Hover and press describe the whole spin box; the active sub-control narrows them to one
    // button.
    const bool active = spin->activeSubControls & sc;
    const bool hover = (spin->state & QStyle::State_MouseOver) && active;
    const bool press = (spin->state & (QStyle::State_Sunken | QStyle::State_On)) && active;
    const QColor fill = buttonFill(pal.color(QPalette::Shadow), disabled, press, hover);
    QColor arrow = pal.color(disabled ? QPalette::Disabled : QPalette::Active, QPalette::BrightText);
    if (!disabled && press)
      arrow = arrow.lighter(130);
    else if (!disabled && hover)
      arrow = arrow.lighter(110);
    // Both button frames overshoot on the side where the buttons meet, and the clip cuts that line
    // off, so no divider shows between them. ReplaceClip is needed because the clip of the first
    // button is still set when the second is drawn.
    painter->setClipRect(b, Qt::ReplaceClip);
    painter->setBrush(fill);
    painter->setPen(pal.color(QPalette::Active, QPalette::Midlight));
    if (up)
      painter->drawRect(corners(b.left(), b.top(), b.right() - 1, b.bottom()));
    else
      painter->drawRect(corners(b.left(), b.top() - 1, b.right() - 1, b.bottom() - 1));
    painter->setPen(arrow);
    const int n = int(3.0 * s);
    const int cx = (b.left() + b.right()) / 2, cy = (b.top() + b.bottom()) / 2;
    // The arrows sit off centre, towards each other. At scale 1 the up arrow covers rows cy + 1 to
    // cy + 3 with widths 1, 3 and 5; the down arrow has its tip on cy and widens upwards to cy -
    // 2.
    for (int i = 0; i < n; ++i) {
      if (up) {
        const int y = cy + int(s) + i;
        painter->drawLine(cx - i, y, cx + i, y);
      } else {
        const int y = cy - int(0.5 * s) - i;
        painter->drawLine(cx + i, y, cx - i, y);
      }
    }
  }
}

void drawComboBox(const TavroStyle* style, const QStyleOptionComboBox* combo, QPainter* painter,
                  const QWidget* widget) {
  PainterStateSaver saver(painter);
  const QPalette& pal = combo->palette;
  const QRect& r = combo->rect;
  painter->setPen(pal.color(QPalette::Active, QPalette::Midlight));
  painter->setBrush(pal.brush(QPalette::Base));
  painter->drawRect(corners(r.left(), r.top(), r.right() - 1, r.bottom() - 1));
  const QRect a = style->subControlRect(QStyle::CC_ComboBox, combo, QStyle::SC_ComboBoxArrow, widget);
  const bool enabled = combo->state & QStyle::State_Enabled;
  const bool down = combo->state & (QStyle::State_Sunken | QStyle::State_On);
  const bool hover = combo->state & QStyle::State_MouseOver;
  // The state of the whole combo box counts here, so hovering or pressing it anywhere lights up
  // the arrow button.
  painter->setBrush(buttonFill(pal.color(QPalette::Shadow), !enabled, down, hover));
  painter->drawRect(corners(a.left(), a.top(), a.right() - 1, a.bottom() - 1));
  QColor arrow = pal.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::BrightText);
  if (enabled && down)
    arrow = arrow.lighter(130);
  else if (enabled && hover)
    arrow = arrow.lighter(110);
  painter->setPen(arrow);
  const double s = style->scale();
  const int n = int(4.0 * s);
  const int cx = (a.left() + a.right()) / 2;
  // Drawn from the tip upwards: at scale 1 the tip lies two rows below the middle of the button,
  // and the widths are 1, 3, 5 and 7.
  for (int i = 0; i < n; ++i) {
    const int y = (a.top() + a.bottom()) / 2 + int(2.0 * s) - i;
    painter->drawLine(cx + i, y, cx - i, y);
  }
}

void drawScrollBar(const TavroStyle* style, const QStyleOptionSlider* bar, QPainter* painter, const QWidget* widget) {
  QStyleOptionSlider copy(*bar);
  // An empty range leaves nothing to scroll, so the parts are drawn as disabled; drawScrollBarLine
  // then no longer lightens its arrow on hover.
  if (bar->minimum == bar->maximum) copy.state &= ~QStyle::State_Enabled;
  const QStyle::State base = copy.state;
  struct ScrollPart {
    QStyle::SubControl control;
    QStyle::ControlElement element;
  };
  const ScrollPart parts[] = {{QStyle::SC_ScrollBarSubLine, QStyle::CE_ScrollBarSubLine},
                              {QStyle::SC_ScrollBarAddLine, QStyle::CE_ScrollBarAddLine},
                              {QStyle::SC_ScrollBarSubPage, QStyle::CE_ScrollBarSubPage},
                              {QStyle::SC_ScrollBarAddPage, QStyle::CE_ScrollBarAddPage},
                              {QStyle::SC_ScrollBarFirst, QStyle::CE_ScrollBarFirst},
                              {QStyle::SC_ScrollBarLast, QStyle::CE_ScrollBarLast},
                              {QStyle::SC_ScrollBarSlider, QStyle::CE_ScrollBarSlider}};
  for (const ScrollPart& part : parts) {
    if (!(bar->subControls & part.control)) continue;
    QStyleOptionSlider piece(copy);
    // The geometry is asked for the whole bar, and the answer becomes the rectangle of this part's
    // own option. A part without a valid rectangle is skipped.
    piece.rect = style->subControlRect(QStyle::CC_ScrollBar, &copy, part.control, widget);
    if (!piece.rect.isValid()) continue;
    piece.state = base;
    // The state describes the whole bar. Without this step hovering or pressing one part would
    // light up its neighbours too.
    if (!(bar->activeSubControls & part.control)) piece.state &= ~(QStyle::State_Sunken | QStyle::State_MouseOver);
    style->drawControl(part.element, &piece, painter, widget);
  }
}

// Draws a ramp of ticks that grow longer from the minimum to the maximum, on one or both sides of
// the groove.
void drawSliderTicks(const TavroStyle* style, const QStyleOptionSlider* slider, QPainter* painter,
                     const QWidget* widget, const QRect& groove, int tickOffset) {
  const double s = style->scale();
  const int len = style->pixelMetric(QStyle::PM_SliderLength, slider, widget);
  const int avail = style->pixelMetric(QStyle::PM_SliderSpaceAvailable, slider, widget);
  const int minimum = slider->minimum, maximum = slider->maximum;
  int64_t interval = slider->tickInterval;
  // With no interval set, single steps are used unless they fall less than 3 pixels apart; then
  // page steps take over. For 0 to 100 over 200 pixels a single step of 1 is 2 pixels, so the page
  // step wins.
  if (interval < 1) {
    interval = slider->singleStep;
    const int p1 = QStyle::sliderPositionFromValue(minimum, maximum, slider->singleStep, avail);
    const int p0 = QStyle::sliderPositionFromValue(minimum, maximum, 0, avail);
    if (std::abs(p1 - p0) < 3) interval = slider->pageStep;
  }
  // Held at 1 or more so that the loop below moves on even if the page step is zero. The limit
  // that follows rounds up: a range of 1000 over 200 pixels gives 1199 / 200 = 5.
  int64_t step = std::max<int64_t>(interval, 1);
  const int64_t range = int64_t(maximum) - minimum;
  // At most one tick per pixel of travel.
  if (range > 0 && avail > 0) step = std::max<int64_t>(step, (range + avail - 1) / avail);
  const bool horizontal = slider->orientation == Qt::Horizontal;
  const int lo = horizontal ? groove.top() - tickOffset : groove.left() - tickOffset;
  const int hi = horizontal ? groove.bottom() + tickOffset : groove.right() + tickOffset;
  const QColor tick = extendedColor(NavigatorTicks, QColor(179, 179, 179));
  const QColor window = slider->palette.color(QPalette::Window);
  const bool above = slider->tickPosition & QSlider::TicksAbove;
  const bool below = slider->tickPosition & QSlider::TicksBelow;
  auto drawTick = [&](int vv) {
    // sliderPositionFromValue gives the start of the handle; half the handle's length puts the
    // tick at its middle.
    const int p = QStyle::sliderPositionFromValue(minimum, maximum, vv, avail) + len / 2;
    // f is the part of the tick's length that is left out: the whole of it at the minimum, nothing
    // at the maximum. With tickOffset 11 and scale 1 the full length is 8, so halfway through the
    // range f is 4.
    const double f = range > 0 ? double(int64_t(maximum) - vv) * (tickOffset - 3.0 * s) / double(range) : 0.0;
    const int fi = int(f);
    // The fraction of f that whole pixels cannot show goes into the colour of the end pixel, which
    // is painted over the line's last one. This smooths the ramp.
    const QColor end = mergedColors(window, tick, int((f - fi) * 100));
    auto line = [&](int x1, int y1, int x2, int y2) {
      painter->setPen(tick);
      painter->drawLine(x1, y1, x2, y2);
      painter->setPen(end);
      painter->drawPoint(x2, y2);
    };
    if (horizontal) {
      const int x = groove.left() + p;
      if (above) line(x, int(groove.top() - 3.0 * s), x, lo + fi);
      if (below) line(x, int(groove.bottom() + 3.0 * s), x, hi - fi);
    } else {
      const int y = groove.top() + p;
      if (above) line(int(groove.left() - 3.0 * s), y, lo + fi, y);
      if (below) line(int(groove.right() + 3.0 * s), y, hi - fi, y);
    }
  };
  // An empty range has no ramp, so a single tick marks the only position.
  if (range <= 0) {
    drawTick(minimum);
    return;
  }
  // The loop runs to one past the maximum and clamps, so 0 to 9 in steps of 5 gives 0, 5 and 10,
  // the last drawn at 9. With an interval below 2 the break keeps the maximum from being drawn
  // twice. A 64-bit v can hold maximum + 1 even for the largest int.
  for (int64_t v = minimum; v <= int64_t(maximum) + 1; v += step) {
    if (interval < 2 && v == int64_t(maximum) + 1) break;
    drawTick(int(std::min<int64_t>(v, maximum)));
  }
}

void drawSlider(const TavroStyle* style, const QStyleOptionSlider* slider, QPainter* painter, const QWidget* widget) {
  PainterStateSaver saver(painter);
  const QPalette& pal = slider->palette;
  const bool press = slider->state & (QStyle::State_Sunken | QStyle::State_On);
  const int tickOffset = style->pixelMetric(QStyle::PM_SliderTickmarkOffset, slider, widget);
  const QRect groove = style->subControlRect(QStyle::CC_Slider, slider, QStyle::SC_SliderGroove, widget);
  // Ticks come first, so the handle paints over them where they meet.
  if (tickOffset > 0 && (slider->subControls & QStyle::SC_SliderTickmarks))
    drawSliderTicks(style, slider, painter, widget, groove, tickOffset);
  if (slider->subControls & QStyle::SC_SliderGroove) {
    QBrush brush = pal.brush(QPalette::Button);
    if (const SliderStyleOption* own = sliderWithBrush(slider)) {
      // A solid, fully transparent brush counts as no brush of its own and leaves the palette's
      // button brush in place.
      const bool transparent = own->grooveBrush.style() == Qt::SolidPattern &&
                               own->grooveBrush.color() == QColor(Qt::transparent);
      if (!transparent) brush = own->grooveBrush;
    }
    painter->setBrush(brush);
    painter->setPen(pal.color(QPalette::Active, QPalette::Midlight));
    painter->drawRect(corners(groove.left(), groove.top(), groove.right() - 1, groove.bottom() - 1));
  }
  if (slider->subControls & QStyle::SC_SliderHandle) {
    const bool enabled = slider->state & QStyle::State_Enabled;
    QColor frame = style->extColor(SliderFrame, pal.color(QPalette::Active, QPalette::Mid));
    if (!enabled) frame = mergedColors(frame, pal.color(QPalette::Active, QPalette::Window), 75);
    QColor fill = pal.color(QPalette::Button).lighter(enabled ? 120 : 105);
    // Only the handle itself reacts: hovering over the groove, or over a disabled slider, keeps
    // the plain fill.
    if ((slider->activeSubControls & QStyle::SC_SliderHandle) && (slider->state & QStyle::State_MouseOver) && enabled)
      fill = fill.lighter(press ? 120 : 110);
    const int d = (style->pixelMetric(QStyle::PM_SliderThickness, slider, widget) -
                   style->pixelMetric(QStyle::PM_SliderControlThickness, slider, widget)) /
                  2;
    const QRect handle = style->subControlRect(QStyle::CC_Slider, slider, QStyle::SC_SliderHandle, widget);
    const QRect hr = corners(handle.left(), handle.top() + d, handle.right() - 1, handle.bottom() - d - 1);
    painter->setPen(frame);
    painter->setBrush(fill);
    painter->drawRect(hr);
    painter->setPen(pal.color(QPalette::Active, QPalette::Midlight));
    // Grip marks in the pattern of drawScrollBarSlider: one line in the middle and one t to each
    // side. At scale 1 t is 2 and u is 0, so the lines reach from outline to outline.
    const int t = int(2.0 * style->scale()), u = int(0.5 * style->scale());
    if (slider->orientation == Qt::Horizontal) {
      const int c = (hr.left() + hr.right()) / 2;
      for (int x : {c + 1, c + 1 + t, c + 1 - t}) painter->drawLine(x, hr.top() + u + 1, x, hr.bottom() - u);
    } else {
      const int c = (hr.top() + hr.bottom()) / 2;
      for (int y : {c + 1, c + 1 + t, c + 1 - t}) painter->drawLine(hr.left() + u + 1, y, hr.right() - u, y);
    }
  }
}

bool drawTabScrollButton(const TavroStyle* style, const QStyleOptionToolButton* button, QPainter* painter,
                         const QWidget* widget) {
  const auto* tool = qobject_cast<const QToolButton*>(widget);
  // Picks out the scroll arrows of a tab bar. A successful cast also proves that widget is not
  // null, so its parent can be read. Returning false tells the caller that nothing has been
  // painted.
  if (!tool || !qobject_cast<const QTabBar*>(widget->parentWidget()) || tool->arrowType() == Qt::NoArrow) return false;
  drawTabScrollBox(
      painter, button,
      lookupExtendedColor(style->extendedPalette(), SliderArrow, button->palette.color(QPalette::BrightText)),
      widget->palette().color(QPalette::Window), tool->arrowType(), style->scale());
  return true;
}

// Paints the tool buttons of four shapes in layers: background, glow or icon, text, menu arrow.
// For other shapes it returns false before painting anything, and the caller goes on to the common
// style.
bool drawOwnToolButton(const TavroStyle* style, const QStyleOptionToolButton* button, QPainter* painter,
                       const QWidget* widget) {
  const QString shape = widgetShape(widget);
  const bool none = shape == QLatin1String(Shape::None);
  const bool toolType = shape == QLatin1String(Shape::ToolType);
  const bool toolButton = shape == QLatin1String(Shape::ToolButton);
  const bool about = shape == QLatin1String(Shape::AboutButton);
  if (!none && !toolType && !toolButton && !about) return false;
  const QRect& rect = button->rect;
  const int x1 = rect.left(), y1 = rect.top(), x2 = rect.right(), y2 = rect.bottom();
  const double s = style->scale();
  const QStyle::State state = button->state;
  const bool enabled = state & QStyle::State_Enabled;
  const bool hovered = state & QStyle::State_MouseOver;
  const QSize actual = button->icon.actualSize(QSize(512, 512), QIcon::Normal, QIcon::Off);
  if (toolType || toolButton || (!actual.isValid() && button->text.isEmpty()))
    style->drawPrimitive(QStyle::PE_PanelButtonTool, button, painter, widget);
  else if (widget && widget->autoFillBackground())
    painter->fillRect(rect, widget->palette().brush(QPalette::Window));

  // The glow is for enabled, hovered, text-only buttons of shape None. It takes the place of the
  // icon step, and the text is then lifted by o pixels.
  const bool glow = button->toolButtonStyle == Qt::ToolButtonTextOnly && none && enabled && hovered;
  const int o = qRound(1.4 * s);
  const bool preferred = widget && widget->sizePolicy().verticalPolicy() == QSizePolicy::Preferred;
  if (glow) {
    const int r5 = qRound(5.0 * s);
    // The image is r5 larger on each side, which gives the glow room beyond the button. A new
    // QImage holds undefined pixels, hence the fill with zero.
    QImage text(rect.width() + 2 * r5, rect.height() + 2 * r5, QImage::Format_ARGB32_Premultiplied);
    text.fill(0);
    {
      // The inner block ends this painter before textGlow reads the image.
      QPainter tp(&text);
      tp.setFont(button->font);
      const int flags = preferred ? int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap) : int(Qt::AlignCenter);
      // Moved by r5 into the image and up by o. The image is later placed at x1 - r5, y1 - r5 and
      // the real text is raised by the same o, so glow and letters meet; changing one offset alone
      // would pull them apart.
      style->drawItemText(&tp, corners(r5, r5 - o, x2 - x1 + r5, y2 - y1 + r5 - o), flags, button->palette, true,
                          button->text, QPalette::ButtonText);
    }
    painter->drawImage(x1 - r5, y1 - r5, textGlow(text, r5, button->palette.color(QPalette::BrightText)));
  } else if (!about || !button->icon.isNull()) {
    if (!button->icon.isNull()) {
      // Pressing counts only together with hovering, so an enabled button that is held while the
      // mouse is elsewhere shows its Normal icon.
      const QIcon::Mode mode = !enabled                                      ? QIcon::Disabled
                               : (hovered && (state & QStyle::State_Sunken)) ? QIcon::Selected
                               : hovered                                     ? QIcon::Active
                                                                             : QIcon::Normal;
      button->icon.paint(painter, rect, Qt::AlignCenter, mode, (state & QStyle::State_On) ? QIcon::On : QIcon::Off);
    }
  }
  if (button->toolButtonStyle != Qt::ToolButtonIconOnly && !button->text.isEmpty()) {
    if (about) {
      // drawItemText is given a palette role, not a colour, so white goes into a copy of the
      // palette and the caller's option stays unchanged.
      QPalette white = button->palette;
      white.setColor(QPalette::All, QPalette::ButtonText, Qt::white);
      style->drawItemText(painter, corners(x1, y1, x2, y2 - int(10.0 * s)), Qt::AlignHCenter | Qt::AlignBottom, white,
                          enabled, button->text, QPalette::ButtonText);
    } else {
      int flags = button->toolButtonStyle == Qt::ToolButtonTextUnderIcon ? int(Qt::AlignBottom) : int(Qt::AlignCenter);
      QRect textRect = rect;
      if (glow) {
        textRect.translate(0, -o);
        if (preferred) flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
      }
      style->drawItemText(painter, textRect, flags, button->palette, enabled, button->text, QPalette::ButtonText);
    }
  }
  if (button->features & QStyleOptionToolButton::HasMenu) {
    QStyle::State menuState = state;
    // An auto-raise button is flat until hovered. Without Raised the menu part below gets no panel
    // unless it is pressed or switched on.
    if ((state & QStyle::State_AutoRaise) && !hovered) menuState &= ~QStyle::State_Raised;
    if (!(button->subControls & QStyle::SC_ToolButtonMenu) && !none) {
      const int m = style->pixelMetric(QStyle::PM_MenuButtonIndicator, button, widget);
      const int k = int(6.0 * s);
      QStyleOptionToolButton copy(*button);
      // The arrow area is m - k pixels wide and ends at the right edge: with m = 15 and k = 6 it
      // spans x2 - 8 to x2, nine pixels.
      copy.rect = corners(x2 - m + k + 1, y2 - y1 - m + k + 1, x2, y2 - y1);
      style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &copy, painter, widget);
    } else if (button->subControls & QStyle::SC_ToolButtonMenu) {
      // The menu part gets an option of its own, so that panel and arrow stay within its rectangle
      // and it can look pressed independently of the main button.
      QStyleOption menu;
      menu.palette = button->palette;
      menu.rect = style->subControlRect(QStyle::CC_ToolButton, button, QStyle::SC_ToolButtonMenu, widget);
      menu.state = menuState;
      if (button->activeSubControls & QStyle::SC_ToolButtonMenu) menu.state |= QStyle::State_Sunken;
      if (menu.state & (QStyle::State_Sunken | QStyle::State_On | QStyle::State_Raised))
        style->drawPrimitive(QStyle::PE_PanelButtonTool, &menu, painter, widget);
      menu.rect.adjust(1, 1, 0, -1);
      style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &menu, painter, widget);
    }
  }
  return true;
}

void drawToolButton(const TavroStyle* style, const QStyleOptionToolButton* button, QPainter* painter,
                    const QWidget* widget) {
  // Either call has painted the whole button when it returns true, so the common style must not
  // run after it.
  if (drawTabScrollButton(style, button, painter, widget) || drawOwnToolButton(style, button, painter, widget)) return;
  QStyleOptionToolButton copy(*button);
  if (button->state & QStyle::State_Enabled) {
    const bool hovered = button->state & QStyle::State_MouseOver;
    const QColor highlighted = copy.palette.color(QPalette::HighlightedText);
    // The common style paints the label in ButtonText, so the hover colour is put into that role,
    // in a copy that leaves the caller's palette alone.
    if (hovered) copy.palette.setColor(QPalette::All, QPalette::ButtonText, highlighted);
    const QString parentShape = widget ? widgetShape(widget->parentWidget()) : QString();
    if ((button->features & QStyleOptionToolButton::HasMenu) &&
        (parentShape == QLatin1String(Shape::TopBar) || (parentShape == QLatin1String(Shape::ToolBar) && hovered)))
      copy.palette.setColor(QPalette::All, QPalette::Dark, highlighted);
  }
  // The qualified call bypasses virtual dispatch. A plain one would land in
  // TavroStyle::drawComplexControl again and recurse without end.
  style->QCommonStyle::drawComplexControl(QStyle::CC_ToolButton, &copy, painter, widget);
}

void drawGroupBox(const TavroStyle* style, const QStyleOptionGroupBox* box, QPainter* painter, const QWidget* widget) {
  // Parts are measured and drawn through proxy(), so a proxy style wrapped around this one can
  // still override them.
  const QStyle* proxy = style->proxy();
  const QRect textRect = proxy->subControlRect(QStyle::CC_GroupBox, box, QStyle::SC_GroupBoxLabel, widget);
  const QRect checkRect = proxy->subControlRect(QStyle::CC_GroupBox, box, QStyle::SC_GroupBoxCheckBox, widget);
  if (box->subControls & QStyle::SC_GroupBoxFrame) {
    // The saver ends with this block and takes the clip away again. The label lies in the area cut
    // out below and would otherwise not show.
    PainterStateSaver saver(painter);
    QStyleOptionFrame frame;
    frame.QStyleOption::operator=(*box);
    frame.features = box->features;
    frame.lineWidth = box->lineWidth;
    frame.midLineWidth = box->midLineWidth;
    frame.rect = proxy->subControlRect(QStyle::CC_GroupBox, box, QStyle::SC_GroupBoxFrame, widget);
    QRegion clip(box->rect);
    if (!box->text.isEmpty()) {
      // Keeps the frame from running behind the title. With a check box the gap spans both box and
      // text and gets 4 more pixels on the leading side, left or right by direction.
      if (box->subControls & QStyle::SC_GroupBoxCheckBox) {
        QRect both = checkRect.united(textRect);
        if (box->direction == Qt::LeftToRight)
          both.adjust(-4, 0, 0, 0);
        else
          both.adjust(0, 0, 4, 0);
        clip -= both;
      } else {
        clip -= textRect;
      }
    }
    painter->setClipRegion(clip);
    proxy->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, painter, widget);
  }
  if ((box->subControls & QStyle::SC_GroupBoxLabel) && !box->text.isEmpty()) {
    PainterStateSaver saver(painter, true);
    // A text colour set on the box travels in the pen; NoRole in the call below then keeps a
    // palette colour from replacing it.
    if (box->textColor.isValid()) painter->setPen(box->textColor);
    QFont bold = widget ? widget->font() : painter->font();
    bold.setWeight(75);
    painter->setFont(bold);
    int flags = int(box->textAlignment) | Qt::TextShowMnemonic | Qt::AlignHCenter;
    if (!proxy->styleHint(QStyle::SH_UnderlineShortcut, box, widget)) flags |= Qt::TextHideMnemonic;
    proxy->drawItemText(painter, textRect, flags, box->palette, box->state & QStyle::State_Enabled, box->text,
                        box->textColor.isValid() ? QPalette::NoRole : QPalette::WindowText);
    if (box->state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(*box);
      focus.rect = textRect;
      proxy->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
  }
  if (box->subControls & QStyle::SC_GroupBoxCheckBox) {
    QStyleOptionButton check;
    // Copying the base part carries the state over, so the indicator shows on or off as the group
    // box does.
    check.QStyleOption::operator=(*box);
    check.rect = checkRect;
    proxy->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, painter, widget);
  }
}

}  // namespace

// Alpha of the glow at a squared distance from the nearest ink: zero at the ink and from radius +
// 1 outwards, with the peak halfway. For radius 5 reach is 36; a squared distance of 9 gives t =
// 0.5 and alpha 128, while 1 and 25 both give v = 1/3 and alpha 14.
int glowAlpha(int distanceSquared, int radius) {
  const double reach = double(radius + 1) * double(radius + 1);
  if (distanceSquared >= reach) return 0;
  const double t = std::sqrt(distanceSquared / reach);
  const double v = 1.0 - 2.0 * std::abs(0.5 - t);
  return qRound(v * v * kGlowPeakAlpha);
}

// For each pixel that is not ink, searches the square around it for the nearest ink and turns that
// distance into alpha. The work grows with the square of the radius: 11 by 11 pixels are looked at
// for radius 5. Ink pixels stay transparent in the result.
QImage textGlow(const QImage& text, int radius, const QColor& color) {
  // Fixes the layout at 32 bits per pixel, which lets the rows below be read as QRgb.
  const QImage ink = text.convertToFormat(QImage::Format_ARGB32);
  QImage glow(ink.size(), QImage::Format_ARGB32_Premultiplied);
  glow.fill(0);
  const int w = ink.width(), h = ink.height();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (qAlpha(ink.pixel(x, y)) >= kInkAlpha) continue;
      int best = -1;
      for (int dy = -radius; dy <= radius; ++dy) {
        const int yy = y + dy;
        if (yy < 0 || yy >= h) continue;
        const QRgb* row = reinterpret_cast<const QRgb*>(ink.constScanLine(yy));
        for (int dx = -radius; dx <= radius; ++dx) {
          const int xx = x + dx;
          if (xx < 0 || xx >= w || qAlpha(row[xx]) < kInkAlpha) continue;
          const int d2 = dx * dx + dy * dy;
          if (best < 0 || d2 < best) best = d2;
        }
      }
      if (best < 0) continue;
      const int alpha = glowAlpha(best, radius);
      // The glow image is premultiplied and setPixel stores the value as given, so the colour has
      // to be premultiplied here. The alpha of the passed colour plays no part.
      if (alpha > 0) glow.setPixel(x, y, qPremultiply(qRgba(color.red(), color.green(), color.blue(), alpha)));
    }
  }
  return glow;
}

// Each case checks its option through optionOf. When that gives null nothing is drawn, except for
// a tool button, which falls back to the common style.
void TavroStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const {
  // A named object, so it lasts until the painters called below have returned.
  FakeEnabledScope fake(option, widget);
  switch (control) {
  case CC_SpinBox:
    if (const auto* spin = optionOf<QStyleOptionSpinBox>(option, QStyleOption::SO_SpinBox, 1))
      drawSpinBox(this, spin, painter, widget);
    return;
  case CC_ComboBox:
    if (const auto* combo = optionOf<QStyleOptionComboBox>(option, QStyleOption::SO_ComboBox, 1))
      drawComboBox(this, combo, painter, widget);
    return;
  case CC_ScrollBar:
    if (const auto* bar = optionOf<QStyleOptionSlider>(option, QStyleOption::SO_Slider, 1))
      drawScrollBar(this, bar, painter, widget);
    return;
  case CC_Slider:
    if (const auto* slider = optionOf<QStyleOptionSlider>(option, QStyleOption::SO_Slider, 1))
      drawSlider(this, slider, painter, widget);
    return;
  case CC_ToolButton:
    if (const auto* button = optionOf<QStyleOptionToolButton>(option, QStyleOption::SO_ToolButton, 1))
      drawToolButton(this, button, painter, widget);
    else
      QCommonStyle::drawComplexControl(control, option, painter, widget);
    return;
  case CC_GroupBox:
    if (const auto* box = optionOf<QStyleOptionGroupBox>(option, QStyleOption::SO_GroupBox, 1))
      drawGroupBox(this, box, painter, widget);
    return;
  default: break;
  }
  // Controls outside the switch are offered to drawCustomComplexControl first; the common style
  // takes what that declines.
  if (drawCustomComplexControl(this, int(control), option, painter, widget)) return;
  QCommonStyle::drawComplexControl(control, option, painter, widget);
}

}  // namespace Tavro::Style

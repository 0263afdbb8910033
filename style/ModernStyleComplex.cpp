// The modern style's complex controls: spin boxes, combo boxes, scroll bars,
// sliders and tool buttons, and the family's own complex controls of the
// docking and colour widgets.
#include "style/ModernStyle.h"

#include "style/ClassicDrawing.h"
#include "style/ExtendedRole.h"
#include "style/FakeEnabledScope.h"
#include "style/PainterStateSaver.h"
#include "style/StyleHelpers.h"
#include "style/StyleOptions.h"

#include <QImage>
#include <QLayoutItem>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

namespace Tavro::Style {

namespace {

constexpr double kCornerRadius = 4.0;
constexpr double kFocusWidth = 2.0;
constexpr double kFocusOpacity = 0.7;
// QColor::darker divides the brightness by this percentage, so 120 turns an HSV value of 240 into
// 200. The slider and range slider both derive their default track from the WindowBase colour this
// way.
constexpr int kTrackDarker = 120;
constexpr int kTrackMetric = 28;  // PM_CustomBase + 28: the track thickness
constexpr int kLargeIconRequest = 512;
constexpr int kGlowRadius = 5;
constexpr int kAboutTextRaise = 10;
// Percentages for QColor::lighter, which multiplies the brightness: 120 makes the range a fifth
// brighter. The pressed value takes effect only while the range slider is hovered too.
constexpr int kRangeHover = 120;
constexpr int kRangePressed = 130;
constexpr int kSwatchRadius = 2;
constexpr double kHandlePenWidth = 1.1;
constexpr int kLearnFill = 155;
constexpr int kLearnFrame = 130;
constexpr int kPanelTitleLeft = 11;
constexpr int kPanelTitleRight = 10;
constexpr int kBoldWeight = 75;

// The rounded frame pen of spin and combo boxes: the focus colour at two
// pixels, else the frame colour at one scaled pixel.
QPen fieldPen(const ModernStyle* style, const QStyleOption* option, int frameRole) {
  const bool focus = option->state & QStyle::State_HasFocus;
  // The focus width is a fixed two pixels, while the frame width is rounded to a whole pixel: a
  // scale of 1.25 gives 1, and 1.5 gives 2. Callers read the width back from the pen to inset
  // their outline, so a change here moves the frame as well.
  return squarePen(style->extColor(focus ? OnKeyBoardFocusColor : frameRole, QColor()),
                   focus ? kFocusWidth : double(qRound(style->scale())), Qt::BevelJoin);
}

// Draws a translucent rounded ring just inside the option's rectangle, and nothing without
// State_HasFocus. Tool buttons and the style icon call it after their own painting, so the ring
// lies on top of the content.
void drawFocusRing(const ModernStyle* style, const QStyleOption* option, QPainter* painter) {
  if (!(option->state & QStyle::State_HasFocus)) return;
  PainterStateSaver saver(painter);
  const double opacity = painter->opacity();
  const QPainter::RenderHints hints = painter->renderHints();
  // setOpacity replaces the painter's current opacity and does not multiply it. The old value is
  // therefore kept above and put back once the ring is drawn.
  painter->setOpacity(kFocusOpacity);
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setPen(squarePen(style->extColor(OnKeyBoardFocusColor, QColor()), kFocusWidth, Qt::BevelJoin));
  painter->setBrush(Qt::NoBrush);
  const QRect& r = option->rect;
  // The outline is inset by one pixel because the two-pixel pen is centred on it. For a width of
  // 20 the path runs from 1 to 19 and the pen covers 0 to 20, so no part of the ring leaves the
  // rectangle.
  painter->drawRoundedRect(QRectF(r.left() + 1, r.top() + 1, r.width() - 2, r.height() - 2),
                           style->scaled(kCornerRadius), style->scaled(kCornerRadius));
  painter->setOpacity(opacity);
  // Two calls are needed to restore the hints, as one call can only switch hints in one direction.
  // The first turns on those that were set before, the second turns off the rest, antialiasing
  // among them if it was off.
  painter->setRenderHints(hints, true);
  painter->setRenderHints(~hints, false);
}

// Paints the background and frame in a single rounded rectangle, then the optional down arrow. The
// frame's pen comes from fieldPen, so focus alters both its colour and its width.
void drawSpinBox(const ModernStyle* style, const QStyleOptionSpinBox* spin, QPainter* painter, const QWidget* widget) {
  PainterStateSaver saver(painter);
  painter->setBrush(style->extColor(SpinBoxBackgroundColor, QColor()));
  const QPen pen = fieldPen(style, spin, SpinBoxFrameColor);
  painter->setPen(pen);
  painter->setRenderHint(QPainter::Antialiasing, true);
  const double w = pen.widthF();
  const QRect& r = spin->rect;
  // The path is moved in by half the pen width so that the stroke ends at the edge of the
  // rectangle. With the two-pixel focus pen a 100 by 24 box gives a path at 1, 1 of 98 by 22.
  painter->drawRoundedRect(QRectF(r.left() + w / 2, r.top() + w / 2, r.width() - w, r.height() - w),
                           style->scaled(kCornerRadius), style->scaled(kCornerRadius));
  // The arrow is opt-in through a flag on the widget. Its position is derived from the centre of
  // the down button's rectangle, shifted three scaled pixels left and one down; the integer
  // division rounds the centre, so left 80 and right 95 give 87.
  if (flag(widget, Shape::SpinBoxDownArrow)) {
    const QRect d = style->subControlRect(QStyle::CC_SpinBox, spin, QStyle::SC_SpinBoxDown, widget);
    const bool enabled = spin->state & QStyle::State_Enabled;
    ModernStyle::drawLightenedPixmap(
        painter, modernArrowPath(enabled ? "arrow_down-normal.svg" : "arrow_down-disabled.svg"), modernArrowFactor(),
        (d.left() + d.right()) / 2 - style->scaled(3), (d.top() + d.bottom()) / 2 + style->scale());
  }
  painter->setRenderHint(QPainter::Antialiasing, false);
}

// Chooses a background, draws the rounded field and then the arrow on top. The frame and arrow
// rectangles both come from subControlRect, so a change of layout there moves the painting with
// it.
void drawComboBox(const ModernStyle* style, const QStyleOptionComboBox* combo, QPainter* painter,
                  const QWidget* widget) {
  PainterStateSaver saver(painter);
  const bool enabled = combo->state & QStyle::State_Enabled;
  // A disabled box never counts as active or editable, whatever its other state bits say. The
  // brush and arrow choices below rely on this.
  const bool active = enabled && (combo->state & (QStyle::State_Sunken | QStyle::State_On | QStyle::State_MouseOver));
  const bool editable = enabled && combo->editable;
  // Editable is tested first, so an editable box keeps its field background even under the mouse
  // or with the popup open. Only a non-editable box takes the active colour.
  if (editable)
    painter->setBrush(style->extColor(SpinBoxBackgroundColor, QColor()));
  else if (active)
    painter->setBrush(style->extColor(ActiveTabHeaderColor, QColor()));
  else
    painter->setBrush(combo->palette.brush(QPalette::Window));
  const QRect f = style->subControlRect(QStyle::CC_ComboBox, combo, QStyle::SC_ComboBoxFrame, widget);
  painter->setRenderHint(QPainter::Antialiasing, true);
  const QPen pen = fieldPen(style, combo, ComboBoxFrameColor);
  painter->setPen(pen);
  const double h = pen.widthF() / 2;
  painter->drawRoundedRect(QRectF(f).adjusted(h, h, -h, -h), style->scaled(kCornerRadius),
                           style->scaled(kCornerRadius));
  painter->setRenderHint(QPainter::Antialiasing, false);
  const QRect a = style->subControlRect(QStyle::CC_ComboBox, combo, QStyle::SC_ComboBoxArrow, widget);
  // The checked arrow goes with the active background and is therefore limited to enabled,
  // non-editable, active boxes. An editable box under the mouse keeps the normal arrow, matching
  // the brush chosen above.
  const char* name = !enabled                ? "arrow_down-disabled.svg"
                     : (editable || !active) ? "arrow_down-normal.svg"
                                             : "arrow_down-checked.svg";
  ModernStyle::drawLightenedPixmap(painter, modernArrowPath(name), modernArrowFactor(),
                                   a.x() + a.width() / 2.0 - style->scaled(3),
                                   a.y() + a.height() / 2.0 + style->scale());
}

// Paints the groove and its border lines here, then hands the slider to CE_ScrollBarSlider with an
// adjusted copy of the option. Page and line buttons get no painting of their own in this
// function.
void drawScrollBar(const ModernStyle* style, const QStyleOptionSlider* bar, QPainter* painter, const QWidget* widget) {
  const QRect& r = bar->rect;
  const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
  {
    PainterStateSaver saver(painter);
    painter->fillRect(r, bar->palette.brush(QPalette::Window));
    painter->setPen(bar->palette.color(QPalette::Active, QPalette::Midlight));
    // The lines run along the bar's long sides. A horizontal bar always gets its upper line and
    // can drop the lower one by flag; a vertical bar can drop either side, which lets a
    // neighbouring frame take its place.
    if (bar->orientation == Qt::Horizontal) {
      painter->drawLine(x1, y1, x2, y1);
      if (!flag(widget, "noDownBorder")) painter->drawLine(x1, y2, x2, y2);
    } else {
      if (!flag(widget, "noScrollLeftBorder")) painter->drawLine(x1, y1, x1, y2);
      if (!flag(widget, "noScrollRightBorder")) painter->drawLine(x2, y1, x2, y2);
    }
  }
  // The option is const, so state and rectangle are changed on a copy. Clearing State_Enabled when
  // minimum equals maximum makes the slider control see a disabled slider.
  QStyleOptionSlider copy(*bar);
  if (bar->minimum == bar->maximum) copy.state &= ~QStyle::State_Enabled;
  if (!(bar->subControls & QStyle::SC_ScrollBarSlider)) return;
  // The slider's place comes from the bar as given: a bar without a range
  // still shows its (disabled) slider over the whole groove.
  copy.rect = style->subControlRect(QStyle::CC_ScrollBar, bar, QStyle::SC_ScrollBarSlider, widget);
  if (!copy.rect.isValid()) return;
  // Pressed and hover bits describe the whole bar. They are cleared unless the slider is the
  // active part, since otherwise pointing at the groove would highlight the slider as well.
  if (!(bar->activeSubControls & QStyle::SC_ScrollBarSlider))
    copy.state &= ~(QStyle::State_Sunken | QStyle::State_MouseOver);
  style->drawControl(QStyle::CE_ScrollBarSlider, &copy, painter, widget);
}

// Fills the groove in two parts that meet at the handle's centre, then draws the handle over the
// seam. The part left of or above the centre uses the filled brush, the other part the track
// brush.
void drawSlider(const ModernStyle* style, const QStyleOptionSlider* slider, QPainter* painter, const QWidget* widget) {
  PainterStateSaver saver(painter);
  const QRect g = style->subControlRect(QStyle::CC_Slider, slider, QStyle::SC_SliderGroove, widget);
  const QRect hd = style->subControlRect(QStyle::CC_Slider, slider, QStyle::SC_SliderHandle, widget);
  QBrush track = style->extColor(WindowBase, QColor()).darker(kTrackDarker);
  QBrush filled = style->extColor(SliderLeftColor, QColor());
  if (const SliderStyleOption* own = sliderWithBrush(slider)) {
    // Only a solid brush with alpha 0 counts as not set. A gradient or pattern is accepted
    // whatever its colour says, and an accepted brush replaces both halves, so the groove no
    // longer shows the value by colour.
    const bool transparent = own->grooveBrush.style() == Qt::SolidPattern && own->grooveBrush.color().alpha() == 0;
    if (!transparent) track = filled = own->grooveBrush;
  }
  // The product is cut down to a whole number, so 3.75 gives a track of 3 pixels. The offset below
  // centres it across the slider: thickness 20 and track 4 give an offset of 8.
  const int t = int(style->scale() * style->pixelMetric(QStyle::PixelMetric(customMetric(kTrackMetric))));
  const int off = (style->pixelMetric(QStyle::PM_SliderThickness, slider, widget) - t) / 2;
  painter->setRenderHint(QPainter::Antialiasing, true);
  if (slider->orientation == Qt::Horizontal) {
    const QRect tr(g.left(), g.top() + off, g.width(), t);
    const int m = hd.left() + hd.width() / 2;
    // The two rectangles share no pixel and leave no gap. For a groove from 0 to 99 with the
    // handle's centre at 40, the first covers 0 to 39 and the second has width 99 - 40 + 1 = 60,
    // covering 40 to 99.
    painter->fillRect(QRect(tr.left(), tr.top(), m - tr.left(), t), filled);
    painter->fillRect(QRect(m, tr.top(), tr.right() - m + 1, t), track);
  } else {
    const QRect tr(g.left() + off, g.top(), t, g.height());
    const int m = hd.top() + hd.height() / 2;
    painter->fillRect(QRect(tr.left(), tr.top(), t, m - tr.top()), filled);
    painter->fillRect(QRect(tr.left(), m, t, tr.bottom() - m + 1), track);
  }
  const bool enabled = slider->state & QStyle::State_Enabled;
  painter->setBrush(style->extColor(enabled ? SliderHandleColor : SliderDisableHandleColor, QColor()));
  painter->setPen(style->extColor(enabled ? SliderHandleFrameColor : SliderDisableHandleFrameColor, QColor()));
  // The half-pixel inset puts the one-pixel outline on pixel centres and inside the handle's
  // rectangle. A handle at 10 with width 16 gets an ellipse from 10.5 to 25.5, whose stroke covers
  // 10 to 26.
  painter->drawEllipse(QRectF(hd.left() + 0.5, hd.top() + 0.5, hd.width() - 1, hd.height() - 1));
  painter->setRenderHint(QPainter::Antialiasing, false);
}

void drawTabScrollButton(const ModernStyle* style, const QStyleOptionToolButton* tb, QPainter* painter) {
  drawTabScrollBox(painter, tb, style->extColor(SliderArrow, tb->palette.color(QPalette::BrightText)),
                   style->extColor(ButtonNormalColor, QColor()), tb->arrowType, style->scale());
}

// The text of a tool button, with the layout the glow uses when the glow was
// drawn or the button takes its preferred height.
void drawToolButtonText(const ModernStyle* style, const QStyleOptionToolButton* tb, QPainter* painter,
                        const QWidget* widget, const QString& shape, bool glowLayout) {
  const QRect& r = tb->rect;
  const bool enabled = tb->state & QStyle::State_Enabled;
  // This shape ignores the button's style, font and size policy: its text is white and sits at the
  // bottom, raised by a scaled distance. The palette is copied because the option's own must stay
  // unchanged.
  if (isShape(shape, Shape::AboutButton)) {
    QPalette white = tb->palette;
    white.setColor(QPalette::ButtonText, Qt::white);
    style->drawItemText(painter, corners(r.left(), r.top(), r.right(), r.bottom() - style->scaledInt(kAboutTextRaise)),
                        Qt::AlignHCenter | Qt::AlignBottom, white, enabled, tb->text, QPalette::ButtonText);
    return;
  }
  const bool preferred = widget && widget->sizePolicy().verticalPolicy() == QSizePolicy::Preferred;
  const int radius = qRound(style->scaled(kGlowRadius));
  QRect t = r;
  int flags = tb->toolButtonStyle == Qt::ToolButtonTextUnderIcon ? int(Qt::AlignHCenter | Qt::AlignBottom)
                                                                 : int(Qt::AlignCenter);
  if (glowLayout || preferred) {
    // Shortens the area at the bottom by half the radius, rounded up: radius 5 takes off 3 pixels.
    // drawTextGlow computes the same area and flags in image coordinates, so the two must change
    // together or the glow will no longer lie behind the letters.
    t.setBottom(t.bottom() - (radius + 1) / 2);
    if (preferred) {
      flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
      t.setLeft(t.left() + radius);
    }
  }
  painter->setFont(tb->font);
  style->drawItemText(painter, t, flags, tb->palette, enabled, tb->text, QPalette::ButtonText);
}

// Renders the text alone into a transparent image of the button's size, lets textGlow turn it into
// a coloured glow and paints the result at the button's corner. The readable text is not drawn
// here; drawToolButtonText adds it afterwards.
void drawTextGlow(const ModernStyle* style, const QStyleOptionToolButton* tb, QPainter* painter,
                  const QWidget* widget) {
  const QRect& r = tb->rect;
  const int radius = qRound(style->scaled(kGlowRadius));
  QImage text(r.size(), QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so it must be cleared before the text is drawn, or
  // stray data would end up in the glow.
  text.fill(Qt::transparent);
  {
    // The inner block ends this painter before the image is passed to textGlow, so that drawing on
    // the image is finished when it is read.
    QPainter tp(&text);
    tp.setFont(tb->font);
    // Adding (-radius - 1) / 2 equals subtracting (radius + 1) / 2, as integer division cuts
    // towards zero: radius 5 gives -3, and radius 6 also gives -3. That matches the shortening in
    // drawToolButtonText.
    QRect area = corners(0, 0, r.width() - 1, r.height() - 1 + (-radius - 1) / 2);
    int flags = Qt::AlignCenter;
    if (widget && widget->sizePolicy().verticalPolicy() == QSizePolicy::Preferred) {
      flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
      area.setLeft(area.left() + radius);
    }
    style->drawItemText(&tp, area, flags, tb->palette, true, tb->text, QPalette::ButtonText);
  }
  painter->drawImage(r.left(), r.top(), textGlow(text, radius, style->extColor(ProductModeHoveredColor, QColor())));
}

// Paints in layers from back to front: panel or background, glow, icon with an optional frame,
// text, menu arrow and focus ring. The glow must come before the text, and the ring last, or later
// layers would cover them.
void drawShapedToolButton(const ModernStyle* style, const QStyleOptionToolButton* tb, QPainter* painter,
                          const QWidget* widget, const QString& shape) {
  const QRect& r = tb->rect;
  const QStyle::State state = tb->state;
  const bool enabled = state & QStyle::State_Enabled;
  const bool hovered = state & QStyle::State_MouseOver;
  // The size serves only to tell whether there is an icon, as a null QIcon returns an invalid
  // size. A button with neither icon nor text therefore still gets a panel, even without a tool
  // shape.
  const QSize iconSize = tb->icon.actualSize(QSize(kLargeIconRequest, kLargeIconRequest));
  if (isShape(shape, Shape::ToolType) || isShape(shape, Shape::ToolButton) ||
      (!iconSize.isValid() && tb->text.isEmpty()))
    style->drawPrimitive(QStyle::PE_PanelButtonTool, tb, painter, widget);
  else if (widget && widget->autoFillBackground())
    painter->fillRect(r, widget->palette().brush(QPalette::Window));

  const bool glow = tb->toolButtonStyle == Qt::ToolButtonTextOnly && isShape(shape, Shape::None) && enabled && hovered;
  if (glow) drawTextGlow(style, tb, painter, widget);

  if (tb->toolButtonStyle != Qt::ToolButtonTextOnly && !tb->icon.isNull()) {
    // The order of the tests matters. Disabled wins over hover, and Selected needs both hover and
    // press; a button that is pressed without the mouse over it shows its Normal icon.
    const QIcon::Mode mode = !enabled                                      ? QIcon::Disabled
                             : (hovered && (state & QStyle::State_Sunken)) ? QIcon::Selected
                             : hovered                                     ? QIcon::Active
                                                                           : QIcon::Normal;
    const QIcon::State iconState = (state & QStyle::State_On) ? QIcon::On : QIcon::Off;
    if (flag(widget, "LearnPanelScrollButtons")) {
      PainterStateSaver saver(painter);
      painter->fillRect(r, QColor(kLearnFill, kLearnFill, kLearnFill));
      painter->setPen(QColor(kLearnFrame, kLearnFrame, kLearnFrame));
      painter->setBrush(Qt::NoBrush);
      // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size.
      // Taking one off each keeps them inside: for a button from 0 to 19 the lines fall on 0 and
      // 19.
      painter->drawRect(corners(r.left(), r.top(), r.right() - 1, r.bottom() - 1));
    } else if (flag(widget, "LayoutScrollButtons")) {
      PainterStateSaver saver(painter);
      const QPainter::RenderHints hints = painter->renderHints();
      painter->setBrush(tb->palette.brush(QPalette::Window));
      painter->setPen(style->extColor(ComboBoxFrameColor, QColor()));
      const int p = qRound(style->scale());
      const double radius = qRound(style->scaled(kCornerRadius));
      painter->setRenderHint(QPainter::Antialiasing, true);
      const QRectF rounded(r.left() + p / 2, r.top() + p / 2, (r.right() - r.left()) - p, (r.bottom() - r.top()) - p);
      QPainterPath path;
      path.addRoundedRect(rounded, radius, radius);
      QPainterPath half;
      // The plain rectangle covers the half opposite the rounded side, so with the "left" flag the
      // right corners become square. Uniting both shapes before drawing gives one outline, with no
      // line down the middle.
      if (flag(widget, "left"))
        half.addRect(QRectF(rounded.center().x(), rounded.top(), rounded.width() / 2, rounded.height()));
      else
        half.addRect(QRectF(rounded.left(), rounded.top(), rounded.width() / 2, rounded.height()));
      painter->drawPath(path.united(half));
      painter->setRenderHints(hints, true);
      painter->setRenderHints(~hints, false);
    }
    tb->icon.paint(painter, r, Qt::AlignCenter, mode, iconState);
  }

  if (tb->toolButtonStyle != Qt::ToolButtonIconOnly && !tb->text.isEmpty())
    drawToolButtonText(style, tb, painter, widget, shape, glow);

  if (tb->features & QStyleOptionToolButton::HasMenu) {
    QStyle::State state2 = state;
    // An auto-raise button that is not hovered loses State_Raised in this local copy. At rest its
    // menu part then gets no panel below, just the arrow, unless it is sunken or on.
    if ((state & QStyle::State_AutoRaise) && !(state & QStyle::State_MouseOver)) state2 &= ~QStyle::State_Raised;
    if (!(tb->subControls & QStyle::SC_ToolButtonMenu)) {
      if (!isShape(shape, Shape::None)) {
        const int m = style->pixelMetric(QStyle::PM_MenuButtonIndicator, tb, widget);
        QStyleOptionToolButton arrow(*tb);
        const int six = style->scaledInt(6);
        // Without a separate menu part a small arrow goes into the lower right corner, in a square
        // of side m - six. With m = 12, six = 6 and a button from 0 to 29, it spans 29 - 12 + 7 =
        // 24 to 29, six pixels.
        arrow.rect =
            corners(r.right() - m + six + 1, r.bottom() - r.top() - m + six + 1, r.right(), r.bottom() - r.top());
        style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, widget);
      }
    } else {
      QStyleOption menu;
      menu.palette = tb->palette;
      menu.direction = tb->direction;
      const QRect m = style->subControlRect(QStyle::CC_ToolButton, tb, QStyle::SC_ToolButtonMenu, widget);
      menu.rect = m;
      menu.state = state2;
      // Sunken is added for the menu part when it is the active one, which also guarantees that
      // the condition below draws its panel.
      if (tb->activeSubControls & QStyle::SC_ToolButtonMenu) menu.state |= QStyle::State_Sunken;
      if (menu.state & (QStyle::State_Sunken | QStyle::State_On | QStyle::State_Raised))
        style->drawPrimitive(QStyle::PE_PanelButtonTool, &menu, painter, widget);
      menu.rect = corners(m.left() + 1, m.top() + 1, m.right(), m.bottom() - 1);
      style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &menu, painter, widget);
    }
  }
  drawFocusRing(style, tb, painter);
}

// Sends the button down one of three routes: scroll arrows of a tab bar, the four shapes this
// style paints itself, and the rest through QCommonStyle with adjusted palette colours. The tab
// bar test comes first and ignores the shape; a null widget fails it, since qobject_cast of null
// yields null.
void drawToolButton(const ModernStyle* style, const QStyleOptionToolButton* tb, QPainter* painter,
                    const QWidget* widget) {
  const auto* button = qobject_cast<const QToolButton*>(widget);
  if (button && qobject_cast<const QTabBar*>(button->parentWidget()) && tb->arrowType != Qt::NoArrow) {
    drawTabScrollButton(style, tb, painter);
    return;
  }
  const QString shape = widgetShape(widget);
  if (isShape(shape, Shape::None) || isShape(shape, Shape::ToolType) || isShape(shape, Shape::ToolButton) ||
      isShape(shape, Shape::AboutButton)) {
    drawShapedToolButton(style, tb, painter, widget, shape);
    return;
  }
  // Colour changes go into a copy, as the caller's option is const. A disabled button keeps its
  // palette unchanged.
  QStyleOptionToolButton copy(*tb);
  if (tb->state & QStyle::State_Enabled) {
    if (tb->state & QStyle::State_MouseOver)
      copy.palette.setColor(QPalette::ButtonText, tb->palette.color(QPalette::HighlightedText));
    const QString parentShape = widget ? widgetShape(widget->parentWidget()) : QString();
    // The Dark colour is replaced for buttons with a menu alone: in a tool bar while hovered, in a
    // top bar whenever enabled.
    if ((tb->features & QStyleOptionToolButton::HasMenu) &&
        ((isShape(parentShape, Shape::ToolBar) && (tb->state & QStyle::State_MouseOver)) ||
         isShape(parentShape, Shape::TopBar)))
      copy.palette.setColor(QPalette::Dark, tb->palette.color(QPalette::HighlightedText));
  }
  // The qualified call goes straight to QCommonStyle. A virtual call would land in
  // ModernStyle::drawComplexControl again and recurse without end.
  style->QCommonStyle::drawComplexControl(QStyle::CC_ToolButton, &copy, painter, widget);
  if (tb->state & QStyle::State_HasFocus) {
    PainterStateSaver saver(painter);
    painter->setPen(QPen(QBrush(style->extColor(OnKeyBoardFocusColor, QColor())), kFocusWidth, Qt::SolidLine,
                         Qt::SquareCap, Qt::MiterJoin));
    painter->setBrush(Qt::NoBrush);
    const QRect& r = tb->rect;
    // The ring on this route is a sharp-cornered rectangle at the painter's current opacity,
    // unlike the rounded, translucent one of drawFocusRing. The one-pixel inset again keeps the
    // two-pixel pen inside.
    painter->drawRect(QRectF(r.left() + 1, r.top() + 1, r.width() - 2, r.height() - 2));
  }
}

// Draws separator lines along the edges of laid-out items. The contents margins of an item's
// widget act as switches: an edge gets its line if the margin there is above zero, whatever its
// size.
void drawMainWindowLines(const MainWindowStyleOption* window, QPainter* painter) {
  PainterStateSaver saver(painter);
  painter->setPen(window->palette.color(QPalette::Active, QPalette::Midlight));
  const int count = window->lines[0].size();
  for (int i = 0; i < count; ++i) {
    for (int list = 0; list < 4; ++list) {
      // The first list sets the number of rounds, so the other lists may be shorter and need this
      // bounds check before at().
      if (i >= window->lines[list].size()) continue;
      QLayoutItem* item = window->lines[list].at(i);
      if (!item || item->isEmpty()) continue;
      const QRect r = item->geometry();
      const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
      // An item without a widget, such as a nested layout, gets zero margins and so draws no
      // lines.
      const QMargins m = item->widget() ? item->widget()->contentsMargins() : QMargins();
      // Lists 0 and 1 produce vertical lines at the left and right edges, lists 2 and 3 horizontal
      // ones at the top and bottom. The vertical lines start one pixel above the item, and their
      // lower ends differ between the two lists.
      if (list == 0) {
        if (m.left() > 0) painter->drawLine(x1, y1 - 1, x1, y2);
        if (m.right() > 0) painter->drawLine(x2, y1 - 1, x2, y2);
      } else if (list == 1) {
        if (m.left() > 0) painter->drawLine(x1, y1 - 1, x1, y2 - 1);
        if (m.right() > 0) painter->drawLine(x2, y1 - 1, x2, y2 + 1);
      } else {
        if (m.top() > 0) painter->drawLine(x1, y1, x2, y1);
        if (m.bottom() > 0) painter->drawLine(x1, y2, x2, y2);
      }
    }
  }
}

// Draws the dock's border in coordinates that start at 0, so the painter's origin has to be the
// dock's top left corner. Side docks always get a bottom line and top or bottom docks always get
// both sides; the other edges depend on their values being positive.
void drawLineDock(const LineDockStyleOption* dock, QPainter* painter) {
  PainterStateSaver saver(painter);
  painter->setPen(dock->palette.color(QPalette::Active, QPalette::Midlight));
  const int x2 = dock->rect.right(), y2 = dock->rect.bottom();
  switch (dock->area) {
  case Qt::LeftDockWidgetArea:
  case Qt::RightDockWidgetArea:
    painter->drawLine(0, y2, x2, y2);
    if (dock->leftEdge > 0) painter->drawLine(0, 0, 0, y2);
    if (dock->rightEdge > 0) painter->drawLine(x2, 0, x2, y2);
    if (dock->extraLine.isValid())
      painter->drawLine(dock->extraLine.left(), dock->extraLine.bottom(), dock->extraLine.right(),
                        dock->extraLine.bottom());
    return;
  case Qt::TopDockWidgetArea:
  case Qt::BottomDockWidgetArea:
    // The side lines start four pixels above the origin, so they extend past the dock's top edge
    // as far as the painter's clipping lets them.
    painter->drawLine(0, -4, 0, y2);
    painter->drawLine(x2, -4, x2, y2);
    if (dock->topEdge > 0) painter->drawLine(0, 0, x2, 0);
    if (dock->bottomEdge > 0) painter->drawLine(0, y2, x2, y2);
    return;
  // For any other area value just the two side lines are drawn, without regard to the edge values.
  default:
    painter->drawLine(0, 0, 0, y2);
    painter->drawLine(x2, 0, x2, y2);
    return;
  }
}

void drawPanelGroupHeader(const ModernStyle* style, const PanelGroupStyleOption* group, QPainter* painter) {
  PainterStateSaver saver(painter, true);
  const QPalette& pal = group->palette;
  // This is the width less one, so it serves as the last x coordinate and not as a size. For a
  // rectangle from 0 to 99 it is 99.
  const int w = group->rect.right() - group->rect.left();
  const int x2 = group->rect.right(), y2 = group->rect.bottom();
  const int h = group->headerHeight;
  const QColor colour = group->useOwnColor ? group->ownColor : pal.color(QPalette::Active, QPalette::Window);
  if (group->roundedTop) {
    // Three overlapping rectangles build a stepped corner two pixels deep. With w = 99 the top row
    // covers 2 to 97, the next 1 to 98, and the rows from 2 down cover 0 to 99.
    QRegion clip(corners(0, 2, w, h - 1));
    clip += corners(1, 1, w - 1, h - 1);
    clip += corners(2, 0, w - 2, h - 1);
    painter->setClipRegion(clip);
  }
  painter->fillRect(corners(0, 0, w, h - 1), colour);
  // The clip reaches no lower than the header, so it must be removed before the line at the bottom
  // of the group is drawn, or a rounded header would lose that line.
  painter->setClipping(false);
  painter->setPen(style->extColor(TabLineHighlight, pal.color(QPalette::Dark)));
  painter->drawLine(0, h - 2, x2, h - 2);
  // noBottomLine wins when both flags are set.
  if (group->bottomLine && !group->noBottomLine) {
    painter->setPen(pal.color(QPalette::Active, QPalette::Midlight));
    painter->drawLine(0, y2, x2, y2);
  }
  if (group->titleMode == 1) {
    QFont bold = painter->font();
    bold.setWeight(kBoldWeight);
    painter->setFont(bold);
    painter->setPen(pal.color(QPalette::WindowText));
    // The text area ends at row h - 3, directly above the highlight line at h - 2, so the title is
    // centred in the space over that line.
    painter->drawText(corners(kPanelTitleLeft, 0, w - kPanelTitleRight, h - 3), Qt::AlignLeft | Qt::AlignVCenter,
                      group->title);
  }
}

// Paints the background swatch, the foreground swatch over it, and then two small squares in white
// and black. The large and small variants share this code and differ in the sub-element rectangles
// they ask for.
void drawColorPair(const ModernStyle* style, bool large, const ColorPairStyleOption* pair, QPainter* painter,
                   const QWidget* widget) {
  // The numbers are offsets from SE_CustomBase in painting order: background, foreground, white
  // square, black square. The small set is the large one plus 5, for instance 2 and 7 for the
  // background.
  const int n[4] = {large ? 2 : 7, large ? 1 : 6, large ? 4 : 9, large ? 3 : 8};
  QRect sq[4];
  for (int i = 0; i < 4; ++i)
    sq[i] = style->subElementRect(QStyle::SubElement(QStyle::SE_CustomBase + n[i]), pair, widget);
  PainterStateSaver saver(painter);
  const bool focus = pair->state & QStyle::State_HasFocus;
  const QColor fc = style->extColor(OnKeyBoardFocusColor, QColor());
  const double r = qRound(style->scaled(kSwatchRadius));
  painter->setRenderHint(QPainter::Antialiasing, true);
  const QRect& bk = sq[0];
  painter->setBrush(pair->background);
  painter->drawRoundedRect(QRectF(bk), r, r);
  painter->setPen(style->extColor(WindowBase, QColor()));
  painter->drawRoundedRect(QRectF(bk.x() + 1, bk.y() + 1, bk.width() - 2, bk.height() - 2), r, r);
  // The background brush is still set here, so the swatch is filled again and the focus ring takes
  // the place of the inner outline drawn just before.
  if (focus) {
    painter->setPen(QPen(fc, kFocusWidth));
    painter->drawRoundedRect(QRectF(bk), r, r);
  }
  const QRect& fr = sq[1];
  const QRectF outer(fr.x() - 1, fr.y() - 1, fr.width() + 2, fr.height() + 2);
  // A pen of width 0 is cosmetic, one pixel wide under any transform. The black outline lies one
  // pixel outside the white one that follows, so the swatch keeps a visible border against light
  // and dark surroundings.
  painter->setPen(QPen(Qt::black, 0));
  painter->setBrush(Qt::NoBrush);
  painter->drawRoundedRect(outer, r, r);
  painter->setPen(Qt::white);
  painter->setBrush(pair->foreground);
  painter->drawRoundedRect(QRectF(fr), r, r);
  if (focus) {
    painter->setPen(QPen(fc, kFocusWidth));
    // The brush has to be cleared first. The ring follows the outer rectangle, and with the
    // foreground brush still set it would paint over the white border.
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(outer, r, r);
  }
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(Qt::black);
  painter->setBrush(Qt::white);
  painter->drawRect(sq[2]);
  painter->setPen(Qt::white);
  painter->setBrush(Qt::black);
  painter->drawRect(sq[3]);
  if (focus) {
    painter->setPen(QPen(QBrush(fc), kFocusWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    QPainterPath both;
    both.addRect(sq[2]);
    both.addRect(sq[3]);
    // simplified() merges the two rectangles into one path without overlaps, so the ring follows
    // their common outline and does not cut through the area they share.
    painter->drawPath(both.simplified());
  }
}

// Draws the groove in the upper part of the slider and a triangular handle pointing up at it. The
// groove is inset by half a handle at each end, which leaves room for the handle at the extreme
// positions.
void drawColorSlider(const ModernStyle* style, const ColorSliderStyleOption* slider, QPainter* painter,
                     const QWidget* widget) {
  PainterStateSaver saver(painter, true);
  const QRect c = widget ? widget->contentsRect() : slider->rect;
  const int m = slider->handleHalfWidth;
  const int t = style->pixelMetric(QStyle::PM_SliderControlThickness);
  painter->fillRect(corners(c.left() + m, 1, c.right() - m, t / 2), slider->grooveBrush);
  painter->setPen(Qt::darkGray);
  painter->setBrush(Qt::NoBrush);
  // The frame lies one pixel outside the fill on each side. With contents from 0 to 99, m = 5 and
  // t = 20, the fill covers x 5 to 94 and y 1 to 10, and the lines fall on x 4 and 95 and on y 0
  // and 11.
  painter->drawRect(corners(c.left() + m - 1, 0, c.right() - m, t / 2));
  painter->setPen(QPen(style->extColor(RGBSliderHandleColor, QColor()), kHandlePenWidth));
  painter->setBrush(Qt::white);
  painter->setRenderHint(QPainter::Antialiasing, true);
  const int p = slider->handlePosition;
  const int s = style->scaledInt(1);
  // The handle position is the triangle's left end, and the tip lies m pixels further right. For p
  // = 30, m = 5 and s = 1 the tip is at 35, 8 and the base runs from 30, 16 to 40, 16.
  const QPointF triangle[] = {{double(p + m), double(2 * m - s - 1)},
                              {double(p), double(3 * m - s + 2)},
                              {double(p + 2 * m), double(3 * m - s + 2)}};
  painter->drawPolygon(triangle, 3);
}

void drawHalfDisc(const ModernStyle* style, QPainter* painter, const QRect& handle, bool low) {
  QPainterPath path;
  const QRectF r(handle);
  path.moveTo(r.center());
  // Qt counts angles counter-clockwise from three o'clock, so 90 is the top. A sweep of 180 passes
  // through the left side and -180 through the right, so the low handle is a left half, the high
  // one a right half, and their flat sides face each other.
  path.arcTo(r, 90, low ? 180 : -180);
  path.closeSubpath();
  painter->setBrush(style->extColor(SliderHandleColor, QColor()));
  painter->setPen(style->extColor(SliderHandleFrameColor, QColor()));
  painter->drawPath(path);
}

// Layers the full track, the selected range and the two half-disc handles, in that order.
// Antialiasing is turned on after the two fills and serves the curved handles.
void drawRangeSlider(const ModernStyle* style, const RangeSliderStyleOption* slider, QPainter* painter) {
  PainterStateSaver saver(painter);
  const QRect& r = slider->rect;
  const int h = int(style->scale() * style->pixelMetric(QStyle::PixelMetric(customMetric(kTrackMetric))));
  const int top = (r.height() - h) / 2 + r.top();
  // A brush colour with alpha 0 means that the widget has set none, and the style's colour is
  // used. The same rule applies to the range brush below.
  const QBrush track = slider->trackBrush.color().alpha() == 0
                           ? QBrush(style->extColor(WindowBase, QColor()).darker(kTrackDarker))
                           : slider->trackBrush;
  painter->fillRect(QRect(r.left(), top, r.width(), h), track);
  painter->setPen(Qt::NoPen);
  QBrush range = slider->rangeBrush;
  if (range.color().alpha() == 0) {
    QColor middle = style->extColor(DualSliderMiddleArea, QColor());
    // The highlight applies to the default colour alone. A range brush supplied by the widget is
    // painted as it is, hovered or pressed.
    if (slider->hovered) middle = middle.lighter(slider->pressed ? kRangePressed : kRangeHover);
    range = middle;
  }
  // The width is the distance between the two positions, so nothing is filled when they are equal.
  painter->fillRect(QRect(r.left() + slider->lowPosition, top, slider->highPosition - slider->lowPosition, h), range);
  painter->setRenderHint(QPainter::Antialiasing, true);
  // The offset turns the position on the track into the left edge of the handle. Position 30 with
  // offset 8 in a slider starting at 0 gives 30 - 8 + 1 = 23.
  const int lowX = r.left() + slider->lowPosition - slider->lowHandleOffset + 1;
  const int highX = r.left() + slider->highPosition - slider->highHandleOffset + 1;
  drawHalfDisc(style, painter, QRect(lowX, r.top(), slider->handleWidth, r.height()), true);
  drawHalfDisc(style, painter, QRect(highX, r.top(), slider->handleWidth, r.height()), false);
  painter->setRenderHint(QPainter::Antialiasing, false);
}

}  // namespace

// Tries the standard controls first, then the family's own ones, then the TavroStyle base class. A
// standard control whose option has the wrong type is left unpainted, because its case returns
// without falling through to the base.
void ModernStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                     const QWidget* widget) const {
  // The scope object lives until the function returns, so it spans whichever route is taken, the
  // base class call included.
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
    if (const QStyleOptionSlider* bar = sliderOption(option)) drawScrollBar(this, bar, painter, widget);
    return;
  case CC_Slider:
    if (const QStyleOptionSlider* slider = sliderOption(option)) drawSlider(this, slider, painter, widget);
    return;
  case CC_ToolButton:
    if (const auto* button = optionOf<QStyleOptionToolButton>(option, QStyleOption::SO_ToolButton, 1))
      drawToolButton(this, button, painter, widget);
    return;
  default: break;
  }
  if (drawModernCustomComplex(int(control), option, painter, widget)) return;
  TavroStyle::drawComplexControl(control, option, painter, widget);
}

// The result says whether the control id is known, not whether something was painted. With an
// unsuitable option a known control still returns true, so the caller does not pass it on to the
// base class.
bool ModernStyle::drawModernCustomComplex(int control, const QStyleOptionComplex* option, QPainter* painter,
                                          const QWidget* widget) const {
  // Qt's range for custom controls starts at 0xf0000000, which is negative as an int, so the
  // switch compares the unsigned value.
  switch (unsigned(control)) {
  case CC_StyleIcon:
    // The base class paints the icon and this style just adds its focus ring on top. The null
    // check is needed because drawFocusRing reads the option at once.
    TavroStyle::drawComplexControl(ComplexControl(control), option, painter, widget);
    if (option) drawFocusRing(this, option, painter);
    return true;
  case CC_MainWindowLines:
    if (const auto* window = customOption<MainWindowStyleOption>(option)) drawMainWindowLines(window, painter);
    return true;
  case CC_LineDock:
    if (const auto* dock = customOption<LineDockStyleOption>(option)) drawLineDock(dock, painter);
    return true;
  case CC_FloatingDock:
    // The comparison accepts Qt's complex options and custom types above them, and rejects null
    // and simple options. Nothing beyond the base option's rectangle is read, so no cast is
    // needed.
    if (option && option->type >= QStyleOption::SO_Complex) {
      PainterStateSaver saver(painter);
      painter->setPen(extColor(FloatingDockFrameColor, QColor()));
      painter->setBrush(Qt::NoBrush);
      const QRect& r = option->rect;
      // The size is reduced by one so that the one-pixel outline stays inside: a dock from 0 to 99
      // gets its lines on 0 and 99.
      painter->drawRect(QRectF(r.left(), r.top(), r.width() - 1, r.height() - 1));
    }
    return true;
  case CC_PanelGroupHeader:
    if (const auto* group = customOption<PanelGroupStyleOption>(option)) drawPanelGroupHeader(this, group, painter);
    return true;
  case CC_ColorPairLarge:
  case CC_ColorPairSmall:
    if (const auto* pair = customOption<ColorPairStyleOption>(option))
      drawColorPair(this, unsigned(control) == CC_ColorPairLarge, pair, painter, widget);
    return true;
  case CC_ColorSlider:
    if (const auto* slider = customOption<ColorSliderStyleOption>(option))
      drawColorSlider(this, slider, painter, widget);
    return true;
  case CC_RangeSlider:
    if (const auto* slider = customOption<RangeSliderStyleOption>(option)) drawRangeSlider(this, slider, painter);
    return true;
  default: return false;
  }
}

}  // namespace Tavro::Style

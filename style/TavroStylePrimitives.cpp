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

// Opacity of the grip pictures' darkest colour.
constexpr int kGripAlpha = 170;
// A tool button's fill: the percentage of the window colour mixed into the
// highlight, less while pressed or under the pointer.
constexpr int kToolFillWindow = 100;
constexpr int kToolFillWindowOn = 80;
constexpr int kToolFillPressedLess = 15;
constexpr int kToolFillHoverLess = 10;
// A menu's check mark, in design pixels: the width of its two strokes, the
// strokes' thickness and how far below the middle it sits; and the radius
// of an exclusive item's dot.
constexpr double kCheckMarkWidth = 7.0;
constexpr double kCheckMarkThickness = 2.0;
constexpr double kCheckMarkDrop = 3.0;
constexpr double kMenuDotRadius = 2.0;
// Half the side of a tree branch's open-close box, in design pixels.
constexpr double kBranchBoxRadius = 3.0;

// The tool-bar handle and splitter grip pictures: a small indexed image whose
// colour entries 1 to 3 take the palette's colours.
QImage recolouredGrip(const char* name, const ClassicColors& colors, const QPalette& palette) {
  // The resolved path is tried first, and the copy under the built-in resource prefix is used only
  // when that gives no image. If both fail, the null image goes back to the caller, which has to
  // test for it as drawToolBarHandle does.
  QImage image(resolveResourcePath(QString::fromLatin1(name)));
  if (image.isNull()) image = QImage(QStringLiteral(":/Styles/TavroStyle/") + QLatin1String(name));
  // A picture that isn't indexed, or has fewer than four colours, is returned with the colours it
  // came with, since entries 1 to 3 must exist before they are replaced. A null image leaves here
  // too, because its format is invalid. Entry 0 is left alone, so a transparent background stays
  // transparent.
  if (image.format() != QImage::Format_Indexed8 || image.colorCount() < 4) return image;
  QColor first = colors.alphaCornerColor;
  // The alpha is set before entry 2 is mixed, so the middle shade starts from the translucent
  // colour and not from the palette's opaque one.
  first.setAlpha(kGripAlpha);
  image.setColor(1, first.rgba());
  image.setColor(2, mergedColors(first, palette.color(QPalette::Light), 50).rgba());
  image.setColor(3, palette.color(QPalette::Light).rgba());
  return image;
}

}  // namespace

// Shared with the splitter drawing.
QImage classicGripImage(const char* name, const QStyleOption* option, const QWidget* widget) {
  // The option is dereferenced for its palette, so it must not be null. Callers that already hold
  // a ClassicColors, such as drawToolBarHandle, use recolouredGrip directly and don't build a
  // second one.
  return recolouredGrip(name, ClassicColors(option, widget), option->palette);
}

namespace {

// ---- frames ----

void drawPlainFrame(const TavroStyle* style, const QStyleOption* option, QPainter* painter) {
  // The test is on the unscaled width, so a frame with line width 0 draws nothing at any scale.
  // The drawn width is scaled and rounded: a width of 1 at scale 1.5 becomes 2. The null fill
  // leaves the inside untouched.
  if (const auto* frame = optionOf<QStyleOptionFrame>(option, QStyleOption::SO_Frame, 3);
      frame && frame->lineWidth >= 1)
    qDrawPlainRect(painter, option->rect, option->palette.color(QPalette::Midlight),
                   qRound(frame->lineWidth * style->scale()), nullptr);
}

// Draws a one-pixel outline set one pixel inside the rectangle. A drawn rectangle reaches one
// pixel past its right and bottom, so the corner at right - 2 puts the line on right - 1. The
// colour is taken from the Active group, so it doesn't change when the window loses focus.
void drawDockWidgetFrame(const QStyleOption* option, QPainter* painter) {
  const QRect& r = option->rect;
  PainterStateSaver saver(painter);
  painter->setPen(option->palette.color(QPalette::Active, QPalette::Midlight));
  painter->drawRect(corners(r.left() + 1, r.top() + 1, r.right() - 2, r.bottom() - 2));
}

void drawGroupBoxFrame(const TavroStyle* style, const QStyleOption* option, QPainter* painter, const QWidget* widget) {
  const auto* frame = optionOf<QStyleOptionFrame>(option, QStyleOption::SO_Frame, 3);
  if (!frame) return;
  if (!(frame->features & QStyleOptionFrame::Flat)) {
    // A full frame goes back through drawPrimitive and ends in drawPlainFrame, so group boxes and
    // plain frames share the same width rule and colour.
    style->drawPrimitive(QStyle::PE_Frame, option, painter, widget);
    return;
  }
  // A flat group box keeps only its top line.
  const QRect& r = option->rect;
  PainterStateSaver saver(painter);
  // The width is scaled and rounded as in drawPlainFrame, but without its minimum of 1. A result
  // of 0 gives Qt's cosmetic pen, which still draws a line one pixel wide.
  painter->setPen(QPen(option->palette.color(QPalette::Midlight), qRound(frame->lineWidth * style->scale()),
                       Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  painter->drawLine(r.left(), r.top(), r.right(), r.top());
}

void drawLineEditFrame(const QStyleOption* option, QPainter* painter) {
  // The option serves only as a type check here: the outline is one pixel wide whatever lineWidth
  // says.
  if (!optionOf<QStyleOptionFrame>(option, QStyleOption::SO_Frame, 3)) return;
  const QRect& r = option->rect;
  PainterStateSaver saver(painter);
  painter->setPen(option->palette.color(QPalette::Active, QPalette::Midlight));
  // The brush makes this fill the inside with Base as well as draw the outline, so text has to be
  // painted after the frame, not before it.
  painter->setBrush(option->palette.brush(QPalette::Base));
  painter->drawRect(corners(r.left(), r.top(), r.right() - 1, r.bottom() - 1));
}

// A dark outer and a light inner line.
void drawMenuFrame(const QStyleOption* option, QPainter* painter) {
  const QRect& r = option->rect;
  const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
  PainterStateSaver saver(painter);
  // Without this the painter's current brush would fill both rectangles and cover the menu's
  // background.
  painter->setBrush(Qt::NoBrush);
  painter->setPen(option->palette.color(QPalette::Dark));
  // The two outlines sit side by side without overlapping. With x from 0 to 99, the dark one is
  // drawn on columns 0 and 99 and the light one on columns 1 and 98.
  painter->drawRect(corners(x1, y1, x2 - 1, y2 - 1));
  painter->setPen(option->palette.color(QPalette::Light));
  painter->drawRect(corners(x1 + 1, y1 + 1, x2 - 2, y2 - 2));
}

void drawStatusBarItemFrame(const QStyleOption* option, QPainter* painter, const QWidget* widget) {
  const QRect& r = option->rect;
  PainterStateSaver saver(painter);
  painter->setBrush(Qt::NoBrush);
  painter->setPen(ClassicColors(option, widget).borderColor);
  painter->drawRect(corners(r.left(), r.top(), r.right() - 1, r.bottom() - 1));
}

void drawTriangularTabWidgetFrame(const TavroStyle* style, const QStyleOptionTabWidgetFrame* frame, QPainter* painter,
                                  const QWidget* widget) {
  // The savers that pass true are in the functions that change the clip or the render hints, not
  // just the pen and brush. Here it is the clip, replaced further down for one shape.
  PainterStateSaver saver(painter, true);
  const QMargins m = widget ? widget->contentsMargins() : QMargins();
  // The widget's contents margins are taken off first, so the fill and the lines both stay inside
  // them. Without a widget the margins are zero and the whole rectangle is used.
  QRect r = frame->rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
  painter->fillRect(r, frame->palette.brush(QPalette::Window));
  painter->setPen(style->extColor(TabLineHighlight, frame->palette.color(QPalette::Dark)));
  // The background is already filled at full size, so only the lines move in, by one pixel on the
  // side where the tabs sit. For south tabs a bottom of 99 becomes 98. North tabs keep the
  // rectangle as it is.
  switch (frame->shape) {
  case QTabBar::TriangularSouth: r.setBottom(r.bottom() - 1); break;
  case QTabBar::TriangularWest: r.setLeft(r.left() + 1); break;
  case QTabBar::TriangularEast: r.setRight(r.right() - 1); break;
  default: break;
  }
  const QString t = widgetShape(widget);
  // These two shapes get a single line along the tab side in place of a box. The line uses the
  // edge just moved in, so the switch above has to run first.
  if (t == QLatin1String(Shape::BorderNone) || t == QLatin1String(Shape::ScrollOver)) {
    switch (frame->shape) {
    case QTabBar::TriangularSouth: painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom()); break;
    case QTabBar::TriangularWest: painter->drawLine(r.left(), r.top(), r.left(), r.bottom()); break;
    case QTabBar::TriangularEast: painter->drawLine(r.right(), r.top(), r.right(), r.bottom()); break;
    default: painter->drawLine(r.left(), r.top(), r.right(), r.top()); break;
    }
    return;
  }
  // This shape keeps only its top and bottom lines. The clip is set to the rectangle before it is
  // widened by one pixel each way, so the side lines fall outside the clip: with x from 0 to 99
  // they land on -1 and 100. Widening first would bring the sides back.
  if (t == QLatin1String(Shape::BorderOver) && frame->shape == QTabBar::TriangularNorth) {
    painter->setClipRect(r, Qt::ReplaceClip);
    r.adjust(-1, 0, 1, 0);
  }
  painter->drawRect(corners(r.left(), r.top(), r.right() - 1, r.bottom() - 1));
}

// Triangular tab shapes are this style's own; rounded ones the common look.
void drawTabWidgetFrame(const TavroStyle* style, const QStyleOption* option, QPainter* painter, const QWidget* widget) {
  const auto* frame = optionOf<QStyleOptionTabWidgetFrame>(option, QStyleOption::SO_TabWidgetFrame, 2);
  if (!frame) return;
  // The range test relies on Qt's order of tab shapes, where the four triangular ones follow each
  // other from north to east.
  if (frame->shape >= QTabBar::TriangularNorth && frame->shape <= QTabBar::TriangularEast)
    drawTriangularTabWidgetFrame(style, frame, painter, widget);
  else
    style->QCommonStyle::drawPrimitive(QStyle::PE_FrameTabWidget, option, painter, widget);
}

void drawWindowFrame(const TavroStyle* style, const QStyleOption* option, QPainter* painter, const QWidget* widget) {
  const QRect& r = option->rect;
  const int x1 = r.left(), x2 = r.right(), y2 = r.bottom();
  // The sides start below the title bar, which is left to other drawing. The height comes from the
  // style's own metric, so the frame follows if that metric changes.
  const int top = r.top() + style->pixelMetric(QStyle::PM_TitleBarHeight, option, widget);
  QPalette pal = option->palette;
  const bool active = option->state & QStyle::State_Active;
  // An inactive window takes its highlight and window colours from the Disabled group. This must
  // come before the two colours are read below.
  if (!active) pal.setCurrentColorGroup(QPalette::Disabled);
  PainterStateSaver saver(painter);
  const QColor highlight = pal.color(QPalette::Highlight);
  const QColor window = pal.color(QPalette::Window);
  painter->setPen(mergedColors(highlight, Qt::black, 50));
  // The bottom line starts one pixel in and the side lines stop one pixel short, so the two
  // outermost bottom corner pixels stay unpainted and the corners look slightly rounded.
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
  // The inner lines tint the highlight with the window colour while active and use a plain
  // darkened window colour otherwise. QColor::darker divides the brightness, so darker(120) turns
  // 240 into 200. The right and bottom lines take slightly stronger values than the left one,
  // which gives the border some depth.
  painter->setPen(active ? mergedColors(highlight, window, 50) : window.darker(120));
  painter->drawLine(x1 + 1, top, x1 + 1, y2 - 2);
  painter->setPen(active ? mergedColors(highlight, window, 57) : window.darker(130));
  painter->drawLine(x2 - 1, top, x2 - 1, y2 - 2);
  painter->drawLine(x1 + 1, y2 - 1, x2 - 1, y2 - 1);
}

// ---- panels ----

void drawCommandButtonPanel(const QStyleOption* option, QPainter* painter) {
  // Lightening percentages under the pointer, more while pressed or on.
  constexpr int kHoverLighter = 110;
  // Used only under the pointer. A pressed or checked button without the pointer over it keeps the
  // plain Button colour.
  constexpr int kHoverPressedLighter = 120;
  if (!optionOf<QStyleOptionButton>(option, QStyleOption::SO_Button, 1)) return;
  const QRect& r = option->rect;
  const QStyle::State state = option->state;
  QColor fill = option->palette.color(QPalette::Button);
  // Both bits are needed, so a disabled button doesn't react to the pointer. A grey of 200 becomes
  // 220 under the pointer and 240 when it is also pressed or checked.
  if ((state & QStyle::State_MouseOver) && (state & QStyle::State_Enabled))
    fill = fill.lighter((state & (QStyle::State_Sunken | QStyle::State_On)) ? kHoverPressedLighter : kHoverLighter);
  PainterStateSaver saver(painter);
  painter->setPen(option->palette.color(QPalette::Active, QPalette::Midlight));
  painter->setBrush(fill);
  painter->drawRect(corners(r.left(), r.top(), r.right() - 1, r.bottom() - 1));
}

void drawToolButtonPanel(const TavroStyle* style, const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) {
  // Two looks share this function. The shapes ToolButton and None get one outlined plate whose
  // fill follows the state and return early. The other shapes get a flat fill, with a plate on top
  // when checked and a frame at the end when nothing else marks the button.
  const QPalette& pal = option->palette;
  const QRect& r = option->rect;
  const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
  QString shape = widgetShape(widget);
  // A button with no shape of its own takes its parent's, so marking a container is enough to
  // style the buttons directly inside it.
  if (shape.isEmpty() && widget) shape = widgetShape(widget->parentWidget());
  const QColor hl = style->extColor(ToolButtonHighlight, pal.color(QPalette::Dark));
  const QStyle::State state = option->state;
  // The inset is cut to whole pixels: a scale of 1.5 gives 1 and a scale of 2 gives 2, which keeps
  // the plate's edges on the pixel grid.
  const int k = int(style->scale());
  PainterStateSaver saver(painter);
  if (shape == QLatin1String(Shape::ToolButton) || shape == QLatin1String(Shape::None)) {
    // The reductions add up. A plain button has 100, under the pointer 90, and pressed there 75. A
    // checked one starts at 80 and reaches 80 - 15 - 10 = 55 when pressed under the pointer.
    int f = (state & QStyle::State_On) ? kToolFillWindowOn : kToolFillWindow;
    if (state & QStyle::State_Sunken) f -= kToolFillPressedLess;
    if (state & QStyle::State_MouseOver) f -= kToolFillHoverLess;
    painter->setPen(pal.color(QPalette::Active, QPalette::Midlight));
    painter->setBrush(mergedColors(pal.color(QPalette::Window), hl, f));
    painter->drawRect(corners(x1 + k, y1 + k, x2 - k - 1, y2 - k - 1));
    return;
  }
  const bool hoverEnabled = (state & QStyle::State_MouseOver) && (state & QStyle::State_Enabled);
  // A button that is neither checked nor an enabled one under the pointer is filled with the
  // window brush, so it blends into its surroundings.
  if (!(state & QStyle::State_On) && !hoverEnabled) {
    painter->fillRect(r, pal.brush(QPalette::Window));
  } else {
    painter->fillRect(r, hl);
    if (state & QStyle::State_On) {
      painter->setPen(mergedColors(pal.color(QPalette::Window), hl, 40));
      QColor fill = mergedColors(pal.color(QPalette::Window), hl, 85);
      // Enabled, the plate is half transparent and the highlight filled just before shows through
      // it. Disabled, the plate is opaque and the highlight remains only as a rim around it.
      fill.setAlphaF((state & QStyle::State_Enabled) ? 0.5 : 1.0);
      painter->setBrush(fill);
      painter->drawRect(corners(x1 + k, y1 + k, x2 - k - 1, y2 - k - 1));
    }
  }
  // Only a raised, unchecked button of another shape gets past this test and receives a frame.
  // Auto-raise buttons rely on the fill alone to show their state.
  if (shape == QLatin1String(Shape::ToolType) || shape == QLatin1String(Shape::ToolBar) ||
      (state & (QStyle::State_On | QStyle::State_AutoRaise)))
    return;
  drawToolButtonFrame(style, option, painter, widget);
}

// The base inside the frame's line width; the frame itself when it has one.
// An editor inside a combo or spin box leaves both to its box.
void drawLineEditPanel(const TavroStyle* style, const QStyleOption* option, QPainter* painter, const QWidget* widget) {
  const auto* frame = optionOf<QStyleOptionFrame>(option, QStyleOption::SO_Frame, 3);
  if (!frame) return;
  if (widget && (qobject_cast<const QComboBox*>(widget->parentWidget()) ||
                 qobject_cast<const QAbstractSpinBox*>(widget->parentWidget())))
    return;
  const QRect& r = option->rect;
  const int lw = frame->lineWidth;
  // The width is taken off each side: with x from 0 to 99 and a line width of 1, columns 1 to 98
  // are filled. A width of 0 fills the whole rectangle, and then no frame is drawn.
  painter->fillRect(corners(r.left() + lw, r.top() + lw, r.right() - lw, r.bottom() - lw),
                    option->palette.brush(QPalette::Base));
  if (lw > 0) style->drawPrimitive(QStyle::PE_FrameLineEdit, option, painter, widget);
}

void drawItemViewRow(const TavroStyle* style, const QStyleOption* option, QPainter* painter, const QWidget* widget) {
  const auto* item = optionOf<QStyleOptionViewItem>(option, QStyleOption::SO_ViewItem, 4);
  if (!item) return;
  const QStyle::State state = option->state;
  // Disabled wins over active, so a disabled row in the focused window still gets the disabled
  // colours.
  const QPalette::ColorGroup group = !(state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : (state & QStyle::State_Active) ? QPalette::Active
                                                                      : QPalette::Inactive;
  // The hint is asked through proxy(), so a style wrapped around this one can change the answer.
  // When it is off, a selected row falls through to the alternate colour. A row that matches
  // neither case isn't painted, and the view's background shows.
  if ((state & QStyle::State_Selected) &&
      style->proxy()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, option, widget))
    painter->fillRect(option->rect, option->palette.brush(group, QPalette::Highlight));
  else if (item->features & QStyleOptionViewItem::Alternate)
    painter->fillRect(option->rect, option->palette.brush(group, QPalette::AlternateBase));
}

// The application's window colour with a Midlight line on top, whatever
// palette the bar has.
void drawStatusBarPanel(const QStyleOption* option, QPainter* painter) {
  const QRect& r = option->rect;
  PainterStateSaver saver(painter);
  const QPalette app = QGuiApplication::palette();
  painter->fillRect(r, app.brush(QPalette::Window));
  painter->setPen(app.color(QPalette::Midlight));
  painter->drawLine(r.left(), r.top(), r.right(), r.top());
}

// ---- indicators ----

void drawArrow(const TavroStyle* style, QStyle::PrimitiveElement element, const QStyleOption* option, QPainter* painter,
               const QWidget* widget) {
  const QRect& r = option->rect;
  const int w = r.width(), h = r.height();
  // The picture's side is the shorter one rounded down to an even number. Below 2 that would be 0
  // and give a null image.
  if (w < 2 || h < 2) return;
  const int size = std::min(w, h);
  const QString shape = widgetShape(widget);
  const bool tool = shape == QLatin1String(Shape::ToolButton) || shape == QLatin1String(Shape::ToolType);
  // The picture is drawn once per key and then reused, so whatever the drawing depends on must be
  // part of the key. The widget's shape enters only as the tool flag. If you add another input
  // below without adding it here, a picture made for other settings can come back.
  const QString key = QString::asprintf("%s-%s-%d-%d-%d-%lld%d", "$tavro_ia", style->metaObject()->className(),
                                        int(option->state), int(element), size, qlonglong(option->palette.cacheKey()),
                                        tool ? 1 : 0);
  QPixmap pixmap;
  if (!QPixmapCache::find(key, &pixmap)) {
    // A size of 16 or 17 gives e = 16, half = 8 and d = 3. The plain down arrow then has the
    // points (3,8), (8,13) and (13,8).
    const int e = size & ~1;
    const int half = size / 2;
    const int d = size / 5;
    QImage image(e, e, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPolygon triangle;
    switch (element) {
    case QStyle::PE_IndicatorArrowDown:
      // Tool buttons get a corner triangle with its right angle at the lower right: (3,13), (13,3)
      // and (13,13) for a side of 16. The point order matters, because the shadow line below runs
      // between the first two points, here the slanted edge.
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
    // Moves the middle of the triangle to the middle of the picture, so the points above need not
    // be centred. The down arrow of side 16 has its middle at (8,10) and moves by (-1,-3), which
    // leaves it on columns 2 to 12 and rows 5 to 10.
    p.translate(half - cx - 1, half - cy - 1);
    const QPalette& pal = option->palette;
    QColor color;
    // The order sets the priority: disabled comes first, so the pointer or a selection has no
    // effect on a disabled arrow.
    if (!(option->state & QStyle::State_Enabled))
      color = style->extColor(IndicatorArrowDisabled, pal.color(QPalette::HighlightedText));
    else if (option->state & (QStyle::State_MouseOver | QStyle::State_Selected))
      color = style->extColor(IndicatorArrowHidhlight, pal.color(QPalette::HighlightedText));
    else
      color = style->extColor(IndicatorArrowBase, pal.color(QPalette::Dark));
    p.setPen(color);
    p.setBrush(color);
    p.drawPolygon(triangle, Qt::OddEvenFill);
    // The shadow belongs to the resting state of tool arrows only. It is drawn after the polygon
    // because it paints over that polygon's first edge.
    if ((option->state & QStyle::State_Enabled) &&
        !(option->state & (QStyle::State_MouseOver | QStyle::State_Selected)) && tool) {
      const QColor shadow = style->extColor(IndicatorArrowShadow, pal.color(QPalette::Dark));
      p.setPen(shadow);
      p.setBrush(shadow);
      p.drawLine(triangle.point(0), triangle.point(1));
    }
    // The painter has to finish before the image is turned into a pixmap.
    p.end();
    pixmap = QPixmap::fromImage(image);
    QPixmapCache::insert(key, pixmap);
  }
  // A rectangle that isn't square gets the arrow in its middle: one of 30 x 16 draws it 7 pixels
  // from the left.
  painter->drawPixmap(r.left() + (w - size) / 2, r.top() + (h - size) / 2, pixmap);
}

// The skin picture of the state.
void drawCheckIndicator(const TavroStyle* style, QStyle::PrimitiveElement element, const QStyleOption* option,
                        QPainter* painter) {
  // Anything but the radio button counts as a check box, including the check of an item view. The
  // flag passed as !radio goes with the pictures the build tool writes: check boxes have a
  // "partial" one and radio buttons don't.
  const bool radio = element == QStyle::PE_IndicatorRadioButton;
  QPixmap picture;
  // The picture goes at the rectangle's top left in its own size, neither centred nor stretched.
  // If none is found, nothing is drawn.
  if (style->resourcePixmap(skinName(radio ? "radiobutton" : "checkbox", option->state, !radio).toUtf8().constData(),
                            &picture))
    painter->drawPixmap(option->rect.left(), option->rect.top(), picture);
}

void drawHeaderArrow(const TavroStyle* style, const QStyleOption* option, QPainter* painter, const QWidget* widget) {
  PainterStateSaver saver(painter, true);
  painter->setRenderHint(QPainter::Antialiasing, true);
  // The qualified call goes straight to the common style. A plain drawPrimitive call would come
  // back to this function without end. Only the smoothing is added here.
  style->QCommonStyle::drawPrimitive(QStyle::PE_IndicatorHeaderArrow, option, painter, widget);
}

void drawMenuCheckMark(const TavroStyle* style, const QStyleOptionMenuItem* item, QPainter* painter,
                       const QWidget* widget) {
  if (!item->checked) return;
  const QRect& r = item->rect;
  const int x1 = r.left(), y1 = r.top(), w = r.width(), h = r.height();
  const double s = style->scale();
  // A tick is for items that can be switched on independently. Exclusive items, and those drawn
  // for a combo box, get the dot further down.
  if (!qobject_cast<const QComboBox*>(widget) && item->checkType != QStyleOptionMenuItem::Exclusive) {
    // The width is limited to the space available. At scale 1 this gives n = 7, t = 2 and k = 3:
    // three columns go down and four go up.
    const int n = std::min(int(kCheckMarkWidth * s), w);
    const int t = int(kCheckMarkThickness * s);
    const int x = x1 + (w - n) / 2 + 1;
    const int y = int(y1 + (h - n) / 2 + kCheckMarkDrop * s);
    const int k = n >= 2 ? n / 2 : 0;
    QVector<QLineF> lines;
    // The tick is built from short vertical lines, one per column, which keeps its thickness even
    // without smoothing. At scale 1 the seven lines start at y, y+1, y+2, y+1, y, y-1 and y-2,
    // each running 2 down.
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
  // At scale 1 the radius is 2, so the dot is a circle 4 pixels across.
  const int rad = int(kMenuDotRadius * s);
  painter->drawEllipse(QRect(cx - rad, cy - rad, 2 * rad, 2 * rad));
}

void drawMenuCheckIndicator(const TavroStyle* style, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) {
  if (const auto* item = optionOf<QStyleOptionMenuItem>(option, QStyleOption::SO_MenuItem, 1))
    drawMenuCheckMark(style, item, painter, widget);
  else
    style->QCommonStyle::drawPrimitive(QStyle::PE_IndicatorMenuCheckMark, option, painter, widget);
}

void drawTreeBranch(const TavroStyle* style, const QStyleOption* option, QPainter* painter,
                    const ClassicColors& colors) {
  const QRect& r = option->rect;
  const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
  // The connecting lines are one-pixel fills that meet at this middle point. They are filled with
  // a dense pattern, not drawn with a dotted pen, and the pattern is tied to the painter's origin,
  // so the dots run on from one row to the next.
  const int mx = x1 + r.width() / 2, my = y1 + r.height() / 2;
  const QBrush dots(colors.alphaTextColor, Qt::Dense4Pattern);
  const QStyle::State state = option->state;
  // The item's own connection runs from the middle towards its text, which lies to the left in a
  // right-to-left layout.
  if (state & QStyle::State_Item) {
    if (option->direction == Qt::RightToLeft)
      painter->fillRect(corners(x1, my, mx - 1, my), dots);
    else
      painter->fillRect(corners(mx, my, x2, my), dots);
  }
  if (state & QStyle::State_Sibling) painter->fillRect(corners(mx, my, mx, y2), dots);
  // The upper half is drawn for any kind of connection, the lower half only when a sibling
  // follows. The last child therefore gets a corner and the others a continuous line.
  if (state & (QStyle::State_Open | QStyle::State_Children | QStyle::State_Item | QStyle::State_Sibling))
    painter->fillRect(corners(mx, y1, mx, my - 1), dots);
  // The box comes after the lines because its Base fill has to cover the point where they cross.
  if (state & QStyle::State_Children) {
    PainterStateSaver saver(painter);
    const int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    const int rad = int(kBranchBoxRadius * style->scale());
    painter->setPen(colors.alphaTextColor);
    painter->setBrush(option->palette.brush(QPalette::Base));
    // At scale 1 the radius is 3. In a rectangle with x from 0 to 19, cx is 9 and the box is drawn
    // on columns 6 to 14, so its middle is column 10. That is why the sign below is centred on cx
    // + 1.
    painter->drawRect(corners(cx - rad, cy - rad, cx + rad + 1, cy + rad + 1));
    const int m = (rad + 1) / 2;
    painter->drawLine(cx + 1 - m, cy + 1, cx + 1 + m, cy + 1);
    // The horizontal stroke is always there and reads as a minus. A closed branch adds the
    // vertical one to make a plus.
    if (!(state & QStyle::State_Open)) painter->drawLine(cx + 1, cy + 1 - m, cx + 1, cy + 1 + m);
  }
}

void drawToolBarHandle(const QStyleOption* option, QPainter* painter, const QWidget* widget,
                       const ClassicColors& colors) {
  const QRect& r = option->rect;
  const int w = r.width(), h = r.height();
  // An empty pixmap can't be painted on, so a handle without an area stops here.
  if (w <= 0 || h <= 0) return;
  QPixmap pixmap(w, h);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.fillRect(pixmap.rect(), option->palette.brush(widget ? widget->backgroundRole() : QPalette::Window));
  const QImage image = recolouredGrip("skin/toolbar-handle.png", colors, option->palette);
  // The distance of the grips from the handle's leading edge: tighter on a widget with the
  // tool-bar shape.
  const int o = widgetShape(widget) == QLatin1String(Shape::ToolBar) ? 1 : 3;
  // Besides skipping a missing picture, this keeps the divisions below from dividing by a width or
  // height of 0.
  if (!image.isNull()) {
    if (!(option->state & QStyle::State_Horizontal)) {
      const int n = w / image.width();
      for (int i = 0; i < n; ++i) p.drawImage((w - n * image.width()) / 2 + i * image.width(), o, image);
    } else {
      // Only whole tiles are drawn and the rest is split between both ends. A height of 20 with
      // tiles of 6 gives n = 3 and tiles at 1, 7 and 13. The other branch does the same across the
      // width.
      const int n = h / image.height();
      for (int i = 0; i < n; ++i) p.drawImage(o, (h - n * image.height()) / 2 + i * image.height(), image);
    }
  }
  p.end();
  painter->drawPixmap(r.left(), r.top(), pixmap);
}

// A line where the drop lands between items, a box over an item.
void drawItemViewDrop(const QStyleOption* option, QPainter* painter) {
  const QRect& r = option->rect;
  const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
  // This must come before the height test, since a null rectangle also has height 0 and would
  // otherwise draw a stray line. The painter's current pen is used for all three forms.
  if (r.isNull()) return;
  if (r.height() == 0)
    painter->drawLine(x1, y1, x2, y1);
  else if (r.width() == 0)
    painter->drawLine(x1, y1, x1, y2);
  else if (x1 <= x2 && y1 <= y2)
    painter->drawRect(corners(x1, y1, x2 - 1, y2 - 1));
}

// ---- the family's own elements ----

void drawItemBaseFill(const QStyleOption* option, QPainter* painter) {
  // Only the Active and Disabled groups are used, so the fill stays the same when the window loses
  // focus.
  if (optionOf<QStyleOptionViewItem>(option, QStyleOption::SO_ViewItem, 4))
    painter->fillRect(option->rect, option->palette.color(
                                        (option->state & QStyle::State_Enabled) ? QPalette::Active : QPalette::Disabled,
                                        QPalette::Base));
}

void drawNewsItemFrame(const TavroStyle* style, const QStyleOption* option, QPainter* painter) {
  if (!optionOf<QStyleOptionFrame>(option, QStyleOption::SO_Frame, 3)) return;
  const QColor c = style->extColor(NotificationsNewsItemBackgroundColor, QColor());
  painter->setPen(c);
  painter->setBrush(c);
  painter->drawRect(option->rect);
}

void drawToolButtonOutline(const QStyleOption* option, QPainter* painter) {
  if (!optionOf<QStyleOptionToolButton>(option, QStyleOption::SO_ToolButton, 1)) return;
  const QRect& r = option->rect;
  painter->setBrush(Qt::NoBrush);
  // The same outline as the command button's panel, but with no fill, so a button already painted
  // stays visible inside it.
  painter->setPen(option->palette.color(QPalette::Active, QPalette::Midlight));
  painter->drawRect(corners(r.left(), r.top(), r.right() - 1, r.bottom() - 1));
}

void drawMenuHighlightFill(const QStyleOption* option, QPainter* painter) {
  // Half covering: the item's own drawing shows through.
  constexpr int kMenuHighlightAlpha = 128;
  if (!optionOf<QStyleOptionToolButton>(option, QStyleOption::SO_ToolButton, 1)) return;
  QColor c = extendedColor(MenuItemHighlight, QColor());
  // Replaces whatever alpha the palette's colour had, so the covering doesn't depend on the
  // palette.
  c.setAlpha(kMenuHighlightAlpha);
  painter->fillRect(option->rect, c);
}

// The polygon in the arrow colour; enabled, its first edge in the shadow
// colour.
void drawArrowPolygon(const TavroStyle* style, const QStyleOption* option, QPainter* painter) {
  const auto* arrow = customOption<ArrowPolygonStyleOption>(option);
  if (!arrow) return;
  const QPalette& pal = option->palette;
  const bool enabled = option->state & QStyle::State_Enabled;
  const QColor c = enabled ? style->extColor(IndicatorArrowBase, pal.color(QPalette::Dark))
                           : style->extColor(IndicatorArrowDisabled, pal.color(QPalette::HighlightedText));
  painter->setPen(c);
  painter->setBrush(c);
  painter->drawPolygon(arrow->polygon, Qt::OddEvenFill);
  // The edge needs two points to exist. As in drawArrow, the shadow runs from point 0 to point 1,
  // so whoever builds the polygon chooses the shaded edge by its point order.
  if (enabled && arrow->polygon.size() >= 2) {
    const QColor shadow = style->extColor(IndicatorArrowShadow, pal.color(QPalette::Dark));
    painter->setPen(shadow);
    painter->setBrush(shadow);
    painter->drawLine(arrow->polygon.point(0), arrow->polygon.point(1));
  }
}

}  // namespace

void TavroStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
  // The scope object has to be a named local set up before the switch: it then lasts for the whole
  // drawing, where an unnamed one would end on this very line.
  FakeEnabledScope fake(option, widget);
  // The switch runs on int because the family's own elements further down are not among Qt's
  // PrimitiveElement values.
  switch (int(element)) {
  case PE_Frame: drawPlainFrame(this, option, painter); return;
  // These elements are left blank on purpose. Without their own cases they would reach the default
  // and be drawn by the common style.
  case PE_FrameDefaultButton:
  case PE_FrameFocusRect:
  case PE_FrameTabBarBase: return;
  case PE_FrameDockWidget: drawDockWidgetFrame(option, painter); return;
  case PE_FrameGroupBox: drawGroupBoxFrame(this, option, painter, widget); return;
  case PE_FrameLineEdit: drawLineEditFrame(option, painter); return;
  case PE_FrameMenu: drawMenuFrame(option, painter); return;
  case PE_FrameStatusBarItem: drawStatusBarItemFrame(option, painter, widget); return;
  case PE_FrameTabWidget: drawTabWidgetFrame(this, option, painter, widget); return;
  case PE_FrameWindow: drawWindowFrame(this, option, painter, widget); return;
  case PE_PanelButtonCommand: drawCommandButtonPanel(option, painter); return;
  case PE_PanelButtonTool: drawToolButtonPanel(this, option, painter, widget); return;
  case PE_PanelMenuBar: return;
  case PE_PanelLineEdit: drawLineEditPanel(this, option, painter, widget); return;
  case PE_PanelItemViewRow: drawItemViewRow(this, option, painter, widget); return;
  case PE_PanelStatusBar: drawStatusBarPanel(option, painter); return;
  case PE_IndicatorArrowDown:
  case PE_IndicatorArrowLeft:
  case PE_IndicatorArrowRight:
  case PE_IndicatorArrowUp: drawArrow(this, element, option, painter, widget); return;
  case PE_IndicatorBranch: drawTreeBranch(this, option, painter, ClassicColors(option, widget)); return;
  // The drop-down part of a button looks like a tool button of its own. It goes through
  // drawPrimitive again with the same option, so its state bits choose the fill.
  case PE_IndicatorButtonDropDown: drawPrimitive(PE_PanelButtonTool, option, painter, widget); return;
  case PE_IndicatorItemViewItemCheck:
  case PE_IndicatorCheckBox:
  case PE_IndicatorRadioButton: drawCheckIndicator(this, element, option, painter); return;
  case PE_IndicatorHeaderArrow: drawHeaderArrow(this, option, painter, widget); return;
  case PE_IndicatorMenuCheckMark: drawMenuCheckIndicator(this, option, painter, widget); return;
  case PE_IndicatorToolBarHandle: drawToolBarHandle(option, painter, widget, ClassicColors(option, widget)); return;
  case PE_IndicatorToolBarSeparator:
    drawToolBarSeparatorLines(option, painter, ClassicColors(option, widget).alphaCornerColor);
    return;
  case PE_IndicatorItemViewItemDrop: drawItemViewDrop(option, painter); return;
  case PE_ItemBaseFill: drawItemBaseFill(option, painter); return;
  case PE_NewsItemFrame: drawNewsItemFrame(this, option, painter); return;
  case PE_ToolButtonOutline: drawToolButtonOutline(option, painter); return;
  case PE_MenuHighlightFill: drawMenuHighlightFill(option, painter); return;
  case PE_ArrowPolygon: drawArrowPolygon(this, option, painter); return;
  case PE_DockShadow: return;
  // Anything not listed gets the common look. A new element needs a case above, and a helper that
  // falls back to the common style must use this same qualified call to avoid coming back here.
  default: QCommonStyle::drawPrimitive(element, option, painter, widget); return;
  }
}

}  // namespace Tavro::Style

// The classic style's progress bars, scroll-bar parts, splitters and size
// grips.
#include "style/ClassicDrawing.h"

#include "style/ExtendedRole.h"
#include "style/PainterStateSaver.h"
#include "style/StyleHelpers.h"
#include "style/StylePalette.h"
#include "style/StyleOptions.h"
#include "style/TavroStyle.h"

#include <QPainter>
#include <QStyleOption>
#include <QTextOption>

#include <algorithm>
#include <cstdint>

namespace Tavro::Style {

namespace {

// Gives null for another option type or a version below 2, since the painters read orientation,
// invertedAppearance and bottomToTop, which version 2 brought. They then draw nothing.
const QStyleOptionProgressBar* progressOption(const QStyleOption* o) {
  return o && o->type == QStyleOption::SO_ProgressBar && o->version >= 2
             ? static_cast<const QStyleOptionProgressBar*>(o)
             : nullptr;
}

constexpr int kBusyBlockMetric = 27;
constexpr int kGripGap = 2;

}  // namespace

void drawProgressBarGroove(const TavroStyle*, const QStyleOption* option, QPainter* painter) {
  if (!progressOption(option)) return;
  const QPalette& pal = option->palette;
  PainterStateSaver saver(painter);
  painter->setPen(
      mergedColors(pal.color(QPalette::Active, QPalette::Midlight), pal.color(QPalette::Active, QPalette::Window), 75));
  painter->setBrush(extendedColor(ProgressBarBackground, pal.color(QPalette::Active, QPalette::Button)));
  const QRect& r = option->rect;
  // A one-pixel outline covers one column and one row more than its rectangle, so both far edges
  // step back by one: for columns 0 to 99 the rectangle ends at 98 and the line falls on 99.
  painter->drawRect(corners(r.left(), r.top(), r.right() - 1, r.bottom() - 1));
}

// Turns the painter so that the fill runs along growing x in each orientation, then draws a row of
// square cells clipped to the filled length. A range of 0 to 0 means busy and shows a moving block
// instead of a fraction.
void drawProgressBarContents(const TavroStyle* style, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) {
  const QStyleOptionProgressBar* bar = progressOption(option);
  if (!bar) return;
  const bool busy = bar->minimum == 0 && bar->maximum == 0;
  if (!busy && bar->progress == -1) return;
  // A range of width zero has no fraction to show.
  if (!busy && bar->minimum == bar->maximum) return;
  const bool vertical = bar->orientation == Qt::Vertical;
  // For a bar that is not inverted this is false when horizontal and left-to-right, true when
  // right-to-left or vertical. A plain vertical bar thus takes the -90 degree turn, which points x
  // upwards, and fills from the bottom.
  const bool reverse = bar->invertedAppearance != (bar->direction == Qt::RightToLeft || vertical);
  PainterStateSaver saver(painter, true);
  QRect r = bar->rect;
  if (vertical) {
    if (!reverse) {
      painter->translate(r.width(), 0);
      painter->rotate(90);
    } else {
      painter->translate(0, r.height());
      painter->rotate(-90);
    }
    r = QRect(r.left(), r.top(), r.height(), r.width());
  } else if (reverse) {
    painter->translate(r.width(), r.height());
    painter->rotate(180);
  }
  const int k = int(style->scale());
  const int length = r.width(), thickness = r.height();
  // The inset is the truncated scale plus one pixel on each side. With scale 1, length 100 and
  // thickness 20, W is 96 and H is 16.
  const int W = std::max(0, length - 2 * k - 2);
  const int H = thickness - 2 * k - 2;
  int left = r.left() + k + 1;
  const int top = r.top() + k + 1;
  int64_t filled;
  if (!busy) {
    // 64-bit operands keep a wide range or a large product from overflowing. With a range of 0 to
    // 200, progress 50 and W = 96 this gives 4800 / 200 = 24.
    filled = (int64_t(bar->progress) - bar->minimum) * W / (int64_t(bar->maximum) - bar->minimum);
  } else {
    const int B = style->pixelMetric(QStyle::PixelMetric(QStyle::PM_CustomBase + kBusyBlockMetric), option, widget);
    filled = B;
    // The block starts B pixels before the inner edge, moves one pixel per step and begins again
    // after W + B steps. The test keeps the modulo from dividing by zero.
    if (W + B > 0) left = left - B + style->animationStep() % (W + B);
  }
  // Progress below the minimum makes filled negative. Stopping at H <= 0 also keeps the step of
  // the loop below positive.
  if (filled <= 0 || H <= 0) return;
  painter->setPen(Qt::NoPen);
  painter->setBrush(extendedColor(ProgressBarItem, QColor(Qt::gray)));
  // The clip cuts the last cell at the filled length. With filled 24, H 16 and k 1, cells start at
  // 0 and 17, and the second shows 7 of its 16 pixels.
  painter->setClipRect(corners(left, top, int(left + filled - 1), top + H - 1), Qt::ReplaceClip);
  for (int64_t i = 0; i < filled; i += H + k)
    painter->drawRect(corners(int(left + i), top, int(left + i + H - 1), top + H - 1));
}

void drawProgressBarLabel(const TavroStyle*, const QStyleOption* option, QPainter* painter) {
  const QStyleOptionProgressBar* bar = progressOption(option);
  if (!bar || (bar->minimum == 0 && bar->maximum == 0)) return;
  PainterStateSaver saver(painter, true);
  const QColor a = bar->palette.color(QPalette::Text);
  const QColor b = bar->palette.color(QPalette::BrightText);
  QFont font;
  font.setWeight(75);
  painter->setFont(font);
  painter->setPen(a);
  const bool vertical = bar->orientation == Qt::Vertical;
  QRect r = bar->rect;
  if (vertical) {
    if (bar->bottomToTop) {
      painter->translate(0, r.height());
      painter->rotate(-90);
    } else {
      painter->translate(r.width(), 0);
      painter->rotate(90);
    }
    r = QRect(r.left(), r.top(), r.height(), r.width());
  }
  const int L = r.width();
  // The divisor is held at 1 or more, so an empty range does not divide by zero. The share is
  // taken of the full length, without the inset used for the cells: 50 of 200 on L = 100 gives 25.
  const int filled =
      int((double(bar->progress) - bar->minimum) / std::max(double(bar->maximum) - bar->minimum, 1.0) * L);
  const bool fromRight = vertical ? (bar->invertedAppearance != bar->bottomToTop)
                                  : ((bar->direction == Qt::RightToLeft) != bar->invertedAppearance);
  const QTextOption textOption(Qt::AlignCenter | Qt::AlignAbsolute);
  auto draw = [&](const QColor& c) {
    painter->setPen(c);
    painter->drawText(QRectF(r), bar->text, textOption);
  };
  // The text is painted whole in one colour, then again in the other under a clip, so a letter
  // crossing the edge of the fill changes colour right there. Outside 0 to L no edge crosses the
  // text and one colour is enough.
  if (!fromRight) {
    if (filled >= 0 && filled <= L) {
      draw(a);
      painter->setClipRect(corners(r.left(), r.top(), r.left() + filled - 1, r.bottom()), Qt::IntersectClip);
      draw(b);
    } else {
      draw(filled > L ? b : a);
    }
  } else {
    // The mirrored case clips to the unfilled left part: with L = 100 and filled = 25 the text is
    // drawn in b, then columns 0 to 74 are repainted in a.
    const int rest = L - filled;
    if (rest < 0 || filled < 0) {
      draw(filled < 0 ? a : b);
    } else {
      draw(b);
      painter->setClipRect(corners(r.left(), r.top(), r.left() + rest - 1, r.bottom()), Qt::IntersectClip);
      draw(a);
    }
  }
}

void drawScrollBarLine(const TavroStyle* style, QStyle::ControlElement element, const QStyleOption* option,
                       QPainter* painter, const QWidget* widget) {
  const QStyleOptionSlider* bar = sliderOption(option);
  if (!bar) return;
  PainterStateSaver saver(painter);
  const bool ltr = option->direction != Qt::RightToLeft;
  // Start selects the frame and arrow that point left or up; right-to-left swaps which element
  // gets them.
  const bool start = (element == QStyle::CE_ScrollBarSubLine && ltr) ||
                     (element == QStyle::CE_ScrollBarAddLine && !ltr);
  const QString shape = widgetShape(widget);
  const bool over = shape == QLatin1String(Shape::ScrollOver);
  const QPalette& pal = option->palette;
  QColor arrow = style->extColor(SliderArrow, pal.color(QPalette::BrightText));
  if ((option->state & QStyle::State_MouseOver) && (option->state & QStyle::State_Enabled))
    arrow = arrow.lighter((option->state & (QStyle::State_Sunken | QStyle::State_On)) ? 120 : 110);
  const QRect& rect = option->rect;
  const int x1 = rect.left(), y1 = rect.top(), x2 = rect.right(), y2 = rect.bottom();
  const bool horizontal = bar->orientation == Qt::Horizontal;
  // With the scroll-over shape the end button gives up one more pixel, which a line in the window
  // colour fills.
  const int e = over ? 2 : 1;
  QRect r;
  if (horizontal)
    r = start ? corners(x1, y1, x2, y2 - 1) : corners(x1 - 1, y1, x2 - e, y2 - 1);
  else
    r = start ? corners(x1, y1, x2 - 1, y2) : corners(x1, y1 - 1, x2 - 1, y2 - e);
  if (!start && over) {
    painter->setPen(QPen(pal.brush(QPalette::Window), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    if (horizontal)
      painter->drawLine(x2, y1, x2, y2);
    else
      painter->drawLine(x1, y2, x2, y2);
  }
  painter->setPen(pal.color(QPalette::Active, QPalette::Midlight));
  painter->setBrush(pal.brush(QPalette::Window));
  // The frame overshoots the rectangle on the side facing the track. The clip removes that line,
  // so button and track join without a border between them.
  painter->setClipRect(rect, Qt::ReplaceClip);
  painter->drawRect(r);
  const double s = style->scale();
  const int off = int((shape == QLatin1String(Shape::ScrollMini) ? 1.0 : 2.0) * s);
  const double g = shape == QLatin1String(Shape::ScrollMini)   ? 2.0
                   : shape == QLatin1String(Shape::ScrollMidi) ? 3.0
                                                               : 4.0;
  const int n = int(g * s);
  int dx = 0, dy = 0;
  if (horizontal)
    dx = start ? -1 : 1;
  else
    dy = start ? -1 : 1;
  const int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  painter->setPen(arrow);
  // Draws the triangle from its tip backwards, each line two pixels longer. At scale 1 with the
  // default shape off is 2 and n is 4, so a left arrow fills columns cx - 2 to cx + 1 with heights
  // 1, 3, 5 and 7.
  for (int i = 0; i < n; ++i) {
    const int d = off - i;
    const int px = cx + dx * d, py = cy + dy * d;
    if (horizontal)
      painter->drawLine(px, py - i, px, py + i);
    else
      painter->drawLine(px - i, py, px + i, py);
  }
}

void drawScrollBarPage(const TavroStyle*, const QStyleOption* option, QPainter* painter) {
  const QStyleOptionSlider* bar = sliderOption(option);
  if (!bar) return;
  PainterStateSaver saver(painter);
  const QRect& rect = option->rect;
  const int x1 = rect.left(), y1 = rect.top(), x2 = rect.right(), y2 = rect.bottom();
  // The rectangle starts one pixel early and its far line falls one pixel late, so the clip
  // removes both end lines and only the two long edges stay.
  const QRect r = bar->orientation == Qt::Horizontal ? corners(x1 - 1, y1, x2, y2 - 1)
                                                     : corners(x1, y1 - 1, x2 - 1, y2);
  painter->setPen(option->palette.color(QPalette::Active, QPalette::Midlight));
  painter->setBrush(option->palette.brush(QPalette::Window));
  painter->setClipRect(rect, Qt::ReplaceClip);
  painter->drawRect(r);
}

void drawScrollBarSlider(const TavroStyle* style, const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) {
  const QStyleOptionSlider* bar = sliderOption(option);
  if (!bar || !option->rect.isValid()) return;
  PainterStateSaver saver(painter);
  const QPalette& pal = option->palette;
  const QColor frame = style->extColor(SliderFrame, pal.color(QPalette::Active, QPalette::Mid));
  QColor fill = pal.color(QPalette::Button);
  if (option->state & QStyle::State_MouseOver)
    fill = fill.lighter((option->state & (QStyle::State_Sunken | QStyle::State_On)) ? 120 : 110);
  const bool horizontal = bar->orientation == Qt::Horizontal;
  QRect r = option->rect;
  // Leaves the first and last pixel across the bar free: in a height of 15 the outline lies on
  // rows 1 and 13.
  if (horizontal)
    r.adjust(0, 1, -1, -2);
  else
    r.adjust(1, 0, -2, -1);
  painter->setPen(frame);
  painter->setBrush(fill);
  painter->drawRect(r);
  const QString shape = widgetShape(widget);
  const double q = shape == QLatin1String(Shape::ScrollMini)   ? 0.0
                   : shape == QLatin1String(Shape::ScrollMidi) ? 1.0
                                                               : 2.0;
  const int g = int(q * style->scale());
  const int t = int(2.0 * style->scale());
  painter->setPen(pal.color(QPalette::Active, QPalette::Midlight));
  // Three lines around the middle, t apart, each ending g pixels short of the outline. At scale 1
  // with the default shape t and g are both 2.
  if (horizontal) {
    const int c = (r.left() + r.right()) / 2;
    for (int x : {c + 1, c + 1 + t, c + 1 - t}) painter->drawLine(x, r.top() + g + 1, x, r.bottom() - g);
  } else {
    const int c = (r.top() + r.bottom()) / 2;
    for (int y : {c + 1, c + 1 + t, c + 1 - t}) painter->drawLine(r.left() + g + 1, y, r.right() - g, y);
  }
}

void drawSplitter(const TavroStyle* style, const QStyleOption* option, QPainter* painter, const QWidget* widget) {
  const QRect& rect = option->rect;
  const int x1 = rect.left(), y1 = rect.top(), x2 = rect.right(), y2 = rect.bottom();
  const int w = rect.width(), h = rect.height();
  if ((option->state & QStyle::State_MouseOver) && (option->state & QStyle::State_Enabled))
    painter->fillRect(rect, style->extColor(Splitter1, QColor(255, 255, 255, 128)));
  const QImage image = classicGripImage("skin/toolbar-handle-simple.png", option, widget);
  if (image.isNull()) return;
  // Without State_Horizontal the handle is treated as a lying strip. The pictures run along its
  // middle third: for w = 300 that is 100 pixels, and a picture 4 wide fits 100 / 6 = 16 times.
  if (!(option->state & QStyle::State_Horizontal)) {
    const int cx = (x1 + x2) / 2, gy = y1 + (h - 2) / 2;
    const QRect grip = corners(cx - w / 6, gy, cx - w / 6 + w / 3 - 1, gy + 2);
    const int n = grip.width() / (image.width() + kGripGap);
    for (int i = 0; i < n; ++i) painter->drawImage(grip.left() + i * (image.width() + kGripGap), grip.top(), image);
  } else {
    const int gx = x1 + (w - 2) / 2, cy = (y1 + y2) / 2;
    const QRect grip = corners(gx, cy - h / 6, gx + 2, cy - h / 6 + h / 3 - 1);
    const int n = grip.height() / (image.height() + kGripGap);
    for (int i = 0; i < n; ++i) painter->drawImage(grip.left(), grip.top() + i * (image.height() + kGripGap), image);
  }
}

void drawSizeGrip(const TavroStyle* style, const QStyleOption* option, QPainter* painter) {
  // The first matching state wins, so a disabled grip ignores pressing and hovering, and a pressed
  // one ignores hovering. A missing picture draws nothing.
  const char* name = !(option->state & QStyle::State_Enabled)    ? "skin/statusbar-resizeico-disabled.png"
                     : (option->state & QStyle::State_Sunken)    ? "skin/statusbar-resizeico-clicked.png"
                     : (option->state & QStyle::State_MouseOver) ? "skin/statusbar-resizeico-hover.png"
                                                                 : "skin/statusbar-resizeico.png";
  QPixmap picture;
  if (style->resourcePixmap(name, &picture)) painter->drawPixmap(option->rect.left(), option->rect.top() - 5, picture);
}

}  // namespace Tavro::Style

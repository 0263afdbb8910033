#include "style/DropShadow.h"

#include <QBrush>
#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRect>

namespace Tavro::GUI {

namespace {

// Where the fade's three colours sit along it: nearly dark for the first
// fifth, nearly clear after four fifths.
constexpr double kFadeNearDark = 0.2;
constexpr double kFadeNearClear = 0.8;
constexpr double kNearDarkAlpha = 0.9;
constexpr double kNearClearAlpha = 0.1;

QColor black(double alpha) {
  QColor c(Qt::black);
  c.setAlphaF(alpha);
  return c;
}

struct ShadowColours {
  QColor dark, nearDark, nearClear, clear;
};

void fillCorner(QPainter& painter, const QRect& square, const QPoint& centre, double radius, double core,
                const ShadowColours& c) {
  QRadialGradient g{QPointF(centre), radius, QPointF(centre)};
  g.setColorAt(0.0, c.dark);
  g.setColorAt(core, c.dark);
  g.setColorAt(core + kFadeNearDark * (1.0 - core), c.nearDark);
  g.setColorAt(core + kFadeNearClear * (1.0 - core), c.nearClear);
  g.setColorAt(1.0, c.clear);
  painter.fillRect(square, QBrush(g));
}

void fillEdge(QPainter& painter, const QRect& band, const QPoint& from, const QPoint& to, const ShadowColours& c) {
  QLinearGradient g{QPointF(from), QPointF(to)};
  g.setColorAt(0.0, c.dark);
  g.setColorAt(kFadeNearDark, c.nearDark);
  g.setColorAt(kFadeNearClear, c.nearClear);
  g.setColorAt(1.0, c.clear);
  painter.fillRect(band, QBrush(g));
}

}  // namespace

void drawDropShadow(QPainter& painter, const QRect& rect, int shadowSize, int inset, double opacity) {
  const int r = shadowSize;
  const int m = inset;
  const int h = r / 2 + 2;  // the shadow starts this far below the top and right of the left edge
  const int s = r + m;
  if (s <= 0) return;  // no fade and no core: a zero-radius gradient would be undefined

  const ShadowColours c{black(opacity), black(kNearDarkAlpha * opacity), black(kNearClearAlpha * opacity), black(0.0)};
  const double core = double(m) / double(s);

  const int cornerX = rect.right() + 1 - m;
  const int cornerY = rect.bottom() + 1 - m;

  // top-right corner, centred at its bottom-left pixel
  fillCorner(painter, QRect(cornerX, rect.top() + h, s, s), QPoint(cornerX, rect.top() + h + s - 1), s, core, c);
  // bottom-right corner, centred at its top-left pixel
  fillCorner(painter, QRect(cornerX, cornerY, s, s), QPoint(cornerX, cornerY), s, core, c);
  // bottom-left corner, centred at its top-right pixel
  fillCorner(painter, QRect(rect.left() + h, cornerY, s, s), QPoint(rect.left() + h + s - 1, cornerY), s, core, c);

  // bottom edge (corners inclusive)
  const QPoint bottomFrom(rect.left() + h + s, rect.bottom() + 1);
  fillEdge(painter, QRect(bottomFrom, QPoint(rect.right() - m, rect.bottom() + 1 + r)), bottomFrom,
           QPoint(bottomFrom.x(), bottomFrom.y() + r), c);
  // right edge
  const QPoint rightFrom(rect.right() + 1, rect.top() + h + s);
  fillEdge(painter, QRect(rightFrom, QPoint(rect.right() + 1 + r, rect.bottom() - m)), rightFrom,
           QPoint(rightFrom.x() + r, rightFrom.y()), c);
}

}  // namespace Tavro::GUI

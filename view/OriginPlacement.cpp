/*
 * Pure calculations with no state, from pointer and image positions to an origin, a readout and a
 * panel position.
 */
#include "view/OriginPlacement.h"

#include "view/MeasureUnit.h"

#include <cmath>
#include <cstdlib>

namespace Tavro::DataView::OriginPlacement {

DPoint ToTens(const DPoint& p) {
  return {std::trunc(p.x / kCtrlGrid) * kCtrlGrid, std::trunc(p.y / kCtrlGrid) * kCtrlGrid};
}

QPoint OriginAt(const DPoint& p) {
  // 7.4 gives 7 and 7.5 gives 8.
  return QPoint(int(std::trunc(p.x + 0.5)), int(std::trunc(p.y + 0.5)));
}

bool InsideViewport(const DPoint& q, const ISize& size) {
  // The far edges are excluded: at width 100, 99.9 is inside and 100 is not.
  return q.x >= 0 && q.x < size.width && q.y >= 0 && q.y < size.height;
}

QString Readout(double x, double y, int unit) {
  // The unit indexes the table unchecked, so callers must pass a valid one.
  const MeasureUnit& u = measureUnits[unit];
  const QString shortName = UnitShortName(QString::fromLatin1(u.shortName));
  // One pass over the pattern, so a "%" short name cannot act as a marker.
  return QStringLiteral("<html><body><table><tr><td align=right>X: </td><td align=right>%1%2</td></tr><tr><td "
                        "align=right>Y: </td><td align=right>%3%4</td></tr></table></body></html>")
      .arg(QString::number(x, 'f', u.decimals), shortName, QString::number(y, 'f', u.decimals), shortName);
}

QPoint PanelPosition(const QPoint& g, const QSize& size, const QRect& avail, int offset) {
  const int W = size.width(), H = size.height();
  const int X = g.x() + std::abs(offset);
  // With the pointer at y 100 and a height of 40, an offset of 20 puts the top at 120, and -20
  // puts it at 65.
  const int Y = offset >= 0 ? g.y() + offset : g.y() + kAboveLift - H;
  const int left = avail.left() + kScreenMargin, top = avail.top() + kScreenMargin;
  const int right = avail.right() - 1, bottom = avail.bottom() - 1;
  // The left and top margins win when the panel is larger than the screen.
  const int dx = X < left ? left - X : (X + W > right ? right - (X + W) : 0);
  const int dy = Y < top ? top - Y : (Y + H > bottom ? bottom - (Y + H) : 0);
  // Moving down by one height turns that 65 into 105, clear of the pointer.
  const int extra = (offset < 0 && dx < 0 && Y + 2 * H <= bottom) ? H : 0;
  return QPoint(X + dx, Y + dy + extra);
}

}  // namespace Tavro::DataView::OriginPlacement

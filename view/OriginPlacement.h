#pragma once
// The arithmetic of moving the ruler origin: the Ctrl grid of tens, the
// whole image pixel that becomes the origin, the readout text and where the
// floating panel goes beside the pointer.

#include "view/ViewGeometry.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace Tavro::DataView::OriginPlacement {

constexpr int kCtrlGrid = 10;
constexpr int kScreenMargin = 2;
constexpr int kAboveLift = 5;

// Each coordinate truncated toward zero to a multiple of ten.
DPoint ToTens(const DPoint& p);
// The origin for an image position: truncated toward zero after adding 0.5.
QPoint OriginAt(const DPoint& p);
// Whether a viewport position lies inside a viewport of that size.
bool InsideViewport(const DPoint& q, const ISize& size);
// "X: … Y: …" in unit u with the unit's decimals; x and y already converted.
QString Readout(double x, double y, int unit);
// Top-left of a panel of size for a pointer at global g on a screen whose
// available area is avail; a negative offset puts it above the pointer and
// flips it below when it had to be pushed left and there is room.
QPoint PanelPosition(const QPoint& g, const QSize& size, const QRect& avail, int offset);

}  // namespace Tavro::DataView::OriginPlacement

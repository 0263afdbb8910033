#pragma once
// The point of a polyline at an arc length from its first point and the
// unit direction of the segment used; beyond the ends the first and last
// segments continue straight.

#include <QPointF>

#include <vector>

namespace Tavro::Document {

void PointAtLength(const std::vector<QPointF>& points, double length, QPointF& point, QPointF& tangent);

}  // namespace Tavro::Document

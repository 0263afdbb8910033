#pragma once
// Places a rectangle of layer content (a plane or a mask) into the document
// through a free transform: pivot, rotation, scale, shear, perspective and
// position, with the forward matrix (content to document) and its inverse.

#include "core/DAffineTransform.h"
#include "storage/Geometry.h"

#include <QSize>

namespace Tavro::Document {

class LayerTransform {
public:
  using Rect = Tavro::Detail::RectT<int>;
  using Point = Tavro::Detail::PointT<int>;

  // The double nearest to 1e-6 in single precision: a parameter this close
  // to its neutral value counts as neutral.
  static constexpr double kEpsilon = static_cast<double>(1e-6f);
  static constexpr double kDegToRad = 0.017453292519943295;
  static constexpr double kRadToDeg = 57.29577951308232;

  // Decompose's output order.
  enum Part { kPosX, kPosY, kAngle, kScaleX, kScaleY, kShearX, kShearY, kPerspX, kPerspY, kParts };

  LayerTransform();

  // Never placed: an empty source with a negative right or bottom edge.
  bool IsNull() const;
  // Content of that size, placed so that its transformed bounding box
  // starts at origin.
  void SetSource(const Point& origin, const QSize& size);
  // The pivot relative to the top-left of the transformed content's box.
  DPoint PlacementOffset() const;
  void UpdateMatrices();
  // Bounding rectangle (left, top, right, bottom) of rect mapped forward.
  void MapRect(const double rect[4], double out[4]) const;
  // Parameters (Part order) that rebuild m; false for a degenerate m.
  static bool Decompose(double out[kParts], const DAffineTransform& m);
  // a, then b (points as row vectors); the extra members come from a.
  static DAffineTransform Product(const DAffineTransform& a, const DAffineTransform& b);

  // Every parameter neutral: the forward matrix is a translation.
  bool IsNeutral() const;
  // Every matrix entry finite and the matrix invertible: safe to render.
  bool IsRenderable() const;

  Rect source{0, 0, -1, -1};
  DPoint center;
  float angle = 0.0f;
  DPoint scale{1.0, 1.0};
  DPoint shear;
  DPoint position;
  DPoint perspective;
  DAffineTransform matrix;
  DAffineTransform inverse;

private:
  // T(-center) S H P R, without the final translation.
  DAffineTransform linearPart() const;
};

}  // namespace Tavro::Document

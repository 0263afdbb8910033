#pragma once
// A guide line of the image view: the line through (x, y) at an angle in
// degrees (90 vertical, 0 or 180 horizontal), with the part the view last
// found visible.

#include <QString>

namespace Tavro::DataView {

struct Guideline {
  double x = 0.0;
  double y = 0.0;
  float angle = 0.0f;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;

  // One stored item, "x:y:angle" in C-locale numbers; empty parts are
  // dropped. False (the record possibly half filled) unless there are three
  // readable, finite parts. The angle is brought into [-180, 180].
  static bool FromString(const QString& item, Guideline& out);
  // The angle moved by whole turns into [-180, 180], as adding or taking
  // 360 one turn at a time would, for any finite angle.
  static float NormaliseAngle(float angle);
};

}  // namespace Tavro::DataView

#pragma once
// The shape list of a shapes layer: named, with its elements and the list's
// own rotation, scale, shear and offset.

#include "document/layers/Shape_Elements.h"
#include "processing/resample/DAffineTransform.h"

#include <QString>

#include <vector>

namespace Tavro::Document {

class Shapes : public Tavro::RefCounted<Tavro::MultiThreadedLocks>, public Tavro::Tagged {
public:
  using ptr_t = Tavro::Ptr<Shapes>;

  explicit Shapes(const char* name);
  // A new unreferenced list with a fresh tag that shares the name text and
  // every element (their counts raised; null entries stay null).
  Shapes(const Shapes& source);
  ~Shapes() override;
  Shapes& operator=(const Shapes&) = delete;

  QString name;
  std::vector<Shape_Elements::ptr_t> elements;
  float angle = 0.0f;
  DPoint scale{1.0, 1.0};
  DPoint shear;
  DPoint offset;
};

}  // namespace Tavro::Document

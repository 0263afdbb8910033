#pragma once
// One outline element of a shape list, held by counted reference; a shared
// element is replaced by a copy before it changes. The vector layers fill it.

#include "core/RefCounted.h"

namespace Tavro::Document {

class Shape_Elements : public Tavro::RefCounted<Tavro::MultiThreadedLocks>, public Tavro::Tagged {
public:
  using ptr_t = Tavro::Ptr<Shape_Elements>;
  Shape_Elements() = default;
  Shape_Elements(const Shape_Elements&) = default;
  ~Shape_Elements() override;
};

}  // namespace Tavro::Document

#pragma once
// The cached paths of shape outlines, kept in the drawing context by name:
// one per outline and one combined path per shape list.

#include "core/RefCounted.h"

#include <QPainterPath>

#include <cstdint>
#include <vector>

namespace Tavro::Document::Private {

struct sShapeCache : Tavro::RefCounted<Tavro::MultiThreadedLocks> {
  uint32_t builtVersion = 0;
  QPainterPath path;
};

struct sShapesCache : Tavro::RefCounted<Tavro::MultiThreadedLocks> {
  std::vector<uint32_t> versions;
  QPainterPath path;
};

}  // namespace Tavro::Document::Private
